// Open by file id relative to a volume handle, and the name of an open file.
#include "platform/ntfs/NtDll.h"

#include <cstring>
#include <string>

#include "platform/ntfs/VolumeObjects.h"
#include "platform/win32/DriveTable.h"
#include "platform/win32/Files.h"
#include "platform/win32/LastError.h"
#include "platform/win32/Unicode.h"

using namespace ntfs;

namespace {

// Opens files and folders of a mounted volume by their 64-bit id and reports the name of an open
// file as its path from the volume's root. NtCreateFile checks the request, finds the volume
// through the root handle, looks the entry up by id, and then either opens the host's file by path
// or hands out a VolumeFile handle. Which way it goes depends on servesPaths.
// NtQueryInformationFile later accepts both kinds of handle, because pathOfHandle knows how to
// name each. Exits go through finish, so the status block and the returned status agree.
constexpr ULONG_PTR kFileOpened = 1;
constexpr NTSTATUS kStatusFileIsADirectory = static_cast<NTSTATUS>(0xC00000BAL);
constexpr NTSTATUS kStatusNotADirectory = static_cast<NTSTATUS>(0xC0000103L);

// Win32 errors not listed here become STATUS_INVALID_PARAMETER, so an unknown failure still fails
// NT_SUCCESS.
NTSTATUS statusOf(DWORD error) {
    switch (error) {
        case ERROR_SUCCESS:
            return STATUS_SUCCESS;
        case ERROR_ACCESS_DENIED:
            return STATUS_ACCESS_DENIED;
        case ERROR_SHARING_VIOLATION:
            return STATUS_SHARING_VIOLATION;
        case ERROR_FILE_NOT_FOUND:
            return STATUS_OBJECT_NAME_NOT_FOUND;
        case ERROR_PATH_NOT_FOUND:
            return STATUS_OBJECT_PATH_NOT_FOUND;
        case ERROR_INVALID_HANDLE:
            return STATUS_INVALID_HANDLE;
        default:
            return STATUS_INVALID_PARAMETER;
    }
}

// The status block is optional; the status is handed back so that a caller can fill the block and
// return in one statement.
NTSTATUS finish(PIO_STATUS_BLOCK ioStatus, NTSTATUS status, ULONG_PTR information) {
    if (ioStatus) {
        ioStatus->Status = status;
        ioStatus->Information = information;
    }
    return status;
}

// The file id named by an open-by-id request, or false when the request is another form.
bool requestedId(POBJECT_ATTRIBUTES attributes, uint64_t& id) {
    if (!attributes || !attributes->ObjectName || !attributes->ObjectName->Buffer) return false;
    // Length counts bytes, so only a name of exactly 8 bytes is taken as an id.
    if (attributes->ObjectName->Length != sizeof(uint64_t)) return false;
    std::memcpy(&id, attributes->ObjectName->Buffer, sizeof id);
    return true;
}

// A file of a volume that leaves paths to the host: opened through its path.
NTSTATUS openHostFile(wchar_t letter, Volume& volume, uint64_t id, ACCESS_MASK access,
                      ULONG shareAccess, HANDLE& out) {
    std::wstring path;
    DWORD result = volume.pathById(id, path);
    if (result != ERROR_SUCCESS) return STATUS_INVALID_PARAMETER;
    // The path from pathById starts with a separator, so letter C and "\dir\file" give
    // "C:\dir\file".
    std::wstring full = std::wstring(1, letter) + L":" + path;
    // SYNCHRONIZE is taken out of the access before the host open: 0x00100080 becomes 0x80. Backup
    // semantics let CreateFileW open folders, and the reparse flag opens a link itself instead of
    // its target.
    out = CreateFileW(full.c_str(), access & ~SYNCHRONIZE, shareAccess, nullptr, OPEN_EXISTING,
                      FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    return out == INVALID_HANDLE_VALUE ? statusOf(GetLastError()) : STATUS_SUCCESS;
}

// With neither option set both kinds pass; with both set every entry fails, a folder on the first
// test and a file on the second.
NTSTATUS checkKind(const EntryInfo& entry, ULONG createOptions) {
    if ((createOptions & FILE_NON_DIRECTORY_FILE) && entry.isDirectory())
        return kStatusFileIsADirectory;
    if ((createOptions & FILE_DIRECTORY_FILE) && !entry.isDirectory()) return kStatusNotADirectory;
    return STATUS_SUCCESS;
}

// The path of an open file from its volume's root ("\dir\file").
DWORD pathOfHandle(HANDLE handle, std::wstring& path) {
    // The path is looked up by id at each query; the handle's object is asked only for its volume
    // and id.
    if (auto file = win32::findHandleAs<VolumeFile>(handle))
        return file->volume().pathById(file->fileId(), path);
    auto hostFile = win32::findHandleAs<win32::FileObject>(handle);
    if (!hostFile) return ERROR_INVALID_HANDLE;
    std::wstring windowsPath;
    if (!win32::toWindowsPath(hostFile->hostPath(), windowsPath) || windowsPath.size() < 3)
        return ERROR_INVALID_HANDLE;
    // Dropping the drive turns "C:\dir\file" into "\dir\file"; the length check above asks for at
    // least the three characters of "C:\".
    path = windowsPath.substr(2);
    return ERROR_SUCCESS;
}

// Function pointers of other types travel as FARPROC, as GetProcAddress hands them out.
template <class Function>
FARPROC asFarProc(Function function) {
    static_assert(sizeof(FARPROC) == sizeof(Function), "function pointers of one size");
    FARPROC result;
    // Copies the pointer's bits, which needs both pointer types to have one size; the assertion
    // stops the build otherwise.
    std::memcpy(&result, &function, sizeof result);
    return result;
}

}  // namespace

NTSTATUS NtCreateFile(PHANDLE fileHandle, ACCESS_MASK desiredAccess,
                      POBJECT_ATTRIBUTES objectAttributes, PIO_STATUS_BLOCK ioStatusBlock,
                      PLARGE_INTEGER, ULONG, ULONG shareAccess, ULONG createDisposition,
                      ULONG createOptions, PVOID, ULONG) {
    if (!fileHandle) return finish(ioStatusBlock, STATUS_INVALID_PARAMETER, 0);
    *fileHandle = INVALID_HANDLE_VALUE;
    uint64_t id = 0;
    // Tested before the name is read, because Buffer holds an id only when FILE_OPEN_BY_FILE_ID is
    // set.
    if (!(createOptions & FILE_OPEN_BY_FILE_ID) || createDisposition != FILE_OPEN)
        return finish(ioStatusBlock, STATUS_NOT_IMPLEMENTED, 0);
    if (!requestedId(objectAttributes, id))
        return finish(ioStatusBlock, STATUS_INVALID_PARAMETER, 0);
    // requestedId has already established that objectAttributes is not null.
    auto device = win32::findHandleAs<VolumeDevice>(objectAttributes->RootDirectory);
    if (!device) return finish(ioStatusBlock, STATUS_INVALID_HANDLE, 0);
    Volume& volume = device->volume();
    EntryInfo entry;
    if (volume.entryById(id, entry) != ERROR_SUCCESS)
        return finish(ioStatusBlock, STATUS_INVALID_PARAMETER, 0);
    NTSTATUS status = checkKind(entry, createOptions);
    if (!NT_SUCCESS(status)) return finish(ioStatusBlock, status, 0);
    // Here the host's own open decides about access and sharing, so openCheck is not asked.
    if (!volume.servesPaths()) {
        status =
            openHostFile(device->letter(), volume, id, desiredAccess, shareAccess, *fileHandle);
        return finish(ioStatusBlock, status, NT_SUCCESS(status) ? kFileOpened : 0);
    }
    // The volume can refuse the open here, before any handle is made, so a refusal leaves
    // INVALID_HANDLE_VALUE in fileHandle.
    status = statusOf(volume.openCheck(id, desiredAccess));
    if (!NT_SUCCESS(status)) return finish(ioStatusBlock, status, 0);
    *fileHandle =
        win32::addHandle(std::make_shared<VolumeFile>(device->letter(), device->shared(), id));
    return finish(ioStatusBlock, STATUS_SUCCESS, kFileOpened);
}

NTSTATUS NtQueryInformationFile(HANDLE fileHandle, PIO_STATUS_BLOCK ioStatusBlock,
                                PVOID fileInformation, ULONG length,
                                FILE_INFORMATION_CLASS fileInformationClass) {
    if (fileInformationClass != FileNameInformation)
        return finish(ioStatusBlock, STATUS_INVALID_INFO_CLASS, 0);
    constexpr ULONG header = offsetof(FILE_NAME_INFORMATION, FileName);
    // Besides rejecting small buffers, this keeps the unsigned length - header below from wrapping
    // round.
    if (!fileInformation || length < header)
        return finish(ioStatusBlock, STATUS_INFO_LENGTH_MISMATCH, 0);
    std::wstring path;
    DWORD result = pathOfHandle(fileHandle, path);
    if (result != ERROR_SUCCESS) return finish(ioStatusBlock, statusOf(result), 0);
    std::u16string name = win32::toUtf16(path);
    ULONG nameBytes = static_cast<ULONG>(name.size() * sizeof(char16_t));
    auto* info = static_cast<FILE_NAME_INFORMATION*>(fileInformation);
    info->FileNameLength = nameBytes;
    // Rounds the room down to whole UTF-16 units. With a 4-byte header, "\dir" needs 8 bytes; a
    // length of 9 leaves 5, so 4 are copied and Information becomes 8 while FileNameLength stays
    // 8. No terminating null is added.
    ULONG copied = std::min<ULONG>(nameBytes, (length - header) / 2 * 2);
    std::memcpy(reinterpret_cast<BYTE*>(fileInformation) + header, name.data(), copied);
    // STATUS_BUFFER_OVERFLOW is negative, so NT_SUCCESS is false although the start of the name
    // has been written.
    NTSTATUS status = copied < nameBytes ? STATUS_BUFFER_OVERFLOW : STATUS_SUCCESS;
    return finish(ioStatusBlock, status, header + copied);
}

FARPROC GetProcAddress(HMODULE, LPCSTR procName) {
    // The match is exact, case included; a null name skips both comparisons and ends in the
    // failure below.
    if (procName && std::strcmp(procName, "NtCreateFile") == 0) return asFarProc(&NtCreateFile);
    if (procName && std::strcmp(procName, "NtQueryInformationFile") == 0)
        return asFarProc(&NtQueryInformationFile);
    SetLastError(127);
    return nullptr;
}
