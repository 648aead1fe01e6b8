#pragma once
#include <atomic>
#include <boost/thread/condition_variable.hpp>
#include <boost/thread/mutex.hpp>
#include <boost/thread/thread.hpp>
#include <list>
#include <memory>
#include <set>
#include <string>

#include "backup/engine/VaultineFullScan.h"
#include "backup/storage/VaultineNodeRecords.h"
#include "platform/win32/Types.h"

class SysConfigureMgr;
class VaultineFilterMgr;
class VaultineLocalDb;
class VaultineTaskDb;

class VaultineFullScanImpl : public VaultineFullScan {
public:
    VaultineFullScanImpl(UserContext* ctx, VaultineRemoteFolderMaker maker);
    ~VaultineFullScanImpl() override;

    void backupDisk(const std::wstring& volume, int64_t& usn, int64_t& remoteRootId) override;

private:
    void startVolume(const std::wstring& volume);
    bool startFreshScan(int64_t remoteRootId);
    bool ensureRemoteRoot(int64_t remoteRootId);
    // How the walk stands, as the writer sees it.
    enum class Walk { Running, Ended, Stopped };
    // Thrown on the scan thread once the writer has failed a batch.
    struct WriterFailed {};

    void walk();
    void endWalk(Walk how);
    // An interruption point of the walk that also ends it once the writer has failed.
    void checkPoint();
    void writeDbAsync();
    // True when the walk ended and everything it found is stored; false when the walk was
    // stopped or a batch failed.
    bool writeUntilWalkEnds();
    void finishScan();
    int writeBatch();

    void listFromRoot(const VaultineTaskBaseNode& root);
    void listLocal(const VaultineTaskBaseNode& folder);
    // A folder met by either walk: queued, listed and left again.
    void takeFolder(VaultineTaskBaseNode& folder);
    bool skipFinished(int64_t folderId);
    void addErrorRow(const std::wstring& path, DWORD error, const char* text);
    void folderListFailed(const VaultineTaskBaseNode& folder, DWORD error, const char* text);

    // listedFolder (when given) enters the listing set in the same step.
    void enqueue(std::list<VaultineTaskBaseNode>& items, const int64_t* listedFolder = nullptr);
    // A folder about to be listed: queued and in the listing set at once.
    void enqueueFolder(const VaultineTaskBaseNode& folder);
    void waitForRoom();
    void removeListing(int64_t id);

    bool refusedAttributes(DWORD attributes);
    bool refusedPath(const std::wstring& path);

    UserContext* userContext_;
    VaultineRemoteFolderMaker maker_;
    std::unique_ptr<VaultineFilterMgr> filter_;
    VaultineTaskDb* taskDb_;
    VaultineLocalDb* localDb_ = nullptr;
    std::wstring volume_;
    VaultineLocalNode root_;

    std::set<int64_t> listing_;
    std::set<int64_t> finished_;
    boost::thread writerThread_;
    std::list<VaultineTaskBaseNode> queue_;
    size_t queued_ = 0;
    std::list<VaultineLocalNode> folderErrors_;  // applied by the writer after its batch
    Walk walk_ = Walk::Ended;  // guarded by lock_
    std::atomic<bool> writerFailed_{false};
    std::atomic<bool> writerRunning_{false};
    boost::mutex lock_;
    boost::condition_variable batchReady_;
    boost::condition_variable roomFree_;
};
