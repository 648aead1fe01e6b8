#pragma once
// Closes a Win32 handle (or a search handle) when the scope ends, also when a thread
// interruption unwinds it.
#include "platform/win32/Files.h"
#include "platform/win32/Handles.h"
#include "platform/win32/Types.h"

class VaultineHandleGuard {
public:
    enum Kind { FILE_HANDLE, FIND_HANDLE };

    explicit VaultineHandleGuard(HANDLE handle, Kind kind = FILE_HANDLE)
        : handle_(handle), kind_(kind) {}
    ~VaultineHandleGuard() {
        if (!valid()) return;
        if (kind_ == FIND_HANDLE)
            FindClose(handle_);
        else
            CloseHandle(handle_);
    }
    VaultineHandleGuard(const VaultineHandleGuard&) = delete;
    VaultineHandleGuard& operator=(const VaultineHandleGuard&) = delete;

    bool valid() const { return handle_ != INVALID_HANDLE_VALUE && handle_ != nullptr; }
    HANDLE get() const { return handle_; }

private:
    HANDLE handle_;
    Kind kind_;
};
