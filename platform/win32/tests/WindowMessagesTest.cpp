/*
 * Exercises the window layer: messages within and between threads, timers, window lifetime and
 * geometry, subclassing, layered windows, the screen layout and the launching of programs. Many
 * tests create windows whose procedure logs watched messages, with the thread that ran them, into
 * one shared list, and then check that list. Work queued for a window waits until its owning
 * thread looks at its queue or itself waits in a send, so tests with a second thread either keep
 * peeking or join first and pump later. Window timers follow a manual clock that the tests move by
 * hand.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/win32/Display.h"
#include "platform/win32/LastError.h"
#include "platform/win32/Launcher.h"
#include "platform/win32/Messages.h"
#include "platform/win32/Threads.h"
#include "platform/win32/Time.h"
#include "platform/win32/Timers.h"
#include "platform/win32/Window.h"

namespace {

struct Seen {
    HWND hwnd;
    UINT msg;
    WPARAM wParam;
    LPARAM lParam;
    DWORD thread;
};

// Guards g_seen, and the writes to g_copyData, because window procedures run on whichever thread
// owns the window.
std::mutex g_mutex;
std::vector<Seen> g_seen;
// Messages whose arrival the tests look at; the rest (focus, activation...) are noise.
const std::vector<UINT> kWatched = {WM_NCCREATE, WM_CREATE, WM_DESTROY, WM_NCDESTROY, WM_MOVE,
                                    WM_SIZE, WM_SHOWWINDOW, WM_CLOSE, WM_TIMER, WM_USER,
                                    WM_USER + 1, WM_USER + 2, WM_ENABLE};

// Returns a copy taken under the lock, so callers can walk it without holding the mutex while
// other procedures append.
std::vector<Seen> seen() {
    std::lock_guard<std::mutex> lock(g_mutex);
    return g_seen;
}

std::vector<UINT> seenMessages(HWND hwnd) {
    std::vector<UINT> result;
    for (const Seen& s : seen()) {
        if (s.hwnd == hwnd) result.push_back(s.msg);
    }
    return result;
}

// The lock is released before DefWindowProcW, whose default handling can send more messages to
// this same procedure on this thread; holding the non-recursive mutex there would deadlock.
// WM_USER + 1 answers twice its wParam, which lets tests recognise a result that came from here.
LRESULT recordingProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (std::find(kWatched.begin(), kWatched.end(), msg) != kWatched.end()) {
        std::lock_guard<std::mutex> lock(g_mutex);
        g_seen.push_back({hwnd, msg, wParam, lParam, GetCurrentThreadId()});
    }
    if (msg == WM_USER + 1) return static_cast<LRESULT>(wParam) * 2;
    return DefWindowProcW(hwnd, msg, wParam, lParam);
}

class WindowMessagesTest : public ::testing::Test {
protected:
    void SetUp() override {
        WNDCLASSW wc{};
        wc.lpfnWndProc = recordingProc;
        wc.lpszClassName = L"TestWindow";
        ASSERT_NE(RegisterClassW(&wc), 0);
        win32::setClock(&clock_);
    }
    // The library reads time through the address of clock_, so it must let go before the fixture
    // is destroyed.
    void TearDown() override { win32::resetClock(); }

    // Takes edges and passes on a size: the default rectangle is a window of 100 by 50 at (10,
    // 20). For a child, left and top count from the parent's client area.
    HWND create(DWORD style = WS_OVERLAPPEDWINDOW, HWND parent = nullptr, RECT rc = {10, 20, 110, 70}) {
        return CreateWindowExW(0, L"TestWindow", L"title", style, rc.left, rc.top, rc.right - rc.left,
                               rc.bottom - rc.top, parent, nullptr, nullptr, nullptr);
    }

    win32::ManualClock clock_;
};

TEST_F(WindowMessagesTest, PostFromAnotherThreadRunsOnTheOwnerThreadInOrder) {
    HWND hwnd = create();
    ASSERT_TRUE(IsWindow(hwnd));
    std::thread poster([hwnd] {
        for (int i = 0; i < 3; ++i) EXPECT_TRUE(PostMessageW(hwnd, WM_USER, i, 0));
    });
    // Joining before any pump shows that posting does not wait for the owner.
    poster.join();
    // The count covers just the three posts; the creation messages went straight to the procedure
    // and were never queued.
    EXPECT_EQ(win32::pumpPendingMessages(), 3);
    std::vector<WPARAM> order;
    for (const Seen& s : seen()) {
        if (s.msg != WM_USER) continue;
        order.push_back(s.wParam);
        EXPECT_EQ(s.thread, GetCurrentThreadId());
    }
    EXPECT_EQ(order, (std::vector<WPARAM>{0, 1, 2}));
}

TEST_F(WindowMessagesTest, SendAcrossThreadsWaitsForTheOwnerAndAnswersItsResult) {
    HWND hwnd = create();
    std::atomic<bool> answered{false};
    LRESULT result = 0;
    std::thread sender([&] {
        // The procedure doubles 21 on the window's own thread. result needs no lock, as it is
        // written before the sender ends and read after the join.
        result = SendMessageW(hwnd, WM_USER + 1, 21, 0);
        answered = true;
    });
    // The call waits until this thread looks at its queue.
    while (!answered) {
        // PeekMessageW runs waiting sent calls inside itself and need not return a message for
        // them, so its answer is ignored.
        MSG msg;
        PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE);
    }
    sender.join();
    EXPECT_EQ(result, 42);
    auto all = seen();
    auto call = std::find_if(all.begin(), all.end(), [](const Seen& s) { return s.msg == WM_USER + 1; });
    ASSERT_NE(call, all.end());
    EXPECT_EQ(call->thread, GetCurrentThreadId());
}

// The 5 goes to the other thread's window, which sends it back to this thread as WM_USER + 1.
// recordingProc answers 10, the bouncing procedure adds 1, and 11 returns. If a waiting sender did
// not serve incoming calls, both threads would wait for each other forever.
TEST_F(WindowMessagesTest, SenderHandlesCallsSentBackWhileItWaits) {
    HWND mine = create();
    HWND theirs = nullptr;
    std::atomic<bool> ready{false}, done{false};
    LRESULT nested = 0;
    std::thread other([&] {
        WNDCLASSW wc{};
        // A lambda must capture nothing to serve as a WNDPROC, so the window to call back arrives
        // in lParam.
        wc.lpfnWndProc = [](HWND h, UINT m, WPARAM w, LPARAM l) -> LRESULT {
            if (m == WM_USER + 2) return SendMessageW(reinterpret_cast<HWND>(l), WM_USER + 1, w, 0) + 1;
            return DefWindowProcW(h, m, w, l);
        };
        wc.lpszClassName = L"Bouncer";
        RegisterClassW(&wc);
        theirs = CreateWindowExW(0, L"Bouncer", L"", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr);
        // Set after theirs is written, so the thread that sees it true also sees the finished
        // handle.
        ready = true;
        MSG msg;
        while (!done) {
            // Yields while no posted message is there; the sent call is served within the peek.
            if (!PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) std::this_thread::yield();
        }
        // Runs on the thread that created the window, after the main thread has its answer.
        DestroyWindow(theirs);
    });
    while (!ready) std::this_thread::yield();
    // Our window's procedure runs on this thread while it waits for the other one.
    nested = SendMessageW(theirs, WM_USER + 2, 5, reinterpret_cast<LPARAM>(mine));
    done = true;
    other.join();
    EXPECT_EQ(nested, 11);
}

// The owner thread never looks at its queue, so the call cannot be served; a served one would
// answer 4 * 2 = 8. Ending the thread destroys its window and frees the sender with 0.
TEST_F(WindowMessagesTest, SendToAWindowWhoseThreadEndsAnswersZero) {
    HWND theirs = nullptr;
    std::atomic<bool> ready{false}, release{false};
    std::thread other([&] {
        theirs = create();
        ready = true;
        while (!release) std::this_thread::yield();
    });
    while (!ready) std::this_thread::yield();
    // Nothing fixes whether this send starts before or after the owner ends, and 0 is expected
    // either way.
    std::thread sender([&] { EXPECT_EQ(SendMessageW(theirs, WM_USER + 1, 4, 0), 0); });
    release = true;
    other.join();
    sender.join();
    EXPECT_FALSE(IsWindow(theirs));
    EXPECT_FALSE(PostMessageW(theirs, WM_USER, 0, 0));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_WINDOW_HANDLE));
}

// With the timer set at 0 ms, nothing is due at 4999 and one message is due at 5000. The jump to
// 25000 spans four intervals yet gives a single message.
TEST_F(WindowMessagesTest, TimerFiresOnTheVirtualClockOncePerInterval) {
    HWND hwnd = create();
    ASSERT_EQ(SetTimer(hwnd, 7, 5000, nullptr), 7u);
    auto timerCount = [&] {
        int n = 0;
        for (UINT m : seenMessages(hwnd)) n += m == WM_TIMER;
        return n;
    };
    win32::pumpPendingMessages();
    clock_.advanceMs(4999);
    win32::pumpPendingMessages();
    EXPECT_EQ(timerCount(), 0);
    clock_.advanceMs(1);
    win32::pumpPendingMessages();
    EXPECT_EQ(timerCount(), 1);
    // Missed intervals are not caught up.
    clock_.advanceMs(20000);
    win32::pumpPendingMessages();
    EXPECT_EQ(timerCount(), 2);
    // Restarting pushes the next firing out by a whole interval.
    clock_.advanceMs(3000);
    // The clock stands at 28000 here. The old timer would be due at 30000, the restarted one at
    // 33000, so the look at 31000 finds nothing.
    SetTimer(hwnd, 7, 5000, nullptr);
    clock_.advanceMs(3000);
    win32::pumpPendingMessages();
    EXPECT_EQ(timerCount(), 2);
    EXPECT_TRUE(KillTimer(hwnd, 7));
    // The first kill removed the timer, so a second one finds nothing and reports failure.
    EXPECT_FALSE(KillTimer(hwnd, 7));
    clock_.advanceMs(10000);
    win32::pumpPendingMessages();
    EXPECT_EQ(timerCount(), 2);
}

std::atomic<int> g_timerProcCalls{0};
void countingTimerProc(HWND, UINT msg, UINT_PTR, DWORD) {
    if (msg == WM_TIMER) g_timerProcCalls++;
}

TEST_F(WindowMessagesTest, ThreadTimerCallsItsProcAndDestroyKillsWindowTimers) {
    // Without a window the id passed in is not used; the call picks one and returns it. The
    // procedure runs when the pump dispatches the WM_TIMER, not when the clock moves.
    UINT_PTR id = SetTimer(nullptr, 0, 100, countingTimerProc);
    ASSERT_NE(id, 0u);
    clock_.advanceMs(100);
    win32::pumpPendingMessages();
    EXPECT_EQ(g_timerProcCalls.load(), 1);

    HWND hwnd = create();
    SetTimer(hwnd, 1, 100, nullptr);
    DestroyWindow(hwnd);
    // Destroying a window drops its timers as well, so none can fire for a dead handle.
    EXPECT_FALSE(win32::timerPending(hwnd, 1));
}

TEST_F(WindowMessagesTest, SetTimerOnAnotherThreadsWindowIsRefused) {
    HWND hwnd = create();
    std::thread([hwnd] {
        EXPECT_EQ(SetTimer(hwnd, 1, 100, nullptr), 0u);
        // The error code belongs to each thread, so it has to be read on the thread whose call
        // failed.
        EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
    }).join();
}

TEST_F(WindowMessagesTest, GetMessageWakesForAClockMovedByAnotherThread) {
    HWND hwnd = create();
    // Set before the other thread starts, so its step of 1000 ms covers the whole interval.
    SetTimer(hwnd, 3, 1000, nullptr);
    std::thread mover([this] {
        clock_.advanceMs(1000);
        // Moving a manual clock does not end a real wait, so a thread blocked in GetMessageW has
        // to be woken to look at its timers again. If the move comes before the wait begins, the
        // timer is already due and the test passes as well.
        win32::wakeMessageThreads();
    });
    MSG msg;
    ASSERT_TRUE(GetMessageW(&msg, nullptr, 0, 0));
    mover.join();
    EXPECT_EQ(msg.message, static_cast<UINT>(WM_TIMER));
    EXPECT_EQ(msg.wParam, 3u);
}

// Quitting is a pending state and not a place in the queue: the message posted after
// PostQuitMessage is still delivered, which makes two handled before WM_QUIT ends the loop. Taking
// WM_QUIT out clears the state.
TEST_F(WindowMessagesTest, QuitEndsTheLoopAfterThePostedMessages) {
    HWND hwnd = create();
    PostMessageW(hwnd, WM_USER, 1, 0);
    PostQuitMessage(7);
    PostMessageW(hwnd, WM_USER, 2, 0);
    MSG msg;
    int handled = 0;
    while (GetMessageW(&msg, nullptr, 0, 0)) {
        DispatchMessageW(&msg);
        ++handled;
    }
    EXPECT_EQ(handled, 2);
    EXPECT_EQ(msg.message, static_cast<UINT>(WM_QUIT));
    EXPECT_EQ(msg.wParam, 7u);
    EXPECT_FALSE(win32::quitPending());
}

TEST_F(WindowMessagesTest, QuitPostedFromAnotherThreadEndsTheLoop) {
    DWORD loopThread = GetCurrentThreadId();
    MSG msg;
    PeekMessageW(&msg, nullptr, 0, 0, PM_NOREMOVE);  // makes this thread's queue
    std::thread([loopThread] { EXPECT_TRUE(PostThreadMessageW(loopThread, WM_QUIT, 3, 0)); }).join();
    // GetMessageW answers FALSE for WM_QUIT and still fills msg, so the exit code can be read from
    // wParam.
    EXPECT_FALSE(GetMessageW(&msg, nullptr, 0, 0));
    EXPECT_EQ(msg.wParam, 3u);
    EXPECT_FALSE(PostThreadMessageW(0xFFFFFF, WM_USER, 0, 0));
}

// The commands are sent straight to the window, and DefWindowProcW carries them out. Closing
// travels from SC_CLOSE through WM_CLOSE to DestroyWindow, which takes the owned popup along.
TEST_F(WindowMessagesTest, CloseAndSystemCommandsByDefault) {
    HWND hwnd = create();
    HWND owned = create(WS_POPUP, hwnd);
    SendMessageW(hwnd, WM_SYSCOMMAND, SC_MAXIMIZE, 0);
    EXPECT_TRUE(IsZoomed(hwnd));
    RECT rc;
    GetWindowRect(hwnd, &rc);
    RECT work = win32::workArea();
    EXPECT_EQ(rc.right - rc.left, work.right - work.left);
    SendMessageW(hwnd, WM_SYSCOMMAND, SC_RESTORE, 0);
    EXPECT_FALSE(IsZoomed(hwnd));
    GetWindowRect(hwnd, &rc);
    // Restoring brings back the rectangle from before maximizing, here the default of create with
    // left 10 and bottom 70.
    EXPECT_EQ(rc.left, 10);
    EXPECT_EQ(rc.bottom, 70);
    SendMessageW(hwnd, WM_SYSCOMMAND, SC_MINIMIZE, 0);
    EXPECT_TRUE(IsIconic(hwnd));
    ShowWindow(hwnd, SW_RESTORE);
    EXPECT_FALSE(IsIconic(hwnd));

    SendMessageW(hwnd, WM_SYSCOMMAND, SC_CLOSE, 0);
    EXPECT_FALSE(IsWindow(hwnd));
    EXPECT_FALSE(IsWindow(owned));
    auto mine = seenMessages(hwnd);
    // The length check must stop the test, since the lines below index back from the end.
    ASSERT_GE(mine.size(), 3u);
    EXPECT_EQ(mine[mine.size() - 3], static_cast<UINT>(WM_CLOSE));
    EXPECT_EQ(mine[mine.size() - 2], static_cast<UINT>(WM_DESTROY));
    EXPECT_EQ(mine.back(), static_cast<UINT>(WM_NCDESTROY));
    // The owned window went first.
    auto all = seen();
    auto ownedGone = std::find_if(all.begin(), all.end(), [&](const Seen& s) { return s.hwnd == owned && s.msg == WM_DESTROY; });
    auto ownerGone = std::find_if(all.begin(), all.end(), [&](const Seen& s) { return s.hwnd == hwnd && s.msg == WM_DESTROY; });
    // A popup never destroyed would stand at the end of the list and fail this comparison too.
    EXPECT_LT(ownedGone - all.begin(), ownerGone - all.begin());
}

TEST_F(WindowMessagesTest, AltF4ClosesLikeTheCloseCommand) {
    HWND hwnd = create();
    // 0x73 is VK_F4. lParam is 0, so its Alt bit is clear, and the message alone is enough to
    // close the window.
    SendMessageW(hwnd, WM_SYSKEYDOWN, 0x73, 0);
    EXPECT_FALSE(IsWindow(hwnd));
}

// Windows itself refuses to destroy another thread's window. Here the call is carried to the owner
// and waits for it, which is why the loop below has to keep peeking until done is set.
TEST_F(WindowMessagesTest, DestroyFromAnotherThreadRunsOnTheOwner) {
    HWND hwnd = create();
    std::atomic<bool> done{false};
    std::thread other([&] {
        EXPECT_TRUE(DestroyWindow(hwnd));
        done = true;
    });
    while (!done) {
        MSG msg;
        PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE);
    }
    other.join();
    for (const Seen& s : seen()) {
        if (s.hwnd == hwnd && s.msg == WM_DESTROY) {
            EXPECT_EQ(s.thread, GetCurrentThreadId());
        }
    }
    EXPECT_FALSE(IsWindow(hwnd));
}

TEST_F(WindowMessagesTest, CreationSendsItsMessagesAndAFailedCreateLeavesNoWindow) {
    HWND hwnd = create(WS_OVERLAPPEDWINDOW | WS_VISIBLE);
    auto mine = seenMessages(hwnd);
    // Creation reports size before position, while MoveWindow in the geometry test reports
    // position before size.
    EXPECT_EQ(mine, (std::vector<UINT>{WM_NCCREATE, WM_CREATE, WM_SIZE, WM_MOVE, WM_SHOWWINDOW}));
    EXPECT_TRUE(IsWindowVisible(hwnd));

    WNDCLASSW wc{};
    // Logs the message first and then answers -1 to WM_CREATE, which makes CreateWindowExW give
    // up. The half-built window is still taken down, so WM_NCDESTROY is the last message logged
    // and the count of live windows is unchanged.
    wc.lpfnWndProc = [](HWND h, UINT m, WPARAM w, LPARAM l) -> LRESULT {
        recordingProc(h, m, w, l);
        return m == WM_CREATE ? -1 : DefWindowProcW(h, m, w, l);
    };
    wc.lpszClassName = L"Refuser";
    ASSERT_NE(RegisterClassW(&wc), 0);
    size_t before = win32::liveWindows().size();
    // Class names match without regard to case, so this finds Refuser and fails because of
    // WM_CREATE, not because of an unknown class.
    EXPECT_EQ(CreateWindowExW(0, L"refuser", L"", 0, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr), nullptr);
    EXPECT_EQ(win32::liveWindows().size(), before);
    EXPECT_EQ(seen().back().msg, static_cast<UINT>(WM_NCDESTROY));

    EXPECT_EQ(CreateWindowExW(0, L"NoSuchClass", L"", 0, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr), nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_CANNOT_FIND_WND_CLASS));
    EXPECT_EQ(RegisterClassW(&wc), 0);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_CLASS_ALREADY_EXISTS));
}

// Windows here have no frame: client coordinates start at the window's own corner. The child at
// (5, 6) in a parent at (10, 20) lies at (15, 26), its point (1, 1) is (16, 27) on screen, and
// that is x = 6 within the parent.
TEST_F(WindowMessagesTest, GeometryOfTopLevelAndChildWindows) {
    HWND top = create();
    HWND child = create(WS_CHILD | WS_VISIBLE, top, RECT{5, 6, 25, 16});
    RECT rc;
    ASSERT_TRUE(GetWindowRect(child, &rc));
    EXPECT_EQ(rc.left, 15);
    EXPECT_EQ(rc.top, 26);
    POINT pt{1, 1};
    ClientToScreen(child, &pt);
    EXPECT_EQ(pt.x, 16);
    EXPECT_EQ(pt.y, 27);
    ScreenToClient(top, &pt);
    EXPECT_EQ(pt.x, 6);

    {
        // Empties the log, so that the next check sees just what MoveWindow causes.
        std::lock_guard<std::mutex> lock(g_mutex);
        g_seen.clear();
    }
    MoveWindow(top, 100, 200, 300, 400, TRUE);
    EXPECT_EQ(seenMessages(top), (std::vector<UINT>{WM_MOVE, WM_SIZE}));
    GetWindowRect(child, &rc);
    EXPECT_EQ(rc.left, 105);
    // SWP_NOSIZE makes the call ignore the two zero sizes, so the width stays 300.
    SetWindowPos(top, nullptr, 50, 60, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    GetWindowRect(top, &rc);
    EXPECT_EQ(rc.left, 50);
    EXPECT_EQ(rc.right - rc.left, 300);
    GetClientRect(top, &rc);
    EXPECT_EQ(rc.left, 0);
    EXPECT_EQ(rc.bottom, 400);
}

// A later window starts above an earlier one, and both cover (60, 60). Raising the lower one to
// topmost turns the answer round, and hiding it turns it back. A point outside both gives null, as
// no desktop window stands in.
TEST_F(WindowMessagesTest, WindowFromPointTakesTheTopMostVisibleWindow) {
    HWND below = create(WS_POPUP | WS_VISIBLE, nullptr, RECT{0, 0, 100, 100});
    HWND above = create(WS_POPUP | WS_VISIBLE, nullptr, RECT{50, 50, 150, 150});
    EXPECT_EQ(WindowFromPoint(POINT{60, 60}), above);
    EXPECT_EQ(WindowFromPoint(POINT{10, 10}), below);
    SetWindowPos(below, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    EXPECT_EQ(WindowFromPoint(POINT{60, 60}), below);
    ShowWindow(below, SW_HIDE);
    EXPECT_EQ(WindowFromPoint(POINT{60, 60}), above);
    EXPECT_EQ(WindowFromPoint(POINT{500, 500}), nullptr);
}

TEST_F(WindowMessagesTest, OwnerParentAndSlots) {
    HWND owner = create();
    HWND popup = create(WS_POPUP, owner);
    HWND overlapped = create(WS_OVERLAPPED, owner);
    EXPECT_EQ(GetWindow(popup, GW_OWNER), owner);
    EXPECT_EQ(GetParent(popup), owner);
    // An overlapped window can have an owner, but GetParent reports owners just for popups.
    EXPECT_EQ(GetParent(overlapped), nullptr);
    // The setter returns the previous value, which is 0 for a slot not yet written.
    EXPECT_EQ(SetWindowLongPtrW(popup, GWLP_USERDATA, 1234), 0);
    EXPECT_EQ(GetWindowLongPtrW(popup, GWLP_USERDATA), 1234);
    LONG ex = GetWindowLongW(popup, GWL_EXSTYLE);
    SetWindowLongW(popup, GWL_EXSTYLE, ex | WS_EX_LAYERED);
    EXPECT_TRUE(GetWindowLongW(popup, GWL_EXSTYLE) & WS_EX_LAYERED);
    EXPECT_TRUE(SetWindowTextW(popup, L"Hello"));
    wchar_t text[3];
    // The size of 3 includes the terminating null, so two characters fit and the text is cut to
    // He.
    EXPECT_EQ(GetWindowTextW(popup, text, 3), 2);
    EXPECT_EQ(std::wstring(text), L"He");
    EXPECT_EQ(FindWindowW(L"testwindow", L"Hello"), popup);
    EXPECT_EQ(FindWindowW(L"Shell_TrayWnd", nullptr), nullptr);
    // EnableWindow tells whether the window was disabled before: false for this first call, true
    // for the one that enables it again.
    EXPECT_FALSE(EnableWindow(owner, FALSE));
    EXPECT_FALSE(IsWindowEnabled(owner));
    EXPECT_TRUE(EnableWindow(owner, TRUE));
}

// The four messages are numbered by wParam in the order posted. Filtered peeks take 1 and 3, then
// 4, and the last unfiltered peek finds 2 for the second window still waiting.
TEST_F(WindowMessagesTest, PeekFiltersByWindowAndRangeAndKeepsTheRestInOrder) {
    HWND a = create();
    HWND b = create();
    HWND child = create(WS_CHILD, a, RECT{0, 0, 5, 5});
    PostMessageW(a, WM_USER, 1, 0);
    PostMessageW(b, WM_USER, 2, 0);
    PostMessageW(child, WM_USER + 1, 3, 0);
    PostMessageW(nullptr, WM_USER + 2, 4, 0);
    MSG msg;
    // A window filter takes the window and its children, in order.
    ASSERT_TRUE(PeekMessageW(&msg, a, 0, 0, PM_REMOVE));
    EXPECT_EQ(msg.wParam, 1u);
    ASSERT_TRUE(PeekMessageW(&msg, a, 0, 0, PM_REMOVE));
    EXPECT_EQ(msg.wParam, 3u);
    EXPECT_FALSE(PeekMessageW(&msg, a, 0, 0, PM_REMOVE));
    // (HWND)-1 takes thread messages only; a range skips what lies outside it.
    ASSERT_TRUE(PeekMessageW(&msg, reinterpret_cast<HWND>(-1), 0, 0, PM_NOREMOVE));
    EXPECT_EQ(msg.wParam, 4u);
    // Nothing matches because the one WM_USER + 1 message was already removed by the window filter
    // above.
    EXPECT_FALSE(PeekMessageW(&msg, nullptr, WM_USER + 1, WM_USER + 1, PM_REMOVE));
    ASSERT_TRUE(PeekMessageW(&msg, nullptr, WM_USER + 2, WM_USER + 2, PM_REMOVE));
    EXPECT_EQ(msg.hwnd, nullptr);
    ASSERT_TRUE(PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(msg.hwnd, b);
    HWND gone = create();
    DestroyWindow(gone);
    // An error gives -1 and not FALSE, so a loop that tests just for non-zero would keep running.
    EXPECT_EQ(GetMessageW(&msg, gone, 0, 0), -1);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_WINDOW_HANDLE));
}

// Must hold the procedure that subclassProc replaced before a message reaches the window, since
// subclassProc calls through it without a check.
WNDPROC g_previousProc = nullptr;
LRESULT subclassProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == WM_USER + 1) return 1000 + CallWindowProcW(g_previousProc, hwnd, msg, wParam, lParam);
    return CallWindowProcW(g_previousProc, hwnd, msg, wParam, lParam);
}

TEST_F(WindowMessagesTest, SubclassedProceduresChainAndNotifySendsDoNotWait) {
    HWND hwnd = create();
    g_previousProc = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrW(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&subclassProc)));
    ASSERT_EQ(g_previousProc, &recordingProc);
    // The chain gives 1000 from subclassProc plus 4 * 2 from recordingProc. After the old
    // procedure is put back, 8 remains.
    EXPECT_EQ(SendMessageW(hwnd, WM_USER + 1, 4, 0), 1008);
    SetWindowLongPtrW(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(g_previousProc));
    EXPECT_EQ(SendMessageW(hwnd, WM_USER + 1, 4, 0), 8);

    std::atomic<bool> returned{false};
    std::thread other([&] {
        EXPECT_TRUE(SendNotifyMessageW(hwnd, WM_USER, 9, 0));
        returned = true;
    });
    // The join can finish although this thread has not looked at its queue, which shows that the
    // notify call does not wait.
    other.join();
    EXPECT_TRUE(returned);
    // Counts just those log entries that ran on the current thread, so a call wrongly run by the
    // sender would not be counted.
    auto notified = [] {
        int n = 0;
        for (const Seen& s : seen()) n += s.msg == WM_USER && s.wParam == 9u && s.thread == GetCurrentThreadId();
        return n;
    };
    // Handled by the owner thread once it looks at its queue.
    EXPECT_EQ(notified(), 0);
    EXPECT_FALSE(InSendMessage());
    win32::pumpPendingMessages();
    EXPECT_EQ(notified(), 1);
}

// Owns its bytes, because the block behind a WM_COPYDATA message is valid just while the message
// is being handled.
struct CopyDataSeen {
    ULONG_PTR code;
    std::string bytes;
    DWORD thread;
};
std::vector<CopyDataSeen> g_copyData;

LRESULT copyDataProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg != WM_COPYDATA) return DefWindowProcW(hwnd, msg, wParam, lParam);
    const auto* data = reinterpret_cast<const COPYDATASTRUCT*>(lParam);
    const char* bytes = static_cast<const char*>(data->lpData);
    std::lock_guard<std::mutex> lock(g_mutex);
    // The length comes from cbData, so the block needs no terminating null and may contain zero
    // bytes.
    g_copyData.push_back({data->dwData, std::string(bytes, bytes + data->cbData), GetCurrentThreadId()});
    return 0;
}

// A call on the owner's thread runs at once and gives one entry before any pump. The three from
// the other thread are queued, and the one for the destroyed window is dropped, which makes 1 + 2
// = 3 entries in sending order.
TEST_F(WindowMessagesTest, CopyDataNotifiesRunAtOnceOnTheOwnerAndQueueAnOwnedCopyFromOthers) {
    WNDCLASSW wc{};
    wc.lpfnWndProc = copyDataProc;
    wc.lpszClassName = L"CopyDataWindow";
    ASSERT_NE(RegisterClassW(&wc), 0);
    auto make = [] {
        return CreateWindowExW(0, L"CopyDataWindow", L"", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr,
                               nullptr, nullptr);
    };
    auto send = [](HWND hwnd, ULONG_PTR code, const char* text) {
        std::string block(text);  // dies before the owner may run a queued call
        COPYDATASTRUCT data{code, static_cast<DWORD>(block.size()), block.data()};
        return win32::sendNotifyCopyData(hwnd, 0, data);
    };
    HWND hwnd = make();
    HWND doomed = make();
    DWORD owner = GetCurrentThreadId();

    ASSERT_TRUE(send(hwnd, 1, "here"));
    ASSERT_EQ(g_copyData.size(), 1u);
    EXPECT_EQ(g_copyData[0].bytes, "here");

    std::thread other([&] {
        EXPECT_TRUE(send(hwnd, 2, "first"));
        // Succeeds because the window still exists when the call is queued; success does not
        // promise delivery.
        EXPECT_TRUE(send(doomed, 3, "never"));
        EXPECT_TRUE(send(hwnd, 4, "second"));
    });
    other.join();  // the sender never waited for this thread
    EXPECT_EQ(g_copyData.size(), 1u);
    DestroyWindow(doomed);
    win32::pumpPendingMessages();
    ASSERT_EQ(g_copyData.size(), 3u);
    EXPECT_EQ(g_copyData[1].code, 2u);
    EXPECT_EQ(g_copyData[1].bytes, "first");
    EXPECT_EQ(g_copyData[2].code, 4u);
    EXPECT_EQ(g_copyData[2].bytes, "second");
    for (const CopyDataSeen& seen : g_copyData) EXPECT_EQ(seen.thread, owner);

    EXPECT_FALSE(send(doomed, 5, "gone"));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_WINDOW_HANDLE));
    DestroyWindow(hwnd);
}

// Registering a name again in other letter case returns the same id, which is how separate callers
// agree on one message. Ids start at 0xC000, and 0 reports failure, as for an empty name.
TEST_F(WindowMessagesTest, RegisteredMessagesShareOneIdPerName) {
    UINT id = RegisterWindowMessageW(L"TaskbarCreated");
    EXPECT_GE(id, 0xC000u);
    EXPECT_EQ(RegisterWindowMessageW(L"taskbarcreated"), id);
    EXPECT_NE(RegisterWindowMessageW(L"Other"), id);
    EXPECT_EQ(RegisterWindowMessageW(L""), 0u);
}

TEST_F(WindowMessagesTest, LayeredCallsNeedALayeredWindow) {
    HWND hwnd = create();
    EXPECT_FALSE(SetLayeredWindowAttributes(hwnd, 0xFFFFFF, 0, LWA_COLORKEY));
    // Both layered calls depend on this style, so the first attempt above had to fail.
    SetWindowLongW(hwnd, GWL_EXSTYLE, WS_EX_LAYERED);
    POINT at{7, 8};
    SIZE size{30, 40};
    EXPECT_TRUE(UpdateLayeredWindow(hwnd, nullptr, &at, &size, nullptr, nullptr, 0, nullptr, ULW_ALPHA));
    RECT rc;
    GetWindowRect(hwnd, &rc);
    EXPECT_EQ(rc.left, 7);
    // The update also moves and resizes the window: top 8 plus height 40 gives bottom 48.
    EXPECT_EQ(rc.bottom, 48);
    EXPECT_TRUE(SetLayeredWindowAttributes(hwnd, 0xFFFFFF, 0, LWA_COLORKEY));
    win32::LayeredState state;
    ASSERT_TRUE(win32::layeredState(hwnd, state));
    EXPECT_EQ(state.colorKey, 0xFFFFFFu);
    // Counts successful UpdateLayeredWindow calls; setting the attributes does not add to it.
    EXPECT_EQ(state.updates, 1);
    // Windows refuses UpdateLayeredWindow once the attributes were set.
    EXPECT_FALSE(UpdateLayeredWindow(hwnd, nullptr, &at, &size, nullptr, nullptr, 0, nullptr, ULW_ALPHA));
}

TEST_F(WindowMessagesTest, ObserversSeeWindowsComeAndGo) {
    std::vector<HWND> created, destroyed;
    int id = win32::addWindowObserver({[&](HWND h) { created.push_back(h); },
                                       [&](HWND h) { destroyed.push_back(h); }});
    HWND hwnd = create();
    DestroyWindow(hwnd);
    // The callbacks refer to local vectors, so they must be removed before the test returns. The
    // window created next appears in neither list.
    win32::removeWindowObserver(id);
    create();
    EXPECT_EQ(created, std::vector<HWND>{hwnd});
    EXPECT_EQ(destroyed, std::vector<HWND>{hwnd});
}

struct ScreenCase {
    UINT edge;
    bool autoHide;
    RECT work;
    RECT bar;
};

// The starting size is checked before setScreen changes it. A bar 40 thick takes its strip from
// the work area, such as 800 - 40 = 760 at the bottom, while an auto-hiding bar takes nothing but
// still reports its place.
TEST(DisplayTest, WorkAreaAndTaskbarFollowTheScreen) {
    EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), 1920);
    EXPECT_EQ(GetSystemMetrics(SM_CYSCREEN), 1080);
    const ScreenCase cases[] = {
        {ABE_BOTTOM, false, {0, 0, 1280, 760}, {0, 760, 1280, 800}},
        {ABE_TOP, false, {0, 40, 1280, 800}, {0, 0, 1280, 40}},
        {ABE_LEFT, false, {40, 0, 1280, 800}, {0, 0, 40, 800}},
        {ABE_RIGHT, false, {0, 0, 1240, 800}, {1240, 0, 1280, 800}},
        {ABE_RIGHT, true, {0, 0, 1280, 800}, {1240, 0, 1280, 800}},
    };
    for (const ScreenCase& c : cases) {
        win32::setScreen(SIZE{1280, 800}, win32::Taskbar{c.edge, 40, c.autoHide});
        RECT work{};
        ASSERT_TRUE(SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0));
        EXPECT_EQ(work.left, c.work.left);
        EXPECT_EQ(work.top, c.work.top);
        EXPECT_EQ(work.right, c.work.right);
        EXPECT_EQ(work.bottom, c.work.bottom);
        APPBARDATA data{};
        data.cbSize = sizeof(data);
        EXPECT_EQ(SHAppBarMessage(ABM_GETSTATE, &data) & ABS_AUTOHIDE, c.autoHide ? 1u : 0u);
        ASSERT_TRUE(SHAppBarMessage(ABM_GETTASKBARPOS, &data));
        EXPECT_EQ(data.uEdge, c.edge);
        EXPECT_EQ(data.rc.left, c.bar.left);
        EXPECT_EQ(data.rc.top, c.bar.top);
        EXPECT_EQ(data.rc.right, c.bar.right);
        EXPECT_EQ(data.rc.bottom, c.bar.bottom);
    }
    // An explicit work area replaces the computed one and leaves the screen size alone, as
    // rcMonitor shows below.
    win32::setWorkArea(RECT{1, 2, 3, 4});
    EXPECT_EQ(win32::workArea().bottom, 4);
    MONITORINFO info{};
    info.cbSize = sizeof(info);
    ASSERT_TRUE(GetMonitorInfoW(MonitorFromWindow(nullptr, MONITOR_DEFAULTTONEAREST), &info));
    EXPECT_EQ(info.rcWork.right, 3);
    EXPECT_EQ(info.rcMonitor.right, 1280);
    SetCursorPos(12, 34);
    POINT pt{};
    GetCursorPos(&pt);
    EXPECT_EQ(pt.y, 34);
}

// The recorder stands in for real launching, so nothing is opened. Refused addresses leave no
// trace in it: three requests remain after seven bad ones, which include a missing host, a space
// and other schemes.
TEST(LauncherTest, RecorderTakesRequestsAndOnlyWebUrlsAreOpened) {
    win32::RecordingLauncher recorder;
    win32::setLauncher(&recorder);
    EXPECT_EQ(win32::openUrl(L"https://cloud.example.com/portal/"), 0u);
    EXPECT_EQ(win32::selectPath(L"C:\\logs\\a.zip"), 0u);
    EXPECT_EQ(win32::runProgram(L"OrvaneStart.exe", {L"/createTask"}), 0u);
    for (const wchar_t* bad : {L"file:///etc/passwd", L"calc.exe", L"http://", L"https:///x",
                               L"http://host/a b", L"javascript:alert(1)", L""}) {
        EXPECT_EQ(win32::openUrl(bad), static_cast<DWORD>(ERROR_INVALID_PARAMETER)) << bad;
    }
    auto requests = recorder.requests();
    // The launcher is restored before the first ASSERT, which could leave the test early while the
    // recorder on the stack was still installed.
    win32::resetLauncher();
    ASSERT_EQ(requests.size(), 3u);
    EXPECT_EQ(requests[0].kind, win32::LaunchRequest::Kind::OpenUrl);
    EXPECT_EQ(requests[0].arguments, std::vector<std::wstring>{L"https://cloud.example.com/portal/"});
    EXPECT_EQ(requests[1].kind, win32::LaunchRequest::Kind::SelectPath);
    EXPECT_EQ(requests[2].program, L"OrvaneStart.exe");
    EXPECT_EQ(requests[2].arguments, std::vector<std::wstring>{L"/createTask"});
    EXPECT_TRUE(win32::isWebUrl(L"HTTP://Example.com"));
}

// Backslashes are special only before a quote: two of them followed by a quote give one backslash
// and start a quoted part, and one followed by a quote gives a plain quote character. The pair at
// the end of a line stays as it is. An empty line has no arguments, but a pair of quotes is one
// empty argument.
TEST(LauncherTest, CommandLinesSplitAsWindowsSplitsThem) {
    const std::pair<std::wstring, std::vector<std::wstring>> cases[] = {
        {L"", {}},
        {L"/createTask", {L"/createTask"}},
        {L"  /U   /F ", {L"/U", L"/F"}},
        {L"\"C:\\Program Files\\x.exe\" -a", {L"C:\\Program Files\\x.exe", L"-a"}},
        {L"a\\\\\"b c\"", {L"a\\b c"}},
        {L"a\\\"b", {L"a\"b"}},
        {L"a\\b\\\\", {L"a\\b\\\\"}},
        {L"\"\"", {L""}},
    };
    for (const auto& [line, arguments] : cases) {
        EXPECT_EQ(win32::splitCommandLine(line), arguments) << std::string(line.begin(), line.end());
    }
}

// The request kind follows from the program and its argument: Explorer, in any letter case, opens
// a web address, selects a file after /select, or opens a path, and another program is run with
// its split arguments. The file: address and the runas verb are refused, so six calls leave four
// requests.
TEST(LauncherTest, ShellExecuteFormsGoThroughTheLauncher) {
    win32::RecordingLauncher recorder;
    win32::setLauncher(&recorder);
    // ShellExecuteW reports success as a fake handle above 32; lower values are error codes.
    auto ok = [](HINSTANCE result) { return reinterpret_cast<UINT_PTR>(result) > 32; };
    EXPECT_TRUE(ok(ShellExecuteW(nullptr, L"open", L"explorer.exe", L"https://cloud.example.com/trash#1", nullptr, SW_SHOWNORMAL)));
    EXPECT_TRUE(ok(ShellExecuteW(nullptr, L"open", L"explorer.exe", L" /select,C:\\logs.zip", nullptr, SW_SHOWNORMAL)));
    EXPECT_TRUE(ok(ShellExecuteW(nullptr, nullptr, L"Explorer.EXE", L"D:\\Downloads\\a.txt", nullptr, SW_SHOWNORMAL)));
    EXPECT_TRUE(ok(ShellExecuteW(nullptr, L"open", L"OrvaneStart.exe", L"/createTask", nullptr, SW_SHOWNORMAL)));
    EXPECT_FALSE(ok(ShellExecuteW(nullptr, L"open", L"explorer.exe", L"file:///etc/passwd", nullptr, SW_SHOWNORMAL)));
    EXPECT_FALSE(ok(ShellExecuteW(nullptr, L"runas", L"OrvaneStart.exe", L"", nullptr, SW_SHOWNORMAL)));
    auto requests = recorder.requests();
    win32::resetLauncher();
    using Kind = win32::LaunchRequest::Kind;
    ASSERT_EQ(requests.size(), 4u);
    EXPECT_EQ(requests[0].kind, Kind::OpenUrl);
    EXPECT_EQ(requests[1].kind, Kind::SelectPath);
    EXPECT_EQ(requests[1].arguments, std::vector<std::wstring>{L"C:\\logs.zip"});
    EXPECT_EQ(requests[2].kind, Kind::OpenPath);
    EXPECT_EQ(requests[3].kind, Kind::RunProgram);
    EXPECT_EQ(requests[3].program, L"OrvaneStart.exe");
    EXPECT_EQ(requests[3].arguments, std::vector<std::wstring>{L"/createTask"});
}

}  // namespace
