#pragma once
// BaseContainerElement: every file, share, member, message, transfer and error row or
// tile of the program's lists. It selects with Ctrl (toggle) and Shift (range) on clicks,
// reports clicks, double clicks and keys, renames in place (the first "RichEditUI" child),
// starts a drag of the selection or a rubber band once the mouse moves more than 10
// pixels from a press, and aligns its children to its owner's header columns. It works the
// same in a CListUI (mode 1) and in a CTileLayoutListUI (mode 2): the drag and band state
// is the owner's CListSelection. Selections made by code (Select from outside an event of
// the row) never read the keyboard. Interface thread only.
#include "foundation/FileRecords.h"
#include "platform/duilib/UIListContainerElement.h"
#include "platform/duilib/UIListSelection.h"

namespace Orvane {

class BaseContainerElement : public DuiLib::CListContainerElementUI {
public:
    // How far the mouse may move from a press before a drag or a band starts.
    static constexpr int kMoveThreshold = 10;

    BaseContainerElement() = default;
    LPVOID GetInterface(LPCTSTR name) override;

    const FILE_DIR_INFO& node() const { return m_node; }
    FILE_DIR_INFO& node() { return m_node; }
    void setNode(const FILE_DIR_INFO& node) { m_node = node; }
    UserContext* userContext() const { return m_userContext; }
    void setUserContext(UserContext* context) { m_userContext = context; }
    // While locked, F2 and a click on the name do not open the name editor.
    bool isRenameLocked() const { return m_renameLocked; }
    void setRenameLocked(bool locked) { m_renameLocked = locked; }
    bool isPressed() const { return m_pressed; }

    // Selects the row and opens its name editor (the first "RichEditUI" child).
    bool startRename();

    void DoEvent(DuiLib::TEventUI& event) override;
    bool Select(bool select = true, bool informOwner = true) override;
    void SetPos(RECT rc, bool needInvalidate = true) override;

protected:
    // The owner's drag and band state; null without an owner of a known mode.
    DuiLib::CListSelection* ownerState() const;
    int ownerMoveType() const;
    // The first child when it answers the interface, else null.
    DuiLib::CControlUI* firstChildOf(LPCTSTR interfaceName) const;
    // Hands the event to the first "Button" child with wParam 1 (its hover look).
    void passToFirstButton(DuiLib::TEventUI& event);
    bool openNameEditor();

    FILE_DIR_INFO m_node;
    UserContext* m_userContext = nullptr;
    bool m_pressed = false;
    POINT m_press{-1, -1};
    DWORD m_reserved = 0;
    bool m_renameLocked = true;

private:
    void onPress(DuiLib::TEventUI& event);
    void onMove(DuiLib::TEventUI& event);
    void onRelease(DuiLib::TEventUI& event);
    void onEnter(DuiLib::TEventUI& event);
    void onLeave(DuiLib::TEventUI& event);
    void onRightPress(DuiLib::TEventUI& event);
    void onKey(DuiLib::TEventUI& event);
    void editOnClick(POINT pt);
    void notify(LPCTSTR type);
    // The drag picture's hint while the mouse is over this row in a tile list.
    void setDragHint(const std::wstring& text);

    // Set while the row handles an event of its own: only then Select reads the keyboard.
    bool m_inUserEvent = false;
};

}  // namespace Orvane
