// The task operations of the engine: set up, close, pause, resume and restart the backup
// task, list and ignore failed items, read back the selection.
#include "backup/engine/VaultineMgrImpl.h"

int VaultineMgrImpl::setBackupTask(const std::list<std::wstring>&, const std::list<std::wstring>&,
                                   int, const std::wstring&, const std::wstring&) {
    return -1;
}

int VaultineMgrImpl::closeBackupTask() { return 0; }

int VaultineMgrImpl::pauseBackupTask() { return 0; }

int VaultineMgrImpl::resumeBackupTask() { return 0; }

int VaultineMgrImpl::restartBackupTask() { return 0; }

int VaultineMgrImpl::getFailedList(std::list<VaultineLocalNode>&, int, int) { return 0; }

int VaultineMgrImpl::ignoreFailedNode(const VaultineLocalNode&) { return 0; }

int VaultineMgrImpl::getPathInfo(std::set<std::wstring>& includePaths,
                                 std::set<std::wstring>& excludePaths) {
    return taskDb()->getPathInfo(includePaths, excludePaths);
}

int VaultineMgrImpl::flushPathInfo(const std::list<std::wstring>&, const std::list<std::wstring>&) {
    return 0;
}

int VaultineMgrImpl::startFirstTime(VaultineTaskDbNode&) { return -1; }
