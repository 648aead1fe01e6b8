#include "backup/engine/VaultineVolumeMount.h"

#include "foundation/LogAssist.h"
#include "platform/ntfs/HostVolume.h"
#include "platform/ntfs/Volume.h"
#include "platform/win32/DriveTable.h"

namespace Vaultine {

int mountHostVolumes() {
    int mounted = 0;
    for (const win32::DriveInfo& drive : win32::DriveTable::instance().drives()) {
        if (drive.fileSystem != L"NTFS" || ntfs::mountedVolume(drive.letter)) continue;
        if (ntfs::mountHostVolume(drive.letter)) {
            ++mounted;
            continue;
        }
        CLogAssist::WriteLog("Vaultine::mountHostVolumes", __LINE__, "VaultineMgr", LOG_ERROR, -1,
                             "no volume for drive %c: (%s).", static_cast<char>(drive.letter),
                             drive.hostRoot.c_str());
    }
    return mounted;
}

}  // namespace Vaultine
