#pragma once
#include <cstdint>
#include <deque>
#include <map>
#include <string>

#include "backup/engine/VaultineProgress.h"
#include "backup/storage/VaultineTaskInfo.h"

class VaultineDbMgr;

class VaultineProgressImpl : public VaultineProgress {
public:
    VaultineProgressImpl(UserContext* ctx, VaultineLiveTaskInfo* record);

    void loadTaskInfo() override;
    void startRunTime() override;
    void stopRunTime() override;
    int64_t runStartTime() const override { return runStartTime_; }
    void flushRunTime(bool force) override;
    void flushTaskInfo() override;
    void updateStatistics(const std::map<std::wstring, int64_t>& volumes,
                          std::string& text) override;
    bool recount() const override { return recount_; }
    const std::deque<VaultineTimeInfo>& timeInfos() const override { return timeInfos_; }

private:
    VaultineDbMgr* dbs();
    // Sums the count and size fields of every volume not removed; volumes gets their names.
    VaultineTaskInfo sumVolumes(std::map<std::wstring, int64_t>& volumes, bool recount);
    std::wstring remoteRootName(int64_t remoteId);
    void fillRootPathIfEmpty();
    int waitingUploads();
    void resumeUploads(const std::map<std::wstring, int64_t>& volumes);
    // The time left from the samples, or leaves it alone when they tell nothing new.
    void estimateTimeLeft(const VaultineTaskInfo& info, const VaultineTimeInfo& now,
                          std::string& text);

    UserContext* ctx_;
    VaultineLiveTaskInfo* record_;
    std::deque<VaultineTimeInfo> timeInfos_;
    int64_t runStartTime_ = -1;
    int64_t runTimeCounted_ = 0;
    bool recount_ = false;
};
