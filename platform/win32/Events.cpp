/*
 * Keeps two things apart for a named event: whether it exists, answered by flock locks on a file,
 * and whether it is signaled, held in an EventState in this process's memory. Creating and opening
 * both run through holdNamed, which probes the lock file, takes a shared lock and wraps the
 * descriptor and the state in a handle. Setting, resetting and waiting look the handle up and work
 * under the state's own mutex. Unnamed events skip the lock file and g_named.
 */
#include "platform/win32/Events.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <map>
#include <memory>
#include <mutex>

#include "platform/win32/Handles.h"
#include "platform/win32/LastError.h"
#include "platform/win32/RuntimeFolder.h"
#include "platform/win32/Unicode.h"

namespace {

// The signal state that every handle of one event in this process shares.
struct EventState {
    std::mutex mutex;
    std::condition_variable changed;
    bool manualReset = false;
    bool signaled = false;
};

// Each handle owns one descriptor, and closing it drops that handle's shared lock. An unnamed
// event carries -1, so there is nothing to close.
class EventObject : public win32::HandleObject {
public:
    EventObject(std::shared_ptr<EventState> state, int lockFd) : state_(std::move(state)), lockFd_(lockFd) {}
    ~EventObject() override {
        if (lockFd_ >= 0) ::close(lockFd_);
    }
    EventState& state() { return *state_; }

private:
    std::shared_ptr<EventState> state_;
    int lockFd_;
};

// Guards g_named and keeps the threads of this process from interleaving the probe and the lock in
// holdNamed.
std::mutex g_mutex;
// Named events of this process; an entry lives while one of its handles does.
std::map<std::wstring, std::weak_ptr<EventState>> g_named;

std::string lockPathOf(const std::wstring& name) {
    std::string folder = win32::runtimeFolder();
    if (folder.empty()) return std::string();
    // Object names may hold any character; hexadecimal keeps the file name plain.
    static const char* digits = "0123456789abcdef";
    std::string hex;
    // The byte must be unsigned, or a non-ASCII one would index digits with a negative number. Two
    // digits per byte keep different names apart: "Ab" is 41 62, so the file is event-4162.lock.
    for (unsigned char byte : win32::toUtf8(name)) {
        hex += digits[byte >> 4];
        hex += digits[byte & 15];
    }
    return folder + "/event-" + hex + ".lock";
}

int openLockFile(const std::string& path) {
    // A flock belongs to the open file description, so without O_CLOEXEC a started program could
    // inherit it and keep the event alive after this process ends.
    return ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
}

// Whether another handle (of any process) holds the lock file.
bool heldElsewhere(const std::string& path) {
    // No O_CREAT here: probing for an unknown event leaves no file behind.
    int fd = ::open(path.c_str(), O_RDWR | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0) return false;
    // An exclusive try conflicts with any shared lock, including one taken through another
    // descriptor of this same process. The probe must therefore run before the caller locks its
    // own descriptor. A lock won here ends with the close below.
    bool held = ::flock(fd, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK;
    ::close(fd);
    return held;
}

std::shared_ptr<EventState> namedStateLocked(const std::wstring& name, BOOL manualReset, BOOL initialState) {
    auto& entry = g_named[name];
    // A live state is returned unchanged and both flags are ignored; an expired entry is filled
    // with a new state.
    if (auto state = entry.lock()) return state;
    auto state = std::make_shared<EventState>();
    state->manualReset = manualReset != FALSE;
    state->signaled = initialState != FALSE;
    entry = state;
    return state;
}

// Held while one process looks for an event and takes it, so that two processes never
// both create the same event.
class CreationGuard {
public:
    explicit CreationGuard(const std::string& folder)
        : fd_(::open((folder + "/events.guard").c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600)) {
        if (fd_ >= 0) ::flock(fd_, LOCK_EX);
    }
    ~CreationGuard() {
        if (fd_ >= 0) ::close(fd_);
    }
    CreationGuard(const CreationGuard&) = delete;
    CreationGuard& operator=(const CreationGuard&) = delete;

private:
    int fd_;
};

HANDLE holdNamed(const std::wstring& name, BOOL manualReset, BOOL initialState, bool mustExist) {
    std::string path = lockPathOf(name);
    if (path.empty()) {
        SetLastError(ERROR_PATH_NOT_FOUND);
        return nullptr;
    }
    std::lock_guard<std::mutex> lock(g_mutex);
    // The hexadecimal name holds no slash, so the last one ends the folder.
    CreationGuard guard(path.substr(0, path.rfind('/')));
    bool existed = heldElsewhere(path);
    if (mustExist && !existed) {
        SetLastError(ERROR_FILE_NOT_FOUND);
        return nullptr;
    }
    int fd = openLockFile(path);
    // Probes take their exclusive lock under the guard, so this shared lock does not collide with
    // one.
    if (fd < 0 || ::flock(fd, LOCK_SH) != 0) {
        if (fd >= 0) ::close(fd);
        win32::failWithErrno();
        return nullptr;
    }
    HANDLE handle = win32::addHandle(std::make_shared<EventObject>(namedStateLocked(name, manualReset, initialState), fd));
    // Set after the handle is added, so that this is the last error the caller reads.
    SetLastError(existed ? ERROR_ALREADY_EXISTS : ERROR_SUCCESS);
    return handle;
}

std::shared_ptr<EventObject> eventOf(HANDLE handle) {
    auto event = win32::findHandleAs<EventObject>(handle);
    if (!event) SetLastError(ERROR_INVALID_HANDLE);
    return event;
}

}  // namespace

HANDLE CreateEventW(LPSECURITY_ATTRIBUTES, BOOL manualReset, BOOL initialState, LPCWSTR name) {
    if (name && *name) return holdNamed(name, manualReset, initialState, false);
    auto state = std::make_shared<EventState>();
    state->manualReset = manualReset != FALSE;
    state->signaled = initialState != FALSE;
    SetLastError(ERROR_SUCCESS);
    return win32::addHandle(std::make_shared<EventObject>(state, -1));
}

HANDLE OpenEventW(DWORD, BOOL, LPCWSTR name) {
    if (!name || !*name) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    // The two FALSE values matter only when this process has no live state for the name.
    return holdNamed(name, FALSE, FALSE, true);
}

BOOL SetEvent(HANDLE handle) {
    auto event = eventOf(handle);
    if (!event) return FALSE;
    EventState& state = event->state();
    std::lock_guard<std::mutex> lock(state.mutex);
    state.signaled = true;
    state.changed.notify_all();
    return TRUE;
}

BOOL ResetEvent(HANDLE handle) {
    auto event = eventOf(handle);
    if (!event) return FALSE;
    EventState& state = event->state();
    std::lock_guard<std::mutex> lock(state.mutex);
    state.signaled = false;
    return TRUE;
}

DWORD WaitForSingleObject(HANDLE handle, DWORD milliseconds) {
    // The shared pointer keeps the state alive through the wait even if another thread closes the
    // handle.
    auto event = eventOf(handle);
    if (!event) return WAIT_FAILED;
    EventState& state = event->state();
    std::unique_lock<std::mutex> lock(state.mutex);
    auto signaled = [&] { return state.signaled; };
    if (milliseconds == INFINITE) {
        state.changed.wait(lock, signaled);
    } else if (!state.changed.wait_for(lock, std::chrono::milliseconds(milliseconds), signaled)) {
        // The predicate is tested before sleeping, so a wait of 0 milliseconds polls the event.
        return WAIT_TIMEOUT;
    }
    // Still under the mutex: SetEvent wakes every waiter, but the first to get here clears the
    // flag and the others find it false and sleep on.
    if (!state.manualReset) state.signaled = false;
    return WAIT_OBJECT_0;
}
