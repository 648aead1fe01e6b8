#include "backup/storage/VaultineUtility.h"

#include <climits>
#include <cstdarg>
#include <sstream>

#include "foundation/StrUtil.h"
#include "platform/win32/Time.h"

namespace {

const int64_t kSecondsPerDay = 86400;
const int64_t kSecondsPerWeek = 604800;
const int64_t kIntervalSeconds = 600;

// A local calendar date.
struct LocalDate {
    int year;
    int month;  // 1..12
    int day;    // 1..31
    int weekday;  // 0 Sunday
};

// Days since 1970-01-01 of a proleptic Gregorian date.
int64_t daysFromCivil(int year, int month, int day) {
    year -= month <= 2;
    const int64_t era = (year >= 0 ? year : year - 399) / 400;
    const int64_t yearOfEra = year - era * 400;
    const int64_t dayOfYear = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
    const int64_t dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    return era * 146097 + dayOfEra - 719468;
}

bool isLeapYear(int year) {
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

int daysInMonth(int year, int month) {
    static const int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month == 2 && isLeapYear(year) ? 29 : kDays[month - 1];
}

int64_t fileTimeToUnix(const FILETIME& ft) {
    return static_cast<int64_t>(win32::fileTimeToValue(ft)) / win32::kFileTimeUnitsPerSecond -
           win32::kUnixEpochSecondsSince1601;
}

FILETIME unixToFileTime(int64_t seconds) {
    return win32::valueToFileTime(static_cast<uint64_t>(
        (seconds + win32::kUnixEpochSecondsSince1601) * win32::kFileTimeUnitsPerSecond));
}

LocalDate localDateOf(int64_t unixSeconds) {
    FILETIME utc = unixToFileTime(unixSeconds);
    FILETIME local;
    SYSTEMTIME fields{};
    if (!FileTimeToLocalFileTime(&utc, &local) || !FileTimeToSystemTime(&local, &fields)) {
        FileTimeToSystemTime(&utc, &fields);
    }
    return LocalDate{fields.wYear, fields.wMonth, fields.wDay, fields.wDayOfWeek};
}

// time_t of a local wall time given as seconds since 1970-01-01 00:00 local.
int64_t unixOfLocalSeconds(int64_t localSeconds) {
    FILETIME local = unixToFileTime(localSeconds);
    FILETIME utc;
    if (!LocalFileTimeToFileTime(&local, &utc)) {
        return localSeconds;
    }
    return fileTimeToUnix(utc);
}

// "D_HH:MM" read as _wtoi reads each piece; missing pieces count as 0.
struct Schedule {
    int day = 0;
    int hours = 0;
    int minutes = 0;
};

Schedule parseSchedule(const std::wstring& text) {
    Schedule schedule;
    const size_t separator = text.find(L'_');
    if (separator == std::wstring::npos) {
        schedule.day = Vaultine::wtoi(text);
        return schedule;
    }
    schedule.day = Vaultine::wtoi(text.substr(0, separator));
    if (separator + 1 < text.size()) {
        schedule.hours = Vaultine::wtoi(text.substr(separator + 1, 2));
    }
    if (separator + 4 < text.size()) {
        schedule.minutes = Vaultine::wtoi(text.substr(separator + 4, 2));
    }
    return schedule;
}

// The run time on day `day` (clamped to the month) of the given month.
int64_t monthlyStart(int year, int month, int day, const Schedule& schedule) {
    const int clamped = day < 1 ? 1 : (day > daysInMonth(year, month) ? daysInMonth(year, month) : day);
    const int64_t localSeconds = daysFromCivil(year, month, clamped) * kSecondsPerDay +
                                 schedule.hours * 3600LL + schedule.minutes * 60LL;
    return unixOfLocalSeconds(localSeconds);
}

int64_t firstCandidate(int periodType, const Schedule& schedule, const LocalDate& today) {
    if (periodType == VAULTINE_PERIOD_MONTHLY) {
        return monthlyStart(today.year, today.month, schedule.day, schedule);
    }
    int64_t days = daysFromCivil(today.year, today.month, today.day);
    if (periodType == VAULTINE_PERIOD_WEEKLY) {
        days += schedule.day - today.weekday;
    }
    return unixOfLocalSeconds(days * kSecondsPerDay + schedule.hours * 3600LL +
                              schedule.minutes * 60LL);
}

int64_t nextMonthlyStart(int64_t previous, const Schedule& schedule) {
    LocalDate date = localDateOf(previous);
    if (++date.month > 12) {
        date.month = 1;
        ++date.year;
    }
    return monthlyStart(date.year, date.month, schedule.day, schedule);
}

template <typename Container>
std::string joinAll(const Container& ids) {
    std::string text;
    for (int64_t id : ids) {
        if (!text.empty()) {
            text += ',';
        }
        text += std::to_string(id);
    }
    return text;
}

}  // namespace

void computeNextStart(int periodType, const std::wstring& schedule, int64_t& nextStart) {
    const int64_t now = Vaultine::currentTimeSeconds();
    if (periodType != VAULTINE_PERIOD_DAILY && periodType != VAULTINE_PERIOD_WEEKLY &&
        periodType != VAULTINE_PERIOD_MONTHLY) {
        // An unknown type could never advance; it runs as the interval type does.
        nextStart = now + kIntervalSeconds;
        return;
    }
    const Schedule parsed = parseSchedule(schedule);
    nextStart = firstCandidate(periodType, parsed, localDateOf(now));
    while (nextStart < now) {
        if (periodType == VAULTINE_PERIOD_DAILY) {
            nextStart += kSecondsPerDay;
        } else if (periodType == VAULTINE_PERIOD_WEEKLY) {
            nextStart += kSecondsPerWeek;
        } else {
            nextStart = nextMonthlyStart(nextStart, parsed);
        }
    }
}

namespace Vaultine {

int64_t currentTimeMs() {
    FILETIME now;
    GetSystemTimeAsFileTime(&now);
    return static_cast<int64_t>(win32::fileTimeToValue(now)) /
               win32::kFileTimeUnitsPerMillisecond -
           win32::kUnixEpochMillisecondsSince1601;
}

int64_t currentTimeSeconds() { return currentTimeMs() / 1000; }

std::string joinIds(const std::list<int64_t>& ids) {
    return joinAll(ids);
}

std::string joinIds(const std::set<int64_t>& ids) {
    return joinAll(ids);
}

int wtoi(const std::wstring& text) {
    const int64_t value = wstringToInt64(text);
    if (value > INT_MAX) {
        return INT_MAX;
    }
    return value < INT_MIN ? INT_MIN : static_cast<int>(value);
}

int64_t parseInt64(const std::wstring& text) {
    std::wistringstream in(text);
    int64_t value = 0;
    if (!(in >> value)) {
        return 0;
    }
    return value;
}

std::wstring formatFixedW(size_t capacity, const wchar_t* format, ...) {
    if (capacity == 0 || !format) {
        return std::wstring();
    }
    va_list args;
    va_start(args, format);
    std::wstring text = formatWStringV(format, args);
    va_end(args);
    if (text.size() > capacity - 1) {
        text.resize(capacity - 1);
    }
    return text;
}

}  // namespace Vaultine
