#pragma once
// Files, folders and file versions of the embedded cloud. Every call takes the store's lock
// itself (changes run in one transaction), so callers on any thread may use it. Rights are
// not checked here: the managers check them before they call.
//
// Schema (created through CloudStore::registerSchema):
//   node_ids  (id INTEGER PRIMARY KEY AUTOINCREMENT)   -- one id space for nodes and
//             versions, so a version id never addresses a node
//   nodes     (id INTEGER PRIMARY KEY, owner_id INTEGER NOT NULL, parent_id INTEGER NOT NULL
//             (0 = the space's root), name TEXT NOT NULL, ext TEXT NOT NULL (lower-case
//             extension of a file), type INTEGER NOT NULL (0 folder, 1 file), size INTEGER,
//             ctime INTEGER, mtime INTEGER (FILETIME units), version INTEGER (number of
//             versions of a file), flags INTEGER, extra_type TEXT, blob_id INTEGER (current
//             content of a file, -1 for a folder))
//             UNIQUE (owner_id, parent_id, name COLLATE NOCASE); indexes for the type, size
//             and mtime orders and for the children of a parent
//   node_versions (id INTEGER PRIMARY KEY, node_id INTEGER NOT NULL, size INTEGER,
//             time INTEGER, blob_id INTEGER NOT NULL)
// A blob may be referenced by several versions (a copied file shares its content); its
// file is removed when the last version referencing it goes.
#include <cstdint>
#include <functional>
#include <list>
#include <memory>
#include <string>
#include <vector>

#include "foundation/PageRecords.h"
#include "platform/tomrel/SyncFileSystemMgr.h"
#include "platform/tomrel/cloud/CloudStore.h"

namespace tomrel::cloud {

struct NodeRow {
    int64_t id = -1;
    int64_t ownerId = -1;
    int64_t parentId = 0;
    std::wstring name;
    int32_t type = 1;            // 0 folder, 1 file
    int64_t size = 0;
    int64_t ctime = 0;
    int64_t mtime = 0;
    int32_t version = 0;
    int32_t flags = 0;
    std::wstring extraType;      // "computer", "disk" or empty
    int64_t blobId = -1;
};

struct VersionRow {
    int64_t id = -1;
    int64_t nodeId = -1;
    int64_t size = 0;
    int64_t time = 0;
    int64_t blobId = -1;
};

// Where a version or node's content lives (for downloads).
struct ContentRef {
    int64_t nodeId = -1;         // the file
    int64_t versionId = -1;      // the version asked for, or the current one
    int64_t ownerId = -1;
    int64_t parentId = 0;
    std::wstring name;
    int64_t size = 0;
    int64_t blobId = -1;
};

constexpr int kNameConflict = SyncFileSystemMgr::kNameConflict;
constexpr int kNodeMissing = SyncFileSystemMgr::kNodeMissing;
constexpr int kNameInvalid = SyncFileSystemMgr::kNameInvalid;
constexpr int kParentMissing = SyncFileSystemMgr::kParentMissing;
constexpr int kMoveIntoOwnSubtree = SyncFileSystemMgr::kMoveIntoOwnSubtree;
constexpr int kNoRight = SyncFileSystemMgr::kNoRight;

// Longest name, in UTF-16 units as on Windows.
constexpr size_t kMaxNameLength = 255;

// 0 when `name` may be stored as a node name, else kNameInvalid.
int validateNodeName(const std::wstring& name);
// "name (n)": the number goes before a file's extension, at the end of a folder's name.
std::wstring numberedName(const std::wstring& name, int number);
// The current time in FILETIME units, as node times are kept.
int64_t currentFileTime();
// The node as the managers hand nodes out.
FILE_DIR_INFO toFileDirInfo(const NodeRow& row);
// A free name is looked for up to "name (kMaxNameNumber)".
constexpr int kMaxNameNumber = 9999;

class NodeTable {
public:
    explicit NodeTable(std::shared_ptr<CloudStore> store) : store_(std::move(store)) {}

    int getNode(int64_t id, NodeRow& row);
    // The child of that name (case-insensitive); kNodeMissing when there is none.
    int findChild(int64_t ownerId, int64_t parentId, const std::wstring& name, NodeRow& row);
    // Turns `name` into one that is free in the folder ("name (n)" when taken).
    int freeName(int64_t ownerId, int64_t parentId, std::wstring& name);
    // One page of a folder's children. Sort fields outside the whitelist are skipped; the
    // order ends with the id, so pages never overlap.
    int listChildren(int64_t ownerId, int64_t parentId, const PageParam& page,
                     std::list<NodeRow>& rows, int64_t& total);
    // Nodes of the space whose name contains `keyword` literally (LIKE wildcards escaped).
    int search(int64_t ownerId, const std::wstring& keyword, const PageParam& page,
               std::list<NodeRow>& rows, int64_t& total);
    // The folders above the node, root side first (the node itself excluded).
    int ancestors(int64_t id, std::vector<NodeRow>& rows);
    // True when `id` is `ancestorId` or lies below it.
    int isInSubtree(int64_t id, int64_t ancestorId, bool& inside);

    // Creates a folder (row.id, times filled in). reuseExisting: an existing folder of the
    // name is answered (0) instead of kNameConflict.
    int createFolder(NodeRow& row, bool reuseExisting);
    int rename(int64_t id, const std::wstring& name, int64_t mtime);
    int move(int64_t id, int64_t newParentId, int64_t mtime);
    // Deletes the node and everything below it; blobs no longer referenced are removed.
    int removeTree(int64_t id);
    // Copies the node and its subtree under (ownerId, parentId); files share content.
    // freeName: a name taken in the target gives the copy a numbered name instead of
    // kNameConflict.
    int copyTree(int64_t id, int64_t ownerId, int64_t parentId, int64_t time, bool freeName,
                 NodeRow& copy);

    // Upload completion: stores `blobId` as the content of the file `name` in the folder.
    // An existing file of the name gets a new version; a new file gets version 1. A folder
    // of that name gives kNameConflict. `row` is the file afterwards.
    int addFileVersion(int64_t ownerId, int64_t parentId, const std::wstring& name,
                       int64_t size, int64_t blobId, int64_t time, NodeRow& row);
    // The same inside the caller's transaction, so that the version and the caller's own
    // rows commit together.
    static int addFileVersionIn(sqlite3* db, int64_t ownerId, int64_t parentId,
                                const std::wstring& name, int64_t size, int64_t blobId,
                                int64_t time, NodeRow& row);
    // True when some version names the blob (also when that cannot be read).
    static bool isBlobNamed(sqlite3* db, int64_t blobId);
    // Versions of a file, newest first.
    int listVersions(int64_t fileId, std::vector<VersionRow>& versions);
    int getVersion(int64_t versionId, VersionRow& version);
    // Deletes an older version; the current one is refused (kInvalidArgument).
    int removeVersion(int64_t versionId);
    // The content of a file id (its current version) or of a version id.
    int resolveContent(int64_t id, ContentRef& content);

    // Rights of non-owners (shares and team spaces) come from a provider that the sharing
    // part registers; without one a non-owner has no rights.
    using RightsProvider =
        std::function<int(CloudStore& store, int64_t userId, const NodeRow& node)>;
    static void setRightsProvider(RightsProvider provider);
    // The rights word of the node (or the root of `ownerId` for id 0) for the user.
    int rightsOf(int64_t userId, int64_t ownerId, const NodeRow* node);

private:
    std::shared_ptr<CloudStore> store_;
};

}  // namespace tomrel::cloud
