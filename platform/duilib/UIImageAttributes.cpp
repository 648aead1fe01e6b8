#include "platform/duilib/UIImageAttributes.h"

#include <cwchar>
#include <cwctype>
#include <string>

namespace DuiLib {

namespace {

void apply(const std::wstring& name, const std::wstring& value, TImageAttributes& out) {
    if (name == L"file") {
        out.file = value;
    } else if (name == L"dest") {
        out.hasDest = ParseRect(value.c_str(), out.dest);
    } else if (name == L"source") {
        out.hasSource = ParseRect(value.c_str(), out.source);
    } else if (name == L"corner") {
        ParseRect(value.c_str(), out.corner);
    } else if (name == L"fade") {
        const long fade = std::wcstol(value.c_str(), nullptr, 10);
        out.fade = static_cast<BYTE>(fade < 0 ? 0 : fade > 255 ? 255 : fade);
    } else if (name == L"hole") {
        out.hole = ParseBool(value.c_str());
    } else if (name == L"xtiled") {
        out.xtiled = ParseBool(value.c_str());
    } else if (name == L"ytiled") {
        out.ytiled = ParseBool(value.c_str());
    }
}

}  // namespace

bool ParseImageAttributes(LPCTSTR description, TImageAttributes& out) {
    out = TImageAttributes();
    if (description == nullptr) return false;
    const std::wstring text = description;
    if (text.find(L'=') == std::wstring::npos) {
        out.file = text;
        return !out.file.IsEmpty();
    }
    size_t at = 0;
    while (at < text.size()) {
        while (at < text.size() && std::iswspace(text[at])) ++at;
        const size_t equals = text.find(L'=', at);
        if (equals == std::wstring::npos || equals + 1 >= text.size()) break;
        std::wstring name = text.substr(at, equals - at);
        while (!name.empty() && std::iswspace(name.back())) name.pop_back();
        const wchar_t quote = text[equals + 1];
        if (quote != L'\'' && quote != L'"') break;
        const size_t end = text.find(quote, equals + 2);
        if (end == std::wstring::npos) break;
        apply(name, text.substr(equals + 2, end - equals - 2), out);
        at = end + 1;
    }
    return !out.file.IsEmpty();
}

}  // namespace DuiLib
