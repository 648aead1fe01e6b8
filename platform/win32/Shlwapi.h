#pragma once
// Shell string helpers of the Win32 stand-in.
#include "platform/win32/Types.h"

// The shell's logical order of two names: letters compare without regard to case and each
// run of digits by its numeric value ("file2" before "file10"); equal values of different
// spelling ("01", "1") continue with the rest of the text. Returns -1, 0 or 1. Null sorts
// before any text. Thread-safe.
int StrCmpLogicalW(LPCWSTR first, LPCWSTR second);
