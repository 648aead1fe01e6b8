/*
 * Checks the functions behind the sharing dialogs that need no window: local time and tick
 * conversion, the one month validity, link addresses and codes, roles, mail addresses, sort order
 * and the summary text. Most tests run a table of inputs against literal results. Tests that
 * depend on local time set the TZ variable through ZoneFixture, which puts the old value back, so
 * they do not depend on the zone of the machine.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/win32/Time.h"
#include "testing/TestEnvironment.h"
#include "ui/sharing/ShareLinkText.h"
#include "ui/sharing/ShareLinkTime.h"
#include "ui/toolkit/tests/ToolkitFixture.h"

namespace Orvane::testing {
namespace {

constexpr int kEnglish = 2057;
constexpr int kChinese = 2052;

// Seconds and the day of the week stay zero; SystemTimeToFileTime ignores the latter, so it needs
// no value.
SYSTEMTIME localOf(int year, int month, int day, int hour, int minute, int ms = 0) {
    SYSTEMTIME t{};
    t.wYear = static_cast<WORD>(year);
    t.wMonth = static_cast<WORD>(month);
    t.wDay = static_cast<WORD>(day);
    t.wHour = static_cast<WORD>(hour);
    t.wMinute = static_cast<WORD>(minute);
    t.wMilliseconds = static_cast<WORD>(ms);
    return t;
}

// Reads the fields as UTC, since SystemTimeToFileTime applies no zone. That gives expected values
// that do not go through the conversion under test.
int64_t utcTicks(int year, int month, int day, int hour, int minute) {
    const SYSTEMTIME t = localOf(year, month, day, hour, minute);
    FILETIME ft;
    EXPECT_TRUE(::SystemTimeToFileTime(&t, &ft));
    // The high half is widened before the shift; shifting a 32-bit value by 32 would be undefined.
    return static_cast<int64_t>((static_cast<uint64_t>(ft.dwHighDateTime) << 32) | ft.dwLowDateTime);
}

// One hour in ticks of 100 nanoseconds: 3600 seconds times 10,000,000.
constexpr int64_t kHour = 36000000000LL;

class ZoneFixture : public ::testing::Test {
protected:
    void SetUp() override {
        const char* tz = getenv("TZ");
        hadTz_ = tz != nullptr;
        // Copies the value, because the pointer from getenv may not survive a change of the
        // environment. The flag keeps an unset variable apart from an empty one.
        if (hadTz_) savedTz_ = tz;
    }
    void TearDown() override { orvane::testing::setEnv("TZ", hadTz_ ? savedTz_.c_str() : nullptr); }
    void useZone(const char* zone) { orvane::testing::setEnv("TZ", zone); }

private:
    bool hadTz_ = false;
    std::string savedTz_;
};

using ShareLinkTimeTest = ZoneFixture;

TEST_F(ShareLinkTimeTest, LocalTimesFollowTheZonesSummerTime) {
    // In this POSIX notation the sign is reversed, so CET-1 is one hour ahead of UTC. Summer time
    // runs from the last Sunday in March to the last Sunday in October.
    const char* kBerlin = "CET-1CEST,M3.5.0,M10.5.0/3";
    const struct {
        const char* zone;
        SYSTEMTIME local;
        int64_t utc;
    } cases[] = {
        {"UTC0", localOf(2026, 7, 1, 12, 0), utcTicks(2026, 7, 1, 12, 0)},
        {kBerlin, localOf(2026, 1, 15, 12, 0), utcTicks(2026, 1, 15, 11, 0)},  // winter: +1
        {kBerlin, localOf(2026, 7, 15, 12, 0), utcTicks(2026, 7, 15, 10, 0)},  // summer: +2
        {"CST-8", localOf(2026, 7, 15, 12, 0), utcTicks(2026, 7, 15, 4, 0)},
    };
    for (const auto& c : cases) {
        useZone(c.zone);
        int64_t ticks = 0;
        ASSERT_TRUE(localTimeToTicks(c.local, ticks)) << c.zone;
        EXPECT_EQ(c.utc, ticks) << c.zone;
        SYSTEMTIME back;
        ASSERT_TRUE(ticksToLocalTime(c.utc, back));
        EXPECT_EQ(c.local.wHour, back.wHour) << c.zone;
        EXPECT_EQ(c.local.wDay, back.wDay) << c.zone;
    }
    SYSTEMTIME none;
    // Negative ticks are refused, and the output is still cleared: the variable was never
    // initialised, yet its year must read 0.
    EXPECT_FALSE(ticksToLocalTime(-5, none));
    EXPECT_EQ(0, none.wYear);
}

TEST_F(ShareLinkTimeTest, OneMonthKeepsTheTimeOfDayAndEndsOnTheLastDayOfAShortMonth) {
    useZone("CET-1CEST,M3.5.0,M10.5.0/3");
    const struct {
        SYSTEMTIME created;
        // The end carries 4 extra milliseconds, given as the last argument. January 31 is cut to
        // February 28, or to 29 in the leap year 2028, instead of running over into March.
        SYSTEMTIME end;
    } cases[] = {
        {localOf(2026, 1, 31, 9, 30), localOf(2026, 2, 28, 9, 30, 4)},
        {localOf(2028, 1, 31, 9, 30), localOf(2028, 2, 29, 9, 30, 4)},
        {localOf(2026, 3, 15, 9, 30), localOf(2026, 4, 15, 9, 30, 4)},  // across the change to summer time
        {localOf(2026, 12, 10, 23, 0), localOf(2027, 1, 10, 23, 0, 4)},
    };
    for (const auto& c : cases) {
        int64_t created = 0, expected = 0, end = 0;
        ASSERT_TRUE(localTimeToTicks(c.created, created));
        ASSERT_TRUE(localTimeToTicks(c.end, expected));
        ASSERT_TRUE(oneMonthAfter(created, end));
        EXPECT_EQ(expected, end) << c.created.wMonth;
    }
    int64_t created = 0, end = 0;
    ASSERT_TRUE(localTimeToTicks(localOf(2026, 3, 15, 9, 30), created));
    ASSERT_TRUE(oneMonthAfter(created, end));
    // A month that gains summer time is an hour short of 31 days.
    EXPECT_EQ(31 * kLinkTicksPerDay - kHour + 4 * 10000, end - created);
}

TEST(ShareLinkText, AddressesAndCodes) {
    // The ending "/api/v2" is cut from the server address, while another path such as "/x" stays
    // in front of "/p/". In the other direction a code is found only behind "/p/", otherwise the
    // result is empty.
    EXPECT_EQ(L"https://drive.example.com/p/AbC123", linkAddressOf(L"https://drive.example.com/api/v2", "AbC123"));
    EXPECT_EQ(L"https://drive.example.com/x/p/q", linkAddressOf(L"https://drive.example.com/x", "q"));
    EXPECT_EQ("AbC123", linkCodeOf(L"https://drive.example.com/p/AbC123"));
    EXPECT_EQ("", linkCodeOf(L"https://drive.example.com/AbC123"));
    EXPECT_EQ(L"Link: u", linkCopyText(L"u", L"", kEnglish));
    EXPECT_EQ(L"Link: u     Extraction Code: 12ab", linkCopyText(L"u", L"12ab", kEnglish));
    EXPECT_EQ(L"\u94fe\u63a5: u     \u63d0\u53d6\u7801: 1", linkCopyText(L"u", L"1", kChinese));
}

// Several combinations share a role: download alone becomes "viewer", which maps back to preview
// and download. So only the way from role to rights and back returns what it started with.
TEST(ShareLinkText, RightsMapToTheFourRolesAndBack) {
    const struct {
        bool preview, download, upload;
        const char* role;
    } cases[] = {
        {true, false, false, "previewer"}, {true, true, false, "viewer"},     {false, true, false, "viewer"},
        {false, false, true, "uploader"},  {true, false, true, "uploadAndView"}, {true, true, true, "uploadAndView"},
        {false, false, false, ""},
    };
    for (const auto& c : cases) EXPECT_EQ(c.role, linkRoleOf(c.preview, c.download, c.upload));
    for (const char* role : {"previewer", "viewer", "uploader", "uploadAndView"}) {
        const LinkRights rights = linkRightsOf(role);
        ASSERT_TRUE(rights.known);
        EXPECT_EQ(role, linkRoleOf(rights.preview, rights.download, rights.upload));
    }
    // An unfamiliar role is reported through the flag and not passed off as a link without rights.
    EXPECT_FALSE(linkRightsOf("editor").known);
}

TEST(ShareLinkText, MailAddressesAndTypedCodes) {
    const struct {
        const wchar_t* address;
        bool valid;
    } cases[] = {
        {L"ann.lee-x_1@mail.example.com", false},  // two labels before the ending
        {L"ann.lee-x_1@example.com", true},
        {L"ann@example.co.uk", true},
        {L"ann@Example.com", false},
        {L"ann@example.com;", false},
        {L"ann@example", false},
        {L"", false},
    };
    for (const auto& c : cases) EXPECT_EQ(c.valid, isValidEmail(c.address)) << std::wstring(c.address).size();
    EXPECT_TRUE(isPlainAccessCode(L"aZ09"));
    // An empty code counts as plain here; the demand that a code be entered is a separate check
    // with its own notice in the dialog.
    EXPECT_TRUE(isPlainAccessCode(L""));
    EXPECT_FALSE(isPlainAccessCode(L"ab-1"));
    EXPECT_FALSE(isPlainAccessCode(L"\u00e9"));
}

TEST(ShareLinkText, LinksGoByRoleThenNewestFirst) {
    auto link = [](const char* role, int64_t created) {
        ShareLinkNode node;
        node.role = role;
        node.createdAt = created;
        // The code joins role and time, so the sorted order can be read directly from the expected
        // list.
        node.linkCode = std::string(role) + std::to_string(created);
        return node;
    };
    std::vector<ShareLinkNode> links{link("uploadAndView", 1), link("viewer", 1), link("previewer", 1),
                                     link("viewer", 5), link("other", 0)};
    std::sort(links.begin(), links.end(), compareShareLinks);
    std::vector<std::string> order;
    for (const ShareLinkNode& node : links) order.push_back(node.linkCode);
    // A role outside the known ones sorts first. The two viewer links show the second key, with
    // time 5 ahead of time 1.
    EXPECT_EQ((std::vector<std::string>{"other0", "previewer1", "viewer5", "viewer1", "uploadAndView1"}), order);
}

class ShareLinkSummaryTest : public ZoneFixture {
protected:
    // Created together with the test object, so the installed texts are in place before the body
    // asks for a summary.
    ToolkitInstall install_;
};

TEST_F(ShareLinkSummaryTest, RightsCodeAndValidityInBothLanguages) {
    useZone("UTC0");
    ShareLinkNode link;
    link.role = "previewer";
    LinkSummary s = linkSummaryOf(link, kEnglish);
    // The rich form wraps the value in font and colour marks and the plain form carries the same
    // words without them. With no code and no dates set, both parts are left out.
    EXPECT_EQ(L"Rights:{f 16}{c #000000} preview{/c}{/f} ", s.rich);
    EXPECT_EQ(L"Rights: preview", s.plain);

    link.role = "uploadAndView";
    link.plainAccessCode = "x7Y";
    // Adds 7 seconds that must not show: the text stops at 05:06.
    link.effectiveAt = utcTicks(2026, 3, 4, 5, 6) + 7 * 10000000LL;
    link.expireAt = utcTicks(2026, 3, 5, 5, 6);
    s = linkSummaryOf(link, kEnglish);
    EXPECT_EQ(L"Rights: upload download preview   Code:x7Y      Valid: 03/04/2026 05:06 to 03/05/2026 05:06", s.plain);
    EXPECT_NE(std::wstring::npos, s.rich.find(L"{f 16}{c #000000} x7Y{/c}{/f}"));
    s = linkSummaryOf(link, kChinese);
    // The language argument switches the date to year-month-day.
    EXPECT_NE(std::wstring::npos, s.plain.find(L"2026-03-04 05:06 to 2026-03-05 05:06"));

    link.plainAccessCode.clear();
    link.accessCodeMode = "mail";
    // An end of 0 reads "no end", while the start is still printed.
    link.expireAt = 0;
    link.role = "viewer";
    s = linkSummaryOf(link, kEnglish);
    EXPECT_EQ(L"Rights: download preview   Code: dynamic code by mail      Valid: 03/04/2026 05:06 to no end", s.plain);
}

}  // namespace
}  // namespace Orvane::testing
