#pragma once
// A reference-counted IDispatch whose members are a DispatchTable: the plain automation
// objects (an office program's application, documents, settings, ribbon controls). A
// derived class adds its members in its constructor and may answer more interfaces;
// Interface is IDispatch or an interface derived from it.
#include <atomic>

#include "platform/com/Dispatch.h"

namespace com {

template <typename Interface = IDispatch>
class DispatchObject : public Interface {
public:
    HRESULT QueryInterface(REFIID iid, void** out) override {
        if (out == nullptr) return E_POINTER;
        *out = nullptr;
        if (iid == IID_IUnknown || iid == IID_IDispatch) *out = static_cast<IDispatch*>(this);
        else *out = otherInterface(iid);
        if (*out == nullptr) return E_NOINTERFACE;
        AddRef();
        return S_OK;
    }
    ULONG AddRef() override { return ++refs_; }
    ULONG Release() override {
        ULONG left = --refs_;
        if (left == 0) delete this;
        return left;
    }
    HRESULT GetTypeInfoCount(UINT* count) override {
        if (count) *count = 0;
        return S_OK;
    }
    HRESULT GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
    HRESULT GetIDsOfNames(REFIID, OLECHAR** names, UINT count, LCID, DISPID* ids) override {
        return table_.idsOfNames(names, count, ids);
    }
    HRESULT Invoke(DISPID id, REFIID, LCID, WORD flags, DISPPARAMS* params, VARIANT* result, EXCEPINFO*,
                   UINT*) override {
        return table_.invoke(id, flags, params, result);
    }

protected:
    virtual ~DispatchObject() = default;
    // Another interface this object answers (without a reference added), or null.
    virtual void* otherInterface(REFIID) { return nullptr; }
    DispatchTable table_;

private:
    std::atomic<ULONG> refs_{1};
};

}  // namespace com
