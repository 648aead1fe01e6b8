/*
 * Checks conversion between wide text, UTF-8 and UTF-16, for characters of one to four UTF-8 bytes
 * and for malformed input.
 */
#include "platform/win32/Unicode.h"

#include <gtest/gtest.h>

using namespace win32;

TEST(Unicode, RoundTripsEveryPlane) {
    std::wstring text = L"a\u00e9\u4e2d\U0001F600";
    EXPECT_EQ(fromUtf8(toUtf8(text)), text);
    EXPECT_EQ(toUtf8(text).size(), 1u + 2 + 3 + 4);
    EXPECT_EQ(fromUtf16(toUtf16(text)), text);
    EXPECT_EQ(toUtf16(text).size(), 5u);
}

// Each malformed sequence here becomes one U+FFFD, not one per byte: the three bytes ED A0 80
// yield a single character, and valid neighbours survive.
TEST(Unicode, InvalidInputBecomesReplacementCharacter) {
    struct Case {
        std::string bytes;
        std::wstring expected;
    } cases[] = {
        {"\xC3", L"\uFFFD"},                // truncated
        {"\xC0\xAF", L"\uFFFD"},            // overlong
        {"\xED\xA0\x80", L"\uFFFD"},        // surrogate
        {"a\xFFz", L"a\uFFFDz"},            // invalid lead byte
    };
    for (const auto& c : cases) {
        EXPECT_EQ(fromUtf8(c.bytes), c.expected);
        EXPECT_FALSE(isValidUtf8(c.bytes));
    }
    EXPECT_TRUE(isValidUtf8("plain \xE4\xB8\xAD"));
}
