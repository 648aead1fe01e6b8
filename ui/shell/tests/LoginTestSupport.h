#pragma once
// Helpers of the login tests: settings of the current user, a message loop that runs until
// a condition holds (the login thread's answer is a real post, so it is waited for, never
// slept for), and pictures of windows when ORVANE_PICTURE_DIR names a folder.
#include <cstdlib>
#include <functional>
#include <string>

#include "foundation/RegistryValues.h"
#include "foundation/UserConfig.h"
#include "platform/duilib/UITestDriver.h"
#include "platform/win32/Messages.h"

namespace Orvane::testing {

inline DWORD currentUserId() {
    DWORD id = 0;
    readRegNumber(SettingKey, L"UserID", id);
    return id;
}

inline int64_t userInfo(const wchar_t* key) { return getUserConfigInt64(L"USERINFO", key, -99); }
inline std::wstring userText(const wchar_t* key) { return getUserConfigString(L"USERINFO", key, L"<none>"); }

// Handles this thread's messages until done() holds; stops before a WM_QUIT, which stays
// queued for the modal loop that must see it.
inline void runUntil(const std::function<bool()>& done) {
    MSG msg;
    while (!done() && !win32::quitPending() && GetMessageW(&msg, nullptr, 0, 0) > 0) {
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
}

// Takes a WM_QUIT left by an exit or a logout off the queue; true when there was one.
inline bool takeQuit() {
    if (!win32::quitPending()) return false;
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
        if (msg.message == WM_QUIT) return true;
        DispatchMessageW(&msg);
    }
    return false;
}

inline void keepPicture(HWND hwnd, const std::string& name) {
    if (const char* folder = std::getenv("ORVANE_PICTURE_DIR")) {
        DuiLib::CUITestDriver::WritePicture(hwnd, std::string(folder) + "/" + name + ".png");
    }
}

inline std::wstring textOf(HWND hwnd, const wchar_t* name) {
    DuiLib::CControlUI* control = DuiLib::CUITestDriver::Find(hwnd, name);
    return control ? std::wstring(control->GetText().GetData()) : L"<missing>";
}

}  // namespace Orvane::testing
