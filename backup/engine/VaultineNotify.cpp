#include "backup/engine/VaultineNotify.h"

#include "platform/tomrel/NotifyMgr.h"
#include "platform/tomrel/UserContext.h"

namespace Vaultine {

void notifyBackupStateChanged(UserContext* ctx) {
    NotifyMgr* notifier = ctx ? ctx->getNotifyMgr() : nullptr;
    if (!notifier) return;
    NotifyCommand command;
    command.code = kBackupStateChanged;
    notifier->notify(command);
}

}  // namespace Vaultine
