/*
 * Joins the user's temporary folder, the fixed prefix and the current second, then has the folder
 * created under that prefix.
 */
#include "ui/spaces/OpenFileCache.h"

#include <ctime>
#include <vector>

#include "platform/win32/Drives.h"
#include "platform/win32/Files.h"
#include "platform/win32/LastError.h"

namespace Orvane {

int makeOpenFileCacheFolder(std::wstring& folder) {
    folder.clear();
    std::vector<wchar_t> temp(MAX_PATH + 1, L'\0');
    const DWORD length = GetTempPathW(static_cast<DWORD>(temp.size()), temp.data());
    // GetTempPathW returns 0 on failure and the needed size when the buffer is too small, so
    // neither length describes text in temp.
    if (length == 0 || length >= temp.size()) return ERROR_PATH_NOT_FOUND;
    const std::wstring prefix = std::wstring(temp.data(), length) + kOpenFileCachePrefix +
                                std::to_wstring(static_cast<long long>(std::time(nullptr))) + L"_";
    std::wstring made;
    if (!win32::createUniqueOwnerOnlyFolder(prefix, made)) return static_cast<int>(GetLastError());
    folder = made;
    return 0;
}

}  // namespace Orvane
