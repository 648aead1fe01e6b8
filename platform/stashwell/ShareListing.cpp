/*
 * Builds three listings by joining share or link rows with the node rows of the same store. Each
 * one clears its output first and returns the error code if its leading query fails, so a failed
 * call leaves an empty list. After that, a row whose node cannot be read is skipped and the call
 * still returns kOk. The helpers turn their own lookup failures into empty or zero values, so a
 * missing name, path or link count does not drop an item.
 */
#include "platform/stashwell/ShareListing.h"

#include <map>
#include <set>
#include <string>

#include "platform/tomrel/SyncFileSystemMgr.h"
#include "platform/tomrel/UserContext.h"
#include "platform/tomrel/cloud/GroupTable.h"
#include "platform/tomrel/cloud/LinkRules.h"
#include "platform/tomrel/cloud/LinkTable.h"
#include "platform/tomrel/cloud/NodeTable.h"
#include "platform/tomrel/cloud/ShareTable.h"
#include "platform/win32/Unicode.h"

namespace stashwell {
namespace {

using namespace tomrel::cloud;

// The groups the user is a member of.
std::vector<int64_t> groupsOf(const std::shared_ptr<CloudStore>& store, int64_t userId) {
    // A failed search gives an empty list, so the caller then lists direct shares only. A group
    // found by the search counts only if memberRole also answers kOk for this user.
    GroupTable groups(store);
    PageParam all;
    all.offset = 0;
    all.limit = 0;
    std::vector<GroupRow> rows;
    int64_t total = 0;
    std::vector<int64_t> ids;
    if (groups.search(userId, "", "all", all, rows, total) != kOk) {
        return ids;
    }
    for (const GroupRow& row : rows) {
        std::string role;
        if (groups.memberRole(row.id, userId, role) == kOk) {
            ids.push_back(row.id);
        }
    }
    return ids;
}

// Looks each owner up once per `names` map, which the caller keeps for one listing. A failed
// lookup is stored as an empty name too, so it is not repeated for the owner's other nodes.
std::string ownerName(CloudStore& store, int64_t ownerId, std::map<int64_t, std::string>& names) {
    auto found = names.find(ownerId);
    if (found != names.end()) {
        return found->second;
    }
    AccountRecord account;
    std::string name = store.getAccount(ownerId, account) == kOk ? account.displayName : "";
    names[ownerId] = name;
    return name;
}

MyShareNode toItem(const NodeRow& node, UserContext* root) {
    MyShareNode item;
    item.id = node.id;
    item.parentId = node.parentId;
    item.size = node.size;
    item.type = node.type;
    item.name = win32::toUtf8(node.name);
    item.extraType = win32::toUtf8(node.extraType);
    std::wstring path;
    // Without a root context, or when the node's path cannot be resolved, the item keeps its
    // default path and is still listed.
    if (root != nullptr && root->getSyncFileSystemMgr()->getPathById(node.id, path) == 0) {
        item.path = win32::toUtf8(path);
    }
    return item;
}

// A failed query counts as 0, which the caller cannot tell from a node without such links.
int64_t reachableLinks(LinkTable& links, int64_t nodeId) {
    std::vector<LinkRow> rows;
    return links.listOfNode(nodeId, true, 0, 0, rows) == kOk ? static_cast<int64_t>(rows.size())
                                                             : 0;
}

}  // namespace

int sharesToUser(const std::shared_ptr<CloudStore>& store, int64_t userId,
                 std::vector<ShareNode>& rows) {
    rows.clear();
    ShareTable shares(store);
    std::vector<ShareRow> found;
    int result = shares.sharesOf(kMemberUser, userId, found);
    if (result != kOk) {
        return result;
    }
    for (int64_t group : groupsOf(store, userId)) {
        std::vector<ShareRow> ofGroup;
        // A group whose shares cannot be read is left out; the shares found so far are kept.
        if (shares.sharesOf(kMemberGroup, group, ofGroup) == kOk) {
            found.insert(found.end(), ofGroup.begin(), ofGroup.end());
        }
    }
    NodeTable nodes(store);
    // Maps a node to its index in rows. An index stays valid when push_back moves the vector's
    // storage, which a pointer to the row would not.
    std::map<int64_t, size_t> rowOfNode;
    std::map<int64_t, std::string> names;
    for (const ShareRow& share : found) {
        NodeRow node;
        if (share.ownerId == userId || nodes.getNode(share.nodeId, node) != kOk) {
            continue;
        }
        const int64_t shareTime = fileTimeOfMs(share.created);
        auto known = rowOfNode.find(share.nodeId);
        if (known != rowOfNode.end()) {
            // A node shared directly at time 100 and through a group at time 200 gets one row: the
            // second share finds the first one's index, raises shareTime to 200 and adds nothing.
            rows[known->second].shareTime = std::max(rows[known->second].shareTime, shareTime);
            continue;
        }
        ShareNode row;
        row.nodeId = node.id;
        row.nodeType = node.type;
        row.ownerId = node.ownerId;
        row.ownerName = ownerName(*store, node.ownerId, names);
        row.nodeName = win32::toUtf8(node.name);
        row.size = node.size;
        row.shareTime = shareTime;
        row.extraType = win32::toUtf8(node.extraType);
        row.roleName = share.role;
        rowOfNode[node.id] = rows.size();
        rows.push_back(row);
    }
    return kOk;
}

int sharedByUser(const std::shared_ptr<CloudStore>& store, int64_t userId, UserContext* root,
                 std::vector<MyShareNode>& items) {
    items.clear();
    std::vector<int64_t> ids;
    int result = ShareTable(store).sharedNodesOf(userId, ids);
    if (result != kOk) {
        return result;
    }
    NodeTable nodes(store);
    LinkTable links(store);
    for (int64_t id : ids) {
        NodeRow node;
        if (nodes.getNode(id, node) == kOk) {
            MyShareNode item = toItem(node, root);
            item.linkCount = reachableLinks(links, id);
            items.push_back(item);
        }
    }
    return kOk;
}

int linkedByUser(const std::shared_ptr<CloudStore>& store, int64_t userId, UserContext* root,
                 std::vector<MyShareNode>& items) {
    items.clear();
    std::vector<LinkRow> mine;
    LinkTable links(store);
    int result = links.listOfCreator(userId, mine);
    if (result != kOk) {
        return result;
    }
    NodeTable nodes(store);
    std::set<int64_t> seen;
    for (const LinkRow& link : mine) {
        NodeRow node;
        // The insert comes first, so a node that cannot be read is also marked as seen and is not
        // looked up again for its other links. Links to nodes 7, 7 and 9 give two items.
        if (!seen.insert(link.nodeId).second || nodes.getNode(link.nodeId, node) != kOk) {
            continue;
        }
        MyShareNode item = toItem(node, root);
        item.linkCount = reachableLinks(links, link.nodeId);
        items.push_back(item);
    }
    return kOk;
}

}  // namespace stashwell
