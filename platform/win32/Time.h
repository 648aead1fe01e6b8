#pragma once
// Time calls of the Win32 stand-in: clocks, FILETIME/SYSTEMTIME/DOS conversions and the
// time zone of the process (the TZ environment variable, else the system zone).
//
// Every call reads time through the current win32::Clock, so tests can replace the real
// clock with a ManualClock and never sleep. Local-time conversions apply the zone's real
// rules for the instant converted (summer time included). Failing calls return FALSE
// (or TIME_ZONE_ID_INVALID) and set the last error to ERROR_INVALID_PARAMETER.
// All calls are thread-safe.
#include <cstdint>
#include <mutex>

#include "platform/win32/Types.h"

struct TIME_ZONE_INFORMATION {
    LONG Bias;  // minutes, UTC = local + Bias (standard time)
    WCHAR StandardName[32];
    SYSTEMTIME StandardDate;  // when standard time starts, in local daylight time
    LONG StandardBias;
    WCHAR DaylightName[32];
    SYSTEMTIME DaylightDate;  // when daylight time starts, in local standard time
    LONG DaylightBias;
};
typedef TIME_ZONE_INFORMATION* LPTIME_ZONE_INFORMATION;

#define TIME_ZONE_ID_UNKNOWN 0u
#define TIME_ZONE_ID_STANDARD 1u
#define TIME_ZONE_ID_DAYLIGHT 2u
#define TIME_ZONE_ID_INVALID 0xFFFFFFFFu

namespace win32 {

// The distances between the FILETIME epoch (1601-01-01 UTC) and the Unix epoch.
constexpr int64_t kFileTimeOfUnixEpoch = 116444736000000000LL;
constexpr int64_t kUnixEpochSecondsSince1601 = 11644473600LL;
constexpr int64_t kUnixEpochMillisecondsSince1601 = 11644473600000LL;
constexpr int64_t kFileTimeUnitsPerSecond = 10000000LL;
constexpr int64_t kFileTimeUnitsPerMillisecond = 10000LL;
constexpr int64_t kFileTimeUnitsPerMinute = 600000000LL;

// FILETIME <-> 64-bit value.
uint64_t fileTimeToValue(const FILETIME& ft);
FILETIME valueToFileTime(uint64_t value);

// The time source of the stand-in. Implementations must be thread-safe.
class Clock {
public:
    virtual ~Clock() = default;
    // Wall time as a FILETIME value (UTC, 100 ns units since 1601).
    virtual int64_t fileTimeNow() = 0;
    // Milliseconds since an arbitrary start, never going back.
    virtual uint64_t tickCountMs() = 0;
    virtual void sleepMs(DWORD ms) = 0;
};

// A clock that moves only when told to. sleepMs advances it at once. Thread-safe.
class ManualClock : public Clock {
public:
    // Starts at 2024-01-01 00:00:00 UTC with a tick count of 0.
    ManualClock();
    explicit ManualClock(int64_t fileTime, uint64_t tickMs = 0);

    void setFileTime(int64_t fileTime);
    void setUnixSeconds(int64_t seconds);
    void setTickCount(uint64_t tickMs);
    // Moves both the wall time and the tick count forward.
    void advanceMs(uint64_t ms);

    int64_t fileTimeNow() override;
    uint64_t tickCountMs() override;
    void sleepMs(DWORD ms) override;

private:
    std::mutex mutex_;
    int64_t fileTime_;
    uint64_t tickMs_;
};

// The clock every time call uses; the real one until setClock. The caller keeps ownership
// and must keep the clock alive until resetClock or the next setClock.
Clock& currentClock();
void setClock(Clock* clock);
void resetClock();

}  // namespace win32

DWORD GetTickCount();  // wraps after 49.7 days, as on Windows
ULONGLONG GetTickCount64();
void GetSystemTime(LPSYSTEMTIME systemTime);
void GetLocalTime(LPSYSTEMTIME localTime);
void GetSystemTimeAsFileTime(LPFILETIME fileTime);
void Sleep(DWORD milliseconds);

// Describes the process zone with the rules of the current year; TIME_ZONE_ID_UNKNOWN for
// a zone without daylight time, TIME_ZONE_ID_INVALID when the zone cannot be read.
DWORD GetTimeZoneInformation(LPTIME_ZONE_INFORMATION zone);

// Fails for values >= 0x8000000000000000.
BOOL FileTimeToSystemTime(const FILETIME* fileTime, LPSYSTEMTIME systemTime);
// Fails for fields out of range (wDayOfWeek is ignored) or years before 1601.
BOOL SystemTimeToFileTime(const SYSTEMTIME* systemTime, LPFILETIME fileTime);
// Both fail when the result would fall before 1601 or past the FILETIME range.
BOOL FileTimeToLocalFileTime(const FILETIME* fileTime, LPFILETIME localFileTime);
BOOL LocalFileTimeToFileTime(const FILETIME* localFileTime, LPFILETIME fileTime);
// zone nullptr: the process zone with its full rules; otherwise the zone's Windows rules.
BOOL SystemTimeToTzSpecificLocalTime(const TIME_ZONE_INFORMATION* zone,
                                     const SYSTEMTIME* universalTime, LPSYSTEMTIME localTime);
// DOS dates cover 1980 to 2107 with two-second steps; no zone conversion is made.
BOOL FileTimeToDosDateTime(const FILETIME* fileTime, WORD* fatDate, WORD* fatTime);
BOOL DosDateTimeToFileTime(WORD fatDate, WORD fatTime, LPFILETIME fileTime);
// -1, 0 or 1, comparing the values unsigned. Both pointers must be valid.
LONG CompareFileTime(const FILETIME* first, const FILETIME* second);
