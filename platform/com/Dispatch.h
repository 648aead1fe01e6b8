#pragma once
// IDispatch by names, both ways: DispatchTable answers GetIDsOfNames and Invoke for an
// object that implements IDispatch; invokeByName calls a member of any IDispatch by its
// name, as a late-bound caller (the ribbon, a script) does.
#include <functional>
#include <string>
#include <vector>

#include "platform/com/ComInterfaces.h"

namespace com {

class DispatchTable {
public:
    // flags: DISPATCH_METHOD or DISPATCH_PROPERTYGET/PUT; params as given to Invoke.
    typedef std::function<HRESULT(WORD flags, DISPPARAMS* params, VARIANT* result)> Member;

    void add(DISPID id, const std::wstring& name, Member member);
    // Names are matched without regard to case; DISP_E_UNKNOWNNAME (ids DISPID_UNKNOWN)
    // when one is not known.
    HRESULT idsOfNames(OLECHAR** names, UINT count, DISPID* ids) const;
    // DISP_E_MEMBERNOTFOUND for an unknown id.
    HRESULT invoke(DISPID id, WORD flags, DISPPARAMS* params, VARIANT* result) const;
    // The dispatch id of a name, DISPID_UNKNOWN when unknown.
    DISPID idOf(const std::wstring& name) const;

private:
    struct Entry {
        DISPID id;
        std::wstring name;
        Member member;
    };
    std::vector<Entry> entries_;
};

// The argument of position index (0 = first) of an Invoke call; null when missing.
VARIANT* argumentAt(DISPPARAMS* params, UINT index);

// Calls the member name of target with the arguments in their natural order (the call
// reverses them as Invoke expects). result may be null.
HRESULT invokeByName(IDispatch* target, const std::wstring& name, WORD flags, std::vector<VARIANT> arguments,
                     VARIANT* result);
// A property read, with optional arguments.
HRESULT getProperty(IDispatch* target, const std::wstring& name, VARIANT& result,
                    std::vector<VARIANT> arguments = {});
// A property that must be a text; an empty BSTR reads as "".
HRESULT getTextProperty(IDispatch* target, const std::wstring& name, std::wstring& text,
                        std::vector<VARIANT> arguments = {});

VARIANT variantOfInt(LONG value);
VARIANT variantOfBool(bool value);
// The variant owns a new BSTR.
VARIANT variantOfText(const std::wstring& text);
// The variant holds a new reference.
VARIANT variantOfDispatch(IDispatch* value);

}  // namespace com
