#include "platform/tomrel/SyncFileSystemMgr.h"

#include "foundation/PathUtil.h"
#include "foundation/StrUtil.h"
#include "platform/tomrel/cloud/NodeTable.h"
#include "platform/tomrel/internal/ManagerEnv.h"
#include "platform/win32/Files.h"
#include "platform/win32/LastError.h"
#include "platform/win32/Time.h"

namespace tomrel {
namespace {

using cloud::NodeRow;
using cloud::NodeTable;

constexpr int kNoCloud = -2007;
constexpr int kReadRights = SyncFileSystemMgr::kRightPreview | SyncFileSystemMgr::kRightList |
                            SyncFileSystemMgr::kRightDownload;

int64_t fileTimeOf(const FILETIME& time) {
    return static_cast<int64_t>(win32::fileTimeToValue(time));
}

bool extraTypeText(int extraType, std::wstring& text) {
    static const wchar_t* const kTexts[] = {L"", L"computer", L"disk"};
    if (extraType < 0 || extraType > 2) {
        return false;
    }
    text = kTexts[extraType];
    return true;
}

// The folder a parent record names: its id, or its parent id when only that is set.
int64_t folderIdOf(const PathRecord& parent) {
    return parent.id >= 0 ? parent.id : parent.parentId;
}

class SyncFileSystemMgrImpl : public SyncFileSystemMgr {
public:
    explicit SyncFileSystemMgrImpl(const ManagerEnv& env) : env_(env) {}

    int getNodeInfo(const PathRecord& path, FILE_DIR_INFO& node, int) override {
        Target target;
        int result = resolve(path, kReadRights, target);
        if (result == 0) {
            node = target.isRoot ? rootInfo() : toFileDirInfo(target.row);
        }
        return result;
    }

    int checkNodeExist(const PathRecord& path, int) override {
        Target target;
        return resolve(path, kReadRights, target);
    }

    int getNewName(const PathRecord& parent, std::wstring& name) override {
        PathRecord folder = parent;
        folder.id = folderIdOf(parent);
        Target target;
        int result = resolveFolder(folder, kReadRights, target);
        if (result != 0) {
            return result;
        }
        return NodeTable(target.store).freeName(target.ownerId, target.folderId(), name);
    }

    int resolveNode(const PathRecord& path, const int64_t& userId, int& rights) override {
        Target target;
        int result = locate(path, target);
        if (result != 0) {
            return result;
        }
        // Only the signed-in user's own rights are answered; callers name that user either
        // by the account id or by the id their context stands for.
        if (userId != target.actor && userId != spaceOwnerId(env_)) {
            return kNoRight;
        }
        rights = target.rights;
        return 0;
    }

    int listRemote(const PathRecord& path, std::list<FILE_DIR_INFO>& nodes, PageParam& page,
                   int64_t& total) override {
        Target target;
        int result = resolveFolder(path, kReadRights, target);
        if (result != 0) {
            return result;
        }
        std::list<NodeRow> rows;
        result = NodeTable(target.store)
                     .listChildren(target.ownerId, target.folderId(), page, rows, total);
        appendInfos(rows, nodes);
        return result;
    }

    int listRemote(const PathRecord& path, std::list<FILE_DIR_INFO>& nodes) override {
        PageParam all;
        all.limit = -1;
        int64_t total = 0;
        return listRemote(path, nodes, all, total);
    }

    int listLocal(const PathRecord& path, std::list<FILE_DIR_INFO>& nodes, int) override {
        std::wstring folder = path.localPath;
        while (folder.size() > 3 && (folder.back() == L'\\' || folder.back() == L'/')) {
            folder.pop_back();
        }
        if (folder.empty() || !isDirectory(folder)) {
            return cloud::kInvalidArgument;
        }
        std::wstring pattern = folder + (folder.back() == L'\\' ? L"*" : L"\\*");
        WIN32_FIND_DATAW data;
        HANDLE find = FindFirstFileW(pattern.c_str(), &data);
        if (find == INVALID_HANDLE_VALUE) {
            return GetLastError() == ERROR_FILE_NOT_FOUND ? 0 : -1;
        }
        do {
            appendLocal(data, nodes);
        } while (FindNextFileW(find, &data));
        FindClose(find);
        return 0;
    }

    int createFolder(const PathRecord& parent, const std::wstring& name, FILE_DIR_INFO& node,
                     int mode) override {
        return createFolderEx(parent, name, node, mode, 0, 0);
    }

    int createFolderEx(const PathRecord& parent, const std::wstring& name, FILE_DIR_INFO& node,
                       int, int extraType, int flag) override {
        NodeRow row;
        if (!extraTypeText(extraType, row.extraType)) {
            return cloud::kInvalidArgument;
        }
        int result = cloud::validateNodeName(name);
        if (result != 0) {
            return result;
        }
        PathRecord folder = parent;
        folder.id = folderIdOf(parent);
        Target target;
        result = resolveFolder(folder, kRightEdit, target);
        if (result == kNodeMissing) {
            return kParentMissing;
        }
        if (result != 0) {
            return result;
        }
        row.ownerId = target.ownerId;
        row.parentId = target.folderId();
        row.name = name;
        row.ctime = row.mtime = cloud::currentFileTime();
        result = NodeTable(target.store).createFolder(row, flag == 1);
        if (result == 0) {
            node = toFileDirInfo(row);
        }
        return result;
    }

    int renameNode(const PathRecord& path, const std::wstring& name, int) override {
        Target target;
        int result = resolveNode(path, kRightEdit, target);
        if (result != 0) {
            return result;
        }
        return NodeTable(target.store).rename(target.row.id, name, cloud::currentFileTime());
    }

    int moveNode(const PathRecord& path, const PathRecord& newParent, int, int) override {
        Target source;
        int result = resolveNode(path, kRightEdit, source);
        if (result != 0) {
            return result;
        }
        Target folder;
        result = resolveFolder(newParent, kRightEdit, folder);
        if (result == kNodeMissing) {
            return kParentMissing;
        }
        if (result != 0) {
            return result;
        }
        // Nodes stay in their space: moving across spaces is a copy and a delete.
        if (folder.ownerId != source.row.ownerId) {
            return cloud::kInvalidArgument;
        }
        return NodeTable(source.store).move(source.row.id, folder.folderId(), cloud::currentFileTime());
    }

    int deleteNode(const PathRecord& path, int mode) override {
        Target target;
        int result = resolve(path, kRightDelete, target);
        if (result == kNodeMissing && mode == 1 && target.store && path.id > 0) {
            return deleteVersion(target.store, path.id);
        }
        if (result == 0 && target.isRoot) {
            return cloud::kInvalidArgument;
        }
        return result == 0 ? NodeTable(target.store).removeTree(target.row.id) : result;
    }

    int listVersions(const PathRecord& path, std::vector<VersionRecord>& versions,
                     int) override {
        Target target;
        int result = resolveNode(path, kReadRights, target);
        if (result != 0) {
            return result;
        }
        if (target.row.type != 1) {
            return cloud::kInvalidArgument;
        }
        std::vector<cloud::VersionRow> rows;
        result = NodeTable(target.store).listVersions(target.row.id, rows);
        for (const cloud::VersionRow& row : rows) {
            VersionRecord record;
            record.id = row.id;
            record.parentId = target.row.parentId;
            record.name = target.row.name;
            record.size = row.size;
            record.time = row.time;
            versions.push_back(record);
        }
        return result;
    }

    int searchNodes(const std::string& keyword, std::list<FILE_DIR_INFO>& nodes,
                    PageParam& page, int64_t& total,
                    std::map<int64_t, std::wstring>* paths) override {
        PathRecord root;
        root.id = 0;
        Target target;
        int result = resolveFolder(root, kReadRights, target);
        if (result != 0) {
            return result;
        }
        std::list<NodeRow> rows;
        result = NodeTable(target.store)
                     .search(target.ownerId, utf8ToWide(keyword), page, rows, total);
        appendInfos(rows, nodes);
        if (result == 0 && paths != nullptr) {
            for (const NodeRow& row : rows) {
                std::wstring text;
                if (folderPathText(target.store, row.id, text) == 0) {
                    (*paths)[row.id] = text;
                }
            }
        }
        return result;
    }

    int getPathById(const int64_t& id, std::wstring& path) override {
        Target target;
        int result = resolveById(id, target);
        return result == 0 ? folderPathText(target.store, id, path) : result;
    }

    int getFolderPath(const int64_t& id, std::list<FILE_DIR_INFO>& folders) override {
        Target target;
        int result = resolveById(id, target);
        if (result != 0 || target.isRoot) {
            return result;
        }
        std::vector<NodeRow> rows;
        result = NodeTable(target.store).ancestors(id, rows);
        for (const NodeRow& row : rows) {
            folders.push_back(toFileDirInfo(row));
        }
        return result;
    }

    int hasUploadConflict(const std::list<std::wstring>& localPaths, int64_t targetFolderId,
                          bool& conflict) override {
        PathRecord folder;
        folder.id = targetFolderId;
        Target target;
        int result = resolveFolder(folder, kReadRights, target);
        if (result != 0) {
            return result;
        }
        conflict = false;
        NodeTable table(target.store);
        for (const std::wstring& localPath : localPaths) {
            NodeRow existing;
            std::wstring name = getFileName(localPath);
            if (!name.empty() &&
                table.findChild(target.ownerId, target.folderId(), name, existing) == 0) {
                conflict = true;
                break;
            }
        }
        return 0;
    }

private:
    // What a call addresses, and what the signed-in user may do with it.
    struct Target {
        std::shared_ptr<cloud::CloudStore> store;
        int64_t actor = -1;
        int64_t ownerId = -1;
        bool isRoot = false;
        NodeRow row;
        int rights = 0;

        int64_t folderId() const { return isRoot ? 0 : row.id; }
    };

    // Finds the node (or the space's root for id 0) and the user's rights on it.
    int locate(const PathRecord& path, Target& target) {
        if (!env_.session || !env_.session->signedIn()) {
            return cloud::kInvalidArgument;
        }
        target.store = env_.session->cloud();
        if (!target.store) {
            return kNoCloud;
        }
        target.actor = env_.session->userId();
        if (path.id < 0) {
            return cloud::kInvalidArgument;
        }
        NodeTable table(target.store);
        if (path.id == 0) {
            target.isRoot = true;
            target.ownerId = path.ownerId >= 0 ? path.ownerId : spaceOwnerId(env_);
            target.rights = table.rightsOf(target.actor, target.ownerId, nullptr);
            return 0;
        }
        int result = table.getNode(path.id, target.row);
        if (result != 0) {
            return result;
        }
        target.ownerId = target.row.ownerId;
        target.rights = table.rightsOf(target.actor, target.ownerId, &target.row);
        return 0;
    }

    // locate, then requires one of the `needed` rights; a node the user may not see at all
    // is answered as missing.
    int resolve(const PathRecord& path, int needed, Target& target) {
        int result = locate(path, target);
        if (result == 0 && target.rights == 0) {
            return target.isRoot ? int(kNoRight) : int(kNodeMissing);
        }
        if (result == 0 && (target.rights & needed) == 0) {
            return kNoRight;
        }
        return result;
    }

    int resolveNode(const PathRecord& path, int needed, Target& target) {
        int result = resolve(path, needed, target);
        return result == 0 && target.isRoot ? int(cloud::kInvalidArgument) : result;
    }

    int resolveFolder(const PathRecord& path, int needed, Target& target) {
        int result = resolve(path, needed, target);
        if (result == 0 && !target.isRoot && target.row.type != 0) {
            return cloud::kInvalidArgument;
        }
        return result;
    }

    int resolveById(int64_t id, Target& target) {
        PathRecord path;
        path.id = id;
        return resolve(path, kReadRights, target);
    }

    int deleteVersion(const std::shared_ptr<cloud::CloudStore>& store, int64_t versionId) {
        NodeTable table(store);
        cloud::VersionRow version;
        int result = table.getVersion(versionId, version);
        if (result != 0) {
            return result;
        }
        PathRecord file;
        file.id = version.nodeId;
        Target target;
        result = resolveNode(file, kRightDelete, target);
        return result == 0 ? table.removeVersion(versionId) : result;
    }

    int folderPathText(const std::shared_ptr<cloud::CloudStore>& store, int64_t id,
                       std::wstring& path) {
        std::vector<NodeRow> rows;
        int result = id == 0 ? 0 : NodeTable(store).ancestors(id, rows);
        if (result != 0) {
            return result;
        }
        path = L"\\";
        for (const NodeRow& row : rows) {
            path += row.name + L"\\";
        }
        return 0;
    }

    FILE_DIR_INFO rootInfo() const {
        FILE_DIR_INFO info;
        info.id = 0;
        info.parentId = -1;
        info.type = 0;
        return info;
    }

    static void appendInfos(const std::list<NodeRow>& rows, std::list<FILE_DIR_INFO>& nodes) {
        for (const NodeRow& row : rows) {
            nodes.push_back(toFileDirInfo(row));
        }
    }

    static void appendLocal(const WIN32_FIND_DATAW& data, std::list<FILE_DIR_INFO>& nodes) {
        std::wstring name = data.cFileName;
        if (name == L"." || name == L"..") {
            return;
        }
        FILE_DIR_INFO info;
        info.name = name;
        info.type = (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0 ? 0 : 1;
        info.size = info.type == 0 ? 0
                                   : static_cast<int64_t>(
                                         (uint64_t(data.nFileSizeHigh) << 32) |
                                         data.nFileSizeLow);
        info.mtime = fileTimeOf(data.ftLastWriteTime);
        info.ctime = fileTimeOf(data.ftCreationTime);
        nodes.push_back(info);
    }

    ManagerEnv env_;
};

}  // namespace

std::unique_ptr<SyncFileSystemMgr> makeSyncFileSystemMgr(const ManagerEnv& env) {
    return std::make_unique<SyncFileSystemMgrImpl>(env);
}

}  // namespace tomrel
