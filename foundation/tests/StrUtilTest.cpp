/*
 * Checks the string helpers with fixed inputs and exact results: size texts, conversions between
 * UTF-8, ANSI and wide text, replacing, trimming, splitting, printf-style formatting and number
 * parsing. The two random generators, for UUIDs and access codes, are checked by shape and variety
 * over many calls instead. The ANSI code page is process-wide state, so the test that changes it
 * puts it back at its end.
 */
#include "foundation/StrUtil.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "platform/win32/Text.h"

// Units step by 1024, and the unit is chosen before rounding: 1048575 is still below 1 MB, and
// 1048575 / 1024 = 1023.999 prints as 1024.00 KB. TB is the last unit, so INT64_MAX, nearly 2^63,
// gives 2^63 / 2^40 = 8388608.00 TB. A negative size has its own text.
TEST(StrUtil, FormatFileSize) {
    struct Case {
        int64_t size;
        const wchar_t* text;
    };
    const Case cases[] = {
        {-1, L"- -"},
        {0, L"0 B"},
        {1023, L"1023 B"},
        {1024, L"1.00 KB"},
        {1536, L"1.50 KB"},
        {1048575, L"1024.00 KB"},
        {1048576, L"1.00 MB"},
        {int64_t(1) << 30, L"1.00 GB"},
        {(int64_t(1) << 30) * 5 / 2, L"2.50 GB"},
        {int64_t(1) << 40, L"1.00 TB"},
        {INT64_MAX, L"8388608.00 TB"},
    };
    for (const Case& c : cases) EXPECT_EQ(formatFileSize(c.size), c.text) << c.size;
}

TEST(StrUtil, ConversionsStopAtNulAndReplaceBadInput) {
    EXPECT_EQ(utf8ToWide("caf\xc3\xa9 \xe4\xb8\xad"), L"caf\u00e9 \u4e2d");
    EXPECT_EQ(wideToUtf8(L"caf\u00e9 \u4e2d"), "caf\xc3\xa9 \xe4\xb8\xad");
    // The explicit length 5 carries the NUL into the string. Built from the literal alone, the
    // string would already end at "ab" and the conversion would have nothing to stop at.
    EXPECT_EQ(utf8ToWide(std::string("ab\0cd", 5)), L"ab");
    EXPECT_EQ(utf8ToWide("a\xff"), L"a\uFFFD");
    EXPECT_EQ(utf8ToWide(""), L"");
    EXPECT_EQ(wideToUtf8(L""), "");
    // The ANSI code page is UTF-8 unless set otherwise.
    EXPECT_EQ(wideToAnsi(L"\u4e2d"), "\xe4\xb8\xad");
    EXPECT_EQ(ansiToWide("\xe4\xb8\xad"), L"\u4e2d");
}

TEST(StrUtil, NarrowAnsiCodePageShowsItsDefaultCharacter) {
    win32::setAnsiCodePage(1252);
    EXPECT_EQ(wideToAnsi(L"caf\u00e9 \u4e2d\u6587!"), "caf\xe9 ??" "!");
    EXPECT_EQ(ansiToWide("caf\xe9"), L"caf\u00e9");
    win32::setAnsiCodePage(12345);  // unknown: conversions fail to an empty text
    EXPECT_EQ(wideToAnsi(L"abc"), "");
    EXPECT_EQ(ansiToWide("abc"), L"");
    // Back to the default page, since the setting outlives this test and later conversions in the
    // process depend on it.
    win32::setAnsiCodePage(0);
}

// The scan goes on behind the inserted text, so "aaa" with "a" to "aa" ends at six letters instead
// of growing without end. An empty search text would match everywhere and therefore changes
// nothing.
TEST(StrUtil, ReplaceAll) {
    struct Case {
        const wchar_t *text, *search, *replacement, *result;
    };
    const Case cases[] = {
        {L"a/b/c", L"/", L"\\", L"a\\b\\c"},
        {L"aaa", L"a", L"aa", L"aaaaaa"},  // no rescan of inserted text
        {L"aaaa", L"aa", L"a", L"aa"},     // non-overlapping
        {L"abcabc", L"bc", L"", L"aa"},
        {L"abc", L"", L"x", L"abc"},
        {L"", L"a", L"b", L""},
        {L"abc", L"abcd", L"x", L"abc"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(replaceAll(c.text, c.search, c.replacement), c.result) << c.text << " " << c.search;
}

// One occurrence at most is removed: "abcabc" without the prefix "abc" keeps its second "abc". A
// prefix or suffix longer than the text leaves the text as it is.
TEST(StrUtil, RemovePrefixAndSuffix) {
    EXPECT_EQ(removePrefix(L"abcabc", L"abc"), L"abc");
    EXPECT_EQ(removePrefix(L"abcabc", L"bc"), L"abcabc");
    EXPECT_EQ(removePrefix(L"abc", L""), L"abc");
    EXPECT_EQ(removePrefix(L"ab", L"abc"), L"ab");
    EXPECT_EQ(removeSuffix(L"abcabc", L"bc"), L"abca");
    EXPECT_EQ(removeSuffix(L"abcabc", L"ab"), L"abcabc");
    EXPECT_EQ(removeSuffix(L"bc", L"abc"), L"bc");
    EXPECT_EQ(removeSuffix(L"abc", L"abc"), L"");
}

TEST(StrUtil, FormattingGrowsAndKeepsTheArguments) {
    const std::wstring longWide(5000, L'w');
    // The argument after the long one proves the list is fresh on every retry.
    EXPECT_EQ(formatWString(L"%s|%d|%s", longWide.c_str(), 42, L"end"), longWide + L"|42|end");
    const std::string longNarrow(3000, 'n');
    EXPECT_EQ(formatString("%s|%d", longNarrow.c_str(), 7), longNarrow + "|7");
    // In the wide format %s takes wide text, %S takes narrow text read as UTF-8, and %I64d takes a
    // 64-bit number.
    EXPECT_EQ(formatWString(L"%s %S %I64d", L"\u4e2d", "\xc3\xa9", int64_t(-5)), L"\u4e2d \u00e9 -5");
}

TEST(StrUtil, FormattingGivesUpOnHugeTextsAndEncodingErrors) {
    // The limit lies around 2^20 characters. This text is one character above it and gives an
    // empty result, while the one below has 2^20 - 1 characters, which with the terminator makes
    // exactly 2^20.
    const std::wstring huge((size_t(1) << 20) + 1, L'x');
    EXPECT_EQ(formatWString(L"%s", huge.c_str()), L"");
    const std::wstring fits((size_t(1) << 20) - 1, L'x');
    EXPECT_EQ(formatWString(L"%s", fits.c_str()).size(), fits.size());
    // The byte 0xff cannot occur in UTF-8, so the whole result is empty rather than cut off after
    // "a".
    EXPECT_EQ(formatWString(L"a%Sb", "\xff"), L"");
    EXPECT_EQ(formatWString(nullptr), L"");
}

// The signs tested are the direct neighbours of the letter ranges: "@" and "[" enclose A to Z, "`"
// and "{" enclose a to z. An off-by-one in a range check would change them.
TEST(StrUtil, AsciiCaseOnly) {
    EXPECT_EQ(toLowerAscii(L"\u00c0bC-Z\u017d[@"), L"\u00c0bc-z\u017d[@");
    EXPECT_EQ(toUpperAscii(L"\u00e0Bc-z\u017e{`"), L"\u00e0BC-Z\u017e{`");
}

TEST(StrUtil, SplitStringAppends) {
    struct Case {
        const wchar_t *text, *separator;
        std::vector<std::wstring> pieces;
    };
    const std::vector<Case> cases = {
        {L"a;b;", L";", {L"a", L"b", L""}},
        {L"abc", L";", {L"abc"}},
        {L"", L";", {L""}},
        {L"a::b", L"::", {L"a", L"b"}},
        {L"groupMain_12_click", L"_", {L"groupMain", L"12", L"click"}},
    };
    for (const Case& c : cases) {
        // The list starts with an element of its own, so a splitString that cleared the list first
        // would fail here.
        std::vector<std::wstring> list = {L"kept"};
        splitString(c.text, list, c.separator);
        std::vector<std::wstring> expected = {L"kept"};
        expected.insert(expected.end(), c.pieces.begin(), c.pieces.end());
        EXPECT_EQ(list, expected) << c.text;
    }
}

TEST(StrUtil, UuidsAreVersion4AndDistinct) {
    const std::wregex shape(L"[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}");
    std::set<std::wstring> seen;
    for (int i = 0; i < 100; ++i) {
        std::wstring id = newUuidString();
        ASSERT_TRUE(std::regex_match(id, shape)) << id;
        // The groups have 8, 4, 4, 4 and 12 digits, so index 14 (8 + 1 + 4 + 1) is the first digit
        // of the third group, the version.
        EXPECT_EQ(id[14], L'4');
        seen.insert(id);
    }
    EXPECT_EQ(seen.size(), 100u);
}

TEST(StrUtil, AccessCodesHoldEveryAlphabet) {
    const std::wstring digits = L"0123456789";
    const std::wstring letters = L"abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ";
    const std::wstring signs = L"-+.!@#$^&*";
    // Collects the first character of each code. With a digit fixed in front there could be at
    // most 10 different ones, so more than 20 among 200 codes needs the shuffle.
    std::set<wchar_t> firsts;
    for (int i = 0; i < 200; ++i) {
        std::wstring code = generateAccessCode();
        ASSERT_EQ(code.size(), 8u);
        bool digit = false, letter = false, sign = false;
        for (wchar_t c : code) {
            digit |= digits.find(c) != std::wstring::npos;
            letter |= letters.find(c) != std::wstring::npos;
            sign |= signs.find(c) != std::wstring::npos;
            ASSERT_TRUE(digits.find(c) != std::wstring::npos || letters.find(c) != std::wstring::npos ||
                        signs.find(c) != std::wstring::npos)
                << code;
        }
        EXPECT_TRUE(digit && letter && sign) << code;
        firsts.insert(code[0]);
    }
    // The shuffle moves the fixed digit/letter/sign away from the front.
    EXPECT_GT(firsts.size(), 20u);
}

TEST(StrUtil, NumberTexts) {
    EXPECT_EQ(toWString(-42), L"-42");
    EXPECT_EQ(toWString(4294967295u), L"4294967295");
    EXPECT_EQ(toWString(int64_t(INT64_MIN)), L"-9223372036854775808");
    EXPECT_EQ(toWString(1234567LL), L"1234567");
    EXPECT_EQ(toWString(true), L"1");
    EXPECT_EQ(toWString(false), L"0");
    EXPECT_EQ(toWString(L"text"), L"text");
    EXPECT_EQ(toWString(std::wstring(L"text")), L"text");

    // A refused text must leave the variable alone: i is still -17 after "abc" and after a number
    // too large for int. For bool "1" is accepted, while "2" and "true" are refused and b keeps
    // its value.
    int i = 5;
    EXPECT_TRUE(fromWString(L" -17", i));
    EXPECT_EQ(i, -17);
    EXPECT_FALSE(fromWString(L"abc", i));
    EXPECT_FALSE(fromWString(L"99999999999", i));
    EXPECT_EQ(i, -17);
    unsigned int u = 3;
    EXPECT_FALSE(fromWString(L"-1", u));
    EXPECT_TRUE(fromWString(L"4294967295", u));
    EXPECT_EQ(u, 4294967295u);
    bool b = false;
    EXPECT_TRUE(fromWString(L"1", b));
    EXPECT_TRUE(b);
    EXPECT_FALSE(fromWString(L"2", b));
    EXPECT_FALSE(fromWString(L"true", b));
    EXPECT_TRUE(b);

    // wstringToInt64 has no way to report failure: it reads the leading number ("  7x" gives 7),
    // gives 0 where there is none, and stops at the nearest limit on overflow.
    struct Case {
        const wchar_t* text;
        int64_t value;
    };
    const Case cases[] = {
        {L"123", 123},   {L"-42", -42}, {L"  7x", 7}, {L"abc", 0}, {L"", 0},
        {L"99999999999999999999", INT64_MAX}, {L"-99999999999999999999", INT64_MIN},
    };
    for (const Case& c : cases) EXPECT_EQ(wstringToInt64(c.text), c.value) << c.text;
}
