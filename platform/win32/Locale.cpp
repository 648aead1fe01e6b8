#include "platform/win32/Locale.h"

#include <atomic>
#include <cstdlib>
#include <cstring>

#include "platform/win32/LastError.h"

namespace {

constexpr LANGID kChinese = 2052;
constexpr LANGID kEnglishUk = 2057;

std::atomic<LANGID> g_uiLanguage{0};
thread_local LCID t_threadLocale = 0;

LANGID languageFromSetting() {
    if (const char* value = std::getenv("ORVANE_UI_LANGUAGE")) {
        char* end = nullptr;
        unsigned long id = std::strtoul(value, &end, 10);
        if (*value && !*end && id > 0 && id <= 0xFFFF) return static_cast<LANGID>(id);
    }
    const char* lang = std::getenv("LANG");
    return lang && std::strncmp(lang, "zh", 2) == 0 ? kChinese : kEnglishUk;
}

}  // namespace

LANGID GetUserDefaultUILanguage() {
    LANGID set = g_uiLanguage.load();
    return set ? set : languageFromSetting();
}

LANGID GetSystemDefaultUILanguage() { return GetUserDefaultUILanguage(); }
LANGID GetUserDefaultLangID() { return GetUserDefaultUILanguage(); }
LANGID GetSystemDefaultLangID() { return GetUserDefaultUILanguage(); }
LCID GetUserDefaultLCID() { return MAKELCID(GetUserDefaultLangID(), SORT_DEFAULT); }

LCID GetThreadLocale() { return t_threadLocale ? t_threadLocale : GetUserDefaultLCID(); }

BOOL SetThreadLocale(LCID locale) {
    if (LANGIDFROMLCID(locale) == 0) return win32::failWith(ERROR_INVALID_PARAMETER);
    t_threadLocale = locale;
    return TRUE;
}

namespace win32 {

void setUserDefaultUILanguage(LANGID language) { g_uiLanguage.store(language); }

}  // namespace win32
