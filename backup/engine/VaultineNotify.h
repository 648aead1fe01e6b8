#pragma once
// Message 242 to the desktop program: the backup state changed, refresh the backup panel.
class UserContext;

namespace Vaultine {

enum : int { kBackupStateChanged = 242 };

// Nothing without a notification manager.
void notifyBackupStateChanged(UserContext* ctx);

}  // namespace Vaultine
