/*
 * Connects an Office program's ribbon to the upload of its active document. OnConnection works out
 * which program is calling, takes a reference on it, sets the language and starts the event sink;
 * getActiveDocumentPath depends on the host kind and application stored there. Ribbon callbacks
 * arrive either through the interface or by name through Invoke and the dispatch table, and both
 * ways end in the same methods. A button press runs the folder picker, then the progress window,
 * with one OfficeUploadInfo carrying the choice from the first to the second.
 */
#include "addin/CQuillaneImpl.h"

#include <memory>

#include "addin/AddinInspector.h"
#include "addin/AddinLanguage.h"
#include "addin/OfficeUploadInfo.h"
#include "addin/QuillaneModule.h"
#include "addin/QuillaneProgressFrame.h"
#include "addin/QuillaneThriftClient.h"
#include "addin/QuillaneUploadPath.h"
#include "foundation/ErrorConfMgr.h"
#include "foundation/StrUtil.h"
#include "platform/duilib/UIManager.h"
#include "platform/com/Picture.h"
#include "platform/win32/Display.h"
#include "platform/win32/Events.h"
#include "platform/win32/Handles.h"
#include "platform/win32/LastError.h"
#include "ui/toolkit/AddinNoticeFrame.h"

namespace Orvane {

const IID IID_IRibbonCallback = com::guidOf(L"{C3E1F7A2-5B84-4D19-9E6A-2F0B8D4C7A15}");
const IID IID_IQuillaneImpl = com::guidOf(L"{8B2D6E14-3F97-4A0C-B5E8-1D7C9A2F6B30}");
const CLSID CLSID_QuillaneImpl = com::guidOf(L"{4F7C2D90-B1E6-4A38-8D52-E09A6C3B7F21}");

namespace {

constexpr int kIconId = 202;
constexpr int kIconSize = 32;
constexpr int kRibbonXmlId = 201;
constexpr int kNoticeOk = 0;
constexpr int kNoticeInformation = 1;
// The toolkit's add-in box draws the failure icon and caption for kind 4.
constexpr int kNoticeFailure = 4;

// Returned by reference so that setPressWindows can replace the content. An empty function means
// the real window, and the two are tested separately, so a test may replace just one.
CQuillaneImpl::PressWindows& pressWindows() {
    static CQuillaneImpl::PressWindows windows;
    return windows;
}

int runUploadPath(const std::wstring& localPath, HWND parent, std::shared_ptr<OfficeUploadInfo> request) {
    if (pressWindows().uploadPath) return pressWindows().uploadPath(localPath, parent, std::move(request));
    QuillaneUploadPath window(localPath, parent, std::move(request));
    return window.run();
}

int runProgress(const std::wstring& localPath, const OfficeUploadInfo& request, const std::wstring& group,
                HWND parent) {
    if (pressWindows().progress) return pressWindows().progress(localPath, request, group, parent);
    QuillaneProgressFrame window(localPath, request.parentPath, request.parentId, group, request.mode);
    // A window that cannot be created gives -1, which OnButtonClicked shows as an error like any
    // other nonzero result.
    if (!window.create(parent)) return -1;
    return window.run();
}

// The out value of a BSTR callback, as Invoke hands it to a late-bound caller.
HRESULT textCallback(HRESULT (CQuillaneImpl::*method)(IDispatch*, BSTR*), CQuillaneImpl* self, DISPPARAMS* params,
                     VARIANT* result) {
    VARIANT* control = com::argumentAt(params, 0);
    BSTR text = nullptr;
    HRESULT hr = (self->*method)(control && control->vt == VT_DISPATCH ? control->pdispVal : nullptr, &text);
    // The string has one owner: the caller's VARIANT when there is one, otherwise this function,
    // which must free it. VariantClear comes first so that a value already in the VARIANT is
    // released before it is overwritten.
    if (result) {
        VariantClear(result);
        result->vt = VT_BSTR;
        result->bstrVal = text;
    } else {
        SysFreeString(text);
    }
    return hr;
}

// Gives a borrowed pointer without AddRef; it is null when the argument is missing or is not a
// VT_DISPATCH, and the callbacks have to cope with that.
IDispatch* controlArgument(DISPPARAMS* params) {
    VARIANT* control = com::argumentAt(params, 0);
    return control && control->vt == VT_DISPATCH ? control->pdispVal : nullptr;
}

}  // namespace

void CQuillaneImpl::setPressWindows(PressWindows windows) { pressWindows() = std::move(windows); }

CQuillaneImpl::CQuillaneImpl() {
    // Paired with unlock() in the destructor, so the module counts this object for as long as it
    // lives.
    QuillaneModule::instance().lock();
    buildDispatchTable();
}

CQuillaneImpl::~CQuillaneImpl() {
    // Needed when the last reference goes without an OnDisconnection before it; after one, sink_
    // is already null.
    if (sink_) {
        sink_->unadvise();
        sink_->Release();
    }
    if (application_) application_->Release();
    QuillaneModule::instance().unlock();
}

// Binds each callback's dispatch id and name to its method. GetIDsOfNames and Invoke both read
// this table, so the names here must match, letter for letter, the ones callers ask for. The
// lambdas capture this, which holds because the table is a member and dies with the object.
void CQuillaneImpl::buildDispatchTable() {
    table_.add(kDispOnButtonClicked, L"OnButtonClicked",
               [this](WORD, DISPPARAMS* params, VARIANT*) { return OnButtonClicked(controlArgument(params)); });
    table_.add(kDispOnLoadImage, L"OnLoadImage", [this](WORD, DISPPARAMS* params, VARIANT* result) {
        IPictureDisp* picture = nullptr;
        HRESULT hr = OnLoadImage(controlArgument(params), &picture);
        // OnLoadImage hands over one reference on the picture. It moves into the result, or is
        // released here when the caller wants no result.
        if (result) {
            VariantClear(result);
            result->vt = VT_DISPATCH;
            result->pdispVal = picture;
        } else if (picture) {
            picture->Release();
        }
        return hr;
    });
    table_.add(kDispOnGetLable, L"OnGetLable", [this](WORD, DISPPARAMS* params, VARIANT* result) {
        return textCallback(&CQuillaneImpl::OnGetLable, this, params, result);
    });
    table_.add(kDispOnGetEnabled, L"OnGetEnabled", [this](WORD, DISPPARAMS* params, VARIANT* result) {
        VARIANT_BOOL enabled = VARIANT_FALSE;
        HRESULT hr = OnGetEnabled(controlArgument(params), &enabled);
        if (result) {
            VariantClear(result);
            result->vt = VT_BOOL;
            result->boolVal = enabled;
        }
        return hr;
    });
    table_.add(kDispOnGetDiscription, L"OnGetDiscription", [this](WORD, DISPPARAMS* params, VARIANT* result) {
        return textCallback(&CQuillaneImpl::OnGetDiscription, this, params, result);
    });
    table_.add(kDispOnGetKeyTip, L"OnGetKeyTip", [this](WORD, DISPPARAMS* params, VARIANT* result) {
        return textCallback(&CQuillaneImpl::OnGetKeyTip, this, params, result);
    });
}

HRESULT CQuillaneImpl::QueryInterface(REFIID iid, void** out) {
    if (out == nullptr) return E_POINTER;
    *out = nullptr;
    // Several bases lead to IUnknown and IDispatch, so both are answered through the IQuillaneImpl
    // base. COM compares IUnknown pointers to tell whether two objects are the same, so this
    // answer must stay the same on each call.
    if (iid == com::IID_IUnknown || iid == com::IID_IDispatch || iid == IID_IQuillaneImpl)
        *out = static_cast<IQuillaneImpl*>(this);
    else if (iid == com::IID__IDTExtensibility2)
        *out = static_cast<_IDTExtensibility2*>(this);
    else if (iid == com::IID_IRibbonExtensibility)
        *out = static_cast<IRibbonExtensibility*>(this);
    else if (iid == IID_IRibbonCallback)
        *out = static_cast<IRibbonCallback*>(this);
    else
        return E_NOINTERFACE;
    AddRef();
    return S_OK;
}

ULONG CQuillaneImpl::AddRef() { return ++refs_; }

ULONG CQuillaneImpl::Release() {
    // The count is copied first because refs_ may not be read once the object is deleted.
    ULONG left = --refs_;
    if (left == 0) delete this;
    return left;
}

HRESULT CQuillaneImpl::GetTypeInfoCount(UINT* count) {
    // Zero tells callers there is no type information, in agreement with GetTypeInfo returning
    // E_NOTIMPL.
    if (count) *count = 0;
    return S_OK;
}

HRESULT CQuillaneImpl::GetIDsOfNames(REFIID, OLECHAR** names, UINT count, LCID, DISPID* ids) {
    return table_.idsOfNames(names, count, ids);
}

HRESULT CQuillaneImpl::Invoke(DISPID id, REFIID, LCID, WORD flags, DISPPARAMS* params, VARIANT* result, EXCEPINFO*,
                              UINT*) {
    return table_.invoke(id, flags, params, result);
}

HRESULT CQuillaneImpl::OnConnection(IDispatch* application, int, IDispatch*, void**) {
    if (application == nullptr) return E_NOTIMPL;
    struct Host {
        HostKind kind;
        const IID* application;
        const IID* events;
        DISPID closeEvent;
    };
    // Ties each program's application interface to its event interface and to the id of its
    // closing event. The program is recognised by the first application interface it answers to: a
    // spreadsheet refuses the Word interface, accepts the Excel one, and so gives ExcelHost.
    const Host hosts[] = {
        {WordHost, &com::IID_WordApplication, &com::IID_WordApplicationEvents, com::kWordDocumentBeforeClose},
        {ExcelHost, &com::IID_ExcelApplication, &com::IID_ExcelApplicationEvents, com::kExcelWorkbookBeforeClose},
        {PowerPointHost, &com::IID_PowerPointApplication, &com::IID_PowerPointApplicationEvents,
         com::kPowerPointPresentationClose},
    };
    const Host* found = nullptr;
    IDispatch* app = nullptr;
    for (const Host& host : hosts) {
        if (SUCCEEDED(application->QueryInterface(*host.application, reinterpret_cast<void**>(&app))) && app) {
            found = &host;
            break;
        }
    }
    if (found == nullptr) return E_NOTIMPL;
    // QueryInterface already added the reference that application_ now owns. The old sink is still
    // connected at this point, but it holds its own reference on the old application and can be
    // disconnected further down.
    if (application_) application_->Release();
    application_ = app;
    host_ = found->kind;

    VARIANT settings;
    HRESULT hr = com::getProperty(application_, L"LanguageSettings", settings);
    if (FAILED(hr)) return hr;
    VARIANT language;
    // LanguageID takes an argument that says which language is meant, here that of the user
    // interface. A settings value that is not an object becomes an error instead of being
    // dereferenced.
    hr = settings.vt == VT_DISPATCH
             ? com::getProperty(settings.pdispVal, L"LanguageID", language, {com::variantOfInt(com::kLanguageIdUi)})
             : DISP_E_TYPEMISMATCH;
    VariantClear(&settings);
    if (FAILED(hr)) return hr;
    // This is the program's own language. It lasts only until advise() succeeds below, which
    // replaces it with the client's; if advise() fails, it stays.
    if (language.vt == VT_I4) setAddinLanguage(language.lVal);
    VariantClear(&language);

    OnDisconnection(0, nullptr);  // a second connection replaces the first one's sink
    // Stored before advise() so that a failed connection still leaves the sink where
    // OnDisconnection or the destructor releases it.
    sink_ = new HostEventsSink(application_, *found->events, found->closeEvent);
    if (FAILED(sink_->advise())) return -1;
    // Has to come after the OnDisconnection call above, which destroys the inspection window.
    AddinInspector::ensureCreated();
    return S_OK;
}

HRESULT CQuillaneImpl::OnDisconnection(int, void**) {
    if (sink_) {
        sink_->unadvise();
        sink_->Release();
        sink_ = nullptr;
    }
    AddinInspector::destroy();
    return S_OK;
}

// A missing XML resource is not reported as a failure: the caller gets S_OK with a null string.
HRESULT CQuillaneImpl::GetCustomUI(BSTR, BSTR* ribbonXml) {
    if (ribbonXml == nullptr) return E_POINTER;
    std::string xml;
    *ribbonXml = QuillaneModule::resources().find(L"XML", kRibbonXmlId, xml) ? SysAllocString(utf8ToWide(xml).c_str())
                                                                            : nullptr;
    return S_OK;
}

// Leaves id empty on each failure, so a caller never sees an earlier value. The BSTR belongs to
// this function and is copied by its stored length; freeing a null one is allowed.
HRESULT CQuillaneImpl::getRibbonControlId(IDispatch* control, std::wstring& id) {
    id.clear();
    if (control == nullptr) return E_POINTER;
    com::ComPtr<IRibbonControl> ribbon;
    HRESULT hr = control->QueryInterface(com::IID_IRibbonControl, ribbon.putVoid());
    if (FAILED(hr)) return hr;
    BSTR text = nullptr;
    hr = ribbon->get_Id(&text);
    if (SUCCEEDED(hr) && text) id.assign(text, SysStringLen(text));
    SysFreeString(text);
    return hr;
}

HRESULT CQuillaneImpl::OnLoadImage(IDispatch* control, IPictureDisp** image) {
    if (image == nullptr) return S_OK;
    *image = nullptr;
    std::wstring id;
    // Clears any older error, so that the code read in noPicture comes from this call.
    SetLastError(0);
    HRESULT hr = getRibbonControlId(control, id);
    if (FAILED(hr)) return hr;
    // No picture is always a failure, also when the last error says nothing.
    auto noPicture = [] {
        // HRESULT_FROM_WIN32 turns 0 into S_OK, which would report success without a picture,
        // hence E_FAIL. A real error passes through: 2 becomes 0x80070002.
        HRESULT code = HRESULT_FROM_WIN32(GetLastError());
        return FAILED(code) ? code : E_FAIL;
    };
    if (id != kSaveButtonId) return noPicture();
    com::Icon* icon = com::loadIcon(QuillaneModule::resources(), kIconId, kIconSize, kIconSize);
    if (icon == nullptr) return noPicture();
    PICTDESC desc;
    desc.picType = PICTYPE_BITMAP;
    desc.hbitmap = com::iconColorBitmap(icon);
    com::destroyIcon(icon);
    // TRUE makes the picture object own the bitmap and delete it when it is released, so the
    // bitmap must not be deleted here.
    hr = OleCreatePictureIndirect(&desc, com::IID_IPictureDisp, TRUE, reinterpret_cast<void**>(image));
    return FAILED(hr) ? hr : S_OK;
}

// Sets a string on failure too, for callers that read it regardless. The text from addinCommonText
// is a temporary that lives to the end of the statement, long enough for SysAllocString to copy
// it.
HRESULT CQuillaneImpl::OnGetLable(IDispatch* control, BSTR* label) {
    if (label == nullptr) return E_POINTER;
    std::wstring id;
    HRESULT hr = getRibbonControlId(control, id);
    if (FAILED(hr)) {
        *label = SysAllocString(L"");
        return hr;
    }
    *label = SysAllocString(id == kSaveButtonId ? addinCommonText(L"comment_office_uploadtoorvane").c_str() : L"");
    return S_OK;
}

HRESULT CQuillaneImpl::OnGetDiscription(IDispatch* control, BSTR* description) {
    return OnGetLable(control, description);
}

HRESULT CQuillaneImpl::OnGetKeyTip(IDispatch*, BSTR* keyTip) {
    if (keyTip == nullptr) return E_POINTER;
    *keyTip = SysAllocString(L"Orvane addin");
    return S_OK;
}

// The desktop program counts as running only when its event exists and its service answers 0;
// without the event the service is not asked.
bool CQuillaneImpl::isDesktopRunning() {
    HANDLE mark = OpenEventW(EVENT_ALL_ACCESS, FALSE, kDesktopRunningEvent);
    if (mark == nullptr) return false;
    // A named event exists as long as any handle to it is open. Keeping this one would make the
    // desktop program look alive after it had ended.
    CloseHandle(mark);
    return QuillaneThriftClient::getInstance()->getServiceStatus() == 0;
}

HRESULT CQuillaneImpl::OnGetEnabled(IDispatch*, VARIANT_BOOL* enabled) {
    if (enabled == nullptr) return S_OK;
    *enabled = isDesktopRunning() ? VARIANT_TRUE : VARIANT_FALSE;
    return S_OK;
}

// Asks the application for its active document under the name that program uses, then joins Path
// and Name: "C:\Docs" and "a.docx" give "C:\Docs\a.docx". Each failure gives an empty string, as
// does a call before a successful OnConnection.
std::wstring CQuillaneImpl::getActiveDocumentPath() {
    const wchar_t* documentProperty = host_ == WordHost    ? L"ActiveDocument"
                                      : host_ == ExcelHost ? L"ActiveWorkbook"
                                      : host_ == PowerPointHost ? L"ActivePresentation"
                                                                : nullptr;
    if (documentProperty == nullptr || application_ == nullptr) return std::wstring();
    VARIANT document;
    if (FAILED(com::getProperty(application_, documentProperty, document))) return std::wstring();
    if (document.vt != VT_DISPATCH || document.pdispVal == nullptr) {
        VariantClear(&document);
        return std::wstring();
    }
    std::wstring path, name;
    bool read = SUCCEEDED(com::getTextProperty(document.pdispVal, L"Path", path)) &&
                SUCCEEDED(com::getTextProperty(document.pdispVal, L"Name", name));
    VariantClear(&document);
    // A document that was never saved has a Name but an empty Path, so there is no file to upload.
    if (!read || path.empty()) return std::wstring();
    return path + L"\\" + name;
}

// The window under the mouse serves as parent for the dialogs of a press; it is null when the
// cursor position cannot be read.
HWND CQuillaneImpl::getCursorWindow() {
    POINT point{0, 0};
    if (!GetCursorPos(&point)) return nullptr;
    return WindowFromPoint(point);
}

std::wstring CQuillaneImpl::generateUuidString() { return newUuidString(); }

void CQuillaneImpl::showError(HWND parent, int code) {
    ErrorConfMgr* errors = ErrorConfMgr::getInstance();
    const std::wstring description = errors->getDescription(code);
    const std::wstring advice = errors->getAdvice(code);
    // The message without advice has its own text key, because its text takes two values instead
    // of three.
    if (!advice.empty())
        getNoticeImpl(parent)->showModal(kNoticeOk, kNoticeFailure, L"Orvane", L"msg_error", {code, description, advice});
    else
        getNoticeImpl(parent)->showModal(kNoticeOk, kNoticeFailure, L"Orvane", L"msg_error_no_advice",
                                         {code, description});
}

HRESULT CQuillaneImpl::OnButtonClicked(IDispatch* control) {
    std::wstring id;
    HRESULT hr = getRibbonControlId(control, id);
    if (FAILED(hr)) return hr;
    if (id != kSaveButtonId) return S_OK;
    // The kit finds the pictures of every window of the road (the message box's too) from
    // the instance path: the skin folder of the current language.
    DuiLib::CPaintManagerUI::SetInstancePath(addinSkinRoot().c_str());
    const std::wstring path = getActiveDocumentPath();
    // Taken once, before a dialog opens, because the dialogs would later lie under the cursor
    // themselves.
    HWND parent = getCursorWindow();
    if (path.empty()) {
        getNoticeImpl(parent)->showModal(kNoticeOk, kNoticeInformation, L"Orvane", L"msg_office_savefile");
        return -1;
    }
    // Shared with the picker; after kUpload, runProgress reads the target folder's path and id and
    // the mode from it.
    auto request = std::make_shared<OfficeUploadInfo>();
    if (runUploadPath(path, parent, request) != QuillaneUploadPath::kUpload) return S_OK;
    // Asked again because the desktop program may have ended since the button was enabled or while
    // the picker was open.
    if (!isDesktopRunning()) {
        showError(parent, kDesktopNotRunning);
        return S_OK;
    }
    const std::wstring group = generateUuidString();
    int result = runProgress(path, *request, group, parent);
    // Errors have been shown to the user by now, so the host gets S_OK whatever the upload's
    // result.
    if (result != 0) showError(parent, result);
    return S_OK;
}

}  // namespace Orvane
