/*
 * Tests the format translation directly on strings, then through the formatters with real
 * arguments, where a wrong conversion would misread the argument list. The last test pins down the
 * errno values that separate a cut from an encoding error.
 */
#include "platform/boundsafe/FormatDialect.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <climits>
#include <cstdint>
#include <string>

#include "platform/boundsafe/Boundsafe.h"

namespace {

// Narrow formatting without the compiler's printf check, which knows no "%I64d".
std::string narrow(const char* format, ...) {
    // Output beyond 127 characters would come back as "<error>", so test texts must stay shorter.
    char buffer[128];
    va_list args;
    va_start(args, format);
    int n = vsnprintf_s(buffer, sizeof buffer, BOUNDSAFE_TRUNCATE, format, args);
    va_end(args);
    return n < 0 ? "<error>" : buffer;
}

std::wstring wide(const wchar_t* format, ...) {
    wchar_t buffer[128];
    va_list args;
    va_start(args, format);
    int n = vswprintf_s(buffer, 128, BOUNDSAFE_TRUNCATE, format, args);
    va_end(args);
    return n < 0 ? L"<error>" : buffer;
}

}  // namespace

TEST(FormatDialect, RewritesWindowsSpellings) {
    struct Case {
        const wchar_t* windows;
        const wchar_t* libc;
    };
    // Flags, width and precision must survive the rewrite. "%%" is consumed as a pair, so the "s"
    // in "%d%%s" stays literal. The incomplete "%" and "%I64" check that translation stops at the
    // end of the string.
    const Case wideCases[] = {
        {L"%s", L"%ls"},           {L"%-10.3s|%c", L"%-10.3ls|%lc"}, {L"%S %C", L"%s %c"},
        {L"%hs %hc", L"%s %c"},    {L"%ls %ws", L"%ls %ls"},         {L"%I64d %I64u", L"%lld %llu"},
        {L"%I32d %Iu", L"%d %zu"}, {L"100%% %d%%s", L"100%% %d%%s"}, {L"%*.*f %lld %hd", L"%*.*f %lld %hd"},
        {L"tail %", L"tail %"},    {L"%I64", L"%ll"},
    };
    for (const Case& c : wideCases) EXPECT_EQ(boundsafe::toLibcFormat(c.windows), c.libc) << c.windows;
    EXPECT_EQ(boundsafe::toLibcFormat("%s %S %ls %hs %I64x"), "%s %ls %ls %s %llx");
    // A null format translates to an empty string.
    EXPECT_EQ(boundsafe::toLibcFormat(static_cast<const char*>(nullptr)), "");
}

TEST(FormatDialect, FormattersTakeWindowsArguments) {
    EXPECT_EQ(wide(L"%s/%S/%c/%C", L"wide", "narrow", L'w', 'n'), L"wide/narrow/w/n");
    EXPECT_EQ(wide(L"%I64d %s", INT64_MIN, L"x"), L"-9223372036854775808 x");
    EXPECT_EQ(narrow("%I64u %s %S", UINT64_MAX, "n", L"w"), "18446744073709551615 n w");
    // Non-ASCII arguments cross between narrow and wide as UTF-8.
    EXPECT_EQ(wide(L"%S", "caf\xc3\xa9"), L"caf\u00e9");
    EXPECT_EQ(narrow("%ls", L"caf\u00e9"), "caf\xc3\xa9");
}

TEST(FormatDialect, ErrnoTellsACutFromAnEncodingError) {
    wchar_t small[4];
    errno = 0;
    // Five characters exceed the limit of three, which is a cut.
    EXPECT_EQ(swprintf_s(small, 4, BOUNDSAFE_TRUNCATE, L"%s", L"hello"), -1);
    EXPECT_EQ(errno, ERANGE);
    errno = 0;
    // The byte 0xFF never occurs in UTF-8, so converting it to wide fails.
    EXPECT_EQ(swprintf_s(small, 4, BOUNDSAFE_TRUNCATE, L"%S", "\xff"), -1);
    EXPECT_EQ(errno, EILSEQ);
    // A lone surrogate has no UTF-8 encoding, so the wide-to-narrow direction fails as well.
    EXPECT_EQ(narrow("%ls", std::wstring(1, static_cast<wchar_t>(0xD800)).c_str()), "<error>");
    EXPECT_EQ(errno, EILSEQ);
}
