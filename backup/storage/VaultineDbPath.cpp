/*
 * Checks that a Windows path is absolute and has the drive table translate it to a host path, with
 * an empty string for each refusal.
 */
#include "backup/storage/VaultineDbPath.h"

#include <cwctype>

#include "platform/win32/DriveTable.h"

namespace Vaultine {

bool isAbsoluteWindowsPath(const std::wstring& path) {
    // The prefix is cut off before the test, so "\\?\C:\a" is judged as "C:\a". "C:a" is refused,
    // as its third character is no separator.
    std::wstring rest = path.compare(0, 4, L"\\\\?\\") == 0 ? path.substr(4) : path;
    return rest.size() >= 3 && iswalpha(rest[0]) && rest[1] == L':' &&
           (rest[2] == L'\\' || rest[2] == L'/');
}

std::string hostDbPath(const std::wstring& windowsPath) {
    if (!isAbsoluteWindowsPath(windowsPath)) return std::string();
    std::string host;
    if (win32::toHostPath(windowsPath, host) != 0) return std::string();
    return host;
}

}  // namespace Vaultine
