#pragma once
// The automation objects a simulated office program offers its add-ins: the application
// (of the word processor, the spreadsheet or the presentation program) with its active
// document and language settings and its application-event connection point, and the
// ribbon's control objects handed to the callbacks.
#include <map>
#include <string>

#include "platform/com/DispatchObject.h"
#include "platform/com/OfficeInterfaces.h"

namespace officehost {

struct ProgramKind {
    const wchar_t* name;              // "word", "excel", "powerpoint"
    const wchar_t* registryName;      // the program's key under Software\Microsoft\Office
    const IID* application;
    const IID* events;
    const wchar_t* documentProperty;  // "ActiveDocument", ...
    DISPID closeEvent;
};

// Null for an unknown name.
const ProgramKind* programKind(const std::wstring& name);

// A document: "Path" (empty while never saved) and "Name".
class HostDocument : public com::DispatchObject<> {
public:
    HostDocument(const std::wstring& path, const std::wstring& name);
};

class HostConnectionPoint : public IConnectionPoint {
public:
    explicit HostConnectionPoint(REFIID events) : events_(events) {}
    HRESULT QueryInterface(REFIID iid, void** out) override;
    ULONG AddRef() override { return 2; }  // lives inside its application
    ULONG Release() override { return 1; }
    HRESULT GetConnectionInterface(IID* iid) override;
    HRESULT GetConnectionPointContainer(IConnectionPointContainer**) override { return E_NOTIMPL; }
    HRESULT Advise(IUnknown* sink, DWORD* cookie) override;
    HRESULT Unadvise(DWORD cookie) override;
    // Calls every sink's event; the number of sinks told.
    int fire(DISPID event);
    size_t sinks() const { return sinks_.size(); }
    ~HostConnectionPoint();

private:
    IID events_;
    std::map<DWORD, IDispatch*> sinks_;
    DWORD nextCookie_ = 1;
};

class HostApplication : public com::DispatchObject<>, public IConnectionPointContainer {
public:
    // document may be null (no active document); the application holds a reference.
    HostApplication(const ProgramKind& kind, IDispatch* document, int uiLanguage);

    HRESULT QueryInterface(REFIID iid, void** out) override { return com::DispatchObject<>::QueryInterface(iid, out); }
    ULONG AddRef() override { return com::DispatchObject<>::AddRef(); }
    ULONG Release() override { return com::DispatchObject<>::Release(); }
    HRESULT FindConnectionPoint(REFIID iid, IConnectionPoint** point) override;

    HostConnectionPoint& events() { return events_; }

protected:
    ~HostApplication() override;
    void* otherInterface(REFIID iid) override;

private:
    const ProgramKind& kind_;
    IDispatch* document_;
    IDispatch* languageSettings_;
    HostConnectionPoint events_;
};

class HostRibbonControl : public com::DispatchObject<IRibbonControl> {
public:
    explicit HostRibbonControl(const std::wstring& id);
    HRESULT get_Id(BSTR* id) override;
    HRESULT get_Context(IDispatch** context) override;
    HRESULT get_Tag(BSTR* tag) override;

protected:
    void* otherInterface(REFIID iid) override;

private:
    std::wstring id_;
};

}  // namespace officehost
