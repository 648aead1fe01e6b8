#include "service/ThriftServiceImpl.h"

#include <cinttypes>
#include <cwctype>
#include <list>
#include <memory>
#include <set>

#include "backup/engine/VaultineMgr.h"
#include "foundation/BackupRootName.h"
#include "foundation/ConnectionGuarder.h"
#include "foundation/LangText.h"
#include "foundation/LogAssist.h"
#include "foundation/PathUtil.h"
#include "foundation/StrUtil.h"
#include "platform/tomrel/AsyncTaskMgr.h"
#include "platform/tomrel/NotifyMgr.h"
#include "platform/tomrel/PathMgr.h"
#include "platform/tomrel/ShareResMgr.h"
#include "platform/tomrel/SyncFileSystemMgr.h"
#include "platform/tomrel/SysConfigureMgr.h"
#include "platform/tomrel/TeamSpaceResMgr.h"
#include "platform/tomrel/UserContextMgr.h"
#include "platform/tomrel/UserInfoMgr.h"
#include "platform/tomrel/WorkModeMgr.h"
#include "platform/win32/Files.h"
#include "platform/win32/LastError.h"
#include "platform/wirenta/RestClient.h"
#include "service/ServiceRecords.h"

using courivo::ExtraTypeMapping;
using OrvaneThriftService::File_Node;
using OrvaneThriftService::TeamSpace_Node;
using OrvaneThriftService::TransTask_RootNode;

namespace {

const char kModule[] = "UserInfoMgr";
constexpr int32_t kInvalid = -1000;
constexpr int32_t kServiceUninitialised = 4;
constexpr int kFolderMode = 3;
constexpr int kLocalListMode = 2;
constexpr int kUploadTaskType = 1;
constexpr int kOutlookTaskType = 16;
constexpr int kOfficeTaskType = 32;
constexpr int kUploadCountCommand = 2071;
constexpr int32_t kRemoteListLimit = 1000;
const wchar_t kLongPathPrefix[] = L"\\\\?\\";

#define HANDLER_LOG(method, code, ...) \
    CLogAssist::WriteLog(method, __LINE__, kModule, LOG_ERROR, code, __VA_ARGS__)

// A NUL would cut the name or path where the managers read it as a C string, so a call
// holding one acts on another name than the one it sent.
bool holdsNul(const std::string& text) { return text.find('\0') != std::string::npos; }

// "X:\..." with a drive letter: the only form a path of the whole-machine backup has.
bool isDrivePath(const std::wstring& path) {
    return path.size() >= 3 && std::iswalpha(path[0]) && path[0] < 0x80 && path[1] == L':' &&
           path[2] == L'\\';
}

// The signed-in user's context; null, logged under `method`, while nobody is signed in.
UserContext* defaultContext(const char* method) {
    UserContext* ctx = UserContextMgr::getInstance()->getDefaultUserContext();
    if (ctx == nullptr) {
        HANDLER_LOG(method, kInvalid, "can not find default usercontext.");
    }
    return ctx;
}

PathRecord nodePath(UserContext* ctx, int64_t nodeId) {
    PathRecord path = ctx->getPathMgr()->makePath();
    path.id = nodeId;
    return path;
}

PathRecord namedNodePath(UserContext* ctx, int64_t nodeId, const std::wstring& name) {
    PathRecord path = nodePath(ctx, nodeId);
    path.name = name;
    return path;
}

PageParam remoteListPage() {
    PageParam page;
    page.offset = 0;
    page.limit = kRemoteListLimit;
    page.orders.clear();
    page.orders.push_back(OrderParam{"type", "asc"});
    page.orders.push_back(OrderParam{"name", "asc"});
    return page;
}

std::vector<File_Node> toFileNodes(const std::list<FILE_DIR_INFO>& records,
                                   ExtraTypeMapping mapping) {
    std::vector<File_Node> nodes;
    nodes.reserve(records.size());
    for (const FILE_DIR_INFO& record : records) {
        nodes.push_back(courivo::toFileNode(record, mapping));
    }
    return nodes;
}

// Runs one call of the transfer manager on a task id; -1000 for an empty id or without a
// signed-in user.
template <class Call>
int32_t onTask(const char* method, const std::string& group, Call call) {
    if (group.empty()) {
        return kInvalid;
    }
    UserContext* ctx = defaultContext(method);
    if (ctx == nullptr) {
        return kInvalid;
    }
    return call(ctx->getAsyncTaskMgr(), utf8ToWide(group));
}

// The name of the remote root folder: the engine's when it knows one, else the default
// made from the device name.
std::wstring backupRootName(VaultineMgr* engine, UserContext* ctx) {
    const std::wstring known = engine->getTaskInfoSnapshot().rootPath;
    if (!known.empty()) {
        return known;
    }
    return backupRootFolderName(ctx->getUserInfoMgr()->getDeviceName(), globalLangText());
}

}  // namespace

int32_t ThriftServiceImpl::getServiceStatus() {
    UserContext* ctx = defaultContext("ThriftServiceImpl::getServiceStatus");
    if (ctx == nullptr) {
        return kServiceUninitialised;
    }
    return ctx->getWorkmodeMgr()->getWorkMode();
}

int64_t ThriftServiceImpl::getCurrentUserId() {
    UserContext* ctx = defaultContext("ThriftServiceImpl::getCurrentUserId");
    return ctx == nullptr ? -1 : ctx->getId();
}

void ThriftServiceImpl::listRemoteDir(std::vector<File_Node>& _return, int64_t fileId,
                                      int64_t userId, int32_t userType) {
    const char* method = "ThriftServiceImpl::listRemoteDir";
    _return.clear();
    UserContext* owner = ownerContext(method, userId, userType);
    if (owner == nullptr) {
        return;
    }
    PageParam page = remoteListPage();
    std::list<FILE_DIR_INFO> records;
    int64_t total = 0;
    const int result =
        owner->getSyncFileSystemMgr()->listRemote(nodePath(owner, fileId), records, page, total);
    if (result != 0) {
        HANDLER_LOG(method, result, "list remote folder of %" PRId64 " failed.", fileId);
        return;
    }
    _return = toFileNodes(records, ExtraTypeMapping::WithDisk);
}

void ThriftServiceImpl::listLocalDir(std::vector<File_Node>& _return,
                                     const std::string& localPath) {
    const char* method = "ThriftServiceImpl::listLocalDir";
    _return.clear();
    UserContext* ctx = defaultContext(method);
    if (ctx == nullptr || holdsNul(localPath)) {
        return;
    }
    PathRecord path = ctx->getPathMgr()->makePath();
    path.localPath = utf8ToWide(localPath);
    std::list<FILE_DIR_INFO> records;
    const int result = ctx->getSyncFileSystemMgr()->listLocal(path, records, kLocalListMode);
    if (result != 0) {
        HANDLER_LOG(method, result, "list local folder of %s failed.",
                    wideToAnsi(path.localPath).c_str());
        return;
    }
    _return = toFileNodes(records, ExtraTypeMapping::None);
}

void ThriftServiceImpl::GetPathName(std::string& _return, int64_t fileId) {
    _return.clear();
    UserContext* ctx = defaultContext("ThriftServiceImpl::GetPathName");
    if (ctx == nullptr) {
        return;
    }
    std::wstring folderPath;
    if (ctx->getShareResMgr()->getPathById(fileId, folderPath) != 0) {
        return;
    }
    FILE_DIR_INFO node;
    if (ctx->getSyncFileSystemMgr()->getNodeInfo(nodePath(ctx, fileId), node, kFolderMode) != 0) {
        return;
    }
    _return = wideToUtf8(folderPath + node.name);
}

int32_t ThriftServiceImpl::upload(const std::string& localPath, int64_t remoteParentId,
                                  int64_t userId, int32_t userType, const std::string& group) {
    const char* method = "ThriftServiceImpl::upload";
    if (localPath.empty() || remoteParentId < 0 || userId <= 0) {
        return kInvalid;
    }
    UserContext* owner = ownerContext(method, userId, userType);
    if (owner == nullptr) {
        return kInvalid;
    }
    const int32_t result =
        uploadImpl(method, localPath, remoteParentId, owner, kUploadTaskType, group);
    if (result == 0) {
        NotifyCommand command(kUploadCountCommand, L"1", L"", L"", L"", L"", L"", L"");
        owner->getNotifyMgr()->notify(command);
    }
    return result;
}

void ThriftServiceImpl::getTask(TransTask_RootNode& _return, const std::string& group) {
    const char* method = "ThriftServiceImpl::getTask";
    _return = TransTask_RootNode();
    if (group.empty()) {
        return;
    }
    UserContext* ctx = defaultContext(method);
    if (ctx == nullptr) {
        return;
    }
    std::shared_ptr<st_AsyncTransTaskNode> task;
    const int result = ctx->getAsyncTaskMgr()->getTask(utf8ToWide(group), task);
    if (result != 0 || !task) {
        HANDLER_LOG(method, result, "failed to get task.");
        return;
    }
    _return = courivo::toTransTaskNode(group, *task);
}

int32_t ThriftServiceImpl::pauseTask(const std::string& group) {
    return onTask("ThriftServiceImpl::pauseTask", group,
                  [](AsyncTaskMgr* tasks, const std::wstring& id) { return tasks->pauseTask(id); });
}

int32_t ThriftServiceImpl::delTask(const std::string& group) {
    return onTask(
        "ThriftServiceImpl::delTask", group,
        [](AsyncTaskMgr* tasks, const std::wstring& id) { return tasks->deleteTask(id); });
}

int32_t ThriftServiceImpl::resumeTask(const std::string& group) {
    return onTask(
        "ThriftServiceImpl::resumeTask", group,
        [](AsyncTaskMgr* tasks, const std::wstring& id) { return tasks->resumeTask(id); });
}

int32_t ThriftServiceImpl::isTaskExist(const std::string& group) {
    return onTask("ThriftServiceImpl::isTaskExist", group,
                  [](AsyncTaskMgr* tasks, const std::wstring& id) {
                      std::shared_ptr<st_AsyncTransTaskNode> dropped;
                      return tasks->getTask(id, dropped);
                  });
}

void ThriftServiceImpl::createShareLink(std::string& _return, int64_t fileId) {
    const char* method = "ThriftServiceImpl::createShareLink";
    _return.clear();
    UserContext* ctx = defaultContext(method);
    if (ctx == nullptr) {
        return;
    }
    ShareLinkNode link;
    const int result = ctx->getShareResMgr()->createShareLink(fileId, link);
    if (result != 0) {
        HANDLER_LOG(method, result, "create share link of %" PRId64 " failed.", fileId);
        return;
    }
    _return = link.url;
}

int32_t ThriftServiceImpl::addNotify(int64_t handle) {
    UserContext* ctx = defaultContext("ThriftServiceImpl::addNotify");
    if (ctx == nullptr || ctx->getNotifyMgr()->addNotify(handle) != 0) {
        return kInvalid;
    }
    return 0;
}

int32_t ThriftServiceImpl::removeNotify(int64_t handle) {
    UserContext* ctx = defaultContext("ThriftServiceImpl::removeNotify");
    if (ctx == nullptr || ctx->getNotifyMgr()->removeNotify(handle) != 0) {
        return kInvalid;
    }
    return 0;
}

void ThriftServiceImpl::listTeamspace(std::vector<TeamSpace_Node>& _return) {
    _return.clear();
    UserContext* ctx = defaultContext("ThriftServiceImpl::listTeamspace");
    if (ctx == nullptr) {
        return;
    }
    std::vector<UserTeamSpaceNodeInfo> spaces;
    PageParam page;
    if (ctx->getTeamSpaceMgr()->listTeamSpaces(spaces, page) != 0) {
        return;
    }
    for (const UserTeamSpaceNodeInfo& space : spaces) {
        // Viewers may not upload, so the add-in offers them no target there.
        if (space.role != "viewer") {
            _return.push_back(courivo::toTeamSpaceNode(space));
        }
    }
}

int32_t ThriftServiceImpl::sendMessage(int32_t type, const std::string& msg1,
                                       const std::string& msg2, const std::string& msg3,
                                       const std::string& msg4, const std::string& msg5) {
    UserContext* ctx = defaultContext("ThriftServiceImpl::sendMessage");
    if (ctx == nullptr) {
        return kInvalid;
    }
    NotifyCommand command(type, utf8ToWide(msg1), utf8ToWide(msg2), utf8ToWide(msg3),
                          utf8ToWide(msg4), utf8ToWide(msg5), L"", L"");
    return ctx->getNotifyMgr()->notify(command);
}

void ThriftServiceImpl::getNewName(std::string& _return, int64_t userId, int32_t userType,
                                   int64_t parentId, const std::string& defaultName) {
    const char* method = "ThriftServiceImpl::getNewName";
    _return.clear();
    UserContext* owner = ownerContext(method, userId, userType);
    if (owner == nullptr || holdsNul(defaultName)) {
        return;
    }
    std::wstring name = utf8ToWide(defaultName);
    const int result =
        owner->getSyncFileSystemMgr()->getNewName(namedNodePath(owner, parentId, name), name);
    if (result != 0) {
        HANDLER_LOG(method, result, "get new name of %" PRId64 " failed.", parentId);
        return;
    }
    _return = wideToUtf8(name);
}

void ThriftServiceImpl::createFolder(File_Node& _return, int64_t userId, int32_t userType,
                                     int64_t parentId, const std::string& name) {
    const char* method = "ThriftServiceImpl::createFolder";
    _return = courivo::failedFileNode();
    UserContext* owner = ownerContext(method, userId, userType);
    if (owner == nullptr) {
        return;
    }
    _return = makeFolder(method, owner, parentId, name, 0);
}

void ThriftServiceImpl::createFolderNoSync(File_Node& _return, int64_t userId, int32_t userType,
                                           int64_t parentId, const std::string& name,
                                           int32_t extraType) {
    const char* method = "ThriftServiceImpl::createFolderNoSync";
    _return = courivo::failedFileNode();
    UserContext* owner = ownerContext(method, userId, userType);
    if (owner == nullptr || (extraType != 0 && extraType != 1)) {
        return;
    }
    File_Node folder = makeFolder(method, owner, parentId, name, extraType);
    if (folder.id == -1) {
        return;
    }
    if (parentId == 0) {
        ConnectionGuarder lease(owner);
        lease.client()->setSyncStatus(userId, folder.id, 0, false);
    }
    _return = folder;
}

int32_t ThriftServiceImpl::renameFolder(int64_t userId, int32_t userType, int64_t fileId,
                                        const std::string& name) {
    const char* method = "ThriftServiceImpl::renameFolder";
    UserContext* owner = ownerContext(method, userId, userType);
    if (owner == nullptr) {
        return kInvalid;
    }
    if (holdsNul(name)) {
        HANDLER_LOG(method, kInvalid, "invalid param.");
        return kInvalid;
    }
    const std::wstring newName = utf8ToWide(name);
    const int result =
        owner->getSyncFileSystemMgr()->renameNode(nodePath(owner, fileId), newName, kFolderMode);
    if (result != 0) {
        HANDLER_LOG(method, result, "rename folder of %s failed.", wideToAnsi(newName).c_str());
    }
    return result;
}

int32_t ThriftServiceImpl::uploadOutlook(const std::string& localPath, int64_t remoteParentId,
                                         const std::string& group) {
    const char* method = "ThriftServiceImpl::uploadOutlook";
    return uploadImpl(method, localPath, remoteParentId,
                      UserContextMgr::getInstance()->getDefaultUserContext(), kOutlookTaskType,
                      group);
}

int32_t ThriftServiceImpl::uploadOffice(const std::string& localPath, int64_t remoteParentId,
                                        const std::string& group) {
    const char* method = "ThriftServiceImpl::uploadOffice";
    return uploadImpl(method, localPath, remoteParentId,
                      UserContextMgr::getInstance()->getDefaultUserContext(), kOfficeTaskType,
                      group);
}

bool ThriftServiceImpl::needAddFullBackup(const std::string& strPath) {
    UserContext* ctx = defaultContext("ThriftServiceImpl::needAddFullBackup");
    if (ctx == nullptr) {
        return false;
    }
    const std::wstring path = utf8ToWide(strPath);
    if (holdsNul(strPath) || !isDrivePath(path)) {
        HANDLER_LOG("ThriftServiceImpl::needAddFullBackup", kInvalid, "invalid param.");
        return false;
    }
    // Every folder level below the drive, and the path itself, must pass.
    std::wstring level = path.substr(0, 2);
    while (level != path) {
        const size_t separator = path.find(L'\\', level.size() + 1);
        level = separator == std::wstring::npos ? path : path.substr(0, separator);
        if (!levelMayBeBackedUp(ctx, level)) {
            return false;
        }
    }
    return true;
}

int32_t ThriftServiceImpl::addFullBackup(const std::string& strPath) {
    UserContext* ctx = defaultContext("ThriftServiceImpl::addFullBackup");
    if (ctx == nullptr) {
        return kInvalid;
    }
    if (holdsNul(strPath)) {
        HANDLER_LOG("ThriftServiceImpl::addFullBackup", kInvalid, "invalid param.");
        return kInvalid;
    }
    VaultineMgr* engine = VaultineMgr::getInstance(ctx);
    if (engine == nullptr) {
        return kInvalid;
    }
    const std::wstring path = utf8ToWide(strPath);
    std::set<std::wstring> included;
    std::set<std::wstring> excluded;
    const int read = engine->getPathInfo(included, excluded);
    if (read != 0) {
        // Without the stored selection the new one would drop every chosen path.
        return read;
    }
    std::list<std::wstring> includeList(included.begin(), included.end());
    includeList.push_back(path);
    std::list<std::wstring> excludeList;
    for (const std::wstring& entry : excluded) {
        if (entry != path) {
            excludeList.push_back(entry);
        }
    }
    return engine->setBackupTask(includeList, excludeList, 0, L"", backupRootName(engine, ctx));
}

int32_t ThriftServiceImpl::uploadImpl(const char* method, const std::string& localPath,
                                      int64_t remoteParentId, UserContext* ctx, int taskType,
                                      const std::string& group) {
    if (localPath.empty() || holdsNul(localPath) || holdsNul(group) || remoteParentId < 0 ||
        ctx == nullptr) {
        HANDLER_LOG(method, kInvalid, "invalid param.");
        return kInvalid;
    }
    PathRecord local = ctx->getPathMgr()->makePath();
    local.localPath = utf8ToWide(localPath);
    local.isFile = isDirectory(local.localPath) ? 0 : 1;
    PathRecord remote = nodePath(ctx, remoteParentId);
    remote.ownerId = ctx->getId();
    return ctx->getAsyncTaskMgr()->addUploadTask(utf8ToWide(group), local, remote, taskType);
}

UserContext* ThriftServiceImpl::ownerContext(const char* method, int64_t userId, int32_t userType) {
    UserContextMgr* contexts = UserContextMgr::getInstance();
    UserContext* self = defaultContext(method);
    if (self == nullptr) {
        return nullptr;
    }
    UserContextId key;
    key.id = userId;
    key.parentId = self->getId();
    key.type = userType;
    UserContext* owner = contexts->getUserContext(key);
    if (owner == nullptr) {
        HANDLER_LOG(method, kInvalid, "can not find usercontext of %" PRId64 ".", userId);
    }
    return owner;
}

bool ThriftServiceImpl::levelMayBeBackedUp(UserContext* ctx, const std::wstring& level) {
    const char* method = "ThriftServiceImpl::needAddFullBackup";
    SysConfigureMgr* config = ctx->getSysConfigureMgr();
    const std::string shown = wideToAnsi(level);
    if (config->isBackupDisable(level)) {
        HANDLER_LOG(method, -1, "isBackupDisable path:%s", shown.c_str());
        return false;
    }
    const std::wstring longPath = kLongPathPrefix + level;
    HANDLE handle = CreateFileW(longPath.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
        HANDLER_LOG(method, static_cast<int>(GetLastError()),
                    "get id failed, open handle failed. path:%s", shown.c_str());
        return false;
    }
    BY_HANDLE_FILE_INFORMATION info{};
    const bool refused = GetFileInformationByHandle(handle, &info) != FALSE &&
                         config->isBackupDisableAttr(info.dwFileAttributes);
    CloseHandle(handle);
    if (refused) {
        HANDLER_LOG(method, -1, "isBackupDisableAttr. path:%s", shown.c_str());
        return false;
    }
    return true;
}

File_Node ThriftServiceImpl::makeFolder(const char* method, UserContext* ctx, int64_t parentId,
                                        const std::string& name, int extraType) {
    if (holdsNul(name)) {
        HANDLER_LOG(method, kInvalid, "invalid param.");
        return courivo::failedFileNode();
    }
    const std::wstring folderName = utf8ToWide(name);
    FILE_DIR_INFO created;
    const int result = ctx->getSyncFileSystemMgr()->createFolderEx(
        namedNodePath(ctx, parentId, folderName), folderName, created, kFolderMode, extraType, 1);
    if (result != 0) {
        HANDLER_LOG(method, result, "create folder of %s failed.", wideToAnsi(folderName).c_str());
        return courivo::failedFileNode();
    }
    return courivo::toFileNode(created, ExtraTypeMapping::WithoutDisk);
}
