// The engine's main thread: when a run begins, the run itself with its offline periods and
// progress flushes, the end of the run and the wait for the next period.
#include "backup/engine/VaultineMgrImpl.h"

void VaultineMgrImpl::backupProcess() {}
