/*
 * Implements the objects that an add-in sees when it talks to the simulated office program.
 * Properties are entries in a dispatch table, filled in the constructors with lambdas that write
 * into the caller's VARIANT. A ProgramKind selects the interface ids, the document property and
 * the event set, and HostApplication builds itself from it. An add-in reaches the connection point
 * through FindConnectionPoint, registers a sink with Advise, and is called back when the host runs
 * fire().
 */
#include "tools/officehost/HostObjects.h"

namespace officehost {

namespace {

// Static storage, so the pointers programKind returns and the reference HostApplication keeps stay
// valid for the whole run. The last column is the event the host fires when it is done with the
// buttons.
const ProgramKind kPrograms[] = {
    {L"word", L"Word", &com::IID_WordApplication, &com::IID_WordApplicationEvents, L"ActiveDocument",
     com::kWordDocumentBeforeClose},
    {L"excel", L"Excel", &com::IID_ExcelApplication, &com::IID_ExcelApplicationEvents, L"ActiveWorkbook",
     com::kExcelWorkbookBeforeClose},
    {L"powerpoint", L"PowerPoint", &com::IID_PowerPointApplication, &com::IID_PowerPointApplicationEvents,
     L"ActivePresentation", com::kPowerPointPresentationClose},
};

// VariantClear releases what the VARIANT held before, so the caller has to pass an initialised
// one.
HRESULT returnText(VARIANT* result, const std::wstring& text) {
    if (result == nullptr) return E_POINTER;
    VariantClear(result);
    *result = com::variantOfText(text);
    return S_OK;
}

HRESULT returnDispatch(VARIANT* result, IDispatch* value) {
    if (result == nullptr) return E_POINTER;
    VariantClear(result);
    if (value == nullptr) return S_OK;  // VT_EMPTY: there is none
    *result = com::variantOfDispatch(value);
    return S_OK;
}

// LanguageSettings: LanguageID(kind) answers the interface language for every kind.
class HostLanguageSettings : public com::DispatchObject<> {
public:
    // The language is captured by value, so the entry does not depend on a member. A call without
    // an argument is refused, but the argument's value is not looked at.
    explicit HostLanguageSettings(int language) {
        table_.add(1, L"LanguageID", [language](WORD, DISPPARAMS* params, VARIANT* result) {
            if (com::argumentAt(params, 0) == nullptr) return DISP_E_BADPARAMCOUNT;
            if (result == nullptr) return E_POINTER;
            VariantClear(result);
            *result = com::variantOfInt(language);
            return S_OK;
        });
    }
};

}  // namespace

// The comparison is exact, so "Word" is not found while "word" is.
const ProgramKind* programKind(const std::wstring& name) {
    for (const ProgramKind& kind : kPrograms) {
        if (name == kind.name) return &kind;
    }
    return nullptr;
}

// Both texts are copied into the lambdas, which is why the class needs no fields of its own.
HostDocument::HostDocument(const std::wstring& path, const std::wstring& name) {
    table_.add(1, L"Path", [path](WORD, DISPPARAMS*, VARIANT* result) { return returnText(result, path); });
    table_.add(2, L"Name", [name](WORD, DISPPARAMS*, VARIANT* result) { return returnText(result, name); });
}

// The out pointer is cleared before the id is checked, so a refused caller does not keep a stale
// value. No reference is added because this object's lifetime is that of the application holding
// it.
HRESULT HostConnectionPoint::QueryInterface(REFIID iid, void** out) {
    if (out == nullptr) return E_POINTER;
    *out = nullptr;
    if (iid != com::IID_IUnknown && iid != com::IID_IConnectionPoint) return E_NOINTERFACE;
    *out = static_cast<IConnectionPoint*>(this);
    return S_OK;
}

HRESULT HostConnectionPoint::GetConnectionInterface(IID* iid) {
    if (iid == nullptr) return E_POINTER;
    *iid = events_;
    return S_OK;
}

// The reference that QueryInterface hands over is kept in sinks_ until Unadvise or the destructor
// releases it. Cookies count up from 1, so a first sink gets 1 and the next gets 2, and a cookie
// is not reused after Unadvise.
HRESULT HostConnectionPoint::Advise(IUnknown* sink, DWORD* cookie) {
    if (sink == nullptr || cookie == nullptr) return E_POINTER;
    IDispatch* events = nullptr;
    if (FAILED(sink->QueryInterface(events_, reinterpret_cast<void**>(&events))) || events == nullptr)
        return CONNECT_E_ADVISELIMIT;
    *cookie = nextCookie_++;
    sinks_[*cookie] = events;
    return S_OK;
}

// A second call with the same cookie finds no entry and fails, so the sink is released just once.
HRESULT HostConnectionPoint::Unadvise(DWORD cookie) {
    auto found = sinks_.find(cookie);
    if (found == sinks_.end()) return CONNECT_E_NOCONNECTION;
    found->second->Release();
    sinks_.erase(found);
    return S_OK;
}

// A sink whose Invoke fails is left out of the count, but the ones after it are still called. The
// loop walks the live map, so a sink has to stay connected until its Invoke has returned.
int HostConnectionPoint::fire(DISPID event) {
    int told = 0;
    for (auto& sink : sinks_) {
        DISPPARAMS none;
        if (SUCCEEDED(sink.second->Invoke(event, com::IID_IUnknown, 0, DISPATCH_METHOD, &none, nullptr, nullptr,
                                          nullptr)))
            ++told;
    }
    return told;
}

// Releases the sinks that were not disconnected through Unadvise.
HostConnectionPoint::~HostConnectionPoint() {
    for (auto& sink : sinks_) sink.second->Release();
}

// The caller keeps its own reference to the document, so one is added here. The language settings
// are created here and their first reference belongs to this object. The destructor gives both
// back.
HostApplication::HostApplication(const ProgramKind& kind, IDispatch* document, int uiLanguage)
    : kind_(kind), document_(document), languageSettings_(new HostLanguageSettings(uiLanguage)), events_(*kind.events) {
    if (document_) document_->AddRef();
    table_.add(1, kind.documentProperty,
               [this](WORD, DISPPARAMS*, VARIANT* result) { return returnDispatch(result, document_); });
    table_.add(2, L"LanguageSettings",
               [this](WORD, DISPPARAMS*, VARIANT* result) { return returnDispatch(result, languageSettings_); });
    table_.add(3, L"Name", [this](WORD, DISPPARAMS*, VARIANT* result) { return returnText(result, kind_.registryName); });
}

HostApplication::~HostApplication() {
    if (document_) document_->Release();
    languageSettings_->Release();
}

// The application id is answered with the plain IDispatch pointer, so a caller gets late-bound
// access by name or id and nothing beyond it. The casts matter because the two base classes sit at
// different addresses within the object.
void* HostApplication::otherInterface(REFIID iid) {
    if (iid == *kind_.application) return static_cast<IDispatch*>(this);
    if (iid == com::IID_IConnectionPointContainer) return static_cast<IConnectionPointContainer*>(this);
    return nullptr;
}

// Just the event set of this program's kind is offered: a Word host refuses the Excel events.
HRESULT HostApplication::FindConnectionPoint(REFIID iid, IConnectionPoint** point) {
    if (point == nullptr) return E_POINTER;
    *point = nullptr;
    if (iid != *kind_.events) return CONNECT_E_NOCONNECTION;
    *point = &events_;
    return S_OK;
}

HostRibbonControl::HostRibbonControl(const std::wstring& id) : id_(id) {
    table_.add(1, L"Id", [this](WORD, DISPPARAMS*, VARIANT* result) { return returnText(result, id_); });
}

// The caller owns the new string and frees it with SysFreeString, as with get_Tag.
HRESULT HostRibbonControl::get_Id(BSTR* id) {
    if (id == nullptr) return E_POINTER;
    *id = SysAllocString(id_.c_str());
    return S_OK;
}

// Succeeds with a null context, so a callback has to check the pointer as well as the result.
HRESULT HostRibbonControl::get_Context(IDispatch** context) {
    if (context == nullptr) return E_POINTER;
    *context = nullptr;
    return S_OK;
}

HRESULT HostRibbonControl::get_Tag(BSTR* tag) {
    if (tag == nullptr) return E_POINTER;
    *tag = SysAllocString(L"");
    return S_OK;
}

void* HostRibbonControl::otherInterface(REFIID iid) {
    return iid == com::IID_IRibbonControl ? static_cast<IRibbonControl*>(this) : nullptr;
}

}  // namespace officehost
