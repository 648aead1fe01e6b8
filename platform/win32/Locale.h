#pragma once
// Language and locale ids. The user's interface language is a setting: a test may set it,
// else the environment variable ORVANE_UI_LANGUAGE (a decimal LANGID such as "2052")
// names it, else LANG decides: "zh..." gives 2052 (Chinese, PRC), anything else 2057
// (English, United Kingdom). Each thread has its own locale, starting from the user's
// language. Thread-safe.
#include "platform/win32/Types.h"

typedef WORD LANGID;
typedef DWORD LCID;

#define MAKELANGID(primary, sub) ((LANGID)((((WORD)(sub)) << 10) | (WORD)(primary)))
#define PRIMARYLANGID(lang) ((WORD)(lang) & 0x3ff)
#define SUBLANGID(lang) ((WORD)(lang) >> 10)
#define SORT_DEFAULT 0x0
#define MAKELCID(lang, sort) ((DWORD)((((DWORD)((WORD)(sort))) << 16) | ((DWORD)((WORD)(lang)))))
#define LANGIDFROMLCID(lcid) ((LANGID)(lcid))

#define LANG_NEUTRAL 0x00
#define LANG_CHINESE 0x04
#define LANG_ENGLISH 0x09
#define SUBLANG_DEFAULT 0x01
#define SUBLANG_CHINESE_SIMPLIFIED 0x02
#define SUBLANG_ENGLISH_US 0x01
#define SUBLANG_ENGLISH_UK 0x02

LANGID GetUserDefaultUILanguage();
LANGID GetSystemDefaultUILanguage();
LANGID GetUserDefaultLangID();
LANGID GetSystemDefaultLangID();
LCID GetUserDefaultLCID();
LCID GetThreadLocale();
// Sets the calling thread's locale; FALSE (ERROR_INVALID_PARAMETER) for a zero locale.
BOOL SetThreadLocale(LCID locale);

namespace win32 {

// Test hook: the user's interface language from now on; 0 returns to the setting.
void setUserDefaultUILanguage(LANGID language);

}  // namespace win32
