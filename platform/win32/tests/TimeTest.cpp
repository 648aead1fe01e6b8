/*
 * Checks the Windows time calls against fixed instants: packing calendar fields into FILETIME and
 * DOS values, the replaceable clock behind the current-time and tick calls, and conversion between
 * UTC and local time. The clock and the TZ environment variable are shared by the whole process,
 * so each test that changes them puts them back. Zone tests choose the zone first, then the moment
 * where it matters, and then ask for rules or local times.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "platform/win32/LastError.h"
#include "platform/win32/Time.h"
#include "testing/TestEnvironment.h"

namespace {

using win32::kFileTimeUnitsPerSecond;

// Does not check ranges, so the rejection test can build times such as month 13 or hour 24.
// wDayOfWeek stays 0 even where that is the wrong weekday, which SystemTimeToFileTime ignores.
SYSTEMTIME makeTime(int y, int mo, int d, int h = 0, int mi = 0, int s = 0, int ms = 0) {
    SYSTEMTIME st{};
    st.wYear = static_cast<WORD>(y);
    st.wMonth = static_cast<WORD>(mo);
    st.wDay = static_cast<WORD>(d);
    st.wHour = static_cast<WORD>(h);
    st.wMinute = static_cast<WORD>(mi);
    st.wSecond = static_cast<WORD>(s);
    st.wMilliseconds = static_cast<WORD>(ms);
    return st;
}

std::string text(const SYSTEMTIME& st) {
    char buf[64];
    snprintf(buf, sizeof buf, "%04u-%02u-%02u %02u:%02u:%02u.%03u", st.wYear, st.wMonth, st.wDay,
             st.wHour, st.wMinute, st.wSecond, st.wMilliseconds);
    return buf;
}

// Meant for times that must convert. A failure is recorded against the test, but the FILETIME is
// still returned and the calling test runs on.
FILETIME fileTimeOf(const SYSTEMTIME& st) {
    FILETIME ft{};
    EXPECT_TRUE(SystemTimeToFileTime(&st, &ft)) << text(st);
    return ft;
}

int64_t valueOf(const SYSTEMTIME& st) {
    return static_cast<int64_t>(win32::fileTimeToValue(fileTimeOf(st)));
}

// Runs each test in a chosen zone on a manual clock, restoring both afterwards.
class ZoneTest : public ::testing::Test {
protected:
    void SetUp() override {
        const char* tz = getenv("TZ");
        hadTz_ = tz != nullptr;
        // The string is copied because the pointer from getenv can go stale once the environment
        // changes. hadTz_ is kept apart so that an unset TZ differs from one set to an empty
        // string.
        if (hadTz_) savedTz_ = tz;
        win32::setClock(&clock_);
    }
    void TearDown() override {
        // clock_ dies with the fixture while the library works through its address, so it must be
        // unhooked first.
        win32::resetClock();
        orvane::testing::setEnv("TZ", hadTz_ ? savedTz_.c_str() : nullptr);
    }
    void useZone(const char* zone) { orvane::testing::setEnv("TZ", zone); }
    void setNow(const SYSTEMTIME& utc) { clock_.setFileTime(valueOf(utc)); }

    win32::ManualClock clock_;

private:
    bool hadTz_ = false;
    std::string savedTz_;
};

// The third row adds 15000000 and 7654321 units to 1970: 22654321 units of 100 ns are 2.2654321 s,
// shown as 02.265 because anything below a millisecond is cut off. The last row is the largest
// value that still converts.
TEST(FileTimeConversion, KnownInstants) {
    struct Case {
        uint64_t value;
        const char* fields;
        WORD dayOfWeek;
    } cases[] = {
        {0, "1601-01-01 00:00:00.000", 1},
        {116444736000000000ULL, "1970-01-01 00:00:00.000", 4},
        {116444736000000000ULL + 15000000ULL + 7654321ULL, "1970-01-01 00:00:02.265", 4},
        {126227808000000000ULL, "2001-01-01 00:00:00.000", 1},
        {0x7FFFFFFFFFFFFFFFULL, "30828-09-14 02:48:05.477", 4},
    };
    for (const Case& c : cases) {
        FILETIME ft = win32::valueToFileTime(c.value);
        SYSTEMTIME st{};
        ASSERT_TRUE(FileTimeToSystemTime(&ft, &st)) << c.value;
        EXPECT_EQ(text(st), c.fields);
        EXPECT_EQ(st.wDayOfWeek, c.dayOfWeek) << c.fields;
    }
}

// 1900 has no 29 February and 2000 has one, since a century year is a leap year only when 400
// divides it. 30827 is the last year that fits whole, as the range ends in September 30828.
TEST(FileTimeConversion, RoundTripsThroughFieldsAcrossLeapRules) {
    for (const SYSTEMTIME& st :
         {makeTime(1601, 1, 1), makeTime(1900, 2, 28, 23, 59, 59, 999),
          makeTime(2000, 2, 29, 12, 34, 56, 789), makeTime(2024, 12, 31, 23, 59, 59),
          makeTime(30827, 12, 31, 23, 59, 59, 999)}) {
        FILETIME ft = fileTimeOf(st);
        SYSTEMTIME back{};
        ASSERT_TRUE(FileTimeToSystemTime(&ft, &back));
        EXPECT_EQ(text(back), text(st));
    }
}

TEST(FileTimeConversion, RejectsOutOfRangeValuesAndFields) {
    FILETIME tooLarge = win32::valueToFileTime(0x8000000000000000ULL);
    SYSTEMTIME st{};
    // Clears the thread's error code, so the check below cannot pass on a value left by an earlier
    // call.
    SetLastError(0);
    EXPECT_FALSE(FileTimeToSystemTime(&tooLarge, &st));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));

    const SYSTEMTIME bad[] = {
        makeTime(1600, 12, 31),
        makeTime(2024, 0, 1),
        makeTime(2024, 13, 1),
        makeTime(2024, 1, 0),
        makeTime(1900, 2, 29),
        makeTime(2023, 2, 29),
        makeTime(2024, 4, 31),
        makeTime(2024, 1, 1, 24),
        makeTime(2024, 1, 1, 0, 60),
        makeTime(2024, 1, 1, 0, 0, 60),
        makeTime(2024, 1, 1, 0, 0, 0, 1000),
        makeTime(30828, 9, 14, 2, 48, 6),  // one second past the FILETIME range
    };
    for (const SYSTEMTIME& b : bad) {
        FILETIME ft{};
        EXPECT_FALSE(SystemTimeToFileTime(&b, &ft)) << text(b);
    }
}

TEST(FileTimeConversion, DosDateTime) {
    // DOS dates count years from 1980, so 2024 is stored as 44. Seconds are stored halved: 31
    // becomes 15 and comes back as 30, without the 500 ms.
    FILETIME ft = fileTimeOf(makeTime(2024, 7, 15, 13, 45, 31, 500));
    WORD date = 0, time = 0;
    ASSERT_TRUE(FileTimeToDosDateTime(&ft, &date, &time));
    EXPECT_EQ(date, (44 << 9) | (7 << 5) | 15);
    EXPECT_EQ(time, (13 << 11) | (45 << 5) | 15);  // odd seconds round down to two-second steps

    FILETIME back{};
    ASSERT_TRUE(DosDateTimeToFileTime(date, time, &back));
    EXPECT_EQ(win32::fileTimeToValue(back),
              win32::fileTimeToValue(fileTimeOf(makeTime(2024, 7, 15, 13, 45, 30))));

    // The year has seven bits, so the last one is 1980 + 127 = 2107; these two times lie just
    // outside at either end.
    for (const SYSTEMTIME& outside : {makeTime(1979, 12, 31, 23, 59, 58), makeTime(2108, 1, 1)}) {
        FILETIME o = fileTimeOf(outside);
        EXPECT_FALSE(FileTimeToDosDateTime(&o, &date, &time)) << text(outside);
    }
    EXPECT_FALSE(DosDateTimeToFileTime(0, 0, &back));              // month 0
    EXPECT_FALSE(DosDateTimeToFileTime((1 << 5) | 1, 30, &back));  // second 60
}

// The last row would be negative as a signed number, and a signed comparison would put it below 1.
TEST(FileTimeConversion, CompareIsUnsigned) {
    struct Case {
        uint64_t a, b;
        LONG expected;
    } cases[] = {
        {1, 2, -1},
        {2, 1, 1},
        {5, 5, 0},
        {0x100000000ULL, 0xFFFFFFFFULL, 1},  // the high word decides
        {0x8000000000000000ULL, 1, 1},
    };
    for (const Case& c : cases) {
        FILETIME a = win32::valueToFileTime(c.a), b = win32::valueToFileTime(c.b);
        EXPECT_EQ(CompareFileTime(&a, &b), c.expected) << c.a << " vs " << c.b;
    }
}

TEST(Clock, ManualClockDrivesEveryCall) {
    // The tick count starts 16 below the 32-bit limit, so that one short Sleep carries it over.
    win32::ManualClock clock(valueOf(makeTime(2024, 5, 6, 7, 8, 9, 10)), 0xFFFFFFF0ULL);
    win32::setClock(&clock);

    SYSTEMTIME now{};
    GetSystemTime(&now);
    EXPECT_EQ(text(now), "2024-05-06 07:08:09.010");
    // Moves the tick count and the wall clock together by 32 ms: 0xFFFFFFF0 + 0x20 = 0x100000010,
    // and 10 ms becomes 42 ms.
    Sleep(0x20);  // advances at once instead of waiting
    EXPECT_EQ(GetTickCount64(), 0x100000010ULL);
    EXPECT_EQ(GetTickCount(), 0x10u);  // wraps at 32 bits
    FILETIME ft{};
    GetSystemTimeAsFileTime(&ft);
    EXPECT_EQ(win32::fileTimeToValue(ft),
              static_cast<uint64_t>(valueOf(makeTime(2024, 5, 6, 7, 8, 9, 42))));

    win32::resetClock();
    GetSystemTime(&now);
    EXPECT_GE(now.wYear, 2024);
}

TEST(Clock, ManualClockIsSafeAcrossThreads) {
    win32::ManualClock clock(0, 0);
    win32::setClock(&clock);
    std::vector<std::thread> threads;
    // Four threads sleep 1000 times for 1 ms each, which must add up to exactly 4000 ms. Unguarded
    // additions could overwrite each other and leave the sum short.
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([] {
            for (int i = 0; i < 1000; ++i) Sleep(1);
        });
    }
    for (std::thread& t : threads) t.join();
    EXPECT_EQ(GetTickCount64(), 4000u);
    EXPECT_EQ(clock.fileTimeNow(), 4000 * win32::kFileTimeUnitsPerMillisecond);
    win32::resetClock();
}

TEST_F(ZoneTest, ZoneWithoutSummerTime) {
    useZone("Asia/Shanghai");
    setNow(makeTime(2024, 7, 1, 12));
    TIME_ZONE_INFORMATION tzi{};
    EXPECT_EQ(GetTimeZoneInformation(&tzi), TIME_ZONE_ID_UNKNOWN);
    // Bias is the number of minutes to add to local time to get UTC, so a zone 8 hours ahead has
    // -480, and 12:00 UTC reads 20:00.
    EXPECT_EQ(tzi.Bias, -480);
    EXPECT_EQ(tzi.DaylightBias, 0);
    EXPECT_EQ(tzi.DaylightDate.wMonth, 0);

    SYSTEMTIME local{};
    GetLocalTime(&local);
    EXPECT_EQ(text(local), "2024-07-01 20:00:00.000");
}

TEST_F(ZoneTest, SummerTimeRulesOfTheCurrentYear) {
    useZone("Europe/London");
    TIME_ZONE_INFORMATION tzi{};
    setNow(makeTime(2024, 1, 15));
    EXPECT_EQ(GetTimeZoneInformation(&tzi), TIME_ZONE_ID_STANDARD);
    setNow(makeTime(2024, 7, 15));
    ASSERT_EQ(GetTimeZoneInformation(&tzi), TIME_ZONE_ID_DAYLIGHT);
    EXPECT_EQ(tzi.Bias, 0);
    EXPECT_EQ(tzi.StandardBias, 0);
    EXPECT_EQ(tzi.DaylightBias, -60);
    EXPECT_EQ(std::wstring(tzi.StandardName), L"GMT");
    EXPECT_EQ(std::wstring(tzi.DaylightName), L"BST");
    // Last Sunday of March at 01:00 GMT; last Sunday of October at 02:00 BST.
    EXPECT_EQ(tzi.DaylightDate.wMonth, 3);
    EXPECT_EQ(tzi.DaylightDate.wDayOfWeek, 0);
    // In this yearly form wDay counts occurrences of the weekday within the month, and 5 means the
    // last one even in a month that has four. Weekday 0 is Sunday.
    EXPECT_EQ(tzi.DaylightDate.wDay, 5);
    EXPECT_EQ(tzi.DaylightDate.wHour, 1);
    EXPECT_EQ(tzi.StandardDate.wMonth, 10);
    EXPECT_EQ(tzi.StandardDate.wDayOfWeek, 0);
    EXPECT_EQ(tzi.StandardDate.wDay, 5);
    EXPECT_EQ(tzi.StandardDate.wHour, 2);
}

// The process zone and the Windows rules read from it agree on every side of a switch.
TEST_F(ZoneTest, LocalTimeAroundSwitches) {
    // In spring 01:00 UTC reads 02:00, so the local hour from 01:00 is skipped. In autumn 01:00
    // UTC reads 01:00 again, one second after 01:59:59. Sydney has summer time in January, so its
    // rule spans the turn of the year.
    struct Case {
        const char* zone;
        SYSTEMTIME utc;
        const char* local;
    } cases[] = {
        {"Europe/London", makeTime(2024, 1, 10, 12), "2024-01-10 12:00:00.000"},
        {"Europe/London", makeTime(2024, 7, 10, 12), "2024-07-10 13:00:00.000"},
        {"Europe/London", makeTime(2024, 3, 31, 0, 59, 59), "2024-03-31 00:59:59.000"},
        {"Europe/London", makeTime(2024, 3, 31, 1), "2024-03-31 02:00:00.000"},
        {"Europe/London", makeTime(2024, 10, 27, 0, 59, 59), "2024-10-27 01:59:59.000"},
        {"Europe/London", makeTime(2024, 10, 27, 1), "2024-10-27 01:00:00.000"},
        {"Australia/Sydney", makeTime(2024, 1, 10, 0), "2024-01-10 11:00:00.000"},
        {"Australia/Sydney", makeTime(2024, 7, 10, 0), "2024-07-10 10:00:00.000"},
        {"Asia/Shanghai", makeTime(2024, 12, 31, 16), "2025-01-01 00:00:00.000"},
    };
    for (const Case& c : cases) {
        useZone(c.zone);
        // Comes before the rules are read, because GetTimeZoneInformation answers for the current
        // moment.
        setNow(c.utc);
        TIME_ZONE_INFORMATION tzi{};
        ASSERT_NE(GetTimeZoneInformation(&tzi), TIME_ZONE_ID_INVALID);
        SYSTEMTIME byProcess{}, byRules{};
        ASSERT_TRUE(SystemTimeToTzSpecificLocalTime(nullptr, &c.utc, &byProcess));
        ASSERT_TRUE(SystemTimeToTzSpecificLocalTime(&tzi, &c.utc, &byRules));
        EXPECT_EQ(text(byProcess), c.local) << c.zone << " " << text(c.utc);
        EXPECT_EQ(text(byRules), c.local) << c.zone << " " << text(c.utc) << " (zone rules)";
    }
}

TEST_F(ZoneTest, LocalFileTimeRoundTripAndRange) {
    useZone("Europe/London");
    const int64_t summer = valueOf(makeTime(2024, 7, 10, 12));
    FILETIME utc = win32::valueToFileTime(summer), local{}, back{};
    ASSERT_TRUE(FileTimeToLocalFileTime(&utc, &local));
    EXPECT_EQ(static_cast<int64_t>(win32::fileTimeToValue(local)),
              summer + 3600 * kFileTimeUnitsPerSecond);
    ASSERT_TRUE(LocalFileTimeToFileTime(&local, &back));
    EXPECT_EQ(static_cast<int64_t>(win32::fileTimeToValue(back)), summer);

    // New York is behind UTC, so going to local time subtracts hours and going back adds them,
    // which pushes each end of the range over its edge.
    useZone("America/New_York");
    FILETIME first = win32::valueToFileTime(0);
    EXPECT_FALSE(FileTimeToLocalFileTime(&first, &local));  // would fall before 1601
    FILETIME last = win32::valueToFileTime(0x7FFFFFFFFFFFFFFFULL);
    EXPECT_FALSE(LocalFileTimeToFileTime(&last, &back));  // would pass the end of the range
    EXPECT_FALSE(FileTimeToLocalFileTime(nullptr, &local));
}

}  // namespace
