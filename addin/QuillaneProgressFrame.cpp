/*
 * Carries one upload from the chosen folder to a result code behind a modal window. InitWindow
 * starts the upload and then the polling body, whose posted messages reach HandleCustomMessage and
 * become progress or a final result. result_ and finished_ change on the interface thread only,
 * and together they decide what run returns: 0 counts as success only once finished_ is set. Every
 * way out stops the polling, and stopping it more than once is harmless.
 */
#include "addin/QuillaneProgressFrame.h"

#include "addin/AddinLanguage.h"
#include "addin/QuillaneThriftClient.h"
#include "foundation/PathUtil.h"
#include "foundation/UserConfig.h"
#include "platform/duilib/UIDlgBuilder.h"
#include "platform/duilib/UIList.h"
#include "platform/duilib/UIListContainerElement.h"
#include "platform/duilib/UIProgress.h"
#include "platform/win32/Timers.h"
#include "ui/toolkit/DialogBuilderCallbackImpl.h"
#include "ui/toolkit/ShadeListContainerElement.h"

namespace Orvane {

namespace {

constexpr DWORD kStyle = 0x10CF0000;  // WS_VISIBLE | WS_OVERLAPPEDWINDOW
constexpr DWORD kExStyle = 0x8;       // WS_EX_TOPMOST

// Empty unless a test sets it; startPolling then uses a thread of its own. The static inside the
// function exists from its first use, whatever the order in which files are initialised.
QuillaneProgressFrame::PollStarter& pollStarter() {
    static QuillaneProgressFrame::PollStarter starter;
    return starter;
}

std::function<bool(StopSignal&, int)>& pollWait() {
    static std::function<bool(StopSignal&, int)> wait;
    return wait;
}

// showTaskResult looks up all of these before it changes anything, so it can use the controls it
// needs without testing each pointer again.
const wchar_t* const kResultControls[] = {
    L"Quillane_Progress",
    L"QuillaneProgressFrame_progress_Layout",
    L"QuillaneProgressFrame_item_stats",
    L"QuillaneProgressFrame_item_noticearea",
    L"QuillaneProgressFrame_item_operations",
    L"QuillaneProgressFrame_button_close",
    L"QuillaneProgressFrame_item_info",
    L"QuillaneProgressFrame_item_fail",
    L"QuillaneProgressFrame_btn_cancl",
};

}  // namespace

void QuillaneProgressFrame::setPollStarter(PollStarter starter) { pollStarter() = std::move(starter); }

void QuillaneProgressFrame::setPollWait(std::function<bool(StopSignal&, int)> wait) { pollWait() = std::move(wait); }

QuillaneProgressFrame::QuillaneProgressFrame(const std::wstring& localPath, const std::wstring& remotePath,
                                             int64_t parentId, const std::wstring& group, int32_t mode)
    : localPath_(localPath), remotePath_(remotePath), group_(group), parentId_(parentId), mode_(mode) {}

QuillaneProgressFrame::~QuillaneProgressFrame() {
    // Must come before the members go: destroying a std::thread that is still joinable ends the
    // process.
    stopPolling();
    if (m_hWnd && ::IsWindow(m_hWnd)) ::DestroyWindow(m_hWnd);
}

bool QuillaneProgressFrame::create(HWND parent) {
    return Create(parent, addinCommonText(L"comment_upload").c_str(), kStyle, kExStyle, 0, 0, 0, 0) != nullptr;
}

int QuillaneProgressFrame::run() {
    // Without a live window there is nothing to run, and result_ comes back as it stands, for
    // example with the code startOfficeUpload left in it.
    if (m_hWnd == nullptr || !::IsWindow(m_hWnd)) return result_;
    CenterWindow();
    ShowModal();
    // The window can also end without OnClick or the timer, so the polling is stopped here as
    // well.
    stopPolling();
    // However the window went (button, key, owner), an upload that did not finish is no
    // success.
    if (!finished_ && result_ == 0) result_ = kInterrupted;
    return result_;
}

DuiLib::CDuiString QuillaneProgressFrame::GetSkinFile() {
    return (addinOfficeSkinFolder() + L"QuillaneProgressFrame.xml").c_str();
}

// Makes the two list elements the skins name and leaves other classes to the shared callback.
// addListItem passes this window as the callback, so the item's skin is built through here too.
DuiLib::CControlUI* QuillaneProgressFrame::CreateControl(LPCTSTR className) {
    const std::wstring name = className;
    if (name == L"QuillaneProgressFrameListContainerElement") return new QuillaneProgressFrameListContainerElement;
    if (name == L"ShadeListContainerElement") return new CShadeListContainerElement;
    return DialogBuilderCallbackImpl::getInstance()->CreateControl(className);
}

void QuillaneProgressFrame::InitWindow() {
    // The skins' pictures (the item's too) are named relative to the language's skin
    // folder, as the message box's are.
    DuiLib::CPaintManagerUI::SetResourcePath(addinSkinRoot().c_str());
    DuiLib::CControlUI* name = m_PaintManager.FindControl(L"QuillaneProgressFrame_item_name");
    // Without this label no upload is started; result_ stays 0 and run turns that into
    // kInterrupted.
    if (name == nullptr) return;
    setAddinLanguage(clientLanguage());
    const std::wstring text = addinCommonText(L"comment_upload") + L" " + getFileName(localPath_) + L" " +
                              addinCommonText(L"common_uploadtoorvane");
    name->SetText(text.c_str());
    name->SetToolTip(text.c_str());
    if (name->GetParent()) name->GetParent()->SetToolTip(text.c_str());

    // Needed before startOfficeUpload, which creates missing folders as this user.
    userId_ = QuillaneThriftClient::getInstance()->getCurrentUserId();
    result_ = startOfficeUpload();
    // A refused start closes the window before a polling thread exists, with the refusal as its
    // result.
    if (result_ != 0) {
        Close(static_cast<UINT>(result_));
        return;
    }
    if (m_PaintManager.FindControl(L"Quillane_Progress") == nullptr) return;
    addListItem();
    startPolling();
}

// Call it only after Quillane_Progress has been found, because the list is used without a check.
void QuillaneProgressFrame::addListItem() {
    auto* list = static_cast<DuiLib::CListUI*>(m_PaintManager.FindControl(L"Quillane_Progress"));
    list->RemoveAll();
    DuiLib::CDialogBuilder builder;
    const std::wstring skin = addinOfficeSkinFolder() + L"OfficeUploadListItem.xml";
    DuiLib::CControlUI* item = builder.Create(skin.c_str(), nullptr, this, &m_PaintManager);
    if (item) list->Add(item);
}

// Settles parentId_ in one of three ways: an empty path means the top folder, 0; an id of 0 or
// more is used as it is; a negative id makes the path be walked part by part. Returns 0 when the
// upload was accepted, else the client's failure value or the service's code.
int32_t QuillaneProgressFrame::startOfficeUpload() {
    QuillaneThriftClient* client = QuillaneThriftClient::getInstance();
    if (remotePath_.empty()) {
        parentId_ = 0;
        remotePath_ = L"\\";
    }
    if (parentId_ < 0) {
        int64_t parent = 0;
        size_t start = 0;
        // For "\Office\PC" the first part is empty and skipped, "Office" is created below 0, and
        // "PC" below the id that came back. A path ending in "\" gives one more empty part at
        // start == size, and start then passes the size and ends the loop.
        while (start <= remotePath_.size()) {
            size_t end = remotePath_.find(L'\\', start);
            if (end == std::wstring::npos) end = remotePath_.size();
            const std::wstring part = remotePath_.substr(start, end - start);
            start = end + 1;
            if (part.empty()) continue;
            parent = client->createFolderNoSync(userId_, 1, parent, part, mode_).id;
            // A failed folder leaves a negative parent, which uploadOffice refuses with -1000
            // without asking the service.
            if (parent < 0) break;
        }
        parentId_ = parent;
    }
    // A negative id is stored as well; the folder window reads it as no remembered folder and
    // falls back to its default path.
    writeConfigInt64(L"SETTINGS", L"OfficeOrvanePathId", parentId_);
    return client->uploadOffice(localPath_, parentId_, group_);
}

void QuillaneProgressFrame::startPolling() {
    std::shared_ptr<StopSignal> stop = stop_;
    const HWND window = m_hWnd;
    const std::wstring group = group_;
    auto wait = pollWait();
    // The body captures copies and the shared stop signal, never this, so it does not touch the
    // window's members from the other thread.
    std::function<void()> body = [stop, window, group, wait] {
        QuillaneThriftClient* client = QuillaneThriftClient::getInstance();
        TaskPollHooks hooks;
        hooks.getTask = [client](const std::wstring& g, OrvaneThriftService::TransTask_RootNode& task) {
            return client->getTask(g, task);
        };
        hooks.isTaskExist = [client](const std::wstring& g) { return client->isTaskExist(g); };
        hooks.delTask = [client](const std::wstring& g) { return client->delTask(g); };
        hooks.wait = [stop, wait](int ms) { return wait ? wait(*stop, ms) : stop->waitFor(ms); };
        // A window that is gone drops the message.
        hooks.report = [stop, window](UINT message, WPARAM wParam, LPARAM lParam) {
            // Posting leaves all changes to controls to the window's own thread and never waits
            // for it, so stopPolling can join from that thread without a deadlock.
            if (!stop->stopped()) ::PostMessageW(window, message, wParam, lParam);
        };
        UploadTaskPoller(hooks).run(group);
    };
    // With a starter set, poller_ stays empty and stopPolling only raises the signal.
    if (pollStarter()) pollStarter()(std::move(body));
    else poller_ = std::thread(std::move(body));
}

// The signal has to come before the join, which would otherwise wait for the task to end. A
// service call already under way is still waited for.
void QuillaneProgressFrame::stopPolling() {
    stop_->stop();
    if (poller_.joinable()) poller_.join();
}

void QuillaneProgressFrame::setProgress(int percent) {
    // The bar belongs to the list item's skin, so it is missing until addListItem has built the
    // item.
    if (auto* bar = static_cast<DuiLib::CProgressUI*>(m_PaintManager.FindControl(L"Progress_item_listItem")))
        bar->SetValue(percent);
}

// A finished upload stays on screen for kCloseDelayMs, one second, before the timer closes the
// window; another kind closes it at once with code.
void QuillaneProgressFrame::showTaskResult(int kind, int code) {
    for (const wchar_t* name : kResultControls) {
        if (m_PaintManager.FindControl(name) == nullptr) return;
    }
    m_PaintManager.FindControl(L"QuillaneProgressFrame_btn_cancl")->SetVisible(false);
    result_ = code;
    if (kind == kKindDone) {
        // Set before the delay begins, so closing by button during that second still gives 0.
        finished_ = true;
        setProgress(100);
        m_PaintManager.FindControl(L"QuillaneProgressFrame_item_noticearea")->SetVisible(false);
        m_PaintManager.FindControl(L"QuillaneProgressFrame_item_operations")->SetVisible(true);
        m_PaintManager.FindControl(L"QuillaneProgressFrame_item_stats")
            ->SetText(addinCommonText(L"transtask_status_uploaded").c_str());
        ::SetTimer(m_hWnd, kCloseTimer, kCloseDelayMs, nullptr);
        return;
    }
    Close(static_cast<UINT>(code));
}

// The poller's messages carry the failure code in lParam and the percentage in wParam. Other
// messages, and timers other than kCloseTimer, are left unhandled for the base class.
LRESULT QuillaneProgressFrame::HandleCustomMessage(UINT msg, WPARAM wParam, LPARAM lParam, BOOL& handled) {
    handled = TRUE;
    switch (msg) {
        case kTaskFailedMessage: showTaskResult(kKindFailed, static_cast<int>(lParam)); return 0;
        case kTaskDoneMessage: showTaskResult(kKindDone, 0); return 0;
        case kTaskProgressMessage: setProgress(static_cast<int>(wParam)); return 0;
        case WM_TIMER:
            if (wParam == kCloseTimer) {
                ::KillTimer(m_hWnd, kCloseTimer);
                stopPolling();
                Close(static_cast<UINT>(result_));
                return 0;
            }
            break;
        default: break;
    }
    handled = FALSE;
    return 0;
}

void QuillaneProgressFrame::OnClick(DuiLib::TNotifyUI& msg) {
    const DuiLib::CDuiString name = msg.pSender->GetName();
    const bool cancel = name == L"QuillaneProgressFrame_btn_cancl";
    if (!cancel && name != L"QuillaneProgressFrame_button_close") return;
    // Polling ends before the task is deleted, so the poller cannot find its task gone and report
    // the user's own cancel as a failure.
    stopPolling();
    if (cancel) {
        QuillaneThriftClient::getInstance()->delTask(group_);
        if (mode_ == 1) writeConfigString(L"SETTINGS", L"OfficeOrvanePath", L"\\Office\\PC");
    }
    // Before the task has finished, a close is no success.
    if (!finished_ && result_ == 0) result_ = kInterrupted;
    Close(static_cast<UINT>(result_));
}

}  // namespace Orvane
