// The package's setup program refuses what it cannot do before it touches anything.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <string>

namespace {

int run(const std::string& arguments) {
    const int status = std::system((std::string("'") + SETUP_PROGRAM + "' " + arguments + " >/dev/null 2>&1").c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(SetupTest, NeedsAModeAndAnInstallFolder) {
    for (const char* arguments : {"", "/u", "/X", "/U /F"}) EXPECT_EQ(2, run(arguments)) << arguments;
    EXPECT_EQ(1, run("/U"));  // no AppPath in this test's private settings
    EXPECT_EQ(1, run("/F"));
}

}  // namespace
