#include "platform/win32/RemoteWindows.h"

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/win32/LastError.h"
#include "platform/win32/Random.h"
#include "platform/win32/Window.h"

namespace win32 {

namespace {

constexpr uint32_t kMagic = 0x5756524F;
enum Kind : uint32_t { kShow = 1, kQuit = 2, kCopyData = 3 };
enum Status : uint32_t { kDelivered = 0, kNoWindow = 1, kRefused = 2 };
constexpr int kPeerTimeoutSeconds = 5;
constexpr int kPublishAttempts = 16;

struct Request {
    uint32_t kind = 0;
    int64_t value = 0;
    std::vector<BYTE> bytes;
};

struct Server {
    HWND hwnd = nullptr;
    DWORD handle = 0;
    int listenFd = -1;
    std::string path;
    std::atomic<bool> stopping{false};
    // The serving thread closes the socket; stopping shuts it down first, never after.
    std::mutex fdMutex;
    bool closed = false;
};

std::mutex g_mutex;
std::map<HWND, std::shared_ptr<Server>> g_servers;
int g_observer = 0;

bool socketAddress(DWORD handle, sockaddr_un& address, std::string& path) {
    std::string folder = runtimeFolder();
    if (folder.empty()) return false;
    path = folder + "/window-" + std::to_string(handle) + ".sock";
    if (path.size() >= sizeof(address.sun_path)) return false;
    std::memset(&address, 0, sizeof(address));
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    return true;
}

bool writeAll(int fd, const void* data, size_t size) {
    const char* p = static_cast<const char*>(data);
    while (size > 0) {
        ssize_t n = ::send(fd, p, size, MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        p += n;
        size -= static_cast<size_t>(n);
    }
    return true;
}

bool readAll(int fd, void* data, size_t size) {
    char* p = static_cast<char*>(data);
    while (size > 0) {
        ssize_t n = ::recv(fd, p, size, 0);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        p += n;
        size -= static_cast<size_t>(n);
    }
    return true;
}

bool readRequest(int fd, Request& request) {
    uint32_t magic = 0, bytes = 0;
    if (!readAll(fd, &magic, sizeof(magic)) || magic != kMagic) return false;
    if (!readAll(fd, &request.kind, sizeof(request.kind)) || !readAll(fd, &request.value, sizeof(request.value)) ||
        !readAll(fd, &bytes, sizeof(bytes)) || bytes > kMaxCopyDataBytes) {
        return false;
    }
    request.bytes.resize(bytes);
    return bytes == 0 || readAll(fd, request.bytes.data(), bytes);
}

bool samePeerUser(int fd) {
    ucred peer{};
    socklen_t size = sizeof(peer);
    return ::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &peer, &size) == 0 && peer.uid == ::geteuid();
}

void setTimeouts(int fd) {
    timeval timeout{kPeerTimeoutSeconds, 0};
    ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof(timeout));
    ::setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &timeout, sizeof(timeout));
}

uint32_t deliver(HWND hwnd, Request& request, int64_t& result) {
    if (!IsWindow(hwnd)) return kNoWindow;
    switch (request.kind) {
    case kShow:
        ShowWindow(hwnd, IsIconic(hwnd) ? SW_RESTORE : SW_SHOW);
        SetForegroundWindow(hwnd);
        return kDelivered;
    case kQuit:
        return PostMessageW(hwnd, WM_QUIT, static_cast<WPARAM>(request.value), 0) ? kDelivered : kNoWindow;
    case kCopyData: {
        COPYDATASTRUCT data{static_cast<ULONG_PTR>(request.value), static_cast<DWORD>(request.bytes.size()),
                            request.bytes.empty() ? nullptr : request.bytes.data()};
        result = SendMessageW(hwnd, WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&data));
        return IsWindow(hwnd) ? kDelivered : kNoWindow;
    }
    default:
        return kRefused;
    }
}

void serveConnection(Server& server, int fd) {
    if (!samePeerUser(fd)) return;
    setTimeouts(fd);
    Request request;
    if (!readRequest(fd, request)) return;
    int64_t result = 0;
    uint32_t status = deliver(server.hwnd, request, result);
    if (writeAll(fd, &status, sizeof(status))) writeAll(fd, &result, sizeof(result));
}

void serve(std::shared_ptr<Server> server) {
    for (;;) {
        int fd = ::accept4(server->listenFd, nullptr, nullptr, SOCK_CLOEXEC);
        if (fd < 0) {
            if (!server->stopping && (errno == EINTR || errno == ECONNABORTED)) continue;
            break;
        }
        serveConnection(*server, fd);
        ::close(fd);
    }
    std::lock_guard<std::mutex> lock(server->fdMutex);
    ::close(server->listenFd);
    server->closed = true;
}

bool socketAnswers(const sockaddr_un& address) {
    int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return false;
    bool answers = ::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) == 0;
    ::close(fd);
    return answers;
}

// A listening socket at a new handle's path; a stale file of a dead process is replaced.
int listenAtNewHandle(DWORD& handle, std::string& path) {
    for (int attempt = 0; attempt < kPublishAttempts; ++attempt) {
        unsigned int value = 0;
        if (rand_s(&value) != 0) return -1;
        handle = (value & 0x7FFFFFFFu) | 1u;
        sockaddr_un address{};
        if (!socketAddress(handle, address, path)) {
            SetLastError(ERROR_PATH_NOT_FOUND);
            return -1;
        }
        int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (fd < 0) return -1;
        int bound = ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address));
        if (bound != 0 && errno == EADDRINUSE && !socketAnswers(address)) {
            ::unlink(path.c_str());
            bound = ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address));
        }
        if (bound == 0 && ::chmod(path.c_str(), 0600) == 0 && ::listen(fd, 8) == 0) return fd;
        ::close(fd);
    }
    SetLastError(ERROR_ALREADY_EXISTS);
    return -1;
}

void stopLocked(std::map<HWND, std::shared_ptr<Server>>::iterator found) {
    std::shared_ptr<Server> server = found->second;
    g_servers.erase(found);
    server->stopping = true;
    ::unlink(server->path.c_str());
    std::lock_guard<std::mutex> fdLock(server->fdMutex);
    if (!server->closed) ::shutdown(server->listenFd, SHUT_RDWR);
}

BOOL request(DWORD handle, uint32_t kind, int64_t value, const void* bytes, uint32_t size, LRESULT* result) {
    if (size > kMaxCopyDataBytes || (size > 0 && !bytes)) return failWith(ERROR_INVALID_PARAMETER);
    sockaddr_un address{};
    std::string path;
    if (!socketAddress(handle, address, path)) return failWith(ERROR_INVALID_WINDOW_HANDLE);
    int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return failWithErrno();
    uint32_t status = kNoWindow;
    int64_t answer = 0;
    bool sent = ::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) == 0 &&
                writeAll(fd, &kMagic, sizeof(kMagic)) && writeAll(fd, &kind, sizeof(kind)) &&
                writeAll(fd, &value, sizeof(value)) && writeAll(fd, &size, sizeof(size)) &&
                (size == 0 || writeAll(fd, bytes, size));
    bool answered = sent && readAll(fd, &status, sizeof(status)) && readAll(fd, &answer, sizeof(answer));
    ::close(fd);
    if (!answered || status != kDelivered) return failWith(ERROR_INVALID_WINDOW_HANDLE);
    if (result) *result = static_cast<LRESULT>(answer);
    return TRUE;
}

}  // namespace

DWORD publishWindow(HWND hwnd) {
    if (!IsWindow(hwnd)) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return 0;
    }
    std::lock_guard<std::mutex> lock(g_mutex);
    auto found = g_servers.find(hwnd);
    if (found != g_servers.end()) return found->second->handle;
    if (g_observer == 0) {
        g_observer = addWindowObserver({nullptr, [](HWND gone) { unpublishWindow(gone); }});
    }
    auto server = std::make_shared<Server>();
    server->hwnd = hwnd;
    server->listenFd = listenAtNewHandle(server->handle, server->path);
    if (server->listenFd < 0) return 0;
    g_servers.emplace(hwnd, server);
    std::thread(serve, server).detach();
    return server->handle;
}

void unpublishWindow(HWND hwnd) {
    std::lock_guard<std::mutex> lock(g_mutex);
    auto found = g_servers.find(hwnd);
    if (found != g_servers.end()) stopLocked(found);
}

BOOL showPublishedWindow(DWORD handle) { return request(handle, kShow, 0, nullptr, 0, nullptr); }

BOOL quitPublishedWindow(DWORD handle, int exitCode) { return request(handle, kQuit, exitCode, nullptr, 0, nullptr); }

BOOL copyDataToPublishedWindow(DWORD handle, const COPYDATASTRUCT& data, LRESULT* result) {
    return request(handle, kCopyData, static_cast<int64_t>(data.dwData), data.lpData, data.cbData, result);
}

bool isPublishedWindowAlive(DWORD handle) {
    sockaddr_un address{};
    std::string path;
    return socketAddress(handle, address, path) && socketAnswers(address);
}

}  // namespace win32
