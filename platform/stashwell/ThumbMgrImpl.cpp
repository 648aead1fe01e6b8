/*
 * Serves thumbnails from a disk cache and fills the gaps on one worker thread. getThumbPath
 * returns the path of a finished file, or queues the key and returns an empty path. The worker
 * takes keys in order, writes the file in make and then announces the key's text, which
 * requestThumb turns back into a path. mutex_ guards the queue, the set of asked keys and both
 * flags, and is released while a picture is made.
 */
#include "platform/stashwell/ThumbMgrImpl.h"

#include <filesystem>
#include <tuple>
#include <vector>

#include "platform/stashwell/CloudAccess.h"
#include "platform/stashwell/ThumbnailImage.h"
#include "platform/tomrel/NotifyMgr.h"
#include "platform/tomrel/SyncFileSystemMgr.h"
#include "platform/tomrel/UserContext.h"
#include "platform/tomrel/UserContextMgr.h"
#include "platform/tomrel/cloud/NodeTable.h"
#include "platform/win32/DriveTable.h"
#include "platform/win32/Drives.h"
#include "platform/win32/Unicode.h"

namespace {

constexpr int kThumbnailReadyCommand = 222;
// Indexed by ThumbKey::size, so a key's size has to be 0 or 1. getThumbPath and parse both ensure
// this.
constexpr int kBoxes[] = {32, 96};  // small (list rows), large (tiles)
// A mask of alternatives: make goes on if the user holds at least one of these rights.
constexpr int kReadRights = SyncFileSystemMgr::kRightPreview | SyncFileSystemMgr::kRightDownload;

bool isDigits(const std::string& text) {
    // Up to 18 digits fit in an int64_t, so std::stoll in parse cannot throw for text that passes
    // here.
    return !text.empty() && text.size() <= 18 &&
           text.find_first_not_of("0123456789") == std::string::npos;
}

std::wstring cacheFolder() {
    std::vector<wchar_t> buffer(MAX_PATH, L'\0');
    if (FAILED(SHGetFolderPathW(nullptr, CSIDL_LOCAL_APPDATA, nullptr, SHGFP_TYPE_CURRENT,
                                buffer.data()))) {
        return std::wstring();
    }
    std::wstring base(buffer.data());
    if (!base.empty() && base.back() != L'\\') {
        base += L'\\';
    }
    return base + L"Orvane_Desk\\Thumbnail";
}

std::wstring windowsPathOf(const ThumbKey& key) {
    const std::wstring folder = cacheFolder();
    // An empty folder is passed on as an empty path, which makes hostPathOf return an empty string
    // and exists answer false.
    return folder.empty() ? folder : folder + L"\\" + win32::fromUtf8(key.text()) + L".png";
}

std::string hostPathOf(const ThumbKey& key) {
    std::string host;
    const std::wstring path = windowsPathOf(key);
    if (path.empty() || win32::toHostPath(path, host) != 0) {
        return std::string();
    }
    return host;
}

bool exists(const std::string& hostPath) {
    std::error_code error;
    // The overload with an error code reports an unreadable path as false instead of throwing.
    return !hostPath.empty() && std::filesystem::is_regular_file(hostPath, error);
}

}  // namespace

std::string ThumbKey::text() const {
    return std::to_string(userId) + "_" + std::to_string(nodeId) + "_" + std::to_string(size);
}

bool ThumbKey::operator<(const ThumbKey& other) const {
    return std::tie(userId, nodeId, size) < std::tie(other.userId, other.nodeId, other.size);
}

bool ThumbKey::parse(const std::string& text, ThumbKey& key) {
    const size_t first = text.find('_');
    // For "12_345_1" the separators are at 2 and 6, giving user "12", node "345" and size "1". A
    // further underscore ends up in the size part, which then matches neither "0" nor "1". The key
    // is written only after all three parts pass.
    const size_t second = first == std::string::npos ? first : text.find('_', first + 1);
    if (second == std::string::npos) {
        return false;
    }
    const std::string user = text.substr(0, first);
    const std::string node = text.substr(first + 1, second - first - 1);
    const std::string size = text.substr(second + 1);
    if (!isDigits(user) || !isDigits(node) || (size != "0" && size != "1")) {
        return false;
    }
    key.userId = std::stoll(user);
    key.nodeId = std::stoll(node);
    key.size = size == "1" ? 1 : 0;
    return true;
}

ThumbMgr* ThumbMgr::getInstance() {
    static ThumbMgrImpl instance;
    return &instance;
}

ThumbMgrImpl::~ThumbMgrImpl() {
    {
        // The flag is set under the mutex so that the worker cannot miss it between testing its
        // condition and going to sleep. Keys still queued are dropped, but join waits for a
        // thumbnail already being made.
        std::lock_guard<std::mutex> lock(mutex_);
        stopping_ = true;
        queue_.clear();
    }
    wake_.notify_all();
    if (worker_.joinable()) {
        worker_.join();
    }
}

std::wstring ThumbMgrImpl::getThumbPath(int64_t userId, int64_t nodeId, int size) {
    ThumbKey key{userId, nodeId, size != 0 ? 1 : 0};
    if (userId < 0 || nodeId < 0) {
        return std::wstring();
    }
    // writeThumbnail renames its file into place when it is complete, so a file found here is not
    // a half-written one.
    if (exists(hostPathOf(key))) {
        return windowsPathOf(key);
    }
    enqueue(key);
    return std::wstring();
}

std::string ThumbMgrImpl::requestThumb(const std::string& text) {
    ThumbKey key;
    if (!ThumbKey::parse(text, key) || !exists(hostPathOf(key))) {
        return std::string();
    }
    return win32::toUtf8(windowsPathOf(key));
}

void ThumbMgrImpl::waitIdle() {
    std::unique_lock<std::mutex> lock(mutex_);
    idle_.wait(lock, [&] { return (queue_.empty() && !busy_) || stopping_; });
}

void ThumbMgrImpl::enqueue(const ThumbKey& key) {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (stopping_ || !asked_.insert(key).second) {
            return;
        }
        queue_.push_back(key);
        // The first key starts the thread. As this happens under the mutex, two callers cannot
        // both start one, and the new thread waits in run until the lock is released.
        if (!worker_.joinable()) {
            worker_ = std::thread(&ThumbMgrImpl::run, this);
        }
    }
    wake_.notify_all();
}

void ThumbMgrImpl::run() {
    std::unique_lock<std::mutex> lock(mutex_);
    while (true) {
        wake_.wait(lock, [&] { return stopping_ || !queue_.empty(); });
        if (stopping_) {
            break;
        }
        const ThumbKey key = queue_.front();
        queue_.pop_front();
        // Covers the time when the key has left the queue but its file is not finished; without it
        // waitIdle would return too early. It is cleared after announce, so a waiter also outlasts
        // the notification.
        busy_ = true;
        lock.unlock();
        if (make(key)) {
            announce(key);
        }
        lock.lock();
        busy_ = false;
        if (queue_.empty()) {
            idle_.notify_all();
        }
    }
    // Wakes callers of waitIdle on shutdown, whose condition also accepts stopping_.
    idle_.notify_all();
}

bool ThumbMgrImpl::make(const ThumbKey& key) {
    UserContext* ctx = UserContextMgr::getInstance()->getDefaultUserContext();
    // Rights are checked for the user signed in when the thumbnail is made, which may be later
    // than the request.
    const int64_t user = stashwell::signedInUser(ctx);
    int result = 0;
    std::shared_ptr<tomrel::cloud::CloudStore> store = stashwell::cloudOf(ctx, result);
    if (user <= 0 || !store) {
        return false;
    }
    tomrel::cloud::NodeTable nodes(store);
    tomrel::cloud::NodeRow node;
    tomrel::cloud::ContentRef content;
    // The key's user is the space the node was listed in; a node of another space is not
    // the one the caller saw.
    if (nodes.getNode(key.nodeId, node) != tomrel::cloud::kOk || node.type != 1 ||
        node.ownerId != key.userId ||
        (nodes.rightsOf(user, node.ownerId, &node) & kReadRights) == 0 ||
        nodes.resolveContent(key.nodeId, content) != tomrel::cloud::kOk) {
        return false;
    }
    const std::string target = hostPathOf(key);
    std::error_code error;
    if (target.empty()) {
        return false;
    }
    const std::filesystem::path folder = std::filesystem::path(target).parent_path();
    std::filesystem::create_directories(folder, error);
    if (error) {
        return false;
    }
    // Pictures of the user's files, like the cloud's content store: the owner's alone.
    std::filesystem::permissions(folder, std::filesystem::perms::owner_all, error);
    return stashwell::writeThumbnail(store->blobPath(content.blobId), target, kBoxes[key.size]);
}

void ThumbMgrImpl::announce(const ThumbKey& key) {
    UserContext* ctx = UserContextMgr::getInstance()->getDefaultUserContext();
    if (ctx == nullptr) {
        return;
    }
    NotifyCommand command(kThumbnailReadyCommand, win32::fromUtf8(key.text()), L"", L"", L"", L"",
                          L"", L"");
    ctx->getNotifyMgr()->notify(command);
}
