#pragma once
// String, formatting and conversion utilities shared by the whole program.
// All functions are free, stateless and safe to call from any thread. None throws for
// bad input: a failed conversion or format gives an empty text.
#include <cstdarg>
#include <cstdint>
#include <string>
#include <vector>

// Code-page conversions. Each converts up to the first NUL; empty input or any failure
// gives an empty text. "ANSI" is the process's ANSI code page (GetACP); characters it
// cannot show become its default character.
std::wstring ansiToWide(const std::string& text);
std::string wideToAnsi(const std::wstring& text);
std::wstring utf8ToWide(const std::string& text);
std::string wideToUtf8(const std::wstring& text);

// Replaces every non-overlapping occurrence, scanning on after each inserted text.
// An empty search text changes nothing.
std::wstring replaceAll(const std::wstring& text, const std::wstring& search,
                        const std::wstring& replacement);

// The text without a leading prefix / trailing suffix; unchanged when either is empty or
// the text does not start / end with it.
std::wstring removePrefix(const std::wstring& text, const std::wstring& prefix);
std::wstring removeSuffix(const std::wstring& text, const std::wstring& suffix);

// printf-style formatting into a string. Formats follow the Windows dialect: "%I64d" and
// friends work, and in a WIDE format "%s"/"%c" take wide arguments ("%S"/"%C"/"%hs" take
// narrow ones). The result is empty on an encoding error or past 1 MiB characters.
std::string formatString(const char* format, ...) __attribute__((format(printf, 1, 2)));
std::string formatStringV(const char* format, va_list args);
std::wstring formatWString(const wchar_t* format, ...);
std::wstring formatWStringV(const wchar_t* format, va_list args);

// Only the 26 ASCII letters change case.
std::wstring toLowerAscii(const std::wstring& text);
std::wstring toUpperAscii(const std::wstring& text);

// Appends the pieces between separators to list, always including the (possibly empty)
// last piece. The separator must not be empty; an empty one appends the text whole.
void splitString(const std::wstring& text, std::vector<std::wstring>& list,
                 const std::wstring& separator);

// A new random (version 4) UUID: 36 lower-case hex characters in 8-4-4-4-12 groups.
std::wstring newUuidString();

// An 8-character share-link access code holding at least one digit, one letter and one of
// "-+.!@#$^&*", drawn from the kernel's random source. Empty only if that source fails.
std::wstring generateAccessCode();

// The text without white space at either end.
std::wstring trimmed(const std::wstring& text);

// Human-readable size: "- -" when negative, "<n> B" below 1 KB, else two decimals and
// " KB", " MB", " GB" or " TB" (1 KB = 1024 bytes).
std::wstring formatFileSize(int64_t size);

// Decimal text of a value in the "C" locale (no grouping); bools are "1" and "0"; text
// stays as it is.
std::wstring toWString(int value);
std::wstring toWString(unsigned int value);
std::wstring toWString(long value);
std::wstring toWString(unsigned long value);
std::wstring toWString(long long value);
std::wstring toWString(unsigned long long value);
std::wstring toWString(bool value);
std::wstring toWString(const std::wstring& value);
std::wstring toWString(const wchar_t* value);  // without it a literal would pick bool

// The reverse of toWString: reads a leading number (after optional white space) in the
// "C" locale. Returns false, leaving value untouched, when there is no number or it does
// not fit; a bool accepts only 0 and 1. Text is taken unchanged.
bool fromWString(const std::wstring& text, int& value);
bool fromWString(const std::wstring& text, unsigned int& value);
bool fromWString(const std::wstring& text, long& value);
bool fromWString(const std::wstring& text, long long& value);
bool fromWString(const std::wstring& text, bool& value);
bool fromWString(const std::wstring& text, std::wstring& value);

// Leading decimal number of a wide text (optional white space and sign first); 0 when
// there is none; saturates at the int64 limits.
int64_t wstringToInt64(const std::wstring& text);
