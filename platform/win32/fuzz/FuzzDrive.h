#pragma once
// A drive letter of a fuzz target mapped to a private temporary folder of its own, made
// on the first call and removed when the process ends.
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "platform/win32/DriveTable.h"

namespace win32::fuzz {

// The host folder behind the drive (no trailing slash).
inline const std::string& fuzzDriveFolder(wchar_t letter, const std::string& label) {
    static std::string folder = [&] {
        std::string made =
            (std::filesystem::temp_directory_path() / ("orvane-" + label + "-fuzz-XXXXXX")).string();
        if (mkdtemp(made.data()) == nullptr) abort();
        DriveInfo drive;
        drive.letter = letter;
        drive.hostRoot = made;
        DriveTable::instance().set(drive);
        return made;
    }();
    static const bool removedAtExit = [] {
        atexit([] {
            std::error_code ignored;
            std::filesystem::remove_all(folder, ignored);
        });
        return true;
    }();
    (void)removedAtExit;
    return folder;
}

}  // namespace win32::fuzz
