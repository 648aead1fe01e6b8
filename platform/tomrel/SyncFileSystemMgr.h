#pragma once
// Files and folders of the context's cloud space. Every call checks that the signed-in
// user may do it (owner or a right from resolveNode). Names are data: validated (no
// separators, no NUL, bounded length) and never used as host paths. Thread-safe.
//
// `mode` (also called kind) is 1 for a file, 3 for a folder, 2 for a local listing.
//
// Result codes: 0 done; -1000 bad argument or nobody signed in; -2007 no cloud; -9300
// database error; kNameConflict, kNodeMissing, kNameInvalid, kParentMissing,
// kMoveIntoOwnSubtree and kNoRight below.
#include <cstdint>
#include <list>
#include <map>
#include <string>
#include <vector>

#include "foundation/FileRecords.h"
#include "foundation/PageRecords.h"
#include "platform/tomrel/TomrelRecords.h"

class SyncFileSystemMgr {
public:
    // Bits of the rights word of resolveNode.
    enum : int {
        kRightPreview = 0x01,
        kRightList = 0x02,
        kRightDownload = 0x04,
        kRightUpload = 0x08,
        kRightEdit = 0x10,
        kRightDelete = 0x20,
        kRightLink = 0x40,
    };
    enum : int {
        kNameConflict = -9008,        // a node of that name is already in the folder
        kNodeMissing = -9009,         // the node is gone
        kNameInvalid = -9403,         // empty, ".", "..", a separator, NUL or too long
        kParentMissing = -1404,       // the folder to create or move into is gone
        kMoveIntoOwnSubtree = -9022,  // a folder moved or copied into its own subtree
        kNoRight = -9402,             // the signed-in user lacks the right
    };

    virtual ~SyncFileSystemMgr() = default;

    virtual int getNodeInfo(const PathRecord& path, FILE_DIR_INFO& node, int mode) = 0;
    // 0 when the node exists; -9009 when it is gone.
    virtual int checkNodeExist(const PathRecord& path, int mode) = 0;
    // Turns `name` into one that is free in the folder `parent.id`.
    virtual int getNewName(const PathRecord& parent, std::wstring& name) = 0;
    // The rights word of the node for the user.
    virtual int resolveNode(const PathRecord& path, const int64_t& userId, int& rights) = 0;
    // One page of the folder's children in the order asked; total = all children.
    virtual int listRemote(const PathRecord& path, std::list<FILE_DIR_INFO>& nodes,
                           PageParam& page, int64_t& total) = 0;
    // Every child of the folder.
    virtual int listRemote(const PathRecord& path, std::list<FILE_DIR_INFO>& nodes) = 0;
    // The children of the local folder path.localPath.
    virtual int listLocal(const PathRecord& path, std::list<FILE_DIR_INFO>& nodes,
                          int mode) = 0;
    virtual int createFolder(const PathRecord& parent, const std::wstring& name,
                             FILE_DIR_INFO& node, int mode) = 0;
    // extraType: 0 none, 1 "computer", 2 "disk". flag 1: an existing folder of the name is
    // answered (0, its record) instead of kNameConflict.
    virtual int createFolderEx(const PathRecord& parent, const std::wstring& name,
                               FILE_DIR_INFO& node, int mode, int extraType, int flag) = 0;
    virtual int renameNode(const PathRecord& path, const std::wstring& name, int mode) = 0;
    // Moves the node under newParent.id; a folder into its own subtree is refused.
    virtual int moveNode(const PathRecord& path, const PathRecord& newParent, int flag,
                         int mode) = 0;
    // Deletes the node (mode 1 with a version id deletes that version).
    virtual int deleteNode(const PathRecord& path, int mode) = 0;
    // The file's versions, newest first (the newest is the current content).
    virtual int listVersions(const PathRecord& path, std::vector<VersionRecord>& versions,
                             int mode) = 0;

    // Nodes of the context's space whose name contains the keyword (UTF-8) as typed; paths,
    // when given, receives the display path of each hit's folder (see getPathById).
    virtual int searchNodes(const std::string& keyword, std::list<FILE_DIR_INFO>& nodes,
                            PageParam& page, int64_t& total,
                            std::map<int64_t, std::wstring>* paths) = 0;
    // The display path of the node's folder, "\" + each folder above it + "\" ("\" at
    // the root), so that path + name is the node's full path.
    virtual int getPathById(const int64_t& id, std::wstring& path) = 0;
    // The folders above the node, root side first; the node itself is not among them.
    virtual int getFolderPath(const int64_t& id, std::list<FILE_DIR_INFO>& folders) = 0;
    // conflict = true when a node named like the last component of a local path is already
    // in the folder.
    virtual int hasUploadConflict(const std::list<std::wstring>& localPaths,
                                  int64_t targetFolderId, bool& conflict) = 0;
};
