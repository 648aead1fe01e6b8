/*
 * Subscribes to the close event of the connected application and ends the subscription again. Both
 * directions find the connection point afresh through eventPoint(), and the cookie from Advise is
 * what Unadvise needs to end the right subscription. A successful advise() also switches the
 * add-in to the client's language.
 */
#include "addin/HostEventsSink.h"

#include "addin/AddinLanguage.h"

namespace Orvane {

HostEventsSink::HostEventsSink(IDispatch* application, REFIID events, DISPID closeEvent)
    : application_(application), events_(events) {
    // An own reference, because CQuillaneImpl may already have moved on to another application
    // when this sink is disconnected.
    if (application_) application_->AddRef();
    // The close event needs nothing of the add-in.
    table_.add(closeEvent, L"", [](WORD, DISPPARAMS*, VARIANT*) { return S_OK; });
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
    // Makes the call harmless after a failed advise() or a second time.
    if (!advised_) return S_OK;
    com::ComPtr<IConnectionPoint> point;
    HRESULT hr = eventPoint(point.put());
    if (FAILED(hr)) return hr;
    hr = point->Unadvise(cookie_);
    advised_ = false;
    cookie_ = kNoCookie;
    return hr;
}

// An event source may ask the sink for the event interface itself, whose calls arrive through
// IDispatch.
void* HostEventsSink::otherInterface(REFIID iid) { return iid == events_ ? static_cast<IDispatch*>(this) : nullptr; }

}  // namespace Orvane
