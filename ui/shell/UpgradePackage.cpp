#include "ui/shell/UpgradePackage.h"

#include <list>

#include "foundation/ConnectionGuarder.h"
#include "foundation/InIHelper.h"
#include "foundation/LangText.h"
#include "foundation/LogAssist.h"
#include "foundation/PathUtil.h"
#include "foundation/RegistryValues.h"
#include "foundation/StrUtil.h"
#include "foundation/ZipUtil.h"
#include "platform/win32/DriveTable.h"
#include "platform/win32/Drives.h"
#include "platform/win32/Files.h"
#include "platform/win32/LastError.h"
#include "platform/win32/Launcher.h"
#include "platform/win32/Process.h"
#include "platform/win32/Registry.h"
#include "platform/wirenta/PackageSignature.h"
#include "platform/wirenta/RestClient.h"
#include "ui/shell/ClientVersion.h"

namespace Orvane {
namespace {

constexpr const char* kModule = "UpgradeMgr";
constexpr unsigned kOwnerOnly = 0600;

#define UPGRADE_LOG(function, level, code, ...) \
    CLogAssist::WriteLog("Orvane::UpgradeFrame::" function, __LINE__, kModule, level, code, __VA_ARGS__)

// UTF-16LE with its byte-order mark, as a Unicode INI file is stored.
std::string unicodeFileBytes(const std::wstring& text) {
    std::string bytes = "\xFF\xFE";
    auto unit = [&bytes](uint32_t u) {
        bytes += static_cast<char>(u & 0xFF);
        bytes += static_cast<char>((u >> 8) & 0xFF);
    };
    for (wchar_t ch : text) {
        const uint32_t code = static_cast<uint32_t>(ch);
        if (code > 0xFFFF) {
            unit(0xD800 + ((code - 0x10000) >> 10));
            unit(0xDC00 + ((code - 0x10000) & 0x3FF));
        } else {
            unit(code);
        }
    }
    return bytes;
}

std::wstring temporaryFolder() {
    wchar_t buffer[MAX_PATH + 1] = {0};
    const DWORD size = GetTempPathW(MAX_PATH, buffer);
    return size == 0 || size > MAX_PATH ? std::wstring() : std::wstring(buffer, size);
}

std::wstring publicKeySetting() {
    std::wstring key;
    if (readRegString(HKEY_LOCAL_MACHINE, SettingKey, UpgradePackage::kPublicKeyValue, key) != ERROR_SUCCESS) {
        readRegString(HKEY_CURRENT_USER, SettingKey, UpgradePackage::kPublicKeyValue, key);
    }
    return key;
}

bool installedVersion(std::wstring& version) {
    if (readRegString(HKEY_LOCAL_MACHINE, SettingKey, L"MainVersion", version) == ERROR_SUCCESS) {
        // Installed for all users: only an administrator may replace it.
        return IsUserAnAdmin() != FALSE;
    }
    return readRegString(HKEY_CURRENT_USER, SettingKey, L"MainVersion", version) == ERROR_SUCCESS;
}

// The files directly in the folder, in the order of the folder search.
std::list<std::wstring> filesIn(const std::wstring& folder) {
    std::list<std::wstring> files;
    WIN32_FIND_DATAW found;
    HANDLE search = FindFirstFileW((folder + L"\\*").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) return files;
    do {
        const std::wstring name = found.cFileName;
        if (name == L"." || name == L".." || (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0) continue;
        files.push_back(folder + L"\\" + name);
    } while (FindNextFileW(search, &found));
    FindClose(search);
    return files;
}

bool endsWithExe(const std::wstring& path) { return path.size() >= 4 && path.compare(path.size() - 4, 4, L".exe") == 0; }

}  // namespace

std::wstring withLineBreaks(const std::wstring& notes) {
    std::wstring out;
    for (wchar_t ch : notes) {
        if (ch == L'|') {
            out += L"\r\n";
        } else {
            out += ch;
        }
    }
    return out;
}

bool UpgradePackage::saveConfig() {
    UpdateInfo info;
    {
        ConnectionGuarder guard(context_);
        const int result = guard.client()->getUpdateInfo(info);
        if (result != 0) UPGRADE_LOG("SaveConfig", LOG_ERROR, result, "save the config file failed. ");
    }
    packageAddress_ = info.packageAddress;
    const std::wstring temp = temporaryFolder();
    if (temp.empty() || !win32::createUniqueOwnerOnlyFolder(temp + L"UpgradeOrvaneBackUp", workFolder_)) {
        UPGRADE_LOG("SaveConfig", LOG_ERROR, static_cast<int>(GetLastError()), "no private work folder");
        return false;
    }
    updateFile_ = workFolder_ + L"\\" + kUpdateFileName;
    upgradeFolder_ = workFolder_ + L"\\UpgradeOrvaneBackUp";
    packagePath_ = upgradeFolder_ + L"\\OrvaneBackUp.zip";
    std::string host;
    if (win32::toHostPath(updateFile_, host) != ERROR_SUCCESS ||
        win32::writeHostFileAtomically(host, unicodeFileBytes(utf8ToWide(info.content)), kOwnerOnly) != ERROR_SUCCESS) {
        UPGRADE_LOG("SaveConfig", LOG_ERROR, -1, "cannot write the update file");
    }
    return true;
}

std::wstring UpgradePackage::updateValue(const std::wstring& key) const {
    if (updateFile_.empty()) return L"";
    return CInIHelper(updateFile_).GetString(L"VERSION", key, L"");
}

bool UpgradePackage::checkVersion() {
    serverVersion_ = updateValue(L"Version");
    std::wstring installed;
    if (!installedVersion(installed)) return false;
    if (installed.empty() && serverVersion_.empty()) return false;
    ClientVersion mine(installed), offered(serverVersion_);
    mine.parse();
    offered.parse();
    if (mine.sameNumbers(offered)) return false;
    return !(offered < mine);
}

bool UpgradePackage::isForceUpdate() const { return updateValue(L"UpdateType") != L"0"; }

std::wstring UpgradePackage::releaseNotes(int language) const {
    std::wstring notes = updateValue(language == LangText::Chinese ? L"UpdateMsg_CN" : L"UpdateMsg_EN");
    if (notes.empty()) notes = globalLangText().getMsgDescFormat(L"UpdateMsg");
    return withLineBreaks(notes);
}

bool UpgradePackage::downloadPackage() {
    if (upgradeFolder_.empty()) return false;
    if (pathExists(upgradeFolder_)) deletePath(upgradeFolder_);
    createDirectory(upgradeFolder_);
    ConnectionGuarder guard(context_);
    const int result = guard.client()->downloadClient(packageAddress_, wideToAnsi(packagePath_));
    if (result != 0) {
        UPGRADE_LOG("DownloadPackage", LOG_ERROR, result, "download the client package failed.");
        return false;
    }
    return true;
}

bool UpgradePackage::verifyPackage() const {
    std::string host, bytes;
    bool exists = false;
    if (win32::toHostPath(packagePath_, host) != ERROR_SUCCESS || win32::readHostFile(host, bytes, exists) != 0 ||
        !exists) {
        UPGRADE_LOG("VerifyPackage", LOG_ERROR, -1, "the package cannot be read");
        return false;
    }
    const std::string digest = packageDigestOf(bytes);
    const std::string expected = wideToAnsi(updateValue(L"PackageDigest"));
    const std::string signature = wideToAnsi(updateValue(L"PackageSignature"));
    const std::string key = wideToAnsi(publicKeySetting());
    if (expected.empty() || signature.empty()) {
        UPGRADE_LOG("VerifyPackage", LOG_ERROR, -1, "the package is not signed: refused");
        return false;
    }
    if (digest != expected || !verifyPackageDigest(key, digest, signature)) {
        UPGRADE_LOG("VerifyPackage", LOG_ERROR, -1, "the package does not match its signature: refused");
        return false;
    }
    return true;
}

bool UpgradePackage::unzipPackage() const {
    return ZipExtractToFolder(wideToAnsi(packagePath_), wideToAnsi(upgradeFolder_) + "\\");
}

bool UpgradePackage::runSetup(bool forced) const {
    std::wstring setup;
    for (const std::wstring& file : filesIn(upgradeFolder_)) {
        if (endsWithExe(file)) {
            setup = file;
            break;
        }
    }
    if (setup.empty()) {
        UPGRADE_LOG("RunSetup", LOG_ERROR, -1, "the package holds no setup program");
        return false;
    }
    // The package's signature is checked by now; an unpacked file keeps no mode to run with.
    if (!win32::makeOwnerExecutable(setup.c_str())) {
        UPGRADE_LOG("RunSetup", LOG_ERROR, static_cast<int>(GetLastError()), "the setup program cannot be made runnable");
        return false;
    }
    win32::LaunchRequest request;
    request.program = setup;
    request.arguments = {forced ? L"/F" : L"/U"};
    request.outputPath = workFolder_ + L"\\setup.log";
    const DWORD result = win32::currentLauncher().launch(request);
    if (result != 0) UPGRADE_LOG("RunSetup", LOG_ERROR, static_cast<int>(result), "the setup program did not start");
    return result == 0;
}

void UpgradePackage::discard() {
    if (!workFolder_.empty()) deletePath(workFolder_);
}

bool UpgradePackage::install(bool forced) {
    return downloadPackage() && verifyPackage() && unzipPackage() && runSetup(forced);
}

}  // namespace Orvane
