/*
 * Maps numeric ids to shared objects in a single table guarded by one mutex. addHandle stores an
 * object under a fresh id, findHandle copies its shared pointer out, and removeHandle drops the
 * table's reference, so an object in use outlives its handle. CloseHandle wraps removeHandle with
 * the last error.
 */
#include "platform/win32/Handles.h"

#include <mutex>
#include <unordered_map>

#include "platform/win32/LastError.h"

namespace win32 {

namespace {

struct HandleTable {
    std::mutex mutex;
    uintptr_t nextId = 0x100;  // small multiples of 4, like Windows handles
    std::unordered_map<uintptr_t, std::shared_ptr<HandleObject>> objects;
};

// Built on first use, so handles can be made even during static initialisation.
HandleTable& table() {
    static HandleTable handles;
    return handles;
}

}  // namespace

HANDLE addHandle(std::shared_ptr<HandleObject> object) {
    HandleTable& handles = table();
    std::lock_guard<std::mutex> lock(handles.mutex);
    uintptr_t id = handles.nextId;
    // The ids run 0x100, 0x104, 0x108; removal never gives one back, so a stale handle cannot name
    // a newer object.
    handles.nextId += 4;
    handles.objects[id] = std::move(object);
    return reinterpret_cast<HANDLE>(id);
}

std::shared_ptr<HandleObject> findHandle(HANDLE handle) {
    HandleTable& handles = table();
    std::lock_guard<std::mutex> lock(handles.mutex);
    auto found = handles.objects.find(reinterpret_cast<uintptr_t>(handle));
    return found == handles.objects.end() ? nullptr : found->second;
}

bool removeHandle(HANDLE handle) {
    std::shared_ptr<HandleObject> object;
    HandleTable& handles = table();
    {
        std::lock_guard<std::mutex> lock(handles.mutex);
        auto found = handles.objects.find(reinterpret_cast<uintptr_t>(handle));
        if (found == handles.objects.end()) return false;
        // Moved out before the erase, so erasing destroys only an empty pointer.
        object = std::move(found->second);
        handles.objects.erase(found);
    }
    // The object dies here, outside the lock, so its destructor may use the table.
    return true;
}

}  // namespace win32

BOOL CloseHandle(HANDLE handle) {
    if (handle == nullptr || handle == INVALID_HANDLE_VALUE || !win32::removeHandle(handle))
        return win32::failWith(ERROR_INVALID_HANDLE);
    return TRUE;
}
