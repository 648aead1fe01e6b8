/*
 * Shows failed backup items in a list and lets the user retry, remove, locate or export them.
 * InitWindow fills the rows from the engine, and records_ maps a row control to its node, so that
 * a click inside a row can be traced back to the failure. failedCount_ holds the engine's total,
 * which can exceed the rows shown. The export runs on its own thread, reads the failures afresh
 * and reports back by posted messages; the destructor joins that thread.
 */
#include "ui/transfers/FullBackUpErrorDialog.h"

#include <list>
#include <vector>

#include "backup/engine/VaultineMgr.h"
#include "foundation/LangText.h"
#include "foundation/LogAssist.h"
#include "foundation/PathUtil.h"
#include "foundation/SkinConfMgr.h"
#include "foundation/StrUtil.h"
#include "platform/duilib/UIDlgBuilder.h"
#include "platform/duilib/UILabel.h"
#include "platform/win32/Files.h"
#include "platform/win32/Launcher.h"
#include "ui/toolkit/DialogBuilderCallbackImpl.h"
#include "ui/toolkit/NoticeFrame.h"
#include "ui/toolkit/NoticeFrameMgr.h"
#include "ui/toolkit/TransferElements.h"
#include "ui/transfers/BackupDialogs.h"
#include "ui/transfers/BackupFailureText.h"
#include "ui/transfers/BackupPanelText.h"
#include "ui/transfers/ErrorListCsv.h"
#include "ui/transfers/FullBackUpMgr.h"

namespace Orvane {
namespace {

const wchar_t kRowSkin[] = L"FullBackupErrorListItem.xml";

// Type 0 has no size to show; for other types the size is read from disk at export time, not taken
// from the record.
std::wstring sizeText(const VaultineLocalNode& node) {
    return node.type == 0 ? L"--" : formatFileSize(getFileSize(node.path));
}

// Called on the export thread, which must not touch controls, so the change goes through the
// window's queue. Posting also returns at once: a sent message would deadlock while the interface
// thread waits in waitForExport.
void postExportButton(HWND window, bool enabled) {
    ::PostMessageW(window, FullBackUpErrorDialog::kExportButtonMessage, enabled ? 1 : 0, 0);
}

}  // namespace

FullBackUpErrorDialog::FullBackUpErrorDialog(UserContext* ctx) : ctx_(ctx) {}

// Destroying a std::thread that is still joinable ends the process, so the join must happen before
// exportThread_ goes away. The destructor therefore blocks until a running export, including its
// save dialog, is done.
FullBackUpErrorDialog::~FullBackUpErrorDialog() { waitForExport(); }

void FullBackUpErrorDialog::waitForExport() {
    if (exportThread_.joinable()) exportThread_.join();
}

void FullBackUpErrorDialog::InitWindow() {
    list_ = dynamic_cast<DuiLib::CListUI*>(m_PaintManager.FindControl(L"FullBackUpError_ListView"));
    count_ = m_PaintManager.FindControl(L"FullBackUpError_count");
    export_ = m_PaintManager.FindControl(L"FullBackUpError_export");
    notices_ = std::make_unique<NoticeFrameMgr>(GetHWND(), ctx_);
    VaultineMgr* backup = VaultineMgr::getInstance(ctx_);
    // Without the list control or the engine the dialog opens empty and the count label keeps the
    // skin's text.
    if (list_ == nullptr || backup == nullptr) return;
    std::list<VaultineLocalNode> failures;
    backup->getFailedList(failures, 0, kShownFailures);
    for (const VaultineLocalNode& node : failures) addErrorItem(node);
    // The total comes from the task snapshot because the fetch above asks for at most
    // kShownFailures nodes.
    failedCount_ = backup->getTaskInfoSnapshot().failedCount;
    updateCountLabel();
}

void FullBackUpErrorDialog::addErrorItem(const VaultineLocalNode& node) {
    DuiLib::CDialogBuilder builder;
    auto* row = dynamic_cast<FullBackUpErrorListContainerElement*>(
        builder.Create(kRowSkin, nullptr, DialogBuilderCallbackImpl::getInstance(), &m_PaintManager));
    if (row == nullptr) return;
    // The row's address is the key that recordOf looks up later, so the entry must be erased
    // whenever the row is removed.
    records_[row] = node;
    if (auto* icon = row->FindSubControl(L"fullBackupError_item_fileIcon")) {
        icon->SetBkImage(SkinConfMgr::getInstance()->getIconByType(node.type, getFileName(node.path), 0).c_str());
    }
    const std::wstring name = backupFailureName(node.path);
    if (auto* label = row->FindSubControl(L"fullBackupError_item_fileName")) {
        label->SetText(name.c_str());
        label->SetToolTip(name.c_str());
    }
    if (auto* location = row->FindSubControl(L"fullBackupError_item_filePath")) {
        const std::wstring tip =
            globalLangText().getMsgDesc(L"transtask_msg_open_source") + L" " + getParentPath(node.path) + L"\\";
        location->SetToolTip(tip.c_str());
    }
    if (auto* reason = row->FindSubControl(L"fullBackupError_item_desc")) {
        const std::wstring text = backupFailureDescription(node);
        reason->SetText(text.c_str());
        reason->SetToolTip(text.c_str());
    }
    list_->Add(row);
}

void FullBackUpErrorDialog::updateCountLabel() {
    auto* label = dynamic_cast<DuiLib::CLabelUI*>(count_);
    if (count_ == nullptr || list_ == nullptr) return;
    // The text set below carries font and colour markup, which would otherwise be shown literally.
    if (label != nullptr) label->SetShowHtml(true);
    // Below the limit the label counts the rows actually added; from kShownFailures failures on it
    // shows "99+".
    const std::wstring shown = failedCount_ < kShownFailures ? std::to_wstring(list_->GetCount()) : L"99+";
    const std::wstring text = L"{f 13}{c #000000}" + shown + L"{/c}{/f} {c #666666}" + panelText(L"backUpError_Text") +
                              L"{/c}";
    count_->SetText(text.c_str());
}

// Buttons are told apart by control name. Those inside a row carry the same name in all rows, so
// their handlers use the sender to find which row was clicked.
void FullBackUpErrorDialog::OnClick(DuiLib::TNotifyUI& msg) {
    const DuiLib::CDuiString name = msg.pSender->GetName();
    if (name == L"FullBackUpError_close_btn" || name == L"FullBackUpError_cancel") {
        closeDialog();
    } else if (name == L"FullBackUpError_retry") {
        Close(1);
        if (VaultineMgr* backup = VaultineMgr::getInstance(ctx_)) backup->restartBackupTask();
    } else if (name == L"FullBackUpError_export") {
        startExport();
    } else if (name == L"fullBackupError_item_filePath") {
        openLocation(msg);
    } else if (name == L"fullBackupError_item_delete") {
        deleteItemClick(msg);
    } else if (name == L"FullBackUpError_max_btn") {
        ::SendMessageW(GetHWND(), WM_SYSCOMMAND, SC_MAXIMIZE, 0);
    } else if (name == L"FullBackUpError_restore_btn") {
        ::SendMessageW(GetHWND(), WM_SYSCOMMAND, SC_RESTORE, 0);
    }
}

// The rows and their records go together, as the map's keys point to the rows.
void FullBackUpErrorDialog::closeDialog() {
    if (list_ != nullptr) list_->RemoveAll();
    records_.clear();
    Close(1);
}

// The pointer leads into records_ and stops being valid once that entry is erased; null means the
// control is not a known row.
const VaultineLocalNode* FullBackUpErrorDialog::recordOf(DuiLib::CControlUI* row) const {
    auto found = records_.find(row);
    return found == records_.end() ? nullptr : &found->second;
}

// The row of a row control: its grandparent.
static DuiLib::CControlUI* rowOf(DuiLib::CControlUI* control) {
    // The two steps up depend on the nesting in the row skin: with another layout between button
    // and row, recordOf would find nothing.
    DuiLib::CControlUI* parent = control != nullptr ? control->GetParent() : nullptr;
    return parent != nullptr ? parent->GetParent() : nullptr;
}

void FullBackUpErrorDialog::openLocation(DuiLib::TNotifyUI& msg) {
    const VaultineLocalNode* node = recordOf(rowOf(msg.pSender));
    if (node == nullptr || node->path.empty()) return;
    // The item may have been moved or deleted since the backup failed, in which case a notice is
    // shown instead of opening Explorer.
    if (!PathFileExistsW(node->path.c_str())) {
        notices_->showNotice(NoticeFrame::OkOnly, NoticeParam::Information, NoticeFrame::Modal, false, L"",
                             L"msg_tanserror_noexit");
        return;
    }
    // The /select switch opens the containing folder with the item highlighted, rather than
    // opening the item itself.
    const std::wstring parameters = L" /select," + node->path;
    ShellExecuteW(nullptr, L"open", L"explorer.exe", parameters.c_str(), nullptr, SW_SHOWNORMAL);
}

void FullBackUpErrorDialog::deleteItemClick(DuiLib::TNotifyUI& msg) {
    DuiLib::CControlUI* row = rowOf(msg.pSender);
    const VaultineLocalNode* node = recordOf(row);
    VaultineMgr* backup = VaultineMgr::getInstance(ctx_);
    if (node == nullptr || backup == nullptr) return;
    notices_->showNotice(NoticeFrame::OkCancel, NoticeParam::Confirmation, NoticeFrame::Modal, false,
                         L"msg_delConfirm_tile", L"msg_backup_delConfirm_notice");
    if (!NoticeFrame::answer()) return;
    // The engine must accept the removal first; on an error code the row, its record and the count
    // stay as they were.
    if (backup->ignoreFailedNode(*node) != 0) return;
    --failedCount_;
    // From here on node is dangling, so the remaining steps use just the row pointer.
    records_.erase(row);
    list_->Remove(row);
    updateCountLabel();
    FullBackUpMgr* panel = FullBackUpMgr::getInstance(ctx_, nullptr);
    // While failures remain, the panel just gets the new number; when the last one is gone the
    // dialog closes and the panel is set up again.
    if (failedCount_ != 0) {
        panel->setFailedCount(failedCount_);
        return;
    }
    Close(1);
    panel->init();
}

void FullBackUpErrorDialog::startExport() {
    if (export_ != nullptr) export_->SetEnabled(false);
    // Assigning to a joinable std::thread ends the process, so a previous export is joined first,
    // even one that has already finished.
    waitForExport();
    // The thread receives the window handle and the engine pointer instead of the dialog, so it
    // has no access to the dialog's members.
    exportThread_ = std::thread(exportBackupFailures, GetHWND(), VaultineMgr::getInstance(ctx_));
}

void exportBackupFailures(HWND window, VaultineMgr* backup) {
    postExportButton(window, false);
    std::wstring path;
    // A missing engine and a cancelled save dialog leave the same way, and the button has to be
    // enabled again on this path too.
    if (backup == nullptr || !chooseCsvFile(nullptr, getCurrentDir() + L"\\fullBackupErrorList", path)) {
        postExportButton(window, true);
        return;
    }
    std::list<VaultineLocalNode> failures;
    backup->getFailedList(failures, 0, -1);
    std::vector<ErrorCsvLine> rows;
    for (const VaultineLocalNode& node : failures) {
        rows.push_back({getFileName(node.path), getParentPath(node.path), sizeText(node),
                        backupFailureDescription(node)});
    }
    // A failed write is just logged; the button is enabled again whatever the outcome.
    if (writeErrorCsv(path, rows) != 0) {
        CLogAssist::WriteLog("Orvane::FullBackUpErrorDialog::ExportErrorList", __LINE__, "FullBackupErrorDilog",
                             LOG_ERROR, -1, "Export errorList failed.");
    }
    postExportButton(window, true);
}

LRESULT FullBackUpErrorDialog::HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam) {
    // Receiving end of postExportButton: it runs on the interface thread, where changing the
    // control is allowed, with wParam 1 to enable and 0 to disable.
    if (msg == kExportButtonMessage) {
        if (export_ != nullptr) export_->SetEnabled(wParam != 0);
        return 0;
    }
    return BackupDialogWindow::HandleMessage(msg, wParam, lParam);
}

LRESULT FullBackUpErrorDialog::OnSysCommand(UINT msg, WPARAM wParam, LPARAM lParam, BOOL& handled) {
    if ((wParam & 0xFFF0) == SC_CLOSE) {
        handled = TRUE;
        Close(1);
        return 0;
    }
    // The state is taken before the base class carries out the command, so that comparing
    // afterwards reveals whether the window was really maximized or restored.
    const bool wasZoomed = ::IsZoomed(GetHWND()) != FALSE;
    const LRESULT result = BackupDialogWindow::OnSysCommand(msg, wParam, lParam, handled);
    if (wasZoomed != (::IsZoomed(GetHWND()) != FALSE)) {
        // Exactly one button should show: after leaving the maximized state wasZoomed is true, so
        // the maximize button appears and the restore button hides.
        if (auto* maxButton = m_PaintManager.FindControl(L"FullBackUpError_max_btn")) maxButton->SetVisible(wasZoomed);
        if (auto* restore = m_PaintManager.FindControl(L"FullBackUpError_restore_btn")) restore->SetVisible(!wasZoomed);
    }
    return result;
}

}  // namespace Orvane
