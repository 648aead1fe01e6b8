/*
 * Checks tray icons and tooltip windows through the Windows calls, then reads the recorded state
 * back through the win32 helpers. The fixture creates one owner window, whose procedure logs into
 * a global list. Tray clicks and the taskbar notice are queued for that window, so a test must
 * pump pending messages before it looks at the list.
 */
#include <gtest/gtest.h>

#include <cwchar>
#include <vector>

#include "platform/win32/Tooltips.h"
#include "platform/win32/Tray.h"
#include "platform/win32/Window.h"

namespace {

std::vector<MSG> g_messages;

// Logs just private and registered messages, which lie at WM_USER or above, so creation and focus
// traffic does not disturb the counts the tests expect.
LRESULT recordingProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg >= WM_USER) g_messages.push_back(MSG{hwnd, msg, wParam, lParam, 0, {0, 0}});
    return DefWindowProcW(hwnd, msg, wParam, lParam);
}

class TrayTooltipTest : public ::testing::Test {
protected:
    void SetUp() override {
        WNDCLASSW wc{};
        wc.lpfnWndProc = recordingProc;
        wc.lpszClassName = L"TrayOwner";
        RegisterClassW(&wc);
        hwnd_ = CreateWindowExW(0, L"TrayOwner", L"", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    }

    // Fills in every value whatever the flags say, so a test can show that a call takes just the
    // parts its flags name.
    NOTIFYICONDATAW iconData(UINT flags) {
        NOTIFYICONDATAW data{};
        data.cbSize = sizeof(data);
        data.hWnd = hwnd_;
        data.uID = 1;
        data.uFlags = flags;
        data.uCallbackMessage = WM_USER + 100;
        data.hIcon = reinterpret_cast<HICON>(static_cast<UINT_PTR>(0x51));
        wcscpy(data.szTip, L"Orvane Desk");
        return data;
    }

    HWND hwnd_ = nullptr;
};

TEST_F(TrayTooltipTest, TrayIconsAreAddedChangedClickedAndRemoved) {
    NOTIFYICONDATAW data = iconData(NIF_MESSAGE | NIF_ICON | NIF_TIP);
    ASSERT_TRUE(Shell_NotifyIconW(NIM_ADD, &data));
    EXPECT_FALSE(Shell_NotifyIconW(NIM_ADD, &data));
    // Only the balloon is named from here on, so clearing hIcon below must leave the stored icon
    // and tip as they were.
    data.uFlags = NIF_INFO;
    wcscpy(data.szInfoTitle, L"Upload");
    wcscpy(data.szInfo, L"3 files uploaded");
    data.dwInfoFlags = NIIF_INFO;
    data.hIcon = nullptr;
    ASSERT_TRUE(Shell_NotifyIconW(NIM_MODIFY, &data));
    win32::TrayIcon icon;
    ASSERT_TRUE(win32::trayIcon(hwnd_, 1, icon));
    EXPECT_EQ(icon.tip, L"Orvane Desk");
    EXPECT_EQ(icon.icon, reinterpret_cast<HICON>(static_cast<UINT_PTR>(0x51)));  // NIF_ICON not given
    ASSERT_EQ(icon.balloons.size(), 1u);
    EXPECT_EQ(icon.balloons[0].title, L"Upload");
    EXPECT_EQ(icon.balloons[0].text, L"3 files uploaded");

    // The owner receives the callback message chosen in iconData, with the icon's uID in wParam
    // and the mouse message in lParam.
    ASSERT_TRUE(win32::clickTrayIcon(hwnd_, 1, WM_RBUTTONUP));
    win32::pumpPendingMessages();
    ASSERT_EQ(g_messages.size(), 1u);
    EXPECT_EQ(g_messages[0].message, static_cast<UINT>(WM_USER + 100));
    EXPECT_EQ(g_messages[0].wParam, 1u);
    EXPECT_EQ(g_messages[0].lParam, WM_RBUTTONUP);

    ASSERT_TRUE(Shell_NotifyIconW(NIM_DELETE, &data));
    EXPECT_FALSE(Shell_NotifyIconW(NIM_MODIFY, &data));
    EXPECT_TRUE(win32::trayIcons().empty());
    EXPECT_FALSE(win32::clickTrayIcon(hwnd_, 1, WM_LBUTTONUP));
}

TEST_F(TrayTooltipTest, ATaskbarRestartDropsIconsAndTellsTheWindows) {
    NOTIFYICONDATAW data = iconData(NIF_MESSAGE | NIF_ICON);
    ASSERT_TRUE(Shell_NotifyIconW(NIM_ADD, &data));
    win32::restartTaskbar();
    EXPECT_TRUE(win32::trayIcons().empty());
    win32::pumpPendingMessages();
    ASSERT_EQ(g_messages.size(), 1u);
    // Registered ids start at 0xC000, above WM_USER, so recordingProc logs this one.
    EXPECT_EQ(g_messages[0].message, RegisterWindowMessageW(L"TaskbarCreated"));
}

TEST_F(TrayTooltipTest, TooltipWindowsKeepTheirToolsAndTracking) {
    // The tooltip class is unknown until InitCommonControlsEx has run, so this creation fails.
    // Repeating that call afterwards still succeeds.
    EXPECT_EQ(CreateWindowExW(0, TOOLTIPS_CLASSW, nullptr, WS_POPUP, 0, 0, 0, 0, hwnd_, nullptr, nullptr, nullptr),
              nullptr);
    INITCOMMONCONTROLSEX controls{sizeof(controls), ICC_WIN95_CLASSES};
    ASSERT_TRUE(InitCommonControlsEx(&controls));
    ASSERT_TRUE(InitCommonControlsEx(&controls));
    HWND tip = CreateWindowExW(0, TOOLTIPS_CLASSW, nullptr, WS_POPUP | TTS_NOPREFIX | TTS_BALLOON, 0, 0, 0, 0,
                               hwnd_, nullptr, nullptr, nullptr);
    ASSERT_TRUE(IsWindow(tip));
    wchar_t text[] = L"Names cannot contain \\ / : * ? \" < > |";
    TOOLINFOW info{};
    info.cbSize = 48;
    info.uFlags = TTF_TRACK | TTF_CENTERTIP;
    info.hwnd = hwnd_;
    info.uId = 7;
    info.lpszText = text;
    EXPECT_TRUE(SendMessageW(tip, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&info)));
    // A tool is identified by its window and uId, so a second add with the same pair is refused.
    EXPECT_FALSE(SendMessageW(tip, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&info)));
    // MAKELPARAM puts x in the low word and y in the high word.
    SendMessageW(tip, TTM_TRACKPOSITION, 0, MAKELPARAM(120, 340));
    SendMessageW(tip, TTM_TRACKACTIVATE, TRUE, reinterpret_cast<LPARAM>(&info));
    wchar_t other[] = L"Too long";
    info.lpszText = other;
    SendMessageW(tip, TTM_UPDATETIPTEXTW, 0, reinterpret_cast<LPARAM>(&info));
    // Deactivating clears active but leaves tracking, the position and the tool list alone.
    SendMessageW(tip, TTM_ACTIVATE, FALSE, 0);
    win32::TooltipState state;
    ASSERT_TRUE(win32::tooltipState(tip, state));
    EXPECT_FALSE(state.active);
    EXPECT_TRUE(state.tracking);
    EXPECT_EQ(state.trackPosition.x, 120);
    EXPECT_EQ(state.trackPosition.y, 340);
    ASSERT_EQ(state.tools.size(), 1u);
    EXPECT_EQ(state.tools[0].text, L"Too long");
    EXPECT_EQ(state.tools[0].flags, static_cast<UINT>(TTF_TRACK | TTF_CENTERTIP));
    EXPECT_EQ(SendMessageW(tip, TTM_GETTOOLCOUNT, 0, 0), 1);
    SendMessageW(tip, TTM_DELTOOLW, 0, reinterpret_cast<LPARAM>(&info));
    EXPECT_EQ(SendMessageW(tip, TTM_GETTOOLCOUNT, 0, 0), 0);
    // The query fails for a window that is not a tooltip, and below for a tooltip already
    // destroyed.
    EXPECT_FALSE(win32::tooltipState(hwnd_, state));
    DestroyWindow(tip);
    EXPECT_FALSE(win32::tooltipState(tip, state));
}

}  // namespace
