#pragma once
// Files and folders of the context's cloud space. Every call checks that the signed-in
// user may do it (owner or a right from resolveNode). Names are data: validated (no
// separators, no NUL, bounded length) and never used as host paths. Thread-safe.
//
// `mode` (also called kind) is 1 for a file, 3 for a folder, 2 for a local listing.
#include <cstdint>
#include <list>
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
    // extraType: 0 none, 1 "computer", 2 "disk"; flag 1 asks for a unique name check.
    virtual int createFolderEx(const PathRecord& parent, const std::wstring& name,
                               FILE_DIR_INFO& node, int mode, int extraType, int flag) = 0;
    virtual int renameNode(const PathRecord& path, const std::wstring& name, int mode) = 0;
    // Moves the node under newParent.id; a folder into its own subtree is refused.
    virtual int moveNode(const PathRecord& path, const PathRecord& newParent, int flag,
                         int mode) = 0;
    // Deletes the node (mode 1 with a version id deletes that version).
    virtual int deleteNode(const PathRecord& path, int mode) = 0;
    // The file's versions, newest first.
    virtual int listVersions(const PathRecord& path, std::vector<VersionRecord>& versions,
                             int mode) = 0;
};
