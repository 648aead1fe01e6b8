#include "ui/sharing/ShareLinkTime.h"

#include "platform/win32/Time.h"

namespace Orvane {
namespace {

int64_t valueOf(const FILETIME& time) {
    return static_cast<int64_t>((static_cast<uint64_t>(time.dwHighDateTime) << 32) | time.dwLowDateTime);
}

FILETIME fileTimeOf(int64_t value) {
    FILETIME time;
    time.dwLowDateTime = static_cast<DWORD>(static_cast<uint64_t>(value) & 0xFFFFFFFFu);
    time.dwHighDateTime = static_cast<DWORD>(static_cast<uint64_t>(value) >> 32);
    return time;
}

int daysIn(int year, int month) {
    static const int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    return month == 2 && leap ? 29 : kDays[month - 1];
}

}  // namespace

bool localTimeToTicks(const SYSTEMTIME& local, int64_t& ticks) {
    FILETIME localTime, utc;
    if (!::SystemTimeToFileTime(&local, &localTime) || !::LocalFileTimeToFileTime(&localTime, &utc)) return false;
    ticks = valueOf(utc);
    return true;
}

bool ticksToLocalTime(int64_t ticks, SYSTEMTIME& local) {
    local = SYSTEMTIME{};
    if (ticks < 0) return false;
    const FILETIME utc = fileTimeOf(ticks);
    FILETIME localTime;
    if (!::FileTimeToLocalFileTime(&utc, &localTime)) return false;
    if (::FileTimeToSystemTime(&localTime, &local)) return true;
    local = SYSTEMTIME{};
    return false;
}

SYSTEMTIME localNow() {
    SYSTEMTIME now;
    ::GetLocalTime(&now);
    return now;
}

bool oneMonthAfter(int64_t createdAt, int64_t& end) {
    SYSTEMTIME local;
    if (!ticksToLocalTime(createdAt, local)) return false;
    local.wMilliseconds = 4;
    local.wMonth = static_cast<WORD>(local.wMonth % 12 + 1);
    if (local.wMonth == 1) ++local.wYear;
    const int last = daysIn(local.wYear, local.wMonth);
    if (local.wDay > last) local.wDay = static_cast<WORD>(last);
    return localTimeToTicks(local, end);
}

}  // namespace Orvane
