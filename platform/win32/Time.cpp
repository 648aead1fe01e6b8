/*
 * Converts between FILETIME values, calendar fields and DOS dates, and supplies the clock and time
 * zone behind the Win32 time calls. Conversions pass through a signed 64-bit count of 100 ns units
 * since 1601: readValue or valueOf checks the input, and fieldsOf or valueToFileTime builds the
 * output. Local time comes either from the C library, guarded by one mutex, or from the rules in a
 * TIME_ZONE_INFORMATION. Calls that use the process zone run refreshZone first, so that a changed
 * TZ takes effect. The current time is read through an atomically installed clock, shared by all
 * threads.
 */
#include "platform/win32/Time.h"

#include <atomic>
#include <cerrno>
#include <ctime>
#include <limits>
#include <mutex>
#include <string>

#include "platform/win32/LastError.h"

namespace win32 {

uint64_t fileTimeToValue(const FILETIME& ft) {
    // Widened before the shift, because shifting a 32-bit value by 32 bits is undefined.
    return (static_cast<uint64_t>(ft.dwHighDateTime) << 32) | ft.dwLowDateTime;
}

FILETIME valueToFileTime(uint64_t value) {
    FILETIME ft;
    ft.dwLowDateTime = static_cast<DWORD>(value & 0xFFFFFFFFu);
    ft.dwHighDateTime = static_cast<DWORD>(value >> 32);
    return ft;
}

}  // namespace win32

namespace {

using win32::kFileTimeOfUnixEpoch;
using win32::kFileTimeUnitsPerMillisecond;
using win32::kFileTimeUnitsPerMinute;
using win32::kFileTimeUnitsPerSecond;

constexpr int64_t kSecondsPerDay = 86400;
constexpr int64_t kFileTimeUnitsPerDay = kSecondsPerDay * kFileTimeUnitsPerSecond;
// 134774 days of 86400 s make 11644473600 s, the same distance as kUnixEpochSecondsSince1601; the
// two must agree.
constexpr int64_t kDaysFrom1601To1970 = 134774;
// FILETIME is unsigned, but the conversions refuse values with the top bit set, so signed
// arithmetic can be used on what they accept.
constexpr int64_t kMaxFileTime = std::numeric_limits<int64_t>::max();

BOOL invalidParameter() { return win32::failWith(ERROR_INVALID_PARAMETER); }

// Rounds toward negative infinity, where plain division truncates toward zero: floorDiv(-1, 7) is
// -1, not 0. Instants before 1970 depend on this.
int64_t floorDiv(int64_t a, int64_t b) {
    int64_t q = a / b;
    return (a % b != 0 && (a < 0) != (b < 0)) ? q - 1 : q;
}

// Proleptic Gregorian calendar on days since 1970-01-01.
int64_t daysFromCivil(int64_t y, unsigned m, unsigned d) {
    // Years are counted from March, which puts the leap day at the end of the year. January and
    // February therefore belong to the year before: 1970-01-01 is handled as year 1969, day 306.
    y -= m <= 2;
    const int64_t era = floorDiv(y, 400);
    const int64_t yoe = y - era * 400;
    // (153 * n + 2) / 5 is the number of days before month n, with March as 0; January is n = 10
    // and gives 306. For March onward the -3 wraps in unsigned arithmetic and the addition wraps
    // it back.
    const int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // An era is 400 years or 146097 days, and 719468 moves day 0 from 0000-03-01 to 1970-01-01.
    // For 1970-01-01 this is 4 * 146097 + 135080 - 719468 = 0.
    return era * 146097 + doe - 719468;
}

// Inverse of daysFromCivil, using the same March-based years and 400-year eras.
void civilFromDays(int64_t z, int64_t* y, unsigned* m, unsigned* d) {
    z += 719468;
    const int64_t era = floorDiv(z, 146097);
    const int64_t doe = z - era * 146097;
    // Takes the leap days out of doe so that dividing by 365 gives the year of the era. The last
    // term matters only on the era's final day: doe 146096 would otherwise give year 400 instead
    // of 399.
    const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const int64_t mp = (5 * doy + 2) / 153;
    *d = static_cast<unsigned>(doy - (153 * mp + 2) / 5 + 1);
    *m = static_cast<unsigned>(mp < 10 ? mp + 3 : mp - 9);
    *y = yoe + era * 400 + (*m <= 2);
}

unsigned dayOfWeek(int64_t daysSince1970) {
    // The remainder lies between -6 and 6, so adding 11 (4 for Thursday, plus 7) keeps the sum
    // positive. Day -1 gives (-1 + 11) % 7 = 3, a Wednesday.
    return static_cast<unsigned>(((daysSince1970 % 7) + 11) % 7);  // 1970-01-01 was a Thursday
}

bool isLeapYear(int64_t y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

// m must be 1 to 12, since it indexes the table; code taking a month from a caller's structure
// checks it first.
unsigned daysInMonth(int64_t y, unsigned m) {
    static const unsigned kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return (m == 2 && isLeapYear(y)) ? 29 : kDays[m - 1];
}

// Calendar fields of a file-time value in [0, kMaxFileTime].
SYSTEMTIME fieldsOf(int64_t value) {
    // The value must not be negative, because / and % truncate toward zero and would split it
    // wrongly. Value 0 gives Monday, 1601-01-01.
    const int64_t days = value / kFileTimeUnitsPerDay;
    const int64_t rest = value % kFileTimeUnitsPerDay;
    int64_t year;
    unsigned month, day;
    civilFromDays(days - kDaysFrom1601To1970, &year, &month, &day);
    SYSTEMTIME st;
    st.wYear = static_cast<WORD>(year);
    st.wMonth = static_cast<WORD>(month);
    st.wDay = static_cast<WORD>(day);
    st.wDayOfWeek = static_cast<WORD>(dayOfWeek(days - kDaysFrom1601To1970));
    const int64_t seconds = rest / kFileTimeUnitsPerSecond;
    st.wHour = static_cast<WORD>(seconds / 3600);
    st.wMinute = static_cast<WORD>(seconds / 60 % 60);
    st.wSecond = static_cast<WORD>(seconds % 60);
    st.wMilliseconds =
        static_cast<WORD>(rest % kFileTimeUnitsPerSecond / kFileTimeUnitsPerMillisecond);
    return st;
}

// The order of the tests matters: wMonth is checked before daysInMonth uses it as an index. Second
// 60 is refused, so a leap second cannot be expressed.
bool fieldsValid(const SYSTEMTIME& st) {
    return st.wYear >= 1601 && st.wMonth >= 1 && st.wMonth <= 12 && st.wDay >= 1 &&
           st.wDay <= daysInMonth(st.wYear, st.wMonth) && st.wHour < 24 && st.wMinute < 60 &&
           st.wSecond < 60 && st.wMilliseconds < 1000;
}

// The file-time value of validated fields; false when they are invalid or out of range.
bool valueOf(const SYSTEMTIME& st, int64_t* value) {
    if (!fieldsValid(st)) return false;
    // Years are at most 65535, so this stays far inside 64 bits before the range check.
    const int64_t days = daysFromCivil(st.wYear, st.wMonth, st.wDay) + kDaysFrom1601To1970;
    const int64_t seconds = days * kSecondsPerDay + st.wHour * 3600 + st.wMinute * 60 + st.wSecond;
    int64_t units;
    // Valid fields can still lie too far ahead: year 65535 is about 2.0e19 units, past the int64_t
    // maximum of about 9.2e18. Both steps therefore check for overflow.
    return !__builtin_mul_overflow(seconds, kFileTimeUnitsPerSecond, &units) &&
           !__builtin_add_overflow(units, st.wMilliseconds * kFileTimeUnitsPerMillisecond, value);
}

// Input check for FILETIME arguments: refuses null and values above kMaxFileTime, and writes
// *value only on success.
bool readValue(const FILETIME* ft, int64_t* value) {
    if (ft == nullptr) return false;
    const uint64_t raw = win32::fileTimeToValue(*ft);
    if (raw > static_cast<uint64_t>(kMaxFileTime)) return false;
    *value = static_cast<int64_t>(raw);
    return true;
}

// value + delta, kept inside the FILETIME range.
bool shifted(int64_t value, int64_t delta, int64_t* out) {
    // *out is written even on failure, with a wrapped or negative sum, so callers must not use it
    // when this returns false.
    return !__builtin_add_overflow(value, delta, out) && *out >= 0;
}

// Flooring puts an instant half a second before 1970 in second -1; truncation would put it in
// second 0.
int64_t unixSecondsOf(int64_t fileTime) {
    return floorDiv(fileTime - kFileTimeOfUnixEpoch, kFileTimeUnitsPerSecond);
}

// ---- the process zone -------------------------------------------------------------------

struct ZoneState {
    int64_t offsetSeconds = 0;  // local = UTC + offset
    bool daylight = false;
    std::string name;
};

// The C library's zone is one process-wide state; its own lock is invisible to the race
// checker, so every use here goes through this one.
std::mutex& zoneMutex() {
    static std::mutex mutex;
    return mutex;
}

// Picks up a changed TZ; the C library keeps its zone until asked again.
void refreshZone() {
    std::lock_guard<std::mutex> lock(zoneMutex());
    tzset();
}

// Reads the offset, daylight flag and zone name in force at one instant. It takes zoneMutex
// itself, so a caller must not already hold that lock.
bool zoneAt(int64_t unixSeconds, ZoneState* out) {
    const time_t t = static_cast<time_t>(unixSeconds);
    struct tm tm {};
    // Held until the zone name is copied: a later tzset may free it.
    std::lock_guard<std::mutex> lock(zoneMutex());
    if (localtime_r(&t, &tm) == nullptr) return false;
    out->offsetSeconds = tm.tm_gmtoff;
    out->daylight = tm.tm_isdst > 0;
    out->name = tm.tm_zone != nullptr ? tm.tm_zone : "";
    return true;
}

bool utcToLocal(int64_t utc, int64_t* local) {
    ZoneState zone;
    return zoneAt(unixSecondsOf(utc), &zone) &&
           shifted(utc, zone.offsetSeconds * kFileTimeUnitsPerSecond, local);
}

// For a local time that occurs twice the earlier offset wins; one in a gap moves forward.
bool localToUtc(int64_t local, int64_t* utc) {
    // The offset depends on the UTC instant being sought, so it is guessed by reading the local
    // time as UTC and then looked up again at the result. On the day New York moves from -5 h to
    // -4 h, 04:00 local is first given -5 h, making 09:00 UTC; the offset there is -4 h, so the
    // answer is 08:00 UTC.
    ZoneState guess, actual;
    int64_t candidate;
    if (!zoneAt(unixSecondsOf(local), &guess) ||
        !shifted(local, -guess.offsetSeconds * kFileTimeUnitsPerSecond, &candidate) ||
        !zoneAt(unixSecondsOf(candidate), &actual)) {
        return false;
    }
    if (actual.offsetSeconds == guess.offsetSeconds) {
        *utc = candidate;
        return true;
    }
    return shifted(local, -actual.offsetSeconds * kFileTimeUnitsPerSecond, utc);
}

struct Transition {
    bool found = false;
    int64_t unixSeconds = 0;
    // State at the last daily sample before the switch; ruleOf needs its offset.
    ZoneState before;
};

// What scanYear learns about one year: the first state seen of each kind and the first switch in
// each direction.
struct YearRules {
    ZoneState standard, daylight;
    bool hasStandard = false, hasDaylight = false;
    Transition toDaylight, toStandard;
};

// The first second at which the daylight flag differs from the one at lo.
int64_t findSwitch(int64_t lo, int64_t hi, bool daylightAtLo) {
    // Binary search in which lo keeps the old flag while hi has left it, so the loop ends with hi
    // on the first second after the switch. A day of 86400 s takes at most 17 halvings. A failed
    // lookup counts as a changed flag.
    while (hi - lo > 1) {
        const int64_t mid = lo + (hi - lo) / 2;
        ZoneState at;
        if (zoneAt(mid, &at) && at.daylight == daylightAtLo)
            lo = mid;
        else
            hi = mid;
    }
    return hi;
}

void noteState(const ZoneState& state, YearRules* rules) {
    if (state.daylight && !rules->hasDaylight) {
        rules->daylight = state;
        rules->hasDaylight = true;
    }
    if (!state.daylight && !rules->hasStandard) {
        rules->standard = state;
        rules->hasStandard = true;
    }
}

// Walks the year a day at a time to find its summer-time switches.
bool scanYear(int64_t year, YearRules* rules) {
    const int64_t start = daysFromCivil(year, 1, 1) * kSecondsPerDay;
    const int64_t end = daysFromCivil(year + 1, 1, 1) * kSecondsPerDay;
    ZoneState prev;
    if (!zoneAt(start, &prev)) return false;
    noteState(prev, rules);
    // The loop includes end, the first second of the next year, so that a switch during 31
    // December still falls between two samples.
    for (int64_t t = start + kSecondsPerDay; t <= end; t += kSecondsPerDay) {
        ZoneState cur;
        if (!zoneAt(t, &cur)) return false;
        noteState(cur, rules);
        if (cur.daylight != prev.daylight) {
            Transition& slot = cur.daylight ? rules->toDaylight : rules->toStandard;
            // Later switches in the same direction are ignored, since a Windows zone has room for
            // one rule each way.
            if (!slot.found) {
                slot.found = true;
                slot.unixSeconds = findSwitch(t - kSecondsPerDay, t, prev.daylight);
                slot.before = prev;
            }
        }
        prev = cur;
    }
    return true;
}

// A switch as a Windows recurring rule: month, weekday, week of the month (5 = last),
// local time of day in the regime before the switch.
SYSTEMTIME ruleOf(const Transition& tr) {
    // Uses the offset from before the switch: 2024-03-31 01:00 UTC with an earlier offset of 3600
    // s becomes 02:00 on a Sunday.
    const int64_t localSeconds = tr.unixSeconds + tr.before.offsetSeconds;
    SYSTEMTIME rule = fieldsOf(kFileTimeOfUnixEpoch + localSeconds * kFileTimeUnitsPerSecond);
    const unsigned day = rule.wDay;
    // A day among the last seven of its month is stored as week 5: for 31 March, 31 + 7 > 31. For
    // 10 March the result is (10 - 1) / 7 + 1 = 2.
    rule.wDay =
        static_cast<WORD>(day + 7 > daysInMonth(rule.wYear, rule.wMonth) ? 5 : (day - 1) / 7 + 1);
    // Year 0 marks a rule that recurs every year, which ruleInstant tests for. It is cleared only
    // now because daysInMonth needed the real year.
    rule.wYear = 0;
    rule.wMilliseconds = 0;
    return rule;
}

void copyName(const std::string& name, WCHAR (&target)[32]) {
    size_t i = 0;
    // Stops at 31 characters to leave room for the NUL. The cast keeps bytes above 127 from being
    // sign-extended.
    for (; i < name.size() && i < 31; ++i) target[i] = static_cast<unsigned char>(name[i]);
    target[i] = L'\0';
}

// A Windows bias has the opposite sign to an offset: 3600 s east of UTC gives -60. Seconds short
// of a whole minute are dropped.
LONG minutesWest(int64_t offsetSeconds) { return static_cast<LONG>(-offsetSeconds / 60); }

// ---- Windows zone rules -------------------------------------------------------------------

// The local file-time value at which a zone rule fires in the given year.
bool ruleInstant(const SYSTEMTIME& rule, int64_t year, int64_t* local) {
    // The month must be checked before it reaches daysInMonth, and the year limits keep the cast
    // to WORD exact.
    if (rule.wMonth < 1 || rule.wMonth > 12 || year < 1601 || year > 30827) return false;
    SYSTEMTIME at = rule;
    at.wYear = static_cast<WORD>(year);
    if (rule.wYear == 0) {
        if (rule.wDayOfWeek > 6 || rule.wDay < 1 || rule.wDay > 5) return false;
        const unsigned first = dayOfWeek(daysFromCivil(year, rule.wMonth, 1));
        // Finds the first matching weekday and adds whole weeks. March 2024 starts on a Friday
        // (5), so the second Sunday is 1 + (0 + 7 - 5) % 7 + 7 = 10. Week 5 can overrun the month,
        // and the loop then steps back a week at a time to the last match.
        unsigned day = 1 + (rule.wDayOfWeek + 7 - first) % 7 + (rule.wDay - 1u) * 7;
        while (day > daysInMonth(year, rule.wMonth)) day -= 7;
        at.wDay = static_cast<WORD>(day);
    }
    return valueOf(at, local);
}

bool localByZoneRules(const TIME_ZONE_INFORMATION& zone, int64_t utc, int64_t* local) {
    // Widened before adding, because the sum of two LONG values could overflow. A bias is what
    // must be added to local time to get UTC.
    const int64_t standardBias = (int64_t{zone.Bias} + zone.StandardBias) * kFileTimeUnitsPerMinute;
    const int64_t daylightBias = (int64_t{zone.Bias} + zone.DaylightBias) * kFileTimeUnitsPerMinute;
    // Month 0 means the zone has no daylight time; GetTimeZoneInformation leaves the dates that
    // way for such zones.
    if (zone.DaylightDate.wMonth == 0 || zone.StandardDate.wMonth == 0) {
        return shifted(utc, -standardBias, local);
    }
    const int64_t year = fieldsOf(utc).wYear;
    int64_t daylightStart, daylightEnd;
    if (!ruleInstant(zone.DaylightDate, year, &daylightStart) ||
        !ruleInstant(zone.StandardDate, year, &daylightEnd)) {
        return false;
    }
    // Each rule is written in the local time that applies before its switch, so the start uses the
    // standard bias and the end the daylight bias. With biases of 300 and 240 minutes, a 02:00
    // start is 07:00 UTC and a 02:00 end is 06:00 UTC.
    const int64_t startUtc = daylightStart + standardBias;
    const int64_t endUtc = daylightEnd + daylightBias;
    // When the start comes after the end, daylight time spans New Year, so the year's daylight
    // part lies outside the two switches instead of between them.
    const bool daylight = startUtc < endUtc ? (utc >= startUtc && utc < endUtc)
                                            : (utc >= startUtc || utc < endUtc);  // southern
    return shifted(utc, -(daylight ? daylightBias : standardBias), local);
}

// ---- clocks -----------------------------------------------------------------------------------

class SystemClock : public win32::Clock {
public:
    int64_t fileTimeNow() override {
        timespec ts{};
        clock_gettime(CLOCK_REALTIME, &ts);
        return kFileTimeOfUnixEpoch + ts.tv_sec * kFileTimeUnitsPerSecond + ts.tv_nsec / 100;
    }
    uint64_t tickCountMs() override {
        timespec ts{};
        // This clock also counts time spent suspended and is unaffected by changes to the wall
        // clock.
        clock_gettime(CLOCK_BOOTTIME, &ts);  // like Windows, counts from boot
        return static_cast<uint64_t>(ts.tv_sec) * 1000u +
               static_cast<uint64_t>(ts.tv_nsec) / 1000000u;
    }
    void sleepMs(DWORD ms) override {
        timespec request{static_cast<time_t>(ms / 1000), static_cast<long>(ms % 1000) * 1000000L};
        // nanosleep writes the time left back into request, so after a signal the loop sleeps only
        // the remainder.
        while (nanosleep(&request, &request) == -1 && errno == EINTR) {
        }
    }
};

// Null selects the system clock. The pointer is not owned and is never deleted here.
std::atomic<win32::Clock*> installedClock{nullptr};

// A test clock may be set anywhere; the calls below need a time inside the FILETIME range.
int64_t nowValue() {
    const int64_t now = win32::currentClock().fileTimeNow();
    return now < 0 ? 0 : now;
}

}  // namespace

namespace win32 {

ManualClock::ManualClock()
    : ManualClock((1704067200LL + kUnixEpochSecondsSince1601) * kFileTimeUnitsPerSecond) {}

ManualClock::ManualClock(int64_t fileTime, uint64_t tickMs)
    : fileTime_(fileTime), tickMs_(tickMs) {}

void ManualClock::setFileTime(int64_t fileTime) {
    std::lock_guard<std::mutex> lock(mutex_);
    fileTime_ = fileTime;
}

void ManualClock::setUnixSeconds(int64_t seconds) {
    // Takes no lock itself, because setFileTime locks mutex_ and a std::mutex cannot be locked
    // twice by one thread.
    setFileTime((seconds + kUnixEpochSecondsSince1601) * kFileTimeUnitsPerSecond);
}

void ManualClock::setTickCount(uint64_t tickMs) {
    std::lock_guard<std::mutex> lock(mutex_);
    tickMs_ = tickMs;
}

void ManualClock::advanceMs(uint64_t ms) {
    std::lock_guard<std::mutex> lock(mutex_);
    tickMs_ += ms;
    // The product may wrap, but the limit on ms is tested first and && then skips the addition, so
    // a wrapped product is never added. If the addition itself overflows, the wrapped sum left in
    // fileTime_ is replaced by the maximum.
    const uint64_t units = ms * static_cast<uint64_t>(kFileTimeUnitsPerMillisecond);
    const bool fits = ms <= static_cast<uint64_t>(kMaxFileTime / kFileTimeUnitsPerMillisecond) &&
                      !__builtin_add_overflow(fileTime_, static_cast<int64_t>(units), &fileTime_);
    if (!fits) fileTime_ = kMaxFileTime;
}

int64_t ManualClock::fileTimeNow() {
    std::lock_guard<std::mutex> lock(mutex_);
    return fileTime_;
}

uint64_t ManualClock::tickCountMs() {
    std::lock_guard<std::mutex> lock(mutex_);
    return tickMs_;
}

void ManualClock::sleepMs(DWORD ms) { advanceMs(ms); }

Clock& currentClock() {
    static SystemClock systemClock;
    // Pairs with the release store in setClock, so a thread that sees the new pointer also sees
    // the clock as it was set up before installation.
    Clock* clock = installedClock.load(std::memory_order_acquire);
    return clock != nullptr ? *clock : systemClock;
}

void setClock(Clock* clock) { installedClock.store(clock, std::memory_order_release); }

void resetClock() { setClock(nullptr); }

}  // namespace win32

// Keeps the low 32 bits, so 4294967296 ms reads as 0. Unsigned subtraction of two readings still
// gives the elapsed time across one wrap.
DWORD GetTickCount() { return static_cast<DWORD>(win32::currentClock().tickCountMs()); }

ULONGLONG GetTickCount64() { return win32::currentClock().tickCountMs(); }

void GetSystemTimeAsFileTime(LPFILETIME fileTime) {
    if (fileTime != nullptr) *fileTime = win32::valueToFileTime(static_cast<uint64_t>(nowValue()));
}

void GetSystemTime(LPSYSTEMTIME systemTime) {
    if (systemTime != nullptr) *systemTime = fieldsOf(nowValue());
}

void GetLocalTime(LPSYSTEMTIME localTime) {
    if (localTime == nullptr) return;
    refreshZone();
    // The call cannot report failure, so UTC fields are returned when no local time can be formed,
    // as with a clock at the start of 1601 in a zone west of UTC.
    const int64_t utc = nowValue();
    int64_t local;
    *localTime = fieldsOf(utcToLocal(utc, &local) ? local : utc);
}

void Sleep(DWORD milliseconds) { win32::currentClock().sleepMs(milliseconds); }

DWORD GetTimeZoneInformation(LPTIME_ZONE_INFORMATION zone) {
    if (zone == nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return TIME_ZONE_ID_INVALID;
    }
    refreshZone();
    const int64_t utc = nowValue();
    int64_t local;
    ZoneState current;
    YearRules rules;
    // The local time only selects the year to scan, so around New Year the rules are those of the
    // local year.
    if (!utcToLocal(utc, &local)) local = utc;
    if (!zoneAt(unixSecondsOf(utc), &current) || !scanYear(fieldsOf(local).wYear, &rules)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return TIME_ZONE_ID_INVALID;
    }
    *zone = TIME_ZONE_INFORMATION{};
    // A rule pair needs both kinds of state and a switch each way within the year. Otherwise the
    // offset in force now becomes the bias, and the dates stay zero.
    if (!rules.hasStandard || !rules.hasDaylight || !rules.toDaylight.found ||
        !rules.toStandard.found) {
        zone->Bias = minutesWest(current.offsetSeconds);
        copyName(current.name, zone->StandardName);
        copyName(current.name, zone->DaylightName);
        return TIME_ZONE_ID_UNKNOWN;
    }
    zone->Bias = minutesWest(rules.standard.offsetSeconds);
    // Relative to Bias: offsets of 3600 s standard and 7200 s daylight give a Bias of -60 and a
    // DaylightBias of -60. StandardBias stays 0.
    zone->DaylightBias = minutesWest(rules.daylight.offsetSeconds - rules.standard.offsetSeconds);
    copyName(rules.standard.name, zone->StandardName);
    copyName(rules.daylight.name, zone->DaylightName);
    zone->DaylightDate = ruleOf(rules.toDaylight);
    zone->StandardDate = ruleOf(rules.toStandard);
    return current.daylight ? TIME_ZONE_ID_DAYLIGHT : TIME_ZONE_ID_STANDARD;
}

BOOL FileTimeToSystemTime(const FILETIME* fileTime, LPSYSTEMTIME systemTime) {
    int64_t value;
    if (systemTime == nullptr || !readValue(fileTime, &value)) return invalidParameter();
    *systemTime = fieldsOf(value);
    return TRUE;
}

BOOL SystemTimeToFileTime(const SYSTEMTIME* systemTime, LPFILETIME fileTime) {
    int64_t value;
    if (systemTime == nullptr || fileTime == nullptr || !valueOf(*systemTime, &value)) {
        return invalidParameter();
    }
    *fileTime = win32::valueToFileTime(static_cast<uint64_t>(value));
    return TRUE;
}

BOOL FileTimeToLocalFileTime(const FILETIME* fileTime, LPFILETIME localFileTime) {
    int64_t utc, local;
    if (localFileTime == nullptr || !readValue(fileTime, &utc)) return invalidParameter();
    refreshZone();
    // The output is written only after success, so a failed call leaves it unchanged. The input
    // was copied into utc, so both pointers may name the same FILETIME.
    if (!utcToLocal(utc, &local)) return invalidParameter();
    *localFileTime = win32::valueToFileTime(static_cast<uint64_t>(local));
    return TRUE;
}

BOOL LocalFileTimeToFileTime(const FILETIME* localFileTime, LPFILETIME fileTime) {
    int64_t local, utc;
    if (fileTime == nullptr || !readValue(localFileTime, &local)) return invalidParameter();
    refreshZone();
    if (!localToUtc(local, &utc)) return invalidParameter();
    *fileTime = win32::valueToFileTime(static_cast<uint64_t>(utc));
    return TRUE;
}

BOOL SystemTimeToTzSpecificLocalTime(const TIME_ZONE_INFORMATION* zone,
                                     const SYSTEMTIME* universalTime, LPSYSTEMTIME localTime) {
    int64_t utc, local;
    if (universalTime == nullptr || localTime == nullptr || !valueOf(*universalTime, &utc)) {
        return invalidParameter();
    }
    bool converted;
    if (zone == nullptr) {
        refreshZone();
        converted = utcToLocal(utc, &local);
    } else {
        converted = localByZoneRules(*zone, utc, &local);
    }
    if (!converted) return invalidParameter();
    *localTime = fieldsOf(local);
    return TRUE;
}

BOOL FileTimeToDosDateTime(const FILETIME* fileTime, WORD* fatDate, WORD* fatTime) {
    int64_t value;
    if (fatDate == nullptr || fatTime == nullptr || !readValue(fileTime, &value)) {
        return invalidParameter();
    }
    const SYSTEMTIME st = fieldsOf(value);
    // The year has seven bits, 0 to 127 counted from 1980. 2024-03-10 packs to (44 << 9) | (3 <<
    // 5) | 10 = 0x586A, and 13:45:31 to (13 << 11) | (45 << 5) | 15 = 0x6DAF, which loses the odd
    // second.
    if (st.wYear < 1980 || st.wYear > 2107) return invalidParameter();
    *fatDate = static_cast<WORD>(((st.wYear - 1980) << 9) | (st.wMonth << 5) | st.wDay);
    *fatTime = static_cast<WORD>((st.wHour << 11) | (st.wMinute << 5) | (st.wSecond / 2));
    return TRUE;
}

BOOL DosDateTimeToFileTime(WORD fatDate, WORD fatTime, LPFILETIME fileTime) {
    // The bit fields can hold impossible values, such as month 15, day 0 or second 62. They are
    // unpacked unchecked, and SystemTimeToFileTime refuses them along with a null fileTime.
    SYSTEMTIME st{};
    st.wYear = static_cast<WORD>(1980 + (fatDate >> 9));
    st.wMonth = static_cast<WORD>((fatDate >> 5) & 0x0F);
    st.wDay = static_cast<WORD>(fatDate & 0x1F);
    st.wHour = static_cast<WORD>(fatTime >> 11);
    st.wMinute = static_cast<WORD>((fatTime >> 5) & 0x3F);
    st.wSecond = static_cast<WORD>((fatTime & 0x1F) * 2);
    return SystemTimeToFileTime(&st, fileTime);
}

LONG CompareFileTime(const FILETIME* first, const FILETIME* second) {
    // Joined into one value so that the high half outweighs the low. Values with the top bit set
    // are compared too, unlike in the conversions.
    const uint64_t a = win32::fileTimeToValue(*first);
    const uint64_t b = win32::fileTimeToValue(*second);
    return a < b ? -1 : (a > b ? 1 : 0);
}
