// Sharing arrives with the sharing part of the cloud; until then every call fails plainly.
#include "platform/tomrel/ShareResMgr.h"
#include "platform/tomrel/internal/ManagerEnv.h"

namespace tomrel {
namespace {

class ShareResMgrImpl : public ShareResMgr {
public:
    int getServerConfig(ServerSysConfig&) override { return kTomrelNotAvailable; }
    int searchNodes(const std::string&, std::list<FILE_DIR_INFO>&, PageParam&, int64_t&, bool,
                    std::map<int64_t, std::wstring>&) override {
        return kTomrelNotAvailable;
    }
    int getPathById(const int64_t&, std::wstring&) override { return kTomrelNotAvailable; }
    int getFolderPath(const int64_t&, std::list<GroupButtonItem>&) override {
        return kTomrelNotAvailable;
    }
    int getPathNodes(const int64_t&, std::list<FILE_DIR_INFO>&) override {
        return kTomrelNotAvailable;
    }
    int setSyncStatus(const PathRecord&, bool) override { return kTomrelNotAvailable; }
    int exitShare(int64_t, int64_t) override { return kTomrelNotAvailable; }
    int listShareMember(int64_t, std::vector<ShareNode>&) override { return kTomrelNotAvailable; }
    int deleteShareMember(int64_t, const ShareNodeEx&) override { return kTomrelNotAvailable; }
    int cancelShare(int64_t) override { return kTomrelNotAvailable; }
    int setShareRole(int64_t, const std::vector<ShareNodeEx>&, int32_t, const std::wstring&,
                     const std::string&) override {
        return kTomrelNotAvailable;
    }
    int listShareLinks(int64_t, int32_t, int32_t, std::vector<ShareLinkNode>&) override {
        return kTomrelNotAvailable;
    }
    int getLinkInfo(int64_t, const std::string&, ShareLinkNode&) override {
        return kTomrelNotAvailable;
    }
    int createShareLink(int64_t, ShareLinkNode&) override { return kTomrelNotAvailable; }
    int createShareLinkEx(int64_t, const std::string&, ShareLinkNode&) override {
        return kTomrelNotAvailable;
    }
    int setShareLink(int64_t, const std::string&, const ShareLinkNodeEx&, ShareLinkNode&) override {
        return kTomrelNotAvailable;
    }
    int deleteShareLink(int64_t, const std::string&, const std::string&) override {
        return kTomrelNotAvailable;
    }
    int sendEmail(const MailRequest&) override { return kTomrelNotAvailable; }
    int getMailMsgInfo(int64_t, const std::string&, MailMsgInfo&) override {
        return kTomrelNotAvailable;
    }
    int setMailMsgInfo(int64_t, const MailMsgInfo&) override { return kTomrelNotAvailable; }
    int searchGroups(const std::string&, const std::string&, PageParam&, int64_t&,
                     std::vector<GroupNode>&) override {
        return kTomrelNotAvailable;
    }
    int listDomainUsers(const std::string&, std::list<ShareUserInfo>&, int32_t) override {
        return kTomrelNotAvailable;
    }
};

}  // namespace

std::unique_ptr<ShareResMgr> makeShareResMgr(const ManagerEnv&) {
    return std::make_unique<ShareResMgrImpl>();
}

}  // namespace tomrel
