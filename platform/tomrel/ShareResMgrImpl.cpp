/*
 * Checks requests against the signed-in user's rights, then reads or changes shares, links, link
 * mails and messages through table objects built for the call. Share, link and message calls on a
 * node go through reachNode, which fills the Actor, loads the node and tests the right; calls on a
 * link code add reachLink, which ties the code to that node. A share change is written first and
 * told to the members afterwards. Path and search queries are passed to the context's file system
 * manager, group and user searches to the Directory. The class holds only env_, so nothing is
 * carried between calls.
 */
#include <algorithm>
#include <set>
#include <utility>

#include "foundation/StrUtil.h"
#include "platform/tomrel/ConfigureMgr.h"
#include "platform/tomrel/ShareResMgr.h"
#include "platform/tomrel/SyncFileSystemMgr.h"
#include "platform/tomrel/cloud/Directory.h"
#include "platform/tomrel/cloud/GroupTable.h"
#include "platform/tomrel/cloud/LinkRules.h"
#include "platform/tomrel/cloud/LinkTable.h"
#include "platform/tomrel/cloud/MailOutbox.h"
#include "platform/tomrel/cloud/MessageTable.h"
#include "platform/tomrel/cloud/NodeTable.h"
#include "platform/tomrel/cloud/Roles.h"
#include "platform/tomrel/cloud/ShareTable.h"
#include "platform/tomrel/cloud/SyncFlag.h"
#include "platform/tomrel/internal/ManagerEnv.h"

namespace tomrel {
namespace {

using cloud::AccountRecord;
using cloud::CloudStore;
using cloud::LinkRow;
using cloud::NodeRow;
using cloud::ShareRow;

constexpr int kNoCloud = -2007;
constexpr int kBadArgument = cloud::kInvalidArgument;
constexpr int kManageRight = SyncFileSystemMgr::kRightLink;
// The seven lowest bits, so reachNode lets a call through on whichever of those rights the user
// holds; used where seeing the node is enough.
constexpr int kAnyRight = 0x7F;
constexpr int64_t kMaxListLimit = 1000;
// The cloud-wide setting that makes clients generate access codes ("1") instead of typing.
constexpr char kGeneratedCodeSetting[] = "link.accessCodeGenerated";

// The signed-in account and the open cloud a call works with.
struct Actor {
    // Null until signedIn() succeeds; reachNode uses that to tell whether the actor is still to be
    // filled.
    std::shared_ptr<CloudStore> store;
    AccountRecord account;
    int64_t id() const { return account.id; }
};

bool isMailKind(const std::string& kind) { return kind == "share" || kind == "link"; }

// A page bound: limit 0 means all, up to kMaxListLimit.
bool boundPage(int64_t offset, int64_t& limit) {
    // A negative bound is refused with limit untouched; otherwise 0 becomes 1000, 50 stays 50 and
    // 5000 is cut to 1000.
    if (offset < 0 || limit < 0) {
        return false;
    }
    limit = limit == 0 ? kMaxListLimit : std::min(limit, kMaxListLimit);
    return true;
}

class ShareResMgrImpl : public ShareResMgr {
public:
    explicit ShareResMgrImpl(const ManagerEnv& env) : env_(env) {}

    int getServerConfig(ServerSysConfig& config) override {
        Actor actor;
        int result = signedIn(actor);
        if (result != 0) {
            return result;
        }
        std::string value;
        result = actor.store->getSetting(kGeneratedCodeSetting, value);
        // A setting without a row is no error, and the flag below is 1 only for the exact text
        // "1".
        if (result != 0 && result != cloud::kNoSuchRow) {
            return result;
        }
        config = ServerSysConfig();
        config.accessCodeGenerated = value == "1" ? 1 : 0;
        return 0;
    }

    int searchNodes(const std::string& keyword, std::list<FILE_DIR_INFO>& nodes, PageParam& page,
                    int64_t& total, bool, std::map<int64_t, std::wstring>& paths) override {
        return files()->searchNodes(keyword, nodes, page, total, &paths);
    }

    int getPathById(const int64_t& id, std::wstring& path) override {
        return files()->getPathById(id, path);
    }

    int getFolderPath(const int64_t& folderId, std::list<GroupButtonItem>& items) override {
        std::list<FILE_DIR_INFO> folders;
        int result = files()->getFolderPath(folderId, folders);
        for (const FILE_DIR_INFO& folder : folders) {
            // Appends to the caller's list without clearing it, and does so for whatever folders
            // came back, also when result is an error.
            items.push_back(GroupButtonItem{folder.id, folder.name});
        }
        return result;
    }

    int getPathNodes(const int64_t& id, std::list<FILE_DIR_INFO>& folders) override {
        return files()->getFolderPath(id, folders);
    }

    int setSyncStatus(const PathRecord& path, bool set) override {
        Actor actor;
        NodeRow node;
        int result = reachNode(path.id, SyncFileSystemMgr::kRightEdit, actor, node);
        // Only path.id is taken from the record; the owner and the rights come from the stored
        // node.
        return result == 0 ? cloud::setSyncFlag(*actor.store, node.id, set) : result;
    }

    int exitShare(int64_t userId, int64_t nodeId) override {
        Actor actor;
        NodeRow node;
        int result = reachNode(nodeId, kAnyRight, actor, node);
        if (result != 0) {
            return result;
        }
        // userId is only checked and does not pick who leaves. With actor 7 and owner 3, both 7
        // and 3 lead to the removal of 7, while 5 is refused.
        if (userId != actor.id() && userId != node.ownerId) {
            return SyncFileSystemMgr::kNoRight;
        }
        // Names the user's own entry; the entry of a group the user belongs to is not removed.
        return cloud::ShareTable(actor.store).removeMember(node.id, cloud::kMemberUser, actor.id());
    }

    int listShareMember(int64_t nodeId, std::vector<ShareNode>& members) override {
        Actor actor;
        NodeRow node;
        int result = reachNode(nodeId, kManageRight, actor, node);
        std::vector<ShareRow> rows;
        if (result == 0) {
            result = cloud::ShareTable(actor.store).listMembers(node.id, rows);
        }
        // Also reached after a failed reachNode, with rows empty and the store perhaps null, which
        // spaceName allows for. Looked up once, since all rows share the node's owner.
        std::string ownerName = spaceName(actor, node.ownerId);
        for (const ShareRow& row : rows) {
            members.push_back(toShareNode(actor, node, ownerName, row));
        }
        return result;
    }

    int deleteShareMember(int64_t nodeId, const ShareNodeEx& member) override {
        Actor actor;
        NodeRow node;
        int result = reachNode(nodeId, kManageRight, actor, node);
        ShareRow row;
        // Tested ahead of resolveMember, which answers an unknown kind and an unknown person with
        // the same code. This way the first gives a bad argument and the second "not a member".
        if (result == 0 && member.type != cloud::kMemberUser &&
            member.type != cloud::kMemberGroup) {
            return kBadArgument;
        }
        // Whoever cannot be found is no member either.
        if (result == 0 && resolveMember(actor, member, row) != 0) {
            return cloud::kNotMember;
        }
        if (result == 0) {
            result =
                cloud::ShareTable(actor.store).removeMember(node.id, row.memberType, row.memberId);
        }
        if (result == 0) {
            tellMembers(actor, node, {row}, cloud::kMessageCancelShare);
        }
        return result;
    }

    int cancelShare(int64_t nodeId) override {
        Actor actor;
        NodeRow node;
        int result = reachNode(nodeId, kManageRight, actor, node);
        std::vector<ShareRow> removed;
        if (result == 0) {
            // The removal itself has to hand back the rows, as they can no longer be listed when
            // the members are told.
            result = cloud::ShareTable(actor.store).removeAll(node.id, removed);
        }
        if (result == 0) {
            tellMembers(actor, node, removed, cloud::kMessageCancelShare);
        }
        return result;
    }

    int setShareRole(int64_t nodeId, const std::vector<ShareNodeEx>& members, int32_t,
                     const std::wstring&, const std::string& message) override {
        Actor actor;
        NodeRow node;
        int result = reachNode(nodeId, kManageRight, actor, node);
        if (result != 0) {
            return result;
        }
        if (members.empty() || message.size() > cloud::kMaxMailMessageBytes) {
            return kBadArgument;
        }
        std::vector<ShareRow> rows;
        // The whole list is checked before anything is written, so one bad entry refuses it all.
        result = memberRows(actor, node, members, rows);
        std::vector<ShareRow> added;
        if (result == 0) {
            // The rows put into added, not the whole of rows, decide who gets a share message
            // below.
            result = cloud::ShareTable(actor.store).putMembers(rows, added);
        }
        // An empty message leaves the one remembered earlier in place.
        if (result == 0 && !message.empty()) {
            result =
                cloud::MailOutbox(actor.store).setMessage(actor.id(), node.id, "share", message);
        }
        if (result == 0) {
            tellMembers(actor, node, added, cloud::kMessageShare);
        }
        return result;
    }

    int listShareLinks(int64_t nodeId, int32_t offset, int32_t limit,
                       std::vector<ShareLinkNode>& links) override {
        // A 64-bit copy, since boundPage writes the effective limit back through its reference.
        int64_t bounded = limit;
        if (!boundPage(offset, bounded)) {
            return kBadArgument;
        }
        Actor actor;
        NodeRow node;
        int result = reachNode(nodeId, kManageRight, actor, node);
        std::vector<LinkRow> rows;
        if (result == 0) {
            result = cloud::LinkTable(actor.store).listOfNode(node.id, true, offset, bounded, rows);
        }
        for (const LinkRow& row : rows) {
            links.push_back(toLinkNode(row));
        }
        return result;
    }

    int getLinkInfo(int64_t nodeId, const std::string& linkCode, ShareLinkNode& link) override {
        Actor actor;
        LinkRow row;
        int result = reachLink(nodeId, linkCode, actor, row);
        if (result == 0) {
            link = toLinkNode(row);
        }
        return result;
    }

    int createShareLink(int64_t nodeId, ShareLinkNode& link) override {
        return createLink(nodeId, "static", true, link);
    }

    int createShareLinkEx(int64_t nodeId, const std::string& accessCodeMode,
                          ShareLinkNode& link) override {
        if (accessCodeMode != "static" && accessCodeMode != "mail") {
            return kBadArgument;
        }
        // Created unreachable; setShareLink sets the flag when it stores valid settings.
        return createLink(nodeId, accessCodeMode, false, link);
    }

    int setShareLink(int64_t nodeId, const std::string& linkCode, const ShareLinkNodeEx& settings,
                     ShareLinkNode& link) override {
        Actor actor;
        LinkRow row;
        int result = reachLink(nodeId, linkCode, actor, row);
        NodeRow node;
        if (result == 0) {
            // reachLink keeps the node it loaded to itself, so it is read again here for its type,
            // because the allowed link roles depend on whether it is a file.
            result = cloud::NodeTable(actor.store).getNode(row.nodeId, node);
        }
        if (result == 0) {
            // Works on the local row: a refused setting returns before update, and the stored link
            // stays as it was.
            result = applySettings(settings, node.type == 1, row);
        }
        if (result == 0) {
            row.reachable = true;
            result = cloud::LinkTable(actor.store).update(row);
        }
        if (result == 0) {
            link = toLinkNode(row);
        }
        return result;
    }

    int deleteShareLink(int64_t nodeId, const std::string& linkCode,
                        const std::string& type) override {
        // Both conditions are needed to delete every link. "all" together with a code removes just
        // that link, and an empty code with another type ends in reachLink as a missing link.
        if (type == "all" && linkCode.empty()) {
            Actor actor;
            NodeRow node;
            int result = reachNode(nodeId, kManageRight, actor, node);
            int removed = 0;
            return result == 0 ? cloud::LinkTable(actor.store).removeOfNode(node.id, removed)
                               : result;
        }
        Actor actor;
        LinkRow row;
        int result = reachLink(nodeId, linkCode, actor, row);
        return result == 0 ? cloud::LinkTable(actor.store).remove(row.code) : result;
    }

    int sendEmail(const MailRequest& mail) override {
        if (mail.type != "link" || !cloud::isValidMailAddress(mail.recipient) ||
            mail.link.message.size() > cloud::kMaxMailMessageBytes) {
            return kBadArgument;
        }
        Actor actor;
        int result = signedIn(actor);
        LinkRow row;
        if (result == 0) {
            // The address in the request serves only to find the code. What is posted comes from
            // the link row, the node and the account, apart from the recipient and the message.
            result = cloud::LinkTable(actor.store).get(cloud::linkCodeOf(mail.link.linkUrl), row);
        }
        NodeRow node;
        if (result == 0) {
            // The link row, not the request, says which node the right is tested on. The actor
            // already has its store, so reachNode does not fill it again.
            result = reachNode(row.nodeId, kManageRight, actor, node);
        }
        // A link still waiting for its first setShareLink is answered as missing, but only after
        // the rights test.
        if (result == 0 && !row.reachable) {
            return cloud::kLinkMissing;
        }
        if (result != 0) {
            return result;
        }
        cloud::OutboxMail outbox;
        outbox.senderId = actor.id();
        outbox.senderName = actor.account.login;
        outbox.recipient = mail.recipient;
        outbox.nodeId = node.id;
        outbox.fileName = wideToUtf8(node.name);
        outbox.message = mail.link.message;
        outbox.linkUrl = addressOf(row.code);
        // A dynamic code belongs to the one address it was made for.
        bool codeGoes = row.accessMode != "mail" || row.email == mail.recipient;
        // For another recipient than the code's own, the mail is still posted, with an empty code.
        // A static code goes to whoever is named.
        outbox.accessCode = codeGoes ? row.accessCode : std::string();
        outbox.effectiveAt = row.effectiveAt;
        outbox.expireAt = row.expireAt;
        return cloud::MailOutbox(actor.store).post(outbox);
    }

    int getMailMsgInfo(int64_t nodeId, const std::string& kind, MailMsgInfo& info) override {
        if (!isMailKind(kind)) {
            return kBadArgument;
        }
        Actor actor;
        NodeRow node;
        // Reading needs no more than sight of the node, whereas setMailMsgInfo asks for the link
        // right. The message is looked up by user, node and kind, so two users of one node do not
        // see each other's.
        int result = reachNode(nodeId, kAnyRight, actor, node);
        std::string message;
        if (result == 0) {
            result = cloud::MailOutbox(actor.store).getMessage(actor.id(), node.id, kind, message);
        }
        if (result == 0) {
            info = MailMsgInfo();
            info.userId = actor.id();
            info.type = kind;
            info.nodeId = node.id;
            info.message = message;
        }
        return result;
    }

    int setMailMsgInfo(int64_t nodeId, const MailMsgInfo& info) override {
        if (!isMailKind(info.type)) {
            return kBadArgument;
        }
        Actor actor;
        NodeRow node;
        int result = reachNode(nodeId, kManageRight, actor, node);
        // The user and node ids inside info are ignored in favour of the signed-in user and the
        // checked node.
        return result == 0 ? cloud::MailOutbox(actor.store)
                                 .setMessage(actor.id(), node.id, info.type, info.message)
                           : result;
    }

    int searchGroups(const std::string& keyword, const std::string& kind, PageParam& page,
                     int64_t& total, std::vector<GroupNode>& groups) override {
        // Directory works from the session itself, so this call and listDomainUsers fill no Actor.
        return cloud::Directory(env_.session).searchGroups(keyword, kind, page, total, groups);
    }

    int listDomainUsers(const std::string& loginName, std::list<ShareUserInfo>& users,
                        int32_t limit) override {
        return cloud::Directory(env_.session).listDomainUsers(loginName, users, limit);
    }

private:
    SyncFileSystemMgr* files() { return env_.context->getSyncFileSystemMgr(); }

    // The store is checked before the account is read, so without a cloud the actor keeps a null
    // store and still counts as not signed in.
    int signedIn(Actor& actor) {
        if (!env_.session || !env_.session->signedIn()) {
            return kBadArgument;
        }
        actor.store = env_.session->cloud();
        if (!actor.store) {
            return kNoCloud;
        }
        actor.account = env_.session->account();
        return 0;
    }

    // The node (never a space's root) with one of the `needed` rights; a node the user
    // cannot see at all is answered as gone.
    int reachNode(int64_t nodeId, int needed, Actor& actor, NodeRow& node) {
        int result = actor.store ? 0 : signedIn(actor);
        if (result != 0) {
            return result;
        }
        // Id 0 stands for a space's root, which has no node row of its own.
        if (nodeId <= 0) {
            return kBadArgument;
        }
        cloud::NodeTable table(actor.store);
        result = table.getNode(nodeId, node);
        if (result != 0) {
            return result;
        }
        int rights = table.rightsOf(actor.id(), node.ownerId, &node);
        // This test must come before the one for the needed right: a user with no rights gets
        // kNodeMissing, while one who sees the node but lacks the right gets kNoRight. If needed
        // has several bits, one match is enough.
        if (rights <= 0) {
            return SyncFileSystemMgr::kNodeMissing;
        }
        return (rights & needed) != 0 ? 0 : int(SyncFileSystemMgr::kNoRight);
    }

    // The link of that code on that node, for a user who may manage the node's links.
    int reachLink(int64_t nodeId, const std::string& code, Actor& actor, LinkRow& row) {
        NodeRow node;
        int result = reachNode(nodeId, kManageRight, actor, node);
        if (result == 0) {
            result = code.empty() ? int(cloud::kLinkMissing)
                                  : cloud::LinkTable(actor.store).get(code, row);
        }
        // The row is found by its code alone, so the node must be compared here; otherwise the
        // link right on one node would open the links of another.
        if (result == 0 && row.nodeId != node.id) {
            return cloud::kLinkMissing;
        }
        return result;
    }

    int createLink(int64_t nodeId, const std::string& mode, bool reachable, ShareLinkNode& link) {
        Actor actor;
        NodeRow node;
        int result = reachNode(nodeId, kManageRight, actor, node);
        if (result != 0) {
            return result;
        }
        LinkRow row;
        row.nodeId = node.id;
        // Owner and creator differ when a member with the link right makes the link.
        row.ownerId = node.ownerId;
        row.creatorId = actor.id();
        row.role = "viewer";
        row.accessMode = mode;
        row.createdAt = cloud::fileTimeOfMs(CloudStore::now());
        row.reachable = reachable;
        // The row goes in without a code, and toLinkNode reads the code from it afterwards, so
        // filling it in is left to create.
        result = cloud::LinkTable(actor.store).create(row);
        if (result == 0) {
            link = toLinkNode(row);
        }
        return result;
    }

    // Checks the settings against the link rules and writes them into the row.
    int applySettings(const ShareLinkNodeEx& settings, bool forFile, LinkRow& row) {
        // An empty mode keeps the link's present one.
        std::string mode =
            settings.accessCodeMode.empty() ? row.accessMode : settings.accessCodeMode;
        // Copies, because normaliseValidity may adjust the times in place and settings is const.
        int64_t effectiveAt = settings.effectiveAt;
        int64_t expireAt = settings.expireAt;
        if (!cloud::isLinkRole(settings.role, forFile) ||
            !cloud::normaliseValidity(effectiveAt, expireAt,
                                      cloud::fileTimeOfMs(CloudStore::now()))) {
            return kBadArgument;
        }
        if (mode == "static") {
            if (!cloud::isValidAccessCode(settings.plainAccessCode)) {
                return kBadArgument;
            }
            row.accessCode = settings.plainAccessCode;
            // Drops the address of a former mail code, so the row does not pair it with a typed
            // code.
            row.email.clear();
        } else if (mode == "mail") {
            std::string address;
            if (!cloud::singleMailAddress(settings.emails, address)) {
                return kBadArgument;
            }
            // A code already mailed to the same address stays valid.
            if (row.accessMode != "mail" || row.email != address || row.accessCode.empty()) {
                // Going from static to mail for address A makes a code, saving again for A keeps
                // it, and changing to address B makes a new one, so a code is not carried over to
                // another address.
                row.accessCode = wideToUtf8(generateAccessCode());
                if (row.accessCode.empty()) {
                    return cloud::kFailure;
                }
            }
            row.email = address;
        } else {
            return kBadArgument;
        }
        row.accessMode = mode;
        row.role = settings.role;
        row.effectiveAt = effectiveAt;
        row.expireAt = expireAt;
        return 0;
    }

    // The members an entry list names, checked: known users or groups, roles fitting the
    // node, never the node's owner; later duplicates dropped.
    int memberRows(const Actor& actor, const NodeRow& node, const std::vector<ShareNodeEx>& members,
                   std::vector<ShareRow>& rows) {
        std::set<std::pair<std::string, int64_t>> seen;
        for (const ShareNodeEx& member : members) {
            ShareRow row;
            int result = resolveMember(actor, member, row);
            if (result != 0) {
                return result;
            }
            bool forFile = node.type == 1;
            bool roleFits =
                forFile ? cloud::isFileAccessRole(member.role) : cloud::isAccessRole(member.role);
            // Only a direct user entry can name the owner; a group that contains the owner is
            // accepted.
            bool isOwner = row.memberType == cloud::kMemberUser && row.memberId == node.ownerId;
            if (!roleFits || isOwner) {
                return kBadArgument;
            }
            // Keyed by kind and resolved id: user 7 named once by id and once by login counts as
            // one, while group 7 is separate. The first entry's role wins. Since the checks above
            // run first, even a later duplicate with a bad role refuses the whole list.
            if (!seen.insert({row.memberType, row.memberId}).second) {
                continue;
            }
            row.nodeId = node.id;
            row.ownerId = node.ownerId;
            row.sharerId = actor.id();
            row.role = member.role;
            row.created = CloudStore::now();
            rows.push_back(row);
        }
        return 0;
    }

    // The user (by id, else by login) or group an entry names.
    int resolveMember(const Actor& actor, const ShareNodeEx& member, ShareRow& row) {
        row.memberType = member.type;
        if (member.type == cloud::kMemberGroup) {
            cloud::GroupRow group;
            if (member.id <= 0 || cloud::GroupTable(actor.store).get(member.id, group) != 0) {
                return kBadArgument;
            }
            row.memberId = group.id;
            return 0;
        }
        if (member.type != cloud::kMemberUser) {
            return kBadArgument;
        }
        AccountRecord account;
        // A positive id wins and the name is then not looked at; without one the name is looked up
        // as a login, and with neither the entry is bad.
        int result = member.id > 0         ? actor.store->getAccount(member.id, account)
                     : member.name.empty() ? int(kBadArgument)
                                           : actor.store->findAccount(member.name, account);
        // A failed lookup becomes a bad argument whatever its cause; deleteShareMember turns that
        // into "not a member".
        if (result != 0) {
            return kBadArgument;
        }
        row.memberId = account.id;
        return 0;
    }

    // Posts a share or cancel-share message to each user the rows reach (a group's members
    // one by one), never to the actor. A message that cannot be written loses nothing of
    // the change itself.
    void tellMembers(const Actor& actor, const NodeRow& node, const std::vector<ShareRow>& rows,
                     cloud::MessageKind kind) {
        // A set, so a user reached both directly and through a group, or through two groups, gets
        // one message.
        std::set<int64_t> receivers;
        for (const ShareRow& row : rows) {
            if (row.memberType == cloud::kMemberUser) {
                receivers.insert(row.memberId);
                continue;
            }
            PageParam all;
            all.limit = 0;
            int64_t total = 0;
            std::vector<cloud::GroupMemberRow> members;
            // The membership is read at the time of telling, so the message goes to those who are
            // in the group at that moment.
            cloud::GroupTable(actor.store)
                .listMembers(row.memberId, "", "all", all, members, total);
            for (const cloud::GroupMemberRow& member : members) {
                receivers.insert(member.account.id);
            }
        }
        receivers.erase(actor.id());
        // The owner is left out too: when a member with the link right changes the share, neither
        // that member nor the owner gets a message.
        receivers.erase(node.ownerId);
        for (int64_t receiver : receivers) {
            cloud::MessageRow message;
            message.receiverId = receiver;
            message.senderId = actor.id();
            message.senderName = actor.account.login;
            message.kind = kind;
            message.nodeId = node.id;
            message.nodeName = wideToUtf8(node.name);
            message.nodeType = node.type;
            cloud::postMessage(*actor.store, message);
        }
    }

    ShareNode toShareNode(const Actor& actor, const NodeRow& node, const std::string& ownerName,
                          const ShareRow& row) {
        ShareNode member;
        member.nodeId = node.id;
        member.nodeType = node.type;
        member.ownerId = node.ownerId;
        member.ownerName = ownerName;
        member.sharedUserId = row.memberId;
        member.sharedUserType = row.memberType;
        member.nodeName = wideToUtf8(node.name);
        member.roleName = row.role;
        member.size = node.size;
        member.shareTime = cloud::fileTimeOfMs(row.created);
        member.extraType = wideToUtf8(node.extraType);
        if (row.memberType == cloud::kMemberGroup) {
            cloud::GroupRow group;
            // If the group here, or the account further down, cannot be read, the name fields stay
            // at their defaults and the member is still listed.
            if (cloud::GroupTable(actor.store).get(row.memberId, group) == 0) {
                member.sharedUserName = group.name;
                member.sharedUserLoginName = group.name;
                member.sharedDepartment = group.description;
            }
            return member;
        }
        AccountRecord account;
        if (actor.store->getAccount(row.memberId, account) == 0) {
            member.sharedUserName = displayNameOf(account);
            member.sharedUserLoginName = account.login;
            member.sharedDepartment = account.department;
        }
        return member;
    }

    // The login of an account space; empty for a team space.
    std::string spaceName(const Actor& actor, int64_t spaceId) {
        AccountRecord owner;
        // The null test serves listShareMember, which calls this even when signing in failed.
        if (actor.store && actor.store->getAccount(spaceId, owner) == 0) {
            return owner.login;
        }
        return std::string();
    }

    ShareLinkNode toLinkNode(const LinkRow& row) {
        ShareLinkNode link;
        link.linkCode = row.code;
        link.url = addressOf(row.code);
        link.accessCodeMode = row.accessMode;
        if (row.accessMode == "mail") {
            // A mail link that has not been through setShareLink has no address yet, so the list
            // stays empty.
            if (!row.email.empty()) {
                link.emails.push_back(row.email);
            }
        } else {
            link.plainAccessCode = row.accessCode;
        }
        link.effectiveAt = row.effectiveAt;
        link.expireAt = row.expireAt;
        link.createdAt = row.createdAt;
        link.role = row.role;
        return link;
    }

    std::string addressOf(const std::string& code) {
        // The address is put together from the current configuration and not kept in the row, so a
        // changed server address shows in older links too.
        std::wstring server = env_.context->getConfigureMgr()->getConfigure().serverAddress;
        return cloud::linkAddress(wideToUtf8(server), code);
    }

    static std::string displayNameOf(const AccountRecord& account) {
        // Falls back to the login, so an account without a display name still shows a name in the
        // member list.
        return account.displayName.empty() ? account.login : account.displayName;
    }

    ManagerEnv env_;
};

}  // namespace

// The manager keeps its own copy of env and asks the context for other managers when a call needs
// them.
std::unique_ptr<ShareResMgr> makeShareResMgr(const ManagerEnv& env) {
    return std::make_unique<ShareResMgrImpl>(env);
}

}  // namespace tomrel
