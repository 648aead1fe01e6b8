#pragma once
// CGroupButtonUI ("GroupButton"): a folder path as a row of link buttons, one per level,
// each followed by an arrow. The owner gives the levels from the current folder up to the
// root; the current folder stands at the right end. Levels that do not fit are kept aside
// and listed in a menu that a tree button at the left end opens. Interface thread only.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/duilib/UIHorizontalLayout.h"

namespace Orvane {

struct GroupButtonItem {
    int64_t nodeId = -1;
    std::wstring name;
};

class CGroupButtonUI : public DuiLib::CHorizontalLayoutUI {
public:
    static constexpr int kFont = 12;
    static constexpr int kArrowSpace = 16;
    static constexpr int kReservedWidth = 35;
    static constexpr int kWidthWithoutLayout = 400;
    static constexpr const wchar_t* kMenuSkin = L"groupButtonContextMenu.xml";

    void setGroup(const std::wstring& prefix, const std::vector<GroupButtonItem>& items);
    // A hidden level; node id -1 and no name outside the hidden list.
    GroupButtonItem getItem(int index) const;
    // The index of the hidden level a "menuitemclick" of the bar's menu chose: the menu
    // item's id, which the kit's menu sends as wParam. Every page reads it here.
    static int menuIndexOf(const DuiLib::TNotifyUI& msg) { return static_cast<int>(msg.wParam); }
    void onNotify(DuiLib::TNotifyUI& msg);

    const std::vector<GroupButtonItem>& hiddenItems() const { return m_hidden; }

private:
    static int nameWidth(const std::wstring& name);
    void addLevel(const std::wstring& prefix, const GroupButtonItem& item, int width);
    void addMenuButton(const std::wstring& prefix);
    void placeShortened(const std::wstring& prefix, const std::vector<GroupButtonItem>& items, int available);
    void openMenu(DuiLib::TNotifyUI& msg);
    void fillMenu(DuiLib::CContainerUI* menu) const;

    std::vector<GroupButtonItem> m_hidden;
};

}  // namespace Orvane
