#include "ui/transfers/TransferStart.h"

#include <memory>

#include "foundation/LangText.h"
#include "foundation/LogAssist.h"
#include "foundation/PathUtil.h"
#include "foundation/StrUtil.h"
#include "platform/tomrel/AsyncTaskMgr.h"
#include "platform/tomrel/UserContext.h"
#include "platform/tomrel/UserContextMgr.h"
#include "platform/win32/Files.h"
#include "ui/toolkit/CommonLoadingFrame.h"
#include "ui/toolkit/NoticeFrame.h"
#include "ui/toolkit/NoticeFrameMgr.h"
#include "ui/toolkit/TransferElements.h"
#include "ui/transfers/TransTaskMgrImpl.h"

#define START_LOG(level, result, ...) \
    CLogAssist::WriteLog(__FUNCTION__, __LINE__, "TransTaskMgr", level, result, __VA_ARGS__)

namespace Orvane {
namespace {

constexpr int kUpload = TransTaskMgrImpl::kUploadDirection;
constexpr int kDownload = TransTaskMgrImpl::kDownloadDirection;

using UploadParams = std::list<std::shared_ptr<st_AsyncUploadTaskParamEx>>;
using DownloadParams = std::list<std::shared_ptr<st_AsyncDownloadTaskParamEx>>;

// What the queueing step leaves for the interface thread.
template <class Params>
struct Queued {
    int result = -1;
    Params params;
};

TransTaskMgrImpl* pageImpl(TransTaskMgr* page) { return dynamic_cast<TransTaskMgrImpl*>(page); }

bool hasRoom(TransTaskMgrImpl& page) {
    return page.visibleList() == TransTaskMgrImpl::VisibleList::Running && page.runningRowCount() < page.pageLimit();
}

// Runs the step behind the loading frame over the file list; the step hands its outcome to
// the interface thread itself, so a frame the user closed early still ends in the page.
void runBehindLoadingFrame(TransTaskMgrImpl& page, CommonLoadingFrame::Task step) {
    RECT area{0, 0, 0, 0};
    DuiLib::CPaintManagerUI* pm = page.paintManager();
    if (pm != nullptr) {
        if (DuiLib::CControlUI* files = pm->FindControl(L"myFile_listView")) area = files->GetPos();
    }
    std::shared_ptr<CommonLoadingFrame> frame;
    CommonLoadingFrame::createInRect(frame, globalLangText().getSkinFolder(), pm != nullptr ? pm->GetPaintWindow() : nullptr,
                                     area, std::move(step));
}

void showUploads(TransTaskMgrImpl& page, const Queued<UploadParams>& queued, int userType) {
    if (queued.result != 0) return;
    for (const auto& param : queued.params) {
        if (!hasRoom(page)) break;
        TransTaskRowData data;
        data.node.group = param->group;
        data.node.source = param->localPath;
        data.node.parent = std::to_wstring(param->parentId);
        data.node.name = getFileName(param->localPath);
        data.node.type = kUpload;
        data.node.fileType = param->isFile;
        data.node.size = param->size;
        data.node.userType = userType;
        data.status = 1;
        page.addTaskRow(data, page.runningRowCount());
    }
    page.addTaskCount(static_cast<int64_t>(queued.params.size()));
}

void showDownloads(TransTaskMgrImpl& page, const Queued<DownloadParams>& queued, bool openAfter) {
    if (queued.result != 0) return;
    for (const auto& param : queued.params) {
        if (openAfter) page.addOpenAfterDownload(param->group);
        if (!hasRoom(page)) continue;
        TransTaskRowData data;
        data.node.group = param->group;
        data.node.source = std::to_wstring(param->fileId);
        data.node.parent = param->localDir;
        data.node.name = param->name;
        data.node.type = kDownload;
        data.node.fileType = param->fileType;
        data.node.size = param->size;
        data.status = 1;
        page.addTaskRow(data, page.runningRowCount());
    }
    page.addTaskCount(static_cast<int64_t>(queued.params.size()));
}

std::wstring lowered(const std::wstring& name) { return toLowerAscii(name); }

bool clashes(const std::wstring& localDir, const std::wstring& name, const std::set<std::wstring>& taken) {
    return taken.count(lowered(name)) != 0 || pathExists(localDir + L"\\" + name);
}

bool askToRename(TransTaskMgrImpl& page) {
    NoticeFrameMgr question(page.paintManager() != nullptr ? page.paintManager()->GetPaintWindow() : nullptr, nullptr);
    question.showNotice(1, 2, 1, false, L"", L"msg_transTask_has_same_folder");
    return NoticeFrame::answer();
}

}  // namespace

bool isSafeDownloadName(const std::wstring& name) {
    return !name.empty() && name != L"." && name != L".." && name.find_first_of(L"\\/:") == std::wstring::npos;
}

std::wstring clashFreeName(const std::wstring& localDir, const std::wstring& name, const std::set<std::wstring>& taken) {
    const size_t dot = name.rfind(L'.');
    const std::wstring stem = dot == std::wstring::npos ? name : name.substr(0, dot);
    const std::wstring extension = dot == std::wstring::npos ? L"" : name.substr(dot);
    for (int n = 2;; ++n) {
        const std::wstring candidate = stem + L" (" + std::to_wstring(n) + L")" + extension;
        if (!clashes(localDir, candidate, taken)) return candidate;
    }
}

int startUpload(std::list<std::wstring> localPaths, const UIFileNode& target) {
    if (localPaths.empty()) return 0;
    TransTaskMgr* page = TransTaskMgr::existing();
    TransTaskMgrImpl* impl = pageImpl(page);
    if (impl == nullptr) return 0;
    impl->handOff()->post([page, paths = std::move(localPaths), target] { runUploadTask(page, paths, target); });
    return 0;
}

int startDownload(std::list<UIFileNode> nodes, const std::wstring& localDir, bool openAfter) {
    TransTaskMgr* page = TransTaskMgr::existing();
    TransTaskMgrImpl* impl = pageImpl(page);
    if (impl == nullptr) return -1000;
    std::list<UIFileNode> accepted;
    std::set<std::wstring> taken;
    bool asked = false;
    for (UIFileNode& node : nodes) {
        if (!isSafeDownloadName(node.fileData.name)) {
            START_LOG(LOG_ERROR, -1000, "download name refused: it would leave the target folder");
            continue;
        }
        if (clashes(localDir, node.fileData.name, taken)) {
            if (!asked && !askToRename(*impl)) return 0;
            asked = true;
            node.fileData.name = clashFreeName(localDir, node.fileData.name, taken);
        }
        taken.insert(lowered(node.fileData.name));
        accepted.push_back(node);
    }
    if (accepted.empty()) return 0;
    impl->handOff()->post([page, accepted = std::move(accepted), localDir, openAfter] {
        runDownloadTask(page, accepted, localDir, openAfter);
    });
    return 0;
}

int runUploadTask(TransTaskMgr* page, std::list<std::wstring> localPaths, UIFileNode target) {
    TransTaskMgrImpl* impl = pageImpl(page);
    if (impl == nullptr || target.userContext == nullptr) return -1;
    const int64_t contextId = target.userContext->getId();
    const int userType = target.userContext->getUserType();
    const int64_t parentId = target.fileData.id;
    std::shared_ptr<InterfaceThreadQueue> handOff = impl->handOff();
    runBehindLoadingFrame(*impl, [impl, handOff, paths = std::move(localPaths), contextId, parentId, userType] {
        auto queued = std::make_shared<Queued<UploadParams>>();
        TransTaskMgrImpl::startUploadThread(queued->result, queued->params, paths, contextId, parentId);
        handOff->post([impl, queued, userType] { showUploads(*impl, *queued, userType); });
    });
    return 0;
}

int runDownloadTask(TransTaskMgr* page, std::list<UIFileNode> nodes, std::wstring localDir, bool openAfter) {
    TransTaskMgrImpl* impl = pageImpl(page);
    if (impl == nullptr) return -1;
    if (nodes.empty()) return 0;
    std::shared_ptr<InterfaceThreadQueue> handOff = impl->handOff();
    runBehindLoadingFrame(*impl, [impl, handOff, nodes = std::move(nodes), localDir, openAfter] {
        auto queued = std::make_shared<Queued<DownloadParams>>();
        TransTaskMgrImpl::startDownloadThread(queued->result, queued->params, nodes, localDir, openAfter);
        handOff->post([impl, queued, openAfter] { showDownloads(*impl, *queued, openAfter); });
    });
    return 0;
}

AsyncTaskMgr* TransTaskMgrImpl::defaultTransfers() {
    UserContext* user = UserContextMgr::getInstance()->getDefaultUserContext();
    return user != nullptr ? user->getAsyncTaskMgr() : nullptr;
}

void TransTaskMgrImpl::startUploadThread(int& result, std::list<std::shared_ptr<st_AsyncUploadTaskParamEx>>& params,
                                         const std::list<std::wstring>& localPaths, int64_t contextId,
                                         int64_t parentId) {
    for (const std::wstring& path : localPaths) {
        auto param = std::make_shared<st_AsyncUploadTaskParamEx>();
        param->localPath = path;
        const DWORD attributes = path.empty() ? INVALID_FILE_ATTRIBUTES : GetFileAttributesW((L"\\\\?\\" + path).c_str());
        const bool folder = attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
        param->isFile = folder ? 0 : 1;
        param->size = folder ? 0 : getFileSize(path);
        param->parentId = parentId;
        param->group = newUuidString();
        params.push_back(param);
    }
    if (params.empty()) return;
    AsyncTaskMgr* manager = defaultTransfers();
    result = manager != nullptr ? manager->startUploads(params, kUpload, contextId) : -1;
}

void TransTaskMgrImpl::startDownloadThread(int& result, std::list<std::shared_ptr<st_AsyncDownloadTaskParamEx>>& params,
                                           const std::list<UIFileNode>& nodes, const std::wstring& localDir,
                                           bool openAfter) {
    (void)openAfter;
    int64_t contextId = 0;
    bool found = false;
    for (const UIFileNode& node : nodes) {
        if (node.userContext == nullptr) continue;
        if (!found) contextId = node.userContext->getId();
        found = true;
        auto param = std::make_shared<st_AsyncDownloadTaskParamEx>();
        param->fileId = node.fileData.id;
        param->name = node.fileData.name;
        param->fileType = node.fileData.type;
        param->size = node.fileData.type == 1 ? node.fileData.size : 0;
        param->localDir = localDir;
        param->group = newUuidString();
        params.push_back(param);
    }
    if (params.empty()) return;
    AsyncTaskMgr* manager = defaultTransfers();
    result = manager != nullptr ? manager->startDownloads(params, kDownload, contextId) : -1;
}

}  // namespace Orvane
