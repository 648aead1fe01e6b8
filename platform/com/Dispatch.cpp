#include "platform/com/Dispatch.h"

#include <algorithm>
#include <cwctype>

namespace com {
namespace {

bool sameName(const std::wstring& a, const std::wstring& b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](wchar_t x, wchar_t y) {
               return std::towlower(static_cast<wint_t>(x)) == std::towlower(static_cast<wint_t>(y));
           });
}

}  // namespace

void DispatchTable::add(DISPID id, const std::wstring& name, Member member) {
    entries_.push_back(Entry{id, name, std::move(member)});
}

DISPID DispatchTable::idOf(const std::wstring& name) const {
    for (const Entry& entry : entries_) {
        if (sameName(entry.name, name)) return entry.id;
    }
    return DISPID_UNKNOWN;
}

HRESULT DispatchTable::idsOfNames(OLECHAR** names, UINT count, DISPID* ids) const {
    if (names == nullptr || ids == nullptr) return E_POINTER;
    HRESULT result = S_OK;
    for (UINT i = 0; i < count; ++i) {
        ids[i] = names[i] ? idOf(names[i]) : DISPID_UNKNOWN;
        if (ids[i] == DISPID_UNKNOWN) result = DISP_E_UNKNOWNNAME;
    }
    return result;
}

HRESULT DispatchTable::invoke(DISPID id, WORD flags, DISPPARAMS* params, VARIANT* result) const {
    DISPPARAMS none;
    for (const Entry& entry : entries_) {
        if (entry.id == id) return entry.member(flags, params ? params : &none, result);
    }
    return DISP_E_MEMBERNOTFOUND;
}

VARIANT* argumentAt(DISPPARAMS* params, UINT index) {
    if (params == nullptr || index >= params->cArgs || params->rgvarg == nullptr) return nullptr;
    return &params->rgvarg[params->cArgs - 1 - index];
}

HRESULT invokeByName(IDispatch* target, const std::wstring& name, WORD flags, std::vector<VARIANT> arguments,
                     VARIANT* result) {
    if (target == nullptr) return E_POINTER;
    std::wstring copy = name;
    OLECHAR* names[] = {&copy[0]};
    DISPID id = DISPID_UNKNOWN;
    HRESULT hr = target->GetIDsOfNames(IID_IUnknown, names, 1, LOCALE_USER_DEFAULT, &id);
    if (FAILED(hr)) {
        for (VARIANT& argument : arguments) VariantClear(&argument);
        return hr;
    }
    std::reverse(arguments.begin(), arguments.end());
    DISPPARAMS params;
    params.rgvarg = arguments.empty() ? nullptr : arguments.data();
    params.cArgs = static_cast<UINT>(arguments.size());
    hr = target->Invoke(id, IID_IUnknown, LOCALE_USER_DEFAULT, flags, &params, result, nullptr, nullptr);
    for (VARIANT& argument : arguments) VariantClear(&argument);
    return hr;
}

HRESULT getProperty(IDispatch* target, const std::wstring& name, VARIANT& result, std::vector<VARIANT> arguments) {
    VariantClear(&result);
    return invokeByName(target, name, DISPATCH_PROPERTYGET, std::move(arguments), &result);
}

HRESULT getTextProperty(IDispatch* target, const std::wstring& name, std::wstring& text,
                        std::vector<VARIANT> arguments) {
    VARIANT value;
    HRESULT hr = getProperty(target, name, value, std::move(arguments));
    if (FAILED(hr)) return hr;
    if (value.vt != VT_BSTR) {
        VariantClear(&value);
        return DISP_E_TYPEMISMATCH;
    }
    text.assign(value.bstrVal ? value.bstrVal : L"", SysStringLen(value.bstrVal));
    VariantClear(&value);
    return S_OK;
}

VARIANT variantOfInt(LONG value) {
    VARIANT v;
    v.vt = VT_I4;
    v.lVal = value;
    return v;
}

VARIANT variantOfBool(bool value) {
    VARIANT v;
    v.vt = VT_BOOL;
    v.boolVal = value ? VARIANT_TRUE : VARIANT_FALSE;
    return v;
}

VARIANT variantOfText(const std::wstring& text) {
    VARIANT v;
    v.vt = VT_BSTR;
    v.bstrVal = SysAllocStringLen(text.data(), static_cast<UINT>(text.size()));
    return v;
}

VARIANT variantOfDispatch(IDispatch* value) {
    VARIANT v;
    v.vt = VT_DISPATCH;
    v.pdispVal = value;
    if (value) value->AddRef();
    return v;
}

}  // namespace com
