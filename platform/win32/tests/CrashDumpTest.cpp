/*
 * Checks the crash dump writer against files in a mapped drive folder, then the signal and process
 * termination calls beside it. The fixture fixes the clock and prepares the dump folder, so the
 * dump's name is known beforehand and each test can read the file back. The clock and the writer
 * switch are global state that TearDown restores. The signal tests need no fixture and report
 * through two globals.
 */
#include "platform/win32/CrashDump.h"

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>

#include "platform/win32/LastError.h"
#include "platform/win32/Time.h"
#include "platform/win32/tests/MappedDrive.h"
#include "testing/TestEnvironment.h"

using orvane::testing::fileExists;
using orvane::testing::readFile;

namespace {

class CrashDumpTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The folder has to exist beforehand, because preparing does not create it.
        std::filesystem::create_directories(drive_.host("dumps"));
        win32::setClock(&clock_);
        // The sum is 2^32 + 123456, which wraps to 123456 in 32 bits, hence 123456.dmp in
        // dumpFile().
        clock_.setTickCount(4294967295u + 123457ull);  // the name uses the 32-bit tick count
        ASSERT_TRUE(win32::prepareCrashDumps(drive_.win(L"dumps")));
    }
    void TearDown() override {
        // clock_ dies with the fixture, so the global clock must stop using it first.
        win32::resetClock();
        win32::setDumpWriterPresent(true);
    }

    std::string dumpFile() const { return drive_.host("dumps/123456.dmp"); }

    win32::testing::MappedDrive drive_;
    win32::ManualClock clock_;
};

TEST_F(CrashDumpTest, DumpIsNamedByTheTickCountAndDescribesTheException) {
    EXCEPTION_RECORD record{};
    record.ExceptionCode = EXCEPTION_ACCESS_VIOLATION;
    record.ExceptionAddress = reinterpret_cast<PVOID>(0x1234);
    record.NumberParameters = 2;
    // For an access violation, element 0 tells the kind of access and element 1 holds the data
    // address, so two parameters are declared.
    record.ExceptionInformation[1] = 0x10;
    CONTEXT context{};
    RtlCaptureContext(&context);
    EXCEPTION_POINTERS pointers{&record, &context};

    ASSERT_TRUE(win32::writeMiniDump(&pointers, 7));
    std::string dump = readFile(dumpFile());
    for (const char* line : {"kind: exception 0xc0000005 EXCEPTION_ACCESS_VIOLATION\n",
                             "address: 0x0000000000001234\n", "data address: 0x0000000000000010\n",
                             "thread: 7\n", "\nstack:\n"})
        EXPECT_NE(std::string::npos, dump.find(line)) << line << "\n" << dump;
    EXPECT_NE(0u, context.Rsp) << "registers were captured";
}

TEST_F(CrashDumpTest, PlantedFilesAndLinksAtTheNameAreLeftAlone) {
    const std::string outside = drive_.host("outside.txt");
    orvane::testing::writeFile(outside, "kept");
    // The link occupies the first name, 123456, and the older dump the second, 123457, so the
    // writer has to move on to 123458. Unchanged text in outside.txt shows that the link was not
    // followed.
    std::filesystem::create_symlink(outside, dumpFile());
    const std::string next = drive_.host("dumps/123457.dmp");
    orvane::testing::writeFile(next, "earlier dump");

    ASSERT_TRUE(win32::writeMiniDump(nullptr, 1));
    EXPECT_EQ("kept", readFile(outside));
    EXPECT_EQ("earlier dump", readFile(next));
    EXPECT_NE(std::string::npos, readFile(drive_.host("dumps/123458.dmp")).find("kind: "));
}

TEST_F(CrashDumpTest, DumpWithoutExceptionInformationStillWrites) {
    ASSERT_TRUE(win32::writeMiniDump(nullptr, 1));
    EXPECT_NE(std::string::npos,
              readFile(dumpFile()).find("kind: fatal error, no exception information\n"));
}

TEST_F(CrashDumpTest, AbsentWriterOrUnusableFolderWritesNothing) {
    win32::setDumpWriterPresent(false);
    EXPECT_FALSE(win32::writeMiniDump(nullptr, 1));
    EXPECT_FALSE(fileExists(dumpFile()));
    win32::setDumpWriterPresent(true);

    // SetUp had already prepared a good folder; the failed call replaces it, so the write below
    // fails too.
    EXPECT_FALSE(win32::prepareCrashDumps(L"Q:\\nowhere")) << "no such drive";
    EXPECT_FALSE(win32::writeMiniDump(nullptr, 1));
    // Preparing succeeds because the drive is mapped; the absent folder shows only when writing.
    ASSERT_TRUE(win32::prepareCrashDumps(drive_.win(L"missing")));
    EXPECT_FALSE(win32::writeMiniDump(nullptr, 1)) << "the folder is not created here";
}

int g_seen = 0;
// Starts true so that false can only come from the handler having run.
bool g_hadPointers = true;
void recordSignal(int signal) {
    g_seen = signal;
    g_hadPointers = win32::faultExceptionPointers() != nullptr;
}

TEST(CrashSignalTest, RunTimeSignalHandlersWorkLikeSignal) {
    // SIGKILL cannot be caught and 0 is no signal, so both are refused.
    EXPECT_EQ(SIG_ERR, win32::setSignalHandler(SIGKILL, &recordSignal));
    EXPECT_EQ(SIG_ERR, win32::setSignalHandler(0, &recordSignal));
    EXPECT_EQ(SIG_DFL, win32::setSignalHandler(SIGUSR1, &recordSignal));
    std::raise(SIGUSR1);
    EXPECT_EQ(SIGUSR1, g_seen) << "a handler that returns lets the program go on";
    EXPECT_FALSE(g_hadPointers) << "only fault signals carry exception pointers";
    // Each successful call answers the handler it replaces, here the one installed above.
    EXPECT_EQ(&recordSignal, win32::setSignalHandler(SIGUSR1, SIG_IGN));
    g_seen = 0;
    std::raise(SIGUSR1);
    EXPECT_EQ(0, g_seen);
    EXPECT_EQ(nullptr, win32::faultExceptionPointers());
}

TEST(CrashSignalTest, OnlyTheCurrentProcessCanBeTerminated) {
    EXPECT_FALSE(TerminateProcess(reinterpret_cast<HANDLE>(0x42), 1));
    EXPECT_EQ(static_cast<DWORD>(ERROR_INVALID_HANDLE), GetLastError());
    // The exit runs in a child process, so the test binary itself goes on.
    EXPECT_EXIT(TerminateProcess(GetCurrentProcess(), 1), ::testing::ExitedWithCode(1), "");
}

}  // namespace
