#pragma once
// Share members of the embedded cloud: who may reach a node (and everything below it) in
// which role. Every call takes the store's lock itself; callers on any thread may use it.
// Rights are not checked here: the share manager checks them before it calls.
//
// Schema (created through CloudStore::registerSchema):
//   shares (node_id INTEGER NOT NULL, owner_id INTEGER NOT NULL (the node's space),
//          sharer_id INTEGER NOT NULL (the account that added the member),
//          member_type TEXT NOT NULL ("user" or "group"), member_id INTEGER NOT NULL,
//          role TEXT NOT NULL, created INTEGER NOT NULL (ms since 1970),
//          PRIMARY KEY (node_id, member_type, member_id))
//          indexes by member and by owner. A node is shared while it has a row; rows of
//          deleted nodes are never answered (node ids are not reused).
// Roles are the access roles of Roles.h. The table registers the rights source "shares":
// a member (a user, or a group the user belongs to) has the rights of its role on the
// shared node and everything below it.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/tomrel/cloud/CloudStore.h"
#include "platform/tomrel/cloud/NodeTable.h"

namespace tomrel::cloud {

constexpr int kNotMember = -1404;  // the user or group is not a member of that share

constexpr char kMemberUser[] = "user";
constexpr char kMemberGroup[] = "group";

struct ShareRow {
    int64_t nodeId = -1;
    int64_t ownerId = -1;
    int64_t sharerId = -1;
    std::string memberType = kMemberUser;
    int64_t memberId = -1;
    std::string role;
    int64_t created = 0;
};

class ShareTable {
public:
    explicit ShareTable(std::shared_ptr<CloudStore> store) : store_(std::move(store)) {}

    // The members of the node, in the order they were added.
    int listMembers(int64_t nodeId, std::vector<ShareRow>& rows);
    // Adds the members or gives existing ones their new role, in one transaction. `added`
    // receives the rows that are new members.
    int putMembers(const std::vector<ShareRow>& members, std::vector<ShareRow>& added);
    // kNotMember when the member has no row on the node.
    int removeMember(int64_t nodeId, const std::string& memberType, int64_t memberId);
    // Ends the share; `removed` receives the members it had.
    int removeAll(int64_t nodeId, std::vector<ShareRow>& removed);
    // The direct role of a member on one node; kNotMember when none.
    int memberRole(int64_t nodeId, const std::string& memberType, int64_t memberId,
                   std::string& role);
    // The rows naming the member, newest first, of nodes that still exist.
    int sharesOf(const std::string& memberType, int64_t memberId, std::vector<ShareRow>& rows);
    // The ids of the space's nodes that have members, newest share first.
    int sharedNodesOf(int64_t ownerId, std::vector<int64_t>& nodeIds);
    // The union of the rights that shares of the node or of any folder above it give the
    // user, directly or through a group; 0 when none.
    int rightsOf(int64_t userId, const NodeRow& node, int& rights);

private:
    std::shared_ptr<CloudStore> store_;
};

}  // namespace tomrel::cloud
