#include "ui/spaces/SpaceOperations.h"

#include <algorithm>

#include "foundation/ErrorConfMgr.h"
#include "foundation/LogAssist.h"
#include "foundation/PathUtil.h"
#include "platform/duilib/UIContainer.h"
#include "platform/stashwell/ProxyMgr.h"
#include "platform/tomrel/PathMgr.h"
#include "platform/tomrel/SyncFileSystemMgr.h"
#include "platform/tomrel/UserContext.h"
#include "platform/win32/Time.h"
#include "ui/spaces/NameConflict.h"
#include "ui/spaces/PageControls.h"
#include "ui/toolkit/CommonFileDialog.h"
#include "ui/toolkit/CustomList.h"
#include "ui/toolkit/MyFileElement.h"
#include "ui/toolkit/NoticeParam.h"
#include "ui/toolkit/SimpleNoticeFrame.h"
#include "ui/toolkit/TileLayoutList.h"

namespace Orvane {
namespace {

// The codes whose description the failure strip shows.
bool hasDescribedError(int code) {
    return code == SyncFileSystemMgr::kNameInvalid || code == SyncFileSystemMgr::kNameConflict;
}

void whileModal(std::atomic<bool>& busy, const std::function<void()>& step) {
    busy.store(true, std::memory_order_release);
    step();
    busy.store(false, std::memory_order_release);
}

void notice(SpaceDialogs& dialogs, int kind, const std::wstring& key) {
    dialogs.notice(kind, key, formatMsgDesc(key));
}

}  // namespace

bool checkDroppedPaths(SpaceDialogs& dialogs, std::atomic<bool>& busy, const std::list<std::wstring>& paths) {
    for (const std::wstring& path : paths) {
        if (path.size() <= 3 || isNotOnFixedDrive(path)) {
            whileModal(busy, [&] {
                dialogs.ask(0, NoticeParam::Warning, L"msg_dragFile_setting_title", L"msg_dragFile_setting_text");
            });
            return false;
        }
    }
    return true;
}

UploadStart uploadAfterQuestion(SpaceDialogs& dialogs, std::atomic<bool>& busy, UserContext* mainCtx,
                         const std::list<std::wstring>& paths, const UIFileNode& target) {
    if (ProxyMgr::getInstance(mainCtx)->hasUploadConflict(paths, target.userContext, target.fileData.id)) {
        bool confirmed = false;
        whileModal(busy, [&] {
            confirmed = dialogs.ask(1, NoticeParam::Warning, L"msg_dragFile_setting_title",
                                    L"msg_dragFile_tip_setting_text");
        });
        if (!confirmed) return UploadStart::Declined;
    }
    return dialogs.startUpload(paths, target) == 0 ? UploadStart::Started : UploadStart::Failed;
}

void noticeDropResult(SpaceDialogs& dialogs, UploadStart start) {
    if (start == UploadStart::Started) notice(dialogs, SimpleNoticeFrame::Success, L"msg_dropFile_setting");
    if (start == UploadStart::Failed) notice(dialogs, SimpleNoticeFrame::Failure, L"msg_dropFile_failed");
}

FILE_DIR_INFO newFolderPlaceholder(UserContext* folderContext, int64_t parentId, int32_t flags) {
    FILE_DIR_INFO node;
    node.id = -1;
    node.parentId = parentId;
    node.type = 0;
    node.size = 0;
    node.flags = flags;
    FILETIME now{};
    GetSystemTimeAsFileTime(&now);
    node.mtime = node.ctime = (static_cast<int64_t>(now.dwHighDateTime) << 32) | now.dwLowDateTime;
    node.name = globalLangText().getCommonText(L"comment_createnewdir");
    PathRecord parent = folderContext->getPathMgr()->makePath();
    parent.id = parentId;
    folderContext->getSyncFileSystemMgr()->getNewName(parent, node.name);
    return node;
}

bool startNewFolderRow(DuiLib::CPaintManagerUI* pm, DuiLib::CContainerUI* view, const wchar_t* skin, bool list,
                       const FILE_DIR_INFO& placeholder, UserContext* context, const char* function, const char* module,
                       const char* logText) {
    CMyFileElementUI* row = buildFileItem(pm, skin, placeholder, context);
    if (row != nullptr) list ? row->fillListItem() : row->fillTileItem();
    if (view == nullptr || row == nullptr || !view->AddAt(row, 0)) {
        delete row;
        CLogAssist::WriteLog(function, __LINE__, module, LOG_ERROR, -1, logText);
        return false;
    }
    editNameAtTop(view, row);
    return true;
}

void showRowName(DuiLib::CControlUI* row, DuiLib::CControlUI* edit, const std::wstring& name, bool tile) {
    edit->SetText(name.c_str());
    edit->SetToolTip(name.c_str());
    if (tile) row->SetToolTip(name.c_str());
}

void noticeNameResult(SpaceDialogs& dialogs, bool creating, int result) {
    if (result == 0) {
        notice(dialogs, SimpleNoticeFrame::Success, creating ? L"msg_createdir_successful" : L"msg_rename_successful");
    } else if (hasDescribedError(result)) {
        const std::wstring key = creating ? L"msg_createdir_failed_ex" : L"msg_rename_failed_ex";
        dialogs.notice(SimpleNoticeFrame::Failure, key,
                       formatMsgDesc(key, ErrorConfMgr::getInstance()->getDescription(result)));
    } else {
        notice(dialogs, SimpleNoticeFrame::Failure, creating ? L"msg_createdir_failed" : L"msg_rename_failed");
    }
}

PickerRequest pickerRequest(PickerSource source, const wchar_t* titleKey, int buttonMode) {
    PickerRequest request;
    request.source = source;
    request.okText = globalLangText().getCommonText(L"comment_save");
    request.titleText = globalLangText().getCommonText(titleKey);
    request.buttonMode = buttonMode;
    return request;
}

bool pickConfirmedFolder(SpaceDialogs& dialogs, std::atomic<bool>& busy, UserContext* ctx, const PickerRequest& request,
                         int& operation, PickedFolder& target) {
    operation = CommonFileDialog::kOperationNone;
    bool picked = false;
    int result = CommonFileDialog::kResultCancel;
    whileModal(busy, [&] { result = dialogs.pickFolder(ctx, request, operation, target, picked); });
    return result == CommonFileDialog::kResultConfirmed && picked;
}

bool pickConfirmedFolder(SpaceDialogs& dialogs, std::atomic<bool>& busy, UserContext* ctx, PickerSource source,
                         const wchar_t* titleKey, int buttonMode, int& operation, PickedFolder& target) {
    return pickConfirmedFolder(dialogs, busy, ctx, pickerRequest(source, titleKey, buttonMode), operation, target);
}

bool confirmNoNameConflict(SpaceDialogs& dialogs, std::atomic<bool>& busy, const std::list<UIFileNode>& nodes,
                           int64_t folderId, UserContext* ctx) {
    FILE_DIR_INFO folder;
    folder.id = folderId;
    if (!hasNameConflict(nodes, folder, ctx)) return true;
    bool confirmed = false;
    whileModal(busy, [&] {
        confirmed = dialogs.ask(1, NoticeParam::Warning, L"msg_savefile_copymove_title_key",
                                L"msg_savefile_copymove_text_key");
    });
    return confirmed;
}

bool anySelectedIn(const std::map<int64_t, UIFileNode>& selection, int64_t folderId) {
    return std::any_of(selection.begin(), selection.end(),
                       [folderId](const auto& entry) { return entry.second.fileData.parentId == folderId; });
}

}  // namespace Orvane
