// Members of the directory's groups, as the signed-in user may see them.
#include "platform/tomrel/GroupResMgr.h"
#include "platform/tomrel/cloud/Directory.h"
#include "platform/tomrel/internal/ManagerEnv.h"

namespace tomrel {
namespace {

class GroupResMgrImpl : public GroupResMgr {
public:
    explicit GroupResMgrImpl(const ManagerEnv& env) : env_(env) {}

    int listGroupMembers(const GroupNode& group, const std::string& keyword,
                         const std::string& role, PageParam& page, int64_t& total,
                         std::list<ShareUserInfo>& members) override {
        return cloud::Directory(env_.session)
            .listGroupMembers(group, keyword, role, page, total, members);
    }

private:
    ManagerEnv env_;
};

}  // namespace

std::unique_ptr<GroupResMgr> makeGroupResMgr(const ManagerEnv& env) {
    return std::make_unique<GroupResMgrImpl>(env);
}

}  // namespace tomrel
