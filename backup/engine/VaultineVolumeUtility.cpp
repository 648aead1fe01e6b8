/*
 * Translates between paths and NTFS file ids by opening the object and querying the open handle.
 * getIdByPath opens the path and reads its file index. getFullPathByFileId goes the other way: it
 * opens the volume, opens the file by id relative to that handle and rebuilds the path from the
 * name the handle reports. The native calls are looked up in ntdll by name, and HandleCloser
 * releases the handles on every return.
 */
#include "backup/engine/VaultineVolumeUtility.h"

#include <cstring>
#include <vector>

#include "backup/storage/VaultineNodeRecords.h"
#include "backup/storage/VaultineUtility.h"
#include "foundation/LogAssist.h"
#include "foundation/StrUtil.h"
#include "platform/ntfs/NtDll.h"
#include "platform/ntfs/VolumeCalls.h"
#include "platform/tomrel/SysConfigureMgr.h"
#include "platform/tomrel/UserContext.h"
#include "platform/win32/Handles.h"
#include "platform/win32/LastError.h"
#include "platform/win32/Unicode.h"
#include "platform/win32/Window.h"

namespace {

const char kModule[] = "VaultineUtility";
// FILE_NAME_INFORMATION with room for the longest NTFS path (32767 UTF-16 units).
const size_t kNameBufferBytes = sizeof(ULONG) + 32768 * sizeof(char16_t);

wchar_t upperAscii(wchar_t c) { return (c >= L'a' && c <= L'z') ? wchar_t(c - L'a' + L'A') : c; }

// Anything shorter than three characters counts as a root, so "C:" and an empty path do, as does
// "C:\", while "C:\a" does not.
bool isDriveRoot(const std::wstring& path) {
    return path.size() < 3 || (path.size() == 3 && path[1] == L':' && path[2] == L'\\');
}

// The prefix lifts the usual 260-character path limit, but it also turns off path normalisation,
// so the path must be absolute and use backslashes. "C:\a" becomes "\\?\C:\a".
std::wstring extendedLengthPath(const std::wstring& path) {
    if (path.rfind(L"\\\\?\\", 0) == 0) return path;
    return L"\\\\?\\" + path;
}

// Closes the handle when the scope ends.
class HandleCloser {
public:
    explicit HandleCloser(HANDLE handle) : handle_(handle) {}
    ~HandleCloser() {
        // Both values are tested because CreateFileW reports failure as INVALID_HANDLE_VALUE while
        // other calls use null.
        if (handle_ != INVALID_HANDLE_VALUE && handle_ != nullptr) CloseHandle(handle_);
    }
    // A copy would close the same handle twice.
    HandleCloser(const HandleCloser&) = delete;
    HandleCloser& operator=(const HandleCloser&) = delete;

private:
    HANDLE handle_;
};

// Null when ntdll has no function of that name, so callers check before calling.
template <class Fn>
Fn ntdllFunction(const char* name) {
    // Through the generic function type, as a looked-up entry point is meant to be cast.
    FARPROC proc = GetProcAddress(GetModuleHandleW(L"ntdll.dll"), name);
    return reinterpret_cast<Fn>(reinterpret_cast<void (*)()>(proc));
}

// The name of the open file relative to its volume's root ("\dir\file"); empty on failure.
std::wstring queryFileName(HANDLE file) {
    auto query = ntdllFunction<PFN_NtQueryInformationFile>("NtQueryInformationFile");
    if (query == nullptr) return std::wstring();
    std::vector<BYTE> buffer(kNameBufferBytes);
    IO_STATUS_BLOCK status = {};
    const NTSTATUS result =
        query(file, &status, buffer.data(), ULONG(buffer.size()), FileNameInformation);
    // A truncated name is refused as well, since part of a path would name a different file.
    if (!NT_SUCCESS(result) || result == STATUS_BUFFER_OVERFLOW) return std::wstring();
    const auto* info = reinterpret_cast<const FILE_NAME_INFORMATION*>(buffer.data());
    const size_t bytes = info->FileNameLength;
    // FileNameLength counts bytes, not characters, and is checked against the space after the
    // header before anything is copied. The name "\dir" has 4 units and so a length of 8.
    if (bytes > buffer.size() - offsetof(FILE_NAME_INFORMATION, FileName)) return std::wstring();
    std::u16string name(bytes / sizeof(char16_t), u'\0');
    memcpy(&name[0], buffer.data() + offsetof(FILE_NAME_INFORMATION, FileName),
           name.size() * sizeof(char16_t));
    return win32::fromUtf16(name);
}

}  // namespace

namespace Vaultine {

int64_t getIdByPath(UserContext* ctx, const std::wstring& path) {
    // Answered without opening anything, so the attribute check below does not apply to a drive
    // root.
    if (isDriveRoot(path)) return VAULTINE_ROOT_LOCAL_ID;
    const char* function = "Vaultine::getIdByPath";
    const std::string ansiPath = wideToAnsi(path);
    // FILE_FLAG_BACKUP_SEMANTICS is what lets CreateFileW open a folder; without it only files
    // would get an id.
    HANDLE file = CreateFileW(extendedLengthPath(path).c_str(), GENERIC_READ,
                              FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                              FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        CLogAssist::WriteLog(function, __LINE__, kModule, LOG_ERROR, int(GetLastError()),
                             "get id failed, open handle failed. path:%s", ansiPath.c_str());
        return -1;
    }
    HandleCloser closer(file);
    BY_HANDLE_FILE_INFORMATION info = {};
    if (!GetFileInformationByHandle(file, &info)) {
        CLogAssist::WriteLog(function, __LINE__, kModule, LOG_ERROR, int(GetLastError()),
                             "GetFileInformationByHandle failed. path:%s", ansiPath.c_str());
        return -1;
    }
    SysConfigureMgr* config = ctx != nullptr ? ctx->getSysConfigureMgr() : nullptr;
    if (config != nullptr && config->isBackupDisableAttr(info.dwFileAttributes)) {
        CLogAssist::WriteLog(function, __LINE__, kModule, LOG_ERROR, -1,
                             "isBackupDisableAttr. path:%s", ansiPath.c_str());
        return -1;
    }
    // The high half is widened before the shift, which would otherwise overflow 32 bits. High
    // 0x00050000 and low 0x00000005 give 0x0005000000000005.
    return int64_t((uint64_t(info.nFileIndexHigh) << 32) | info.nFileIndexLow);
}

// out is cleared first, so each early return hands back an empty path and not the caller's earlier
// text. Only the first character of volumeHint is used.
std::wstring& getFullPathByFileId(int64_t id, std::wstring& out, const std::wstring& volumeHint) {
    out.clear();
    if (volumeHint.empty()) return out;
    const wchar_t drive = upperAscii(volumeHint[0]);
    // Without a trailing backslash this names the volume itself, not its root folder.
    const std::wstring volumePath = formatFixedW(260, L"\\\\.\\%c:", drive);
    HANDLE volume =
        CreateFileW(volumePath.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                    OPEN_EXISTING, 0, nullptr);
    if (volume == INVALID_HANDLE_VALUE) {
        CLogAssist::WriteLog("Vaultine::getFullPathByFileId", __LINE__, kModule, LOG_ERROR,
                             int(GetLastError()), "open volume failed.");
        return out;
    }
    HandleCloser volumeCloser(volume);
    auto create = ntdllFunction<PFN_NtCreateFile>("NtCreateFile");
    if (create == nullptr) return out;
    // When opening by id, the name carries the 8 raw bytes of the id instead of text, and both
    // lengths are given in bytes. The volume handle passed as root directory tells which volume
    // the id belongs to.
    UNICODE_STRING name = {sizeof(id), sizeof(id), &id};
    OBJECT_ATTRIBUTES attributes;
    InitializeObjectAttributes(&attributes, &name, 0, volume, nullptr);
    IO_STATUS_BLOCK status = {};
    HANDLE file = INVALID_HANDLE_VALUE;
    const NTSTATUS result = create(&file, GENERIC_READ, &attributes, &status, nullptr, 0,
                                   FILE_SHARE_READ | FILE_SHARE_WRITE, FILE_OPEN,
                                   FILE_OPEN_BY_FILE_ID | FILE_OPEN_FOR_BACKUP_INTENT, nullptr, 0);
    if (!NT_SUCCESS(result)) return out;
    HandleCloser fileCloser(file);
    const std::wstring relative = queryFileName(file);
    // The name is appended directly after the drive's colon, so it must start with a backslash:
    // hint "c" and "\dir\a.txt" give "C:\dir\a.txt".
    if (relative.empty() || relative[0] != L'\\') return out;
    out = std::wstring(1, drive) + L":";
    // The root reads "\": it stays "C:", as drive roots are stored.
    if (relative.size() > 1) out += relative;
    return out;
}

}  // namespace Vaultine
