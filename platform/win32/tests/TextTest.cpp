#include "platform/win32/Text.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/win32/LastError.h"
#include "testing/TestEnvironment.h"

namespace {

// Converts with a size query first, as callers do; an empty optional-like result on
// failure is reported through ok.
std::wstring toWide(UINT cp, const std::string& bytes, DWORD flags = 0, bool* ok = nullptr) {
    int n = MultiByteToWideChar(cp, flags, bytes.data(), static_cast<int>(bytes.size()), nullptr, 0);
    if (ok) *ok = n > 0;
    if (n <= 0) return L"";
    std::wstring out(static_cast<size_t>(n), L'\0');
    EXPECT_EQ(MultiByteToWideChar(cp, flags, bytes.data(), static_cast<int>(bytes.size()), &out[0], n), n);
    return out;
}

std::string toNarrow(UINT cp, const std::wstring& text, const char* defaultChar = nullptr,
                     BOOL* usedDefault = nullptr) {
    int n = WideCharToMultiByte(cp, 0, text.data(), static_cast<int>(text.size()), nullptr, 0,
                                defaultChar, usedDefault);
    if (n <= 0) return "";
    std::string out(static_cast<size_t>(n), '\0');
    EXPECT_EQ(WideCharToMultiByte(cp, 0, text.data(), static_cast<int>(text.size()), &out[0], n,
                                  defaultChar, usedDefault),
              n);
    return out;
}

}  // namespace

TEST(Text, Utf8RoundTripCountsTheNulOnlyForMinusOne) {
    const std::wstring wide = L"h\u00e9llo \u20ac\U0001D11E";
    const std::string utf8 = "h\xc3\xa9llo \xe2\x82\xac\xf0\x9d\x84\x9e";
    EXPECT_EQ(toNarrow(CP_UTF8, wide), utf8);
    EXPECT_EQ(toWide(CP_UTF8, utf8), wide);
    EXPECT_EQ(MultiByteToWideChar(CP_UTF8, 0, utf8.c_str(), -1, nullptr, 0),
              static_cast<int>(wide.size()) + 1);
    EXPECT_EQ(WideCharToMultiByte(CP_UTF8, 0, wide.c_str(), -1, nullptr, 0, nullptr, nullptr),
              static_cast<int>(utf8.size()) + 1);
}

TEST(Text, SmallBufferFailsWithoutOverrun) {
    wchar_t out[4] = {L'x', L'x', L'x', L'x'};
    SetLastError(0);
    EXPECT_EQ(MultiByteToWideChar(CP_UTF8, 0, "hello", -1, out, 3), 0);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INSUFFICIENT_BUFFER));
    EXPECT_EQ(out[3], L'x');
}

TEST(Text, InvalidInputIsReplacedOrRefused) {
    bool ok = false;
    EXPECT_EQ(toWide(CP_UTF8, "a\xff" "b"), L"a\uFFFD" L"b");
    EXPECT_EQ(toWide(CP_UTF8, "a\xff", MB_ERR_INVALID_CHARS, &ok), L"");
    EXPECT_FALSE(ok);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NO_UNICODE_TRANSLATION));

    const std::wstring surrogate(1, static_cast<wchar_t>(0xD800));
    EXPECT_EQ(toNarrow(CP_UTF8, surrogate), "\xef\xbf\xbd");
    EXPECT_EQ(WideCharToMultiByte(CP_UTF8, WC_ERR_INVALID_CHARS, surrogate.c_str(), 1, nullptr, 0,
                                  nullptr, nullptr),
              0);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NO_UNICODE_TRANSLATION));
}

TEST(Text, BadArgumentsAreRefused) {
    wchar_t wide[8];
    char narrow[8];
    BOOL used = FALSE;
    struct Case {
        const char* what;
        std::function<int()> call;
        DWORD error;
    };
    const std::vector<Case> cases = {
        {"null input", [&] { return MultiByteToWideChar(CP_UTF8, 0, nullptr, -1, wide, 8); }, ERROR_INVALID_PARAMETER},
        {"zero length", [&] { return MultiByteToWideChar(CP_UTF8, 0, "a", 0, wide, 8); }, ERROR_INVALID_PARAMETER},
        {"null output", [&] { return MultiByteToWideChar(CP_UTF8, 0, "a", -1, nullptr, 8); }, ERROR_INVALID_PARAMETER},
        {"utf8 flags", [&] { return MultiByteToWideChar(CP_UTF8, MB_PRECOMPOSED, "a", -1, wide, 8); }, ERROR_INVALID_FLAGS},
        {"unknown page", [&] { return MultiByteToWideChar(12345, 0, "a", -1, wide, 8); }, ERROR_INVALID_PARAMETER},
        {"utf8 default", [&] { return WideCharToMultiByte(CP_UTF8, 0, L"a", -1, narrow, 8, "?", nullptr); }, ERROR_INVALID_PARAMETER},
        {"utf8 used flag", [&] { return WideCharToMultiByte(CP_UTF8, 0, L"a", -1, narrow, 8, nullptr, &used); }, ERROR_INVALID_PARAMETER},
        {"sbcs strict", [&] { return WideCharToMultiByte(1252, WC_ERR_INVALID_CHARS, L"a", -1, narrow, 8, nullptr, nullptr); }, ERROR_INVALID_FLAGS},
    };
    for (const Case& c : cases) {
        SetLastError(0);
        EXPECT_EQ(c.call(), 0) << c.what;
        EXPECT_EQ(GetLastError(), c.error) << c.what;
    }
}

TEST(Text, NarrowCodePagesUseTheirDefaultCharacter) {
    BOOL used = TRUE;
    EXPECT_EQ(toNarrow(1252, L"caf\u00e9 \u20ac", nullptr, &used), "caf\xe9 \x80");
    EXPECT_FALSE(used);
    EXPECT_EQ(toNarrow(1252, L"a\u4e2d\u0101b", nullptr, &used), "a??b");  // no best fit: ā stays '?'
    EXPECT_TRUE(used);
    EXPECT_EQ(toNarrow(1252, L"\u4e2d", "*", &used), "*");
    EXPECT_EQ(toWide(1252, "caf\xe9 \x80"), L"caf\u00e9 \u20ac");
}

TEST(Text, DoubleByteCodePage) {
    EXPECT_EQ(toNarrow(936, L"\u4e2d\u6587"), "\xd6\xd0\xce\xc4");
    EXPECT_EQ(toWide(936, "\xd6\xd0\xce\xc4"), L"\u4e2d\u6587");
    EXPECT_EQ(toWide(936, "a\xd6"), L"a\uFFFD");  // cut double-byte character
}

TEST(Text, AnsiCodePageFollowsTheSetting) {
    orvane::testing::setEnv("ORVANE_ACP", nullptr);
    EXPECT_EQ(GetACP(), 65001u);
    EXPECT_EQ(toNarrow(CP_ACP, L"\u00e9"), "\xc3\xa9");

    orvane::testing::setEnv("ORVANE_ACP", "1252");
    EXPECT_EQ(GetACP(), 1252u);
    EXPECT_EQ(toNarrow(CP_ACP, L"\u00e9"), "\xe9");

    win32::setAnsiCodePage(936);
    EXPECT_EQ(GetACP(), 936u);
    EXPECT_EQ(toWide(CP_ACP, "\xd6\xd0"), L"\u4e2d");
    win32::setAnsiCodePage(0);
    EXPECT_EQ(GetACP(), 1252u);

    orvane::testing::setEnv("ORVANE_ACP", "not-a-page");
    EXPECT_EQ(toWide(CP_ACP, "a"), L"");
}
