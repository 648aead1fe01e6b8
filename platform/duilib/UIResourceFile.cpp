/*
 * Resolves skin file names against a folder and reads whole files into memory up to a size limit.
 */
#include "platform/duilib/UIResourceFile.h"

#include "platform/win32/Files.h"
#include "platform/win32/Handles.h"

namespace DuiLib {

bool IsAbsoluteResourcePath(const std::wstring& path) {
    // Only the colon is tested, so "C:name" counts as absolute too.
    return (path.size() > 1 && path[1] == L':') || (!path.empty() && (path[0] == L'\\' || path[0] == L'/'));
}

std::wstring ResolveResourcePath(const std::wstring& file, const std::wstring& folder) {
    // Plain joining: folder must bring its own trailing separator.
    return IsAbsoluteResourcePath(file) ? file : folder + file;
}

bool ReadResourceFile(const std::wstring& path, std::string& bytes, size_t maxBytes) {
    HANDLE file = ::CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE) return false;
    bytes.clear();
    char buffer[64 * 1024];
    bool ok = true;
    for (;;) {
        DWORD got = 0;
        if (!::ReadFile(file, buffer, sizeof(buffer), &got, nullptr)) {
            ok = false;
            break;
        }
        if (got == 0) break;
        bytes.append(buffer, got);
        // Checked after each block, so bytes can pass the limit by up to 64 KiB and keeps that
        // data on failure.
        if (bytes.size() > maxBytes) {
            ok = false;
            break;
        }
    }
    ::CloseHandle(file);
    return ok;
}

}  // namespace DuiLib
