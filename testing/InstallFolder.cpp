/*
 * Maps a drive letter to a host folder and writes that drive's root into the current user's
 * registry, then takes both away on destruction. The default constructor delegates to the one that
 * takes a folder, so both go through the same steps. Letter and registry value are fixed, so two
 * objects alive at once would share them.
 */
#include "testing/InstallFolder.h"

#include <cstdlib>
#include <stdexcept>
#include <vector>

#include "foundation/RegistryValues.h"
#include "platform/win32/DriveTable.h"
#include "platform/win32/Registry.h"

namespace orvane::testing {

namespace {

constexpr wchar_t kDrive = L'P';

void setAppPath(const std::wstring& path) {
    HKEY key = nullptr;
    if (RegCreateKeyExW(HKEY_CURRENT_USER, SettingKey, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key,
                        nullptr) != ERROR_SUCCESS)
        throw std::runtime_error("cannot create the setting key");
    std::vector<BYTE> data = win32::regTextData(path);
    LSTATUS status = RegSetValueExW(key, L"AppPath", 0, REG_SZ, data.data(), static_cast<DWORD>(data.size()));
    // Closed before the status is tested, so the throw below leaves no key open.
    RegCloseKey(key);
    if (status != ERROR_SUCCESS) throw std::runtime_error("cannot write AppPath");
}

void removeAppPath() {
    HKEY key = nullptr;
    if (RegOpenKeyExW(HKEY_CURRENT_USER, SettingKey, 0, KEY_ALL_ACCESS, &key) != ERROR_SUCCESS) return;
    RegDeleteValueW(key, L"AppPath");
    RegCloseKey(key);
}

}  // namespace

InstallFolder::InstallFolder() : InstallFolder(mirroredFolder()) {}

InstallFolder::InstallFolder(const std::string& hostFolder) : hostFolder_(hostFolder) {
    win32::DriveInfo drive;
    drive.letter = kDrive;
    drive.hostRoot = hostFolder_;
    win32::DriveTable::instance().set(drive);
    setAppPath(windowsPath());
}

InstallFolder::~InstallFolder() {
    removeAppPath();
    win32::DriveTable::instance().remove(kDrive);
}

// The one-character string comes first because adding the literal to a bare wchar_t would be
// pointer arithmetic.
std::wstring InstallFolder::windowsPath() const { return std::wstring(1, kDrive) + L":\\"; }

std::string InstallFolder::mirroredFolder() {
    const char* build = std::getenv("ORVANE_BINARY_DIR");
    return build ? std::string(build) + "/install" : std::string(ORVANE_BUILD_INSTALL_DIR);
}

}  // namespace orvane::testing
