#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <string>
#include <thread>
#include <vector>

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
    std::vector<std::u16string> firstSlots;  // of every command, in order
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
        received.firstSlots.push_back(received.slots[0]);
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

// The engine's loop notifies while the interface thread, the window's owner, joins that
// loop (a pause or a stop) and handles no message meanwhile.
TEST_F(NotifyWindowTest, ANotifyFromAnotherThreadNeverWaitsForTheWindowsThread) {
    int64_t handle = static_cast<int64_t>(reinterpret_cast<intptr_t>(window_));
    UserContext* ctx = UserContextMgr::getInstance()->createUserContext(handle);
    std::promise<int> results;
    std::future<int> notified = results.get_future();
    std::thread loop([&] {
        NotifyCommand first(242, L"first", L"", L"", L"", L"", L"", L"");
        NotifyCommand second(242, L"second", L"", L"", L"", L"", L"", L"");
        int sum = ctx->getNotifyMgr()->notify(first);
        results.set_value(sum + ctx->getNotifyMgr()->notify(second));
    });
    // Only a broken notify keeps this wait from ending at once; answering the call then lets
    // the loop end so that the failure is reported instead of hanging the test.
    bool returned = notified.wait_for(std::chrono::seconds(60)) == std::future_status::ready;
    while (!returned && notified.wait_for(std::chrono::seconds(0)) != std::future_status::ready) {
        win32::pumpPendingMessages();
    }
    loop.join();
    ASSERT_TRUE(returned) << "notify waited for the window's thread";
    EXPECT_EQ(0, notified.get());
    EXPECT_EQ(0, received.count);

    // The commands, copied before the loop's own blocks went, arrive in order on this thread.
    win32::pumpPendingMessages();
    EXPECT_EQ((std::vector<std::u16string>{u"first", u"second"}), received.firstSlots);
    EXPECT_EQ(242u, received.code);
    EXPECT_EQ(0x70000u, received.size);
}

}  // namespace
}  // namespace tomrel::testing
