#pragma once
// The small modal window before an upload: it names the document, shows the cloud folder
// the upload goes to (the one remembered from the last upload, else "\Office\PC") and
// lets the user upload, close, or pick another folder in the cloud folder picker. A
// confirmed folder goes into the shared request. Interface thread only.
#include <memory>
#include <string>

#include "addin/OfficeUploadInfo.h"
#include "platform/duilib/WindowImplBase.h"
#include "ui/toolkit/CommonFileDialogNotify.h"

namespace Orvane {

class QuillaneUploadPath : public DuiLib::WindowImplBase {
public:
    static constexpr const wchar_t* kClassName = L"QuillaneUploadPath";
    static constexpr const wchar_t* kPickerClassName = L"OFFICE_UPLOADFRAME_CLSNAME";
    static constexpr const wchar_t* kDefaultFolder = L"\\Office\\PC";
    enum : int { kUpload = 1, kClosed = 2 };

    // Creates the window over parent (titled by "comment_upload", topmost).
    QuillaneUploadPath(const std::wstring& localPath, HWND parent, std::shared_ptr<OfficeUploadInfo> request);
    ~QuillaneUploadPath() override;

    // Fills the labels, centres and runs the window modally: kUpload with the request
    // filled, kClosed, or another value when the window could not be made.
    int run();

    void InitWindow() override;
    void OnClick(DuiLib::TNotifyUI& msg) override;

    const std::wstring& folderPath() const { return folderPath_; }
    int64_t folderId() const { return folderId_; }

protected:
    LPCTSTR GetWindowClassName() const override { return kClassName; }
    DuiLib::CDuiString GetSkinFolder() override { return L""; }
    DuiLib::CDuiString GetSkinFile() override;
    DuiLib::CControlUI* CreateControl(LPCTSTR className) override;

private:
    void fill();
    void confirm();
    void changeFolder();
    void takeSelection(const CommonFileDialogItemList& items);

    std::wstring localPath_;
    std::wstring folderPath_;
    int64_t folderId_ = -1;
    int32_t mode_ = 0;
    std::shared_ptr<OfficeUploadInfo> request_;
};

}  // namespace Orvane
