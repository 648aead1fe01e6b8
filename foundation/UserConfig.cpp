#include "foundation/UserConfig.h"

#include "foundation/InIHelper.h"
#include "foundation/PathUtil.h"
#include "foundation/RegistryValues.h"
#include "foundation/StrUtil.h"

namespace {

template <class T>
T readValue(const std::wstring& section, const std::wstring& key, const T& defaultValue) {
    std::wstring path = getUserConfigPath();
    if (path.empty()) return defaultValue;
    CInIHelper ini(path);
    return ini.GetValue(section, key, defaultValue);
}

template <class T>
void writeValue(const std::wstring& section, const std::wstring& key, const T& value) {
    std::wstring path = getUserConfigPath();
    if (path.empty()) return;
    CInIHelper ini(path);
    ini.SetValue(section, key, value);
}

}  // namespace

std::wstring getUserConfigPath() {
    DWORD userId = getUserID();
    if (userId == 0) return std::wstring();
    std::wstring appData = getLocalAppDataPath();
    if (appData.empty()) return std::wstring();
    std::wstring id = toWString(static_cast<unsigned int>(userId));
    return normalizePath(appData + L"\\Orvane_Desk\\UserData\\" + id + L"\\" + id + L"\\Config.ini");
}

void setCurrentUser(int64_t userId) {
    writeRegNumber(SettingKey, L"UserID", static_cast<DWORD>(userId));
    std::wstring path = getUserConfigPath();
    size_t slash = path.find_last_of(L'\\');
    if (slash != std::wstring::npos) createDirectories(path.substr(0, slash));
}

int getUserConfigInt(const std::wstring& section, const std::wstring& key, int defaultValue) {
    return readValue(section, key, defaultValue);
}

int64_t getUserConfigInt64(const std::wstring& section, const std::wstring& key, int64_t defaultValue) {
    return readValue(section, key, defaultValue);
}

bool getUserConfigBool(const std::wstring& section, const std::wstring& key, bool defaultValue) {
    return readValue(section, key, defaultValue);
}

std::wstring getUserConfigString(const std::wstring& section, const std::wstring& key,
                                 const std::wstring& defaultValue) {
    return readValue(section, key, defaultValue);
}

void setUserConfigInt(const std::wstring& section, const std::wstring& key, int value) {
    writeValue(section, key, value);
}

void setUserConfigInt64(const std::wstring& section, const std::wstring& key, int64_t value) {
    writeValue(section, key, value);
}

void setUserConfigUInt(const std::wstring& section, const std::wstring& key, uint32_t value) {
    writeValue(section, key, value);
}

void setUserConfigBool(const std::wstring& section, const std::wstring& key, bool value) {
    writeValue(section, key, value);
}

void setUserConfigString(const std::wstring& section, const std::wstring& key, const std::wstring& value) {
    writeValue(section, key, value);
}

void clearUserConfigValue(const std::wstring& section, const std::wstring& key) {
    writeValue(section, key, std::wstring());
}

int64_t readConfigInt64(const std::wstring& section, const std::wstring& key, int64_t defaultValue) {
    return getUserConfigInt64(section, key, defaultValue);
}

void writeConfigInt64(const std::wstring& section, const std::wstring& key, int64_t value) {
    setUserConfigInt64(section, key, value);
}

void writeConfigString(const std::wstring& section, const std::wstring& key, const std::wstring& value) {
    setUserConfigString(section, key, value);
}
