/*
 * Runs windows through modal loops, timers, message filters, messages from other threads,
 * notifications and centring. Box is the usual test window: its buttons turn into the codes that
 * ShowModal returns, and it records user messages with the thread that received them. ShowModal
 * blocks, so a test first queues its answer on the driver and then opens the loop. Timer tests
 * replace the clock with a manual one and pump after moving it, so nothing waits for real time.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <thread>

#include "platform/duilib/UILib.h"
#include "platform/duilib/UITestDriver.h"
#include "platform/duilib/tests/SkinFixtures.h"
#include "platform/win32/Threads.h"
#include "platform/win32/Time.h"
#include "platform/win32/Timers.h"

using namespace DuiLib;

namespace {

// A box that closes with 1 on OK and 2 on Cancel, and records what reaches it.
class Box : public WindowImplBase {
public:
    // Keeps the pointer, not a copy, so the skin text must live as long as the box, as string
    // literals do.
    explicit Box(const wchar_t* skin = duilib_test::boxSkin()) : skin_(skin) {}
    std::vector<UINT> custom;
    DWORD customThread = 0;

    void OnClick(TNotifyUI& msg) override {
        // The number given to Close becomes the result of ShowModal.
        if (msg.pSender->GetName() == L"btn_ok") Close(1);
        if (msg.pSender->GetName() == L"btn_cancel") Close(2);
    }

protected:
    LPCTSTR GetWindowClassName() const override { return L"TestBox"; }
    CDuiString GetSkinFolder() override { return L""; }
    CDuiString GetSkinFile() override { return skin_; }
    LRESULT HandleCustomMessage(UINT msg, WPARAM wParam, LPARAM lParam, BOOL& handled) override {
        // WM_USER itself is included and WM_APP is not. What is recorded is wParam, so tests tell
        // their messages apart by that value and not by the message number. Anything else goes on
        // to the base class.
        if (msg >= WM_USER && msg < WM_APP) {
            custom.push_back(static_cast<UINT>(wParam));
            customThread = ::GetCurrentThreadId();
            handled = TRUE;
            return 0;
        }
        return WindowImplBase::HandleCustomMessage(msg, wParam, lParam, handled);
    }

private:
    const wchar_t* skin_;
};

TEST(ModalLoop, EndsWithTheCodeOfTheClosingActionAndResumesTheCaller) {
    CUITestDriver driver;
    auto owner = driver.BuildWindow(duilib_test::nestedSkin(), L"Owner");
    ASSERT_NE(owner, nullptr);
    // The last case ends without a code given to Close, and ShowModal then returns -1 converted to
    // UINT. Tests must compare with the same cast.
    struct Case {
        CWindowWnd::ModalAction action;
        UINT expected;
    } cases[] = {
        {CUITestDriver::ClickControl(L"btn_ok"), 1},
        {CUITestDriver::ClickControl(L"btn_cancel"), 2},
        {CUITestDriver::CloseWith(9), 9},
        // Closed by the system menu: destroyed without a posted WM_CLOSE.
        {[](CWindowWnd& w) { ::SendMessageW(w.GetHWND(), WM_SYSCOMMAND, SC_CLOSE, 0); }, static_cast<UINT>(-1)},
    };
    // Each case needs a new box, because the window is destroyed when its loop ends.
    for (Case& c : cases) {
        Box box;
        ASSERT_NE(box.Create(owner->GetHWND(), L"box", WS_POPUP, 0), nullptr);
        // Has to come before ShowModal, which does not return until something closes the box.
        driver.AnswerNextModal(L"TestBox", c.action);
        EXPECT_EQ(box.ShowModal(), c.expected);
        // The caller resumes with the box gone and its owner usable again.
        EXPECT_FALSE(::IsWindow(box.GetHWND()));
        EXPECT_TRUE(::IsWindowEnabled(owner->GetHWND()));
    }
    // All four answers were used, so no loop ended by itself before its script ran.
    EXPECT_EQ(driver.PendingAnswers(), 0);
    ::DestroyWindow(owner->GetHWND());
}

TEST(ModalLoop, NestedLoopsEachEndWithTheirOwnCode) {
    CUITestDriver driver;
    Box outer;
    ASSERT_NE(outer.Create(nullptr, L"outer", WS_POPUP, 0), nullptr);
    UINT innerCode = 0;
    // This script runs inside the outer loop and opens a second one, so two ShowModal calls are
    // active at once. The inner ends with 2 from the answer queued next, and then the outer is
    // closed with 5. Both windows have the class TestBox, so the order of the two queued answers
    // decides which box gets which.
    driver.AnswerNextModal(L"TestBox", [&](CWindowWnd& w) {
        Box inner;
        inner.Create(w.GetHWND(), L"inner", WS_POPUP, 0);
        innerCode = inner.ShowModal();  // answered by the second script below
        w.Close(5);
    });
    driver.AnswerNextModal(L"TestBox", CUITestDriver::ClickControl(L"btn_cancel"));
    EXPECT_EQ(outer.ShowModal(), 5u);
    EXPECT_EQ(innerCode, 2u);
}

// Closes on Escape from its pre-message filter, as message boxes do.
class EscapeBox : public Box {
public:
    LRESULT MessageHandler(UINT msg, WPARAM wParam, LPARAM lParam, bool& handled) override {
        // Escape is answered here and marked as handled. Other messages take Box's usual way.
        if (msg == WM_KEYDOWN && wParam == VK_ESCAPE) {
            Close(4);
            handled = true;
            return 0;
        }
        return Box::MessageHandler(msg, wParam, lParam, handled);
    }
};

TEST(ModalLoop, KeysPassThePreMessageFilterFirst) {
    CUITestDriver driver;
    EscapeBox box;
    ASSERT_NE(box.Create(nullptr, L"box", WS_POPUP, 0), nullptr);
    driver.AnswerNextModal(L"TestBox", CUITestDriver::PressKeyIn(VK_ESCAPE));
    EXPECT_EQ(box.ShowModal(), 4u);
    // Outside a modal loop the driver's own keys take the same road.
    EscapeBox other;
    ASSERT_NE(other.Create(nullptr, L"other", WS_POPUP | WS_VISIBLE, 0), nullptr);
    // No loop is running for this window, so the test pumps before it checks that Close has taken
    // effect.
    driver.PressKey(other.GetHWND(), VK_ESCAPE);
    driver.Pump();
    EXPECT_FALSE(::IsWindow(other.GetHWND()));
}

TEST(ModalLoop, AWindowThatFailedToCreateReturnsAtOnce) {
    CUITestDriver driver;
    // The skin's markup is cut off, so it cannot be parsed and Create returns null.
    Box broken(L"<Window><Broken");
    EXPECT_EQ(broken.Create(nullptr, L"broken", WS_POPUP, 0), nullptr);
    driver.AnswerNextModal(L"TestBox", CUITestDriver::CloseWith(1));
    EXPECT_EQ(broken.ShowModal(), static_cast<UINT>(-1));
    // The answer is still waiting, which proves that ShowModal returned without opening a loop.
    EXPECT_EQ(driver.PendingAnswers(), 1);
}

TEST(ModalLoop, AQuitEndsTheLoopAndReachesTheOuterLoop) {
    CUITestDriver driver;
    Box box;
    ASSERT_NE(box.Create(nullptr, L"box", WS_POPUP, 0), nullptr);
    driver.AnswerNextModal(L"TestBox", [](CWindowWnd&) { ::PostQuitMessage(3); });
    // The quit ends the loop although nothing closed the box, so the result is -1, and the window
    // has to be destroyed by hand at the end.
    EXPECT_EQ(box.ShowModal(), static_cast<UINT>(-1));
    int code = 0;
    // The loop must not swallow the quit: it is still pending afterwards, with its code 3, for
    // whoever runs the outer loop.
    EXPECT_TRUE(win32::quitPending(&code));
    EXPECT_EQ(code, 3);
    ::DestroyWindow(box.GetHWND());
}

// Counts its timer events.
class TickingLabel : public CLabelUI {
public:
    std::vector<WPARAM> ticks;
    void DoEvent(TEventUI& event) override {
        // wParam carries the timer's id, so the list shows which timers fired and in what order.
        if (event.Type == UIEVENT_TIMER) ticks.push_back(event.wParam);
        CLabelUI::DoEvent(event);
    }
};

class OneControlWindow : public Box {
public:
    CControlUI* CreateControl(LPCTSTR className) override {
        // Comparing through std::wstring compares the characters, where == on the two pointers
        // would not. Other class names get null, and label remembers the control for the tests
        // without owning it.
        return std::wstring(className) == L"Ticking" ? (label = new TickingLabel()) : nullptr;
    }
    TickingLabel* label = nullptr;

protected:
    CDuiString GetSkinFile() override { return L"<Ticking name=\"tick\"/>"; }
};

// A one-control window on a manual clock.
class ControlTimers : public ::testing::Test {
protected:
    // The clock is set before the window exists, so its timers count on the manual clock from the
    // start.
    void SetUp() override {
        win32::setClock(&clock);
        ASSERT_NE(window.Create(nullptr, L"timers", WS_POPUP | WS_VISIBLE, 0), nullptr);
    }
    // The window is destroyed while the manual clock is still in place; only then is the real one
    // restored.
    void TearDown() override {
        if (::IsWindow(window.GetHWND())) ::DestroyWindow(window.GetHWND());
        win32::resetClock();
    }

    // Declared first, so it is destroyed after the driver and the window that run on it.
    win32::ManualClock clock;
    CUITestDriver driver;
    OneControlWindow window;
};

TEST_F(ControlTimers, FireOnTheVirtualClock) {
    ASSERT_NE(window.label, nullptr);
    CPaintManagerUI* manager = window.GetPaintManager();
    // Timer 7 repeats every 100 ms: nothing at 99, the first tick at 100 and the second at 200.
    // After KillTimer another 500 ms add none.
    ASSERT_TRUE(manager->SetTimer(window.label, 7, 100));
    driver.Pump();
    clock.advanceMs(99);
    driver.Pump();
    EXPECT_TRUE(window.label->ticks.empty());
    clock.advanceMs(1);
    driver.Pump();
    EXPECT_EQ(window.label->ticks, std::vector<WPARAM>{7});
    clock.advanceMs(100);
    driver.Pump();
    EXPECT_EQ(window.label->ticks.size(), 2u);
    EXPECT_TRUE(manager->KillTimer(window.label, 7));
    clock.advanceMs(500);
    driver.Pump();
    EXPECT_EQ(window.label->ticks.size(), 2u);
    // The driver fires a running timer at once, and nothing else.
    manager->SetTimer(window.label, 8, 1000);
    // Fires without moving the clock, although the timer is set to 1000 ms. Id 9 was never set, so
    // FireTimer refuses it and the list gains just the 8.
    EXPECT_TRUE(driver.FireTimer(window.label, 8));
    EXPECT_FALSE(driver.FireTimer(window.label, 9));
    EXPECT_EQ(window.label->ticks, (std::vector<WPARAM>{7, 7, 8}));
}

TEST_F(ControlTimers, DieWithTheirControl) {
    CPaintManagerUI* manager = window.GetPaintManager();
    auto* extra = new TickingLabel();
    // Ties the control to the manager so that it can have timers. The test creates it and deletes
    // it itself.
    manager->InitControls(extra);
    manager->SetTimer(extra, 1, 10);
    // Read before the delete, because the id is looked up by the control's pointer, which is no
    // longer valid afterwards.
    const UINT_PTR windowTimer = manager->GetTimerWindowId(extra, 1);
    delete extra;
    EXPECT_FALSE(win32::timerPending(window.GetHWND(), windowTimer));
    // Five periods of the 10 ms timer, so one that survived its control would be due.
    clock.advanceMs(50);
    driver.Pump();  // must not reach the deleted control
}

// Counts what it is asked; may run something first, and may handle the message.
class CountingFilter : public IMessageFilterUI {
public:
    LRESULT MessageHandler(UINT, WPARAM, LPARAM, bool& handled) override {
        // Counts before running the callback. The 7 is returned even when the message is not
        // handled, so a caller should use it only when handled is true.
        ++asked;
        if (onAsk) onAsk();
        handled = handles;
        return 7;
    }
    int asked = 0;
    bool handles = false;
    std::function<void()> onAsk;
};

TEST(MessageFilters, AFilterRemovedByAnEarlierOneIsNotAskedAndAHandlingOneAnswers) {
    CUITestDriver driver;
    auto window = driver.BuildWindow(duilib_test::boxSkin());
    ASSERT_NE(window, nullptr);
    CPaintManagerUI* manager = window->GetPaintManager();
    // Wraps the add, remove and ask calls of one filter list, so the same scenario runs on both
    // lists.
    struct Kind {
        const char* name;
        std::function<bool(IMessageFilterUI*)> add;
        std::function<bool(IMessageFilterUI*)> remove;
        std::function<bool(LRESULT&)> ask;
    };
    const Kind kinds[] = {
        {"pre-message", [&](IMessageFilterUI* f) { return manager->AddPreMessageFilter(f); },
         [&](IMessageFilterUI* f) { return manager->RemovePreMessageFilter(f); },
         [&](LRESULT& r) { return manager->PreMessageHandler(WM_USER + 50, 0, 0, r); }},
        {"message", [&](IMessageFilterUI* f) { return manager->AddMessageFilter(f); },
         [&](IMessageFilterUI* f) { return manager->RemoveMessageFilter(f); },
         [&](LRESULT& r) { return manager->MessageHandler(WM_USER + 50, 0, 0, r); }},
    };
    for (const Kind& kind : kinds) {
        SCOPED_TRACE(kind.name);
        CountingFilter first;
        CountingFilter removed;
        CountingFilter last;
        last.handles = true;
        // Removes the second filter while the manager is going through its list. The walk has to
        // cope with that change: it must skip the removed filter and still reach the last one.
        first.onAsk = [&] { kind.remove(&removed); };
        ASSERT_TRUE(kind.add(&first));
        ASSERT_TRUE(kind.add(&removed));
        ASSERT_TRUE(kind.add(&last));
        EXPECT_FALSE(kind.add(&first)) << "a filter is added once";
        LRESULT result = 0;
        EXPECT_TRUE(kind.ask(result));
        // The 7 comes from the last filter, the one that handles the message; the first returned 7
        // too, but unhandled.
        EXPECT_EQ(result, 7);
        EXPECT_EQ(first.asked, 1);
        EXPECT_EQ(removed.asked, 0);
        EXPECT_EQ(last.asked, 1);
        // The filters are locals of this loop pass, so they must leave the manager's list before
        // they go out of scope.
        EXPECT_TRUE(kind.remove(&first));
        EXPECT_FALSE(kind.remove(&removed)) << "removed while the filters were asked";
        EXPECT_TRUE(kind.remove(&last));
    }
    ::DestroyWindow(window->GetHWND());
}

TEST(Threads, APostFromAnotherThreadReachesTheWindowsThread) {
    CUITestDriver driver;
    Box box;
    ASSERT_NE(box.Create(nullptr, L"box", WS_POPUP | WS_VISIBLE, 0), nullptr);
    const HWND hwnd = box.GetHWND();
    std::thread worker([hwnd] {
        for (WPARAM i = 1; i <= 3; ++i) ::PostMessageW(hwnd, WM_USER + 1, i, 0);
    });
    // Posting does not wait for the receiver, so the worker can end before any message is handled.
    // All three are then queued before the pump.
    worker.join();
    EXPECT_TRUE(box.custom.empty());  // nothing runs before this thread pumps
    driver.Pump();
    EXPECT_EQ(box.custom, (std::vector<UINT>{1, 2, 3}));
    EXPECT_EQ(box.customThread, ::GetCurrentThreadId());
    ::DestroyWindow(hwnd);
}

TEST(Threads, ASendFromAnotherThreadWaitsForTheWindowsThread) {
    Box box;
    ASSERT_NE(box.Create(nullptr, L"box", WS_POPUP | WS_VISIBLE, 0), nullptr);
    const HWND hwnd = box.GetHWND();
    // Atomic, because the worker sets it while this thread reads it in the loop condition.
    std::atomic<bool> sent{false};
    std::thread worker([&] {
        ::SendMessageW(hwnd, WM_USER + 2, 42, 0);
        sent = true;
        ::PostMessageW(hwnd, WM_USER + 3, 43, 0);  // wakes the loop below
    });
    MSG msg{};
    // SendMessageW blocks the worker until this thread handles 42, which happens inside
    // GetMessageW without making it return. The posted 43 is what lets it return, so the loop
    // waits for both entries. custom is touched on this thread only.
    while (!sent || box.custom.size() < 2) {
        // Stops on a quit (0) and on an error (-1) alike, since GetMessageW's result is not a
        // plain true or false.
        if (::GetMessageW(&msg, nullptr, 0, 0) <= 0) break;
        ::DispatchMessageW(&msg);
    }
    worker.join();
    EXPECT_EQ(box.custom, (std::vector<UINT>{42, 43}));
    ::DestroyWindow(hwnd);
}

TEST(Notifications, AsynchronousOnesArriveWhenTheWindowPumps) {
    CUITestDriver driver;
    auto window = driver.BuildWindow(duilib_test::nestedSkin());
    ASSERT_NE(window, nullptr);
    driver.Pump();
    window->ClearNotifications();
    CControlUI* edit = window->GetPaintManager()->FindControl(L"edit");
    // The last argument makes this notification wait in the queue. It is sent first but arrives
    // second, after the direct "now".
    window->GetPaintManager()->SendNotify(edit, L"later", 0, 0, true);
    window->GetPaintManager()->SendNotify(edit, L"now");
    EXPECT_EQ(window->NotificationTypes(), L"now");
    driver.Pump();
    EXPECT_EQ(window->NotificationTypes(), L"now later");
    ::DestroyWindow(window->GetHWND());
}

TEST(Notifications, TheWindowLearnsItsTreeIsReadyAfterCreation) {
    CUITestDriver driver;
    auto window = driver.BuildWindow(duilib_test::boxSkin());
    ASSERT_NE(window, nullptr);
    // Building the window does not deliver the notification; it waits for the first pump.
    EXPECT_EQ(window->NotificationTypes(), L"");
    driver.Pump();
    EXPECT_EQ(window->NotificationTypes(), L"windowinit");
    ::DestroyWindow(window->GetHWND());
    // The native window is gone, but the object still belongs to the unique_ptr, so asking it is
    // valid.
    EXPECT_TRUE(window->IsFinalMessageSeen());
}

TEST(Windows, CentreOnTheirOwnerAndStayInTheWorkArea) {
    CUITestDriver driver;
    auto owner = driver.BuildWindow(duilib_test::nestedSkin(), L"Owner");
    ASSERT_NE(owner, nullptr);
    ::MoveWindow(owner->GetHWND(), 100, 100, 400, 300, TRUE);
    Box box;
    ASSERT_NE(box.Create(owner->GetHWND(), L"box", WS_POPUP | WS_VISIBLE, 0), nullptr);
    box.CenterWindow();
    RECT rc{};
    ::GetWindowRect(box.GetHWND(), &rc);
    // The box is 200 x 100 and the owner 400 x 300 at (100, 100), so both left and top come to
    // 200.
    EXPECT_EQ(rc.left, 100 + (400 - 200) / 2);
    EXPECT_EQ(rc.top, 100 + (300 - 100) / 2);
    box.CenterWindow(MakeRect(0, 0, 40, 40));  // over a rectangle of the owner's client area
    ::GetWindowRect(box.GetHWND(), &rc);
    // The rectangle counts from the owner's corner at 100. The box is wider than its 40 pixels and
    // sticks out on both sides: 100 - 80 = 20.
    EXPECT_EQ(rc.left, 100 + (40 - 200) / 2);
    ::MoveWindow(owner->GetHWND(), -500, -500, 400, 300, TRUE);
    box.CenterWindow();
    ::GetWindowRect(box.GetHWND(), &rc);
    // Centred on an owner at (-500, -500), the box would start at -400 both ways, so it is moved
    // to the work area's edge at 0.
    EXPECT_EQ(rc.left, 0);
    EXPECT_EQ(rc.top, 0);
    ::DestroyWindow(box.GetHWND());
    ::DestroyWindow(owner->GetHWND());
}

}  // namespace
