/*
 * Mounts the host volume of each NTFS drive that has none and remembers exactly those mounts, so
 * that destruction undoes its own work and nothing else.
 */
#include "backup/engine/VaultineVolumeMount.h"

#include "foundation/LogAssist.h"
#include "platform/ntfs/HostVolume.h"
#include "platform/ntfs/Volume.h"
#include "platform/win32/DriveTable.h"

VaultineHostVolumes::VaultineHostVolumes() {
    for (const win32::DriveInfo& drive : win32::DriveTable::instance().drives()) {
        if (drive.fileSystem != L"NTFS" || ntfs::mountedVolume(drive.letter)) continue;
        if (std::shared_ptr<ntfs::Volume> volume = ntfs::mountHostVolume(drive.letter)) {
            mounted_.emplace_back(drive.letter, std::move(volume));
            continue;
        }
        CLogAssist::WriteLog("VaultineHostVolumes", __LINE__, "VaultineMgr", LOG_ERROR, -1,
                             "no volume for drive %c: (%s).", static_cast<char>(drive.letter),
                             drive.hostRoot.c_str());
    }
}

VaultineHostVolumes::~VaultineHostVolumes() {
    for (auto& [letter, volume] : mounted_) {
        // The letter may have been unmounted or given another volume since, so the volume itself
        // is compared, not just the letter.
        if (ntfs::mountedVolume(letter) == volume) ntfs::unmountVolume(letter);
    }
}
