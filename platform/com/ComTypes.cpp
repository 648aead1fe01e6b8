#include "platform/com/ComTypes.h"

#include <cstdlib>
#include <cstring>
#include <cwctype>

#include "platform/com/ComInterfaces.h"

bool operator==(const GUID& a, const GUID& b) {
    return a.Data1 == b.Data1 && a.Data2 == b.Data2 && a.Data3 == b.Data3 &&
           std::memcmp(a.Data4, b.Data4, sizeof a.Data4) == 0;
}

namespace com {
namespace {

int hexDigit(wchar_t c) {
    if (c >= L'0' && c <= L'9') return c - L'0';
    if (c >= L'a' && c <= L'f') return c - L'a' + 10;
    if (c >= L'A' && c <= L'F') return c - L'A' + 10;
    return -1;
}

bool readHex(const std::wstring& text, size_t at, size_t digits, uint32_t& value) {
    value = 0;
    for (size_t i = 0; i < digits; ++i) {
        int digit = hexDigit(text[at + i]);
        if (digit < 0) return false;
        value = value * 16 + static_cast<uint32_t>(digit);
    }
    return true;
}

}  // namespace

bool guidFromString(const std::wstring& input, GUID& guid) {
    guid = GUID();
    std::wstring text = input;
    if (text.size() == 38 && text.front() == L'{' && text.back() == L'}') text = text.substr(1, 36);
    if (text.size() != 36 || text[8] != L'-' || text[13] != L'-' || text[18] != L'-' || text[23] != L'-')
        return false;
    GUID parsed;
    uint32_t part = 0;
    if (!readHex(text, 0, 8, parsed.Data1)) return false;
    if (!readHex(text, 9, 4, part)) return false;
    parsed.Data2 = static_cast<uint16_t>(part);
    if (!readHex(text, 14, 4, part)) return false;
    parsed.Data3 = static_cast<uint16_t>(part);
    const size_t bytes[8] = {19, 21, 24, 26, 28, 30, 32, 34};
    for (int i = 0; i < 8; ++i) {
        if (!readHex(text, bytes[i], 2, part)) return false;
        parsed.Data4[i] = static_cast<uint8_t>(part);
    }
    guid = parsed;
    return true;
}

std::wstring guidToString(REFGUID guid) {
    wchar_t text[40];
    std::swprintf(text, 40, L"{%08X-%04X-%04X-%02X%02X-%02X%02X%02X%02X%02X%02X}", guid.Data1, guid.Data2,
                  guid.Data3, guid.Data4[0], guid.Data4[1], guid.Data4[2], guid.Data4[3], guid.Data4[4],
                  guid.Data4[5], guid.Data4[6], guid.Data4[7]);
    return text;
}

GUID guidOf(const wchar_t* text) {
    GUID guid;
    if (!guidFromString(text, guid)) std::abort();  // a typo in a built-in id
    return guid;
}

}  // namespace com

namespace {

// The length (in characters) sits in the word before the text.
struct BstrHeader {
    uint32_t length;
};

}  // namespace

BSTR SysAllocStringLen(const OLECHAR* text, UINT length) {
    void* block = std::malloc(sizeof(uint64_t) + (static_cast<size_t>(length) + 1) * sizeof(OLECHAR));
    if (block == nullptr) return nullptr;
    static_cast<BstrHeader*>(block)->length = length;
    BSTR result = reinterpret_cast<BSTR>(static_cast<char*>(block) + sizeof(uint64_t));
    if (text != nullptr) std::wmemcpy(result, text, length);
    else std::wmemset(result, 0, length);
    result[length] = 0;
    return result;
}

BSTR SysAllocString(const OLECHAR* text) {
    if (text == nullptr) return nullptr;
    return SysAllocStringLen(text, static_cast<UINT>(std::wcslen(text)));
}

void SysFreeString(BSTR text) {
    if (text != nullptr) std::free(reinterpret_cast<char*>(text) - sizeof(uint64_t));
}

UINT SysStringLen(BSTR text) {
    if (text == nullptr) return 0;
    return reinterpret_cast<BstrHeader*>(reinterpret_cast<char*>(text) - sizeof(uint64_t))->length;
}

void VariantInit(VARIANT* value) {
    value->vt = VT_EMPTY;
    value->llVal = 0;
}

HRESULT VariantClear(VARIANT* value) {
    if (value == nullptr) return E_INVALIDARG;
    switch (value->vt) {
        case VT_BSTR: SysFreeString(value->bstrVal); break;
        case VT_DISPATCH:
            if (value->pdispVal) value->pdispVal->Release();
            break;
        case VT_UNKNOWN:
            if (value->punkVal) value->punkVal->Release();
            break;
        default: break;
    }
    VariantInit(value);
    return S_OK;
}

HRESULT VariantCopy(VARIANT* target, const VARIANT* source) {
    if (target == nullptr || source == nullptr) return E_INVALIDARG;
    VariantClear(target);
    *target = *source;
    switch (source->vt) {
        case VT_BSTR:
            target->bstrVal = SysAllocStringLen(source->bstrVal, SysStringLen(source->bstrVal));
            break;
        case VT_DISPATCH:
            if (target->pdispVal) target->pdispVal->AddRef();
            break;
        case VT_UNKNOWN:
            if (target->punkVal) target->punkVal->AddRef();
            break;
        default: break;
    }
    return S_OK;
}
