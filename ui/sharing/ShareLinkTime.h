#pragma once
// Link validity times: signed counts of 100-nanosecond units since 1601 UTC (FILETIME
// scale) and their local calendar form, converted with the process zone's full rules
// (standard and summer time). Any thread.
#include <cstdint>

#include "platform/win32/Types.h"

namespace Orvane {

constexpr int64_t kLinkTicksPerDay = 864000000000LL;

// Local calendar time -> ticks; false when the zone or the date cannot be read.
bool localTimeToTicks(const SYSTEMTIME& local, int64_t& ticks);
// Ticks -> local calendar time; false (and a zero date) when it cannot be converted.
bool ticksToLocalTime(int64_t ticks, SYSTEMTIME& local);
// The local time now.
SYSTEMTIME localNow();
// One calendar month after the creation time, at its local time of day with milliseconds
// 4; a day the next month lacks becomes that month's last day. False when unconvertible.
bool oneMonthAfter(int64_t createdAt, int64_t& end);

}  // namespace Orvane
