// orvane-install FOLDER: the installer's registration of the install folder, the setting
// value "AppPath" under HKEY_CURRENT_USER (a Windows path, e.g. "P:\" with the drive P:
// mapped through ORVANE_DRIVES). Exit codes: 0 written, 1 not written, 2 usage.
#include <iostream>
#include <string>

#include "foundation/RegistryValues.h"
#include "platform/win32/Registry.h"
#include "platform/win32/Unicode.h"

int main(int argc, char** argv) {
    if (argc != 2 || argv[1][0] == '\0') {
        std::cerr << "usage: orvane-install FOLDER\n";
        return 2;
    }
    std::wstring folder = win32::fromUtf8(argv[1]);
    HKEY key = nullptr;
    LSTATUS status = RegCreateKeyExW(HKEY_CURRENT_USER, SettingKey, 0, nullptr, REG_OPTION_NON_VOLATILE,
                                     KEY_SET_VALUE, nullptr, &key, nullptr);
    if (status == ERROR_SUCCESS) {
        std::vector<BYTE> data = win32::regTextData(folder);
        status = RegSetValueExW(key, L"AppPath", 0, REG_SZ, data.data(), static_cast<DWORD>(data.size()));
        RegCloseKey(key);
    }
    if (status != ERROR_SUCCESS) {
        std::cerr << "orvane-install: cannot write the install folder (error " << status << ")\n";
        return 1;
    }
    return 0;
}
