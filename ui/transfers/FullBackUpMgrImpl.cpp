/*
 * Turns the engine's task record into the look of the backup page, and the page's clicks into
 * engine calls or dialogs. init and refresh take a snapshot, choose the page and go on to
 * updatePanel, which hides the state-dependent lines before fillState shows those of the current
 * state and setRing sets the ring and the state text. Clicks reach executeFunc, which looks up the
 * handler in a table filled by the constructor. Both paths share the ring's state: fillState
 * writes it, and OnRetractClick reads it to choose between resume, pause and restart.
 */
#include "ui/transfers/FullBackUpMgrImpl.h"

#include <algorithm>

#include "backup/engine/VaultineMgr.h"
#include "foundation/BackupRootName.h"
#include "foundation/ErrorConfMgr.h"
#include "foundation/LangText.h"
#include "foundation/LogAssist.h"
#include "foundation/LogTrace.h"
#include "foundation/StrUtil.h"
#include "foundation/TimeText.h"
#include "platform/tomrel/NotifyMgr.h"
#include "platform/tomrel/UserContext.h"
#include "platform/tomrel/UserInfoMgr.h"
#include "ui/toolkit/NoticeFrame.h"
#include "ui/toolkit/NoticeFrameMgr.h"
#include "ui/toolkit/RoundGif.h"
#include "ui/toolkit/SimpleNoticeFrame.h"
#include "ui/transfers/BackupDialogs.h"
#include "ui/transfers/BackupPanelText.h"
#include "ui/transfers/FullBackUpErrorDialog.h"
#include "ui/transfers/FullBackUpTreeDialog.h"

namespace Orvane {
namespace {

const char kModule[] = "FullBackUp";
const wchar_t kBlack[] = L"#000000";

// Set by the first getInstance and cleared by the base destructor, so a getInstance after the
// deletion builds a new panel.
FullBackUpMgr* g_panel = nullptr;

// R12 and R13 differ only in the first argument of makeRichText, false here and true there. Colour
// comes first in these wrappers but last in makeRichText, so the two strings are easy to swap.
std::wstring R12(const std::wstring& colour, const std::wstring& text) { return makeRichText(false, text, colour); }
std::wstring R13(const std::wstring& colour, const std::wstring& text) { return makeRichText(true, text, colour); }
std::wstring T(const wchar_t* key) { return panelText(key); }
std::wstring S(int64_t size) { return formatFileSize(size); }
std::wstring N(int64_t value) { return std::to_wstring(value); }

// The amounts line: done (size, count) and left (size, count).
std::wstring amountsText(int64_t doneSize, int64_t doneCount, int64_t leftSize, int64_t leftCount) {
    // The same words stand before both counts, the done one and the left one.
    const std::wstring second = T(L"fullbackup_count_description_second");
    return R12(kBlack, T(L"fullbackup_count_description_first") + R13(kBlack, S(doneSize)) + L" " + second +
                           N(doneCount) + L" " + T(L"fullbackup_count_description_third") +
                           R13(kBlack, S(leftSize)) + L" " + second + N(leftCount) + L" " +
                           T(L"fullbackup_count_description_fourth"));
}

// Both finished states use this line; it takes the task's total figures, while usedTimeText takes
// those of the run.
std::wstring totalText(const VaultineTaskInfo& info) {
    return R12(kBlack, T(L"fullbackup_backuped_description") + R13(kBlack, S(info.totalSize)) + L" " +
                           T(L"fullbackup_count_description_second") + N(info.totalCount) + L" " +
                           T(L"fullbackup_count_description_fourth"));
}

std::wstring usedTimeText(const VaultineTaskInfo& info) {
    return R12(kBlack, T(L"fullbackup_timed_description") + R13(kBlack, S(info.runSize)) + L" " +
                           T(L"fullbackup_count_description_second") + N(info.runCount) + L" " +
                           T(L"fullbackup_count_description_fourth") + T(L"fullbackup_timed_description_second") +
                           R13(kBlack, formatBackupDuration(info.curRunTime, false)));
}

std::wstring leftTimeText(const VaultineTaskInfo& info) {
    // A negative leftTime means there is no estimate and is shown as "--"; 0 is still formatted as
    // a time.
    const std::wstring left = info.leftTime < 0 ? L"--" : formatBackupDuration(info.leftTime, true);
    return R12(kBlack, T(L"fullbackup_time_description") + R13(kBlack, left));
}

// updatePanel hides most lines before each update, so setting a text here must also bring its line
// back.
void setShownText(DuiLib::CControlUI* control, const std::wstring& text) {
    control->SetText(text.c_str());
    control->SetVisible(true);
}

}  // namespace

// The controls of one update, looked up anew by each updatePanel, so no pointer to them outlives
// the call.
struct FullBackUpMgrImpl::Controls {
    DuiLib::CControlUI* close = nullptr;
    DuiLib::CControlUI* setTask = nullptr;
    DuiLib::CControlUI* stateDes = nullptr;
    DuiLib::CControlUI* stateResult = nullptr;
    DuiLib::CControlUI* failedCount = nullptr;
    DuiLib::CControlUI* failedDes = nullptr;
    DuiLib::CControlUI* backupCount = nullptr;
    DuiLib::CControlUI* usedTime = nullptr;
    DuiLib::CControlUI* remotePath = nullptr;
    DuiLib::CControlUI* newTime = nullptr;

    // Slots and names are paired by index, so both lists must keep the same order and length. The
    // first missing control ends the search with false, and updatePanel then leaves the page as it
    // is.
    bool find(DuiLib::CPaintManagerUI* pm) {
        DuiLib::CControlUI** slots[] = {&close,       &setTask,     &stateDes, &stateResult, &failedCount,
                                        &failedDes,   &backupCount, &usedTime, &remotePath,  &newTime};
        const wchar_t* names[] = {L"fullBackup_close",        L"fullBackup_setTask",     L"fullBackup_state_des",
                                  L"fullBackup_state_result", L"fullBackup_failed_count", L"fullBackup_failed_des",
                                  L"fullBackup_backupCount",  L"fullBackup_usedTime",    L"fullBackup_remotePath",
                                  L"fullBackup_newTime"};
        for (size_t i = 0; i < std::size(names); ++i) {
            *slots[i] = pm->FindControl(names[i]);
            if (*slots[i] == nullptr) return false;
        }
        return true;
    }
};

FullBackUpMgr* FullBackUpMgr::getInstance(UserContext* ctx, DuiLib::CPaintManagerUI* paintManager) {
    if (g_panel == nullptr) g_panel = new FullBackUpMgrImpl(ctx, paintManager);
    return g_panel;
}

FullBackUpMgr::~FullBackUpMgr() {
    // The implementation's constructor is public, so another panel may be deleted; the test keeps
    // that from clearing the shared one.
    if (g_panel == this) g_panel = nullptr;
}

FullBackUpMgrImpl::FullBackUpMgrImpl(UserContext* ctx, DuiLib::CPaintManagerUI* paintManager)
    : ctx_(ctx), pm_(paintManager) {
    if (pm_ != nullptr) {
        if (DuiLib::CControlUI* ring = pm_->FindControl(L"fullBackup_roundprogress")) {
            // Stays null when the control has another type; setRing then skips the ring and
            // OnRetractClick ignores the click.
            ring_ = dynamic_cast<CRoundGifUI*>(ring);
        }
    }
    fillHandlers();
    engine_ = VaultineMgr::getInstance(ctx_);
    if (engine_ != nullptr && ctx_ != nullptr && ctx_->getUserInfoMgr() != nullptr) {
        // The folder name is built from the device name and the current language, once per panel.
        engine_->setRootName(backupRootFolderName(ctx_->getUserInfoMgr()->getDeviceName(), globalLangText()));
    }
}

FullBackUpMgrImpl::~FullBackUpMgrImpl() {
    if (engine_ != nullptr) VaultineMgr::releaseInstance();
}

// The handlers are bound to this object's address, which is one reason why the class must not be
// copied. The failure count and the text beside it lead to the same dialog.
void FullBackUpMgrImpl::fillHandlers() {
    using namespace std::placeholders;
    handlers_[L"start_click"] = std::bind(&FullBackUpMgrImpl::startClick, this, _1);
    handlers_[L"roundprogress_click"] = std::bind(&FullBackUpMgrImpl::OnRetractClick, this, _1);
    handlers_[L"setTask_click"] = std::bind(&FullBackUpMgrImpl::SetBackUpTask, this, _1);
    handlers_[L"close_click"] = std::bind(&FullBackUpMgrImpl::closeClick, this, _1);
    handlers_[L"failed_count_click"] = std::bind(&FullBackUpMgrImpl::failedClick, this, _1);
    handlers_[L"failed_des_click"] = std::bind(&FullBackUpMgrImpl::failedClick, this, _1);
    handlers_[L"remotePath_click"] = std::bind(&FullBackUpMgrImpl::remotePathClick, this, _1);
}

// Shows exactly one of the two pages and returns true, or changes nothing and returns false when a
// page is missing. init skips its update on false, while refresh ignores the result.
bool FullBackUpMgrImpl::showPages(int state) {
    if (pm_ == nullptr) return false;
    DuiLib::CControlUI* haveTask = pm_->FindControl(L"fullBackup_haveTask");
    DuiLib::CControlUI* noTask = pm_->FindControl(L"fullBackup_noTask");
    if (haveTask == nullptr || noTask == nullptr) return false;
    noTask->SetVisible(state == VAULTINE_TASK_CLOSED);
    haveTask->SetVisible(state != VAULTINE_TASK_CLOSED);
    return true;
}

void FullBackUpMgrImpl::init() {
    if (engine_ == nullptr) return;
    const VaultineTaskInfo info = engine_->getTaskInfoSnapshot();
    // A closed task ends here without updatePanel. fillState calls init for a closed task, so
    // going on would send the two round in a circle.
    if (showPages(info.state) && info.state != VAULTINE_TASK_CLOSED) updatePanel(info);
}

void FullBackUpMgrImpl::refresh() {
    if (engine_ == nullptr) return;
    const VaultineTaskInfo info = engine_->getTaskInfoSnapshot();
    showPages(info.state);
    // Unlike init, this also runs for a closed task, so that the ring and the state text are
    // cleared.
    updatePanel(info);
}

void FullBackUpMgrImpl::showErrorNotice(int errorCode) {
    if (pm_ == nullptr) return;
    ErrorConfMgr* errors = ErrorConfMgr::getInstance();
    std::wstring text = T(L"backUpError_Create") + T(L"backUpError_Cause") + errors->getDescription(errorCode);
    const std::wstring advice = errors->getAdvice(errorCode);
    // The advice is joined with its own lead-in, so an error without advice must not leave that
    // lead-in hanging at the end.
    if (!advice.empty()) text += L" " + T(L"backUpError_Propose") + advice;
    SimpleNoticeFrame(pm_).showText(text, SimpleNoticeFrame::Failure);
}

int FullBackUpMgrImpl::executeFunc(const std::wstring& key, DuiLib::TNotifyUI& msg) {
    auto handler = handlers_.find(key);
    // The 0 for an unknown key is also what every handler returns, so a caller cannot tell the two
    // apart.
    if (handler == handlers_.end()) return 0;
    CLogAssist::WriteLog("Orvane::FullBackUpMgrImpl::executeFunc", __LINE__, kModule, LOG_EVENT, 0, "executeFunc %s",
                         wideToUtf8(key).c_str());
    return handler->second(msg);
}

// Changes the number alone; whether the label is visible is decided by fillState.
void FullBackUpMgrImpl::setFailedCount(int count) {
    if (pm_ == nullptr) return;
    if (DuiLib::CControlUI* label = pm_->FindControl(L"fullBackup_failed_count")) label->SetText(N(count).c_str());
}

int FullBackUpMgrImpl::stopBackup() { return engine_ != nullptr ? engine_->stop(false) : 0; }

void FullBackUpMgrImpl::updatePanel(const VaultineTaskInfo& info) {
    // Kept before the controls are checked, so remotePathClick has the current id even if the page
    // cannot be updated.
    remoteId_ = info.remoteId;
    // The finished share of the run: runSize 200 with leftSize 50 gives 150 * 100 / 200 = 75. An
    // empty run gives 0 and avoids a division by zero.
    int64_t percent = info.runSize == 0 ? 0 : (info.runSize - info.leftSize) * 100 / info.runSize;
    // leftSize can exceed runSize: 100 and 150 give -50, which becomes 0 here.
    percent = std::max<int64_t>(percent, 0);
    Controls c;
    if (pm_ == nullptr || !c.find(pm_)) return;

    const std::wstring remote =
        info.rootPath.empty() ? L"--" : T(L"common_file_dialog_default_myfile_name") + L"\\" + info.rootPath;
    setShownText(c.remotePath, remote);
    // The offline state disables this control, so every update enables it again before fillState
    // decides.
    c.remotePath->SetEnabled(true);
    setShownText(c.newTime, info.curStartTime == 0 ? L"--"
                                                   : formatTimeText(0, static_cast<uint64_t>(info.curStartTime),
                                                                    globalLangText().getLanguage()));
    // Each state shows a different set of these lines. Without hiding them all first, lines of the
    // previous state would stay on the page.
    for (DuiLib::CControlUI* line : {c.stateResult, c.backupCount, c.usedTime, c.failedCount, c.failedDes}) {
        line->SetVisible(false);
    }
    // The text serves several states but can be clicked only when a task finished with failures;
    // that case enables it again.
    c.failedDes->SetEnabled(false);
    fillState(info, percent, c);
}

// Expects the lines already hidden by updatePanel and p not below 0. Each case shows its own lines
// and ends with one setRing call.
void FullBackUpMgrImpl::fillState(const VaultineTaskInfo& info, int64_t p, Controls& c) {
    // Keeps a paused or offline task's ring off zero: p of 0 gives 1, p of 40 stays 40.
    const int atLeastOne = static_cast<int>(std::max<int64_t>(p, 1));
    switch (info.state) {
        case VAULTINE_TASK_CLOSED:
            // init takes a snapshot of its own and switches to the no-task page; the ring is
            // cleared after it.
            init();
            setRing(0, 0, L"", L"", c);
            return;
        case VAULTINE_TASK_RUNNING: {
            // A running task stops at 99 even when p is 100; the full ring belongs to the finished
            // state.
            const int64_t shown = std::min<int64_t>(p, 99);
            int64_t leftSize = info.leftSize;
            int64_t leftCount = info.leftCount;
            if (info.leftSize > info.runSize || info.leftCount > info.runCount) {
                // As soon as either left figure exceeds the run's, the size shown becomes 99
                // percent of the run's: with a runSize of 1000 and a leftSize of 1200 the line
                // shows 990.
                leftSize = info.runSize * 99 / 100;
                leftCount = static_cast<int64_t>(info.leftCount) * 99 / 100;
            }
            setShownText(c.backupCount, amountsText(info.runSize, info.runCount, leftSize, leftCount));
            setShownText(c.usedTime, leftTimeText(info));
            // With no current path the two lines stay hidden, as updatePanel left them.
            if (!info.curPath.empty()) {
                c.stateResult->SetVisible(true);
                setShownText(c.failedDes, R12(kBlack, T(L"fullbackup_backuping_description") + info.curPath));
                c.failedDes->SetToolTip(info.curPath.c_str());
            }
            // The offline case disables these two buttons; a running task gives them back.
            if (!c.close->IsEnabled() || !c.setTask->IsEnabled()) {
                c.close->SetEnabled(true);
                c.setTask->SetEnabled(true);
            }
            // Ring and text round differently at the start: with p at 0 the ring stands at 1 while
            // the text says 0%.
            setRing(static_cast<int>(std::max<int64_t>(shown, 1)), CRoundGifUI::Running,
                    T(L"backup_button_state_backup_tooltip"),
                    T(L"backup_button_state_backup_text") + L" " + N(shown) + L"%", c);
            return;
        }
        case VAULTINE_TASK_PAUSED:
            setShownText(c.backupCount, amountsText(info.runSize, info.runCount, info.leftSize, info.leftCount));
            // Ready is what makes the next click on the ring resume the task.
            setRing(atLeastOne, CRoundGifUI::Ready, T(L"backup_pause_description"),
                    T(L"backup_state_pause_description"), c);
            return;
        case VAULTINE_TASK_FINISHED:
            c.stateResult->SetVisible(true);
            setShownText(c.backupCount, totalText(info));
            setShownText(c.usedTime, usedTimeText(info));
            setShownText(c.failedDes, R12(kBlack, R12(L"#009900", T(L"fullbackup_failed_description_start")) + L" " +
                                                      R13(L"#009900", N(info.dayNumber)) + L" " +
                                                      R12(L"#009900", T(L"fullbackup_failed_description_end"))));
            // Removes the path that the running state may have left as this control's tool tip.
            c.failedDes->SetToolTip(L"");
            // The ring is full whatever p says, since the state alone marks the task as done.
            setRing(100, CRoundGifUI::Finished, T(L"backup_button_state_complete_tooltip"),
                    T(L"backup_button_state_complete_text"), c);
            return;
        case VAULTINE_TASK_FINISHED_WITH_FAILURES: {
            // Measured against the whole task, not the run: totalSize 400 with leftSize 100 gives
            // 75. A task without a total size falls back to p.
            int64_t q = info.totalSize != 0 ? (info.totalSize - info.leftSize) * 100 / info.totalSize : p;
            c.stateResult->SetVisible(true);
            setShownText(c.backupCount, totalText(info));
            setShownText(c.usedTime, usedTimeText(info));
            c.failedCount->SetEnabled(true);
            setShownText(c.failedCount, N(info.failedCount));
            setShownText(c.failedDes, R12(kBlack, R12(L"#006AB0", T(L"fullbackup_failed_count_description"))));
            c.failedDes->SetToolTip(L"");
            // Makes the text clickable, so that it opens the failure list just as the number does.
            c.failedDes->SetEnabled(true);
            setRing(static_cast<int>(std::max<int64_t>(q, 1)), CRoundGifUI::FinishedWithError,
                    T(L"backup_button_state_failed_tooltip"), T(L"backup_button_state_failed_text"), c);
            return;
        }
        case VAULTINE_TASK_OFFLINE:
            c.stateResult->SetVisible(true);
            setShownText(c.backupCount, amountsText(info.totalSize, info.totalCount, info.leftSize, info.leftCount));
            setShownText(c.failedDes, R12(kBlack, R12(L"#FC5043", T(L"fullbackup_offline_description"))));
            c.failedDes->SetToolTip(L"");
            // Closing, changing and opening the remote folder are all blocked while offline, and
            // the Disabled ring makes OnRetractClick return early.
            c.close->SetEnabled(false);
            c.setTask->SetEnabled(false);
            c.remotePath->SetEnabled(false);
            setRing(atLeastOne, CRoundGifUI::Disabled, L"", T(L"backup_state_pause_description"), c);
            return;
        // An unknown state empties the ring and the state text and leaves the lines hidden.
        default: setRing(0, 0, L"", L"", c); return;
    }
}

// The ring may be missing, so the state text is written apart from it and still shows the state.
void FullBackUpMgrImpl::setRing(int percent, int ringState, const std::wstring& toolTip,
                                const std::wstring& stateText, Controls& c) {
    if (ring_ != nullptr) {
        ring_->setProgress(percent);
        ring_->setState(ringState);
        ring_->SetToolTip(toolTip.c_str());
    }
    c.stateDes->SetText(stateText.c_str());
    c.stateDes->SetToolTip(stateText.c_str());
}

int FullBackUpMgrImpl::OnRetractClick(DuiLib::TNotifyUI& msg) {
    TraceObject trace(kModule, "OnRetractClick");
    if (msg.pSender == nullptr || msg.pSender->GetName() != L"fullBackup_roundprogress") return 0;
    // Disabled is set for the offline state, where the click must not reach the engine.
    if (ring_ == nullptr || engine_ == nullptr || ring_->state() == CRoundGifUI::Disabled) return 0;
    // These texts suit resume and restart; the pause case replaces both.
    std::wstring toolTip = T(L"backup_button_state_backup_tooltip");
    std::wstring stateText = T(L"backup_button_state_backup_text");
    int next = CRoundGifUI::Ready;
    // The action follows the ring as the user sees it, not a fresh snapshot. The two finished
    // states and any other value fall to the restart.
    switch (ring_->state()) {
        case CRoundGifUI::Ready: engine_->resumeBackupTask(); break;
        case CRoundGifUI::Running:
            engine_->pauseBackupTask();
            toolTip = T(L"backup_state_pause_description_tooltip");
            stateText = T(L"backup_state_pause_description");
            next = CRoundGifUI::Running;
            break;
        default: engine_->restartBackupTask(); break;
    }
    ring_->SetToolTip(toolTip.c_str());
    // pm_ needs no test here, because ring_ was found through it and is known to be set.
    if (DuiLib::CControlUI* stateDes = pm_->FindControl(L"fullBackup_state_des")) stateDes->SetText(stateText.c_str());
    // The ring itself turns a click on a ready ring into running and on a running one into
    // ready once this returns; the engine's next report shows its real state.
    ring_->setState(next);
    return 0;
}

int FullBackUpMgrImpl::startClick(DuiLib::TNotifyUI&) {
    TraceObject trace(kModule, "startClick");
    // A remoteId of -1 means there is no remote root yet, and then the dialog also offers the page
    // for choosing the cloud folder. With a known root, or without an engine to ask, the choice
    // differs: the former gives one page, the latter two.
    const bool haveRemoteRoot = engine_ != nullptr && engine_->getTaskInfoSnapshot().remoteId != -1;
    openTreeDialog(haveRemoteRoot);
    return 0;
}

int FullBackUpMgrImpl::SetBackUpTask(DuiLib::TNotifyUI&) {
    TraceObject trace(kModule, "SetBackUpTask");
    // Changing a task uses one page, so the cloud folder is not offered for choice again.
    openTreeDialog(true);
    return 0;
}

// The window is passed twice: to the dialog, which finds the panel's paint manager through it when
// the user finishes, and to runBackupDialog.
void FullBackUpMgrImpl::openTreeDialog(bool singlePage) {
    HWND parent = pm_ != nullptr ? pm_->GetPaintWindow() : nullptr;
    runBackupDialog(std::make_unique<FullBackUpTreeDialog>(ctx_, parent, singlePage), parent, L"FullBackUpTreeDialog");
}

int FullBackUpMgrImpl::closeClick(DuiLib::TNotifyUI&) {
    if (engine_ == nullptr) return 0;
    NoticeFrameMgr notices(pm_ != nullptr ? pm_->GetPaintWindow() : nullptr, ctx_);
    notices.showNotice(NoticeFrame::OkCancel, NoticeParam::Confirmation, NoticeFrame::Modal, false, L"",
                       L"msg_fullbackup_closetips");
    // The answer is held by the NoticeFrame class and not by this notice, so it is read right
    // after the modal notice returns, before another one can replace it.
    if (NoticeFrame::answer()) engine_->closeBackupTask();
    return 0;
}

int FullBackUpMgrImpl::failedClick(DuiLib::TNotifyUI&) {
    HWND parent = pm_ != nullptr ? pm_->GetPaintWindow() : nullptr;
    runBackupDialog(std::make_unique<FullBackUpErrorDialog>(ctx_), parent, L"FullBackUpErrorDialog");
    return 0;
}

int FullBackUpMgrImpl::remotePathClick(DuiLib::TNotifyUI&) {
    if (ctx_ == nullptr || ctx_->getNotifyMgr() == nullptr) return 0;
    // The id is the one kept by the last updatePanel, -1 before the first, and travels as text.
    NotifyCommand command(223, N(remoteId_), L"", L"", L"", L"", L"", L"");
    ctx_->getNotifyMgr()->notify(command);
    return 0;
}

}  // namespace Orvane
