// The in-memory volume: a tree of entries by file reference, and the journal of its changes.
#include "platform/ntfs/MemoryVolume.h"

#include <algorithm>
#include <cwchar>
#include <cwctype>
#include <unordered_map>

#include "platform/win32/Files.h"

namespace ntfs {
namespace {

// The low 48 bits of a file id are the record number, and the high 16 bits are its sequence
// number.
constexpr uint64_t kRecordMask = 0x0000FFFFFFFFFFFFull;
constexpr uint64_t kFirstUserRecord = 0x40;  // NTFS keeps the low records for itself
constexpr DWORD kVolumeSerial = 0x4D565F31;
constexpr LONGLONG kStartTime = 133000000000000000LL;  // a FILETIME in 2022

// Builds the key of Node::children, which makes lookups ignore case. Code that reads or changes
// that map must go through it, while info.name keeps the case the caller gave.
std::wstring upper(const std::wstring& text) {
    std::wstring result = text;
    for (wchar_t& c : result) c = static_cast<wchar_t>(std::towupper(c));
    return result;
}

// Empty parts are dropped, so "\A//b\" gives "A" and "b", and "" or "\" gives no parts, which
// stands for the root. A drive prefix is not stripped, and ".." is an ordinary name that no entry
// can have, because validName refuses it.
std::vector<std::wstring> splitPath(const std::wstring& path) {
    std::vector<std::wstring> parts;
    std::wstring part;
    for (wchar_t c : path) {
        if (c == L'\\' || c == L'/') {
            if (!part.empty()) parts.push_back(part);
            part.clear();
        } else {
            part += c;
        }
    }
    if (!part.empty()) parts.push_back(part);
    return parts;
}

bool validName(const std::wstring& name) {
    if (name.empty() || name == L"." || name == L".." || name.size() >= MAX_PATH) return false;
    return std::none_of(name.begin(), name.end(), [](wchar_t c) {
        // The test for control characters must come first: wcschr also matches the terminating
        // null, and the order makes plain that a null is refused as a control character.
        return c < 32 || std::wcschr(L"<>:\"/\\|?*", c) != nullptr;
    });
}

}  // namespace

// One file or folder. A non-zero openFailure is the error that openCheck and listFolder return for
// it; lookups by path or id still succeed.
struct MemoryVolume::Node {
    EntryInfo info;
    DWORD openFailure = 0;
    std::map<std::wstring, uint64_t> children;  // upper-case name -> id
};

// All state except the journal. The methods here take no lock themselves, so callers hold mutex
// for the call and for as long as they use a Node pointer from it. Every id in a children map must
// also be a key of nodes, because the results of find on child ids are used without a null check.
struct MemoryVolume::Tree {
    std::mutex mutex;
    std::unordered_map<uint64_t, Node> nodes;
    // Outlives the nodes, so a record number used again after a delete gets a higher sequence and
    // the old id no longer matches.
    std::unordered_map<uint64_t, uint16_t> sequences;  // record number -> last sequence
    uint64_t nextRecord = kFirstUserRecord;
    // Applies to the next new entry only; 0 means no reuse is asked for.
    uint64_t reuseRecord = 0;
    bool journalling = true;
    bool notNtfs = false;
    LONGLONG clock = kStartTime;
    uint64_t nextJournalId = 2;

    Node* find(uint64_t id) {
        auto it = nodes.find(id);
        return it == nodes.end() ? nullptr : &it->second;
    }

    // Resolves path; on success node is the entry. 2 when the last part is missing, 3 when
    // a folder on the way is.
    DWORD resolve(const std::wstring& path, Node*& node) {
        // An empty path skips the loop and yields the root.
        node = find(NTFS_ROOT_FILE_REFERENCE);
        std::vector<std::wstring> parts = splitPath(path);
        for (size_t i = 0; i < parts.size(); ++i) {
            // Checked for each part, so going on below a file, as in "\f.txt\x", is a missing path
            // and not a missing file.
            if (!node->info.isDirectory()) return ERROR_PATH_NOT_FOUND;
            auto it = node->children.find(upper(parts[i]));
            // For "\A\b" with A present and b missing, i is 1 and the result is 2; with A missing,
            // i is 0 and the result is 3.
            if (it == node->children.end())
                return i + 1 == parts.size() ? ERROR_FILE_NOT_FOUND : ERROR_PATH_NOT_FOUND;
            node = find(it->second);
        }
        return ERROR_SUCCESS;
    }

    // The folder that is to hold the last part of path, and that part's name.
    DWORD resolveParent(const std::wstring& path, Node*& parent, std::wstring& name) {
        std::vector<std::wstring> parts = splitPath(path);
        if (parts.empty()) return ERROR_ACCESS_DENIED;  // the root itself
        name = parts.back();
        // The name is checked before the folder is looked up, so a bad name in a missing folder
        // reports the name.
        if (!validName(name)) return ERROR_INVALID_NAME;
        std::wstring folder;
        for (size_t i = 0; i + 1 < parts.size(); ++i) folder += parts[i] + L"\\";
        DWORD result = resolve(folder, parent);
        // resolve gives 2 when the folder's own last part is missing. For the item to be created
        // or moved that is still a missing path, so each failure becomes 3.
        if (result != ERROR_SUCCESS) return ERROR_PATH_NOT_FOUND;
        return parent->info.isDirectory() ? ERROR_SUCCESS : ERROR_PATH_NOT_FOUND;
    }

    // The first entry gets record 0x40 with sequence 1, id 0x0001000000000040. If it is deleted
    // and 0x40 is asked for again, the next id is 0x0002000000000040. Since sequences start at 1,
    // a new id is not 0, which idOf uses for "not found".
    uint64_t newId() {
        uint64_t record = reuseRecord ? reuseRecord : nextRecord++;
        reuseRecord = 0;
        uint16_t sequence = ++sequences[record];
        return (static_cast<uint64_t>(sequence) << 48) | record;
    }

    // A logical clock that moves 100 ns per change, so times are repeatable between runs and do
    // not depend on the host's clock.
    LONGLONG tick() { return ++clock; }

    // Copies the node's name, parent and attributes as they are now. Callers therefore choose the
    // moment: before a change to report the old state, after it to report the new one.
    void record(UsnJournal& journal, const Node& node, DWORD reason) {
        if (!journalling) return;
        UsnChange change;
        change.fileId = node.info.fileId;
        change.parentId = node.info.parentId;
        change.name = node.info.name;
        change.reason = reason;
        change.attributes = node.info.attributes;
        change.timeStamp = clock;
        journal.append(change);
    }

    // Does no checks: a name already in parent would be overwritten there, which is why create
    // tests for it first. It writes no journal record either, so that callers can finish the node
    // before they record it.
    Node& add(Node& parent, const std::wstring& name, DWORD attributes) {
        Node node;
        node.info.fileId = newId();
        node.info.parentId = parent.info.fileId;
        node.info.name = name;
        node.info.attributes = attributes;
        LONGLONG now = tick();
        node.info.creationTime = node.info.accessTime = node.info.writeTime = node.info.changeTime =
            now;
        uint64_t id = node.info.fileId;
        parent.children[upper(name)] = id;
        // References to elements of an unordered_map survive a rehash, so parent and the returned
        // node stay valid when the map grows.
        return nodes[id] = std::move(node);
    }

    // Adds a new item at path, refusing a missing folder, a bad name or a taken one.
    DWORD create(const std::wstring& path, DWORD attributes, Node*& node) {
        Node* parent;
        std::wstring name;
        DWORD result = resolveParent(path, parent, name);
        if (result != ERROR_SUCCESS) return result;
        if (parent->children.count(upper(name))) return ERROR_ALREADY_EXISTS;
        node = &add(*parent, name, attributes);
        return ERROR_SUCCESS;
    }

    // True also when id is ancestor itself. The climb ends at the root, the one node that is its
    // own parent.
    bool isBelow(uint64_t id, uint64_t ancestor) {
        for (Node* node = find(id); node; node = find(node->info.parentId)) {
            if (node->info.fileId == ancestor) return true;
            if (node->info.fileId == node->info.parentId) break;
        }
        return false;
    }
};

MemoryVolume::MemoryVolume() : tree_(std::make_unique<Tree>()), journal_() {
    Node root;
    // The root being its own parent is what ends the climbs in isBelow and pathById. It is put in
    // place directly, so it has no journal record.
    root.info.fileId = root.info.parentId = NTFS_ROOT_FILE_REFERENCE;
    root.info.attributes = FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM;
    root.info.creationTime = root.info.accessTime = root.info.writeTime = root.info.changeTime =
        kStartTime;
    tree_->nodes[NTFS_ROOT_FILE_REFERENCE] = std::move(root);
}

MemoryVolume::~MemoryVolume() = default;

DWORD MemoryVolume::createFolder(const std::wstring& path, uint64_t* fileId) {
    std::lock_guard<std::mutex> lock(tree_->mutex);
    Node* node;
    DWORD result = tree_->create(path, FILE_ATTRIBUTE_DIRECTORY, node);
    if (result != ERROR_SUCCESS) return result;
    tree_->record(journal_, *node, USN_REASON_FILE_CREATE);
    if (fileId) *fileId = node->info.fileId;
    return ERROR_SUCCESS;
}

DWORD MemoryVolume::createFile(const std::wstring& path, uint64_t size, LONGLONG writeTime,
                               uint64_t* fileId) {
    std::lock_guard<std::mutex> lock(tree_->mutex);
    Node* node;
    DWORD result = tree_->create(path, FILE_ATTRIBUTE_ARCHIVE, node);
    if (result != ERROR_SUCCESS) return result;
    // Size and write time are set after create but before the record, all under one lock, so no
    // reader sees the file half made.
    node->info.size = size;
    if (writeTime) node->info.writeTime = writeTime;
    // An empty file reports only its creation; one with a size also reports added data.
    tree_->record(journal_, *node, USN_REASON_FILE_CREATE | (size ? USN_REASON_DATA_EXTEND : 0));
    if (fileId) *fileId = node->info.fileId;
    return ERROR_SUCCESS;
}

DWORD MemoryVolume::writeFile(const std::wstring& path, uint64_t size, LONGLONG writeTime) {
    std::lock_guard<std::mutex> lock(tree_->mutex);
    Node* node;
    DWORD result = tree_->resolve(path, node);
    if (result != ERROR_SUCCESS) return result;
    if (node->info.isDirectory()) return ERROR_ACCESS_DENIED;
    // Compared with the old size, so this must run before the size is replaced. Going from 100 to
    // 150 is an extend, 100 to 40 a truncation, and 100 to 100 an overwrite.
    DWORD reason = size > node->info.size   ? USN_REASON_DATA_EXTEND
                   : size < node->info.size ? USN_REASON_DATA_TRUNCATION
                                            : USN_REASON_DATA_OVERWRITE;
    node->info.size = size;
    node->info.changeTime = tree_->tick();
    // A writeTime of 0 means "now" on the volume's clock; changeTime moves on even when the caller
    // gives a write time.
    node->info.writeTime = writeTime ? writeTime : node->info.changeTime;
    tree_->record(journal_, *node, reason);
    return ERROR_SUCCESS;
}

DWORD MemoryVolume::setAttributes(const std::wstring& path, DWORD attributes) {
    std::lock_guard<std::mutex> lock(tree_->mutex);
    Node* node;
    DWORD result = tree_->resolve(path, node);
    if (result != ERROR_SUCCESS) return result;
    constexpr DWORD structural = FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT;
    // The directory and reparse bits say what the entry is, so they are kept from the node
    // whatever the caller passes. Setting FILE_ATTRIBUTE_READONLY (0x1) on a folder (0x10) gives
    // 0x11.
    node->info.attributes = (attributes & ~structural) | (node->info.attributes & structural);
    node->info.changeTime = tree_->tick();
    tree_->record(journal_, *node, USN_REASON_BASIC_INFO_CHANGE);
    return ERROR_SUCCESS;
}

DWORD MemoryVolume::move(const std::wstring& from, const std::wstring& to) {
    std::lock_guard<std::mutex> lock(tree_->mutex);
    Node* node;
    DWORD result = tree_->resolve(from, node);
    if (result != ERROR_SUCCESS) return result;
    if (node->info.fileId == NTFS_ROOT_FILE_REFERENCE) return ERROR_ACCESS_DENIED;
    Node* target = nullptr;
    std::wstring name;
    result = tree_->resolveParent(to, target, name);
    if (result != ERROR_SUCCESS) return result;
    auto existing = target->children.find(upper(name));
    // The entry may find itself here: renaming "a.txt" to "A.TXT" yields the same key and is
    // allowed, while a different entry under that key is not replaced.
    if (existing != target->children.end() && existing->second != node->info.fileId)
        return ERROR_ALREADY_EXISTS;
    // Moving "\A" to "\A\B" would make A its own parent and cut it off from the root, so climbs
    // over parents would never end there.
    if (tree_->isBelow(target->info.fileId, node->info.fileId)) return ERROR_INVALID_PARAMETER;
    // Must come before the node changes, because the record takes the old name and parent from it.
    tree_->record(journal_, *node, USN_REASON_RENAME_OLD_NAME);
    // The old key is erased before the new one is set. In a rename that changes only the case both
    // keys are equal, and the other order would remove the entry from its folder.
    tree_->find(node->info.parentId)->children.erase(upper(node->info.name));
    node->info.parentId = target->info.fileId;
    node->info.name = name;
    node->info.changeTime = tree_->tick();
    target->children[upper(name)] = node->info.fileId;
    tree_->record(journal_, *node, USN_REASON_RENAME_NEW_NAME);
    return ERROR_SUCCESS;
}

DWORD MemoryVolume::remove(const std::wstring& path) {
    std::lock_guard<std::mutex> lock(tree_->mutex);
    Node* node;
    DWORD result = tree_->resolve(path, node);
    if (result != ERROR_SUCCESS) return result;
    if (node->info.fileId == NTFS_ROOT_FILE_REFERENCE) return ERROR_ACCESS_DENIED;
    // Refusing a folder with children keeps every parentId valid, which pathById relies on when it
    // climbs.
    if (!node->children.empty()) return ERROR_DIR_NOT_EMPTY;
    tree_->tick();
    // Recorded while the node still exists, since the record is filled from it; the parent's entry
    // goes next, and the node itself last.
    tree_->record(journal_, *node, USN_REASON_FILE_DELETE);
    tree_->find(node->info.parentId)->children.erase(upper(node->info.name));
    tree_->nodes.erase(node->info.fileId);
    return ERROR_SUCCESS;
}

// Collects the paths under the lock, then deletes them one by one through remove, so each item
// gets its own delete record. The first failure stops the work and leaves the items already
// deleted gone. For the root, everything below goes and the last step returns ERROR_ACCESS_DENIED.
DWORD MemoryVolume::removeTree(const std::wstring& path) {
    std::vector<std::wstring> order;  // children before their folder
    {
        // The inner scope ends the lock before remove is called, because remove locks the same
        // non-recursive mutex.
        std::lock_guard<std::mutex> lock(tree_->mutex);
        Node* node;
        DWORD result = tree_->resolve(path, node);
        if (result != ERROR_SUCCESS) return result;
        std::vector<std::pair<uint64_t, std::wstring>> stack{{node->info.fileId, path}};
        while (!stack.empty()) {
            auto [id, itemPath] = stack.back();
            stack.pop_back();
            order.push_back(itemPath);
            for (const auto& child : tree_->find(id)->children)
                stack.emplace_back(child.second,
                                   itemPath + L"\\" + tree_->find(child.second)->info.name);
        }
    }
    // The walk lists a folder before what it holds: "\A", "\A\B", "\A\B\c". Reversed, c goes first
    // and each folder is empty when its turn comes.
    std::reverse(order.begin(), order.end());
    for (const std::wstring& itemPath : order) {
        DWORD result = remove(itemPath);
        if (result != ERROR_SUCCESS) return result;
    }
    return ERROR_SUCCESS;
}

DWORD MemoryVolume::createReparsePoint(const std::wstring& path, bool directory, DWORD tag,
                                       uint64_t* fileId) {
    std::lock_guard<std::mutex> lock(tree_->mutex);
    DWORD attributes = FILE_ATTRIBUTE_REPARSE_POINT | (directory ? FILE_ATTRIBUTE_DIRECTORY : 0);
    Node* node;
    DWORD result = tree_->create(path, attributes, node);
    if (result != ERROR_SUCCESS) return result;
    // Only the tag is kept; there is no target, and path lookups do not redirect through the
    // entry.
    node->info.reparseTag = tag;
    tree_->record(journal_, *node, USN_REASON_FILE_CREATE | USN_REASON_REPARSE_POINT_CHANGE);
    if (fileId) *fileId = node->info.fileId;
    return ERROR_SUCCESS;
}

DWORD MemoryVolume::setOpenFailure(const std::wstring& path, DWORD error) {
    std::lock_guard<std::mutex> lock(tree_->mutex);
    Node* node;
    DWORD result = tree_->resolve(path, node);
    if (result != ERROR_SUCCESS) return result;
    // An error of 0 clears an earlier failure.
    node->openFailure = error;
    return ERROR_SUCCESS;
}

void MemoryVolume::setJournalling(bool on) {
    std::lock_guard<std::mutex> lock(tree_->mutex);
    // While off, changes still alter the tree and move the clock but leave no record, and turning
    // it on again does not add them later.
    tree_->journalling = on;
}

void MemoryVolume::setNotNtfs(bool notNtfs) {
    std::lock_guard<std::mutex> lock(tree_->mutex);
    tree_->notNtfs = notNtfs;
}

void MemoryVolume::reuseRecordNumber(uint64_t recordNumber) {
    std::lock_guard<std::mutex> lock(tree_->mutex);
    // The mask lets callers pass a whole file id as well as a bare record number. A result of 0
    // cancels a pending request.
    tree_->reuseRecord = recordNumber & kRecordMask;
}

uint64_t MemoryVolume::idOf(const std::wstring& path) {
    EntryInfo entry;
    return entryByPath(path, entry) == ERROR_SUCCESS ? entry.fileId : 0;
}

DWORD MemoryVolume::volumeData(NTFS_VOLUME_DATA_BUFFER& out) {
    std::lock_guard<std::mutex> lock(tree_->mutex);
    // The flag affects this call alone; lookups, listings and the journal go on working.
    if (tree_->notNtfs) return ERROR_INVALID_FUNCTION;
    out = NTFS_VOLUME_DATA_BUFFER{};
    out.VolumeSerialNumber.QuadPart = kVolumeSerial;
    out.BytesPerSector = 512;
    out.BytesPerCluster = 4096;
    out.BytesPerFileRecordSegment = 1024;
    out.TotalClusters.QuadPart = 1 << 24;
    out.FreeClusters.QuadPart = 1 << 23;
    // A cluster of 4096 bytes holds 8 sectors of 512, so 16,777,216 clusters make 134,217,728
    // sectors.
    out.NumberSectors.QuadPart = out.TotalClusters.QuadPart * 8;
    // Grows by one 1024-byte record per new number: 65,536 bytes on a fresh volume (0x40 records).
    // A reused record number does not raise it.
    out.MftValidDataLength.QuadPart = static_cast<LONGLONG>(tree_->nextRecord * 1024);
    out.MftStartLcn.QuadPart = 0xC0000;
    out.Mft2StartLcn.QuadPart = 2;
    return ERROR_SUCCESS;
}

DWORD MemoryVolume::volumeSerial() { return kVolumeSerial; }

DWORD MemoryVolume::queryJournal(USN_JOURNAL_DATA_V1& out) { return journal_.query(out); }

DWORD MemoryVolume::createJournal(const CREATE_USN_JOURNAL_DATA& in) {
    uint64_t newId;
    {
        std::lock_guard<std::mutex> lock(tree_->mutex);
        // Ids go up from 2 and are not handed out twice; one is used up even when the journal then
        // refuses the request. The lock covers just this counter.
        newId = tree_->nextJournalId++;
    }
    return journal_.create(in, newId);
}

DWORD MemoryVolume::readJournal(const READ_USN_JOURNAL_DATA_V1& in, BYTE* out, DWORD outSize,
                                DWORD& returned) {
    return journal_.read(in, out, outSize, returned);
}

DWORD MemoryVolume::entryByPath(const std::wstring& path, EntryInfo& out) {
    std::lock_guard<std::mutex> lock(tree_->mutex);
    Node* node;
    DWORD result = tree_->resolve(path, node);
    if (result == ERROR_SUCCESS) out = node->info;
    return result;
}

DWORD MemoryVolume::entryById(uint64_t fileId, EntryInfo& out) {
    std::lock_guard<std::mutex> lock(tree_->mutex);
    // The whole id is matched, sequence included, so an id from before its record was reused is
    // not found.
    Node* node = tree_->find(fileId);
    if (!node) return ERROR_FILE_NOT_FOUND;
    out = node->info;
    return ERROR_SUCCESS;
}

DWORD MemoryVolume::pathById(uint64_t fileId, std::wstring& path) {
    std::lock_guard<std::mutex> lock(tree_->mutex);
    Node* node = tree_->find(fileId);
    if (!node) return ERROR_FILE_NOT_FOUND;
    std::vector<std::wstring> names;
    // Climbs from the entry to the root, gathering names deepest first, so they are joined in
    // reverse below. The root adds no name and ends up as "\".
    for (; node->info.fileId != node->info.parentId; node = tree_->find(node->info.parentId))
        names.push_back(node->info.name);
    path.clear();
    for (auto it = names.rbegin(); it != names.rend(); ++it) path += L"\\" + *it;
    if (path.empty()) path = L"\\";
    return ERROR_SUCCESS;
}

DWORD MemoryVolume::listFolder(uint64_t folderId, std::vector<EntryInfo>& out) {
    std::lock_guard<std::mutex> lock(tree_->mutex);
    Node* node = tree_->find(folderId);
    if (!node) return ERROR_FILE_NOT_FOUND;
    if (!node->info.isDirectory()) return ERROR_DIRECTORY;
    // Stands in for a folder that cannot be opened. This and the earlier returns leave out as the
    // caller passed it.
    if (node->openFailure) return node->openFailure;
    out.clear();
    out.reserve(node->children.size());
    // Children come in the order of their upper-case names, not of creation.
    for (const auto& child : node->children) out.push_back(tree_->find(child.second)->info);
    return ERROR_SUCCESS;
}

// The requested access is ignored: the result is the error set with setOpenFailure, or 0 when
// there is none.
DWORD MemoryVolume::openCheck(uint64_t fileId, DWORD) {
    std::lock_guard<std::mutex> lock(tree_->mutex);
    Node* node = tree_->find(fileId);
    if (!node) return ERROR_FILE_NOT_FOUND;
    return node->openFailure;
}

}  // namespace ntfs
