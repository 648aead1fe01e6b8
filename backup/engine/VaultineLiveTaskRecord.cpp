#include "backup/engine/VaultineLiveTaskRecord.h"

#include <utility>

VaultineLiveTaskRecord::VaultineLiveTaskRecord(std::shared_ptr<VaultineLiveTaskInfo> record)
    : record_(std::move(record)) {}

void VaultineLiveTaskRecord::addTransferringSize(int64_t bytes) {
    record_->update([bytes](VaultineTaskInfo& info) { info.transferringSize += bytes; });
}

void VaultineLiveTaskRecord::setCurPath(const std::wstring& path) {
    record_->update([&path](VaultineTaskInfo& info) { info.curPath = path; });
}
