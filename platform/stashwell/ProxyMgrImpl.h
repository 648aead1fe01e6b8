/*
 * Declares the ProxyMgr implementation for one context, which is fixed at construction. The user's
 * own shares and own links are kept in two caches of the same type. Both lists go through the same
 * two helpers, listMine and forget, which take the cache to work on as an argument. spaceOf
 * settles which context a call acts in.
 */
#pragma once
#include <functional>
#include <map>
#include <memory>
#include <mutex>

#include "platform/stashwell/ProxyMgr.h"

namespace tomrel::cloud {
// Forward declarations are enough here because the class uses both types only by reference or
// inside a shared_ptr in signatures. Code that calls their members needs the full headers.
class CloudStore;
class MessageTable;
}  // namespace tomrel::cloud

class ProxyMgrImpl final : public ProxyMgr {
public:
    explicit ProxyMgrImpl(UserContext* ctx);

    int listFolderPage(UserContext* ctx, const PathRecord& path, std::list<FILE_DIR_INFO>& nodes,
                       PageParam& page, int64_t& total, int flag) override;
    int listChildren(UserContext* ctx, const PathRecord& path,
                     std::list<FILE_DIR_INFO>& nodes) override;
    int createFolder(UserContext* ctx, const PathRecord& parent, const std::wstring& name,
                     FILE_DIR_INFO& node, int kind) override;
    int renameNode(UserContext* ctx, const PathRecord& path, const std::wstring& name,
                   int kind) override;
    // The plain bool leaves no room for an error code, unlike the neighbouring calls that return
    // int.
    bool hasUploadConflict(const std::list<std::wstring>& localPaths, UserContext* ctx,
                           int64_t targetFolderId) override;
    int refreshNode(UserContext* ctx, const PathRecord& path) override;
    int getCurrentUserInfo(LoginUserInfo& info) override;

    int listShareToMe(UserContext* ctx, const ShareQuery& query, std::vector<ShareNode>& nodes,
                      PageParam& page, int64_t& total, int flag) override;
    int64_t getUnreadCount() override;
    int listMessages(PageParam* page, std::list<MsgRecord>& messages, int64_t* total,
                     int flag) override;
    int markMessage(int64_t id, int state) override;
    int deleteMessage(int64_t id) override;
    bool isMySharesCached() override;
    bool isMyLinksCached() override;
    int listMyShares(const std::string& keyword, std::list<MyShareNode>& nodes, PageParam& page,
                     int64_t& total, bool fresh) override;
    int listMyLinks(const std::string& keyword, std::list<MyShareNode>& nodes, PageParam& page,
                    int64_t& total, bool fresh) override;
    int removeMyShares(const std::list<int64_t>& ids) override;
    int removeMyLinks(const std::list<int64_t>& ids) override;
    int searchUsers(const std::string& keyword, std::vector<ShareUserInfo>& users,
                    int flag) override;
    int putUserInfo(const ShareUserInfo& user) override;

private:
    // The user's shares or links as last read from the cloud.
    struct MineCache {
        // Tells a list that was read and found empty from one that was not read yet; both have
        // empty items.
        bool loaded = false;
        int64_t userId = -1;
        std::vector<MyShareNode> items;
    };
    using MineLoader = int (*)(const std::shared_ptr<tomrel::cloud::CloudStore>&, int64_t,
                               UserContext*, std::vector<MyShareNode>&);

    int listInsideShare(UserContext* space, const ShareQuery& query, std::vector<ShareNode>& nodes,
                        PageParam& page, int64_t& total);
    // The cache and the loader must be passed as a matching pair. stashwell::sharedByUser and
    // stashwell::linkedByUser both fit MineLoader, so the compiler would accept the wrong one.
    int listMine(MineCache& cache, MineLoader load, const std::string& keyword,
                 std::list<MyShareNode>& nodes, PageParam& page, int64_t& total, bool fresh);
    int forget(MineCache& cache, const std::list<int64_t>& ids);
    // Runs `action` on the signed-in user's messages.
    int withMessages(const std::function<int(tomrel::cloud::MessageTable&, int64_t)>& action);

    // The context a call acts in: the one it names, else this instance's.
    UserContext* spaceOf(UserContext* ctx) const { return ctx ? ctx : ctx_; }

    UserContext* const ctx_;
    // Not mutable, so a const method cannot lock it. spaceOf needs no lock, since it reads only
    // the constant pointer ctx_.
    std::mutex cacheMutex_;
    MineCache myShares_;
    MineCache myLinks_;
    std::map<int64_t, ShareUserInfo> knownUsers_;
};
