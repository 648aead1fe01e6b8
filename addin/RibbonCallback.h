#pragma once
// The add-in's own interfaces (type library QuillaneLib): the ribbon's callbacks, bound by
// name, and the class's default interface, which has no members of its own.
#include "platform/com/ComInterfaces.h"

namespace Orvane {

struct IRibbonCallback : IDispatch {
    virtual HRESULT OnButtonClicked(IDispatch* ribbonControl) = 0;
    virtual HRESULT OnLoadImage(IDispatch* ribbonControl, IPictureDisp** image) = 0;
    virtual HRESULT OnGetLable(IDispatch* ribbonControl, BSTR* label) = 0;
    virtual HRESULT OnGetEnabled(IDispatch* ribbonControl, VARIANT_BOOL* enabled) = 0;
    virtual HRESULT OnGetDiscription(IDispatch* ribbonControl, BSTR* description) = 0;
    virtual HRESULT OnGetKeyTip(IDispatch* ribbonControl, BSTR* keyTip) = 0;

protected:
    ~IRibbonCallback() = default;
};

struct IQuillaneImpl : IDispatch {
protected:
    ~IQuillaneImpl() = default;
};

extern const IID IID_IRibbonCallback;
extern const IID IID_IQuillaneImpl;
extern const CLSID CLSID_QuillaneImpl;

}  // namespace Orvane
