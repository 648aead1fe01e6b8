#pragma once
// The page tests' look at a menu a page prepares: the menu skin is opened over the sender at
// a point, the page's handler gets it as the kit sends it (wParam), and what is left visible
// is read back before the menu closes again.
#include <gtest/gtest.h>

#include <functional>
#include <set>

#include "platform/duilib/UIMenu.h"
#include "platform/duilib/UITestDriver.h"

namespace Orvane::testing {

struct MenuLook {
    std::set<int> shownIds;  // the ids from 0 to the last asked that stayed visible
    bool windowShown = false;
};

inline MenuLook lookAtMenu(DuiLib::CUITestDriver& driver, const std::function<void(DuiLib::TNotifyUI&)>& prepare,
                           DuiLib::CControlUI* sender, const wchar_t* skin, POINT at, int lastId) {
    MenuLook look;
    DuiLib::CMenuWnd* menu = DuiLib::CMenuWnd::Open(sender, skin, at);
    if (menu == nullptr) {
        ADD_FAILURE() << "no menu";
        return look;
    }
    DuiLib::TNotifyUI msg;
    msg.pSender = sender;
    msg.wParam = reinterpret_cast<WPARAM>(menu);
    msg.ptMouse = at;
    prepare(msg);
    for (int id = 0; id <= lastId; ++id) {
        DuiLib::CMenuItemUI* entry = menu->FindItemById(id);
        if (entry != nullptr && entry->IsVisible()) look.shownIds.insert(id);
    }
    look.windowShown = ::IsWindowVisible(menu->GetHWND()) != FALSE;
    menu->CloseMenu();
    driver.Pump();
    return look;
}

}  // namespace Orvane::testing
