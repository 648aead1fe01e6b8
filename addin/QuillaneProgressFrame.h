#pragma once
// The modal window that uploads the document: it settles the cloud folder (creating the
// missing folders of a path), remembers it, starts the office upload through the local
// service and follows the task on a polling thread (UploadTaskPoller) until it ends. It
// closes with 0 after a finished upload, else with the code the add-in object shows.
// A close or cancel before the upload finished closes with kInterrupted.
//
// The polling thread shares only the stop signal and posted messages with the window, so
// it never uses a destroyed window; the window stops and joins it when it is deleted.
// Interface thread only.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include "addin/UploadTaskPoller.h"
#include "platform/duilib/UIListContainerElement.h"
#include "platform/duilib/WindowImplBase.h"

namespace Orvane {

class QuillaneProgressFrame : public DuiLib::WindowImplBase {
public:
    static constexpr const wchar_t* kClassName = L"OrvaneQuillaneProgress";
    static constexpr UINT_PTR kCloseTimer = 1;
    static constexpr UINT kCloseDelayMs = 1000;
    enum : int { kKindDone = 4, kKindFailed = 16 };

    // Test hook: how the polling body is run (by default on a thread of its own) and the
    // pause between reads (by default the stop signal's wait).
    typedef std::function<void(std::function<void()> body)> PollStarter;
    static void setPollStarter(PollStarter starter);
    static void setPollWait(std::function<bool(StopSignal&, int)> wait);

    QuillaneProgressFrame(const std::wstring& localPath, const std::wstring& remotePath, int64_t parentId,
                          const std::wstring& group, int32_t mode);
    ~QuillaneProgressFrame() override;

    // Creates the window over parent (titled by "comment_upload", topmost), which starts the
    // upload; false when it could not be made.
    bool create(HWND parent);
    // Centres and runs the window modally; its result.
    int run();
    int result() const { return result_; }

    void InitWindow() override;
    void OnClick(DuiLib::TNotifyUI& msg) override;

    int32_t startOfficeUpload();
    void showTaskResult(int kind, int code);

protected:
    LPCTSTR GetWindowClassName() const override { return kClassName; }
    DuiLib::CDuiString GetSkinFolder() override { return L""; }
    DuiLib::CDuiString GetSkinFile() override;
    DuiLib::CControlUI* CreateControl(LPCTSTR className) override;
    LRESULT HandleCustomMessage(UINT msg, WPARAM wParam, LPARAM lParam, BOOL& handled) override;

private:
    void startPolling();
    void stopPolling();
    void addListItem();
    void setProgress(int percent);

    std::wstring localPath_;
    std::wstring remotePath_;
    std::wstring group_;
    int64_t parentId_;
    int64_t userId_ = -1;
    int32_t mode_;
    int result_ = 0;
    bool finished_ = false;
    std::shared_ptr<StopSignal> stop_ = std::make_shared<StopSignal>();
    std::thread poller_;
};

// The list element of the progress list ("QuillaneProgressFrameListContainerElement").
class QuillaneProgressFrameListContainerElement : public DuiLib::CListContainerElementUI {
public:
    LPCTSTR GetClass() const override { return L"QuillaneProgressFrameListContainerElementUI"; }
};

}  // namespace Orvane
