/*
 * Checks the process-level calls: quoting and splitting a command line, the administrator setting
 * and the error mode. Both splitters, win32::splitCommandLine and CommandLineToArgvW, must undo
 * what quoteArgument did.
 */
#include <gtest/gtest.h>

#include "platform/win32/Launcher.h"
#include "platform/win32/Process.h"
#include "testing/TestEnvironment.h"

namespace {

TEST(ProcessTest, CommandLineRoundTripsThroughQuotingAndSplitting) {
    // These are the awkward arguments: blanks, a tab, an empty string, inner quotes, and
    // backslashes at the end, which must be doubled when a closing quote follows.
    const std::vector<std::wstring> arguments = {
        L"C:\\Program Files\\Orvane\\OrvaneDesk.exe", L"restore", L"", L"say \"hi\"", L"back\\slash\\",
        L"tab\there", L"plain\\\\"};
    std::wstring line;
    for (const auto& argument : arguments) line += (line.empty() ? L"" : L" ") + win32::quoteArgument(argument);
    EXPECT_EQ(win32::splitCommandLine(line), arguments);

    win32::setCommandLine(line);
    int count = 0;
    LPWSTR* argv = CommandLineToArgvW(GetCommandLineW(), &count);
    ASSERT_NE(argv, nullptr);
    ASSERT_EQ(count, static_cast<int>(arguments.size()));
    for (int i = 0; i < count; ++i) EXPECT_EQ(std::wstring(argv[i]), arguments[static_cast<size_t>(i)]);
    // A null pointer follows the last argument, and one LocalFree releases the array and its
    // strings together.
    EXPECT_EQ(argv[count], nullptr);
    EXPECT_EQ(LocalFree(argv), nullptr);
    EXPECT_EQ(CommandLineToArgvW(nullptr, &count), nullptr);
}

TEST(ProcessTest, TheProcessesOwnCommandLineStartsWithItsProgram) {
    int count = 0;
    LPWSTR* argv = CommandLineToArgvW(GetCommandLineW(), &count);
    ASSERT_NE(argv, nullptr);
    ASSERT_GE(count, 1);
    EXPECT_NE(std::wstring(argv[0]).find(L"win32_tests"), std::wstring::npos);
    LocalFree(argv);
}

TEST(ProcessTest, AdministratorRightsAreASetting) {
    orvane::testing::setEnv("ORVANE_ADMIN", "0");
    EXPECT_FALSE(IsUserAnAdmin());
    orvane::testing::setEnv("ORVANE_ADMIN", "1");
    EXPECT_TRUE(IsUserAnAdmin());
    // The setter wins over ORVANE_ADMIN, which is still "1", until the reset.
    win32::setUserIsAdmin(false);
    EXPECT_FALSE(IsUserAnAdmin());
    win32::resetUserIsAdmin();
    EXPECT_TRUE(IsUserAnAdmin());
    // SetErrorMode returns the previous mode, so the second call reads the flags back while
    // clearing them.
    EXPECT_EQ(SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOGPFAULTERRORBOX), 0u);
    EXPECT_EQ(SetErrorMode(0), static_cast<UINT>(SEM_FAILCRITICALERRORS | SEM_NOGPFAULTERRORBOX));
}

}  // namespace
