// Placeholder until the server-task manager lands: every call fails plainly.
#include "platform/tomrel/RestTaskMgr.h"

#include "platform/tomrel/internal/ManagerEnv.h"

namespace tomrel {
namespace {

class RestTaskMgrImpl : public RestTaskMgr {
public:
    int addRestTask(int64_t, int64_t, std::list<UIFileNode>*, int64_t, int64_t,
                    const std::string&, int) override {
        return kTomrelNotAvailable;
    }
    int getLastError(std::string& errorKey) override {
        errorKey.clear();
        return kTomrelNotAvailable;
    }
};

}  // namespace

std::unique_ptr<RestTaskMgr> makeRestTaskMgr(const ManagerEnv&) {
    return std::make_unique<RestTaskMgrImpl>();
}

}  // namespace tomrel
