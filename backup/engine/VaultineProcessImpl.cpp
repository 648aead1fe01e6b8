#include "backup/engine/VaultineProcessImpl.h"

#include <boost/chrono.hpp>
#include <exception>
#include <map>
#include <set>

#include "backup/engine/VaultineTransTask.h"
#include "backup/storage/VaultineDbMgr.h"
#include "backup/storage/VaultineLocalDb.h"
#include "backup/storage/VaultineTaskDb.h"
#include "backup/storage/VaultineTaskInfo.h"
#include "foundation/LogAssist.h"
#include "foundation/LogTrace.h"
#include "platform/tomrel/AsyncTaskMgr.h"
#include "platform/tomrel/UserContext.h"

namespace {

const char kModule[] = "VaultineProcess";
const int kFailedItems = 16;

void sleepFor(unsigned ms) { boost::this_thread::sleep_for(boost::chrono::milliseconds(ms)); }

bool sameNode(const VaultineLocalNode& a, const VaultineLocalNode& b) {
    return a.local_id == b.local_id && a.op_type == b.op_type && a.path == b.path;
}

}  // namespace

VaultineProcess* createProcess(UserContext* ctx, VaultineNodeExecutor executor,
                               VaultineTaskStateReader taskState, VaultineFeederWait wait) {
    return new VaultineProcessImpl(ctx, std::move(executor), std::move(taskState), std::move(wait));
}

VaultineProcessImpl::VaultineProcessImpl(UserContext* ctx, VaultineNodeExecutor executor,
                                         VaultineTaskStateReader taskState, VaultineFeederWait wait)
    : userContext_(ctx),
      executor_(std::move(executor)),
      taskDb_(VaultineDbMgr::getInstance(ctx)->getTaskDb()),
      taskState_(std::move(taskState)),
      wait_(wait ? std::move(wait) : VaultineFeederWait(sleepFor)) {
    if (!executor_) {
        ownExecutor_.reset(createLocalFile(ctx));
        VaultineLocalFile* own = ownExecutor_.get();
        executor_ = [own](VaultineLocalDb* db, VaultineLocalNode& node) {
            return own->backup(db, node);
        };
    }
}

// The feeder thread, the last member, stops and is joined before the rest goes.
VaultineProcessImpl::~VaultineProcessImpl() = default;

int VaultineProcessImpl::stop(bool noWait) {
    TraceObject trace(kModule, "stop");
    feederThread_.stop(noWait);
    return 0;
}

int VaultineProcessImpl::start(bool restart) {
    TraceObject trace(kModule, "start");
    feederThread_.start([this, restart] { processDiff(restart); });
    return 0;
}

bool VaultineProcessImpl::isRunning() { return feederThread_.isRunning(); }

void VaultineProcessImpl::processDiff(bool restart) {
    TraceObject trace(kModule, restart ? "processDiff 1" : "processDiff 0");
    try {
        if (waitForSelection()) {
            bool hasFailed = false;
            prepareGroup(restart, hasFailed);
            Attempts attempts;
            for (;;) {
                const Pass pass = feedVolumes(restart, hasFailed, attempts);
                restart = false;
                if (!taskRunning()) break;
                wait_(pass.stalled && !pass.moved ? kIdlePassWaitMs : kPassWaitMs);
            }
            firstRun_ = false;
        }
    } catch (const boost::thread_interrupted&) {
        CLogAssist::WriteLog("VaultineProcessImpl::processDiff", __LINE__, kModule, LOG_EVENT, -100,
                             "vaultine proccess diff thread interrupted.");
        firstRun_ = false;
    } catch (const std::exception& e) {
        // Ends the thread instead of the process; the next start feeds again.
        CLogAssist::WriteLog("VaultineProcessImpl::processDiff", __LINE__, kModule, LOG_ERROR, -1,
                             "vaultine process diff thread failed: %s", e.what());
    }
}

bool VaultineProcessImpl::waitForSelection() {
    for (;;) {
        VaultineTaskDbNode row;
        if (taskDb_->getNode(row) != 0) return false;
        wait_(kFilterWaitMs);
        // The scan controller has yet to apply a change of the selection.
        if (!row.is_filter_change) return true;
    }
}

void VaultineProcessImpl::prepareGroup(bool& restart, bool& hasFailed) {
    AsyncTaskMgr* transfers = userContext_ ? userContext_->getAsyncTaskMgr() : nullptr;
    if (!transfers) {
        restart = restart || firstRun_;
        return;
    }
    hasFailed = transfers->getGroupTaskCount(Vaultine::kUploadGroup, kFailedItems) > 0;
    if (firstRun_) {
        transfers->initGroup(Vaultine::kUploadGroup, userContext_->getId(),
                             Vaultine::kBackupTaskType);
        restart = true;
        resumeLostUploads(*transfers);
        transfers->resumeTask(Vaultine::kUploadGroup);
    } else if (restart) {
        transfers->resumeTask(Vaultine::kUploadGroup);
    }
}

// Only this thread queues uploads, so a file marked as uploading whose path the group does
// not hold (read first) never had its upload queued: nothing would ever answer it.
void VaultineProcessImpl::resumeLostUploads(AsyncTaskMgr& transfers) {
    std::set<std::wstring> queued;
    if (transfers.getGroupPaths(Vaultine::kUploadGroup, queued) != 0) return;
    std::map<std::wstring, int64_t> volumes;
    taskDb_->getVolumeInfo(volumes);
    for (const auto& volume : volumes) {
        VaultineDbMgr::getInstance(userContext_)->getLocalDb(volume.first)->resumeLostUploads(queued);
    }
}

VaultineProcessImpl::Pass VaultineProcessImpl::feedVolumes(bool restart, bool hasFailed,
                                                           Attempts& attempts) {
    std::map<std::wstring, int64_t> volumes;
    taskDb_->getVolumeInfo(volumes);
    Pass pass;
    for (const auto& volume : volumes) {
        VaultineLocalDb* db = VaultineDbMgr::getInstance(userContext_)->getLocalDb(volume.first);
        if (restart) db->resumeError(hasFailed, firstRun_);
        feedVolume(volume.first, db, attempts, pass);
    }
    return pass;
}

void VaultineProcessImpl::feedVolume(const std::wstring& volume, VaultineLocalDb* db,
                                     Attempts& attempts, Pass& pass) {
    VaultineLocalNode handled;
    bool haveHandled = false;
    for (;;) {
        boost::this_thread::interruption_point();
        VaultineLocalNode node;
        const bool found = db->getNextNode(node) == 0;
        if (haveHandled && found && sameNode(node, handled)) {
            // The executor left it as it was: try it again on a later pass, not at once.
            if (!countUnchanged(volume, db, node, attempts)) {
                pass.stalled = true;
                return;
            }
            pass.moved = true;
            haveHandled = false;
            continue;
        }
        if (haveHandled) {
            attempts.erase({volume, handled.local_id});
            pass.moved = true;
        }
        if (!found) return;
        handled = node;
        haveHandled = true;
        executor_(db, node);
    }
}

bool VaultineProcessImpl::countUnchanged(const std::wstring& volume, VaultineLocalDb* db,
                                         VaultineLocalNode node, Attempts& attempts) {
    int& count = attempts[{volume, node.local_id}];
    if (++count < kMaxSubmitAttempts || node.local_id == -1) return false;
    attempts.erase({volume, node.local_id});
    node.error_code = kSubmitFailed;
    CLogAssist::WriteLog("VaultineProcessImpl::countUnchanged", __LINE__, kModule, LOG_ERROR,
                         kSubmitFailed, "node %lld op %d was not taken on %d times; failed.",
                         static_cast<long long>(node.local_id), node.op_type, kMaxSubmitAttempts);
    return db->updateExInfo(node) == 0;
}

bool VaultineProcessImpl::taskRunning() {
    return taskState_ && taskState_() == VAULTINE_TASK_RUNNING;
}
