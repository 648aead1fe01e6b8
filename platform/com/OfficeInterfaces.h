#pragma once
// What an office program offers an add-in and asks of it: the add-in's connection
// interface, the ribbon's interfaces, and the ids of the three programs' application and
// application-event interfaces. The application objects themselves are reached through
// IDispatch by member names ("ActiveDocument", "Path", "Name", "LanguageSettings", ...).
#include "platform/com/ComInterfaces.h"

struct IRibbonControl : IDispatch {
    virtual HRESULT get_Id(BSTR* id) = 0;
    virtual HRESULT get_Context(IDispatch** context) = 0;
    virtual HRESULT get_Tag(BSTR* tag) = 0;

protected:
    ~IRibbonControl() = default;
};

struct IRibbonExtensibility : IDispatch {
    virtual HRESULT GetCustomUI(BSTR ribbonId, BSTR* ribbonXml) = 0;

protected:
    ~IRibbonExtensibility() = default;
};

// custom stands for the SAFEARRAY the programs pass; no add-in here reads it.
struct _IDTExtensibility2 : IDispatch {
    virtual HRESULT OnConnection(IDispatch* application, int connectMode, IDispatch* addInInst, void** custom) = 0;
    virtual HRESULT OnDisconnection(int removeMode, void** custom) = 0;
    virtual HRESULT OnAddInsUpdate(void** custom) = 0;
    virtual HRESULT OnStartupComplete(void** custom) = 0;
    virtual HRESULT OnBeginShutdown(void** custom) = 0;

protected:
    ~_IDTExtensibility2() = default;
};

namespace com {

extern const IID IID_IRibbonControl;
extern const IID IID_IRibbonExtensibility;
extern const IID IID__IDTExtensibility2;
extern const IID IID_WordApplication;
extern const IID IID_ExcelApplication;
extern const IID IID_PowerPointApplication;
extern const IID IID_WordApplicationEvents;
extern const IID IID_ExcelApplicationEvents;
extern const IID IID_PowerPointApplicationEvents;

// The events the add-in listens to (dispatch ids on the event interfaces).
constexpr DISPID kWordDocumentBeforeClose = 6;
constexpr DISPID kExcelWorkbookBeforeClose = 1570;
constexpr DISPID kPowerPointPresentationClose = 2004;
// LanguageSettings.LanguageID kinds.
constexpr int kLanguageIdUi = 2;

}  // namespace com
