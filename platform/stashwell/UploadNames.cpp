/*
 * Takes the last name out of a local path and compares names without regard to case.
 */
#include "platform/stashwell/UploadNames.h"

#include <cwctype>

namespace stashwell {

std::wstring lastName(const std::wstring& path) {
    size_t end = path.find_last_not_of(L"\\/");
    if (end == std::wstring::npos) {
        return std::wstring();
    }
    const size_t start = path.find_last_of(L"\\/", end);
    std::wstring name = path.substr(start == std::wstring::npos ? 0 : start + 1,
                                    end - (start == std::wstring::npos ? 0 : start + 1) + 1);
    // "C:\" loses its trailing separator and leaves "C:", which is a drive and not a name.
    if (name.size() == 2 && name[1] == L':') {
        return std::wstring();
    }
    return name;
}

bool sameName(const std::wstring& a, const std::wstring& b) {
    if (a.size() != b.size()) {
        return false;
    }
    for (size_t i = 0; i < a.size(); ++i) {
        // Compares one wchar_t at a time, using the current C locale's case rules.
        if (std::towupper(a[i]) != std::towupper(b[i])) {
            return false;
        }
    }
    return true;
}

}  // namespace stashwell
