#pragma once
// Free helpers of the backup engine: the next start of a backup period, id lists for SQL
// IN clauses and the number parsing of schedule texts. Stateless and thread-safe; time is
// read through the Win32 layer's clock, so tests can fix "now".
#include <cstdint>
#include <list>
#include <set>
#include <string>

#include "backup/storage/VaultineExport.h"

// Period types of a backup task.
enum VaultinePeriodType {
    VAULTINE_PERIOD_INTERVAL = 0,  // every 600 s after the last run
    VAULTINE_PERIOD_DAILY = 1,
    VAULTINE_PERIOD_WEEKLY = 2,
    VAULTINE_PERIOD_MONTHLY = 3,
};

// nextStart (time_t seconds) of a period. The schedule is "D_HH:MM": D the weekday
// (0 Sunday) of a weekly or the day of month of a monthly period, ignored when daily.
// Type 0 and any unknown type give now + 600 s. The result is never before now.
VAULTINE_API void computeNextStart(int periodType, const std::wstring& schedule,
                                   int64_t& nextStart);

namespace Vaultine {

// Milliseconds since 1970-01-01 UTC, read through the Win32 layer's clock.
VAULTINE_API int64_t currentTimeMs();
// Seconds since 1970-01-01 UTC (time_t), read the same way.
VAULTINE_API int64_t currentTimeSeconds();

// "1,2,3" in container order; "" for an empty container.
VAULTINE_API std::string joinIds(const std::list<int64_t>& ids);
VAULTINE_API std::string joinIds(const std::set<int64_t>& ids);

// The leading decimal number of a text (white space and sign allowed), as _wtoi reads
// it: 0 without digits, saturated at the int limits.
VAULTINE_API int wtoi(const std::wstring& text);

// The decimal number at the start of a text (leading white space and sign allowed), read
// with a wide string stream: 0 when the text holds no number or one out of range.
VAULTINE_API int64_t parseInt64(const std::wstring& text);

// printf into a buffer of capacity wide characters (terminator included): longer results
// are cut, as with a fixed array. Wide "%s" takes a wide string.
VAULTINE_API std::wstring formatFixedW(size_t capacity, const wchar_t* format, ...);

}  // namespace Vaultine
