#include "platform/duilib/UIDefine.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cwctype>

#include "platform/boundsafe/FormatDialect.h"

namespace DuiLib {

namespace {

std::wstring formatV(LPCTSTR format, va_list args) {
    if (format == nullptr) return std::wstring();
    const std::wstring libc = boundsafe::toLibcFormat(format);
    std::vector<wchar_t> buffer(256);
    for (;;) {
        va_list copy;
        va_copy(copy, args);
        const int n = vswprintf(buffer.data(), buffer.size(), libc.c_str(), copy);
        va_end(copy);
        if (n >= 0) return std::wstring(buffer.data(), n);
        // vswprintf gives -1 both for "too small" and for an encoding error.
        if (buffer.size() >= (1u << 20)) return std::wstring();
        buffer.resize(buffer.size() * 4);
    }
}

}  // namespace

CDuiString::CDuiString(LPCTSTR text, int len) { Assign(text, len); }

CDuiString& CDuiString::operator=(LPCTSTR text) {
    Assign(text);
    return *this;
}

void CDuiString::Append(LPCTSTR text) {
    if (text != nullptr) s_ += text;
}

void CDuiString::Assign(LPCTSTR text, int len) {
    if (text == nullptr) {
        s_.clear();
        return;
    }
    if (len < 0) {
        s_ = text;
        return;
    }
    // Never read past the terminator even when len is larger.
    size_t n = 0;
    while (n < static_cast<size_t>(len) && text[n] != 0) ++n;
    s_.assign(text, n);
}

CDuiString CDuiString::operator+(LPCTSTR text) const {
    CDuiString out(*this);
    out.Append(text);
    return out;
}

CDuiString& CDuiString::operator+=(LPCTSTR text) {
    Append(text);
    return *this;
}

int CDuiString::Compare(LPCTSTR text) const { return s_.compare(text == nullptr ? L"" : text); }

int CDuiString::CompareNoCase(LPCTSTR text) const {
    std::wstring a = s_;
    std::wstring b = text == nullptr ? L"" : text;
    for (auto& c : a) c = std::towlower(c);
    for (auto& c : b) c = std::towlower(c);
    return a.compare(b);
}

void CDuiString::MakeUpper() {
    for (auto& c : s_) c = std::towupper(c);
}

void CDuiString::MakeLower() {
    for (auto& c : s_) c = std::towlower(c);
}

CDuiString CDuiString::Left(int len) const {
    len = std::max(0, std::min(len, GetLength()));
    return CDuiString(s_.substr(0, len));
}

CDuiString CDuiString::Mid(int pos, int len) const {
    if (pos < 0) pos = 0;
    if (pos >= GetLength()) return CDuiString();
    if (len < 0) return CDuiString(s_.substr(pos));
    return CDuiString(s_.substr(pos, len));
}

CDuiString CDuiString::Right(int len) const {
    len = std::max(0, std::min(len, GetLength()));
    return CDuiString(s_.substr(s_.size() - len));
}

int CDuiString::Find(TCHAR ch, int pos) const {
    if (pos < 0 || pos > GetLength()) return -1;
    const size_t at = s_.find(ch, pos);
    return at == std::wstring::npos ? -1 : static_cast<int>(at);
}

int CDuiString::Find(LPCTSTR text, int pos) const {
    if (text == nullptr || pos < 0 || pos > GetLength()) return -1;
    const size_t at = s_.find(text, pos);
    return at == std::wstring::npos ? -1 : static_cast<int>(at);
}

int CDuiString::ReverseFind(TCHAR ch) const {
    const size_t at = s_.rfind(ch);
    return at == std::wstring::npos ? -1 : static_cast<int>(at);
}

int CDuiString::Replace(LPCTSTR from, LPCTSTR to) {
    if (from == nullptr || *from == 0) return 0;
    const std::wstring f = from;
    const std::wstring t = to == nullptr ? L"" : to;
    int count = 0;
    size_t pos = 0;
    while ((pos = s_.find(f, pos)) != std::wstring::npos) {
        s_.replace(pos, f.size(), t);
        pos += t.size();
        ++count;
    }
    return count;
}

int CDuiString::Format(LPCTSTR format, ...) {
    va_list args;
    va_start(args, format);
    s_ = formatV(format, args);
    va_end(args);
    return GetLength();
}

int CDuiString::SmallFormat(LPCTSTR format, ...) {
    va_list args;
    va_start(args, format);
    s_ = formatV(format, args);
    va_end(args);
    if (s_.size() > 63) s_.resize(63);
    return GetLength();
}

int CStdPtrArray::Find(LPVOID item) const {
    for (size_t i = 0; i < items_.size(); ++i) {
        if (items_[i] == item) return static_cast<int>(i);
    }
    return -1;
}

bool CStdPtrArray::SetAt(int index, LPVOID item) {
    if (index < 0 || index >= GetSize()) return false;
    items_[index] = item;
    return true;
}

bool CStdPtrArray::InsertAt(int index, LPVOID item) {
    if (index == GetSize()) return Add(item);
    if (index < 0 || index > GetSize()) return false;
    items_.insert(items_.begin() + index, item);
    return true;
}

bool CStdPtrArray::Remove(int index) {
    if (index < 0 || index >= GetSize()) return false;
    items_.erase(items_.begin() + index);
    return true;
}

LPVOID CStdPtrArray::GetAt(int index) const {
    if (index < 0 || index >= GetSize()) return nullptr;
    return items_[index];
}

CStdValArray::CStdValArray(int elementSize, int preallocSize) : elementSize_(std::max(1, elementSize)) {
    data_.reserve(static_cast<size_t>(elementSize_) * std::max(0, preallocSize));
}

bool CStdValArray::Add(LPCVOID data) {
    const BYTE* bytes = static_cast<const BYTE*>(data);
    data_.insert(data_.end(), bytes, bytes + elementSize_);
    return true;
}

bool CStdValArray::Remove(int index) {
    if (index < 0 || index >= GetSize()) return false;
    data_.erase(data_.begin() + index * elementSize_, data_.begin() + (index + 1) * elementSize_);
    return true;
}

LPVOID CStdValArray::GetAt(int index) const {
    if (index < 0 || index >= GetSize()) return nullptr;
    return const_cast<BYTE*>(data_.data()) + index * elementSize_;
}

bool ParseColor(LPCTSTR value, DWORD& color) {
    if (value == nullptr) return false;
    while (*value == L' ') ++value;
    if (*value == L'#') ++value;
    if (*value == 0) return false;
    wchar_t* end = nullptr;
    const unsigned long parsed = std::wcstoul(value, &end, 16);
    if (end == value || *end != 0) return false;
    color = static_cast<DWORD>(parsed);
    // Six digits are an opaque colour.
    if (end - value == 6) color |= 0xFF000000u;
    return true;
}

bool ParseBool(LPCTSTR value) { return value != nullptr && std::wstring(value) == L"true"; }

namespace {

// Reads up to count comma-separated integers; false unless exactly count are found.
bool parseInts(LPCTSTR value, LONG* out, int count) {
    if (value == nullptr) return false;
    const wchar_t* p = value;
    for (int i = 0; i < count; ++i) {
        wchar_t* end = nullptr;
        const long n = std::wcstol(p, &end, 10);
        if (end == p) return false;
        out[i] = static_cast<LONG>(n);
        p = end;
        while (*p == L' ') ++p;
        if (i + 1 < count) {
            if (*p != L',') return false;
            ++p;
        }
    }
    return true;
}

}  // namespace

bool ParseRect(LPCTSTR value, RECT& rect) {
    LONG v[4];
    if (!parseInts(value, v, 4)) return false;
    rect = MakeRect(v[0], v[1], v[2], v[3]);
    return true;
}

bool ParseSize(LPCTSTR value, SIZE& size) {
    LONG v[2];
    if (!parseInts(value, v, 2)) return false;
    size.cx = v[0];
    size.cy = v[1];
    return true;
}

RECT PadRect(const RECT& rect, const RECT& padding) {
    return RECT{rect.left + padding.left, rect.top + padding.top, rect.right - padding.right,
                rect.bottom - padding.bottom};
}

RECT MakeRect(LONG l, LONG t, LONG r, LONG b) {
    RECT rc;
    rc.left = l;
    rc.top = t;
    rc.right = r;
    rc.bottom = b;
    return rc;
}

bool PtInRect(const RECT& rect, POINT pt) {
    return pt.x >= rect.left && pt.x < rect.right && pt.y >= rect.top && pt.y < rect.bottom;
}

bool IsRectEmpty(const RECT& rect) { return rect.right <= rect.left || rect.bottom <= rect.top; }

bool IntersectRect(RECT& out, const RECT& a, const RECT& b) {
    out = MakeRect(std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
                   std::min(a.bottom, b.bottom));
    if (IsRectEmpty(out)) {
        out = MakeRect(0, 0, 0, 0);
        return false;
    }
    return true;
}

}  // namespace DuiLib
