/*
 * Produces the backup panel's language texts, rich-text markup and readable durations.
 * formatBackupDuration picks the units by size and joins pieces made by amount, which fetches the
 * unit word through panelText.
 */
#include "ui/transfers/BackupPanelText.h"

#include "foundation/LangText.h"

namespace Orvane {
namespace {

// The leading blank lets the pieces be joined without a separator.
std::wstring amount(int64_t value, const wchar_t* unitKey) {
    return L" " + std::to_wstring(value) + L" " + panelText(unitKey);
}

}  // namespace

std::wstring panelText(const wchar_t* key) { return globalLangText().getCommonText(key); }

std::wstring makeRichText(bool large, const std::wstring& text, const std::wstring& colour) {
    return std::wstring(large ? L"{f 13}" : L"{f 12}") + L"{c " + colour + L"}" + text + L"{/c}{/f}";
}

std::wstring formatBackupDuration(int64_t seconds, bool capAt30Days) {
    const wchar_t* second = L"fullbackup_time_description_second";
    const wchar_t* minute = L"fullbackup_time_description_minute";
    const wchar_t* hour = L"fullbackup_time_description_hour";
    if (seconds < 0) return L" - -";
    if (seconds == 0) return L" " + panelText(L"fullbackup_time_description_onesecond");
    if (seconds < 60) return amount(seconds, second);
    if (seconds < 3600) {
        const int64_t minutes = seconds / 60;
        const int64_t rest = seconds - 60 * minutes;
        // A zero remainder is dropped: 125 gives 2 minutes 5 seconds, 120 just 2 minutes.
        return amount(minutes, minute) + (rest > 0 ? amount(rest, second) : L"");
    }
    if (seconds < 86400) {
        const int64_t hours = seconds / 3600;
        const int64_t minutes = (seconds - 3600 * hours) / 60;
        // Seconds are cut off, not rounded: 3700 gives 1 hour 1 minute.
        return amount(hours, hour) + (minutes > 0 ? amount(minutes, minute) : L"");
    }
    const int64_t days = seconds / 86400;
    if (capAt30Days && days >= 30) return L" 30" + panelText(L"fullbackup_time_decription_moreday");
    const int64_t hours = (seconds - 86400 * days) / 3600;
    const int64_t minutes = (seconds - 3600 * (24 * days + hours)) / 60;
    // From one day on, zero hours and minutes are still written: 86400 reads 1 day 0 hours 0
    // minutes, and 90061 reads 1 day 1 hour 1 minute.
    return amount(days, L"fullbackup_time_description_day") + amount(hours, hour) + amount(minutes, minute);
}

}  // namespace Orvane
