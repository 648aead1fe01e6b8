#pragma once
// Texts of the backup panel: the kit's rich-text markup of one font size and colour, and
// durations in days, hours, minutes and seconds with the language's unit words. Every
// duration text begins with one blank. Safe from any thread.
#include <cstdint>
#include <string>

namespace Orvane {

// "{f 13}" (large) or "{f 12}", then "{c colour}", the text and "{/c}{/f}".
std::wstring makeRichText(bool large, const std::wstring& text, const std::wstring& colour);

// seconds < 0 gives " - -"; with capAt30Days, 30 days or more give " 30" and the
// "more days" text.
std::wstring formatBackupDuration(int64_t seconds, bool capAt30Days);

// The COMMON text of a key in the process language.
std::wstring panelText(const wchar_t* key);

}  // namespace Orvane
