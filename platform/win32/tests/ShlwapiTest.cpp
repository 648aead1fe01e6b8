#include <gtest/gtest.h>

#include "platform/win32/Shlwapi.h"

namespace {

TEST(StrCmpLogicalW, DigitRunsByValueLettersWithoutCase) {
    struct Case {
        const wchar_t* a;
        const wchar_t* b;
        int expected;
    };
    const Case cases[] = {
        {L"file2", L"file10", -1},
        {L"File2", L"file10", -1},
        {L"file10", L"file9", 1},
        {L"ABC", L"abc", 0},
        {L"abc", L"abd", -1},
        {L"a", L"ab", -1},
        {L"", L"", 0},
        {L"", L"a", -1},
        {L"007", L"7", 0},
        {L"x007y", L"x7z", -1},
        {L"99999999999999999999", L"100000000000000000000", -1},
        {L"2", L"a", -1},
        {L"a1b2", L"a1b10", -1},
        {L"\u00c9", L"\u00e9", 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.expected, StrCmpLogicalW(c.a, c.b)) << c.a << " / " << c.b;
        EXPECT_EQ(-c.expected, StrCmpLogicalW(c.b, c.a)) << c.b << " / " << c.a;
    }
}

TEST(StrCmpLogicalW, NullSortsFirst) {
    EXPECT_EQ(0, StrCmpLogicalW(nullptr, nullptr));
    EXPECT_EQ(-1, StrCmpLogicalW(nullptr, L""));
    EXPECT_EQ(1, StrCmpLogicalW(L"", nullptr));
}

}  // namespace
