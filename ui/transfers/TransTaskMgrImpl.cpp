/*
 * Keeps the two transfer lists, the badge and the speed labels in step with the AsyncTaskMgr,
 * whose records the rows copy for display. Clicks arrive as string keys through executeFunc; a
 * handler that changes a task asks the manager first and touches the rows once it has agreed. News
 * arrives through the update methods, matched to a row by the task id in node.group. When news
 * stays away, a background thread hands a pass to the interface thread, which compares the shown
 * rows with the manager. m_rowLock is a plain mutex, so code that holds it must not call a method
 * that takes it again.
 */
#include "ui/transfers/TransTaskMgrImpl.h"

#include <algorithm>
#include <chrono>
#include <cstdio>

#include "foundation/LangText.h"
#include "foundation/LogAssist.h"
#include "foundation/PathUtil.h"
#include "foundation/SkinConfMgr.h"
#include "foundation/StrUtil.h"
#include "foundation/TimeText.h"
#include "foundation/UserConfig.h"
#include "platform/duilib/UIButton.h"
#include "platform/duilib/UIDlgBuilder.h"
#include "platform/duilib/UILabel.h"
#include "platform/duilib/UIList.h"
#include "platform/duilib/UITabLayout.h"
#include "platform/tomrel/NotifyMgr.h"
#include "platform/tomrel/UserContext.h"
#include "platform/win32/Files.h"
#include "platform/win32/Launcher.h"
#include "platform/win32/Messages.h"
#include "ui/toolkit/DialogBuilderCallbackImpl.h"
#include "ui/toolkit/NoticeFrame.h"
#include "ui/toolkit/NoticeFrameMgr.h"
#include "ui/toolkit/TransferElements.h"
#include "ui/transfers/TransTaskShowErrorDialog.h"

namespace Orvane {
namespace {

constexpr int kDirections = TransTaskMgrImpl::kBothDirections;
constexpr int kUpload = TransTaskMgrImpl::kUploadDirection;
constexpr int kDownload = TransTaskMgrImpl::kDownloadDirection;
// Tab positions inside tb_listView and transTask_table. visibleList compares the current
// selections with them, so a new page order in the skin has to be matched here.
constexpr int kTransferPage = 4;
constexpr int kRunningTab = 0;
constexpr int kCompletedTab = 1;
// With the count above this both before and after a change, the badge reads 99+ either way and
// redrawBadge leaves the controls alone.
constexpr int64_t kBadgeQuietAbove = 100;
const wchar_t kRunningItemSkin[] = L"transTaskListItem.xml";
const wchar_t kCompletedItemSkin[] = L"transTaskCompleteListItem.xml";
const wchar_t kBadgeImage[] = L"file='..\\Image\\ic_top_sys_number.png' source='%s'";
const wchar_t kUploadIcon[] = L"..\\Image\\ic_oper_transfer_upload.png";
const wchar_t kDownloadIcon[] = L"..\\Image\\ic_oper_transfer_download.png";
const wchar_t kGreyText[] = L"{c #666666}{f 12}%s{/f}{/c}";
// State text in black, percentage in blue: the text "Uploading" with 42 reads "Uploading 42%". The
// string argument comes first, then the int.
const wchar_t kRunningText[] = L"{c #000000}{f 12}%s{/f}{/c}{c #008be8}{f 12} %d%%{/f}{/c}";

// Registered by adopt and cleared by the base destructor; this pointer does not own the page.
TransTaskMgr* g_page = nullptr;

std::wstring format(const wchar_t* pattern, const std::wstring& a) { return formatWString(pattern, a.c_str()); }

// transferred of total as the rows show it: truncated, 100 shown as 99.
int percentOf(int64_t transferred, int64_t total) {
    // Float division, then truncation: 1 of 3 gives 33, while 200 of 200 gives 100 and is shown as
    // 99. The total must not be 0 here, so the callers pick their own figure for that case.
    const int value = static_cast<int>(static_cast<float>(transferred) / static_cast<float>(total) * 100);
    return value == 100 ? 99 : value;
}

std::wstring sizesText(int64_t transferred, int64_t total) {
    return formatFileSize(transferred) + L" / " + formatFileSize(total);
}

// Flattens a manager record into the row's display copy. Status and transferred size sit beside
// the node; the overload for completed records fills the node alone.
TransTaskRowData rowDataOf(const st_AsyncTransTaskNode& task) {
    TransTaskRowData data;
    data.node.group = task.group;
    data.node.source = task.source;
    data.node.parent = task.parent;
    data.node.name = task.name;
    data.node.type = task.type;
    data.node.fileType = task.fileType;
    data.node.userId = task.userId;
    data.node.userType = task.userType;
    data.node.userName = task.userName;
    data.node.size = task.size;
    data.status = task.status;
    data.reserved1 = task.statusEx;
    data.reserved2 = task.priority;
    data.transferredSize = task.transedSize;
    data.reserved3 = task.errorCode;
    return data;
}

TransTaskRowData rowDataOf(const st_AsyncTransCompleteNode& done) {
    TransTaskRowData data;
    data.node = done;
    return data;
}

// The downloaded path: parent and name, joined directly after a drive root.
std::wstring joinedPath(const std::wstring& parent, const std::wstring& name) {
    // "C:\" and "a.txt" give "C:\a.txt", "C:\dir" and "a.txt" give "C:\dir\a.txt", and an empty
    // parent gives the bare name.
    if (parent.empty() || parent.back() == L'\\') return parent + name;
    return parent + L"\\" + name;
}

void openInExplorer(const std::wstring& parameters) {
    ShellExecuteW(nullptr, L"open", L"explorer.exe", parameters.c_str(), nullptr, SW_SHOWNORMAL);
}

}  // namespace

// ---- instance ----

TransTaskMgr* TransTaskMgr::getInstance(UserContext* ctx, DuiLib::CPaintManagerUI* paintManager) {
    // The constructor registers the new page through adopt, so the result of new needs no storing
    // here.
    if (g_page == nullptr) new TransTaskMgrImpl(ctx, paintManager);
    return g_page;
}

TransTaskMgr* TransTaskMgr::existing() { return g_page; }

void TransTaskMgr::adopt(TransTaskMgr* page) { g_page = page; }

TransTaskMgr::~TransTaskMgr() {
    // A page that has since been replaced by another adopt must not clear its successor's
    // registration.
    if (g_page == this) g_page = nullptr;
}

TransTaskMgrImpl::TransTaskMgrImpl(UserContext* ctx, DuiLib::CPaintManagerUI* paintManager, TransTaskPageHooks hooks)
    : m_ctx(ctx), m_pm(paintManager), m_hooks(std::move(hooks)) {
    // Registered first, so that code reached from the rest of the constructor already finds the
    // page through existing.
    adopt(this);
    fillHandlers();
    m_pageLimit = getUserConfigInt(L"SETTINGS", L"PageLimit", 100);
    // Zero or a negative setting would ask the manager for an empty window and stop the paging
    // arithmetic from advancing.
    if (m_pageLimit <= 0) m_pageLimit = 100;
    m_running = {0, m_pageLimit};
    m_completed = {0, m_pageLimit};
    touch();
    HWND window = m_pm != nullptr ? m_pm->GetPaintWindow() : nullptr;
    m_notices = std::make_unique<NoticeFrameMgr>(window, nullptr);
    // Shared ownership lets MessageHandler keep the queue alive while work it runs destroys the
    // page.
    m_handOff = std::make_shared<InterfaceThreadQueue>(window, kHandOffMessage);
    if (m_pm != nullptr) {
        m_pm->AddMessageFilter(this);
        m_pm->AddNotifier(this);
    }
    // Draws the empty badge first. The manager's total is added afterwards, since a delta of 0
    // means reset and the following delta then counts from zero.
    addTaskCount(0);
    updateSpeed(0, 0);
    AsyncTaskMgr* manager = tasks();
    addTaskCount(manager != nullptr ? manager->getTaskCount(kDirections) : 0);
}

TransTaskMgrImpl::~TransTaskMgrImpl() {
    m_notices.reset();
    {
        std::lock_guard<std::mutex> lock(m_refreshMutex);
        // m_running_ is the run flag of the refresh thread, not to be confused with m_running, the
        // record window of the running list. It changes under the mutex so that the thread cannot
        // test it, miss the wake-up and sleep through a whole interval.
        m_running_ = false;
    }
    m_refreshWake.notify_all();
    // The thread uses m_handOff and other members, so it has to end before they are destroyed.
    if (m_refreshThread.joinable()) m_refreshThread.join();
    // Drops a refresh pass that is still queued; its lambda holds this page's address.
    m_handOff->close();
    if (m_pm != nullptr) {
        m_pm->RemoveNotifier(this);
        m_pm->RemoveMessageFilter(this);
    }
}

void TransTaskMgrImpl::fillHandlers() {
    // Member functions by exact key. executeFunc ignores a key that is not listed, so a misspelt
    // one shows up as a click without effect.
    m_handlers = {
        {L"upload_pauseAll_click", &TransTaskMgrImpl::onPauseAll},
        {L"upload_resumeAll_click", &TransTaskMgrImpl::onResumeAll},
        {L"upload_cancelAll_click", &TransTaskMgrImpl::onCancelAll},
        {L"complete_clearAll_click", &TransTaskMgrImpl::onClearCompleted},
        {L"item_resume_click", &TransTaskMgrImpl::onResumeRow},
        {L"item_pause_click", &TransTaskMgrImpl::onPauseRow},
        {L"item_delete_click", &TransTaskMgrImpl::onDeleteRow},
        {L"item_error_click", &TransTaskMgrImpl::onNothing},
        {L"item_abnormal_click", &TransTaskMgrImpl::onNothing},
        {L"item_status_describe_click", &TransTaskMgrImpl::onStatusClick},
        {L"ListView_nextPage", &TransTaskMgrImpl::onRunningNextPage},
        {L"complete_ListView_nextPage", &TransTaskMgrImpl::onCompletedNextPage},
        {L"itemComplete_listItem_itemdbclick", &TransTaskMgrImpl::onCompletedOpen},
        {L"itemComplete_Link_click", &TransTaskMgrImpl::onCompletedLink},
        {L"itemComplete_delete_click", &TransTaskMgrImpl::onCompletedDelete},
        {L"uploadTable_selectchanged", &TransTaskMgrImpl::onRunningTab},
        {L"completeTable_selectchanged", &TransTaskMgrImpl::onCompletedTab},
    };
}

// The language file is read on every lookup; the rows ask for the same few texts again
// and again.
const std::wstring& TransTaskMgrImpl::text(const wchar_t* key) {
    auto known = m_texts.find(key);
    if (known == m_texts.end()) known = m_texts.emplace(key, globalLangText().getCommonText(key)).first;
    return known->second;
}

int64_t TransTaskMgrImpl::now() const {
    // Seconds since the epoch unless a hook supplies the clock. refreshAfter is compared with
    // differences of this value, so it counts in seconds too.
    if (m_hooks.now) return m_hooks.now();
    return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
        .count();
}

AsyncTaskMgr* TransTaskMgrImpl::tasks() const { return m_ctx != nullptr ? m_ctx->getAsyncTaskMgr() : nullptr; }

// The page's controls live as long as the main window; a name lookup walks the whole tree,
// rows included, so each control is looked up once.
DuiLib::CControlUI* TransTaskMgrImpl::find(const wchar_t* name) const {
    auto known = m_controls.find(name);
    if (known != m_controls.end()) return known->second;
    DuiLib::CControlUI* control = m_pm != nullptr ? m_pm->FindControl(name) : nullptr;
    // A miss is not remembered, so a control that appears later is still found by the next lookup.
    if (control != nullptr) m_controls.emplace(name, control);
    return control;
}

DuiLib::CListUI* TransTaskMgrImpl::runningList() const {
    return dynamic_cast<DuiLib::CListUI*>(find(L"transTask_ListView"));
}

DuiLib::CListUI* TransTaskMgrImpl::completedList() const {
    return dynamic_cast<DuiLib::CListUI*>(find(L"transTask_complete_ListView"));
}

TransTaskMgrImpl::VisibleList TransTaskMgrImpl::visibleList() {
    auto* pages = dynamic_cast<DuiLib::CTabLayoutUI*>(find(L"tb_listView"));
    auto* table = dynamic_cast<DuiLib::CTabLayoutUI*>(find(L"transTask_table"));
    // Without the controls, or with another page of the main window in front, no list counts as
    // visible and most row updates are skipped. The tab handlers reload the lists from the
    // manager, which makes up for what was skipped.
    if (pages == nullptr || table == nullptr || pages->GetCurSel() != kTransferPage) return VisibleList::None;
    if (table->GetCurSel() == kRunningTab) return VisibleList::Running;
    if (table->GetCurSel() == kCompletedTab) return VisibleList::Completed;
    return VisibleList::None;
}

int TransTaskMgrImpl::runningRowCount() {
    DuiLib::CListUI* list = runningList();
    return list != nullptr ? list->GetCount() : 0;
}

TransTaskListContainerElement* TransTaskMgrImpl::runningRowOf(const std::wstring& taskId) {
    DuiLib::CListUI* list = runningList();
    if (list == nullptr) return nullptr;
    for (int i = 0; i < list->GetCount(); ++i) {
        auto* row = dynamic_cast<TransTaskListContainerElement*>(list->GetItemAt(i));
        // node.group carries the task id in running and completed rows alike. The search is linear
        // over the rows on display.
        if (row != nullptr && row->data().node.group == taskId) return row;
    }
    return nullptr;
}

TransTaskListContainerElement* TransTaskMgrImpl::rowOfControl(DuiLib::CControlUI* control) {
    // Climbs exactly four parents, so the row skins must keep their clickable controls four levels
    // below the row. With a shorter parent chain the pointer turns null and the cast answers null
    // as well.
    for (int level = 0; level < 4 && control != nullptr; ++level) control = control->GetParent();
    return dynamic_cast<TransTaskListContainerElement*>(control);
}

// ---- interface-thread messages ----

LRESULT TransTaskMgrImpl::MessageHandler(UINT msg, WPARAM wParam, LPARAM lParam, bool& handled) {
    (void)wParam;
    (void)lParam;
    if (msg == kHandOffMessage) {
        // Handed work may run a modal loop in which the page goes away; the queue stays
        // alive to the end of the call and drops the rest once closed.
        std::shared_ptr<InterfaceThreadQueue> queue = m_handOff;
        // Set for this message alone; for others the flag stays as the caller passed it.
        handled = true;
        queue->runQueued();
    }
    return 0;
}

void TransTaskMgrImpl::Notify(DuiLib::TNotifyUI& msg) {
    if (msg.sType != DUI_MSGTYPE_SCROLL || msg.pSender == nullptr) return;
    DuiLib::CListUI* running = runningList();
    DuiLib::CListUI* completed = completedList();
    // The scroll notice comes from the list's inner body, not from the list itself, hence the
    // comparison with GetList.
    const bool isRunning = running != nullptr && msg.pSender == running->GetList();
    const bool isCompleted = completed != nullptr && msg.pSender == completed->GetList();
    if (!isRunning && !isCompleted) return;
    auto* body = static_cast<DuiLib::CContainerUI*>(msg.pSender);
    // The copy is recast as a page request, with the scroll range in wParam and the position in
    // lParam, which is how both nextPage handlers read them. The original notification stays
    // unchanged.
    DuiLib::TNotifyUI next = msg;
    next.sType = L"nextPage";
    next.wParam = static_cast<WPARAM>(body->GetScrollRange().cy);
    next.lParam = static_cast<LPARAM>(body->GetScrollPos().cy);
    if (isRunning) onRunningNextPage(next);
    if (isCompleted) onCompletedNextPage(next);
}

void TransTaskMgrImpl::executeFunc(const std::wstring& key, DuiLib::TNotifyUI& msg) {
    auto handler = m_handlers.find(key);
    if (handler != m_handlers.end()) (this->*handler->second)(msg);
}

void TransTaskMgrImpl::init() {
    // A window is an offset and a limit; both lists begin with the first m_pageLimit records.
    m_running = {0, m_pageLimit};
    m_completed = {0, m_pageLimit};
    if (DuiLib::CListUI* list = runningList()) list->RemoveAll();
    loadRunningList();
    // init may run again. Assigning to a thread that is still joinable would terminate the
    // process, so the loop starts once.
    if (!m_refreshThread.joinable()) m_refreshThread = std::thread(&TransTaskMgrImpl::refreshLoop, this);
}

// ---- badge ----

void TransTaskMgrImpl::addTaskCount(int64_t delta) {
    std::lock_guard<std::mutex> lock(m_rowLock);
    // A delta of 0 resets the count instead of leaving it. Setting an absolute value therefore
    // takes two calls: with 7 on the badge, addTaskCount(0) and then addTaskCount(12) end at 12,
    // where the second call alone would give 19.
    const int64_t count = delta == 0 ? 0 : m_badgeCount + delta;
    m_badgeCount = count;
    if (delta != 0) {
        CLogAssist::WriteLog("Orvane::TransTaskMgrImpl::addTaskCount", __LINE__, "TransTaskMgr", LOG_EVENT, 0,
                             "addTaskCount %lld: %lld tasks", static_cast<long long>(delta),
                             static_cast<long long>(count));
    }
    redrawBadge(count, delta);
}

// Without the row lock: callers that hold it use this directly.
void TransTaskMgrImpl::redrawBadge(int64_t count, int64_t delta) {
    // count - delta is the count before the change. From 150 to 151 nothing is redrawn; from 101
    // to 100 the badge is drawn again, and from 100 to 99 the label changes from 99+ to 99.
    if (count > kBadgeQuietAbove && count - delta > kBadgeQuietAbove) return;
    DuiLib::CControlUI* badge = find(L"TransfersListTip");
    if (badge == nullptr) return;
    if (count > 0) {
        std::wstring label = std::to_wstring(count);
        // One, two and three characters use different pieces of the same image, 16, 23 and 30
        // pixels wide; width and source rectangle have to change together. A count of 42 takes the
        // 23 pixel piece.
        const wchar_t* source = L"0,0,16,16";
        int width = 16;
        if (count >= 100) {
            label = L"99+";
            source = L"0,52,30,68";
            width = 30;
        } else if (count >= 10) {
            source = L"0,26,23,42";
            width = 23;
        }
        badge->SetFixedHeight(16);
        badge->SetFixedWidth(width);
        badge->SetBkImage(formatWString(kBadgeImage, source).c_str());
        for (DuiLib::CControlUI* shown : {find(L"transTask_number"), badge}) {
            if (shown == nullptr) continue;
            shown->SetVisible(false);
            shown->SetText(label.c_str());
            shown->SetVisible(true);
        }
    } else {
        badge->SetVisible(false);
        badge->SetText(L"");
        badge->SetBkImage(L"");
        badge->SetFixedWidth(16);
        badge->SetFixedHeight(16);
    }
    if (badge->GetParent() != nullptr) badge->GetParent()->Invalidate();
}

// ---- running rows ----

// The row skin is read and parsed once; later rows are built from the parsed skin.
TransTaskListContainerElement* TransTaskMgrImpl::buildRow(RowBuilder& rows, const wchar_t* skin) {
    DuiLib::IDialogBuilderCallback* factory = DialogBuilderCallbackImpl::getInstance();
    DuiLib::CControlUI* built = nullptr;
    if (rows.loaded) {
        built = rows.builder.Create(factory, m_pm);
    } else {
        built = rows.builder.Create(skin, nullptr, factory, m_pm);
        // After a failed first build the flag stays false, so the next row tries to read the skin
        // again.
        rows.loaded = built != nullptr;
    }
    auto* row = dynamic_cast<TransTaskListContainerElement*>(built);
    // A skin whose root is another element type is thrown away here. A returned row belongs to the
    // caller until a list accepts it.
    if (row == nullptr) delete built;
    return row;
}

bool TransTaskMgrImpl::addTaskRow(const TransTaskRowData& data, int index) {
    // Held to the end, across the search and the insertion, so two calls for one task cannot both
    // find the row missing. The helpers called below must not take m_rowLock.
    std::lock_guard<std::mutex> lock(m_rowLock);
    DuiLib::CListUI* list = runningList();
    if (list == nullptr) return false;
    // A task that already has a row is refreshed where it stands and index is ignored.
    // loadRunningList relies on this to read its window again without doubling rows.
    TransTaskListContainerElement* row = runningRowOf(data.node.group);
    if (row == nullptr) {
        row = buildRow(m_runningRows, kRunningItemSkin);
        // A negative index goes to the top and one past the end is cut to the end: index 12 with 5
        // rows inserts at 5.
        if (row == nullptr || !list->AddAt(row, index < 0 ? 0 : std::min(index, list->GetCount()))) {
            // The list did not take the row, so it is still ours to delete; for a failed build
            // this deletes null.
            delete row;
            return false;
        }
        if (list->GetCount() > 0 && find(L"transTask_upload_tip_text") != nullptr) showRunningBody(true);
    }
    // Comes before the refresh calls below, which read the row's data rather than the parameter.
    row->data() = data;
    DuiLib::CControlUI* icon = row->FindSubControl(L"transTask_item_icon");
    DuiLib::CControlUI* name = row->FindSubControl(L"transTask_item_name");
    DuiLib::CControlUI* size = row->FindSubControl(L"transTask_item_size");
    if (icon == nullptr || name == nullptr || size == nullptr) return false;
    icon->SetBkImage(SkinConfMgr::getInstance()->getIconByType(data.node.fileType, data.node.name, 0).c_str());
    name->SetText(data.node.name.c_str());
    name->SetToolTip(data.node.name.c_str());
    size->SetText(sizesText(data.transferredSize, data.node.size).c_str());
    // Disabled by default. For a failed task refreshStatusText enables the label again through
    // showFailedText, so this has to come first.
    if (DuiLib::CControlUI* status = row->FindSubControl(L"transTask_item_status_describe")) status->SetEnabled(false);
    refreshStatusText(row);
    refreshButtons(row);
    return true;
}

void TransTaskMgrImpl::refreshStatusText(TransTaskListContainerElement* row) {
    TransTaskRowData& data = row->data();
    // An unknown or empty size counts as 0 percent here, which avoids a division by zero.
    const int progress = data.node.size == 0 ? 0 : percentOf(data.transferredSize, data.node.size);
    if (progress >= 0 && progress <= 100) {
        // The shade behind the row follows the progress even when the label below cannot be
        // filled.
        row->shadePercent = static_cast<uint8_t>(progress);
        row->Invalidate();
    }
    auto* status = dynamic_cast<DuiLib::CLabelUI*>(row->FindSubControl(L"transTask_item_status_describe"));
    // The failed state asks the manager for its error count, so without a manager the text stays
    // as it is.
    if (status == nullptr || tasks() == nullptr) return;
    status->SetShowHtml(true);
    const bool upload = data.node.type == kUpload;
    if (DuiLib::CControlUI* type = row->FindSubControl(L"transTask_item_type")) {
        if (data.node.type != kUpload && data.node.type != kDownload) return;
        type->SetBkImage(upload ? kUploadIcon : kDownloadIcon);
    } else if (data.node.type != kUpload && data.node.type != kDownload) {
        return;
    }
    // Status values are single bits: 1 waiting, 2 transferring, 4 through, 8 paused, 16 failed.
    // Other values leave the label unchanged.
    switch (data.status) {
        case 1:
            status->SetText(format(kGreyText, text(upload ? L"transtask_status_upload_waiting"
                                                          : L"transtask_status_download_waiting")).c_str());
            break;
        case 2:
            status->SetText(formatWString(kRunningText,
                                          text(upload ? L"transtask_status_uploading" : L"transtask_status_downloading")
                                              .c_str(),
                                          progress)
                                .c_str());
            break;
        case 4:
            // This text goes in without colour and font tags, unlike the others, so HTML display
            // is switched off.
            status->SetShowHtml(false);
            status->SetText(text(upload ? L"transtask_status_uploaded" : L"transtask_status_downloaded").c_str());
            break;
        case 8:
            status->SetText(format(kGreyText, text(upload ? L"transtask_status_upload_paused"
                                                          : L"transtask_status_download_paused")).c_str());
            break;
        case 16:
            // A single file counts as one failure. Other types show the manager's error count, and
            // a count of 0 leaves the old text.
            if (data.node.fileType == 1) {
                showFailedText(row, 1);
            } else {
                const int count = tasks()->getErrorCount(data.node.group);
                if (count > 0) showFailedText(row, count);
            }
            break;
        default: break;
    }
}

void TransTaskMgrImpl::showFailedText(TransTaskListContainerElement* row, int count) {
    auto* status = dynamic_cast<DuiLib::CLabelUI*>(row->FindSubControl(L"transTask_item_status_describe"));
    if (status == nullptr) return;
    status->SetEnabled(true);
    status->SetShowHtml(true);
    const TransTaskRowData& data = row->data();
    std::wstring direction;
    if (data.node.type == kUpload) direction = text(L"transtask_status_uploaded");
    if (data.node.type == kDownload) direction = text(L"transtask_status_downloaded");
    // Both checks come after the label has been enabled, so for an unsupported type the label
    // reacts although its text stays.
    if (data.node.fileType != 0 && data.node.fileType != 1) return;
    if (data.node.fileType == 1 && direction.empty()) return;
    // "transtask_status_failed" starts with the blank that follows the count, so a single
    // file shows its count too ("Uploaded - 1 failed") rather than a gap.
    const std::wstring counted = count > 99 ? L"99+" : (count >= 1 ? std::to_wstring(count) : L"");
    status->SetText(formatWString(L"{c #666666}{f 12}%s - {/f}{/c}{c #FF6B21}{f 12}%s%s{/f}{/c}", direction.c_str(),
                                  counted.c_str(), text(L"transtask_status_failed").c_str())
                        .c_str());
}

void TransTaskMgrImpl::refreshButtons(TransTaskListContainerElement* row) {
    DuiLib::CControlUI* resume = row->FindSubControl(L"transTask_item_resume");
    DuiLib::CControlUI* pause = row->FindSubControl(L"transTask_item_pause");
    DuiLib::CControlUI* status = row->FindSubControl(L"transTask_item_status_describe");
    if (resume == nullptr || pause == nullptr || status == nullptr) return;
    const TransTaskRowData& data = row->data();
    const bool upload = data.node.type == kUpload;
    // The label takes mouse clicks only for a failed task, where a click leads to the error list.
    status->SetMouseEnabled((data.status & 16) != 0);
    // Paused and failed rows offer resume, others offer pause; exactly one of the two buttons is
    // visible afterwards.
    const bool stopped = data.status == 8 || data.status == 16;
    resume->SetVisible(stopped);
    pause->SetVisible(!stopped);
    if (stopped) {
        resume->SetToolTip(text(upload ? L"comment_startupload" : L"comment_startdownload").c_str());
    } else {
        pause->SetToolTip(text(upload ? L"comment_pauseupload" : L"comment_pausedownload").c_str());
    }
}

void TransTaskMgrImpl::loadRunningList() {
    AsyncTaskMgr* manager = tasks();
    DuiLib::CListUI* list = runningList();
    AsyncTaskMgr::TaskList records;
    PageParam page;
    page.offset = m_running.offset;
    page.limit = m_running.limit;
    // A failed query and an empty result are treated alike: the badge goes to zero, the rows go
    // and the hint text takes their place.
    if (manager == nullptr || manager->getTaskList(kDirections, records, page) != 0 || records.empty()) {
        addTaskCount(0);
        if (list != nullptr) list->RemoveAll();
        showRunningBody(false);
        return;
    }
    for (const auto& record : records) {
        // Inserting at the current end keeps the manager's order for new rows. The first record
        // that cannot be shown ends the loading.
        if (record == nullptr || !addTaskRow(rowDataOf(*record), runningRowCount())) break;
    }
    showRunningBody(runningRowCount() > 0);
}

void TransTaskMgrImpl::showRunningBody(bool hasRows) {
    for (const wchar_t* name : {L"tranTask_body", L"transTask_line_header", L"transTask_ListView"}) {
        DuiLib::CControlUI* control = find(name);
        // A missing control ends the switch early, and the hint text then keeps its state.
        if (control == nullptr) return;
        control->SetVisible(hasRows);
    }
    if (DuiLib::CControlUI* tip = find(L"transTask_upload_tip_text")) tip->SetVisible(!hasRows);
}

void TransTaskMgrImpl::showCompletedBody(bool hasRows) {
    for (const wchar_t* name : {L"tranTask_Complete_body", L"transTask_complete_line_header",
                                L"transTask_complete_ListView"}) {
        DuiLib::CControlUI* control = find(name);
        if (control == nullptr) return;
        control->SetVisible(hasRows);
    }
    if (DuiLib::CControlUI* tip = find(L"transTask_complete_tip_text")) tip->SetVisible(!hasRows);
}

void TransTaskMgrImpl::removeRunningRow(const std::wstring& taskId) {
    std::lock_guard<std::mutex> lock(m_rowLock);
    // The badge drops even when the running list is not on display, so call this once for each
    // task that has left. m_rowLock is held, which is why redrawBadge is called directly instead
    // of addTaskCount.
    m_badgeCount -= 1;
    redrawBadge(m_badgeCount, -1);
    // Rows of a hidden list are left alone, because onRunningTab empties and reloads the list when
    // it is shown again.
    if (visibleList() != VisibleList::Running) return;
    DuiLib::CListUI* list = runningList();
    if (TransTaskListContainerElement* row = runningRowOf(taskId)) list->Remove(row);
    if (list != nullptr && list->GetCount() == 0) showRunningBody(false);
}

void TransTaskMgrImpl::topUpRunningList() {
    if (visibleList() != VisibleList::Running) return;
    const int count = runningRowCount();
    // Nothing to fetch when the list still holds a full page, or when it shows as many rows as the
    // badge counts.
    if (count >= m_pageLimit || count == m_badgeCount) return;
    // With a page limit of 100 and 250 tasks, one finished task leaves 99 rows. The limit grows to
    // 110 and the reload fills the list to 110 rows, so eleven more have to go before the next
    // reload.
    m_running.limit += 10;
    loadRunningList();
}

void TransTaskMgrImpl::addMissingRow(const std::wstring& taskId) {
    AsyncTaskMgr* manager = tasks();
    // A full page takes no extra row; the task comes in later through scrolling or a top-up.
    if (manager == nullptr || runningRowCount() >= m_pageLimit) return;
    std::shared_ptr<st_AsyncTransTaskNode> task;
    if (manager->getTask(taskId, task) != 0 || task == nullptr) return;
    addTaskRow(rowDataOf(*task), runningRowCount());
    // The task was unknown to the list, so the badge is set from the manager's total instead of
    // being raised by one: reset first, then add.
    addTaskCount(0);
    addTaskCount(manager->getTaskCount(kDirections));
}

// ---- news from the transfer manager ----

void TransTaskMgrImpl::updateProgress(const std::wstring& taskId, int64_t transferred, int64_t total) {
    touch();
    if (visibleList() != VisibleList::Running) return;
    TransTaskListContainerElement* row = runningRowOf(taskId);
    if (row == nullptr) return addMissingRow(taskId);
    TransTaskRowData& data = row->data();
    // A report that was under way when the user paused must not turn the row back to transferring.
    // Figures outside 0 to total are dropped before anything is stored.
    if (data.status == 8 || transferred < 0 || transferred > total) return;
    data.transferredSize = transferred;
    data.node.size = total;
    DuiLib::CControlUI* size = row->FindSubControl(L"transTask_item_size");
    if (size == nullptr) return;
    size->SetText(sizesText(transferred, total).c_str());
    // With a total of 0 the check above lets only 0 transferred through, and such a row shows 99,
    // the same cap that percentOf applies to a finished transfer.
    const int progress = total == 0 ? 99 : percentOf(transferred, total);
    row->shadePercent = static_cast<uint8_t>(progress);
    row->Invalidate();
    if (auto* status = dynamic_cast<DuiLib::CLabelUI*>(row->FindSubControl(L"transTask_item_status_describe"))) {
        status->SetShowHtml(true);
        const wchar_t* key = data.node.type == kDownload ? L"transtask_status_downloading" : L"transtask_status_uploading";
        if (data.node.type == kUpload || data.node.type == kDownload) {
            status->SetText(formatWString(kRunningText, text(key).c_str(), progress).c_str());
        }
    }
    refreshButtons(row);
}

void TransTaskMgrImpl::updateSize(const std::wstring& taskId, int64_t total) {
    touch();
    if (visibleList() != VisibleList::Running) return;
    TransTaskListContainerElement* row = runningRowOf(taskId);
    if (row == nullptr) return addMissingRow(taskId);
    TransTaskRowData& data = row->data();
    data.node.size = total;
    DuiLib::CControlUI* size = row->FindSubControl(L"transTask_item_size");
    if (size == nullptr) return;
    size->SetVisible(false);
    size->SetText(sizesText(data.transferredSize, total).c_str());
    size->SetVisible(true);
    // Unlike updateProgress, a total of 0 shows as 0 percent. The status text is not rewritten
    // here; the size label and the shade follow.
    const int progress = total == 0 ? 0 : percentOf(data.transferredSize, total);
    if (progress >= 0 && progress <= 100) row->shadePercent = static_cast<uint8_t>(progress);
    row->Invalidate();
}

void TransTaskMgrImpl::updateSpeed(int64_t upload, int64_t download) {
    if (visibleList() != VisibleList::Running) return;
    DuiLib::CControlUI* up = find(L"transTask_upload_speed");
    // Without the upload label neither speed is written; a missing download label is merely
    // skipped in the loop.
    if (up == nullptr) return;
    const std::pair<DuiLib::CControlUI*, int64_t> labels[] = {{up, upload}, {find(L"transTask_download_speed"), download}};
    for (const auto& label : labels) {
        if (label.first == nullptr) continue;
        label.first->SetVisible(false);
        label.first->SetText((formatFileSize(label.second) + L"/s").c_str());
        label.first->SetVisible(true);
    }
}

void TransTaskMgrImpl::updateStatus(const std::wstring& taskId, int status) {
    touch();
    // Waiting and failed change a visible row, and 4 moves the task to the completed side. Other
    // values, 2 and 8 among them, are ignored: running rows follow updateProgress, and a pause is
    // shown by the handler that asked for it.
    if (status == 1 || status == 16) {
        if (visibleList() != VisibleList::Running) return;
        TransTaskListContainerElement* row = runningRowOf(taskId);
        if (row == nullptr) return;
        row->data().status = status;
        if (status == 1) refreshStatusText(row);
        if (status == 16) {
            if (row->data().node.fileType == 1) {
                showFailedText(row, 1);
            } else if (AsyncTaskMgr* manager = tasks()) {
                const int count = manager->getErrorCount(taskId);
                if (count > 0) showFailedText(row, count);
            }
        }
        refreshButtons(row);
    } else if (status == 4) {
        // Runs whichever list is visible, since the badge and a requested opening depend on it
        // too.
        applyDone(taskId);
    }
}

void TransTaskMgrImpl::applyDone(const std::wstring& taskId) {
    // The running row and its badge count go first. They go even when the manager has no completed
    // record, in which case nothing further happens.
    removeRunningRow(taskId);
    AsyncTaskMgr* manager = tasks();
    std::shared_ptr<st_AsyncTransCompleteNode> done;
    if (manager == nullptr || manager->getCompleteTask(taskId, done) != 0 || done == nullptr) return;
    const VisibleList visible = visibleList();
    if (visible == VisibleList::Completed) {
        TransTaskRowData data = rowDataOf(*done);
        // Changes the display copy alone; the manager's record keeps its own time.
        data.node.completeTime = now();
        addCompletedRow(data, 0);
        DuiLib::CListUI* list = completedList();
        // One row was added on top, so dropping one at the bottom holds the list at the page
        // limit: 101 rows become 100 again. A list that scrolling has made longer keeps its
        // length.
        if (list != nullptr && list->GetCount() > m_pageLimit) list->RemoveAt(list->GetCount() - 1);
    } else if (visible == VisibleList::Running) {
        topUpRunningList();
    }
    openIfAskedFor(*done);
}

void TransTaskMgrImpl::openIfAskedFor(const st_AsyncTransCompleteNode& done) {
    std::lock_guard<std::mutex> lock(m_rowLock);
    // Tasks get here by addOpenAfterDownload; for others the call ends without effect.
    auto asked = std::find(m_openAfter.begin(), m_openAfter.end(), done.group);
    if (asked == m_openAfter.end()) return;
    const std::wstring path = done.parent + L"\\" + done.name;
    const DWORD attributes = GetFileAttributesW(path.c_str());
    // The file is opened read-only: the flag is joined to the attributes it already has. If the
    // attributes cannot be read or set, the file is not opened and the request stays listed.
    if (attributes == INVALID_FILE_ATTRIBUTES || !SetFileAttributesW(path.c_str(), attributes | FILE_ATTRIBUTE_READONLY)) {
        return;
    }
    openInExplorer(path);
    // A successful request is used up, so a second report for the same task does not open the file
    // again.
    m_openAfter.erase(asked);
}

void TransTaskMgrImpl::addOpenAfterDownload(const std::wstring& taskId) {
    std::lock_guard<std::mutex> lock(m_rowLock);
    m_openAfter.push_back(taskId);
}

bool TransTaskMgrImpl::isOpenAfterDownload(const std::wstring& taskId) {
    std::lock_guard<std::mutex> lock(m_rowLock);
    return std::find(m_openAfter.begin(), m_openAfter.end(), taskId) != m_openAfter.end();
}

// ---- completed rows ----

void TransTaskMgrImpl::loadCompletedList() {
    AsyncTaskMgr* manager = tasks();
    DuiLib::CListUI* list = completedList();
    AsyncTaskMgr::CompleteList records;
    PageParam page;
    page.offset = m_completed.offset;
    page.limit = m_completed.limit;
    // A failed query leaves the present rows in place, unlike the running list. The callers empty
    // the list themselves when they want a fresh start.
    if (manager != nullptr && manager->getCompleteList(records, page) == 0) {
        for (const auto& record : records) {
            if (record == nullptr || list == nullptr || !addCompletedRow(rowDataOf(*record), list->GetCount())) break;
        }
    }
    showCompletedBody(list != nullptr && list->GetCount() > 0);
}

bool TransTaskMgrImpl::addCompletedRow(const TransTaskRowData& data, int index) {
    DuiLib::CListUI* list = completedList();
    if (list == nullptr) return false;
    TransTaskListContainerElement* row = buildRow(m_completedRows, kCompletedItemSkin);
    if (row == nullptr) return false;
    // Owns the row through the early returns below, each of which then deletes it, until the list
    // has accepted it.
    std::unique_ptr<TransTaskListContainerElement> owned(row);
    row->data() = data;
    DuiLib::CControlUI* icon = row->FindSubControl(L"transTask_itemComplete_icon");
    DuiLib::CControlUI* name = row->FindSubControl(L"transTask_itemComplete_name");
    auto* link = dynamic_cast<DuiLib::CButtonUI*>(row->FindSubControl(L"transTask_itemComplete_Link"));
    DuiLib::CControlUI* size = row->FindSubControl(L"transTask_itemComplete_size");
    DuiLib::CControlUI* type = row->FindSubControl(L"transTask_itemComplete_type");
    DuiLib::CControlUI* time = row->FindSubControl(L"transTask_itemComplete_time");
    if (!icon || !name || !link || !size || !type || !time) return false;
    icon->SetBkImage(SkinConfMgr::getInstance()->getIconByType(data.node.fileType, data.node.name, 0).c_str());
    name->SetText(data.node.name.c_str());
    name->SetToolTip(data.node.name.c_str());
    // A download links to its local folder and an upload to its remote place, matching the two
    // branches of onCompletedLink.
    link->SetNormalImage(data.node.type == kDownload ? L"..\\Image\\ic_transfer_open_locallist.png"
                                                     : L"..\\Image\\ic_transfer_open_cloudpath.png");
    size->SetText(formatFileSize(data.node.size).c_str());
    if (data.node.type == kUpload) type->SetBkImage(kUploadIcon);
    if (data.node.type == kDownload) type->SetBkImage(kDownloadIcon);
    // Languages other than Chinese get the English time format.
    const int language = globalLangText().getLanguage() == LangText::Chinese ? LangText::Chinese : LangText::English;
    time->SetText(formatTimeText(0, static_cast<uint64_t>(data.node.completeTime), language).c_str());
    std::lock_guard<std::mutex> lock(m_rowLock);
    if (!list->AddAt(row, index < 0 ? 0 : std::min(index, list->GetCount()))) return false;
    // The list owns the row from here on. Releasing earlier would leak the row on a refused
    // insertion, and not releasing would delete it twice.
    owned.release();
    return true;
}

// ---- handlers ----

bool TransTaskMgrImpl::confirmDelete() {
    m_notices->showNotice(1, 2, 1, false, L"msg_delConfirm_tile", L"msg_delConfirm_notice");
    // Read straight after the notice it belongs to, before another notice can be shown.
    return NoticeFrame::answer();
}

void TransTaskMgrImpl::onPauseAll(DuiLib::TNotifyUI& msg) {
    (void)msg;
    pauseOrResumeAll(true);
}

void TransTaskMgrImpl::onResumeAll(DuiLib::TNotifyUI& msg) {
    (void)msg;
    pauseOrResumeAll(false);
}

// Both need both buttons; once the manager agreed the other button shows and every row
// that is not through follows.
void TransTaskMgrImpl::pauseOrResumeAll(bool pause) {
    DuiLib::CControlUI* pauseAll = find(L"transTask_upload_pauseAll");
    DuiLib::CControlUI* resumeAll = find(L"transTask_upload_resumeAll");
    AsyncTaskMgr* manager = tasks();
    if (pauseAll == nullptr || resumeAll == nullptr || manager == nullptr) return;
    // The manager decides first; if it refuses, buttons and rows keep their state.
    if ((pause ? manager->pauseAllTasks(kDirections) : manager->resumeAllTasks(kDirections)) != 0) return;
    resumeAll->SetVisible(pause);
    pauseAll->SetVisible(!pause);
    DuiLib::CListUI* list = runningList();
    for (int i = 0; list != nullptr && i < list->GetCount(); ++i) {
        auto* row = dynamic_cast<TransTaskListContainerElement*>(list->GetItemAt(i));
        // Rows with everything transferred keep their status, because their completion is reported
        // separately.
        if (row == nullptr || row->data().transferredSize == row->data().node.size) continue;
        const int status = row->data().status;
        // Resuming puts failed rows back to waiting as well, whereas pausing leaves rows with
        // status 4 or 16 alone. The new status is stored before the refresh calls, which read it.
        if (!pause) {
            row->data().status = 1;
            refreshButtons(row);
        } else if (status != 4 && (status & 16) == 0) {
            row->data().status = 8;
            refreshButtons(row);
            if (auto* label = dynamic_cast<DuiLib::CLabelUI*>(row->FindSubControl(L"transTask_item_status_describe"))) {
                label->SetShowHtml(true);
            }
        }
        refreshStatusText(row);
    }
}

void TransTaskMgrImpl::onCancelAll(DuiLib::TNotifyUI& msg) {
    (void)msg;
    if (!confirmDelete()) return;
    AsyncTaskMgr* manager = tasks();
    if (manager == nullptr || manager->deleteAllTasks(kDirections) != 0) return;
    // The manager has deleted the tasks of both directions, so the badge is reset at once rather
    // than lowered row by row.
    addTaskCount(0);
    if (DuiLib::CListUI* list = runningList()) list->RemoveAll();
    showRunningBody(false);
}

void TransTaskMgrImpl::onClearCompleted(DuiLib::TNotifyUI& msg) {
    (void)msg;
    DuiLib::CListUI* list = completedList();
    AsyncTaskMgr* manager = tasks();
    if (list == nullptr || manager == nullptr || manager->clearCompleteTasks() != 0) return;
    list->RemoveAll();
    showCompletedBody(false);
}

void TransTaskMgrImpl::onResumeRow(DuiLib::TNotifyUI& msg) {
    TransTaskListContainerElement* row = rowOfControl(msg.pSender);
    AsyncTaskMgr* manager = tasks();
    if (row == nullptr || manager == nullptr || manager->resumeTask(row->data().node.group) != 0) return;
    // The row shows waiting, not transferring; the next progress report brings the percentage.
    showRowStatus(row, msg.pSender, 1);
}

// After the manager took a row's pause or resume: the clicked button hides and the row
// shows its new status.
void TransTaskMgrImpl::showRowStatus(TransTaskListContainerElement* row, DuiLib::CControlUI* clicked, int status) {
    // refreshButtons then shows the opposite button, for which the new status must already be
    // stored.
    clicked->SetVisible(false);
    row->data().status = status;
    refreshButtons(row);
    refreshStatusText(row);
}

void TransTaskMgrImpl::onPauseRow(DuiLib::TNotifyUI& msg) {
    TransTaskListContainerElement* row = rowOfControl(msg.pSender);
    AsyncTaskMgr* manager = tasks();
    // A row whose transferred size equals its size has nothing left to pause, and the manager is
    // not asked.
    if (row == nullptr || manager == nullptr || row->data().transferredSize == row->data().node.size) return;
    if (manager->pauseTask(row->data().node.group) != 0) return;
    showRowStatus(row, msg.pSender, 8);
}

void TransTaskMgrImpl::onDeleteRow(DuiLib::TNotifyUI& msg) {
    TransTaskListContainerElement* row = rowOfControl(msg.pSender);
    if (row == nullptr) return;
    // Copied before the question, because the row may go while the notice is open. After the
    // answer only the id is used.
    const std::wstring taskId = row->data().node.group;
    if (!confirmDelete()) return;
    AsyncTaskMgr* manager = tasks();
    if (manager == nullptr || manager->deleteTask(taskId) != 0) return;
    // Lowers the badge and removes the row together; the top-up then fills the gap from tasks not
    // yet listed.
    removeRunningRow(taskId);
    topUpRunningList();
}

void TransTaskMgrImpl::onStatusClick(DuiLib::TNotifyUI& msg) {
    if (m_pm == nullptr) return;
    // Posted rather than called, so the dialog does not run inside the control's own click
    // notification. The pointer may be stale on arrival, and showErrorDialog copes with that.
    PostMessageW(m_pm->GetPaintWindow(), kShowErrorDialogMessage, reinterpret_cast<WPARAM>(msg.pSender), 0);
}

void TransTaskMgrImpl::onRunningNextPage(DuiLib::TNotifyUI& msg) {
    AsyncTaskMgr* manager = tasks();
    if (manager == nullptr) return;
    // The page limit also serves as the distance from the end, in scroll units: with a range of
    // 2000 and a limit of 100, loading starts at position 1900. With fewer tasks than one page
    // there is nothing more to read.
    if (m_running.offset + m_pageLimit <= manager->getTaskCount(kDirections) &&
        int64_t(msg.lParam) >= int64_t(msg.wParam) - m_pageLimit) {
        // The limit grows while the offset stays 0, so rows already shown are read again and
        // updated in place.
        m_running.limit += m_pageLimit;
        loadRunningList();
    }
}

void TransTaskMgrImpl::onCompletedNextPage(DuiLib::TNotifyUI& msg) {
    if (int64_t(msg.lParam) < int64_t(msg.wParam) - m_pageLimit) return;
    // The next window starts where the last one ended: offset 0 limit 100, then 100 and 200, then
    // 300 and 300. Overlapping windows would show records twice, since addCompletedRow does not
    // look for an existing row.
    m_completed.offset += m_completed.limit;
    m_completed.limit += m_pageLimit;
    loadCompletedList();
}

void TransTaskMgrImpl::onCompletedOpen(DuiLib::TNotifyUI& msg) {
    // The double click is sent by the row itself, so no climb through the parents is needed as for
    // the buttons.
    auto* row = dynamic_cast<TransTaskListContainerElement*>(msg.pSender);
    if (row == nullptr || find(L"transTask_table") == nullptr || completedList() == nullptr) return;
    const st_AsyncTransCompleteNode& node = row->data().node;
    // Opens the local file in both directions: the target of a download, the source of an upload.
    openInExplorer(node.type == kDownload ? joinedPath(node.parent, node.name) : node.source);
}

void TransTaskMgrImpl::onCompletedLink(DuiLib::TNotifyUI& msg) {
    TransTaskListContainerElement* row = rowOfControl(msg.pSender);
    if (row == nullptr) return;
    const st_AsyncTransCompleteNode& node = row->data().node;
    if (node.type == kDownload) {
        // Explorer selects the file inside its folder. Only the folder is checked, so a folder
        // that has gone means no window.
        if (pathExists(node.parent)) openInExplorer(L" /select," + joinedPath(node.parent, node.name));
        return;
    }
    NotifyCommand command;
    command.p0 = node.parent;
    command.p1 = node.name;
    // The owner type selects the command code, and only type 2 also passes the user's id and name.
    // An unknown type sends nothing.
    switch (node.userType) {
        case 1: command.code = 2231; break;
        case 4: command.code = 2241; break;
        case 2:
            command.code = 2251;
            command.p2 = std::to_wstring(node.userId);
            command.p3 = node.userName;
            break;
        default: return;
    }
    if (NotifyMgr* notify = m_ctx != nullptr ? m_ctx->getNotifyMgr() : nullptr) notify->notify(command);
}

void TransTaskMgrImpl::onCompletedDelete(DuiLib::TNotifyUI& msg) {
    DuiLib::CListUI* list = completedList();
    TransTaskListContainerElement* row = rowOfControl(msg.pSender);
    AsyncTaskMgr* manager = tasks();
    if (list == nullptr || row == nullptr || manager == nullptr) return;
    if (manager->deleteCompleteTask(row->data().node.group) != 0) return;
    // The row must not be used after this, so its id was read for the manager before.
    list->Remove(row);
    showCompletedBody(list->GetCount() > 0);
}

void TransTaskMgrImpl::onRunningTab(DuiLib::TNotifyUI& msg) {
    (void)msg;
    AsyncTaskMgr* manager = tasks();
    // Reset, then add: the badge takes the manager's present total and loses any drift from single
    // changes.
    addTaskCount(0);
    addTaskCount(manager != nullptr ? manager->getTaskCount(kDirections) : 0);
    if (auto* table = dynamic_cast<DuiLib::CTabLayoutUI*>(find(L"transTask_table"))) table->SelectItem(kRunningTab);
    if (DuiLib::CListUI* list = runningList()) {
        // loadRunningList updates and adds rows but does not drop stale ones as long as records
        // exist, so the list is emptied first.
        list->RemoveAll();
        list->SetScrollPos({0, 0});
    }
    m_running = {0, m_pageLimit};
    loadRunningList();
    showRunningBody(runningRowCount() > 0);
}

void TransTaskMgrImpl::onCompletedTab(DuiLib::TNotifyUI& msg) {
    (void)msg;
    if (auto* table = dynamic_cast<DuiLib::CTabLayoutUI*>(find(L"transTask_table"))) table->SelectItem(kCompletedTab);
    if (DuiLib::CListUI* list = completedList()) {
        // Rows are appended without a check for duplicates, so reloading from offset 0 needs an
        // empty list.
        list->RemoveAll();
        list->SetScrollPos({0, 0});
    }
    m_completed = {0, m_pageLimit};
    loadCompletedList();
}

// ---- refresh ----

void TransTaskMgrImpl::refreshLoop() {
    std::unique_lock<std::mutex> lock(m_refreshMutex);
    while (m_running_) {
        // Sleeps for refreshSleep, or less when the destructor clears the flag and wakes it. The
        // mutex is released while waiting.
        m_refreshWake.wait_for(lock, m_hooks.refreshSleep, [this] { return !m_running_; });
        if (!m_running_) break;
        // The exchange runs only once the quiet time is over, and it lets one pass wait in the
        // queue at a time. Without it a blocked interface thread would collect a pass for each
        // interval. If the queue is closed, the flag is taken back.
        if (now() - m_lastUpdate < m_hooks.refreshAfter || m_passQueued.exchange(true)) continue;
        // The pass reads the rows, so it runs on the interface thread.
        if (!m_handOff->post([this] { refreshTick(); })) m_passQueued = false;
    }
}

void TransTaskMgrImpl::refreshTick() {
    // Cleared before the work, so the loop can queue the next pass even if this one returns early.
    m_passQueued = false;
    // Checked again, because news may have arrived between posting and running.
    if (now() - m_lastUpdate < m_hooks.refreshAfter) return;
    refreshPass();
}

void TransTaskMgrImpl::refreshPass() {
    AsyncTaskMgr* manager = tasks();
    if (manager == nullptr || visibleList() != VisibleList::Running) return;
    DuiLib::CListUI* list = runningList();
    for (int i = 0; list != nullptr && i < list->GetCount();) {
        auto* row = dynamic_cast<TransTaskListContainerElement*>(list->GetItemAt(i));
        if (row == nullptr) {
            ++i;
            continue;
        }
        // A copy, since the calls below can remove the row that holds the id.
        const std::wstring taskId = row->data().node.group;
        std::shared_ptr<st_AsyncTransTaskNode> task;
        if (manager->getTask(taskId, task) == 0 && task != nullptr) {
            // Transferring rows are left to updateProgress. Other states are replayed through
            // updateStatus as if they had just been reported, so a missed completion is caught up
            // here.
            if (task->status != 2) updateStatus(taskId, task->status);
            // A status 4 removes the row: look at the same index again then.
            if (i < list->GetCount() && list->GetItemAt(i) == row) ++i;
        } else {
            // The removal lowers the badge by one; no second decrement.
            removeRunningRow(taskId);
        }
    }
    showRunningBody(runningRowCount() > 0);
    // Starts the quiet period anew, so passes do not follow one another at each wake-up.
    touch();
}

// ---- error list ----

// The control of a posted click may have gone with its row before the message arrived, so
// it is only compared with the status controls of the rows shown now, never followed.
TransTaskListContainerElement* TransTaskMgrImpl::rowOfStatusControl(const DuiLib::CControlUI* control) {
    DuiLib::CListUI* list = runningList();
    for (int i = 0; list != nullptr && control != nullptr && i < list->GetCount(); ++i) {
        auto* row = dynamic_cast<TransTaskListContainerElement*>(list->GetItemAt(i));
        if (row != nullptr && row->FindSubControl(L"transTask_item_status_describe") == control) {
            return rowOfControl(row->FindSubControl(L"transTask_item_status_describe"));
        }
    }
    return nullptr;
}

void TransTaskMgrImpl::showErrorDialog(LPARAM lParam, WPARAM wParam) {
    (void)lParam;
    TransTaskListContainerElement* row = rowOfStatusControl(reinterpret_cast<const DuiLib::CControlUI*>(wParam));
    if (row == nullptr || m_pm == nullptr) return;
    // Id and type are copied before the modal dialog, during which the row can be removed.
    const std::wstring taskId = row->data().node.group;
    const int fileType = row->data().node.fileType;
    {
        // The inner block destroys the dialog before the manager is asked about what has changed.
        TransTaskShowErrorDialog dialog(m_ctx, taskId, fileType);
        dialog.runModal(m_pm->GetPaintWindow(), L"TransTaskShowErrorDialog");
    }
    AsyncTaskMgr* manager = tasks();
    if (manager == nullptr) return;
    std::shared_ptr<st_AsyncTransTaskNode> task;
    if (manager->getTask(taskId, task) == 0 && task != nullptr) {
        int status = task->status;
        const int errors = manager->getErrorCount(taskId);
        // A failed task that is not a single file and has no errors left is treated as through.
        // With errors remaining, or another status, the task stays in the running list.
        if (task->fileType != 1 && errors == 0 && task->status == 16) {
            auto done = std::make_shared<st_AsyncTransCompleteNode>(rowDataOf(*task).node);
            done->completeTime = 0;
            // The completed record is stored first and the task deleted only if that worked, so
            // the task is not lost from both lists. applyDone, reached through status 4 below,
            // looks this record up.
            if (manager->addCompleteTask(done) == 0) manager->deleteTask(taskId);
            status = 4;
        }
        // The row may have gone while the dialog ran.
        if (TransTaskListContainerElement* current = runningRowOf(taskId)) current->data().status = status;
        // Status 4 takes the row away and lowers the badge; 16 redraws the error count, which may
        // have changed in the dialog.
        updateStatus(taskId, status);
    } else if (visibleList() == VisibleList::Running) {
        // The manager no longer knows the task, so its row and badge count go and the freed place
        // is filled.
        removeRunningRow(taskId);
        topUpRunningList();
    }
}

}  // namespace Orvane
