#pragma once
// A drive letter mapped to a fresh sandbox folder for the life of the object, for tests
// that exercise the Win32 file calls. Restores the drive table when destroyed.
#include <gtest/gtest.h>

#include <string>

#include "platform/win32/DriveTable.h"
#include "platform/win32/Unicode.h"
#include "testing/TestEnvironment.h"

namespace win32::testing {

class MappedDrive {
public:
    explicit MappedDrive(wchar_t letter = L'D', UINT type = DRIVE_FIXED)
        : letter_(letter), folder_("drive") {
        DriveInfo drive;
        drive.letter = letter;
        drive.hostRoot = folder_.path();
        drive.type = type;
        drive.fileSystem.clear();
        DriveTable::instance().set(drive);
    }
    ~MappedDrive() { DriveTable::instance().reset(); }
    MappedDrive(const MappedDrive&) = delete;
    MappedDrive& operator=(const MappedDrive&) = delete;

    // The host path of a path below the root, written with "/".
    std::string host(const std::string& relative = "") const {
        return relative.empty() ? folder_.path() : folder_.file(relative);
    }
    // The Windows path of a path below the root, written with "\".
    std::wstring win(const std::wstring& relative = L"") const {
        return std::wstring(1, letter_) + L":\\" + relative;
    }

private:
    wchar_t letter_;
    orvane::testing::TempDir folder_;
};

// A test whose files live on drive D:, mapped to a fresh folder for each test.
class MappedDriveTest : public ::testing::Test {
protected:
    std::wstring win(const std::wstring& relative) const { return drive.win(relative); }
    std::string host(const std::string& relative) const { return drive.host(relative); }

    MappedDrive drive{L'D'};
};

}  // namespace win32::testing
