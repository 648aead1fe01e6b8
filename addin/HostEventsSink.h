#pragma once
// The add-in's listener on the connected program's application events (a document,
// workbook or presentation closing). It does nothing with them; holding the connection
// keeps the add-in told as the programs expect. One per connected host.
#include <atomic>

#include "platform/com/ComInterfaces.h"

namespace Orvane {

class HostEventsSink final : public IDispatch {
public:
    static constexpr DWORD kNoCookie = 0xFEFEFEFE;

    // Holds a reference on application.
    HostEventsSink(IDispatch* application, REFIID events, DISPID closeEvent);

    // Connects to the application's event point: S_OK, or the failure (E_POINTER without an
    // application).
    HRESULT advise();
    HRESULT unadvise();
    bool advised() const { return advised_; }

    HRESULT QueryInterface(REFIID iid, void** out) override;
    ULONG AddRef() override;
    ULONG Release() override;
    HRESULT GetTypeInfoCount(UINT* count) override;
    HRESULT GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
    HRESULT GetIDsOfNames(REFIID, OLECHAR**, UINT, LCID, DISPID*) override { return DISP_E_UNKNOWNNAME; }
    HRESULT Invoke(DISPID id, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*, UINT*) override;

private:
    ~HostEventsSink();
    HRESULT eventPoint(IConnectionPoint** point);

    IDispatch* application_;
    IID events_;
    DISPID closeEvent_;
    DWORD cookie_ = kNoCookie;
    bool advised_ = false;
    std::atomic<ULONG> refs_{1};
};

}  // namespace Orvane
