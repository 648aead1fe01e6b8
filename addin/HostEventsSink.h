#pragma once
// The add-in's listener on the connected program's application events (a document,
// workbook or presentation closing). It does nothing with them; holding the connection
// keeps the add-in told as the programs expect. One per connected host.
#include "platform/com/DispatchObject.h"

namespace Orvane {

class HostEventsSink final : public com::DispatchObject<> {
public:
    static constexpr DWORD kNoCookie = 0xFEFEFEFE;

    // Holds a reference on application.
    HostEventsSink(IDispatch* application, REFIID events, DISPID closeEvent);

    // Connects to the application's event point: S_OK, or the failure (E_POINTER without an
    // application).
    HRESULT advise();
    HRESULT unadvise();
    bool advised() const { return advised_; }

private:
    ~HostEventsSink() override;
    void* otherInterface(REFIID iid) override;
    HRESULT eventPoint(IConnectionPoint** point);

    IDispatch* application_;
    IID events_;
    DWORD cookie_ = kNoCookie;
    bool advised_ = false;
};

}  // namespace Orvane
