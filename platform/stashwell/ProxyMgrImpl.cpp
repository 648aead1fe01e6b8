/*
 * Answers the pages' requests by passing them to the managers of a user context or to the embedded
 * cloud. Folder calls act in the context the caller names, while message, share and link calls act
 * for the user signed in at the root of the instance's own context. Root shares, the user's own
 * shares and links are read whole, filtered by keyword and then sorted and paged in memory. The
 * user's own shares and links are also kept between calls, together with known users, under one
 * cache mutex; cloud reads run outside it.
 */
#include "platform/stashwell/ProxyMgrImpl.h"

#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <set>

#include "platform/stashwell/CloudAccess.h"
#include "platform/stashwell/ContextInstances.h"
#include "platform/stashwell/PageOrder.h"
#include "platform/stashwell/ShareListing.h"
#include "platform/tomrel/PathMgr.h"
#include "platform/tomrel/ShareResMgr.h"
#include "platform/tomrel/SyncFileSystemMgr.h"
#include "platform/tomrel/UserContext.h"
#include "platform/tomrel/UserInfoMgr.h"
#include "platform/tomrel/cloud/MessageTable.h"
#include "platform/win32/Unicode.h"

namespace {

// Also returned when nobody is signed in and for a user record without an id. It has the same
// value as kBadPage, so the code alone does not tell these cases apart.
constexpr int kNoContext = -1000;
// Users offered while a name is typed, and looked at when a typed name is resolved.
constexpr int32_t kTypingSearchLimit = 10;
constexpr int32_t kResolveSearchLimit = 100;

ContextInstances<ProxyMgr>& instances() {
    static ContextInstances<ProxyMgr> all;
    return all;
}

// A picked folder may come with a separator at its end; its name is still the last one.
std::wstring withoutTrailingSeparators(const std::wstring& path) {
    // "C:\docs\" becomes "C:\docs"; a path made up of separators alone becomes empty.
    const size_t end = path.find_last_not_of(L"\\/");
    return end == std::wstring::npos ? std::wstring() : path.substr(0, end + 1);
}

// Every child row takes its owner and share time from the query, because the folder listing
// describes the child and not the share it was reached through.
ShareNode toShareNode(const FILE_DIR_INFO& child, const ShareQuery& query) {
    ShareNode row;
    row.nodeId = child.id;
    row.nodeType = child.type;
    row.ownerId = query.ownerId;
    row.ownerName = query.ownerName;
    row.nodeName = win32::toUtf8(child.name);
    row.nodeExtraInt = child.extraInt;
    row.nodeExtraInt64 = child.extraInt64;
    row.size = child.size;
    row.shareTime = query.shareTime;
    row.extraType = win32::toUtf8(child.extraType);
    return row;
}

// The comparators rank upwards; orderedPage reverses the sign for a descending order. The table is
// built on the first call and shared after that, so it must stay constant.
const std::vector<stashwell::SortField<ShareNode>>& shareFields() {
    using stashwell::compareText;
    using stashwell::compareValues;
    static const std::vector<stashwell::SortField<ShareNode>> fields = {
        {"name", [](const ShareNode& a,
                    const ShareNode& b) { return compareText(a.nodeName, b.nodeName); }},
        {"owner_name", [](const ShareNode& a,
                          const ShareNode& b) { return compareText(a.ownerName, b.ownerName); }},
        {"stime", [](const ShareNode& a,
                     const ShareNode& b) { return compareValues(a.shareTime, b.shareTime); }},
        {"size",
         [](const ShareNode& a, const ShareNode& b) { return compareValues(a.size, b.size); }},
        {"type", [](const ShareNode& a,
                    const ShareNode& b) { return compareValues(a.nodeType, b.nodeType); }},
    };
    return fields;
}

// Serves both the shares and the links listing, so a field added here can be sorted by in both.
const std::vector<stashwell::SortField<MyShareNode>>& mineFields() {
    using stashwell::compareText;
    using stashwell::compareValues;
    static const std::vector<stashwell::SortField<MyShareNode>> fields = {
        {"name",
         [](const MyShareNode& a, const MyShareNode& b) { return compareText(a.name, b.name); }},
        {"path",
         [](const MyShareNode& a, const MyShareNode& b) { return compareText(a.path, b.path); }},
        {"size",
         [](const MyShareNode& a, const MyShareNode& b) { return compareValues(a.size, b.size); }},
        {"linkCount", [](const MyShareNode& a,
                         const MyShareNode& b) { return compareValues(a.linkCount, b.linkCount); }},
        {"type",
         [](const MyShareNode& a, const MyShareNode& b) { return compareValues(a.type, b.type); }},
    };
    return fields;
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

// The instance is made while the registry's lock is held, so two threads asking for one context at
// the same time get the same object. The constructor must therefore not call getInstance itself.
ProxyMgr* ProxyMgr::getInstance(UserContext* ctx) {
    return instances().get(ctx, [](UserContext* owner) -> std::unique_ptr<ProxyMgr> {
        return std::make_unique<ProxyMgrImpl>(owner);
    });
}

// Pointers handed out by getInstance dangle after this, so no caller may still be using one.
void ProxyMgr::releaseInstances() { instances().releaseAll(); }

ProxyMgrImpl::ProxyMgrImpl(UserContext* ctx) : ctx_(ctx) {}

int ProxyMgrImpl::listFolderPage(UserContext* ctx, const PathRecord& path,
                                 std::list<FILE_DIR_INFO>& nodes, PageParam& page, int64_t& total,
                                 int) {
    nodes.clear();
    UserContext* space = spaceOf(ctx);
    if (!space) {
        return kNoContext;
    }
    const int result = space->getSyncFileSystemMgr()->listRemote(path, nodes, page, total);
    // Drops rows that were added before the failure, so the caller does not take part of a page
    // for a whole one.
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

int ProxyMgrImpl::createFolder(UserContext* ctx, const PathRecord& parent, const std::wstring& name,
                               FILE_DIR_INFO& node, int kind) {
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

bool ProxyMgrImpl::hasUploadConflict(const std::list<std::wstring>& localPaths, UserContext* ctx,
                                     int64_t targetFolderId) {
    if (localPaths.empty()) {
        return false;
    }
    UserContext* space = spaceOf(ctx);
    if (!space) {
        // Without a context the folder cannot be read, which counts as a conflict like any other
        // failed check.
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

int ProxyMgrImpl::listShareToMe(UserContext* ctx, const ShareQuery& query,
                                std::vector<ShareNode>& nodes, PageParam& page, int64_t& total,
                                int) {
    nodes.clear();
    total = 0;
    const int64_t user = stashwell::signedInUser(ctx_);
    if (user <= 0) {
        return kNoContext;
    }
    // For user 7, folder -1 is the root whoever the owner is, and folder 0 is the root with owner
    // 7 or a negative owner. Folder 0 with owner 9 is not: it is listed as a folder in the space
    // the caller passed.
    const bool atRoot =
        query.folderId < 0 || (query.folderId == 0 && (query.ownerId < 0 || query.ownerId == user));
    if (!atRoot) {
        return listInsideShare(spaceOf(ctx), query, nodes, page, total);
    }
    int result = 0;
    std::shared_ptr<tomrel::cloud::CloudStore> store = stashwell::cloudOf(ctx_, result);
    std::vector<ShareNode> rows;
    // The order matters: without a store, result already holds the code from cloudOf and the
    // listing is not tried; otherwise result is overwritten by the listing's own code.
    if (!store || (result = stashwell::sharesToUser(store, user, rows)) != 0) {
        return result;
    }
    std::vector<ShareNode> matching;
    for (const ShareNode& row : rows) {
        if (stashwell::containsText(row.nodeName, query.keyword)) {
            matching.push_back(row);
        }
    }
    // Filtering comes before paging, so total counts the matches. With 25 shares of which 12
    // match, offset 10 and limit 5 give 2 rows and a total of 12.
    return stashwell::orderedPage(matching, page, shareFields(), nodes, total);
}

int ProxyMgrImpl::listInsideShare(UserContext* space, const ShareQuery& query,
                                  std::vector<ShareNode>& nodes, PageParam& page, int64_t& total) {
    if (!space) {
        return kNoContext;
    }
    PathRecord folder = space->getPathMgr()->makePath();
    folder.id = query.folderId;
    folder.isFile = 0;
    std::list<FILE_DIR_INFO> children;
    SyncFileSystemMgr* files = space->getSyncFileSystemMgr();
    int result = 0;
    // The two branches differ in who does the paging. Without a limit the whole folder is listed
    // and the offset is cut off here: 8 children with offset 3 leave the last 5 and a total of 8.
    // With a limit the file-system manager sorts, pages and counts.
    if (page.limit == 0) {  // every child from the offset
        result = files->listRemote(folder, children);
        // A separate copy is needed because orderedPage clears children and refills it as its
        // output.
        std::vector<FILE_DIR_INFO> all(children.begin(), children.end());
        PageParam rest = page;
        rest.orders.clear();  // the file system's own order
        // Paging is skipped after a failed listing so that its code is kept. No sort fields are
        // passed and the sort is stable, so rows stay in the order they were listed; a negative
        // offset turns into kBadPage here.
        result = result != 0 ? result : stashwell::orderedPage(all, rest, {}, children, total);
    } else {
        result = files->listRemote(folder, children, page, total);
    }
    if (result != 0) {
        // The listing may have set a total before it failed. nodes needs no clearing, as
        // listShareToMe emptied it and rows are added only after this check.
        total = 0;
        return result;
    }
    for (const FILE_DIR_INFO& child : children) {
        nodes.push_back(toShareNode(child, query));
    }
    return 0;
}

int64_t ProxyMgrImpl::getUnreadCount() {
    int64_t count = -1;
    const int result = withMessages([&](tomrel::cloud::MessageTable& table, int64_t user) {
        return table.countUnread(user, count);
    });
    // The table may have written to count before failing, so the result decides and not the value.
    return result == 0 ? count : -1;
}

int ProxyMgrImpl::listMessages(PageParam* page, std::list<MsgRecord>& messages, int64_t* total,
                               int) {
    messages.clear();
    std::list<tomrel::cloud::MessageRow> rows;
    int64_t count = 0;
    const int result = withMessages([&](tomrel::cloud::MessageTable& table, int64_t user) {
        // A null page is passed on as offset 0 and limit 0, which leaves the number of rows to the
        // table.
        return table.list(user, page ? page->offset : 0, page ? page->limit : 0, rows, count);
    });
    if (result != 0) {
        return result;
    }
    for (const tomrel::cloud::MessageRow& row : rows) {
        messages.push_back(toMsgRecord(row));
    }
    // Written only on success; after a failure the caller's total keeps its old value, unlike in
    // the share listings, which set it to 0 first.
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
    return withMessages(
        [&](tomrel::cloud::MessageTable& table, int64_t user) { return table.remove(user, id); });
}

// The shared path of the message calls: it finds the user and the store, then runs the action on a
// table made for this one call. The action does not run when either is missing, so whatever it
// would fill in keeps its starting value and the returned code tells why. Otherwise the action's
// own code is returned unchanged.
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

bool ProxyMgrImpl::isMySharesCached() {
    std::lock_guard<std::mutex> lock(cacheMutex_);
    return myShares_.loaded;
}

bool ProxyMgrImpl::isMyLinksCached() {
    std::lock_guard<std::mutex> lock(cacheMutex_);
    return myLinks_.loaded;
}

// Shares and links go through the same listMine; the cache and the loader passed in are all that
// differs, so a change there affects both.
int ProxyMgrImpl::listMyShares(const std::string& keyword, std::list<MyShareNode>& nodes,
                               PageParam& page, int64_t& total, bool fresh) {
    return listMine(myShares_, &stashwell::sharedByUser, keyword, nodes, page, total, fresh);
}

int ProxyMgrImpl::listMyLinks(const std::string& keyword, std::list<MyShareNode>& nodes,
                              PageParam& page, int64_t& total, bool fresh) {
    return listMine(myLinks_, &stashwell::linkedByUser, keyword, nodes, page, total, fresh);
}

int ProxyMgrImpl::removeMyShares(const std::list<int64_t>& ids) { return forget(myShares_, ids); }

int ProxyMgrImpl::removeMyLinks(const std::list<int64_t>& ids) { return forget(myLinks_, ids); }

int ProxyMgrImpl::searchUsers(const std::string& keyword, std::vector<ShareUserInfo>& users,
                              int flag) {
    users.clear();
    // A null instance context ends up as a null directory, so one check covers both cases.
    ShareResMgr* directory = ctx_ ? ctx_->getShareResMgr() : nullptr;
    if (!directory) {
        return kNoContext;
    }
    std::list<ShareUserInfo> found;
    const int result = directory->listDomainUsers(
        keyword, found, flag != 0 ? kTypingSearchLimit : kResolveSearchLimit);
    if (result != 0) {
        return result;
    }
    std::vector<ShareUserInfo> exact;
    // Exact matches are picked from the rows the directory returned, ignoring ASCII case. If "Ann"
    // finds the logins "ann" and "anna", a resolving call (flag 0) returns only "ann", while a
    // typing call returns both.
    for (const ShareUserInfo& user : found) {
        if (stashwell::compareText(user.loginName, keyword) == 0 ||
            stashwell::compareText(user.email, keyword) == 0) {
            exact.push_back(user);
        }
    }
    // A typed name that is someone's login or address means that one person.
    if (flag == 0 && !exact.empty()) {
        users = exact;
    } else {
        users.assign(found.begin(), found.end());
    }
    return 0;
}

int ProxyMgrImpl::putUserInfo(const ShareUserInfo& user) {
    if (user.id <= 0) {
        return kNoContext;
    }
    std::lock_guard<std::mutex> lock(cacheMutex_);
    // A user already known under this id is replaced by the new record.
    knownUsers_[user.id] = user;
    return 0;
}

// Works on its own copy of the items, so filtering and sorting need no lock. The lock is taken
// once to look in the cache and again to store, and is free during the cloud read, so other cache
// calls do not wait for it. Two callers may therefore load at the same time; the one that stores
// last sets the cache.
int ProxyMgrImpl::listMine(MineCache& cache, MineLoader load, const std::string& keyword,
                           std::list<MyShareNode>& nodes, PageParam& page, int64_t& total,
                           bool fresh) {
    nodes.clear();
    total = 0;
    const int64_t user = stashwell::signedInUser(ctx_);
    if (user <= 0) {
        return kNoContext;
    }
    std::vector<MyShareNode> items;
    bool cached = false;
    {
        std::lock_guard<std::mutex> lock(cacheMutex_);
        // The cache belongs to one user: items loaded for user 7 are not used once user 8 is
        // signed in, and the next listing reads the cloud and replaces them.
        if (!fresh && cache.loaded && cache.userId == user) {
            items = cache.items;
            cached = true;
        }
    }
    if (!cached) {
        int result = 0;
        std::shared_ptr<tomrel::cloud::CloudStore> store = stashwell::cloudOf(ctx_, result);
        // A failure returns before the cache is touched, so the items of an earlier listing stay
        // available to later calls that do not ask for fresh ones.
        if (!store || (result = load(store, user, stashwell::rootOf(ctx_), items)) != 0) {
            return result;
        }
        std::lock_guard<std::mutex> lock(cacheMutex_);
        // The items are stored before the keyword filter. Storing the matches instead would make a
        // later listing with another keyword miss rows.
        cache.items = items;
        cache.userId = user;
        cache.loaded = true;
    }
    std::vector<MyShareNode> matching;
    for (const MyShareNode& item : items) {
        if (stashwell::containsText(item.name, keyword)) {
            matching.push_back(item);
        }
    }
    return stashwell::orderedPage(matching, page, mineFields(), nodes, total);
}

// Changes the cached items only; loaded and userId stay as they are, so a cache emptied this way
// still counts as loaded and gives an empty listing until a fresh one is asked for. Ids that are
// not cached, or are given twice, have no further effect.
int ProxyMgrImpl::forget(MineCache& cache, const std::list<int64_t>& ids) {
    const std::set<int64_t> gone(ids.begin(), ids.end());
    std::lock_guard<std::mutex> lock(cacheMutex_);
    // remove_if moves the kept items to the front in their old order and erase cuts off the rest:
    // items 1, 2, 3 without 2 become 1, 3. That order matters, since it decides ties when the
    // listing is sorted.
    cache.items.erase(
        std::remove_if(cache.items.begin(), cache.items.end(),
                       [&](const MyShareNode& item) { return gone.count(item.id) != 0; }),
        cache.items.end());
    return 0;
}
