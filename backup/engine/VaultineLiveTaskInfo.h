#pragma once
// The engine's live task record, shared by the engine threads that write it and the backup
// panel and local service that read it. Writers change it under its lock; readers take a
// consistent copy. The pointer stays for callers that read single numbers through it.
#include <mutex>

#include "backup/storage/VaultineTaskInfo.h"

class VaultineLiveTaskInfo {
public:
    // The record itself; never null. Text fields read through it may be half-written while
    // an engine thread runs: use snapshot for them.
    VaultineTaskInfo* get() { return &info_; }

    // A copy of the whole record as one writer left it.
    VaultineTaskInfo snapshot() const;

    // Runs change(record) under the lock. change must not call back into this object.
    template <typename Change>
    void update(Change&& change) {
        std::lock_guard<std::mutex> lock(mutex_);
        change(info_);
    }

private:
    mutable std::mutex mutex_;
    VaultineTaskInfo info_;
};
