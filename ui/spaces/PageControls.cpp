#include "ui/spaces/PageControls.h"

#include <cwctype>

#include "foundation/StrUtil.h"
#include "platform/duilib/UIMenu.h"

namespace Orvane {

bool equalsNoCase(const std::wstring& a, const wchar_t* b) {
    const std::wstring other(b);
    if (a.size() != other.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        if (std::towlower(a[i]) != std::towlower(other[i])) return false;
    }
    return true;
}

std::wstring trimmedText(const std::wstring& text) { return trimmed(text); }

bool startsWith(const std::wstring& text, const wchar_t* prefix) { return text.rfind(prefix, 0) == 0; }

std::vector<std::wstring> splitAt(const std::wstring& text, wchar_t separator) {
    std::vector<std::wstring> parts;
    size_t from = 0;
    for (size_t at = text.find(separator); at != std::wstring::npos; at = text.find(separator, from)) {
        parts.push_back(text.substr(from, at - from));
        from = at + 1;
    }
    parts.push_back(text.substr(from));
    return parts;
}

void setMenuItemsVisible(DuiLib::CMenuWnd* menu, std::initializer_list<int> ids, bool visible) {
    for (int id : ids) {
        if (DuiLib::CMenuItemUI* item = menu->FindItemById(id)) item->SetVisible(visible);
    }
}

bool isBackupFolder(const FILE_DIR_INFO& node) { return node.extraType == L"computer" || node.extraType == L"disk"; }

}  // namespace Orvane
