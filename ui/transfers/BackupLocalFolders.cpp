/*
 * Lists what the local side of the backup tree can show: drives at the top, subfolders below.
 * listChildren picks the lister by item kind; both listers build their entries through folderItem,
 * so a drive or folder returned here can be passed back to listChildren to go one level deeper.
 * Drives are filtered by volume facts and a registry policy mask, folders by file attributes. No
 * state is kept between calls.
 */
#include "ui/transfers/BackupLocalFolders.h"

#include <cwctype>

#include "foundation/LangText.h"
#include "foundation/LogAssist.h"
#include "foundation/StrUtil.h"
#include "platform/tomrel/SysConfigureMgr.h"
#include "platform/win32/Drives.h"
#include "platform/win32/Files.h"
#include "platform/win32/Handles.h"
#include "platform/win32/Registry.h"

namespace Orvane {
namespace {

const wchar_t* const kPolicyKeys[] = {
    L"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Policies\\Explorer",
    L"SOFTWARE\\Wow6432Node\\Microsoft\\Windows\\CurrentVersion\\Policies\\Explorer"};

LSTATUS readDword(const wchar_t* subKey, DWORD& value) {
    HKEY key = nullptr;
    LSTATUS status = RegOpenKeyExW(HKEY_LOCAL_MACHINE, subKey, 0, KEY_QUERY_VALUE, &key);
    if (status != ERROR_SUCCESS) return status;
    // On input the size is the room in value; data longer than a DWORD makes the query fail
    // instead of overrunning it.
    DWORD size = sizeof(value);
    DWORD type = 0;
    status = RegQueryValueExW(key, L"NoDrives", nullptr, &type, reinterpret_cast<LPBYTE>(&value), &size);
    RegCloseKey(key);
    return status;
}

std::shared_ptr<st_CommonFileDialogItem> folderItem(const std::wstring& name, const std::wstring& path) {
    auto item = std::make_shared<st_CommonFileDialogItem>();
    item->name = name;
    item->path = path;
    item->type = 0;
    item->kind = kListsFolders;
    return item;
}

// GetVolumeInformationW also fails for a drive without a readable volume, such as an empty card
// reader, and that drive is then left out.
bool listedDrive(const wchar_t* root, DWORD hidden, std::wstring& label) {
    wchar_t volume[MAX_PATH + 1] = {0};
    wchar_t fileSystem[MAX_PATH + 1] = {0};
    if (!GetVolumeInformationW(root, volume, MAX_PATH + 1, nullptr, nullptr, nullptr, fileSystem, MAX_PATH + 1)) {
        return false;
    }
    const wchar_t letter = static_cast<wchar_t>(std::towupper(root[0]));
    if (toLowerAscii(fileSystem) != L"ntfs" || GetDriveTypeW(root) != DRIVE_FIXED) return false;
    // The letter range is checked before the shift, which keeps the shift count within 0 to 25.
    // With hidden = 8, D: (bit 3) is refused and C: (bit 2) passes.
    if (letter < L'A' || letter > L'Z' || (hidden >> (letter - L'A')) & 1u) return false;
    label = volume;
    return true;
}

}  // namespace

bool readNoDrivesPolicy(DWORD& hidden) {
    LSTATUS status = ERROR_SUCCESS;
    // The first key that yields a value wins and the masks are not merged; if both fail, the
    // status logged below is that of the second.
    for (const wchar_t* subKey : kPolicyKeys) {
        DWORD value = 0;
        status = readDword(subKey, value);
        if (status == ERROR_SUCCESS) {
            hidden = value;
            return true;
        }
    }
    CLogAssist::WriteLog("Orvane::FullBackUpTreeDialog::listMyComputer", __LINE__, "FullBackUpTre", LOG_ERROR,
                         static_cast<int>(status), "get drives information from regist failed.");
    hidden = 0;
    return false;
}

BackupFolderItems listMyComputer(int language) {
    BackupFolderItems drives;
    if (GetLogicalDrives() == 0) return drives;
    DWORD hidden = 0;
    // The result can be ignored because a failed read sets hidden to 0, which hides no drive.
    readNoDrivesPolicy(hidden);
    // Each root takes four characters ("C:\" and its null), so 26 drives and the closing null need
    // 105 of these 109.
    wchar_t roots[27 * 4 + 1] = {0};
    const DWORD length = GetLogicalDriveStringsW(static_cast<DWORD>(std::size(roots)), roots);
    if (length == 0 || length >= std::size(roots)) return drives;
    const std::wstring diskName = LangText(language).getCommonText(L"common_file_dialog_default_disk_name");
    // The roots stand one after another, each ended by a null, and an empty string closes the
    // list.
    for (const wchar_t* root = roots; *root != L'\0'; root += std::wcslen(root) + 1) {
        std::wstring label;
        if (!listedDrive(root, hidden, label)) continue;
        // Dropping the backslash gives "C:", the form listFolder needs, as it appends its own
        // separator.
        const std::wstring drive(root, 2);
        drives.push_back(folderItem((label.empty() ? diskName : label) + L" (" + drive + L")", drive));
    }
    return drives;
}

BackupFolderItems listFolder(const std::wstring& path, SysConfigureMgr* config) {
    BackupFolderItems folders;
    WIN32_FIND_DATAW entry;
    HANDLE find = FindFirstFileW((path + L"\\*").c_str(), &entry);
    if (find == INVALID_HANDLE_VALUE) return folders;
    do {
        const std::wstring name = entry.cFileName;
        // Without this skip the tree would offer a folder as its own child and its parent below
        // it.
        if (name == L"." || name == L"..") continue;
        if (config != nullptr && config->isBackupDisableAttr(entry.dwFileAttributes)) continue;
        if (entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) folders.push_back(folderItem(name, path + L"\\" + name));
    } while (FindNextFileW(find, &entry));
    FindClose(find);
    return folders;
}

BackupFolderItems listChildren(const st_CommonFileDialogItem& item, int language, SysConfigureMgr* config) {
    if (item.kind == kListsDrives) return listMyComputer(language);
    if (item.kind == kListsFolders) return listFolder(item.path, config);
    return {};
}

}  // namespace Orvane
