// The verbs of the entry, with and without a running instance, and the run function's
// refusal of a data folder it cannot make.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <thread>

#include "foundation/RegistryValues.h"
#include "platform/win32/Events.h"
#include "platform/win32/Handles.h"
#include "platform/win32/Messages.h"
#include "platform/win32/RemoteWindows.h"
#include "platform/win32/Unicode.h"
#include "platform/win32/Window.h"
#include "testing/TestEnvironment.h"
#include "ui/shell/ProgramEntry.h"
#include "ui/shell/RunApplication.h"

using namespace Orvane;

namespace {

// Filled by the hooks that the fixture installs and read by the tests once a verb has returned.
// The run hook takes the mutex because a verb may run on a thread other than the test's.
struct RunRecord {
    std::mutex mutex;
    int runs = 0;
    bool shown = false;
    bool markHeldDuringRun = false;
    int sleeps = 0;
    std::vector<std::string> errors;
};

class ProgramEntryTest : public ::testing::Test {
protected:
    ProgramEntryTest() {
        // Takes the place of the application: it notes how it was called and returns 0 at once,
        // which the start verbs then pass on as their own result.
        hooks_.run = [this](HINSTANCE, bool shown, const std::wstring&, const std::wstring&) {
            std::lock_guard<std::mutex> lock(record_.mutex);
            ++record_.runs;
            record_.shown = shown;
            // A named event can be opened only while some handle to it exists, so a non-null probe
            // shows that the verb holds its mark during the run. The probe is closed again at once
            // because it would keep the event alive too.
            HANDLE probe = OpenEventW(EVENT_ALL_ACCESS, FALSE, kDesktopAliveEvent);
            record_.markHeldDuringRun = probe != nullptr;
            if (probe != nullptr) CloseHandle(probe);
            return 0;
        };
        // Does not wait, so a test of the waiting verb ends quickly. With releaseMarkAfterSleeps_
        // at 3, the third call lets the mark go, as if the old instance had ended during that
        // pause.
        hooks_.sleep = [this](DWORD) {
            ++record_.sleeps;
            if (record_.sleeps == releaseMarkAfterSleeps_) releaseMark();
        };
        hooks_.reportError = [this](const std::string& text) { record_.errors.push_back(text); };
    }
    // Lets the mark go after a failed assertion too; otherwise the next test would find a running
    // instance.
    ~ProgramEntryTest() override { releaseMark(); }

    int verb(std::vector<std::wstring> arguments) { return runVerb(nullptr, arguments, hooks_); }
    int verb(const wchar_t* name) { return verb({L"orvane-desk", name}); }

    // A running instance: the mark held and a published window on this thread.
    void runInstance() {
        // Manual reset and never signalled: what these tests look at is whether the event exists,
        // not its state.
        mark_ = CreateEventW(nullptr, TRUE, FALSE, kDesktopAliveEvent);
        ASSERT_NE(nullptr, mark_);
        WNDCLASSW wc{};
        wc.lpfnWndProc = DefWindowProcW;
        wc.lpszClassName = L"RunningInstance";
        // More than one test registers this class in the same process. A repeated registration
        // fails and leaves the first one in place, so the result is not looked at.
        RegisterClassW(&wc);
        // Created without WS_VISIBLE, so that a window found visible later was shown by a verb.
        window_ = CreateWindowExW(0, L"RunningInstance", L"Orvane Desk", WS_POPUP, 0, 0, 100, 100, nullptr, nullptr,
                                  nullptr, nullptr);
        writeRegNumber(SettingKey, L"hWnd", win32::publishWindow(window_));
    }
    // May be called repeatedly: the handle is nulled after closing, so the destructor does not
    // close it a second time after a test or the sleep hook did.
    void releaseMark() {
        if (mark_ != nullptr) CloseHandle(mark_);
        mark_ = nullptr;
    }
    // The verb on another thread while this one, the window's, handles its messages.
    int verbWhilePumping(const wchar_t* name) {
        std::atomic<bool> done{false};
        int result = 0;
        // A message sent from another thread is handled only when the window's own thread looks at
        // its queue. The verb therefore runs apart, and this thread pumps until it is done.
        std::thread caller([&] {
            result = verb(name);
            // Set after the result, so that the loop ends only when the result is there.
            done = true;
        });
        while (!done) win32::pumpPendingMessages();
        caller.join();
        return result;
    }

    EntryHooks hooks_;
    RunRecord record_;
    // -1 never matches, since the count of sleeps is at least 1 when it is compared.
    int releaseMarkAfterSleeps_ = -1;
    HANDLE mark_ = nullptr;
    HWND window_ = nullptr;
};

}  // namespace

// All rows run in one process, so each also depends on the row before having let go of the mark; a
// mark left behind would make the next start find an instance. The verb is matched with its case:
// "Start" gives -1000 like an unknown word, and so does an empty argument list.
TEST_F(ProgramEntryTest, WithoutAnInstanceEachVerbStartsOrFailsAsItShould) {
    struct Case {
        std::vector<std::wstring> arguments;
        int result;
        int runs;
        bool shown;
    };
    const Case cases[] = {
        {{L"orvane-desk"}, 0, 1, true},  // no verb is "start"
        {{L"orvane-desk", L"start"}, 0, 1, true},
        {{L"orvane-desk", L"restore"}, 0, 1, true},
        {{L"orvane-desk", L"autostart"}, 0, 1, false},
        {{L"orvane-desk", L"stop"}, 2, 0, false},
        {{L"orvane-desk", L"Start"}, -1000, 0, false},
        {{L"orvane-desk", L"open"}, -1000, 0, false},
        {{}, -1000, 0, false},
    };
    for (const Case& c : cases) {
        // The record lives through the whole loop, so the values of the row before are cleared
        // first.
        record_.runs = 0;
        record_.shown = false;
        EXPECT_EQ(c.result, verb(c.arguments)) << c.arguments.size();
        EXPECT_EQ(c.runs, record_.runs);
        EXPECT_EQ(c.shown, record_.shown);
        // Looked at only after a run, because a row without one leaves the flag of an earlier row
        // standing.
        if (c.runs > 0) {
            EXPECT_TRUE(record_.markHeldDuringRun);
        }
    }
    EXPECT_EQ(0, record_.sleeps);
    // The mark is let go when the verb ends.
    EXPECT_EQ(nullptr, OpenEventW(EVENT_ALL_ACCESS, FALSE, kDesktopAliveEvent));
}

TEST_F(ProgramEntryTest, AgainstARunningInstanceStartShowsItAutostartLeavesItAndStopEndsItsLoop) {
    runInstance();
    EXPECT_FALSE(IsWindowVisible(window_));
    EXPECT_EQ(0, verbWhilePumping(L"start"));
    EXPECT_TRUE(IsWindowVisible(window_));
    // Minimized first, so that an autostart which brought the window up would show as a window no
    // longer iconic.
    ShowWindow(window_, SW_MINIMIZE);
    EXPECT_EQ(0, verbWhilePumping(L"autostart"));
    EXPECT_TRUE(IsIconic(window_));
    EXPECT_EQ(0, verbWhilePumping(L"stop"));
    int code = -1;
    // Looks in this thread's queue, which is the window's: the quit has to arrive there to end the
    // instance's loop.
    EXPECT_TRUE(win32::quitPending(&code));
    EXPECT_EQ(0, record_.runs);
}

// The instance holds its mark but no window is published yet (or any more): neither verb
// may read as done.
TEST_F(ProgramEntryTest, StartAndStopAgainstAStaleWindowReportTheFailure) {
    mark_ = CreateEventW(nullptr, TRUE, FALSE, kDesktopAliveEvent);
    writeRegNumber(SettingKey, L"hWnd", 123456);
    // Called directly, without pumping, since no window of this thread takes part.
    for (const wchar_t* name : {L"start", L"stop"}) {
        EXPECT_EQ(ERROR_INVALID_WINDOW_HANDLE, verb(name)) << win32::toUtf8(name);
    }
    EXPECT_EQ(0, record_.runs);
}

// The sleeps count 1, 2, 3; the third frees the mark, and the verb then runs the application once,
// shown.
TEST_F(ProgramEntryTest, RestoreWaitsForTheOldInstanceToEnd) {
    runInstance();
    releaseMarkAfterSleeps_ = 3;
    EXPECT_EQ(0, verb(L"restore"));
    EXPECT_EQ(3, record_.sleeps);
    EXPECT_EQ(1, record_.runs);
    EXPECT_TRUE(record_.shown);
    EXPECT_TRUE(record_.errors.empty());
}

// The mark is held throughout, so the verb gives up after ten sleeps, with an error code and one
// reported text.
TEST_F(ProgramEntryTest, RestoreNeverRunsASecondInstanceAfterItsWait) {
    runInstance();
    EXPECT_EQ(ERROR_ALREADY_EXISTS, verb(L"restore"));
    EXPECT_EQ(10, record_.sleeps);
    EXPECT_EQ(0, record_.runs);
    ASSERT_EQ(1u, record_.errors.size());
    EXPECT_NE(std::string::npos, record_.errors[0].find("still runs"));
}

TEST_F(ProgramEntryTest, OfTwoStartsAtOnceOneRunsAndTheOtherShowsIt) {
    runInstance();  // the window the loser shows
    // The window stays published while the mark is free, so both starts compete for the mark and
    // the loser still finds a window to show.
    releaseMark();
    std::atomic<int> inRun{0};
    std::atomic<bool> release{false};
    hooks_.run = [&](HINSTANCE, bool, const std::wstring&, const std::wstring&) {
        ++inRun;
        while (!release) std::this_thread::yield();  // holds the mark until the other start ended
        return 0;
    };
    std::atomic<int> finished{0};
    // Preset to a value that is not the expected 0, so a result that was not written cannot pass.
    int results[2] = {-5, -5};
    std::thread first([&] { results[0] = verb(L"start"); ++finished; });
    std::thread second([&] { results[1] = verb(L"start"); ++finished; });
    while (finished < 1) win32::pumpPendingMessages();
    // The start that ended first must be the loser, as the winner is still inside the run hook.
    // Releasing earlier could let the winner finish before the other began; then both would run
    // and inRun would be 2.
    release = true;
    while (finished < 2) win32::pumpPendingMessages();
    first.join();
    second.join();
    EXPECT_EQ(1, inRun.load());
    EXPECT_EQ(0, results[0]);
    EXPECT_EQ(0, results[1]);
    EXPECT_TRUE(IsWindowVisible(window_));
}

TEST(RunApplicationTest, ADataFolderThatCannotBeMadeEndsTheRunWithAnError) {
    // The local application data folder is the home folder's ".local/share".
    const std::string share = std::string(std::getenv("HOME")) + "/.local/share";
    std::filesystem::create_directories(share);
    // A plain file that already has the folder's name keeps the folder from being made.
    orvane::testing::writeFile(share + "/Orvane_Desk", "a file where the folder should be");
    std::wstring folder;
    EXPECT_NE(0, prepareDataFolder(folder));
    EXPECT_TRUE(folder.empty());
    EXPECT_NE(0, RunApplication(nullptr, true, L"", L""));
}
