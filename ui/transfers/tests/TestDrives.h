#pragma once
// Drive tables for the backup tree's tests: every drive is removed but the one that holds
// the install folder, which stays readable as a network drive (never listed for backup).
#include <string>

#include "platform/win32/DriveTable.h"

namespace Orvane::testing {

inline void keepOnlyInstallDrive(const std::wstring& installPath) {
    win32::DriveTable& table = win32::DriveTable::instance();
    for (win32::DriveInfo drive : table.drives()) {
        if (!installPath.empty() && drive.letter == installPath[0]) {
            drive.type = DRIVE_REMOTE;
            table.set(drive);
        } else {
            table.remove(drive.letter);
        }
    }
}

}  // namespace Orvane::testing
