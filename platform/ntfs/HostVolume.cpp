#include "platform/ntfs/HostVolume.h"

#include <dirent.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <cwctype>

#include "platform/win32/DriveTable.h"
#include "platform/win32/Files.h"
#include "platform/win32/HostFileIds.h"
#include "platform/win32/HostFiles.h"
#include "platform/win32/Time.h"
#include "platform/win32/Unicode.h"

namespace ntfs {

namespace {

constexpr DWORD kSymlinkTag = 0xA000000Cu;     // IO_REPARSE_TAG_SYMLINK
constexpr DWORD kMountPointTag = 0xA0000003u;  // IO_REPARSE_TAG_MOUNT_POINT
constexpr DWORD kDataChange = USN_REASON_DATA_OVERWRITE | USN_REASON_DATA_EXTEND;

// A host name that a Windows name can hold, so that the path built from it finds it again.
bool acceptedName(const std::string& name) {
    if (name.empty() || name == "." || name == "..") return false;
    // Most names are plain ASCII: checked byte by byte, without a conversion.
    bool ascii = true;
    for (unsigned char c : name) {
        if (c >= 0x80) {
            ascii = false;
            break;
        }
        if (c < 32 || std::strchr("<>:\"/\\|?*", c) != nullptr) return false;
    }
    if (ascii) return true;
    if (!win32::isValidUtf8(name)) return false;
    for (wchar_t c : win32::fromUtf8(name))
        if (c < 32 || std::wcschr(L"<>:\"/\\|?*", c) != nullptr) return false;
    return true;
}

bool sameIgnoringCase(const std::wstring& a, const std::wstring& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (std::towupper(a[i]) != std::towupper(b[i])) return false;
    return true;
}

std::wstring upper(const std::wstring& text) {
    std::wstring out = text;
    for (wchar_t& c : out) c = static_cast<wchar_t>(std::towupper(c));
    return out;
}

LONGLONG fileTimeOf(const timespec& time) {
    FILETIME ft = win32::host::toFileTime(time);
    return static_cast<LONGLONG>(win32::fileTimeToValue(ft));
}

LONGLONG now() { return win32::currentClock().fileTimeNow(); }

// USNs and ids that grow from mount to mount: each mount's journal starts above the last.
uint64_t freshJournalStart() { return static_cast<uint64_t>(now()) & ~uint64_t{7}; }

DWORD errorOf(int err) {
    switch (err) {
        case ENOENT:
            return ERROR_FILE_NOT_FOUND;
        case ENOTDIR:
            return ERROR_PATH_NOT_FOUND;
        case EACCES:
        case EPERM:
            return ERROR_ACCESS_DENIED;
        case ENAMETOOLONG:
            return ERROR_FILENAME_EXCED_RANGE;
        default:
            return ERROR_ACCESS_DENIED;
    }
}

bool splitPath(const std::wstring& path, std::vector<std::wstring>& parts) {
    parts.clear();
    size_t start = 0;
    while (start <= path.size()) {
        size_t end = path.find_first_of(L"\\/", start);
        if (end == std::wstring::npos) end = path.size();
        std::wstring part = path.substr(start, end - start);
        start = end + 1;
        if (part.empty()) continue;
        if (part == L"." || part == L".." || !acceptedName(win32::toUtf8(part))) return false;
        parts.push_back(part);
    }
    return true;
}

}  // namespace

// A rename's first half, waiting for its second.
struct HostVolume::Pending {
    bool active = false;
    uint32_t cookie = 0;
    uint64_t fileId = 0;
    uint64_t parent = 0;
    std::string name;
    DWORD attributes = 0;
};

HostVolume::HostVolume(std::string hostRoot, DWORD serial, size_t maxWatches)
    : hostRoot_(std::move(hostRoot)),
      serial_(serial),
      maxWatches_(maxWatches),
      index_(NTFS_ROOT_FILE_REFERENCE),
      journal_(UsnJournal::State::Active, 1, 2),
      watcher_([this] { sync(); }) {
    // The real folder: watches and lookups never start at a link.
    if (char* real = ::realpath(hostRoot_.c_str(), nullptr)) {
        hostRoot_ = real;
        std::free(real);
    }
    win32::host::FileStat st;
    if (!win32::host::statPath(hostRoot_, st) || !st.isDirectory || st.isLink ||
        !watcher_.ready())
        return;
    rootHostId_ = win32::host::fileIdOf(st);
    rootDevice_ = st.device;
    uint64_t start = freshJournalStart();
    journal_.recreate(start, static_cast<USN>(start));
    {
        std::lock_guard<std::mutex> lock(mutex_);
        watch(rootId(), hostRoot_);
    }
    ready_ = true;
    watcher_.start();
}

HostVolume::~HostVolume() = default;

void HostVolume::sync() {
    std::lock_guard<std::mutex> lock(mutex_);
    takeEvents();
}

DWORD HostVolume::volumeData(NTFS_VOLUME_DATA_BUFFER& out) {
    struct statvfs fs {};
    if (::statvfs(hostRoot_.c_str(), &fs) != 0) return errorOf(errno);
    out = NTFS_VOLUME_DATA_BUFFER{};
    DWORD cluster = static_cast<DWORD>(fs.f_frsize ? fs.f_frsize : fs.f_bsize);
    out.VolumeSerialNumber.QuadPart = serial_;
    out.BytesPerSector = 512;
    out.BytesPerCluster = cluster;
    out.TotalClusters.QuadPart = static_cast<LONGLONG>(fs.f_blocks);
    out.FreeClusters.QuadPart = static_cast<LONGLONG>(fs.f_bavail);
    out.NumberSectors.QuadPart = static_cast<LONGLONG>(fs.f_blocks) * (cluster / 512);
    out.BytesPerFileRecordSegment = 1024;
    return ERROR_SUCCESS;
}

DWORD HostVolume::queryJournal(USN_JOURNAL_DATA_V1& out) {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        takeEvents();
        lastChangeId_ = 0;  // a write after this query must leave its own record
    }
    return journal_.query(out);
}

DWORD HostVolume::createJournal(const CREATE_USN_JOURNAL_DATA& in) {
    std::lock_guard<std::mutex> lock(mutex_);
    return journal_.create(in, std::max<uint64_t>(freshJournalStart(), journal_.journalId() + 1));
}

DWORD HostVolume::readJournal(const READ_USN_JOURNAL_DATA_V1& in, BYTE* out, DWORD outSize,
                              DWORD& returned) {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        takeEvents();
        lastChangeId_ = 0;
    }
    return journal_.read(in, out, outSize, returned);
}

DWORD HostVolume::entryByPath(const std::wstring& path, EntryInfo& out) {
    std::vector<std::wstring> parts;
    if (!splitPath(path, parts)) return ERROR_INVALID_NAME;
    std::lock_guard<std::mutex> lock(mutex_);
    std::string hostPath = hostRoot_;
    EntryInfo current;
    DWORD result = describe(hostRoot_ + "/.", rootId(), "", current);
    if (result != ERROR_SUCCESS) return ERROR_PATH_NOT_FOUND;
    for (size_t i = 0; i < parts.size(); ++i) {
        bool last = i + 1 == parts.size();
        // Never through a link or into another file system.
        if (!current.isDirectory() || (current.attributes & FILE_ATTRIBUTE_REPARSE_POINT))
            return ERROR_PATH_NOT_FOUND;
        watch(current.fileId, hostPath);
        std::string onDisk;
        if (findChild(hostPath, parts[i], onDisk) != ERROR_SUCCESS)
            return last ? ERROR_FILE_NOT_FOUND : ERROR_PATH_NOT_FOUND;
        std::string childPath = win32::host::joinPath(hostPath, onDisk);
        EntryInfo child;
        result = describe(childPath, current.fileId, onDisk, child);
        if (result != ERROR_SUCCESS) return last ? result : ERROR_PATH_NOT_FOUND;
        current = child;
        hostPath = childPath;
    }
    out = current;
    return ERROR_SUCCESS;
}

DWORD HostVolume::entryById(uint64_t fileId, EntryInfo& out) {
    fileId = toVolumeId(fileId);
    std::lock_guard<std::mutex> lock(mutex_);
    return describeKnown(fileId, out);
}

DWORD HostVolume::pathById(uint64_t fileId, std::wstring& path) {
    fileId = toVolumeId(fileId);
    EntryInfo entry;
    DWORD result = entryById(fileId, entry);
    if (result != ERROR_SUCCESS) return result;
    std::lock_guard<std::mutex> lock(mutex_);
    std::vector<std::string> names;
    if (!index_.namesOf(fileId, names)) return ERROR_FILE_NOT_FOUND;
    path.clear();
    for (const std::string& name : names) path += L"\\" + win32::fromUtf8(name);
    if (path.empty()) path = L"\\";
    return ERROR_SUCCESS;
}

DWORD HostVolume::listFolder(uint64_t folderId, std::vector<EntryInfo>& out) {
    out.clear();
    folderId = toVolumeId(folderId);
    std::lock_guard<std::mutex> lock(mutex_);
    EntryInfo folder;
    DWORD result = describeKnown(folderId, folder);
    if (result != ERROR_SUCCESS) return result;
    if (!folder.isDirectory()) return ERROR_DIRECTORY;
    if (folder.attributes & FILE_ATTRIBUTE_REPARSE_POINT) return ERROR_SUCCESS;  // not followed
    std::string hostPath;
    hostPathOf(folderId, hostPath);
    // Watched before it is read: a change made meanwhile is in the listing or the journal.
    watch(folderId, hostPath, false);
    return readFolder(folderId, hostPath, out);
}

DWORD HostVolume::openCheck(uint64_t fileId, DWORD access) {
    fileId = toVolumeId(fileId);
    EntryInfo entry;
    DWORD result = entryById(fileId, entry);
    if (result != ERROR_SUCCESS || (entry.attributes & FILE_ATTRIBUTE_REPARSE_POINT)) return result;
    std::string hostPath;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        result = hostPathOf(fileId, hostPath);
    }
    if (result != ERROR_SUCCESS) return result;
    int mode = 0;
    if (access & (GENERIC_READ | GENERIC_ALL | 0x1u)) mode |= R_OK;
    if (access & (GENERIC_WRITE | GENERIC_ALL | 0x2u)) mode |= W_OK;
    if (mode & R_OK && entry.isDirectory()) mode |= X_OK;
    if (::access(hostPath.c_str(), mode ? mode : F_OK) != 0) return errorOf(errno);
    return ERROR_SUCCESS;
}

DWORD HostVolume::describe(const std::string& hostPath, uint64_t parent, const std::string& name,
                           EntryInfo& out) {
    win32::host::FileStat st;
    if (!win32::host::statPath(hostPath, st)) return errorOf(errno);
    describeStat(st, parent, name, out);
    return ERROR_SUCCESS;
}

void HostVolume::describeStat(const win32::host::FileStat& st, uint64_t parent,
                              const std::string& name, EntryInfo& out) {
    out = EntryInfo{};
    out.fileId = toVolumeId(win32::host::fileIdOf(st));
    out.parentId = out.fileId == rootId() ? rootId() : parent;
    out.name = win32::fromUtf8(name);
    out.attributes = win32::host::attributesOf(st);
    if (st.isLink) {
        out.reparseTag = kSymlinkTag;
    } else if (st.isDirectory && st.device != rootDevice_) {
        out.attributes |= FILE_ATTRIBUTE_REPARSE_POINT;
        out.reparseTag = kMountPointTag;
    }
    out.size = st.isDirectory || st.isLink ? 0 : st.size;
    out.creationTime = fileTimeOf(st.creationTime);
    out.accessTime = fileTimeOf(st.accessTime);
    out.writeTime = fileTimeOf(st.writeTime);
    out.changeTime = out.writeTime;
    out.links = st.links;
    if (out.fileId != rootId()) index_.set(out.fileId, parent, name);
}

DWORD HostVolume::describeKnown(uint64_t fileId, EntryInfo& out) {
    if (fileId == rootId()) return describe(hostRoot_ + "/.", rootId(), "", out);
    DWORD result = describeIndexed(fileId, out);
    if (result == ERROR_SUCCESS) return result;
    // Moved or replaced since last seen: the host's pending notifications tell where to.
    takeEvents();
    return describeIndexed(fileId, out);
}

DWORD HostVolume::describeIndexed(uint64_t fileId, EntryInfo& out) {
    std::vector<std::string> names;
    uint64_t parent = 0;
    if (!index_.contains(fileId)) learnFromOpenFiles(fileId);
    if (!index_.namesOf(fileId, names) || !index_.parentOf(fileId, parent))
        return ERROR_FILE_NOT_FOUND;
    std::string hostPath = hostRoot_;
    for (const std::string& name : names) hostPath = win32::host::joinPath(hostPath, name);
    DWORD result = describe(hostPath, parent, names.back(), out);
    if (result == ERROR_SUCCESS && out.fileId != fileId) {
        index_.remove(fileId);  // another file took its place
        return ERROR_FILE_NOT_FOUND;
    }
    return result;
}

void HostVolume::learnFromOpenFiles(uint64_t fileId) {
    using win32::host::FileIds;
    DIR* fds = ::opendir("/proc/self/fd");
    if (!fds) return;
    std::string found;
    while (const dirent* raw = ::readdir(fds)) {
        std::string link = std::string("/proc/self/fd/") + raw->d_name;
        struct stat st {};
        if (raw->d_name[0] == '.' || ::stat(link.c_str(), &st) != 0) continue;
        // The inode only: the path found is described below, which gives its current id.
        if (FileIds::recordOf(st.st_ino) != FileIds::recordOf(fileId) || st.st_dev != rootDevice_)
            continue;
        char target[PATH_MAX];
        ssize_t length = ::readlink(link.c_str(), target, sizeof target - 1);
        if (length <= 0) continue;
        found.assign(target, static_cast<size_t>(length));
        break;
    }
    ::closedir(fds);
    if (found.size() <= hostRoot_.size() + 1 ||
        found.compare(0, hostRoot_.size() + 1, hostRoot_ + "/") != 0)
        return;  // not open, or outside the mapped folder
    // Each folder on the way becomes known, as a lookup by path would make it.
    uint64_t parent = rootId();
    std::string hostPath = hostRoot_;
    size_t start = hostRoot_.size() + 1;
    while (start < found.size()) {
        size_t end = found.find('/', start);
        if (end == std::string::npos) end = found.size();
        std::string name = found.substr(start, end - start);
        start = end + 1;
        EntryInfo entry;
        hostPath = win32::host::joinPath(hostPath, name);
        if (!acceptedName(name) || describe(hostPath, parent, name, entry) != ERROR_SUCCESS) return;
        if (end < found.size() &&
            !(entry.isDirectory() && !(entry.attributes & FILE_ATTRIBUTE_REPARSE_POINT)))
            return;
        if (end < found.size()) watch(entry.fileId, hostPath);
        parent = entry.fileId;
    }
}

DWORD HostVolume::hostPathOf(uint64_t fileId, std::string& hostPath) {
    fileId = toVolumeId(fileId);
    std::vector<std::string> names;
    if (!index_.namesOf(fileId, names)) return ERROR_FILE_NOT_FOUND;
    hostPath = hostRoot_;
    for (const std::string& name : names) hostPath = win32::host::joinPath(hostPath, name);
    return ERROR_SUCCESS;
}

DWORD HostVolume::findChild(const std::string& folder, const std::wstring& name,
                            std::string& onDisk) {
    std::string exact = win32::toUtf8(name);
    struct stat st {};
    if (::lstat(win32::host::joinPath(folder, exact).c_str(), &st) == 0) {
        onDisk = exact;
        return ERROR_SUCCESS;
    }
    DIR* dir = ::opendir(folder.c_str());
    if (!dir) return errorOf(errno);
    onDisk.clear();
    while (const dirent* entry = ::readdir(dir)) {
        std::string candidate = entry->d_name;
        if (!acceptedName(candidate) || !sameIgnoringCase(win32::fromUtf8(candidate), name))
            continue;
        if (onDisk.empty() || candidate < onDisk) onDisk = candidate;  // deterministic choice
    }
    ::closedir(dir);
    return onDisk.empty() ? ERROR_FILE_NOT_FOUND : ERROR_SUCCESS;
}

DWORD HostVolume::readFolder(uint64_t folderId, const std::string& hostPath,
                             std::vector<EntryInfo>& out) {
    DIR* dir = ::opendir(hostPath.c_str());
    if (!dir) return errno == ENOTDIR ? ERROR_DIRECTORY : errorOf(errno);
    // Each name is looked up inside the open folder, not through the whole path again.
    const int dirFd = ::dirfd(dir);
    win32::host::FileStat st;
    while (const dirent* raw = ::readdir(dir)) {
        std::string name = raw->d_name;
        if (!acceptedName(name)) continue;
        // Gone since the folder was read: left out, as a later listing would.
        if (!win32::host::statAt(dirFd, name, st)) continue;
        out.emplace_back();
        describeStat(st, folderId, name, out.back());
    }
    ::closedir(dir);
    std::vector<std::pair<std::wstring, size_t>> order;
    order.reserve(out.size());
    for (size_t i = 0; i < out.size(); ++i) order.emplace_back(upper(out[i].name), i);
    std::sort(order.begin(), order.end());
    std::vector<EntryInfo> sorted;
    sorted.reserve(out.size());
    for (const auto& key : order) sorted.push_back(std::move(out[key.second]));
    out.swap(sorted);
    return ERROR_SUCCESS;
}

void HostVolume::watch(uint64_t folderId, const std::string& hostPath, bool indexChildren) {
    if (watches_.count(folderId)) return;
    if (watches_.size() >= maxWatches_) return loseChanges();
    int handle = watcher_.addWatch(hostPath);
    if (handle < 0) {
        // Changes below this folder would go unseen: no earlier position can be trusted.
        if (errno == ENOSPC || errno == ENOMEM) loseChanges();
        return;
    }
    auto previous = watchedFolders_.find(handle);
    if (previous != watchedFolders_.end()) watches_.erase(previous->second);
    watchedFolders_[handle] = folderId;
    watches_[folderId] = handle;
    // Children are known from now on, so their deletes and renames can be told by id.
    if (!indexChildren) return;
    std::vector<EntryInfo> children;
    readFolder(folderId, hostPath, children);
}

void HostVolume::watchNewTree(uint64_t folderId, const std::string& hostPath) {
    watch(folderId, hostPath, false);
    std::vector<EntryInfo> children;
    readFolder(folderId, hostPath, children);
    for (const EntryInfo& child : children) {
        // Made before the watch was in place: no event will tell of it.
        record(child, USN_REASON_FILE_CREATE);
        if (child.isDirectory() && !(child.attributes & FILE_ATTRIBUTE_REPARSE_POINT))
            watchNewTree(child.fileId, win32::host::joinPath(hostPath, win32::toUtf8(child.name)));
    }
}

void HostVolume::takeEvents() {
    for (;;) {
        std::vector<HostVolumeWatcher::Event> events = watcher_.take();
        if (events.empty()) return trimJournal();
        Pending moved;
        for (const HostVolumeWatcher::Event& event : events) handle(event, moved);
        // Moved out of the volume: gone, as far as the volume can tell.
        if (moved.active) recordGone(moved.fileId, moved.parent, moved.name, moved.attributes);
    }
}

void HostVolume::handle(const HostVolumeWatcher::Event& event, Pending& moved) {
    bool pairsWithMoved =
        moved.active && (event.mask & IN_MOVED_TO) && event.cookie == moved.cookie;
    if (moved.active && !pairsWithMoved) {
        recordGone(moved.fileId, moved.parent, moved.name, moved.attributes);
        moved.active = false;
    }
    if (event.mask & IN_Q_OVERFLOW) return loseChanges();
    auto watched = watchedFolders_.find(event.watch);
    if (watched == watchedFolders_.end()) return;
    uint64_t folder = watched->second;
    if (event.mask & IN_IGNORED) {
        watches_.erase(folder);
        watchedFolders_.erase(watched);
        return;
    }
    if (event.name.empty() || !acceptedName(event.name)) return;
    std::string folderPath;
    if (!index_.contains(folder) || hostPathOf(folder, folderPath) != ERROR_SUCCESS) {
        watcher_.removeWatch(event.watch);  // a folder that left the volume
        return;
    }
    DWORD dirAttribute =
        (event.mask & IN_ISDIR) ? FILE_ATTRIBUTE_DIRECTORY : FILE_ATTRIBUTE_ARCHIVE;
    if (event.mask & (IN_DELETE | IN_MOVED_FROM)) {
        uint64_t id = index_.childId(folder, event.name);
        if (event.mask & IN_MOVED_FROM) {
            moved = Pending{true, event.cookie, id, folder, event.name, dirAttribute};
        } else if (id) {
            recordGone(id, folder, event.name, dirAttribute);
        }
        return;
    }
    std::string path = win32::host::joinPath(folderPath, event.name);
    uint64_t oldParent = moved.parent;
    std::string oldName = moved.name;
    uint64_t oldId = moved.fileId;
    DWORD oldAttributes = moved.attributes;
    moved.active = false;
    EntryInfo entry;
    if (describe(path, folder, event.name, entry) != ERROR_SUCCESS) {
        // Gone again before the event was taken: what was known of it still tells the change.
        uint64_t known = pairsWithMoved ? oldId : index_.childId(folder, event.name);
        if (!known) return;
        entry.fileId = known;
        entry.parentId = folder;
        entry.name = win32::fromUtf8(event.name);
        entry.attributes = pairsWithMoved ? oldAttributes : dirAttribute;
        index_.set(known, folder, event.name);
    }
    bool isFolder = entry.isDirectory() && !(entry.attributes & FILE_ATTRIBUTE_REPARSE_POINT);
    if (pairsWithMoved) {
        if (oldId == entry.fileId) {
            UsnChange old{entry.fileId,
                          oldParent,
                          win32::fromUtf8(oldName),
                          USN_REASON_RENAME_OLD_NAME,
                          entry.attributes,
                          0,
                          now()};
            journal_.append(old);
            lastChangeId_ = 0;
        }
        record(entry, USN_REASON_RENAME_NEW_NAME);
    } else if (event.mask & IN_MOVED_TO) {
        // From outside the volume: its content was never seen, as with a folder moved in.
        record(entry, USN_REASON_RENAME_NEW_NAME);
        if (isFolder) watch(entry.fileId, path);
    } else if (event.mask & IN_CREATE) {
        record(entry, USN_REASON_FILE_CREATE);
        if (isFolder) watchNewTree(entry.fileId, path);
    } else if (event.mask & (IN_MODIFY | IN_CLOSE_WRITE)) {
        record(entry, kDataChange);
    } else if (event.mask & IN_ATTRIB) {
        record(entry, USN_REASON_BASIC_INFO_CHANGE);
    }
}

void HostVolume::record(const EntryInfo& entry, DWORD reason) {
    bool repeat = entry.fileId == lastChangeId_ && reason == lastChangeReason_;
    if (repeat && (reason == kDataChange || reason == USN_REASON_BASIC_INFO_CHANGE)) return;
    journal_.append(
        UsnChange{entry.fileId, entry.parentId, entry.name, reason, entry.attributes, 0, now()});
    lastChangeId_ = entry.fileId;
    lastChangeReason_ = reason;
}

void HostVolume::recordGone(uint64_t fileId, uint64_t parent, const std::string& name,
                            DWORD attributes) {
    if (!fileId) return;  // never seen, so never reported to anyone
    journal_.append(UsnChange{fileId, parent, win32::fromUtf8(name), USN_REASON_FILE_DELETE,
                              attributes, 0, now()});
    index_.remove(fileId);
    // Its inode may come back at once as a new file, which must not take this id.
    win32::host::FileIds::instance().released(rootDevice_, fileId);
    lastChangeId_ = 0;
}

void HostVolume::trimJournal() {
    // As NTFS does: past its maximum size plus the allocation delta, the oldest records go.
    USN_JOURNAL_DATA_V1 data{};
    if (journal_.query(data) != ERROR_SUCCESS) return;
    USN kept = static_cast<USN>(data.MaximumSize);
    if (data.NextUsn - data.FirstUsn > kept + static_cast<USN>(data.AllocationDelta))
        journal_.truncateBefore(data.NextUsn - kept);
}

void HostVolume::loseChanges() {
    // A new journal: every position handed out before reads as lost.
    USN next = journal_.nextUsn();
    uint64_t id = std::max<uint64_t>(freshJournalStart(), journal_.journalId() + 1);
    journal_.recreate(id, next + 8);
    lastChangeId_ = 0;
}

std::shared_ptr<Volume> mountHostVolume(wchar_t letter) {
    static std::mutex mounting;
    std::lock_guard<std::mutex> lock(mounting);
    if (std::shared_ptr<Volume> mounted = mountedVolume(letter)) return mounted;
    std::optional<win32::DriveInfo> drive = win32::DriveTable::instance().find(letter);
    if (!drive || drive->fileSystem != L"NTFS") return nullptr;
    auto volume = std::make_shared<HostVolume>(drive->hostRoot, drive->serialNumber);
    if (!volume->ready()) return nullptr;
    mountVolume(letter, volume);
    return volume;
}

}  // namespace ntfs
