#include "foundation/SafeFormat.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

using orvane::FormatReport;
using orvane::safeFormat;
using orvane::safeFormatArgs;
using orvane::safeFormatCut;

TEST(SafeFormatTest, MatchedConversionsFormatAsPrintfWould) {
    const std::wstring name = L"Anna";
    EXPECT_EQ(L"Anna shared Plan.doc with you.",
              safeFormat(L"%s shared %s with you.", name, L"Plan.doc"));
    EXPECT_EQ(L"[  -42|42  |0007|ff|FF|0x1f|52]",
              safeFormat(L"[%5d|%-4d|%04u|%x|%X|%#x|%o]", -42, 42, 7u, 255, 255, 31, 42));
    EXPECT_EQ(L"-9000000000 18446744073709551615",
              safeFormat(L"%I64d %I64u", int64_t(-9000000000LL), UINT64_MAX));
    EXPECT_EQ(L"3.14|  2.5|1e+06", safeFormat(L"%.2f|%5.1f|%g", 3.14159, 2.5, 1e6));
    EXPECT_EQ(L"x|y|   ab|cd  |abc", safeFormat(L"%c|%C|%5s|%-4S|%.3ls", L'x', 'y', L"ab", L"cd", L"abcdef"));
    EXPECT_EQ(L"100% done", safeFormat(L"%d%% done", 100));
    EXPECT_EQ(L"[   7][7   ][ab]", safeFormat(L"[%*d][%*d][%.*s]", 4, 7, -4, 7, 2, L"abc"));
    EXPECT_EQ(L"narrow: Grüße", safeFormat(L"narrow: %hs", "Gr\xc3\xbc\xc3\x9f" "e"));
}

TEST(SafeFormatTest, NarrowingModifiersAndWidthsOfNegativeValues) {
    EXPECT_EQ(L"ffffffff", safeFormat(L"%x", -1));
    EXPECT_EQ(L"ffffffffffffffff", safeFormat(L"%llx", -1LL));
    EXPECT_EQ(L"-1 65535 255", safeFormat(L"%hd %hu %hhu", 65535, -1, -1));
    EXPECT_EQ(L"0000002A", safeFormat(L"%p", 42));
}

struct MismatchCase {
    const char* name;
    std::wstring expected;
    std::wstring actual;
    bool mismatch;
    bool missing;
};

TEST(SafeFormatTest, MismatchedFormatsNeverMisreadArguments) {
    FormatReport r[8];
    const MismatchCase cases[] = {
        {"text for %d", L"id=Anna", safeFormatArgs(L"id=%d", {L"Anna"}, 100, &r[0]), true, false},
        {"number for %s", L"[  123]", safeFormatArgs(L"[%5s]", {123}, 100, &r[1]), true, false},
        {"real for %d", L"2.5", safeFormatArgs(L"%d", {2.5}, 100, &r[2]), true, false},
        {"missing text", L"Anna and %s", safeFormatArgs(L"%s and %s", {L"Anna"}, 100, &r[3]), false, true},
        {"nothing given", L"%s %d %*d", safeFormatArgs(L"%s %d %*d", {}, 100, &r[4]), false, true},
        {"%n writes nothing", L"ab", safeFormatArgs(L"a%nb", {5}, 100, &r[5]), true, false},
        {"extra arguments", L"one", safeFormatArgs(L"one", {1, L"two"}, 100, &r[6]), false, false},
        {"unknown and cut-off conversions", L"%y %5%", safeFormatArgs(L"%y %5%", {1}, 100, &r[7]), false, false},
    };
    for (size_t i = 0; i < sizeof(cases) / sizeof(cases[0]); ++i) {
        SCOPED_TRACE(cases[i].name);
        EXPECT_EQ(cases[i].expected, cases[i].actual);
        EXPECT_EQ(cases[i].mismatch, r[i].mismatch);
        EXPECT_EQ(cases[i].missing, r[i].missing);
        EXPECT_FALSE(r[i].cut);
    }
}

TEST(SafeFormatTest, ResultIsCutAtTheLimit) {
    FormatReport report;
    std::wstring longName(5000, L'n');
    std::wstring text = safeFormatArgs(L"Hello %s!", {longName}, 1023, &report);
    EXPECT_EQ(1023u, text.size());
    EXPECT_EQ(L"Hello nnn", text.substr(0, 9));
    EXPECT_TRUE(report.cut);

    EXPECT_EQ(L"abc", safeFormatCut(3, L"abcdef"));
    EXPECT_EQ(L"", safeFormatCut(0, L"%s", L"x"));
    // A huge width costs no more than the limit.
    EXPECT_EQ(std::wstring(10, L' '), safeFormatCut(10, L"%999999999d", 1));
    EXPECT_EQ(L"1" + std::wstring(9, L' '), safeFormatCut(10, L"%-999999999d", 1));
    EXPECT_EQ(L"ab" + std::wstring(8, L' '), safeFormatCut(10, L"ab%999999999s", longName));
    EXPECT_EQ(L"0.99999999", safeFormatCut(10, L"%.999999999f", 0.99999999999));
}

// Formats built from the pieces a message text may hold, in any order and with any
// arguments: under the sanitizers this shows that no format reads past its arguments,
// and every result keeps to its limit.
TEST(SafeFormatTest, ArbitraryFormatsStayWithinTheirLimit) {
    const std::wstring pieces[] = {L"%", L"%%", L"s", L"d", L"ls", L"I64", L"*", L".", L"-", L"0", L"9",
                                   L"99999", L"h", L"hh", L"l", L"n", L"p", L"x", L"c", L"f", L"e", L"g",
                                   L"text ", L"\u4e2d", L"#", L"+", L"S", L"q", std::wstring(1, L'\0')};
    unsigned state = 12345;
    auto next = [&state](unsigned bound) {
        state = state * 1103515245u + 12345u;
        return (state >> 16) % bound;
    };
    for (int round = 0; round < 5000; ++round) {
        std::wstring format;
        for (unsigned i = 0, n = next(12); i < n; ++i) format += pieces[next(sizeof(pieces) / sizeof(pieces[0]))];
        size_t limit = next(2) ? 1023 : next(40);
        std::wstring text;
        switch (next(4)) {
            case 0: text = safeFormatArgs(format, {}, limit); break;
            case 1: text = safeFormatArgs(format, {L"Anna", -7}, limit); break;
            case 2: text = safeFormatArgs(format, {3.5, 'c', UINT64_MAX, std::string("x")}, limit); break;
            default: text = safeFormatArgs(format, {-1, -1, -1, L"", 0.0, -1, -1}, limit); break;
        }
        ASSERT_LE(text.size(), limit) << round;
    }
}
