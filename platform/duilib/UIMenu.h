#pragma once
// Context menus. A control with context menus on ("menu" "true") and a menu skin
// ("menuxml", SetContextMenuXml) opens a CMenuWnd on a context-menu event: a popup window
// at the event's point built from the skin, whose root (or first) CMenuUI holds the
// CMenuItemUI items. Once it is shown the owner's window gets "menuadded" from the owner
// (wParam the CMenuWnd, lParam its CMenuUI), so the page can hide, show, fill or disable
// items; a click on an enabled item sends "menuitemclick" from the owner with the item's
// id in wParam and lParam, then the menu closes. Esc closes it too, as does opening
// another. One menu is open per thread; the window deletes itself when destroyed, and an
// owner that goes away first is forgotten. Interface thread only.
#include <memory>

#include "platform/duilib/UIDlgBuilder.h"
#include "platform/duilib/UIListContainerElement.h"
#include "platform/duilib/UIManager.h"
#include "platform/duilib/UIVerticalLayout.h"
#include "platform/duilib/UIWindow.h"

#define DUI_MSGTYPE_MENUADDED (L"menuadded")

namespace DuiLib {

class CMenuItemUI : public CListContainerElementUI {
public:
    // Height of an item without one of its own.
    static constexpr int kDefaultHeight = 32;

    LPCTSTR GetClass() const override { return L"MenuItemUI"; }
    LPVOID GetInterface(LPCTSTR name) override;
    int GetId() const { return m_iId; }
    void SetId(int id) { m_iId = id; }

    SIZE EstimateSize(SIZE available) override;
    void DoEvent(TEventUI& event) override;
    void SetAttribute(LPCTSTR name, LPCTSTR value) override;
    void PaintText(HDC dc) override;

private:
    int m_iId = -1;
    DWORD m_dwTextColor = 0xFF000000;
    DWORD m_dwDisabledTextColor = 0xFFA7A6AA;
    DWORD m_dwHotBkColor = 0;
    int m_iFont = -1;
    RECT m_rcTextPadding{0, 0, 0, 0};
};

class CMenuUI : public CVerticalLayoutUI {
public:
    LPCTSTR GetClass() const override { return L"MenuUI"; }
    LPVOID GetInterface(LPCTSTR name) override;
    // The item with that id at any depth; null when none.
    CMenuItemUI* FindItemById(int id);
    // Sum of the visible children's heights.
    SIZE EstimateSize(SIZE available) override;
};

class CMenuWnd : public CWindowWnd, public INotifyUI {
public:
    // Width of a menu whose skin sets no window size.
    static constexpr int kDefaultWidth = 160;

    // Builds the skin (a file below the resource path or XML text) for owner and shows it
    // at pt (client coordinates of the owner's window). Null when the skin does not build.
    static CMenuWnd* Open(CControlUI* owner, const CDuiString& skin, POINT pt);
    // The menu open on this thread, or null.
    static CMenuWnd* GetActive();

    CMenuUI* GetMenu() const { return m_pMenu; }
    CMenuItemUI* FindItemById(int id) const;
    CControlUI* GetOwner() const { return *m_owner; }
    CPaintManagerUI& GetManager() { return m_pm; }
    // Sizes the window to its items (after a page added or hid some).
    void ResizeToContent();

    void Notify(TNotifyUI& msg) override;
    // Sends "menuitemclick" for the item and closes the menu.
    void ChooseItem(CMenuItemUI* item);
    // Hides the menu at once (it is no longer the active one) and closes its window once
    // the current message is handled.
    void CloseMenu();

protected:
    LPCTSTR GetWindowClassName() const override { return L"DuiMenuWnd"; }
    LRESULT HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam) override;
    void OnFinalMessage(HWND hwnd) override;

private:
    CMenuWnd(CControlUI* owner, const CDuiString& skin);
    bool Build();

    std::shared_ptr<CControlUI*> m_owner;
    CDuiString m_skin;
    CPaintManagerUI m_pm;
    CMenuUI* m_pMenu = nullptr;
};

}  // namespace DuiLib
