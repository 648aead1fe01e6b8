#pragma once
// Progress accounting of the backup task: rebuilds the live record from the task and
// volume databases, counts the run time into the task row, and at every progress flush
// logs the progress, detects a stalled run and estimates the time left.
//
// Not thread-safe itself: the engine's main thread drives it. The live record it fills is
// guarded (VaultineLiveTaskInfo) because other threads read and write it meanwhile.
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <string>

class UserContext;
class VaultineLiveTaskInfo;

// One progress sample.
struct VaultineTimeInfo {
    int32_t transCnt = 0;    // items done
    int64_t transSize = 0;   // bytes done
    int64_t curRunTime = 0;  // run seconds when taken
};

class VaultineProgress {
public:
    // Samples kept: one per flush, about the last three minutes.
    static constexpr size_t kMaxTimeInfos = 60;

    // ctx gives the remote file system, the transfer queue and the notifier; the databases
    // come from VaultineDbMgr::getInstance(ctx). Both must outlive the object.
    static std::unique_ptr<VaultineProgress> create(UserContext* ctx, VaultineLiveTaskInfo* record);

    virtual ~VaultineProgress();

    // Rebuilds the record from the task row and a full recount of every volume.
    virtual void loadTaskInfo() = 0;
    // A run starts (or comes back from offline): its time is counted from now.
    virtual void startRunTime() = 0;
    // The run ended: no time is counted until the next startRunTime.
    virtual void stopRunTime() = 0;
    // -1 when no run is in progress.
    virtual int64_t runStartTime() const = 0;
    // Adds the elapsed run seconds to the record; writes them to the task row when more
    // than 60 seconds have gathered or force is true. Nothing when no run is in progress.
    virtual void flushRunTime(bool force) = 0;
    // The progress flush of a run, every three seconds: run time, counts, log line,
    // statistics and message 242.
    virtual void flushTaskInfo() = 0;
    // Appends the statistics of the record to text; updates leftTime, recount and the samples.
    virtual void updateStatistics(const std::map<std::wstring, int64_t>& volumes,
                                  std::string& text) = 0;

    // Whether the next flush asks the volume databases for a full recount.
    virtual bool recount() const = 0;
    virtual const std::deque<VaultineTimeInfo>& timeInfos() const = 0;
};
