#pragma once
// A volume over a host folder of the drive table, so a real folder tree can be backed up.
// File ids are inode numbers with a sequence number that changes when the host reuses an
// inode for a new file (win32/HostFileIds.h; the mapped folder itself is
// NTFS_ROOT_FILE_REFERENCE);
// attributes come from lstat; symbolic links are reparse points that are never followed
// (listing one gives nothing), nor are other file systems mounted below the folder. Host
// names that a Windows name cannot hold (a "\", ":" or other forbidden character, or
// text that is not UTF-8) are left out. Path lookups never leave the mapped folder.
//
// The change journal holds what the host reported (inotify) while the volume was mounted,
// for the root and every folder that was listed or looked up since, and for folders made
// inside them. Each mount starts a new journal whose USNs lie above any earlier mount's,
// so a position kept from before a restart reads as truncated (1181) and the engine scans
// in full; a lost notification (a full host queue, no watch left) truncates the journal
// the same way. Past the journal's maximum size (FSCTL_CREATE_USN_JOURNAL sets it) the
// oldest records are dropped, as on NTFS. Thread-safe.
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/ntfs/HostVolumeIndex.h"
#include "platform/ntfs/HostVolumeWatcher.h"
#include "platform/ntfs/UsnJournal.h"
#include "platform/ntfs/Volume.h"

namespace win32::host {
struct FileStat;
}

namespace ntfs {

class HostVolume : public Volume {
public:
    // hostRoot: the folder the drive stands for; serial: the drive's volume serial;
    // maxWatches: folders watched at most (beyond it, and when the host has no watch
    // left, changes cannot be followed and the journal starts anew).
    HostVolume(std::string hostRoot, DWORD serial, size_t maxWatches = SIZE_MAX);
    ~HostVolume() override;

    // False when the folder cannot be read or the host gives no change notifications.
    bool ready() const { return ready_; }
    // Takes in every change the host has reported so far (journal calls do it too).
    void sync();
    const std::string& hostRoot() const { return hostRoot_; }

    DWORD volumeData(NTFS_VOLUME_DATA_BUFFER& out) override;
    DWORD volumeSerial() override { return serial_; }
    DWORD queryJournal(USN_JOURNAL_DATA_V1& out) override;
    DWORD createJournal(const CREATE_USN_JOURNAL_DATA& in) override;
    DWORD readJournal(const READ_USN_JOURNAL_DATA_V1& in, BYTE* out, DWORD outSize,
                      DWORD& returned) override;
    DWORD entryByPath(const std::wstring& path, EntryInfo& out) override;
    DWORD entryById(uint64_t fileId, EntryInfo& out) override;
    DWORD pathById(uint64_t fileId, std::wstring& path) override;
    DWORD listFolder(uint64_t folderId, std::vector<EntryInfo>& out) override;
    DWORD openCheck(uint64_t fileId, DWORD access) override;
    bool servesPaths() const override { return false; }

private:
    struct Pending;

    // All below run with mutex_ held.
    DWORD describe(const std::string& hostPath, uint64_t parent, const std::string& name,
                   EntryInfo& out);
    // The entry for what a stat of the name inside parent found; records it in the index.
    void describeStat(const win32::host::FileStat& st, uint64_t parent, const std::string& name,
                      EntryInfo& out);
    // An entry known to the index, checked to be still the same file.
    DWORD describeKnown(uint64_t fileId, EntryInfo& out);
    DWORD describeIndexed(uint64_t fileId, EntryInfo& out);
    // A file id that only the host knows, because a caller opened its path through the
    // Win32 calls and asks by the handle's file index: learnt from this process's open
    // descriptors.
    void learnFromOpenFiles(uint64_t fileId);
    DWORD hostPathOf(uint64_t fileId, std::string& hostPath);
    DWORD findChild(const std::string& folder, const std::wstring& name, std::string& onDisk);
    DWORD readFolder(uint64_t folderId, const std::string& hostPath, std::vector<EntryInfo>& out);
    // indexChildren: read the folder so that its children are known (callers that read
    // it themselves right after pass false).
    void watch(uint64_t folderId, const std::string& hostPath, bool indexChildren = true);
    void watchNewTree(uint64_t folderId, const std::string& hostPath);
    void takeEvents();
    void handle(const HostVolumeWatcher::Event& event, Pending& moved);
    void record(const EntryInfo& entry, DWORD reason);
    void recordGone(uint64_t fileId, uint64_t parent, const std::string& name, DWORD attributes);
    void trimJournal();
    void loseChanges();
    // The host's file id of the mapped folder is the root reference.
    uint64_t toVolumeId(uint64_t hostId) const {
        return hostId == rootHostId_ ? rootId() : hostId;
    }
    uint64_t rootId() const { return index_.rootId(); }

    std::string hostRoot_;
    DWORD serial_;
    size_t maxWatches_;
    uint64_t rootHostId_ = 0;
    uint64_t rootDevice_ = 0;
    bool ready_ = false;
    std::mutex mutex_;
    HostVolumeIndex index_;
    std::unordered_map<int, uint64_t> watchedFolders_;  // watch -> folder id
    std::unordered_map<uint64_t, int> watches_;         // folder id -> watch
    UsnJournal journal_;
    uint64_t lastChangeId_ = 0;  // coalesces repeated writes of one file
    DWORD lastChangeReason_ = 0;
    HostVolumeWatcher watcher_;
};

// The host volume of a drive of the drive table (null when the drive is not mapped or its
// folder cannot be read), mounted on the drive unless a volume is mounted there already;
// returns the drive's volume.
std::shared_ptr<Volume> mountHostVolume(wchar_t letter);

}  // namespace ntfs
