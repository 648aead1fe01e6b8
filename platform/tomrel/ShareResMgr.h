#pragma once
// Shares, links, link mails and path queries of the context's space. Thread-safe.
//
// Members and links of a node are listed and changed by its owner or by a member whose
// role carries the link right (editor); a node the user cannot see answers -9009. A link
// code used with another node answers -9009 as well. Member roles are the access roles
// (a file takes viewer, previewer and lister only); link roles previewer, viewer, uploader
// and uploadAndView (no upload role on a file). Mail is not sent: it lands in the cloud's
// outbox (cloud/MailOutbox.h).
//
// Result codes: 0 done; -1000 bad argument (unknown role, member or kind, the owner as a
// member, an access code or validity that breaks the rules) or nobody signed in; -1404 not
// a member; -1008 the node has three links; -2007 no cloud; -9009 node or link gone; -9300
// database error; -9402 no right.
#include <cstdint>
#include <list>
#include <map>
#include <string>
#include <vector>

#include "foundation/FileRecords.h"
#include "foundation/GroupButtonItem.h"
#include "foundation/PageRecords.h"
#include "foundation/ShareRecords.h"
#include "foundation/UserRecords.h"
#include "platform/tomrel/TomrelRecords.h"

class ShareResMgr {
public:
    virtual ~ShareResMgr() = default;

    virtual int getServerConfig(ServerSysConfig& config) = 0;
    // Search of the whole space; paths maps each result's id to its folder's display path.
    virtual int searchNodes(const std::string& keyword, std::list<FILE_DIR_INFO>& nodes,
                            PageParam& page, int64_t& total, bool listView,
                            std::map<int64_t, std::wstring>& paths) = 0;
    // The display path of the folder holding the node.
    virtual int getPathById(const int64_t& id, std::wstring& path) = 0;
    // The folders above the folder, root first.
    virtual int getFolderPath(const int64_t& folderId, std::list<GroupButtonItem>& items) = 0;
    // The folders from the root down to the node.
    virtual int getPathNodes(const int64_t& id, std::list<FILE_DIR_INFO>& folders) = 0;
    // Sets or clears the node's synchronisation mark (flag 8); needs the edit right.
    virtual int setSyncStatus(const PathRecord& path, bool set) = 0;
    // The signed-in user leaves the share of the node. userId names the signed-in user or,
    // as a share owner's context reports it, the node's owner.
    virtual int exitShare(int64_t userId, int64_t nodeId) = 0;
    virtual int listShareMember(int64_t nodeId, std::vector<ShareNode>& members) = 0;
    virtual int deleteShareMember(int64_t nodeId, const ShareNodeEx& member) = 0;
    virtual int cancelShare(int64_t nodeId) = 0;
    // Adds the members in their roles or changes the roles of existing ones (a duplicate
    // entry is ignored); a non-empty message is remembered as the node's share message.
    virtual int setShareRole(int64_t nodeId, const std::vector<ShareNodeEx>& members,
                             int32_t nodeType, const std::wstring& nodeName,
                             const std::string& message) = 0;
    // The node's saved links, newest first; limit 0 means all.
    virtual int listShareLinks(int64_t nodeId, int32_t offset, int32_t limit,
                               std::vector<ShareLinkNode>& links) = 0;
    virtual int getLinkInfo(int64_t nodeId, const std::string& linkCode, ShareLinkNode& link) = 0;
    // A viewer link without code or validity, reachable at once.
    virtual int createShareLink(int64_t nodeId, ShareLinkNode& link) = 0;
    // A link of the mode ("static" or "mail") that is not reachable (nor listed) until its
    // first setShareLink.
    virtual int createShareLinkEx(int64_t nodeId, const std::string& accessCodeMode,
                                  ShareLinkNode& link) = 0;
    // A "mail" code is made by the cloud for the one address of settings.emails and is not
    // answered in plainAccessCode; validity -1 means none.
    virtual int setShareLink(int64_t nodeId, const std::string& linkCode,
                             const ShareLinkNodeEx& settings, ShareLinkNode& link) = 0;
    // type "all" with an empty code deletes every link of the node.
    virtual int deleteShareLink(int64_t nodeId, const std::string& linkCode,
                                const std::string& type) = 0;
    // Queues a link mail; the link (named by mail.link.linkUrl), its code and validity and the
    // file name are taken from the cloud, not from the request. A "mail" code goes only to
    // the link's own address.
    virtual int sendEmail(const MailRequest& mail) = 0;
    // kind "share" or "link": the signed-in user's remembered message for the node.
    virtual int getMailMsgInfo(int64_t nodeId, const std::string& kind, MailMsgInfo& info) = 0;
    virtual int setMailMsgInfo(int64_t nodeId, const MailMsgInfo& info) = 0;
    // Groups the user can see whose name contains the keyword literally.
    virtual int searchGroups(const std::string& keyword, const std::string& kind, PageParam& page,
                             int64_t& total, std::vector<GroupNode>& groups) = 0;
    // Directory users: the account of that login first, then accounts containing the text.
    virtual int listDomainUsers(const std::string& loginName, std::list<ShareUserInfo>& users,
                                int32_t limit) = 0;
};
