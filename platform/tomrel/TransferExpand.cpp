#include "platform/tomrel/internal/TransferExpand.h"

#include "foundation/PathUtil.h"
#include "foundation/StrUtil.h"
#include "platform/tomrel/SyncFileSystemMgr.h"
#include "platform/tomrel/cloud/NodeTable.h"
#include "platform/tomrel/internal/TransferEngine.h"
#include "platform/win32/Files.h"
#include "platform/win32/LastError.h"
#include "platform/win32/Time.h"

namespace tomrel {

using cloud::ItemRow;
using cloud::NodeRow;
using cloud::NodeTable;
using cloud::TaskRow;

namespace {

constexpr int32_t kFolder = 0;
constexpr int32_t kFile = 1;
constexpr int32_t kListPage = 1000;

std::wstring joinLocal(const std::wstring& folder, const std::wstring& name) {
    if (!folder.empty() && (folder.back() == L'\\' || folder.back() == L'/')) {
        return folder + name;
    }
    return folder + L"\\" + name;
}

int64_t fileTimeNow() {
    FILETIME now{};
    GetSystemTimeAsFileTime(&now);
    return static_cast<int64_t>((static_cast<uint64_t>(now.dwHighDateTime) << 32) |
                                now.dwLowDateTime);
}

class Expander {
public:
    Expander(std::shared_ptr<cloud::CloudStore> store, int64_t accountId, const TaskRow& task,
             size_t batch, const PublishItems& publish)
        : nodes_(std::move(store)),
          accountId_(accountId),
          task_(task),
          batch_(batch),
          publish_(publish) {}

    bool run() {
        if (task_.node.type == kDirectionDownload) {
            expandDownload();
        } else {
            expandUpload();
        }
        return flush();
    }

private:
    // False once the listing is to stop.
    bool flush() {
        if (!stopped_ && !items_.empty()) {
            stopped_ = !publish_(items_);
            items_.clear();
        }
        return !stopped_;
    }

    void add(ItemRow item) {
        items_.push_back(std::move(item));
        if (items_.size() >= batch_) {
            flush();
        }
    }

    void failed(const std::wstring& localPath, int64_t nodeId, int64_t remoteParent,
                const std::wstring& name, int32_t fileType, int code) {
        ItemRow item;
        item.localPath = localPath;
        item.nodeId = nodeId;
        item.remoteParent = remoteParent;
        item.name = name;
        item.fileType = fileType;
        item.status = cloud::kStatusFailed;
        item.errorCode = code;
        add(std::move(item));
    }

    void file(const std::wstring& localPath, int64_t nodeId, int64_t remoteParent,
              const std::wstring& name, int64_t size) {
        ItemRow item;
        item.localPath = localPath;
        item.nodeId = nodeId;
        item.remoteParent = remoteParent;
        item.name = name;
        item.fileType = kFile;
        item.size = size;
        add(std::move(item));
    }

    // The rights of the signed-in user on a folder of the task's space (0 = its root).
    int checkRight(int64_t folderId, int right) {
        NodeRow folder;
        const NodeRow* node = nullptr;
        if (folderId != 0) {
            int found = nodes_.getNode(folderId, folder);
            if (found != cloud::kOk) {
                return found;
            }
            if (folder.ownerId != task_.contextId) {
                return cloud::kNodeMissing;
            }
            node = &folder;
        }
        int rights = nodes_.rightsOf(accountId_, task_.contextId, node);
        if (rights < 0) {
            return rights;
        }
        return (rights & right) != 0 ? cloud::kOk : cloud::kNoRight;
    }

    void expandUpload() {
        const std::wstring& localPath = task_.node.source;
        const int64_t parentId = wstringToInt64(task_.node.parent);
        const std::wstring name = getFileName(localPath);
        if (parentId < 0) {
            failed(localPath, -1, parentId, name, task_.node.fileType, cloud::kParentMissing);
            return;
        }
        int allowed = checkRight(parentId, SyncFileSystemMgr::kRightUpload);
        if (allowed != cloud::kOk) {
            failed(localPath, -1, parentId, name, task_.node.fileType, allowed);
            return;
        }
        DWORD attributes = GetFileAttributesW(localPath.c_str());
        if (attributes == INVALID_FILE_ATTRIBUTES) {
            failed(localPath, -1, parentId, name, task_.node.fileType,
                   static_cast<int>(GetLastError()));
            return;
        }
        if ((attributes & FILE_ATTRIBUTE_DIRECTORY) == 0) {
            file(localPath, -1, parentId, name, getFileSize(localPath));
            return;
        }
        int64_t folderId = -1;
        int made = makeCloudFolder(parentId, name, folderId);
        if (made != cloud::kOk) {
            failed(localPath, -1, parentId, name, kFolder, made);
            return;
        }
        walkLocal(localPath, folderId);
    }

    int makeCloudFolder(int64_t parentId, const std::wstring& name, int64_t& folderId) {
        int valid = cloud::validateNodeName(name);
        if (valid != cloud::kOk) {
            return valid;
        }
        NodeRow row;
        row.ownerId = task_.contextId;
        row.parentId = parentId;
        row.name = name;
        row.type = kFolder;
        row.ctime = row.mtime = fileTimeNow();
        int made = nodes_.createFolder(row, true);
        folderId = row.id;
        return made;
    }

    void walkLocal(const std::wstring& folder, int64_t folderId) {
        WIN32_FIND_DATAW entry{};
        HANDLE find = FindFirstFileW(joinLocal(folder, L"*").c_str(), &entry);
        if (find == INVALID_HANDLE_VALUE) {
            return;
        }
        do {
            const std::wstring name = entry.cFileName;
            if (name == L"." || name == L"..") {
                continue;
            }
            // Links are never followed: their target may lie outside the folder.
            if ((entry.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0) {
                continue;
            }
            const std::wstring path = joinLocal(folder, name);
            if ((entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
                int64_t childId = -1;
                int made = makeCloudFolder(folderId, name, childId);
                if (made != cloud::kOk) {
                    failed(path, -1, folderId, name, kFolder, made);
                } else {
                    walkLocal(path, childId);
                }
            } else {
                int64_t size =
                    (static_cast<int64_t>(entry.nFileSizeHigh) << 32) | entry.nFileSizeLow;
                file(path, -1, folderId, name, size);
            }
        } while (!stopped_ && FindNextFileW(find, &entry));
        FindClose(find);
    }

    void expandDownload() {
        const int64_t nodeId = wstringToInt64(task_.node.source);
        const std::wstring& name = task_.node.name;
        const std::wstring target = joinLocal(task_.node.parent, name);
        NodeRow node;
        int found = nodeId > 0 ? nodes_.getNode(nodeId, node) : cloud::kNodeMissing;
        if (found == cloud::kOk && node.ownerId != task_.contextId) {
            found = cloud::kNodeMissing;
        }
        if (found != cloud::kOk) {
            failed(target, nodeId, -1, name, task_.node.fileType, found);
            return;
        }
        int rights = nodes_.rightsOf(accountId_, task_.contextId, &node);
        if (rights < 0 || (rights & SyncFileSystemMgr::kRightDownload) == 0) {
            failed(target, nodeId, node.parentId, name, node.type,
                   rights < 0 ? rights : cloud::kNoRight);
            return;
        }
        // The local name may differ from the cloud one (a clash resolved by the caller),
        // but it must still be a single name.
        int valid = cloud::validateNodeName(name);
        if (valid != cloud::kOk) {
            failed(target, nodeId, node.parentId, name, node.type, valid);
            return;
        }
        if (node.type != kFolder) {
            file(target, node.id, node.parentId, name, node.size);
            return;
        }
        if (!makeLocalFolder(target)) {
            failed(target, node.id, node.parentId, name, kFolder, static_cast<int>(GetLastError()));
            return;
        }
        walkCloud(node.id, target);
    }

    bool makeLocalFolder(const std::wstring& path) {
        if (CreateDirectoryW(path.c_str(), nullptr)) {
            return true;
        }
        DWORD attributes = GetFileAttributesW(path.c_str());
        return attributes != INVALID_FILE_ATTRIBUTES &&
               (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0 &&
               (attributes & FILE_ATTRIBUTE_REPARSE_POINT) == 0;
    }

    void walkCloud(int64_t folderId, const std::wstring& localFolder) {
        PageParam page;
        page.limit = kListPage;
        for (page.offset = 0;; page.offset += kListPage) {
            std::list<NodeRow> children;
            int64_t total = 0;
            if (nodes_.listChildren(task_.contextId, folderId, page, children, total) !=
                    cloud::kOk ||
                children.empty()) {
                return;
            }
            for (const NodeRow& child : children) {
                if (stopped_) {
                    return;
                }
                const std::wstring path = joinLocal(localFolder, child.name);
                if (cloud::validateNodeName(child.name) != cloud::kOk) {
                    failed(path, child.id, folderId, child.name, child.type, cloud::kNameInvalid);
                } else if (child.type == kFolder) {
                    if (makeLocalFolder(path)) {
                        walkCloud(child.id, path);
                    } else {
                        failed(path, child.id, folderId, child.name, kFolder,
                               static_cast<int>(GetLastError()));
                    }
                } else {
                    file(path, child.id, folderId, child.name, child.size);
                }
            }
            if (page.offset + kListPage >= total) {
                return;
            }
        }
    }

    NodeTable nodes_;
    int64_t accountId_;
    const TaskRow& task_;
    size_t batch_;
    const PublishItems& publish_;
    std::vector<ItemRow> items_;
    bool stopped_ = false;
};

}  // namespace

bool expandTransferTask(std::shared_ptr<cloud::CloudStore> store, int64_t accountId,
                        const TaskRow& task, size_t batch, const PublishItems& publish) {
    return Expander(std::move(store), accountId, task, batch, publish).run();
}

}  // namespace tomrel
