#pragma once
// The local items of the backup tree: the drives that may be backed up (fixed NTFS drives
// that the Explorer policy "NoDrives" does not hide) and the subfolders of a folder.
// Thread-safe.
#include <memory>
#include <vector>

#include "platform/win32/Types.h"
#include "ui/toolkit/CommonFileDialogItem.h"

class SysConfigureMgr;

namespace Orvane {

using BackupFolderItems = std::vector<std::shared_ptr<st_CommonFileDialogItem>>;

// Kinds of the tree's items: the computer lists drives, drives and folders subfolders.
constexpr int kListsDrives = 5;
constexpr int kListsFolders = 6;

// Bits of hidden drives (bit 0 A:), from HKLM's Explorer policies (or their 32-bit view);
// false and 0 when neither can be read.
bool readNoDrivesPolicy(DWORD& hidden);

// A drive is named by its label, or by the default disk text of the language when it has
// none, then " (C:)"; its path is "C:".
BackupFolderItems listMyComputer(int language);
// The subfolders of path in the order found; entries whose attributes the configuration
// refuses are left out (config may be null). None when the folder cannot be read.
BackupFolderItems listFolder(const std::wstring& path, SysConfigureMgr* config);
// By the item's kind.
BackupFolderItems listChildren(const st_CommonFileDialogItem& item, int language, SysConfigureMgr* config);

}  // namespace Orvane
