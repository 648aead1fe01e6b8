#include <gtest/gtest.h>

#include <list>
#include <set>

#include "backup/storage/VaultineUtility.h"
#include "platform/win32/Time.h"
#include "testing/TestEnvironment.h"

namespace {

// 2024-01-01 00:00:00 UTC, a Monday.
const int64_t kJan1 = 1704067200;
const int64_t kDay = 86400;
const int64_t kHour = 3600;

class NextStart : public ::testing::Test {
protected:
    void SetUp() override {
        orvane::testing::setEnv("TZ", "UTC");
        win32::setClock(&clock_);
    }
    void TearDown() override { win32::resetClock(); }

    int64_t nextStart(int periodType, const std::wstring& schedule, int64_t now) {
        clock_.setUnixSeconds(now);
        int64_t next = -1;
        computeNextStart(periodType, schedule, next);
        return next;
    }

    win32::ManualClock clock_;
};

TEST_F(NextStart, PeriodsInUtc) {
    const int64_t wednesday10 = kJan1 + 2 * kDay + 10 * kHour;  // 2024-01-03 10:00
    const int64_t april1 = 1711929600;                           // 2024-04-01 00:00
    const int64_t feb1 = 1706745600;                             // 2024-02-01 00:00
    struct Case {
        const char* label;
        int type;
        const wchar_t* schedule;
        int64_t now;
        int64_t expected;
    };
    const Case cases[] = {
        {"interval ignores the schedule", 0, L"_08:30", wednesday10, wednesday10 + 600},
        {"unknown type runs as the interval", 7, L"1_08:30", wednesday10, wednesday10 + 600},
        {"daily, time passed", 1, L"_08:30", wednesday10, kJan1 + 3 * kDay + 8 * kHour + 1800},
        {"daily, later today", 1, L"_12:15", wednesday10, kJan1 + 2 * kDay + 12 * kHour + 900},
        {"daily, exactly now", 1, L"_10:00", wednesday10, wednesday10},
        {"daily without a time", 1, L"", wednesday10, kJan1 + 3 * kDay},
        {"weekly Monday from Wednesday", 2, L"1_08:30", wednesday10,
         kJan1 + 7 * kDay + 8 * kHour + 1800},
        {"weekly today, later", 2, L"3_12:00", wednesday10, kJan1 + 2 * kDay + 12 * kHour},
        {"weekly today, passed", 2, L"3_09:00", wednesday10, kJan1 + 9 * kDay + 9 * kHour},
        {"weekly Sunday", 2, L"0_23:59", wednesday10, kJan1 + 6 * kDay + 23 * kHour + 59 * 60},
        {"monthly 31st in a 30-day month", 3, L"31_08:30", april1 + 9 * kDay + 10 * kHour,
         april1 + 29 * kDay + 8 * kHour + 1800},
        {"monthly, day passed", 3, L"5_08:30", april1 + 9 * kDay,
         1714521600 + 4 * kDay + 8 * kHour + 1800},
        {"monthly 31st into a leap February", 3, L"31_08:30", feb1 - kDay + 12 * kHour,
         feb1 + 28 * kDay + 8 * kHour + 1800},
        {"monthly 31st from December", 3, L"31_00:00", 1735603200 + 12 * kHour,  // 2024-12-31
         1738281600},                                                           // 2025-01-31
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.expected, nextStart(c.type, c.schedule, c.now)) << c.label;
    }
}

TEST_F(NextStart, LocalTimeFollowsTheZone) {
    orvane::testing::setEnv("TZ", "Europe/Berlin");
    const int64_t july1 = 1719792000;  // 2024-07-01 00:00 UTC, 02:00 in Berlin
    // 10:00 in Berlin: 08:30 has passed, so tomorrow 08:30 summer time (06:30 UTC).
    EXPECT_EQ(july1 + kDay + 6 * kHour + 1800, nextStart(1, L"_08:30", july1 + 8 * kHour));
    const int64_t jan15 = kJan1 + 14 * kDay;
    // In winter 08:30 in Berlin is 07:30 UTC.
    EXPECT_EQ(jan15 + 7 * kHour + 1800, nextStart(1, L"_08:30", jan15));
}

TEST(JoinIds, DecimalInContainerOrder) {
    EXPECT_EQ("", Vaultine::joinIds(std::list<int64_t>{}));
    EXPECT_EQ("", Vaultine::joinIds(std::set<int64_t>{}));
    EXPECT_EQ("3,-1,3,1407374883553285",
              Vaultine::joinIds(std::list<int64_t>{3, -1, 3, 0x5000000000005LL}));
    EXPECT_EQ("-9223372036854775807,0,42",
              Vaultine::joinIds(std::set<int64_t>{42, 0, -9223372036854775807LL}));
}

TEST(ScheduleNumbers, ReadLikeWtoi) {
    const std::pair<const wchar_t*, int> cases[] = {
        {L"08", 8}, {L"  -3x", -3}, {L"", 0}, {L"ab", 0}, {L"+12", 12}, {L"99999999999", 2147483647},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.second, Vaultine::wtoi(c.first)) << c.first;
    }
}

TEST(RemoteIdText, ReadsInt64) {
    const std::pair<const wchar_t*, int64_t> cases[] = {
        {L"1234567890123", 1234567890123LL},
        {L"  -7", -7},
        {L"42abc", 42},
        {L"", 0},
        {L"abc", 0},
        {L"99999999999999999999", 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.second, Vaultine::parseInt64(c.first)) << c.first;
    }
}

TEST(FixedFormat, CutsAtTheCapacity) {
    EXPECT_EQ(L"id 42 C:\\x", Vaultine::formatFixedW(64, L"id %d %s", 42, L"C:\\x"));
    EXPECT_EQ(L"abc", Vaultine::formatFixedW(4, L"%s", L"abcdef"));
    EXPECT_EQ(L"", Vaultine::formatFixedW(0, L"%s", L"abcdef"));
}

}  // namespace
