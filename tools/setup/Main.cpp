// OrvaneSetup.exe /U | /F: the setup program an upgrade package carries. Started by the
// upgrade from the unpacked package's folder, it copies every other file of that folder
// (sub-folders included, the package "OrvaneBackUp.zip" left out) into the install folder
// ("AppPath"), replacing what is there, then starts Orvane Desk again with "restore",
// which waits for the old instance to end. "/U" is an optional upgrade, "/F" a forced one;
// both install the same way. Exit codes: 0 installed, 1 failed, 2 usage.
#include <filesystem>
#include <iostream>
#include <string>
#include <system_error>

#include "foundation/RegistryValues.h"
#include "platform/win32/DriveTable.h"
#include "platform/win32/Launcher.h"
#include "platform/win32/Unicode.h"

namespace fs = std::filesystem;

namespace {

constexpr const char* kPackageName = "OrvaneBackUp.zip";

bool installFolder(fs::path& folder) {
    std::string host;
    const std::wstring appPath = getAppPath();
    if (appPath.empty() || win32::toHostPath(appPath, host) != 0) return false;
    folder = host;
    return true;
}

bool copyPackage(const fs::path& from, const fs::path& to, const fs::path& self) {
    std::error_code error;
    for (const fs::directory_entry& entry : fs::directory_iterator(from, error)) {
        const fs::path target = to / entry.path().filename();
        if (fs::equivalent(entry.path(), self, error) || entry.path().filename() == kPackageName) continue;
        if (entry.is_directory(error)) {
            fs::create_directories(target, error);
            if (error || !copyPackage(entry.path(), target, self)) return false;
        } else if (entry.is_regular_file(error)) {
            fs::copy_file(entry.path(), target, fs::copy_options::overwrite_existing, error);
            if (error) return false;
        }
    }
    return !error;
}

}  // namespace

int main(int argc, char** argv) {
    const std::string mode = argc == 2 ? argv[1] : "";
    if (mode != "/U" && mode != "/F") {
        std::cerr << "usage: OrvaneSetup.exe /U | /F\n";
        return 2;
    }
    std::error_code error;
    const fs::path self = fs::absolute(argv[0], error);
    fs::path install;
    if (!installFolder(install)) {
        std::cerr << "OrvaneSetup.exe: no install folder (AppPath)\n";
        return 1;
    }
    const fs::path package = self.parent_path();
    if (error || !copyPackage(package, install, self)) {
        std::cerr << "OrvaneSetup.exe: cannot copy the package into " << install << "\n";
        return 1;
    }
    std::cout << "installed " << package << " into " << install << " (" << mode << ")\n";
    const DWORD restarted = win32::runProgram(win32::fromUtf8(ORVANE_DESK_PROGRAM), {L"restore"});
    if (restarted != 0) std::cerr << "OrvaneSetup.exe: cannot start Orvane Desk again (" << restarted << ")\n";
    return 0;
}
