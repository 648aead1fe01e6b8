#pragma once
// Stashwell's listing cache: the file pages' listings, folder creation and renaming, upload
// conflicts and the signed-in user, answered by the context's file-system and user
// managers. One instance per context (getInstance); every call names the context it acts
// in, which may differ from the instance's (a team space or a sharing user's space).
// Results: 0 success, else the managers' failure code; a failed listing leaves the out
// list empty. Thread-safe.
//
// The sharing and message calls act for the signed-in user (the root of the instance's
// context) on the embedded cloud: -1000 while nobody is signed in. Listings kept in memory
// sort by the whitelisted fields named below (others are skipped; "desc" in any case sorts
// downwards) and page from the offset; a limit of 0 gives every row from the offset, a
// negative offset or limit is -1000.
#include <cstdint>
#include <list>
#include <string>
#include <vector>

#include "foundation/FileRecords.h"
#include "foundation/PageRecords.h"
#include "foundation/ShareRecords.h"
#include "foundation/UserRecords.h"
#include "platform/stashwell/ProxyRecords.h"
#include "platform/tomrel/TomrelRecords.h"

class UserContext;

class ProxyMgr {
public:
    // The cache of that context, made on first use and kept until releaseInstances; never
    // null (a null context gets an instance whose calls fail with -1000).
    static ProxyMgr* getInstance(UserContext* ctx);
    // Frees every instance; for the end of a session, when the contexts go too.
    static void releaseInstances();

    virtual ~ProxyMgr() = default;

    // One page of the folder path.id's children in the order of the page's sort keys; total
    // = all children. `flag` non-zero asks for a fresh listing (every listing is fresh).
    virtual int listFolderPage(UserContext* ctx, const PathRecord& path,
                               std::list<FILE_DIR_INFO>& nodes, PageParam& page, int64_t& total,
                               int flag) = 0;
    // Every child of the folder path.id.
    virtual int listChildren(UserContext* ctx, const PathRecord& path,
                             std::list<FILE_DIR_INFO>& nodes) = 0;
    // A folder named `name` under parent.id; node receives the new folder.
    virtual int createFolder(UserContext* ctx, const PathRecord& parent, const std::wstring& name,
                             FILE_DIR_INFO& node, int kind) = 0;
    // kind 3 for a folder, 1 for a file.
    virtual int renameNode(UserContext* ctx, const PathRecord& path, const std::wstring& name,
                           int kind) = 0;
    // True when a local path's last name is already a child of the target folder, or when
    // the folder cannot be read: the page asks before uploading.
    virtual bool hasUploadConflict(const std::list<std::wstring>& localPaths, UserContext* ctx,
                                   int64_t targetFolderId) = 0;
    // Drops what is cached of the node; 0.
    virtual int refreshNode(UserContext* ctx, const PathRecord& path) = 0;
    // The signed-in user of this instance's context.
    virtual int getCurrentUserInfo(LoginUserInfo& info) = 0;

    // Sharing and messages.
    // At the root (folderId -1, or 0 of the user's own space) the nodes shared with the user
    // directly or through a group, whose name contains the keyword; fields "name",
    // "owner_name", "stime", "size", "type". Inside a share the children of folderId in
    // ctx's space (the sharing owner's), as its file-system manager lists and checks them;
    // owner and share time are the query's. `flag` is not needed: every listing is fresh.
    virtual int listShareToMe(UserContext* ctx, const ShareQuery& query,
                              std::vector<ShareNode>& nodes, PageParam& page, int64_t& total,
                              int flag) = 0;
    // Unread messages; -1 when they cannot be counted.
    virtual int64_t getUnreadCount() = 0;
    // Newest first; page null: the first 1,000. total may be null.
    virtual int listMessages(PageParam* page, std::list<MsgRecord>& messages, int64_t* total,
                             int flag) = 0;
    // Only the user's own messages: -9301 for any other id; state 1 or 2 else -1000.
    virtual int markMessage(int64_t id, int state) = 0;
    virtual int deleteMessage(int64_t id) = 0;
    // True once this instance holds the user's shares (links) from an earlier listing.
    virtual bool isMySharesCached() = 0;
    virtual bool isMyLinksCached() = 0;
    // The user's nodes that have members (with their link counts), whose name contains the
    // keyword; fresh or nothing cached reads the cloud again. Fields "name", "path", "size",
    // "linkCount", "type".
    virtual int listMyShares(const std::string& keyword, std::list<MyShareNode>& nodes,
                             PageParam& page, int64_t& total, bool fresh) = 0;
    // The same for the nodes the user made reachable links for.
    virtual int listMyLinks(const std::string& keyword, std::list<MyShareNode>& nodes,
                            PageParam& page, int64_t& total, bool fresh) = 0;
    // Drops those nodes from the cached shares (links); 0.
    virtual int removeMyShares(const std::list<int64_t>& ids) = 0;
    virtual int removeMyLinks(const std::list<int64_t>& ids) = 0;
    // Directory users matching the keyword (ShareResMgr::listDomainUsers): up to 10 while
    // typing (flag 1); otherwise up to 100, and only the user whose login or e-mail address
    // is the keyword when there is one.
    virtual int searchUsers(const std::string& keyword, std::vector<ShareUserInfo>& users,
                            int flag) = 0;
    // Keeps the user in the cache; -1000 for a record without an id.
    virtual int putUserInfo(const ShareUserInfo& user) = 0;
};
