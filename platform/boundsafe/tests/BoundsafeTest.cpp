/*
 * Checks the boundary sizes of the copy functions, where the NUL decides whether text fits, and
 * what the formatters return and leave behind when text is cut.
 */
#include "platform/boundsafe/Boundsafe.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>

TEST(Boundsafe, CopiesRefuseToOverflow) {
    // Starts non-empty so that the next check proves the failed copy cleared it.
    char small[4] = "xyz";
    EXPECT_EQ(strcpy_s(small, sizeof small, "abcd"), ERANGE);
    EXPECT_STREQ(small, "");
    EXPECT_EQ(strcpy_s(small, sizeof small, "abc"), 0);
    EXPECT_STREQ(small, "abc");
    wchar_t wide[3];
    EXPECT_EQ(wcscpy_s(wide, 3, L"abc"), ERANGE);
    EXPECT_EQ(wcscpy_s(wide, 3, L"ab"), 0);
    EXPECT_EQ(std::wstring(wide), L"ab");
    EXPECT_EQ(strcpy_s(nullptr, 4, "a"), EINVAL);
    char buf[4];
    EXPECT_EQ(memcpy_s(buf, 4, "12345", 5), ERANGE);
    // Raw memory needs no NUL, so 4 bytes fit exactly in 4.
    EXPECT_EQ(memcpy_s(buf, 4, "1234", 4), 0);
    EXPECT_EQ(memset_s(buf, 4, 0, 8), ERANGE);
    EXPECT_EQ(buf[3], 0);
}

TEST(Boundsafe, FormattersTruncateAndReport) {
    char buf[6];
    // Eleven characters meet a limit of five, so the call reports -1 yet keeps the first five.
    EXPECT_EQ(snprintf_s(buf, sizeof buf, BOUNDSAFE_TRUNCATE, "%s", "hello world"), -1);
    EXPECT_STREQ(buf, "hello");
    EXPECT_EQ(snprintf_s(buf, sizeof buf, BOUNDSAFE_TRUNCATE, "%d", 42), 2);
    EXPECT_STREQ(buf, "42");
    wchar_t wide[6];
    EXPECT_EQ(swprintf_s(wide, 6, BOUNDSAFE_TRUNCATE, L"%ls", L"hello world"), -1);
    EXPECT_EQ(swprintf_s(wide, 6, BOUNDSAFE_TRUNCATE, L"%d", 42), 2);
    EXPECT_EQ(std::wstring(wide), L"42");
}
