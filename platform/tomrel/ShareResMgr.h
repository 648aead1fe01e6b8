#pragma once
// Shares, links, link mails and path queries of the context's space. Thread-safe.
#include <cstdint>
#include <list>
#include <map>
#include <string>
#include <vector>

#include "foundation/FileRecords.h"
#include "foundation/PageRecords.h"
#include "foundation/ShareRecords.h"
#include "foundation/UserRecords.h"
#include "platform/tomrel/TomrelRecords.h"

struct GroupButtonItem;  // {node id, wide name}: the interface toolkit's breadcrumb entry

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
    virtual int setSyncStatus(const PathRecord& path, bool set) = 0;
    virtual int exitShare(int64_t userId, int64_t nodeId) = 0;
    virtual int listShareMember(int64_t nodeId, std::vector<ShareNode>& members) = 0;
    virtual int deleteShareMember(int64_t nodeId, const ShareNodeEx& member) = 0;
    virtual int cancelShare(int64_t nodeId) = 0;
    virtual int setShareRole(int64_t nodeId, const std::vector<ShareNodeEx>& members,
                             int32_t nodeType, const std::wstring& nodeName,
                             const std::string& message) = 0;
    virtual int listShareLinks(int64_t nodeId, int32_t offset, int32_t limit,
                               std::vector<ShareLinkNode>& links) = 0;
    virtual int getLinkInfo(int64_t nodeId, const std::string& linkCode, ShareLinkNode& link) = 0;
    virtual int createShareLink(int64_t nodeId, ShareLinkNode& link) = 0;
    virtual int createShareLinkEx(int64_t nodeId, const std::string& accessCodeMode,
                                  ShareLinkNode& link) = 0;
    virtual int setShareLink(int64_t nodeId, const std::string& linkCode,
                             const ShareLinkNodeEx& settings, ShareLinkNode& link) = 0;
    // type "all" with an empty code deletes every link of the node.
    virtual int deleteShareLink(int64_t nodeId, const std::string& linkCode,
                                const std::string& type) = 0;
    virtual int sendEmail(const MailRequest& mail) = 0;
    virtual int getMailMsgInfo(int64_t nodeId, const std::string& kind, MailMsgInfo& info) = 0;
    virtual int setMailMsgInfo(int64_t nodeId, const MailMsgInfo& info) = 0;
    virtual int searchGroups(const std::string& keyword, const std::string& kind, PageParam& page,
                             int64_t& total, std::vector<GroupNode>& groups) = 0;
    virtual int listDomainUsers(const std::string& loginName, std::list<ShareUserInfo>& users,
                                int32_t limit) = 0;
};
