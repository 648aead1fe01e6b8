#include "platform/win32/Shlwapi.h"

#include <cwctype>

namespace {

bool isDigit(WCHAR c) {
    return c >= L'0' && c <= L'9';
}

// Lower case of the common alphabets without depending on the process locale.
WCHAR foldCase(WCHAR c) {
    if ((c >= L'A' && c <= L'Z') || (c >= 0xC0 && c <= 0xDE && c != 0xD7) ||
        (c >= 0x391 && c <= 0x3AB && c != 0x3A2) || (c >= 0x410 && c <= 0x42F)) {
        return static_cast<WCHAR>(c + 0x20);
    }
    if (c >= 0x400 && c <= 0x40F) {
        return static_cast<WCHAR>(c + 0x50);
    }
    const bool unpaired = c == 0x130 || c == 0x131 || c == 0x138 || c == 0x149 || c == 0x178 ||
                          c == 0x17F;
    if (c >= 0x100 && c <= 0x17F && !unpaired) {
        // Latin Extended-A pairs: even upper / odd lower, shifted by one after U+0138.
        const bool oddUpper = (c >= 0x139 && c <= 0x148) || (c >= 0x179 && c <= 0x17E);
        const bool upper = oddUpper ? (c % 2 == 1) : (c % 2 == 0);
        return upper ? static_cast<WCHAR>(c + 1) : c;
    }
    return static_cast<WCHAR>(std::towlower(static_cast<wint_t>(c)));
}

int sign(long long value) {
    return value < 0 ? -1 : value > 0 ? 1 : 0;
}

// Compares the digit runs at a and b by value and moves both past them. Leading zeros do
// not count; a longer run of significant digits is the larger number.
int compareNumbers(LPCWSTR& a, LPCWSTR& b) {
    while (*a == L'0') {
        ++a;
    }
    while (*b == L'0') {
        ++b;
    }
    LPCWSTR startA = a;
    LPCWSTR startB = b;
    int firstDifference = 0;
    for (; isDigit(*a) && isDigit(*b); ++a, ++b) {
        if (firstDifference == 0 && *a != *b) {
            firstDifference = *a < *b ? -1 : 1;
        }
    }
    while (isDigit(*a)) {
        ++a;
    }
    while (isDigit(*b)) {
        ++b;
    }
    const long long lengthA = a - startA;
    const long long lengthB = b - startB;
    if (lengthA != lengthB) {
        return sign(lengthA - lengthB);
    }
    return firstDifference;
}

}  // namespace

int StrCmpLogicalW(LPCWSTR first, LPCWSTR second) {
    if (!first || !second) {
        return first == second ? 0 : (first ? 1 : -1);
    }
    LPCWSTR a = first;
    LPCWSTR b = second;
    while (*a && *b) {
        if (isDigit(*a) && isDigit(*b)) {
            const int byValue = compareNumbers(a, b);
            if (byValue != 0) {
                return byValue;
            }
            continue;
        }
        const WCHAR ca = foldCase(*a);
        const WCHAR cb = foldCase(*b);
        if (ca != cb) {
            return ca < cb ? -1 : 1;
        }
        ++a;
        ++b;
    }
    if (*a) {
        return 1;
    }
    return *b ? -1 : 0;
}
