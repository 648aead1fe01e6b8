// orvane-install FOLDER [--update-key KEY]: the installer's registration of the install
// folder, the setting value "AppPath" under HKEY_CURRENT_USER (a Windows path, e.g. "P:\"
// with the drive P: mapped through ORVANE_DRIVES), and, when given, the public key that
// client updates must be signed with, the setting value "UpdatePublicKey" (as
// orvane-cloud-admin update-key prints it). The installed client's version, the setting
// value "MainVersion" that client updates are compared with, is registered when none is:
// the version the configuration names. Exit codes: 0 written, 1 not written, 2 usage.
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "foundation/RegistryValues.h"
#include "platform/tomrel/ConfigureMgr.h"
#include "platform/win32/Registry.h"
#include "platform/win32/Unicode.h"

namespace {

LSTATUS writeSetting(HKEY key, const wchar_t* name, const std::wstring& value) {
    std::vector<BYTE> data = win32::regTextData(value);
    return RegSetValueExW(key, name, 0, REG_SZ, data.data(), static_cast<DWORD>(data.size()));
}

// An update's setup may have registered a newer version since; that one stays.
LSTATUS registerVersionOnce(HKEY key) {
    std::wstring registered;
    if (readRegString(HKEY_CURRENT_USER, SettingKey, L"MainVersion", registered) == ERROR_SUCCESS) return ERROR_SUCCESS;
    std::unique_ptr<ConfigureMgr> configure(ConfigureMgr::create(nullptr, L""));
    if (!configure) return ERROR_SUCCESS;
    return writeSetting(key, L"MainVersion", configure->getConfigure().version);
}

int usage() {
    std::cerr << "usage: orvane-install FOLDER [--update-key KEY]\n";
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    const bool withKey = argc == 4 && std::string(argv[2]) == "--update-key";
    if ((argc != 2 && !withKey) || argv[1][0] == '\0' || (withKey && argv[3][0] == '\0')) return usage();
    HKEY key = nullptr;
    LSTATUS status = RegCreateKeyExW(HKEY_CURRENT_USER, SettingKey, 0, nullptr, REG_OPTION_NON_VOLATILE,
                                     KEY_SET_VALUE, nullptr, &key, nullptr);
    if (status == ERROR_SUCCESS) {
        status = writeSetting(key, L"AppPath", win32::fromUtf8(argv[1]));
        if (status == ERROR_SUCCESS && withKey) status = writeSetting(key, L"UpdatePublicKey", win32::fromUtf8(argv[3]));
        if (status == ERROR_SUCCESS) status = registerVersionOnce(key);
        RegCloseKey(key);
    }
    if (status != ERROR_SUCCESS) {
        std::cerr << "orvane-install: cannot write the settings (error " << status << ")\n";
        return 1;
    }
    return 0;
}
