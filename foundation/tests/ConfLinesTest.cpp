/*
 * Checks two readers of line-based configuration text: one picks a quoted attribute out of a
 * single tag line, the other splits a file into lines. The file is written on the host into the
 * sandbox home, which the reader sees as drive C:.
 */
#include "foundation/ConfLines.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "testing/TestEnvironment.h"

namespace {

// A name matches only a whole attribute name: IconPath is not found inside BigIconPath, nor cd
// inside xcd, nor des inside the advice text. An absent, unquoted or unterminated value and an
// empty name all give an empty text.
TEST(ConfLines, AttributeReading) {
    struct Case {
        const char* line;
        const char* name;
        const char* expected;
    } cases[] = {
        {R"(<ErrorMsg cd="-9538" des="Not running." advice="Start it."/>)", "cd", "-9538"},
        {R"(<ErrorMsg cd="-9538" des="Not running." advice="Start it."/>)", "des", "Not running."},
        {R"(<ErrorMsg cd="-9538" des="Not running." advice="Start it."/>)", "advice", "Start it."},
        {R"(<FileIcon FileType="doc" BigIconPath="big.png" IconPath="small.png"/>)", "IconPath", "small.png"},
        {R"(<FileIcon FileType="doc" BigIconPath="big.png" IconPath="small.png"/>)", "BigIconPath", "big.png"},
        {R"(<ErrorMsg cd="1" advice="see des for more" des="real"/>)", "des", "real"},
        {R"(<ErrorMsg cd = "7" des ="x"/>)", "cd", "7"},
        {R"(<ErrorMsg cd="1" des=""/>)", "des", ""},
        {R"(<ErrorMsg cd="1"/>)", "des", ""},
        {R"(<ErrorMsg cd="1" des="unterminated/>)", "des", ""},
        {R"(<ErrorMsg cd="1" des=/>)", "des", ""},
        {R"(<ErrorMsg xcd="5" cd="6"/>)", "cd", "6"},
        {R"(<ErrorMsg cd="1" des="a"/>)", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.line) + " / " + c.name);
        EXPECT_EQ(c.expected, getLineAttribute(c.line, c.name));
    }
}

TEST(ConfLines, LinesOfAFile) {
    // CRLF and LF both end a line, a blank line stays as an empty entry, and the last line needs
    // no line end.
    orvane::testing::writeFile(orvane::testing::sandboxDir() + "/home/lines.txt", "one\r\ntwo\n\nthree");
    // The old entry must be gone after a successful read, which replaces the contents and does not
    // append.
    std::vector<std::string> lines = {"old"};
    ASSERT_TRUE(readConfLines(L"C:\\lines.txt", lines));
    EXPECT_EQ((std::vector<std::string>{"one", "two", "", "three"}), lines);

    EXPECT_FALSE(readConfLines(L"C:\\absent.txt", lines));
    EXPECT_EQ(4u, lines.size()) << "lines stay as they were";
}

}  // namespace
