#include "ui/shell/MsgFrameImpl.h"

#include "foundation/LangText.h"
#include "foundation/LogAssist.h"
#include "foundation/ServerAddress.h"
#include "foundation/TeamSpaceRecords.h"
#include "foundation/UserConfig.h"
#include "platform/duilib/UIDlgBuilder.h"
#include "platform/duilib/UILabel.h"
#include "platform/duilib/UITabLayout.h"
#include "platform/stashwell/ProxyMgr.h"
#include "platform/tomrel/ConfigureMgr.h"
#include "platform/tomrel/NotifyMgr.h"
#include "platform/tomrel/PathMgr.h"
#include "platform/tomrel/SyncFileSystemMgr.h"
#include "platform/tomrel/TeamSpaceResMgr.h"
#include "platform/tomrel/UserContext.h"
#include "platform/tomrel/UserContextMgr.h"
#include "platform/tomrel/UserInfoMgr.h"
#include "platform/win32/Launcher.h"
#include "platform/win32/Unicode.h"
#include "ui/spaces/LocalDownload.h"
#include "ui/spaces/NameConflict.h"
#include "ui/spaces/ServerTask.h"
#include "ui/spaces/SpaceDialogs.h"
#include "ui/toolkit/CommonFileDialog.h"
#include "ui/toolkit/CustomList.h"
#include "ui/toolkit/DialogBuilderCallbackImpl.h"
#include "ui/toolkit/MsgFrameElement.h"
#include "ui/toolkit/NoticeFrame.h"
#include "ui/toolkit/NoticeFrameMgr.h"
#include "ui/toolkit/NoticeParam.h"
#include "ui/toolkit/SimpleNoticeFrame.h"

namespace Orvane {
namespace {

constexpr const char* kModule = "MsgFrame";
constexpr int kOpenSharedFolder = 224;
constexpr int kOpenTeamSpace = 225;
constexpr int kMoreDownload = 0;
constexpr int kMoreSave = 1;
constexpr int kMoreView = 2;
constexpr int kSharedFile = 1;
constexpr int kTeamSpaceUpload = 3;
constexpr int kTotalCap = 99;

#define MSG_LOG(function, level, code, ...) \
    CLogAssist::WriteLog("Orvane::MsgFrameImpl::" function, __LINE__, kModule, level, code, __VA_ARGS__)

int64_t signedInUserOf(UserContext* ctx) {
    return ctx != nullptr && ctx->getUserInfoMgr() != nullptr ? ctx->getUserInfoMgr()->getUserId() : -1;
}

void notifyMainWindow(UserContext* ctx, int code, const std::wstring& first, const std::wstring& second) {
    if (ctx == nullptr || ctx->getNotifyMgr() == nullptr) return;
    NotifyCommand command(code, first, second, L"", L"", L"", L"", L"");
    ctx->getNotifyMgr()->notify(command);
}

}  // namespace

MsgFrame* MsgFrame::getInstance(UserContext* ctx, DuiLib::CPaintManagerUI* paintManager) {
    static MsgFrameImpl instance(ctx, paintManager);
    return &instance;
}

MsgFrameImpl::MsgFrameImpl(UserContext* ctx, DuiLib::CPaintManagerUI* paintManager, ProxyMgr* proxy,
                           std::unique_ptr<SpaceDialogs> dialogs)
    : ctx_(ctx),
      paintManager_(paintManager),
      proxy_(proxy != nullptr ? proxy : ProxyMgr::getInstance(ctx)),
      dialogs_(dialogs != nullptr ? std::move(dialogs) : SpaceDialogs::create(paintManager, ctx)) {
    HWND main = paintManager_ != nullptr ? paintManager_->GetPaintWindow() : nullptr;
    notices_ = std::make_unique<NoticeFrameMgr>(main, nullptr);
    handlers_ = {
        {L"refresh_click", [this](DuiLib::TNotifyUI&) { reloadIfShown(); }},
        {L"download_click", [this](DuiLib::TNotifyUI& msg) { download(msg); }},
        {L"savetomyfile_click", [this](DuiLib::TNotifyUI& msg) { saveToMyFiles(msg); }},
        {L"delete_click", [this](DuiLib::TNotifyUI& msg) { remove(msg); }},
        {L"view_click", [this](DuiLib::TNotifyUI& msg) { view(msg); }},
        {L"listView_nextPage", [this](DuiLib::TNotifyUI& msg) { nextPage(msg); }},
        {L"more_click", [this](DuiLib::TNotifyUI& msg) { more(msg); }},
        {L"more_menuitemclick", [this](DuiLib::TNotifyUI& msg) { moreItem(msg); }},
    };
}

MsgFrameImpl::~MsgFrameImpl() {
    waitForMarking();
    handlers_.clear();
}

void MsgFrameImpl::init() {
    list_ = paintManager_ != nullptr
                ? dynamic_cast<CCustomListUI*>(paintManager_->FindControl(L"msgFrame_listView"))
                : nullptr;
    pageLimit_ = getUserConfigInt(L"SETTINGS", L"PageLimit", kDefaultPageLimit);
    // A limit of 0 would list every message at once and never page; a negative one fails.
    if (pageLimit_ <= 0) pageLimit_ = kDefaultPageLimit;
    page_.offset = 0;
    page_.limit = pageLimit_;
    total_ = 0;
    nextPage_ = false;
    loadMetaData();
}

void MsgFrameImpl::executeFunc(const std::wstring& key, DuiLib::TNotifyUI& msg) {
    auto handler = handlers_.find(key);
    if (handler == handlers_.end()) return;
    MSG_LOG("executeFunc", LOG_EVENT, 0, "executeFunc %s", win32::toUtf8(key).c_str());
    handler->second(msg);
}

void MsgFrameImpl::reloadIfShown() {
    if (list_ == nullptr) return;
    loadMetaData();
    list_->SetScrollPos(SIZE{0, 0});
}

void MsgFrameImpl::loadMetaData() {
    if (list_ == nullptr) return;
    list_->SetFocus();
    if (!nextPage_) page_.offset = 0;
    std::list<MsgRecord> records;
    int64_t total = 0;
    if (proxy_->listMessages(&page_, records, &total, 0) != 0) return;
    total_ = total;
    showTotal();
    nextPage_ = false;
    if (list_->GetCount() > 0 && page_.offset == 0) list_->RemoveAll();
    LangText texts;
    for (const MsgRecord& record : records) {
        DuiLib::CDialogBuilder builder;
        auto* row = dynamic_cast<MsgFrameListContainerElement*>(
            builder.Create(L"msgShowListItem.xml", nullptr, DialogBuilderCallbackImpl::getInstance(), paintManager_));
        if (row == nullptr) {
            MSG_LOG("loadMetaData", LOG_ERROR, -1, "add node failed.");
            continue;
        }
        row->setMessage(itemDataOf(record));
        row->fill(texts);
        if (!list_->Add(row)) {
            delete row;
            MSG_LOG("loadMetaData", LOG_ERROR, -1, "add node failed.");
        }
    }
    startMarking();
}

std::wstring MsgFrameImpl::totalText(int64_t total, int language) {
    std::wstring text = L"{c #000000}{f 12}";
    text += total > kTotalCap ? L"99+" : std::to_wstring(total);
    text += L"{/f}{/c} {c #666666}{f 10}";
    text += language == LangText::English ? L"Messages" : L"消息";
    text += L"{/f}{/c}";
    return text;
}

void MsgFrameImpl::showTotal() {
    if (auto* label = paintManager_->FindControl(L"msgFrame_msgTotal")) {
        label->SetFixedWidth(label->GetMinWidth() + (total_ > kTotalCap ? 10 : 0));
        label->SetText(totalText(total_, LangText().getLanguage()).c_str());
    }
    if (auto* tab = dynamic_cast<DuiLib::CTabLayoutUI*>(paintManager_->FindControl(L"msgFrame_Tab"))) {
        tab->SelectItem(total_ > 0 ? 0 : 1);
    }
}

void MsgFrameImpl::startMarking() {
    std::vector<int64_t> unread;
    for (int i = 0; i < list_->GetCount(); ++i) {
        auto* row = dynamic_cast<MsgFrameListContainerElement*>(list_->GetItemAt(i));
        if (row != nullptr && row->message().state == MsgItemData::kUnread) unread.push_back(row->message().id);
    }
    // The previous worker may still mark; a second one must not run beside it.
    waitForMarking();
    if (unread.empty()) return;
    ProxyMgr* proxy = proxy_;
    marker_ = std::thread([proxy, unread] {
        for (int64_t id : unread) proxy->markMessage(id, MsgRecord::kRead);
    });
}

void MsgFrameImpl::waitForMarking() {
    if (marker_.joinable()) marker_.join();
}

void MsgFrameImpl::nextPage(DuiLib::TNotifyUI& msg) {
    if (page_.offset + page_.limit >= total_) return;
    if (static_cast<int64_t>(msg.lParam) < static_cast<int64_t>(msg.wParam) - 100) return;
    const int64_t offset = page_.offset;
    page_.offset += pageLimit_;
    nextPage_ = true;
    loadMetaData();
    // A failed load keeps the page it had: the next scroll asks for the same page again.
    if (nextPage_) {
        page_.offset = offset;
        nextPage_ = false;
    }
}

void MsgFrameImpl::more(DuiLib::TNotifyUI& msg) {
    if (msg.pSender == nullptr) return;
    DuiLib::TEventUI event;
    event.Type = DuiLib::UIEVENT_CONTEXTMENU;
    event.pSender = msg.pSender;
    event.dwTimestamp = msg.dwTimestamp;
    event.ptMouse = msg.ptMouse;
    event.wParam = msg.wParam;
    event.lParam = msg.lParam;
    msg.pSender->SetContextMenuUsed(true);
    msg.pSender->Event(event);
    msg.pSender->SetContextMenuUsed(false);
}

void MsgFrameImpl::moreItem(DuiLib::TNotifyUI& msg) {
    switch (msg.lParam) {
        case kMoreDownload: download(msg); break;
        case kMoreSave: saveToMyFiles(msg); break;
        case kMoreView: view(msg); break;
        default: break;
    }
}

MsgFrameListContainerElement* MsgFrameImpl::rowOf(DuiLib::TNotifyUI& msg) const {
    DuiLib::CControlUI* control = msg.pSender;
    for (int up = 0; up < 3 && control != nullptr; ++up) {
        control = control->GetParent();
        if (auto* row = dynamic_cast<MsgFrameListContainerElement*>(control)) return row;
    }
    return nullptr;
}

void MsgFrameImpl::remove(DuiLib::TNotifyUI& msg) {
    MsgFrameListContainerElement* row = rowOf(msg);
    if (row == nullptr) return;
    if (proxy_->deleteMessage(row->message().id) != 0) {
        SimpleNoticeFrame(paintManager_).show(SimpleNoticeFrame::Failure, L"msg_share_delete_failed");
    }
    loadMetaData();
}

bool MsgFrameImpl::isTeamSpaceMember(int64_t teamSpaceId) {
    if (ctx_ == nullptr || ctx_->getTeamSpaceMgr() == nullptr) return false;
    std::vector<UserTeamSpaceNodeInfo> spaces;
    PageParam all;
    all.limit = 0;
    ctx_->getTeamSpaceMgr()->listTeamSpaces(spaces, all);
    for (const UserTeamSpaceNodeInfo& space : spaces) {
        if (space.teamId == teamSpaceId) return true;
    }
    return false;
}

void MsgFrameImpl::view(DuiLib::TNotifyUI& msg) {
    MsgFrameListContainerElement* row = rowOf(msg);
    if (row == nullptr) return;
    const MsgItemData& message = row->message();
    switch (message.kind) {
        case 4:
            if (!isTeamSpaceMember(message.detail.teamSpaceId)) {
                NoticeFrameMgr box(paintManager_->GetPaintWindow(), nullptr);
                box.showNotice(NoticeFrame::OkOnly, NoticeParam::Failure, NoticeFrame::Modal, false, L"msg_teamSpace_viewfailed", L"msg_teamSpace_cannotview");
                return;
            }
            [[fallthrough]];
        case 3:
            notifyMainWindow(ctx_, kOpenTeamSpace, std::to_wstring(message.detail.teamSpaceId),
                             win32::fromUtf8(message.teamSpaceName));
            break;
        case 1:
            notifyMainWindow(ctx_, kOpenSharedFolder, std::to_wstring(message.senderId),
                             std::to_wstring(message.nodeId));
            break;
        case MsgItemData::kSystemAnnouncement: openAnnouncement(message.detail.announcementId); break;
        default: break;
    }
}

bool MsgFrameImpl::fileNodeOf(const MsgItemData& message, UIFileNode& node) {
    if (ctx_ == nullptr) return false;
    if (message.kind == kSharedFile) {
        node.userContext = UserContextMgr::getInstance()->createUserContext(
            ctx_, message.senderId, UserContextType_ShareUser, win32::fromUtf8(message.senderName));
    } else if (message.kind == kTeamSpaceUpload) {
        node.userContext = UserContextMgr::getInstance()->createUserContext(
            ctx_, message.detail.teamSpaceId, UserContextType_TeamSpace, win32::fromUtf8(message.teamSpaceName));
    } else {
        return false;
    }
    node.fileData.id = message.nodeId;
    node.fileData.name = win32::fromUtf8(message.nodeName);
    node.fileData.type = message.detail.nodeType;
    return node.userContext != nullptr;
}

void MsgFrameImpl::download(DuiLib::TNotifyUI& msg) {
    if (downloadChooserOpen_) return;
    MsgFrameListContainerElement* row = rowOf(msg);
    UIFileNode node;
    if (row == nullptr || !fileNodeOf(row->message(), node)) return;
    UserContext* space = node.userContext;
    if (space->getPathMgr() != nullptr && space->getSyncFileSystemMgr() != nullptr) {
        PathRecord path = space->getPathMgr()->makePath();
        path.id = node.fileData.id;
        FILE_DIR_INFO info;
        if (space->getSyncFileSystemMgr()->getNodeInfo(path, info, node.fileData.type == 1 ? 1 : 3) == 0) {
            node.fileData.size = info.size;
        }
    }
    downloadToLocalFolder(*dialogs_, {node}, downloadChooserOpen_);
}

void MsgFrameImpl::saveToMyFiles(DuiLib::TNotifyUI& msg) {
    MsgFrameListContainerElement* row = rowOf(msg);
    UIFileNode node;
    if (row == nullptr || !fileNodeOf(row->message(), node)) return;
    LangText texts;
    PickerRequest request;
    request.source = PickerSource::SaveToMyFiles;
    request.okText = texts.getCommonText(L"comment_save");
    request.titleText = texts.getCommonText(L"comment_savetoorvane");
    request.buttonMode = CommonFileDialog::kModeOk;
    int operation = CommonFileDialog::kOperationNone;
    PickedFolder target;
    bool picked = false;
    if (dialogs_->pickFolder(ctx_, request, operation, target, picked) != CommonFileDialog::kResultConfirmed ||
        !picked) {
        return;
    }
    FILE_DIR_INFO folder;
    folder.id = target.id;
    if (hasNameConflict({node}, folder, ctx_) &&
        !dialogs_->ask(NoticeFrame::OkCancel, NoticeParam::Warning, L"msg_savefile_copymove_title_key",
                       L"msg_savefile_copymove_text_key")) {
        return;
    }
    submitServerTask(*dialogs_, node.userContext, signedInUserOf(node.userContext), -1, {node}, signedInUserOf(ctx_),
                     target.id, "save", 1);
}

void MsgFrameImpl::openAnnouncement(int64_t announcementId) {
    std::unique_ptr<ConfigureMgr> configure(ConfigureMgr::create(nullptr, L""));
    if (configure == nullptr) return;
    std::wstring web;
    if (!webAddressOf(configure->getConfigure().serverAddress, web)) {
        MSG_LOG("view", LOG_ERROR, -1000, "server address too short for the web address");
        return;
    }
    web += L"announcement/enter/" + std::to_wstring(announcementId);
    ShellExecuteW(nullptr, L"open", L"explorer.exe", web.c_str(), nullptr, SW_SHOWNORMAL);
}

MsgItemData MsgFrameImpl::itemDataOf(const MsgRecord& record) {
    MsgItemData data;
    data.id = record.id;
    data.senderId = record.senderId;
    data.senderName = record.senderName;
    data.nodeName = record.nodeName;
    data.nodeId = record.nodeId;
    data.teamSpaceName = record.teamSpaceName;
    data.kind = record.kind;
    data.state = record.state;
    data.time = record.time;
    data.detail.teamSpaceId = record.teamSpaceId;
    data.detail.roleName = record.roleName;
    data.detail.nodeType = record.nodeType;
    data.detail.announcementId = record.announcementId;
    data.detail.title = record.title;
    return data;
}

}  // namespace Orvane
