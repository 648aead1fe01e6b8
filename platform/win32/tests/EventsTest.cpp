/*
 * Checks named and unnamed events: how long a name lives, how signals pass between handles, and
 * what other processes see. The cross-process part starts child processes that run the disabled
 * tests at the end and answer with their exit code. Parent and child meet through one runtime
 * folder, handed over in an environment variable, and through the same event name.
 */
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <atomic>
#include <cstdlib>
#include <thread>

#include "platform/win32/Events.h"
#include "platform/win32/Handles.h"
#include "platform/win32/LastError.h"
#include "platform/win32/RuntimeFolder.h"
#include "platform/win32/tests/ChildProcess.h"
#include "testing/TestEnvironment.h"

namespace {

const wchar_t* kInstance = L"5B1E93C2-0F4A-4D77-A3E8-61C2B9D04F15";

// Runs one disabled child test in a new process and returns its exit code. The parent's runtime
// folder travels under a separate variable, which the child's setup copies into the one the
// runtime reads.
int runChild(const char* test) {
    return win32::testing::waitTest(win32::testing::spawnTest(
        std::string("EventsChild.DISABLED_") + test, {"PEER_RUNTIME_DIR=" + win32::runtimeFolder()}));
}

TEST(EventsTest, ANamedEventExistsWhileSomeHandleHoldsIt) {
    EXPECT_EQ(OpenEventW(EVENT_ALL_ACCESS, FALSE, kInstance), nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
    HANDLE first = CreateEventW(nullptr, TRUE, FALSE, kInstance);
    ASSERT_NE(first, nullptr);
    // The failed open above left ERROR_FILE_NOT_FOUND, so this shows that creating a new event
    // resets the last error.
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_SUCCESS));
    HANDLE second = CreateEventW(nullptr, TRUE, FALSE, kInstance);
    ASSERT_NE(second, nullptr);
    // Creating an existing name still succeeds; only the last error tells the two cases apart.
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ALREADY_EXISTS));
    HANDLE opened = OpenEventW(EVENT_ALL_ACCESS, FALSE, kInstance);
    ASSERT_NE(opened, nullptr);
    EXPECT_NE(OpenEventW(EVENT_ALL_ACCESS, FALSE, L"another name"), opened);
    CloseHandle(first);
    CloseHandle(opened);
    // The first and the opened handle are closed, but the second still holds the event. The name
    // goes once that one is closed too.
    HANDLE probe = OpenEventW(EVENT_ALL_ACCESS, FALSE, kInstance);
    EXPECT_NE(probe, nullptr);
    CloseHandle(probe);
    CloseHandle(second);
    EXPECT_EQ(OpenEventW(EVENT_ALL_ACCESS, FALSE, kInstance), nullptr);
}

TEST(EventsTest, OtherProcessesSeeTheEventAndItGoesWithTheProcessThatHeldIt) {
    // Exit code 1 means the child could not open the event, as nobody holds it yet.
    EXPECT_EQ(runChild("OpensTheInstanceEvent"), 1);
    HANDLE held = CreateEventW(nullptr, TRUE, FALSE, kInstance);
    ASSERT_NE(held, nullptr);
    EXPECT_EQ(runChild("OpensTheInstanceEvent"), 0);
    EXPECT_EQ(runChild("CreatesTheInstanceEvent"), 2);  // it already exists
    CloseHandle(held);
    // A process that held the event and ended leaves nothing behind.
    EXPECT_EQ(runChild("CreatesTheInstanceEvent"), 0);
    EXPECT_EQ(OpenEventW(EVENT_ALL_ACCESS, FALSE, kInstance), nullptr);
}

TEST(EventsTest, SignalsBetweenTheHandlesOfOneProcess) {
    HANDLE manual = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    EXPECT_EQ(WaitForSingleObject(manual, 0), WAIT_TIMEOUT);
    SetEvent(manual);
    EXPECT_EQ(WaitForSingleObject(manual, 0), WAIT_OBJECT_0);
    // A manual-reset event stays signaled after a wait, until it is reset.
    EXPECT_EQ(WaitForSingleObject(manual, 0), WAIT_OBJECT_0);
    ResetEvent(manual);
    EXPECT_EQ(WaitForSingleObject(manual, 0), WAIT_TIMEOUT);

    HANDLE automatic = CreateEventW(nullptr, FALSE, TRUE, L"auto");
    HANDLE sameEvent = OpenEventW(EVENT_ALL_ACCESS, FALSE, L"auto");
    // This event starts signaled and resets itself: the wait through one handle uses up the
    // signal, so the wait through the other times out.
    EXPECT_EQ(WaitForSingleObject(sameEvent, 0), WAIT_OBJECT_0);
    EXPECT_EQ(WaitForSingleObject(automatic, 0), WAIT_TIMEOUT);
    // The waiting handle differs from the one being set, so the thread's signal must reach the
    // shared event. Without it the endless wait would hang.
    std::thread setter([automatic] { SetEvent(automatic); });
    EXPECT_EQ(WaitForSingleObject(sameEvent, INFINITE), WAIT_OBJECT_0);
    setter.join();

    EXPECT_EQ(WaitForSingleObject(nullptr, 0), WAIT_FAILED);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
    EXPECT_FALSE(SetEvent(INVALID_HANDLE_VALUE));
    for (HANDLE h : {manual, automatic, sameEvent}) CloseHandle(h);
}

// The children of the test above: they share the parent's runtime folder.
class EventsChild : public ::testing::Test {
protected:
    void SetUp() override {
        const char* runtime = std::getenv("PEER_RUNTIME_DIR");
        // A failed assertion here keeps the child's test body from running.
        ASSERT_NE(runtime, nullptr);
        orvane::testing::setEnv("ORVANE_RUNTIME_DIR", runtime);
    }
};

TEST_F(EventsChild, DISABLED_OpensTheInstanceEvent) {
    HANDLE event = OpenEventW(EVENT_ALL_ACCESS, FALSE, kInstance);
    // Leaves the process at once, so the exit code is this answer and not the test runner's
    // result.
    std::exit(event ? 0 : 1);
}

TEST_F(EventsChild, DISABLED_CreatesTheInstanceEvent) {
    // Exit codes: 1 for no handle, 2 for an event that already existed, 0 for a new one.
    HANDLE event = CreateEventW(nullptr, TRUE, FALSE, kInstance);
    // Ends without closing: the end of the process lets go of the event.
    std::_Exit(!event ? 1 : GetLastError() == ERROR_ALREADY_EXISTS ? 2 : 0);
}

}  // namespace
