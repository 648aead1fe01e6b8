/*
 * Shows the cloud folder an upload will go to and lets the user change it first. InitWindow loads
 * the remembered folder, fill displays it, and takeSelection replaces it with the picker's choice.
 * The choice stays in this window's members until confirm copies it into the shared request, so
 * closing the window any other way leaves the request untouched. run hands back the code the
 * window was closed with.
 */
#include "addin/QuillaneUploadPath.h"

#include "addin/AddinLanguage.h"
#include "addin/MyFileCommonFileDialogThriftNotify.h"
#include "addin/QuillaneThriftClient.h"
#include "foundation/UserConfig.h"
#include "ui/toolkit/CommonFileDialog.h"
#include "ui/toolkit/DialogBuilderCallbackImpl.h"

namespace Orvane {

namespace {
constexpr DWORD kStyle = 0x10CF0000;  // WS_VISIBLE | WS_OVERLAPPEDWINDOW
constexpr DWORD kExStyle = 0x8;       // WS_EX_TOPMOST
}  // namespace

QuillaneUploadPath::QuillaneUploadPath(const std::wstring& localPath, HWND parent,
                                       std::shared_ptr<OfficeUploadInfo> request)
    : localPath_(localPath), request_(std::move(request)) {
    // Creation has no return value here; when it fails, run finds no window and returns -1.
    Create(parent, addinCommonText(L"comment_upload").c_str(), kStyle, kExStyle, 0, 0, 0, 0);
}

QuillaneUploadPath::~QuillaneUploadPath() {
    if (m_hWnd && ::IsWindow(m_hWnd)) ::DestroyWindow(m_hWnd);
}

DuiLib::CDuiString QuillaneUploadPath::GetSkinFile() {
    return (addinOfficeSkinFolder() + L"QuillaneUploadPath.xml").c_str();
}

DuiLib::CControlUI* QuillaneUploadPath::CreateControl(LPCTSTR className) {
    return DialogBuilderCallbackImpl::getInstance()->CreateControl(className);
}

void QuillaneUploadPath::InitWindow() {
    // The skins' pictures are named relative to the language's skin folder, as the
    // message box's are.
    DuiLib::CPaintManagerUI::SetResourcePath(addinSkinRoot().c_str());
    folderId_ = readConfigInt64(L"SETTINGS", L"OfficeOrvanePathId", -1);
    // A negative folderId_ is kept next to the default path, which later makes startOfficeUpload
    // create that path's folders. With an id of 0 or more the service is asked for the path to
    // show.
    if (folderId_ < 0) folderPath_ = kDefaultFolder;
    else QuillaneThriftClient::getInstance()->GetPathName(folderId_, folderPath_);
    setAddinLanguage(clientLanguage());
}

int QuillaneUploadPath::run() {
    if (m_hWnd == nullptr || !::IsWindow(m_hWnd)) return -1;
    fill();
    CenterWindow();
    return static_cast<int>(ShowModal());
}

// Runs after InitWindow has settled the folder; a control the skin lacks is passed over.
void QuillaneUploadPath::fill() {
    if (DuiLib::CControlUI* path = m_PaintManager.FindControl(L"OfficeShowUploadPath_showPath"))
        path->SetText(folderPath_.c_str());
    if (DuiLib::CControlUI* name = m_PaintManager.FindControl(L"OfficeShowUploadPath_label_name")) {
        name->SetText(addinCommonText(L"comment_upload").c_str());
        name->SetToolTip(localPath_.c_str());
    }
}

// The request is filled before Close, so it is complete by the time run returns kUpload to its
// caller.
void QuillaneUploadPath::confirm() {
    request_->parentPath = folderPath_;
    request_->parentId = folderId_;
    request_->mode = mode_;
    Close(kUpload);
}

void QuillaneUploadPath::takeSelection(const CommonFileDialogItemList& items) {
    // An empty selection keeps the current folder; of several items only the first counts.
    if (items.empty()) return;
    const CommonFileDialogItemPtr& item = items.front();
    folderPath_ = item->path;
    mode_ = item->kind;
    if (auto data = MyFileCommonFileDialogThriftNotify::dataOf(item)) folderId_ = data->nodeId;
}

// Hides this window while the picker is open. Each way out must either show it again or close it
// through confirm, or the user would be left in front of a hidden modal window.
void QuillaneUploadPath::changeFolder() {
    ShowWindow(false);
    std::unique_ptr<CommonFileDialog> picker;
    CommonFileDialog::create(picker, addinSkinRoot(), m_hWnd, addinCommonText(L"comment_upload"), kPickerClassName,
                             addinCommonText(L"comment_selectcloud"), addinCommonText(L"comment_selectcloud"),
                             localPath_);
    if (!picker) {
        ShowWindow(true);
        return;
    }
    int64_t userId = QuillaneThriftClient::getInstance()->getCurrentUserId();
    picker->setNotify(new MyFileCommonFileDialogThriftNotify(userId, 1, addinLanguage()));
    picker->setFlags(CommonFileDialog::kFoldersOnly);
    // takeSelection stores the chosen folder in the members, where confirm below picks it up.
    int result = picker->showModal([this](const CommonFileDialogItemList& items) { takeSelection(items); },
                                   CommonFileDialog::kModeOk);
    // The picker was opened over m_hWnd, so it goes before this window is shown again or closed.
    picker.reset();
    if (result == CommonFileDialog::kResultCancel) {
        ShowWindow(true);
        return;
    }
    // A confirmed choice starts the upload directly, without another press of the upload button.
    if (result == CommonFileDialog::kResultConfirmed) confirm();
    else ShowWindow(true);
}

void QuillaneUploadPath::OnClick(DuiLib::TNotifyUI& msg) {
    const DuiLib::CDuiString name = msg.pSender->GetName();
    if (name == L"OfficeShowUploadPath_button_close") Close(kClosed);
    else if (name == L"OfficeShowUploadPath_button_upload") confirm();
    else if (name == L"OfficeShowUploadPath_button_updatePath") changeFolder();
}

}  // namespace Orvane
