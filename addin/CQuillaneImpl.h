#pragma once
// The add-in object the word processor, the spreadsheet and the presentation program load:
// it connects to the program, gives the ribbon its XML and answers the callbacks of the
// "ButtonSaveToCloud" button, which is enabled while the desktop program and its local
// service run and uploads the active document's file to a cloud folder the user confirms.
// Apartment-threaded: every call comes on the host's interface thread.
#include <atomic>
#include <functional>
#include <memory>
#include <string>

#include "addin/HostEventsSink.h"
#include "addin/OfficeUploadInfo.h"
#include "addin/RibbonCallback.h"
#include "foundation/DesktopNames.h"
#include "platform/com/Dispatch.h"
#include "platform/com/OfficeInterfaces.h"
#include "platform/win32/Window.h"

namespace Orvane {

// The named event the running desktop program holds.
constexpr const wchar_t* kDesktopRunningEvent = kDesktopAliveEvent;
constexpr const wchar_t kSaveButtonId[] = L"ButtonSaveToCloud";
// The description code when the desktop program or its service is not there.
constexpr int kDesktopNotRunning = -9538;

class CQuillaneImpl final : public IQuillaneImpl,
                      public _IDTExtensibility2,
                      public IRibbonExtensibility,
                      public IRibbonCallback {
public:
    enum HostKind { NoHost, WordHost, ExcelHost, PowerPointHost };

    CQuillaneImpl();

    HRESULT QueryInterface(REFIID iid, void** out) override;
    ULONG AddRef() override;
    ULONG Release() override;
    HRESULT GetTypeInfoCount(UINT* count) override;
    HRESULT GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
    HRESULT GetIDsOfNames(REFIID, OLECHAR** names, UINT count, LCID, DISPID* ids) override;
    HRESULT Invoke(DISPID id, REFIID, LCID, WORD flags, DISPPARAMS* params, VARIANT* result, EXCEPINFO*,
                   UINT*) override;

    HRESULT OnConnection(IDispatch* application, int connectMode, IDispatch* addInInst, void** custom) override;
    HRESULT OnDisconnection(int removeMode, void** custom) override;
    HRESULT OnAddInsUpdate(void**) override { return S_OK; }
    HRESULT OnStartupComplete(void**) override { return S_OK; }
    HRESULT OnBeginShutdown(void**) override { return S_OK; }

    HRESULT GetCustomUI(BSTR ribbonId, BSTR* ribbonXml) override;

    HRESULT OnButtonClicked(IDispatch* ribbonControl) override;
    HRESULT OnLoadImage(IDispatch* ribbonControl, IPictureDisp** image) override;
    HRESULT OnGetLable(IDispatch* ribbonControl, BSTR* label) override;
    HRESULT OnGetEnabled(IDispatch* ribbonControl, VARIANT_BOOL* enabled) override;
    HRESULT OnGetDiscription(IDispatch* ribbonControl, BSTR* description) override;
    HRESULT OnGetKeyTip(IDispatch* ribbonControl, BSTR* keyTip) override;

    static HRESULT getRibbonControlId(IDispatch* control, std::wstring& id);
    std::wstring getActiveDocumentPath();
    static HWND getCursorWindow();
    static bool isDesktopRunning();
    // A new random (version 4) UUID: 36 lower-case characters in groups 8-4-4-4-12.
    static std::wstring generateUuidString();

    HostKind host() const { return host_; }

    // Test hook: what runs the two windows of a press (default: the real windows).
    struct PressWindows {
        std::function<int(const std::wstring& localPath, HWND parent, std::shared_ptr<OfficeUploadInfo>)>
            uploadPath;
        std::function<int(const std::wstring& localPath, const OfficeUploadInfo& request, const std::wstring& group,
                          HWND parent)>
            progress;
    };
    static void setPressWindows(PressWindows windows);

private:
    ~CQuillaneImpl();
    void buildDispatchTable();
    void showError(HWND parent, int code);

    std::atomic<ULONG> refs_{1};
    HostKind host_ = NoHost;
    IDispatch* application_ = nullptr;
    HostEventsSink* sink_ = nullptr;
    com::DispatchTable table_;
};

// The object's answer to ribbon callbacks bound by name: dispatch ids of the callbacks.
enum : DISPID {
    kDispOnButtonClicked = 1,
    kDispOnLoadImage,
    kDispOnGetLable,
    kDispOnGetEnabled,
    kDispOnGetDiscription,
    kDispOnGetKeyTip,
};

}  // namespace Orvane
