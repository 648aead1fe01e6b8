#include "backup/engine/VaultineProgressImpl.h"

#include <cmath>
#include <limits>

#include "backup/engine/VaultineLiveTaskInfo.h"
#include "backup/engine/VaultineNotify.h"
#include "backup/engine/VaultineTransTask.h"
#include "backup/storage/VaultineDbMgr.h"
#include "backup/storage/VaultineLocalDb.h"
#include "backup/storage/VaultineTaskDb.h"
#include "backup/storage/VaultineUtility.h"
#include "foundation/LogAssist.h"
#include "platform/tomrel/AsyncTaskMgr.h"
#include "platform/tomrel/PathMgr.h"
#include "platform/tomrel/SyncFileSystemMgr.h"
#include "platform/tomrel/UserContext.h"

namespace {

const char kModule[] = "VaultineMgr";
const int64_t kMaxBytesPerSecond = 10485760;
const int64_t kMaxAverageSize = 1048576;
const int64_t kRunTimeWriteSeconds = 60;

using Wide = __int128;

// The estimates multiply sizes by seconds; a product past int64 means "very long".
int64_t saturate(Wide value) {
    const Wide top = std::numeric_limits<int64_t>::max();
    const Wide bottom = std::numeric_limits<int64_t>::min();
    return static_cast<int64_t>(value > top ? top : (value < bottom ? bottom : value));
}

// a * b * c / d, truncated and held within int64. Products that even 128 bits cannot hold
// (only from absurd run times) are taken in floating point.
int64_t scaled(int64_t a, int64_t b, int64_t c, Wide d) {
    const long double approx = static_cast<long double>(a) * b * c;
    if (std::fabs(approx) < 0x1p125L) return saturate(static_cast<Wide>(a) * b * c / d);
    const long double result = approx / static_cast<long double>(d);
    if (result >= 0x1p63L) return std::numeric_limits<int64_t>::max();
    if (result <= -0x1p63L) return std::numeric_limits<int64_t>::min();
    return static_cast<int64_t>(result);
}

int64_t clampAverage(int64_t value) {
    if (value == 0) return 1;
    return value > kMaxAverageSize ? kMaxAverageSize : value;
}

void appendField(std::string& text, const char* name, int64_t value) {
    text += name;
    text += std::to_string(value);
    text += ",";
}

}  // namespace

VaultineProgress::~VaultineProgress() = default;

std::unique_ptr<VaultineProgress> VaultineProgress::create(UserContext* ctx,
                                                           VaultineLiveTaskInfo* record) {
    return std::make_unique<VaultineProgressImpl>(ctx, record);
}

VaultineProgressImpl::VaultineProgressImpl(UserContext* ctx, VaultineLiveTaskInfo* record)
    : ctx_(ctx), record_(record) {}

VaultineDbMgr* VaultineProgressImpl::dbs() { return VaultineDbMgr::getInstance(ctx_); }

VaultineTaskInfo VaultineProgressImpl::sumVolumes(std::map<std::wstring, int64_t>& volumes,
                                                  bool recount) {
    VaultineTaskInfo sum;
    dbs()->getTaskDb()->getVolumeInfo(volumes);
    for (const auto& volume : volumes) {
        VaultineTaskInfo one;
        dbs()->getLocalDb(volume.first)->getTaskInfo(one, recount);
        sum.totalCount += one.totalCount;
        sum.runCount += one.runCount;
        sum.leftCount += one.leftCount;
        sum.failedCount += one.failedCount;
        sum.totalSize += one.totalSize;
        sum.runSize += one.runSize;
        sum.leftSize += one.leftSize;
    }
    return sum;
}

std::wstring VaultineProgressImpl::remoteRootName(int64_t remoteId) {
    SyncFileSystemMgr* files = ctx_ ? ctx_->getSyncFileSystemMgr() : nullptr;
    PathMgr* paths = ctx_ ? ctx_->getPathMgr() : nullptr;
    if (!files || !paths) return L"";
    PathRecord path = paths->makePath();
    path.id = remoteId;
    FILE_DIR_INFO info;
    if (files->getNodeInfo(path, info, 3) != 0) return L"";
    return info.name;
}

void VaultineProgressImpl::loadTaskInfo() {
    VaultineTaskDbNode row;
    dbs()->getTaskDb()->getNode(row);
    const std::wstring rootName = remoteRootName(row.remote_id);
    std::map<std::wstring, int64_t> volumes;
    const VaultineTaskInfo sum = sumVolumes(volumes, true);
    const int64_t now = Vaultine::currentTimeSeconds();
    record_->update([&](VaultineTaskInfo& info) {
        info.state = row.status;
        info.remoteId = row.remote_id;
        info.rootPath = rootName;
        info.curRunTime = row.cur_run_time;
        info.curStartTime = row.cur_start_time;
        info.dayNumber = static_cast<int32_t>((now - row.first_start_time) / 86400 + 1);
        info.totalCount = sum.totalCount;
        info.runCount = sum.runCount;
        info.leftCount = sum.leftCount;
        info.failedCount = sum.failedCount;
        info.totalSize = sum.totalSize;
        info.runSize = sum.runSize;
        info.leftSize = sum.leftSize;
        info.leftTime = -1;
        info.transferringSize = 0;
        info.curPath.clear();
    });
    timeInfos_.clear();
}

void VaultineProgressImpl::startRunTime() {
    runStartTime_ = Vaultine::currentTimeSeconds();
    runTimeCounted_ = 0;
}

void VaultineProgressImpl::stopRunTime() {
    runStartTime_ = -1;
    runTimeCounted_ = 0;
}

void VaultineProgressImpl::flushRunTime(bool force) {
    // Without a run there is no stretch to count (the start would be -1).
    if (runStartTime_ == -1) return;
    const int64_t now = Vaultine::currentTimeSeconds();
    const int64_t elapsed = now - runStartTime_;
    const int64_t added = elapsed - runTimeCounted_;
    record_->update([&](VaultineTaskInfo& info) { info.curRunTime += added; });
    runTimeCounted_ = elapsed;
    if (elapsed > kRunTimeWriteSeconds || force) {
        runStartTime_ = now;
        runTimeCounted_ = 0;
        dbs()->getTaskDb()->addRunTime(elapsed);
    }
}

void VaultineProgressImpl::fillRootPathIfEmpty() {
    if (!record_->snapshot().rootPath.empty()) return;
    VaultineTaskDbNode row;
    dbs()->getTaskDb()->getNode(row);
    const std::wstring rootName = remoteRootName(row.remote_id);
    record_->update([&](VaultineTaskInfo& info) {
        info.remoteId = row.remote_id;
        info.rootPath = rootName;
    });
}

void VaultineProgressImpl::flushTaskInfo() {
    flushRunTime(false);
    fillRootPathIfEmpty();
    std::map<std::wstring, int64_t> volumes;
    const VaultineTaskInfo sum = sumVolumes(volumes, recount_);
    record_->update([&](VaultineTaskInfo& info) {
        info.totalSize = sum.totalSize;
        info.totalCount = sum.totalCount;
        info.leftCount = sum.leftCount;
        info.failedCount = sum.failedCount;
        info.runCount = sum.runCount;
        info.runSize = sum.runSize;
        const int64_t left = sum.leftSize - info.transferringSize;
        info.leftSize = left < 0 ? 0 : left;
    });
    std::string text;
    updateStatistics(volumes, text);
    text += "leftTime:" + std::to_string(record_->snapshot().leftTime);
    CLogAssist::WriteLog("VaultineMgrImpl::flushTaskInfo", __LINE__, kModule, LOG_TRACE, 0, "%s",
                         text.c_str());
    Vaultine::notifyBackupStateChanged(ctx_);
}

int VaultineProgressImpl::waitingUploads() {
    AsyncTaskMgr* transfers = ctx_ ? ctx_->getAsyncTaskMgr() : nullptr;
    return transfers ? transfers->getGroupTaskCount(Vaultine::kUploadGroup, 1) : 0;
}

void VaultineProgressImpl::resumeUploads(const std::map<std::wstring, int64_t>& volumes) {
    for (const auto& volume : volumes) dbs()->getLocalDb(volume.first)->resumeUpload();
}

void VaultineProgressImpl::updateStatistics(const std::map<std::wstring, int64_t>& volumes,
                                            std::string& text) {
    const VaultineTaskInfo info = record_->snapshot();
    VaultineTimeInfo now;
    now.transCnt = info.totalCount - info.leftCount;
    now.transSize = info.totalSize - info.leftSize;
    now.curRunTime = info.curRunTime;
    appendField(text, "curRunTime:", now.curRunTime);
    appendField(text, "transCnt:", now.transCnt);
    appendField(text, "transSize:", now.transSize);

    int64_t noChangeTime = 0;
    for (auto sample = timeInfos_.rbegin(); sample != timeInfos_.rend(); ++sample) {
        if (sample->transCnt != now.transCnt || sample->transSize != now.transSize) break;
        noChangeTime = now.curRunTime - sample->curRunTime;
    }
    if (noChangeTime > 3) {
        appendField(text, "noChangeTime:", noChangeTime);
        // Nothing is being sent any more; the shown item is stale.
        record_->update([](VaultineTaskInfo& live) {
            if (!live.curPath.empty() && live.transferringSize == 0) live.curPath.clear();
        });
    }
    recount_ = noChangeTime >= 7;

    if (noChangeTime > 60 && waitingUploads() <= 0) {
        resumeUploads(volumes);
        timeInfos_.clear();
        return;
    }
    timeInfos_.push_back(now);
    if (timeInfos_.size() > kMaxTimeInfos) timeInfos_.pop_front();
    estimateTimeLeft(info, now, text);
}

void VaultineProgressImpl::estimateTimeLeft(const VaultineTaskInfo& info,
                                            const VaultineTimeInfo& now, std::string& text) {
    auto setLeftTime = [this](int64_t seconds) {
        record_->update([seconds](VaultineTaskInfo& live) { live.leftTime = seconds; });
    };
    if (now.curRunTime < 5 || now.transSize <= 0) {
        setLeftTime(-1);
        return;
    }
    appendField(text, "timeInfos size:", static_cast<int64_t>(timeInfos_.size()));
    const int64_t leftSize = info.leftSize;
    if (timeInfos_.size() >= 2) {
        const VaultineTimeInfo oldest = timeInfos_.front();
        const int64_t dt = now.curRunTime - oldest.curRunTime;
        if (dt == 0) return;
        int64_t dSize = now.transSize - oldest.transSize;
        if (dSize < 0) {
            timeInfos_.clear();
            return;
        }
        if (dSize > 0) {
            const int64_t dCnt = now.transCnt - oldest.transCnt;
            const Wide maxSize = static_cast<Wide>(dt) * kMaxBytesPerSecond;
            if (dSize > maxSize) dSize = saturate(maxSize);
            if (dCnt <= 0 || info.leftCount <= 0) {
                setLeftTime(scaled(leftSize, dt, 1, dSize));
                return;
            }
            const int64_t doneAvg = clampAverage(dSize / dCnt);
            const int64_t leftAvg = clampAverage(leftSize / info.leftCount);
            if (leftSize >= dSize)
                setLeftTime(scaled(leftSize / dSize, doneAvg, dt, leftAvg));
            else
                setLeftTime(scaled(leftSize, doneAvg, dt, static_cast<Wide>(leftAvg) * dSize));
            return;
        }
    }
    setLeftTime(scaled(now.curRunTime, leftSize, 1, now.transSize));
}
