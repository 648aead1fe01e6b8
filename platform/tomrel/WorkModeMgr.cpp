/*
 * Turns the outcome of connecting the session to the configured cloud folder into a mode kept in
 * one atomic, which stays kUninitialised until init or setWorkMode stores another.
 */
#include "platform/tomrel/WorkModeMgr.h"

#include <atomic>

#include "platform/tomrel/ConfigureMgr.h"
#include "platform/tomrel/internal/ProcessManagers.h"

namespace tomrel {
namespace {

// Online while the cloud is open; offline when it cannot be reached. A forced mode wins
// until init decides again.
class WorkModeMgrImpl : public WorkModeMgr {
public:
    WorkModeMgrImpl(std::shared_ptr<Session> session, ConfigureMgr* configure)
        : session_(std::move(session)), configure_(configure) {}

    int init(int* mode) override {
        int result = session_->connect(configure_->getConfigure().cloudFolder);
        mode_ = result == 0 ? kOnline : kOffline;
        if (mode != nullptr) {
            *mode = mode_;
        }
        // An unreachable cloud still gives 0; it shows only in the mode.
        return 0;
    }

    int getWorkMode() override { return mode_; }

    int setWorkMode(int mode) override {
        // Relies on the enumerators running from 0 to 4 without gaps: -1 or 5 is refused and the
        // mode kept.
        if (mode < kOnline || mode > kUninitialised) {
            return -1000;
        }
        mode_ = mode;
        return 0;
    }

private:
    std::shared_ptr<Session> session_;
    // Borrowed, so it must outlive this object.
    ConfigureMgr* configure_;
    std::atomic<int> mode_{kUninitialised};
};

}  // namespace

std::unique_ptr<WorkModeMgr> makeProcessWorkModeMgr(const ManagerEnv& env,
                                                    ConfigureMgr* configure) {
    return std::make_unique<WorkModeMgrImpl>(env.session, configure);
}

}  // namespace tomrel
