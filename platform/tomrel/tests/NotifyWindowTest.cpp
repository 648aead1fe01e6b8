#include <gtest/gtest.h>

#include <string>

#include "platform/tomrel/NotifyMgr.h"
#include "platform/tomrel/tests/CloudFixture.h"
#include "platform/win32/Messages.h"
#include "platform/win32/Window.h"

namespace tomrel::testing {
namespace {

// What the main window's WM_COPYDATA handler would read.
struct Received {
    int count = 0;
    ULONG_PTR code = 0;
    DWORD size = 0;
    std::u16string slots[7];
};
Received received;

LRESULT recordingProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == WM_COPYDATA) {
        const COPYDATASTRUCT* data = reinterpret_cast<const COPYDATASTRUCT*>(lParam);
        ++received.count;
        received.code = data->dwData;
        received.size = data->cbData;
        const char16_t* block = static_cast<const char16_t*>(data->lpData);
        for (int slot = 0; slot < 7; ++slot) {
            received.slots[slot] = std::u16string(block + slot * 0x8000);
        }
        return 0;
    }
    return DefWindowProcW(hwnd, msg, wParam, lParam);
}

class NotifyWindowTest : public CloudFolderFixture {
protected:
    void SetUp() override {
        CloudFolderFixture::SetUp();
        WNDCLASSEXW windowClass = {};
        windowClass.cbSize = sizeof windowClass;
        windowClass.lpfnWndProc = &recordingProc;
        windowClass.lpszClassName = L"NotifyRecorder";
        RegisterClassExW(&windowClass);
        window_ = CreateWindowExW(0, L"NotifyRecorder", L"", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr,
                                  nullptr, nullptr);
        ASSERT_NE(nullptr, window_);
    }

    void TearDown() override {
        DestroyWindow(window_);
        CloudFolderFixture::TearDown();
    }

    HWND window_ = nullptr;
};

TEST_F(NotifyWindowTest, TheMainWindowGetsTheCommandBlock) {
    int64_t handle = static_cast<int64_t>(reinterpret_cast<intptr_t>(window_));
    UserContext* ctx = UserContextMgr::getInstance()->createUserContext(handle);
    std::wstring longText(40000, L'x');
    NotifyCommand command(223, L"12", L"34", L"", L"caf\u00e9 \U0001F600", L"", longText, L"end");
    ASSERT_EQ(0, ctx->getNotifyMgr()->notify(command));

    ASSERT_EQ(1, received.count);
    EXPECT_EQ(223u, received.code);
    EXPECT_EQ(0x70000u, received.size);
    EXPECT_EQ(u"12", received.slots[0]);
    EXPECT_EQ(u"34", received.slots[1]);
    EXPECT_EQ(u"", received.slots[2]);
    EXPECT_EQ(u"caf\u00e9 \U0001F600", received.slots[3]);
    EXPECT_EQ(32767u, received.slots[5].size());  // cut to fit its slot with the zero
    EXPECT_EQ(u"end", received.slots[6]);

    // Once the window is gone, the command finds no receiver.
    DestroyWindow(window_);
    window_ = nullptr;
    EXPECT_EQ(NotifyMgr::kNoReceiver, ctx->getNotifyMgr()->notify(command));
    EXPECT_EQ(1, received.count);
}

}  // namespace
}  // namespace tomrel::testing
