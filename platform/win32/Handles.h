#pragma once
// The process-wide handle table of the Win32 stand-in. A HANDLE is an opaque id that
// names a kernel-like object (file, find listing, event, volume, ...). The table owns the
// objects; lookups hand out shared ownership so a handle closed by one thread stays valid
// for a call already running on another. Thread-safe.
#include <memory>

#include "platform/win32/Types.h"

namespace win32 {

// Base of every object a handle names; the object is destroyed when its handle is closed
// and the last running call has let go of it.
class HandleObject {
public:
    virtual ~HandleObject() = default;
};

// A new id for object, never null nor INVALID_HANDLE_VALUE, never reused in the process.
HANDLE addHandle(std::shared_ptr<HandleObject> object);
// The object of handle, or null for an unknown or closed handle.
std::shared_ptr<HandleObject> findHandle(HANDLE handle);
// Removes handle; false when it is unknown.
bool removeHandle(HANDLE handle);

// The object of handle if it has type T, else null.
template <class T>
std::shared_ptr<T> findHandleAs(HANDLE handle) {
    return std::dynamic_pointer_cast<T>(findHandle(handle));
}

}  // namespace win32

// Closes any handle of the table. Null, INVALID_HANDLE_VALUE and unknown handles give
// FALSE with ERROR_INVALID_HANDLE and change nothing.
BOOL CloseHandle(HANDLE handle);
