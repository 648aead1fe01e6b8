#include "addin/HostEventsSink.h"

#include "addin/AddinLanguage.h"

namespace Orvane {

HostEventsSink::HostEventsSink(IDispatch* application, REFIID events, DISPID closeEvent)
    : application_(application), events_(events), closeEvent_(closeEvent) {
    if (application_) application_->AddRef();
}

HostEventsSink::~HostEventsSink() {
    if (application_) application_->Release();
}

HRESULT HostEventsSink::eventPoint(IConnectionPoint** point) {
    if (application_ == nullptr) return E_POINTER;
    com::ComPtr<IConnectionPointContainer> container;
    HRESULT hr = application_->QueryInterface(com::IID_IConnectionPointContainer, container.putVoid());
    if (FAILED(hr)) return hr;
    return container->FindConnectionPoint(events_, point);
}

HRESULT HostEventsSink::advise() {
    com::ComPtr<IConnectionPoint> point;
    HRESULT hr = eventPoint(point.put());
    if (FAILED(hr)) return hr;
    hr = point->Advise(static_cast<IDispatch*>(this), &cookie_);
    if (FAILED(hr)) return hr;
    advised_ = true;
    // The client's own language from now on, in place of the program's.
    setAddinLanguage(clientLanguage());
    return S_OK;
}

HRESULT HostEventsSink::unadvise() {
    if (!advised_) return S_OK;
    com::ComPtr<IConnectionPoint> point;
    HRESULT hr = eventPoint(point.put());
    if (FAILED(hr)) return hr;
    hr = point->Unadvise(cookie_);
    advised_ = false;
    cookie_ = kNoCookie;
    return hr;
}

HRESULT HostEventsSink::QueryInterface(REFIID iid, void** out) {
    if (out == nullptr) return E_POINTER;
    *out = nullptr;
    if (iid != com::IID_IUnknown && iid != com::IID_IDispatch && iid != events_) return E_NOINTERFACE;
    *out = static_cast<IDispatch*>(this);
    AddRef();
    return S_OK;
}

ULONG HostEventsSink::AddRef() { return ++refs_; }

ULONG HostEventsSink::Release() {
    ULONG left = --refs_;
    if (left == 0) delete this;
    return left;
}

HRESULT HostEventsSink::GetTypeInfoCount(UINT* count) {
    if (count) *count = 0;
    return S_OK;
}

HRESULT HostEventsSink::Invoke(DISPID id, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*, UINT*) {
    // The close event needs nothing of the add-in.
    return id == closeEvent_ ? S_OK : DISP_E_MEMBERNOTFOUND;
}

}  // namespace Orvane
