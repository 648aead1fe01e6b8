#include "platform/win32/Shlwapi.h"

#include <cwctype>

namespace {

bool isDigit(WCHAR c) {
    return c >= L'0' && c <= L'9';
}

WCHAR foldCase(WCHAR c) {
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
