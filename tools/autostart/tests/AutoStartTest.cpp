// The auto-start helper writes and removes the user's autostart entry.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace {

namespace fs = std::filesystem;

// Runs the helper through the shell and gives its exit status, or -1 when it did not exit
// normally. The arguments are not quoted, so the shell splits them: "/createTask extra" arrives as
// two arguments and "" as none.
int run(const std::string& arguments) {
    const int status = std::system((std::string("'") + AUTOSTART_PROGRAM + "' " + arguments + " 2>/dev/null").c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Every test has a private home and no XDG_CONFIG_HOME.
fs::path entry() { return fs::path(std::getenv("HOME")) / ".config" / "autostart" / "orvane-desk.desktop"; }

TEST(AutoStartTest, CreateWritesTheEntryAndCancelRemovesIt) {
    ASSERT_NE(nullptr, std::getenv("HOME"));
    EXPECT_EQ(0, run("/cancelTask"));  // nothing there yet
    EXPECT_EQ(0, run("/createTask"));
    std::ifstream in(entry());
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_NE(std::string::npos, text.str().find("Type=Application\n"));
    // Matches the end of the Exec line, where the argument follows the quoted program.
    EXPECT_NE(std::string::npos, text.str().find(" autostart\n"));
    EXPECT_EQ(0, run("/createTask"));  // again: replaced
    EXPECT_EQ(0, run("/cancelTask"));
    EXPECT_FALSE(fs::exists(entry()));
}

TEST(AutoStartTest, AnythingElseIsAUsageError) {
    // In turn: no argument, wrong letter case, one argument too many, an unknown word.
    for (const char* arguments : {"", "/createtask", "/createTask extra", "create"}) {
        EXPECT_EQ(2, run(arguments)) << arguments;
    }
    // A refused line must not leave an entry behind.
    EXPECT_FALSE(fs::exists(entry()));
}

}  // namespace
