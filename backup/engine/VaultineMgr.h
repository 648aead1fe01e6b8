#pragma once
// The whole-machine backup engine, the one entry point of the backup library. The desktop
// program and the local service take the process's engine with getInstance, steer its one
// backup task and read its live progress record.
#include <list>
#include <set>
#include <string>

#include "backup/storage/VaultineExport.h"
#include "backup/storage/VaultineNodeRecords.h"
#include "backup/storage/VaultineTaskInfo.h"

class UserContext;

class VAULTINE_API VaultineMgr {
public:
    // setBackupTask: a chosen path that is no absolute drive path, or holds an empty, "."
    // or ".." part; nothing is stored then.
    enum : int { kBadSelectPath = -9420 };

    // The process's engine, built from ctx on the first call (under a lock, so two first
    // calls build one); later calls return it and ignore ctx. Null when it cannot be built.
    static VaultineMgr* getInstance(UserContext* ctx);
    // Stops and deletes the engine; nothing without one. A later getInstance builds anew.
    static void releaseInstance();

    VaultineMgr() = default;
    VaultineMgr(const VaultineMgr&) = default;
    VaultineMgr& operator=(const VaultineMgr&) = default;
    virtual ~VaultineMgr();

    // Ends the engine's activity (the main loop always waits; scan and feeder only when
    // noWait is false). Always 0.
    virtual int stop(bool noWait) = 0;
    // Creates or updates the task; an empty include list closes it. 0 or an error code.
    virtual int setBackupTask(const std::list<std::wstring>& includePaths,
                              const std::list<std::wstring>& excludePaths, int periodType,
                              const std::wstring& schedule, const std::wstring& rootName) = 0;
    virtual int closeBackupTask() = 0;
    virtual int pauseBackupTask() = 0;
    virtual int resumeBackupTask() = 0;
    virtual int restartBackupTask() = 0;
    // Appends failed items; limit -1 means all. Always 0.
    virtual int getFailedList(std::list<VaultineLocalNode>& out, int offset, int limit) = 0;
    virtual int ignoreFailedNode(const VaultineLocalNode& node) = 0;
    // The live record; never null. Engine threads write it meanwhile: read text fields
    // through getTaskInfoSnapshot.
    virtual VaultineTaskInfo* getTaskInfo() = 0;
    virtual int getPathInfo(std::set<std::wstring>& includePaths,
                            std::set<std::wstring>& excludePaths) = 0;
    virtual void setRootName(const std::wstring& name) = 0;
    virtual bool isStartFirstTime() = 0;

    // A consistent copy of the live record.
    virtual VaultineTaskInfo getTaskInfoSnapshot() = 0;

    static VaultineMgr* instance_;
};
