#pragma once
// Bounds-checked memory and string functions. Every function takes the size of its target
// and never writes past it. Results: 0 on success, EINVAL for a null pointer or a zero
// size, ERANGE when the source does not fit (the target is then emptied or zeroed).
#include <cstdarg>
#include <cstddef>

#define BOUNDSAFE_TRUNCATE (static_cast<size_t>(-1))

extern "C" {

int memcpy_s(void* dest, size_t destSize, const void* src, size_t count);
int memmove_s(void* dest, size_t destSize, const void* src, size_t count);
int memset_s(void* dest, size_t destSize, int value, size_t count);
int strcpy_s(char* dest, size_t destSize, const char* src);
int wcscpy_s(wchar_t* dest, size_t destSize, const wchar_t* src);
int strncpy_s(char* dest, size_t destSize, const char* src, size_t count);
int wcsncpy_s(wchar_t* dest, size_t destSize, const wchar_t* src, size_t count);
int strcat_s(char* dest, size_t destSize, const char* src);
int wcscat_s(wchar_t* dest, size_t destSize, const wchar_t* src);

// Truncating formatters: write at most min(destSize - 1, count) characters and a NUL.
// Return the number of characters written, or -1 when the text was cut (errno ERANGE) or
// on an encoding error (errno EILSEQ). count may be BOUNDSAFE_TRUNCATE for "as much as
// fits". Formats use the Windows dialect (FormatDialect.h): in the wide ones "%s" takes a
// wide string. Narrow and wide arguments convert to each other as UTF-8.
int vsnprintf_s(char* dest, size_t destSize, size_t count, const char* format, va_list args);
int snprintf_s(char* dest, size_t destSize, size_t count, const char* format, ...)
    __attribute__((format(printf, 4, 5)));
int vswprintf_s(wchar_t* dest, size_t destSize, size_t count, const wchar_t* format,
                va_list args);
int swprintf_s(wchar_t* dest, size_t destSize, size_t count, const wchar_t* format, ...);

}  // extern "C"
