#include "ui/toolkit/GroupButton.h"

#include <new>

#include "platform/duilib/UIButton.h"
#include "platform/duilib/UILabel.h"
#include "platform/duilib/UIMenu.h"
#include "ui/toolkit/ContextMenu.h"

namespace Orvane {

namespace {

const wchar_t* kArrowImage = L"file='..\\Image\\ic_toolmenu_arrowright.png' dest='2,0,12,10'";
const wchar_t* kMenuImage = L"file='..\\Image\\ic_toolmenu_menutree.png' dest='0,5,10,15'";
const wchar_t* kFolderImage = L"file='..\\Image\\icon\\icon_folder.png' dest='15,4,39,28'";

void setFaces(DuiLib::CButtonUI* button, const wchar_t* image) {
    button->SetAttribute(L"normalimage", image);
    button->SetAttribute(L"hotimage", image);
    button->SetAttribute(L"pushedimage", image);
}

DuiLib::CLabelUI* spacer(int height) {
    auto* label = new (std::nothrow) DuiLib::CLabelUI();
    if (label != nullptr) label->SetFixedHeight(height);
    return label;
}

}  // namespace

int CGroupButtonUI::nameWidth(const std::wstring& name) {
    const std::wstring firstLine = name.substr(0, name.find_first_of(L"\r\n"));
    return DuiLib::CTextMetrics::TextWidth(firstLine.c_str(), kFont);
}

void CGroupButtonUI::setGroup(const std::wstring& prefix, const std::vector<GroupButtonItem>& items) {
    RemoveAll();
    m_hidden.clear();
    const int available = GetWidth() > 0 ? GetWidth() - kReservedWidth : kWidthWithoutLayout;
    int sum = 0;
    for (const GroupButtonItem& item : items) {
        const int width = nameWidth(item.name);
        sum += width + kArrowSpace;
        if (sum > available) {
            RemoveAll();
            placeShortened(prefix, items, available);
            return;
        }
        addLevel(prefix, item, width);
    }
}

void CGroupButtonUI::placeShortened(const std::wstring& prefix, const std::vector<GroupButtonItem>& items,
                                    int available) {
    int sum = 0;
    for (size_t i = 0; i < items.size(); ++i) {
        // The name is cut to the space left, so the sum stays strictly below the width.
        const int space = available - sum - kArrowSpace - 1;
        GroupButtonItem shortened = items[i];
        shortened.name = DuiLib::CTextMetrics::EndEllipsis(items[i].name.c_str(), space, kFont).GetData();
        const int width = nameWidth(shortened.name);
        if (space <= 0 || sum + width + kArrowSpace >= available) {
            addMenuButton(prefix);
            m_hidden.assign(items.begin() + static_cast<std::ptrdiff_t>(i), items.end());
            return;
        }
        sum += width + kArrowSpace;
        addLevel(prefix, shortened, width);
    }
}

void CGroupButtonUI::addLevel(const std::wstring& prefix, const GroupButtonItem& item, int width) {
    const bool first = GetCount() == 0;
    const std::wstring id = std::to_wstring(item.nodeId);
    auto* arrow = new DuiLib::CButtonUI();
    arrow->SetName((prefix + L"_groupSub_" + id).c_str());
    arrow->SetFixedWidth(14);
    arrow->SetFixedHeight(10);
    auto* level = new DuiLib::CButtonUI();
    level->SetName((prefix + L"_groupMain_" + id).c_str());
    level->SetText(item.name.c_str());
    level->SetShowHtml(false);
    level->SetAttribute(L"multiline", L"false");
    level->SetAttribute(L"align", L"left");
    level->SetAttribute(L"endellipsis", L"true");
    level->SetAttribute(L"valign", L"center");
    level->SetFont(kFont);
    level->SetTextColor(0xFF008BE8);
    level->SetAttribute(L"hottextcolor", L"#FF006AB0");
    level->SetAttribute(L"pushedtextcolor", L"#FF2694FF");
    level->SetAttribute(L"disabledtextcolor", L"#FF999999");
    level->SetFixedWidth(width);
    if (first) {
        // The current folder: white on the bar, not clickable, its arrow without images.
        level->SetTextColor(0xFFFFFFFF);
        level->SetEnabled(false);
        arrow->SetEnabled(false);
    } else {
        setFaces(arrow, kArrowImage);
    }
    AddAt(arrow, 0);
    AddAt(level, 0);
}

void CGroupButtonUI::addMenuButton(const std::wstring& prefix) {
    auto* menu = new DuiLib::CButtonUI();
    menu->SetName((prefix + L"_groupMenu").c_str());
    menu->SetFixedWidth(12);
    menu->SetFixedHeight(15);
    menu->SetPadding(RECT{0, 5, 0, 6});
    setFaces(menu, kMenuImage);
    AddAt(menu, 0);
}

GroupButtonItem CGroupButtonUI::getItem(int index) const {
    if (index < 0 || index >= static_cast<int>(m_hidden.size())) return GroupButtonItem{};
    return m_hidden[static_cast<size_t>(index)];
}

void CGroupButtonUI::onNotify(DuiLib::TNotifyUI& msg) {
    if (msg.sType == DUI_MSGTYPE_CLICK) {
        openMenu(msg);
    } else if (msg.sType == DUI_MSGTYPE_MENUADDED) {
        fillMenu(reinterpret_cast<DuiLib::CContainerUI*>(msg.lParam));
    }
}

void CGroupButtonUI::openMenu(DuiLib::TNotifyUI& msg) {
    if (msg.pSender == nullptr) return;
    msg.pSender->SetContextMenuXml(kMenuSkin);
    openContextMenuOf(msg);
}

void CGroupButtonUI::fillMenu(DuiLib::CContainerUI* menu) const {
    if (menu == nullptr) return;
    if (DuiLib::CLabelUI* top = spacer(20)) menu->Add(top);
    for (size_t i = 0; i < m_hidden.size(); ++i) {
        auto* item = new (std::nothrow) DuiLib::CMenuItemUI();
        auto* label = new (std::nothrow) DuiLib::CLabelUI();
        if (item == nullptr || label == nullptr) {
            delete item;
            delete label;
            return;
        }
        item->SetFixedHeight(DuiLib::CMenuItemUI::kDefaultHeight);
        item->SetId(static_cast<int>(i));
        item->SetPadding(RECT{1, 0, 1, 0});
        item->SetBkImage(kFolderImage);
        label->SetText(m_hidden[i].name.c_str());
        label->SetToolTip(m_hidden[i].name.c_str());
        label->SetTextColor(0xFF000000);
        label->SetFont(kFont);
        label->SetTextPadding(RECT{44, 0, 15, 0});
        label->SetAttribute(L"endellipsis", L"true");
        item->Add(label);
        menu->Add(item);
    }
    if (DuiLib::CLabelUI* bottom = spacer(10)) menu->Add(bottom);
}

}  // namespace Orvane
