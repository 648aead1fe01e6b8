/*
 * Checks TimeText, which takes a time as file time, Unix seconds or Unix milliseconds, gives it
 * back in each of these units and prints it as local time. The first test compares the three
 * units, the second the printed text in several zones, also through formatTimeText. Local text
 * depends on the process-wide TZ variable, which the fixture saves before each test and restores
 * after it.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "foundation/TimeText.h"
#include "testing/TestEnvironment.h"

namespace {

constexpr int kChinese = 2052;
constexpr int kEnglish = 2057;
// The file time of 1970-01-01 UTC: 11644473600 seconds since 1601, counted in steps of 100
// nanoseconds.
constexpr int64_t kEpoch = 116444736000000000LL;

// Times are handed over as unsigned bits. The cast wraps modulo 2^64, so -1 arrives as 2^64 - 1
// and can be read back as -1.
uint64_t asValue(int64_t signedValue) { return static_cast<uint64_t>(signedValue); }

// Each case sets its own zone; the process zone is restored afterwards.
class TimeTextTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The text is copied because a later change of the environment may invalidate the pointer.
        // hadTz_ keeps an unset variable apart from an empty one, so that TearDown can unset it
        // again.
        const char* tz = getenv("TZ");
        hadTz_ = tz != nullptr;
        if (hadTz_) savedTz_ = tz;
    }
    void TearDown() override { orvane::testing::setEnv("TZ", hadTz_ ? savedTz_.c_str() : nullptr); }

private:
    bool hadTz_ = false;
    std::string savedTz_;
};

// Units convert by whole steps: 15001 steps of 100 ns are 1.5001 ms, which gives 1 ms and 0 s, and
// the negative twin gives -1 ms. 10^12 seconds would need 10^19 steps, above the 64-bit limit of
// about 9.22 * 10^18, so everything becomes 0, as it does for the unknown kind 7.
TEST_F(TimeTextTest, KeepsTheValueInAllThreeUnits) {
    struct Case {
        int64_t value;
        int kind;
        int64_t fileTime, milliseconds, seconds;
    } cases[] = {
        {0, TimeText::kUnixSeconds, kEpoch, 0, 0},
        {-1, TimeText::kUnixSeconds, kEpoch - 10000000, -1000, -1},
        {kEpoch + 15001, TimeText::kFileTime, kEpoch + 15001, 1, 0},
        {kEpoch - 15001, TimeText::kFileTime, kEpoch - 15001, -1, 0},  // truncates toward zero
        {1500, TimeText::kUnixMilliseconds, kEpoch + 15000000, 1500, 1},
        {-1500, TimeText::kUnixMilliseconds, kEpoch - 15000000, -1500, -1},
        {123, 7, 0, 0, 0},
        {1000000000000LL, TimeText::kUnixSeconds, 0, 0, 0},  // file time would overflow
        {1LL << 62, TimeText::kUnixMilliseconds, 0, 0, 0},
    };
    for (const auto& c : cases) {
        TimeText t(asValue(c.value), c.kind, kEnglish);
        EXPECT_EQ(t.fileTime(), c.fileTime) << c.value << " kind " << c.kind;
        EXPECT_EQ(t.unixMilliseconds(), c.milliseconds) << c.value << " kind " << c.kind;
        EXPECT_EQ(t.unixSeconds(), c.seconds) << c.value << " kind " << c.kind;
        EXPECT_EQ(t.language(), kEnglish);
    }
}

TEST_F(TimeTextTest, LocalTextInZones) {
    const int64_t summerSeconds = 1720000000;  // 2024-07-03 09:46:40 UTC
    // INT64_MAX / 10^7 gives 922337203685 whole seconds since 1601; taking off the seconds up to
    // 1970 leaves the largest Unix time whose file time still fits.
    const int64_t maxSeconds = 922337203685LL - 11644473600LL;
    struct Case {
        const char* zone;
        int kind;
        int64_t value;
        int language;
        const wchar_t* text;
    } cases[] = {
        {"Asia/Shanghai", 0, 0, kChinese, L"1970-01-01 08:00:00"},
        {"Asia/Shanghai", 0, summerSeconds, kChinese, L"2024-07-03 17:46:40"},
        {"UTC", 2, 1500, kEnglish, L"01/01/1970 00:00:01"},  // milliseconds dropped
        {"UTC", 1, 0, kChinese, L"1601-01-01 00:00:00"},
        {"America/New_York", 1, 0, kChinese, L""},  // shifted before 1601
        // Summer time moves the clock on the wall one hour ahead of GMT.
        {"Europe/London", 0, summerSeconds, kEnglish, L"07/03/2024 10:46:40"},
        {"Europe/London", 2, summerSeconds * 1000 + 999, kEnglish, L"07/03/2024 10:46:40"},
        {"Europe/London", 1, (summerSeconds + 11644473600LL) * 10000000LL, kChinese,
         L"2024-07-03 10:46:40"},
        {"Europe/London", 0, 1704067200, kEnglish, L"01/01/2024 00:00:00"},
        // The two sides of the October switch (01:00 UTC).
        {"Europe/London", 0, 1729990799, kChinese, L"2024-10-27 01:59:59"},
        {"Europe/London", 0, 1729990800, kChinese, L"2024-10-27 01:00:00"},
        // Negative file times count as 0; unknown kinds give all units 0.
        {"UTC", 1, INT64_MIN, kChinese, L"1601-01-01 00:00:00"},
        {"UTC", 9, 1720000000, kEnglish, L"01/01/1601 00:00:00"},
        // The last value whose file time fits, and one past it.
        {"UTC", 0, maxSeconds, kEnglish, L"09/14/30828 02:48:05"},
        {"UTC", 0, maxSeconds + 1, kEnglish, L""},
        {"UTC", 2, INT64_MAX, kEnglish, L""},
    };
    for (const auto& c : cases) {
        // The zone has to be set before the text is made, since both calls below convert with the
        // zone in force at that moment.
        orvane::testing::setEnv("TZ", c.zone);
        EXPECT_EQ(TimeText(asValue(c.value), c.kind, c.language).toLocalText(), c.text)
            << c.zone << " kind " << c.kind << " value " << c.value;
        EXPECT_EQ(formatTimeText(c.kind, asValue(c.value), c.language), c.text) << c.zone;
    }
}

}  // namespace
