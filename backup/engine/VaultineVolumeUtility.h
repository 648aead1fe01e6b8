#pragma once
// File ids of the backup engine's volumes: the NTFS file id of a path and the path of a
// file id, through the volume calls of the Win32 / NTFS layer. Stateless and thread-safe.
// Log lines use the module "VaultineUtility".
#include <cstdint>
#include <string>

class UserContext;

namespace Vaultine {

// The file index (high:low) of path. A drive root ("C:", "C:\") gives the root's id
// 0x0005000000000005. -1 when the path cannot be opened or read, or when ctx's system
// configuration refuses its attributes (ctx may be null: nothing is refused then).
int64_t getIdByPath(UserContext* ctx, const std::wstring& path);

// The full path ("C:\dir\name") of the file id on the drive of volumeHint's first
// character; out is also returned. Empty when the volume or the id cannot be opened.
std::wstring& getFullPathByFileId(int64_t id, std::wstring& out, const std::wstring& volumeHint);

}  // namespace Vaultine
