#pragma once
// Code-page conversions between narrow text and wide text (wchar_t holds Unicode code
// points). CP_UTF8 is built in; any other code page ("1252", "936", ...) goes through
// iconv. The ANSI code page (CP_ACP, CP_OEMCP, CP_THREAD_ACP) is UTF-8 unless the
// environment variable ORVANE_ACP names another (e.g. "1252") or a test sets one.
// Results follow Windows: the count of units written (or needed when the output size is
// 0), counting the NUL when the input length is -1; 0 on failure with GetLastError set to
// ERROR_INVALID_PARAMETER, ERROR_INVALID_FLAGS, ERROR_INSUFFICIENT_BUFFER or
// ERROR_NO_UNICODE_TRANSLATION. Unmappable characters always become the default
// character: no best-fit mapping is done. Thread-safe.
#include "platform/win32/Types.h"

#define CP_ACP 0
#define CP_OEMCP 1
#define CP_MACCP 2
#define CP_THREAD_ACP 3
#define CP_UTF8 65001

#define MB_PRECOMPOSED 0x00000001
#define MB_COMPOSITE 0x00000002
#define MB_USEGLYPHCHARS 0x00000004
#define MB_ERR_INVALID_CHARS 0x00000008

#define WC_DISCARDNS 0x00000010
#define WC_SEPCHARS 0x00000020
#define WC_DEFAULTCHAR 0x00000040
#define WC_ERR_INVALID_CHARS 0x00000080
#define WC_COMPOSITECHECK 0x00000200
#define WC_NO_BEST_FIT_CHARS 0x00000400

#ifndef ERROR_INVALID_FLAGS
#define ERROR_INVALID_FLAGS 1004L
#endif
#ifndef ERROR_NO_UNICODE_TRANSLATION
#define ERROR_NO_UNICODE_TRANSLATION 1113L
#endif

// Narrow to wide. Invalid input becomes U+FFFD unless MB_ERR_INVALID_CHARS is given.
int MultiByteToWideChar(UINT codePage, DWORD flags, LPCSTR multiByteStr, int multiByteLen,
                        LPWSTR wideStr, int wideLen);

// Wide to narrow. For code pages other than UTF-8 an unmappable character becomes
// defaultChar (its first byte; "?" when null) and sets *usedDefaultChar. For CP_UTF8 both
// must be null; invalid code points become U+FFFD unless WC_ERR_INVALID_CHARS is given.
int WideCharToMultiByte(UINT codePage, DWORD flags, LPCWSTR wideStr, int wideLen,
                        LPSTR multiByteStr, int multiByteLen, LPCSTR defaultChar,
                        LPBOOL usedDefaultChar);

// The ANSI code page in effect (65001 by default).
UINT GetACP();
UINT GetOEMCP();

namespace win32 {

// Test hook: makes codePage the ANSI code page of the process; 0 returns to the setting
// (ORVANE_ACP, else UTF-8). An unknown code page makes CP_ACP conversions fail.
void setAnsiCodePage(UINT codePage);

}  // namespace win32
