#include "ui/spaces/PageControls.h"

#include <cwctype>

namespace Orvane {

bool equalsNoCase(const std::wstring& a, const wchar_t* b) {
    const std::wstring other(b);
    if (a.size() != other.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        if (std::towlower(a[i]) != std::towlower(other[i])) return false;
    }
    return true;
}

bool isBackupFolder(const FILE_DIR_INFO& node) { return node.extraType == L"computer" || node.extraType == L"disk"; }

}  // namespace Orvane
