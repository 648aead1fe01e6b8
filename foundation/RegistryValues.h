#pragma once
// The values the deliverables share under one registry key: the install folder
// ("AppPath"), the last user ("UserID"), the main window ("hWnd") and the installed
// version ("MainVersion"). Every value is REG_SZ; numbers are unsigned decimal text.
// Stateless and thread-safe; results are Win32 registry codes (0 success). Nothing logs.
#include <string>

#include "platform/win32/Registry.h"

// The key, opened without a view flag, under HKEY_LOCAL_MACHINE or HKEY_CURRENT_USER.
constexpr const wchar_t SettingKey[] = L"SOFTWARE\\Korvath\\OrvaneApp\\Orvane\\Setting";

// Appends the value's text (up to its first NUL) to text on success; text is left as it
// was on failure. The value's type is not checked.
LONG readRegString(HKEY root, const std::wstring& subKey, const std::wstring& valueName,
                   std::wstring& text);

// Reads an unsigned decimal value under HKEY_CURRENT_USER (leading blanks skipped, digits
// up to the first other character, kept modulo 2^32). A text that does not start with a
// digit leaves number unchanged but still answers 0.
LONG readRegNumber(const std::wstring& subKey, const std::wstring& valueName, DWORD& number);

// Writes number as unsigned decimal REG_SZ under HKEY_CURRENT_USER, creating the key.
// A 64-bit id is stored by its low 32 bits: pass static_cast<DWORD>(id).
LONG writeRegNumber(const std::wstring& subKey, const std::wstring& valueName, DWORD number);

// The last user's id from "UserID"; 0 (no user known) when absent or unreadable.
DWORD getUserID();

// The install folder from "AppPath" (HKEY_LOCAL_MACHINE first), "/" turned into "\" and
// ending in "\"; empty when neither root holds it. An empty value stays empty.
std::wstring getAppPath();
