#include "ui/transfers/TransTaskShowErrorDialog.h"

#include <algorithm>
#include <vector>

#include "foundation/ErrorConfMgr.h"
#include "foundation/LangText.h"
#include "foundation/LogAssist.h"
#include "foundation/PathUtil.h"
#include "foundation/SkinConfMgr.h"
#include "foundation/StrUtil.h"
#include "platform/duilib/UIDlgBuilder.h"
#include "platform/duilib/UILabel.h"
#include "platform/duilib/UIList.h"
#include "platform/tomrel/NotifyMgr.h"
#include "platform/tomrel/PathMgr.h"
#include "platform/tomrel/ShareResMgr.h"
#include "platform/tomrel/SyncFileSystemMgr.h"
#include "platform/tomrel/UserContext.h"
#include "platform/tomrel/UserContextMgr.h"
#include "platform/win32/Files.h"
#include "platform/win32/Launcher.h"
#include "platform/win32/Messages.h"
#include "ui/toolkit/DialogBuilderCallbackImpl.h"
#include "ui/toolkit/NoticeFrame.h"
#include "ui/toolkit/NoticeFrameMgr.h"
#include "ui/toolkit/TransferElements.h"
#include "ui/transfers/ErrorListCsv.h"
#include "ui/transfers/TransTaskMgrImpl.h"

namespace Orvane {
namespace {

constexpr int kUpload = TransTaskMgrImpl::kUploadDirection;
constexpr int kDownload = TransTaskMgrImpl::kDownloadDirection;
const wchar_t kRowSkin[] = L"TransErrorListItem.xml";

std::wstring text(const wchar_t* key) { return globalLangText().getCommonText(key); }

std::wstring directionText(const st_AsyncTransErrorNode& error) {
    const int direction = error.task != nullptr ? error.task->type : 0;
    if (direction == kUpload) return text(L"transError_Upload");
    if (direction == kDownload) return text(L"transError_Download");
    return L"";
}

bool isDownload(const st_AsyncTransErrorNode& error) { return error.task != nullptr && error.task->type == kDownload; }

}  // namespace

TransTaskShowErrorDialog::TransTaskShowErrorDialog(UserContext* ctx, const std::wstring& taskId, int fileType)
    : m_ctx(ctx), m_taskId(taskId), m_fileType(fileType) {}

TransTaskShowErrorDialog::~TransTaskShowErrorDialog() = default;

AsyncTaskMgr* TransTaskShowErrorDialog::tasks() const {
    return m_ctx != nullptr ? m_ctx->getAsyncTaskMgr() : nullptr;
}

std::wstring TransTaskShowErrorDialog::describe(const st_AsyncTransErrorNode& error, const std::wstring& separator,
                                                const std::wstring& afterValue) {
    ErrorConfMgr* errors = ErrorConfMgr::getInstance();
    std::wstring description = directionText(error) + afterValue + text(L"backUpError_Value") +
                               std::to_wstring(error.errorCode) + separator + text(L"backUpError_Cause") +
                               errors->getDescription(error.errorCode);
    const std::wstring advice = errors->getAdvice(error.errorCode);
    if (!advice.empty()) description += separator + text(L"backUpError_Propose") + advice;
    return description;
}

void TransTaskShowErrorDialog::InitWindow() {
    m_close = m_PaintManager.FindControl(L"BackUpError_close_btn");
    m_ok = m_PaintManager.FindControl(L"BackUpError_ok");
    m_cancel = m_PaintManager.FindControl(L"BackUpError_cancel");
    m_list = dynamic_cast<DuiLib::CListUI*>(m_PaintManager.FindControl(L"BackUpError_ListView"));
    m_retry = m_PaintManager.FindControl(L"BackUpError_retry");
    m_count = dynamic_cast<DuiLib::CLabelUI*>(m_PaintManager.FindControl(L"BackUpError_count"));
    m_export = m_PaintManager.FindControl(L"BackUpError_export");
    if (!m_close || !m_cancel || !m_retry || !m_count || !m_export) return;
    m_notices = std::make_unique<NoticeFrameMgr>(GetHWND(), nullptr);
    AsyncTaskMgr* manager = tasks();
    AsyncTaskMgr::ErrorList errors;
    PageParam all;
    all.limit = -1;
    if (m_list != nullptr && manager != nullptr) manager->getErrorList(m_taskId, errors, all);
    if (errors.empty() || errors.front() == nullptr) return;
    if (UserContextMgr::getInstance()->getDefaultUserContext() == nullptr) return;
    const std::wstring prefix = sourcePrefix(*errors.front());
    m_errorCount = manager->getErrorCount(m_taskId);
    int added = 0;
    for (const auto& error : errors) {
        if (added++ == kMaxRows) break;
        if (error != nullptr) addRow(error, prefix);
    }
    showCount();
}

// The cloud path of a download's source folder, to which the rows add their own part.
std::wstring TransTaskShowErrorDialog::sourcePrefix(const st_AsyncTransErrorNode& first) {
    if (first.task == nullptr || !isDownload(first) || m_ctx == nullptr) return L"";
    const int64_t id = wstringToInt64(first.task->source);
    ShareResMgr* shares = m_ctx->getShareResMgr();
    SyncFileSystemMgr* files = m_ctx->getSyncFileSystemMgr();
    PathMgr* paths = m_ctx->getPathMgr();
    if (id < 0 || shares == nullptr || files == nullptr || paths == nullptr) return L"";
    std::wstring prefix;
    shares->getPathById(id, prefix);
    PathRecord path = paths->makePath();
    path.id = id;
    FILE_DIR_INFO node;
    if (files->getNodeInfo(path, node, m_fileType != 0 ? 1 : 3) == 0) prefix += node.name;
    return prefix;
}

void TransTaskShowErrorDialog::addRow(const std::shared_ptr<st_AsyncTransErrorNode>& error,
                                      const std::wstring& sourcePrefix) {
    DuiLib::CDialogBuilder builder;
    auto* row = dynamic_cast<TransErrorListContainerElement*>(
        builder.Create(kRowSkin, nullptr, DialogBuilderCallbackImpl::getInstance(), &m_PaintManager));
    if (row == nullptr) return;
    row->data().held = std::make_shared<st_AsyncTransErrorNode>(*error);
    if (DuiLib::CControlUI* icon = row->FindSubControl(L"backupError_item_fileIcon")) {
        icon->SetBkImage(SkinConfMgr::getInstance()->getIconByType(error->fileType, error->name, 0).c_str());
    }
    if (DuiLib::CControlUI* name = row->FindSubControl(L"backupError_item_fileName")) {
        name->SetText(error->name.c_str());
        name->SetToolTip(error->name.c_str());
    }
    if (DuiLib::CControlUI* location = row->FindSubControl(L"backupError_item_filePath")) {
        const std::wstring open = globalLangText().getMsgDescFormat(L"transtask_msg_open_source") + L" ";
        if (isDownload(*error)) {
            const std::wstring item = error->parent + L"/" + error->name;
            const std::wstring root = error->task->parent + L"\\" + error->task->name;
            // An item path shorter than the local root shows no part of its own.
            location->SetToolTip((open + sourcePrefix + item.substr(std::min(root.size(), item.size()))).c_str());
            location->SetBkImage((getCurrentDir() + L"\\skin\\Image\\ic_transfer_open_cloudpath.png").c_str());
        } else if (error->task != nullptr && error->task->type == kUpload) {
            location->SetToolTip((open + getParentPath(error->path)).c_str());
            location->SetBkImage((getCurrentDir() + L"\\skin\\Image\\ic_transfer_open_locallist.png").c_str());
        }
    }
    if (DuiLib::CControlUI* desc = row->FindSubControl(L"backupError_item_desc")) {
        const std::wstring description = describe(*error, L"  ", L"  ");
        desc->SetText(description.c_str());
        desc->SetToolTip(description.c_str());
    }
    if (m_list == nullptr || !m_list->Add(row)) delete row;
}

void TransTaskShowErrorDialog::showCount() {
    if (m_count == nullptr || m_list == nullptr) return;
    m_count->SetShowHtml(true);
    const std::wstring count = m_errorCount < kMaxRows ? std::to_wstring(m_list->GetCount()) : L"99+";
    m_count->SetText((L"{f 13}{c #000000}" + count + L"{/c}{/f} {c #666666}" + text(L"transError_Text") + L"{/c}")
                         .c_str());
}

void TransTaskShowErrorDialog::closeAndClear() {
    if (m_list != nullptr) m_list->RemoveAll();
    Close(IDOK);
}

std::shared_ptr<st_AsyncTransErrorNode> TransTaskShowErrorDialog::errorOf(TransErrorListContainerElement* row) {
    return row != nullptr ? std::static_pointer_cast<st_AsyncTransErrorNode>(row->data().held) : nullptr;
}

void TransTaskShowErrorDialog::Notify(DuiLib::TNotifyUI& msg) {
    if (msg.sType != DUI_MSGTYPE_CLICK || msg.pSender == nullptr) return;
    const DuiLib::CDuiString& name = msg.pSender->GetName();
    DuiLib::CControlUI* parent = msg.pSender->GetParent();
    auto* row = dynamic_cast<TransErrorListContainerElement*>(parent != nullptr ? parent->GetParent() : nullptr);
    if (name == L"BackUpError_close_btn" || name == L"BackUpError_cancel") {
        closeAndClear();
    } else if (name == L"backupError_item_filePath") {
        goToLocation(row);
    } else if (name == L"backupError_item_delete") {
        deleteRow(row);
    } else if (name == L"BackUpError_retry") {
        Close(IDOK);
        if (AsyncTaskMgr* manager = tasks()) manager->resumeTask(m_taskId);
    } else if (name == L"BackUpError_export") {
        ExportErrorList();
    } else if (name == L"BackUpError_max_btn") {
        SendMessageW(GetHWND(), WM_SYSCOMMAND, SC_MAXIMIZE, 0);
    } else if (name == L"BackUpError_restore_btn") {
        SendMessageW(GetHWND(), WM_SYSCOMMAND, SC_RESTORE, 0);
    }
}

void TransTaskShowErrorDialog::goToLocation(TransErrorListContainerElement* row) {
    const std::shared_ptr<st_AsyncTransErrorNode> error = errorOf(row);
    if (error == nullptr) return;
    if (isDownload(*error)) {
        const st_AsyncTransErrorNode item = *error;
        Close(IDOK);
        const int64_t id = wstringToInt64(item.path);
        ShareResMgr* shares = m_ctx != nullptr ? m_ctx->getShareResMgr() : nullptr;
        NotifyMgr* notify = m_ctx != nullptr ? m_ctx->getNotifyMgr() : nullptr;
        if (id < 0 || shares == nullptr || notify == nullptr) return;
        std::list<FILE_DIR_INFO> folders;
        shares->getPathNodes(id, folders);
        int64_t folder = 0;
        if (folders.size() >= 2) folder = folders.back().id;
        if (folders.size() == 1) folder = folders.front().id;
        NotifyCommand command(2231, std::to_wstring(folder), item.name, L"", L"", L"", L"", L"");
        notify->notify(command);
        return;
    }
    if (error->path.empty()) return;
    if (PathFileExistsW(error->path.c_str())) {
        ShellExecuteW(nullptr, L"open", L"explorer.exe", (L" /select," + error->path).c_str(), nullptr, SW_SHOWNORMAL);
    } else if (m_notices != nullptr) {
        m_notices->showNotice(0, 1, 1, false, L"", L"msg_tanserror_noexit");
    }
}

void TransTaskShowErrorDialog::deleteRow(TransErrorListContainerElement* row) {
    const std::shared_ptr<st_AsyncTransErrorNode> error = errorOf(row);
    AsyncTaskMgr* manager = tasks();
    if (error == nullptr || manager == nullptr) return;
    NoticeFrameMgr question(GetHWND(), nullptr);
    question.showNotice(1, 2, 1, false, L"msg_delConfirm_tile", L"msg_delConfirm_notice");
    if (!NoticeFrame::answer() || manager->removeErrorNode(m_taskId, error->path) != 0) return;
    if (error->task != nullptr && error->task->fileType == 1) {
        Close(IDOK);
    } else {
        if (m_list != nullptr) m_list->Remove(row);
        if (m_list == nullptr || m_list->GetCount() == 0) Close(IDOK);
    }
    showCount();
}

LRESULT TransTaskShowErrorDialog::HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg != WM_SYSCOMMAND) return CaptionDialog::HandleMessage(msg, wParam, lParam);
    if (wParam == SC_CLOSE) {
        Close(IDOK);
        return 0;
    }
    const BOOL zoomedBefore = IsZoomed(GetHWND());
    const LRESULT result = CaptionDialog::HandleMessage(msg, wParam, lParam);
    if (IsZoomed(GetHWND()) != zoomedBefore) {
        if (DuiLib::CControlUI* max = m_PaintManager.FindControl(L"BackUpError_max_btn")) max->SetVisible(zoomedBefore != 0);
        if (DuiLib::CControlUI* restore = m_PaintManager.FindControl(L"BackUpError_restore_btn")) {
            restore->SetVisible(zoomedBefore == 0);
        }
    }
    return result;
}

void TransTaskShowErrorDialog::ExportErrorList() {
    if (m_export == nullptr) return;
    m_export->SetEnabled(false);
    std::wstring file;
    AsyncTaskMgr* manager = tasks();
    if (manager == nullptr || !chooseCsvFile(nullptr, getCurrentDir() + L"\\TransTaskErrorList", file)) {
        m_export->SetEnabled(true);
        return;
    }
    AsyncTaskMgr::ErrorList errors;
    PageParam all;
    all.limit = -1;
    manager->getErrorList(m_taskId, errors, all);
    std::vector<ErrorCsvLine> lines;
    for (const auto& error : errors) {
        if (error == nullptr) continue;
        lines.push_back({error->name, error->path, error->fileType != 0 ? formatFileSize(error->size) : L"--",
                         describe(*error, L" ", L" ")});
    }
    if (writeErrorCsv(file, lines) != 0) {
        CLogAssist::WriteLog("Orvane::TransTaskShowErrorDialog::ExportErrorList", __LINE__, "TransTaskErrorShowDilog",
                             LOG_ERROR, -1, "Export errorList failed.");
        if (m_notices != nullptr) m_notices->showNotice(0, 4, 1, false, L"", L"msg_transerror_export_failed");
    }
    m_export->SetEnabled(true);
}

}  // namespace Orvane
