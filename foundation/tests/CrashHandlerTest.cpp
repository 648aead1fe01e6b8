/*
 * Checks that the crash handler turns signals, termination and a call of the new-handler into one
 * dump file and exit code 1. As a crash ends the process, each such case forks and executes this
 * same test program again, filtered to one disabled test that installs the handlers and crashes in
 * the way an environment variable names. The parent waits, then gathers the exit status, the dumps
 * and the output for the checks. The last two tests need no child and call the handler's static
 * functions directly.
 */
#include "foundation/CrashHandler.h"

#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <new>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include "testing/TestEnvironment.h"

namespace fs = std::filesystem;
using orvane::testing::readFile;
using orvane::testing::sandboxDir;

namespace {

// The data folder as the handler sees it: the local application data folder of the
// sandbox home.
std::string dataFolder() { return sandboxDir() + "/home/.local/share/Orvane_Desk"; }

// The folder must exist, because this form of directory_iterator throws otherwise. The order of
// the names is unspecified.
std::vector<std::string> dumpsIn(const std::string& folder) {
    std::vector<std::string> dumps;
    for (const auto& entry : fs::directory_iterator(folder)) dumps.push_back(entry.path().filename());
    return dumps;
}

// Each call takes at least the 512 bytes of the volatile pad. Adding pad[0] after the inner call
// keeps that call from being the last step, so it cannot be turned into a loop that uses no stack.
__attribute__((noinline)) int recurse(int depth) {
    if (depth < 0) return 0;  // never: the stack runs out first
    volatile char pad[512];
    pad[0] = static_cast<char>(depth);
    return recurse(depth + 1) + pad[0];
}

// Read at run time so that the compiler sees no constant bad pointer.
volatile uintptr_t g_badAddress = 0x10;

// An unknown action matches no line and returns, after which the child exits with 99.
void crash(const std::string& action) {
    if (action == "abort") std::abort();
    if (action == "sigterm") std::raise(SIGTERM);
    if (action == "sigint") std::raise(SIGINT);
    if (action == "sigill") std::raise(SIGILL);
    if (action == "sigfpe") std::raise(SIGFPE);
    if (action == "sigbus") std::raise(SIGBUS);
    // A real store to address 0x10, not a raised signal, so that the signal carries a fault
    // address for the dump to show.
    if (action == "segv") *reinterpret_cast<volatile int*>(g_badAddress) = 1;
    if (action == "overflow") recurse(0);
    if (action == "terminate") std::terminate();
    // An exception that leaves a thread's function calls std::terminate on that thread, not on the
    // one that installed the handlers.
    if (action == "thread-throw") std::thread([] { throw 42; }).join();
    // Calls the installed new-handler directly instead of using up the memory. This works only
    // after the handlers have been set, since the pointer is null when none is installed.
    if (action == "new-handler") std::get_new_handler()();
}

// The child side: runs in a fresh process image (so the sanitizer leaves the signals to
// the handler under test), with the parent's home so that the dump lands where it looks.
TEST(CrashHandlerChild, DISABLED_Crash) {
    const char* action = std::getenv("ORVANE_CRASH_ACTION");
    if (!action) GTEST_SKIP() << "runs only as the child of a crash test";
    fs::remove_all(sandboxDir());  // our own sandbox would outlive the crash
    orvane::testing::setEnv("HOME", std::getenv("ORVANE_CRASH_HOME"));
    if (std::getenv("ORVANE_CRASH_NO_WRITER")) win32::setDumpWriterPresent(false);
    static CCrashHandler handler;
    handler.setProcessHandlers();
    handler.setThreadHandlers();
    crash(action);
    _exit(99);  // the crash did not end the process
}

// The status is the raw value from waitpid and must be read through WIFEXITED and its companions.
// firstDump holds the content of the first dump, not its name, and stays empty when there is none.
struct ChildResult {
    int status = 0;
    std::vector<std::string> dumps;
    std::string firstDump;
    std::string output;
};

// Runs one crash in a child process and returns what it left behind. The data folder is emptied
// first, so the dumps found afterwards come from this child alone.
ChildResult runCrashChild(const std::string& action, bool writerPresent) {
    fs::remove_all(dataFolder());
    fs::create_directories(dataFolder());
    std::string workDir = sandboxDir() + "/work-" + action;
    fs::create_directories(workDir);
    std::string outputFile = workDir + "/child.log";
    // Resolves the link to an absolute path, which still holds after the child has changed its
    // directory.
    std::string program = fs::read_symlink("/proc/self/exe");
    pid_t pid = fork();
    if (pid == 0) {
        // The variables are set after the fork, so the parent's own environment stays unchanged
        // for the next case.
        setenv("ORVANE_CRASH_ACTION", action.c_str(), 1);
        setenv("ORVANE_CRASH_HOME", (sandboxDir() + "/home").c_str(), 1);
        if (!writerPresent) setenv("ORVANE_CRASH_NO_WRITER", "1", 1);
        // The sanitizer reads its options when a program starts, so they have to be in the
        // environment before execl.
        setenv("ASAN_OPTIONS", "handle_segv=0:handle_abort=0:handle_sigbus=0:handle_sigfpe=0:handle_sigill=0:detect_leaks=0", 1);
        int out = open(outputFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        // The codes 97, 98 and 99 tell a failed start, a failed set-up and a survived crash apart,
        // and none can pass for the expected 1. _exit skips the exit handlers and static
        // destructors that the forked copy shares with the parent.
        if (out < 0 || chdir(workDir.c_str()) != 0) _exit(98);
        dup2(out, 1);
        dup2(out, 2);
        // The DISABLED_ prefix keeps the crashing test out of ordinary runs, so the second flag is
        // needed to run it here.
        execl(program.c_str(), program.c_str(), "--gtest_filter=CrashHandlerChild.DISABLED_Crash",
              "--gtest_also_run_disabled_tests", static_cast<char*>(nullptr));
        _exit(97);
    }
    ChildResult result;
    waitpid(pid, &result.status, 0);
    result.dumps = dumpsIn(dataFolder());
    if (!result.dumps.empty()) result.firstDump = readFile(dataFolder() + "/" + result.dumps[0]);
    result.output = readFile(outputFile);
    return result;
}

// One way to crash, and a piece of text that its dump must contain.
struct CrashCase {
    const char* action;
    const char* kind;  // in the dump's kind line
};

TEST(CrashHandlerTest, EveryFatalConditionLeavesOneDumpAndExitCodeOne) {
    const CrashCase cases[] = {
        {"abort", "signal 6 (SIGABRT)"},
        {"sigterm", "signal 15 (SIGTERM)"},
        {"sigint", "signal 2 (SIGINT)"},
        {"sigill", "(SIGILL)"},
        {"sigfpe", "(SIGFPE), exception 0xc0000090"},
        {"sigbus", "(SIGBUS), exception 0xc0000006 EXCEPTION_IN_PAGE_ERROR"},
        {"segv", "(SIGSEGV), exception 0xc0000005 EXCEPTION_ACCESS_VIOLATION"},
        {"overflow", "(SIGSEGV), exception 0xc0000005"},
        {"terminate", "exception 0x00000000 fatal error"},
        {"thread-throw", "exception 0x00000000 fatal error"},
        {"new-handler", "exception 0x00000000 fatal error"},
    };
    // A dump's name is digits only before the extension, such as 123.dmp.
    const std::regex dumpName("[0-9]+\\.dmp");
    for (const CrashCase& c : cases) {
        SCOPED_TRACE(c.action);
        ChildResult child = runCrashChild(c.action, true);
        // WEXITSTATUS has a meaning only after a normal exit, so this is asserted first. The
        // handler has to end the process by exiting and not let the signal kill it.
        ASSERT_TRUE(WIFEXITED(child.status)) << "killed by signal " << WTERMSIG(child.status)
                                             << "\n" << child.output;
        EXPECT_EQ(1, WEXITSTATUS(child.status)) << child.output;
        ASSERT_EQ(1u, child.dumps.size()) << child.output;
        EXPECT_TRUE(std::regex_match(child.dumps[0], dumpName)) << child.dumps[0];
        EXPECT_NE(std::string::npos, child.firstDump.find("\nkind: ")) << child.firstDump;
        EXPECT_NE(std::string::npos, child.firstDump.find(c.kind)) << child.firstDump;
        EXPECT_NE(std::string::npos, child.firstDump.find("\nstack:\n")) << child.firstDump;
        EXPECT_NE(std::string::npos, child.firstDump.find("foundation_tests")) << "a frame of the program";
    }
}

TEST(CrashHandlerTest, FaultDumpNamesTheFaultingAddress) {
    ChildResult child = runCrashChild("segv", true);
    ASSERT_EQ(1u, child.dumps.size()) << child.output;
    // The address stored to by the segv action, 0x10, printed with 16 hexadecimal digits.
    EXPECT_NE(std::string::npos, child.firstDump.find("data address: 0x0000000000000010"))
        << child.firstDump;
    // The search text also fits the end of a "data address:" line, so neither kind of address line
    // may show zero.
    EXPECT_EQ(std::string::npos, child.firstDump.find("address: 0x0000000000000000\n"));
}

TEST(CrashHandlerTest, WithoutTheDumpWriterNoFileAndStillExitCodeOne) {
    for (const char* action : {"abort", "segv", "terminate"}) {
        SCOPED_TRACE(action);
        ChildResult child = runCrashChild(action, false);
        ASSERT_TRUE(WIFEXITED(child.status)) << child.output;
        EXPECT_EQ(1, WEXITSTATUS(child.status)) << child.output;
        EXPECT_TRUE(child.dumps.empty());
    }
}

TEST(CrashHandlerTest, NullExceptionPointersWriteNothing) {
    fs::create_directories(dataFolder());
    // Names the dump folder first, so that a dump, if one were written, would land where the test
    // looks.
    win32::prepareCrashDumps(L"C:\\.local\\share\\Orvane_Desk");
    EXPECT_EQ(EXCEPTION_EXECUTE_HANDLER, CCrashHandler::onUnhandledException(nullptr));
    EXPECT_TRUE(dumpsIn(dataFolder()).empty());
}

// Must not be inlined: the test compares the captured instruction pointer with this function's own
// address. The pointers are read after it has returned, so they must not refer to its frame.
__attribute__((noinline)) EXCEPTION_POINTERS* captureHere(void** after) {
    EXCEPTION_POINTERS* pointers = nullptr;
    CCrashHandler::getExceptionPointers(&pointers);
    *after = __builtin_return_address(0);
    return pointers;
}

TEST(CrashHandlerTest, CapturedContextPointsAtTheCapturingCall) {
    void* callerReturn = nullptr;
    EXCEPTION_POINTERS* pointers = captureHere(&callerReturn);
    ASSERT_NE(nullptr, pointers);
    const EXCEPTION_RECORD& record = *pointers->ExceptionRecord;
    const CONTEXT& context = *pointers->ContextRecord;
    EXPECT_EQ(0u, record.ExceptionCode);
    EXPECT_EQ(CONTEXT_CONTROL, context.ContextFlags);
    EXPECT_EQ(reinterpret_cast<DWORD64>(record.ExceptionAddress), context.Rip);
    // The return address lies inside captureHere, just before the code that stores *after.
    auto inCaptureHere = reinterpret_cast<DWORD64>(&captureHere);
    EXPECT_GT(context.Rip, inCaptureHere);
    // 256 bytes is an assumed upper bound for the size of captureHere. It has to grow if that
    // function becomes longer.
    EXPECT_LT(context.Rip, inCaptureHere + 256);
    // The stack grows down: the capturing call's slot lies below this frame, and the frame
    // pointer of its caller above that slot.
    EXPECT_LT(context.Rsp, reinterpret_cast<DWORD64>(__builtin_frame_address(0)));
    EXPECT_GT(context.Rbp, context.Rsp);
}

}  // namespace
