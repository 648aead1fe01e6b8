/*
 * Replaces the engine's virtual calls with ones that do no backup work. Task commands go into a
 * text log and report success unless a result field says otherwise, and reads are served from
 * public fields that a test fills in first. Ignoring a failure is the one call that changes those
 * fields, so a dialog and the panel can then read a matching record.
 */
#pragma once
// A backup engine for the panel's tests: a settable record, stored paths and failures, and
// every call noted. Installed as the process's engine (VaultineMgr::instance_); the panel's
// deletion releases (deletes) it.
#include <list>
#include <set>
#include <string>
#include <vector>

#include "backup/engine/VaultineMgr.h"

namespace Orvane::testing {

class FakeBackupEngine : public VaultineMgr {
public:
    // A new engine, installed; owned by the process slot.
    static FakeBackupEngine* install() {
        // The slot is overwritten without deleting its old engine, so that one must be released
        // before a second install.
        auto* engine = new FakeBackupEngine;
        VaultineMgr::instance_ = engine;
        return engine;
    }

    int stop(bool noWait) override { return note(noWait ? "stop(true)" : "stop(false)"), 0; }
    int setBackupTask(const std::list<std::wstring>& include, const std::list<std::wstring>& exclude, int period,
                      const std::wstring& schedule, const std::wstring& rootName) override {
        note("setBackupTask");
        lastInclude = include;
        lastExclude = exclude;
        lastPeriod = period;
        lastSchedule = schedule;
        lastRootName = rootName;
        return setTaskResult;
    }
    int closeBackupTask() override { return note("close"), 0; }
    int pauseBackupTask() override { return note("pause"), 0; }
    int resumeBackupTask() override { return note("resume"), 0; }
    int restartBackupTask() override { return note("restart"), 0; }
    int getFailedList(std::list<VaultineLocalNode>& out, int offset, int limit) override {
        note("getFailedList(" + std::to_string(offset) + "," + std::to_string(limit) + ")");
        // A limit of -1 takes the whole list. The offset is noted but not applied, so reading
        // begins at the first failure.
        int taken = 0;
        for (const VaultineLocalNode& node : failures) {
            if (limit != -1 && taken >= limit) break;
            out.push_back(node);
            ++taken;
        }
        return 0;
    }
    int ignoreFailedNode(const VaultineLocalNode& node) override {
        note("ignore " + std::string(node.path.begin(), node.path.end()));
        // A set failure leaves the list, count and state as they were, though the call is already
        // noted.
        if (ignoreResult != 0) return ignoreResult;
        failures.remove_if([&](const VaultineLocalNode& each) { return each.row_id == node.row_id; });
        info.failedCount = static_cast<int32_t>(failures.size());
        // The state changes only with the last failure gone; one of three dropped leaves a count
        // of 2 and the same state.
        if (failures.empty() && info.state == VAULTINE_TASK_FINISHED_WITH_FAILURES) info.state = VAULTINE_TASK_FINISHED;
        return 0;
    }
    VaultineTaskInfo* getTaskInfo() override {
        // Counted so that a test can prove the shared record was not read through this pointer.
        ++liveReads;
        return &info;
    }
    int getPathInfo(std::set<std::wstring>& include, std::set<std::wstring>& exclude) override {
        include = storedInclude;
        exclude = storedExclude;
        return 0;
    }
    void setRootName(const std::wstring& name) override { rootName = name; }
    bool isStartFirstTime() override { return startedFirstTime; }
    VaultineTaskInfo getTaskInfoSnapshot() override {
        ++snapshots;
        return info;
    }

    std::string calls() const {
        std::string all;
        for (const std::string& call : calls_) all += (all.empty() ? "" : " ") + call;
        return all;
    }
    void clearCalls() { calls_.clear(); }

    VaultineTaskInfo info;
    std::list<VaultineLocalNode> failures;
    std::set<std::wstring> storedInclude;
    std::set<std::wstring> storedExclude;
    std::list<std::wstring> lastInclude;
    std::list<std::wstring> lastExclude;
    int lastPeriod = -1;
    std::wstring lastSchedule;
    // A marker that tells "never called" from a call with an empty name.
    std::wstring lastRootName = L"<none>";
    std::wstring rootName;
    int setTaskResult = 0;
    int ignoreResult = 0;
    bool startedFirstTime = false;
    int snapshots = 0;
    int liveReads = 0;

private:
    void note(const std::string& call) { calls_.push_back(call); }
    std::vector<std::string> calls_;
};

}  // namespace Orvane::testing
