#include "platform/stashwell/ProxyMgrImpl.h"

#include <functional>
#include <map>
#include <memory>
#include <mutex>

#include "platform/stashwell/CloudAccess.h"
#include "platform/tomrel/SyncFileSystemMgr.h"
#include "platform/tomrel/UserContext.h"
#include "platform/tomrel/UserInfoMgr.h"
#include "platform/tomrel/cloud/MessageTable.h"

namespace {

constexpr int kNoContext = -1000;

std::mutex& instancesMutex() {
    static std::mutex mutex;
    return mutex;
}

std::map<UserContext*, std::unique_ptr<ProxyMgr>>& instances() {
    static std::map<UserContext*, std::unique_ptr<ProxyMgr>> all;
    return all;
}

// A picked folder may come with a separator at its end; its name is still the last one.
std::wstring withoutTrailingSeparators(const std::wstring& path) {
    const size_t end = path.find_last_not_of(L"\\/");
    return end == std::wstring::npos ? std::wstring() : path.substr(0, end + 1);
}

MsgRecord toMsgRecord(const tomrel::cloud::MessageRow& row) {
    MsgRecord record;
    record.id = row.id;
    record.senderId = row.senderId;
    record.senderName = row.senderName;
    record.kind = row.kind;
    record.state = row.state;
    record.time = row.time;
    record.nodeId = row.nodeId;
    record.nodeName = row.nodeName;
    record.nodeType = row.nodeType;
    record.teamSpaceId = row.spaceId;
    record.teamSpaceName = row.spaceName;
    record.roleName = row.roleName;
    record.announcementId = row.announcementId;
    record.title = row.title;
    return record;
}

}  // namespace

ProxyMgr* ProxyMgr::getInstance(UserContext* ctx) {
    std::lock_guard<std::mutex> lock(instancesMutex());
    std::unique_ptr<ProxyMgr>& slot = instances()[ctx];
    if (!slot) {
        slot = std::make_unique<ProxyMgrImpl>(ctx);
    }
    return slot.get();
}

void ProxyMgr::releaseInstances() {
    std::lock_guard<std::mutex> lock(instancesMutex());
    instances().clear();
}

ProxyMgrImpl::ProxyMgrImpl(UserContext* ctx) : ctx_(ctx) {}

int ProxyMgrImpl::listFolderPage(UserContext* ctx, const PathRecord& path,
                                 std::list<FILE_DIR_INFO>& nodes, PageParam& page,
                                 int64_t& total, int) {
    nodes.clear();
    UserContext* space = spaceOf(ctx);
    if (!space) {
        return kNoContext;
    }
    const int result = space->getSyncFileSystemMgr()->listRemote(path, nodes, page, total);
    if (result != 0) {
        nodes.clear();
    }
    return result;
}

int ProxyMgrImpl::listChildren(UserContext* ctx, const PathRecord& path,
                               std::list<FILE_DIR_INFO>& nodes) {
    nodes.clear();
    UserContext* space = spaceOf(ctx);
    if (!space) {
        return kNoContext;
    }
    const int result = space->getSyncFileSystemMgr()->listRemote(path, nodes);
    if (result != 0) {
        nodes.clear();
    }
    return result;
}

int ProxyMgrImpl::createFolder(UserContext* ctx, const PathRecord& parent,
                               const std::wstring& name, FILE_DIR_INFO& node, int kind) {
    UserContext* space = spaceOf(ctx);
    if (!space) {
        return kNoContext;
    }
    return space->getSyncFileSystemMgr()->createFolder(parent, name, node, kind);
}

int ProxyMgrImpl::renameNode(UserContext* ctx, const PathRecord& path, const std::wstring& name,
                             int kind) {
    UserContext* space = spaceOf(ctx);
    if (!space) {
        return kNoContext;
    }
    return space->getSyncFileSystemMgr()->renameNode(path, name, kind);
}

bool ProxyMgrImpl::hasUploadConflict(const std::list<std::wstring>& localPaths,
                                     UserContext* ctx, int64_t targetFolderId) {
    if (localPaths.empty()) {
        return false;
    }
    UserContext* space = spaceOf(ctx);
    if (!space) {
        return true;
    }
    std::list<std::wstring> paths;
    for (const std::wstring& path : localPaths) {
        paths.push_back(withoutTrailingSeparators(path));
    }
    bool conflict = false;
    if (space->getSyncFileSystemMgr()->hasUploadConflict(paths, targetFolderId, conflict) != 0) {
        return true;  // unknown content: let the user decide
    }
    return conflict;
}

int ProxyMgrImpl::refreshNode(UserContext*, const PathRecord&) {
    // Listings are read from the cloud every time, so there is nothing to drop.
    return 0;
}

int ProxyMgrImpl::getCurrentUserInfo(LoginUserInfo& info) {
    if (!ctx_) {
        return kNoContext;
    }
    return ctx_->getUserInfoMgr()->getUserInfo(info);
}

int ProxyMgrImpl::listShareToMe(UserContext*, const ShareQuery&, std::vector<ShareNode>& nodes,
                                PageParam&, int64_t& total, int) {
    nodes.clear();
    total = 0;
    return kTomrelNotAvailable;
}

int64_t ProxyMgrImpl::getUnreadCount() {
    int64_t count = -1;
    const int result = withMessages([&](tomrel::cloud::MessageTable& table, int64_t user) {
        return table.countUnread(user, count);
    });
    return result == 0 ? count : -1;
}

int ProxyMgrImpl::listMessages(PageParam* page, std::list<MsgRecord>& messages, int64_t* total,
                               int) {
    messages.clear();
    std::list<tomrel::cloud::MessageRow> rows;
    int64_t count = 0;
    const int result = withMessages([&](tomrel::cloud::MessageTable& table, int64_t user) {
        return table.list(user, page ? page->offset : 0, page ? page->limit : 0, rows, count);
    });
    if (result != 0) {
        return result;
    }
    for (const tomrel::cloud::MessageRow& row : rows) {
        messages.push_back(toMsgRecord(row));
    }
    if (total) {
        *total = count;
    }
    return 0;
}

int ProxyMgrImpl::markMessage(int64_t id, int state) {
    return withMessages([&](tomrel::cloud::MessageTable& table, int64_t user) {
        return table.setState(user, id, state);
    });
}

int ProxyMgrImpl::deleteMessage(int64_t id) {
    return withMessages([&](tomrel::cloud::MessageTable& table, int64_t user) {
        return table.remove(user, id);
    });
}

int ProxyMgrImpl::withMessages(
    const std::function<int(tomrel::cloud::MessageTable&, int64_t)>& action) {
    const int64_t user = stashwell::signedInUser(ctx_);
    if (user <= 0) {
        return kNoContext;
    }
    int result = 0;
    std::shared_ptr<tomrel::cloud::CloudStore> store = stashwell::cloudOf(ctx_, result);
    if (!store) {
        return result;
    }
    tomrel::cloud::MessageTable table(store);
    return action(table, user);
}

bool ProxyMgrImpl::isMySharesCached() { return false; }

bool ProxyMgrImpl::isMyLinksCached() { return false; }

int ProxyMgrImpl::listMyShares(const std::string&, std::list<MyShareNode>& nodes, PageParam&,
                               int64_t& total, bool) {
    nodes.clear();
    total = 0;
    return kTomrelNotAvailable;
}

int ProxyMgrImpl::listMyLinks(const std::string&, std::list<MyShareNode>& nodes, PageParam&,
                              int64_t& total, bool) {
    nodes.clear();
    total = 0;
    return kTomrelNotAvailable;
}

int ProxyMgrImpl::removeMyShares(const std::list<int64_t>&) { return kTomrelNotAvailable; }

int ProxyMgrImpl::removeMyLinks(const std::list<int64_t>&) { return kTomrelNotAvailable; }

int ProxyMgrImpl::searchUsers(const std::string&, std::vector<ShareUserInfo>& users, int) {
    users.clear();
    return kTomrelNotAvailable;
}

int ProxyMgrImpl::putUserInfo(const ShareUserInfo&) { return kTomrelNotAvailable; }
