#pragma once
// What the page tests hand a page as the main window would: a control's notification, and a
// menu the page prepares (the menu skin is opened over the sender at a point, the page's
// handler gets it as the kit sends it, in wParam, and what is left visible is read back
// before the menu closes again).
#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <set>
#include <string>
#include <thread>

#include "platform/duilib/UIMenu.h"
#include "platform/duilib/UITestDriver.h"

namespace Orvane::testing {

// The notification of key ("<control>_<type>") from sender; the type is the key's last part.
inline DuiLib::TNotifyUI notification(const std::wstring& key, DuiLib::CControlUI* sender = nullptr, WPARAM wParam = 0,
                                      LPARAM lParam = 0) {
    DuiLib::TNotifyUI msg;
    msg.pSender = sender;
    msg.wParam = wParam;
    msg.lParam = lParam;
    msg.sType = key.substr(key.rfind(L'_') + 1).c_str();
    return msg;
}

// Runs ask again and again on a thread of its own while moves runs on this one, as the
// navigation's worker asks a page about its folder while the page moves on.
inline void askWhile(const std::function<void()>& ask, const std::function<void()>& moves) {
    std::atomic<bool> stop{false};
    std::thread asker([&] {
        while (!stop.load()) ask();
    });
    moves();
    stop = true;
    asker.join();
}

struct MenuLook {
    std::set<int> shownIds;  // the ids from 0 to the last asked that stayed visible
    bool windowShown = false;
};

// whileOpen, when given, runs on the prepared menu before it closes (to paint it, say).
inline MenuLook lookAtMenu(DuiLib::CUITestDriver& driver, const std::function<void(DuiLib::TNotifyUI&)>& prepare,
                           DuiLib::CControlUI* sender, const wchar_t* skin, POINT at, int lastId,
                           const std::function<void(DuiLib::CMenuWnd*)>& whileOpen = nullptr) {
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
    if (whileOpen) whileOpen(menu);
    menu->CloseMenu();
    driver.Pump();
    return look;
}

}  // namespace Orvane::testing
