/*
 * Opens real loading windows in front of a plain parent window and inspects them from callbacks
 * that the UI test driver runs while the creating call is still blocked in its modal loop.
 * Promises hold the background work back until such a callback has taken its measurements, so the
 * window cannot vanish too early. One kind of frame runs a task handed to it and reports how it
 * ended, and the other waits for a thread the caller already started. The fixture swaps in a
 * manual clock and counts window creations through an observer, and both hooks are removed again
 * after each test.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <future>
#include <stdexcept>

#include "platform/duilib/UITestDriver.h"
#include "platform/win32/Threads.h"
#include "platform/win32/Time.h"
#include "platform/win32/Window.h"
#include "testing/InstallFolder.h"
#include "ui/toolkit/CommonLoadingFrame.h"
#include "ui/toolkit/DelayLoadingFrame.h"
#include "ui/toolkit/tests/PlainWindows.h"

namespace Orvane {
namespace {

using testing::windowRect;

const wchar_t* kSkinFolder = L"skin\\en\\";

// A page loader: a thread that ends once released.
struct GatedLoader {
    // Members are initialised in declaration order, and the thread uses the two above it as soon
    // as it starts. Declared first, the thread could run on members that do not exist yet.
    std::promise<void> release;
    std::atomic<bool> loaded{false};
    boost::thread thread;

    // The shared future is taken on the constructing thread, before the new thread runs. The
    // thread keeps a pointer to this object, so the object has to stay in place until the thread
    // has ended.
    GatedLoader()
        : thread([this, released = release.get_future().share()] {
              released.wait();
              loaded = true;
          }) {}
};

class LoadingFramesTest : public ::testing::Test {
protected:
    void SetUp() override {
        DuiLib::CPaintManagerUI::SetInstancePath(install_.windowsPath().c_str());
        win32::setClock(&clock_);
        parent_ = testing::openPlainWindow(L"LoadingParent", 100, 100, 800, 600);
        // Counts creations only and never counts down, so a window that opened and closed again
        // within a call still shows up in the total.
        observer_ = win32::addWindowObserver({[this](HWND hwnd) {
                                                  if (win32::windowClassName(hwnd) == L"CommonLoadingFrame") ++loadingWindows_;
                                              },
                                              nullptr});
    }
    void TearDown() override {
        // The observer holds a pointer to this fixture and the clock is one of its members, so
        // both are unhooked before the fixture is destroyed.
        win32::removeWindowObserver(observer_);
        win32::resetClock();
    }

    static HWND loadingWindow(DuiLib::CWindowWnd& window) { return window.GetHWND(); }

    orvane::testing::InstallFolder install_;
    win32::ManualClock clock_;
    DuiLib::CUITestDriver driver_;
    HWND parent_ = nullptr;
    int observer_ = 0;
    int loadingWindows_ = 0;
};

TEST_F(LoadingFramesTest, TaskRunsOnItsOwnThreadBehindAModalWindowCentredOnTheParent) {
    std::promise<void> release;
    std::shared_future<void> released = release.get_future().share();
    std::atomic<DWORD> taskThread{0};
    RECT shown{};
    bool parentDisabled = false;
    std::wstring title;
    LONG style = 0, exStyle = 0;
    // The checks on the window are sampled here because none of them can be read later: once
    // create returns, the window is gone and the parent is enabled again. The task is still
    // blocked at this point, and releasing it is the last step.
    driver_.AnswerNextModal(L"CommonLoadingFrame", [&](DuiLib::CWindowWnd& window) {
        HWND hwnd = loadingWindow(window);
        shown = windowRect(hwnd);
        parentDisabled = !IsWindowEnabled(parent_);
        title = win32::windowText(hwnd);
        style = GetWindowLongW(hwnd, GWL_STYLE);
        exStyle = GetWindowLongW(hwnd, GWL_EXSTYLE);
        release.set_value();
    });
    uint64_t before = clock_.tickCountMs();
    std::shared_ptr<CommonLoadingFrame> frame;
    int result = CommonLoadingFrame::create(frame, kSkinFolder, parent_, [&] {
        released.wait();
        taskThread = GetCurrentThreadId();
    });
    EXPECT_EQ(result, CommonLoadingFrame::kTaskDone);
    ASSERT_TRUE(frame);
    EXPECT_NE(taskThread.load(), 0u);
    EXPECT_NE(taskThread.load(), GetCurrentThreadId());
    // Centred on the parent (100,100 800x600) with the skin's 160x110.
    EXPECT_EQ(shown.left, 420);
    // With a parent at 100,100 of 800x600 and a window of 160x110, left is 100 + (800 - 160) / 2 =
    // 420 and top is 100 + (600 - 110) / 2 = 345.
    EXPECT_EQ(shown.top, 345);
    EXPECT_EQ(shown.right - shown.left, 160);
    EXPECT_TRUE(parentDisabled);
    EXPECT_TRUE(IsWindowEnabled(parent_));
    EXPECT_EQ(title, L"CommonLoadingFrame");
    EXPECT_TRUE(style & WS_VISIBLE);
    EXPECT_TRUE(exStyle & WS_EX_STATICEDGE);
    EXPECT_TRUE(win32::liveWindows(L"CommonLoadingFrame").empty());
    // The creating thread waits 10 ms after the loop, on the stand-in's clock.
    EXPECT_EQ(clock_.tickCountMs() - before, 10u);
}

TEST_F(LoadingFramesTest, CreateInRectCentresOverTheRectangle) {
    RECT shown{};
    std::promise<void> release;
    std::shared_future<void> released = release.get_future().share();
    driver_.AnswerNextModal(L"CommonLoadingFrame", [&](DuiLib::CWindowWnd& window) {
        shown = windowRect(loadingWindow(window));
        release.set_value();
    });
    std::shared_ptr<CommonLoadingFrame> frame;
    // The rectangle is in the parent's client coordinates: its centre is 500,300 on screen.
    EXPECT_EQ(CommonLoadingFrame::createInRect(frame, kSkinFolder, parent_, RECT{200, 100, 600, 300},
                                               [released] { released.wait(); }),
              CommonLoadingFrame::kTaskDone);
    EXPECT_EQ(shown.left, 420);
    // Half of the window's 160x110 is taken off the centre 500,300, which gives 500 - 80 = 420 and
    // 300 - 55 = 245.
    EXPECT_EQ(shown.top, 245);
}

TEST_F(LoadingFramesTest, EmptyOrThrowingTasksAreFailuresAndTheProcessGoesOn) {
    std::shared_ptr<CommonLoadingFrame> frame;
    EXPECT_EQ(CommonLoadingFrame::create(frame, kSkinFolder, parent_, CommonLoadingFrame::Task()),
              CommonLoadingFrame::kTaskFailed);
    EXPECT_EQ(CommonLoadingFrame::create(frame, kSkinFolder, parent_, [] { throw std::runtime_error("lost"); }),
              CommonLoadingFrame::kTaskFailed);
    // An int is not a std::exception, so a handler for that type alone would miss it. An exception
    // that leaves a thread's function ends the whole process.
    EXPECT_EQ(CommonLoadingFrame::create(frame, kSkinFolder, parent_, [] { throw 42; }),
              CommonLoadingFrame::kTaskFailed);
    // The empty task is counted too: it fails only after its window has been opened.
    EXPECT_EQ(loadingWindows_, 3);
    EXPECT_TRUE(win32::liveWindows(L"CommonLoadingFrame").empty());
}

TEST_F(LoadingFramesTest, AWindowThatCannotBeMadeNeverRunsTheTask) {
    bool ran = false;
    std::shared_ptr<CommonLoadingFrame> frame;
    EXPECT_EQ(CommonLoadingFrame::create(frame, L"skin\\missing\\", parent_, [&] { ran = true; }),
              CommonLoadingFrame::kTaskFailed);
    EXPECT_FALSE(ran);
    // A failed creation must not leave the parent disabled, since no loading window exists whose
    // end would enable it again.
    EXPECT_TRUE(IsWindowEnabled(parent_));
}

TEST_F(LoadingFramesTest, ClosingTheCommonWindowEarlyLeavesTheTaskRunningOnWhatItHolds) {
    std::promise<void> release, finished;
    std::shared_future<void> released = release.get_future().share();
    auto held = std::make_shared<int>(7);
    // Watches the int without keeping it alive, so the test can tell whether the task's own copy
    // of the shared pointer still exists.
    std::weak_ptr<int> watch = held;
    int seen = 0;
    driver_.AnswerNextModal(L"CommonLoadingFrame", DuiLib::CUITestDriver::CloseWith(IDCANCEL));
    std::shared_ptr<CommonLoadingFrame> frame;
    // The pointer and the future are captured by value because the task outlives the create call.
    // The other two are references to locals, which is valid only because the test waits for the
    // task before it returns.
    int result = CommonLoadingFrame::create(frame, kSkinFolder, parent_, [held, released, &seen, &finished] {
        released.wait();
        seen = *held;
        finished.set_value();
    });
    held.reset();
    EXPECT_EQ(result, CommonLoadingFrame::kClosedEarly);
    EXPECT_TRUE(win32::liveWindows(L"CommonLoadingFrame").empty());
    frame.reset();
    // The test's pointer and the frame are both gone by now, so only the copy inside the running
    // task can keep the int alive.
    EXPECT_FALSE(watch.expired());
    release.set_value();
    // Besides waiting for the task, this orders its write to seen before the read below, so the
    // plain int needs no atomic.
    finished.get_future().wait();
    EXPECT_EQ(seen, 7);
}

TEST_F(LoadingFramesTest, DelayWindowRefusesToCloseUntilTheLoaderEnded) {
    GatedLoader loader;
    bool survivedClose = false, survivedSysClose = false;
    RECT shown{};
    driver_.AnswerNextModal(L"CommonLoadingFrame", [&](DuiLib::CWindowWnd& window) {
        HWND hwnd = loadingWindow(window);
        shown = windowRect(hwnd);
        // A sent message is handled before SendMessageW returns, so IsWindow right after it shows
        // whether this request destroyed the window. The loader is still blocked during both
        // attempts.
        SendMessageW(hwnd, WM_CLOSE, 0, 0);
        survivedClose = IsWindow(hwnd);
        SendMessageW(hwnd, WM_SYSCOMMAND, SC_CLOSE, 0);
        survivedSysClose = IsWindow(hwnd);
        loader.release.set_value();
    });
    DelayLoadingFrame* frame = nullptr;
    DelayLoadingFrame* answer =
        DelayLoadingFrame::create(frame, kSkinFolder, parent_, &loader.thread, RECT{200, 100, 600, 300});
    EXPECT_EQ(answer, frame);
    EXPECT_TRUE(survivedClose);
    EXPECT_TRUE(survivedSysClose);
    EXPECT_TRUE(loader.loaded);
    // Nothing in the test joins or detaches the loader, so a thread that is no longer joinable
    // shows that create dealt with it.
    EXPECT_FALSE(loader.thread.joinable());
    EXPECT_EQ(shown.left, 420);
    EXPECT_TRUE(win32::liveWindows(L"CommonLoadingFrame").empty());
    delete frame;
}

TEST_F(LoadingFramesTest, DelayWithoutAWindowStillWaitsForTheLoader) {
    struct Case {
        const char* what;
        const wchar_t* skinFolder;
        RECT rect;
        int windows;
    };
    const Case cases[] = {
        {"left edge 0", kSkinFolder, RECT{0, 50, 400, 300}, 0},
        {"window cannot be made", L"skin\\missing\\", RECT{10, 50, 400, 300}, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        loadingWindows_ = 0;
        GatedLoader loader;
        // No window opens in these cases, so no modal callback can release the loader. Another
        // thread has to do it while create blocks this one.
        std::thread releaser([&loader] { loader.release.set_value(); });
        DelayLoadingFrame* frame = nullptr;
        DelayLoadingFrame::create(frame, c.skinFolder, parent_, &loader.thread, c.rect);
        EXPECT_TRUE(loader.loaded);
        EXPECT_FALSE(loader.thread.joinable());
        EXPECT_EQ(loadingWindows_, c.windows);
        // The releaser uses the loader by reference, so it is joined before the loader goes out of
        // scope.
        releaser.join();
        delete frame;
    }
    DelayLoadingFrame* frame = nullptr;
    delete DelayLoadingFrame::create(frame, kSkinFolder, parent_, nullptr, RECT{0, 0, 0, 0});
}

}  // namespace
}  // namespace Orvane
