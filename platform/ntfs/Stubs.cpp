// Placeholder answers until the volume stand-ins land.
#include "platform/ntfs/MemoryVolume.h"
#include "platform/ntfs/NtDll.h"
#include "platform/ntfs/VolumeCalls.h"
#include "platform/win32/LastError.h"

namespace ntfs {
// Gives the volume, device and ntdll calls fixed answers that depend on none of their arguments.
// Calls with an error result return ERROR_CALL_NOT_IMPLEMENTED, the BOOL calls fail through
// win32::failWith, and lookups answer 0 or null. Output parameters are left as the caller had
// them, so callers must test the result before reading any. The only state set here is that of the
// UsnJournal constructor.
struct MemoryVolume::Node {};
struct MemoryVolume::Tree {};
// tree_ starts null, and journal_ takes its defaults: active, id 1, version 2 records.
MemoryVolume::MemoryVolume() = default;
// Defined after Tree because unique_ptr needs the complete type to destroy it.
MemoryVolume::~MemoryVolume() = default;
DWORD MemoryVolume::createFolder(const std::wstring&, uint64_t*) { return ERROR_CALL_NOT_IMPLEMENTED; }
DWORD MemoryVolume::createFile(const std::wstring&, uint64_t, LONGLONG, uint64_t*) { return ERROR_CALL_NOT_IMPLEMENTED; }
DWORD MemoryVolume::writeFile(const std::wstring&, uint64_t, LONGLONG) { return ERROR_CALL_NOT_IMPLEMENTED; }
DWORD MemoryVolume::setAttributes(const std::wstring&, DWORD) { return ERROR_CALL_NOT_IMPLEMENTED; }
DWORD MemoryVolume::move(const std::wstring&, const std::wstring&) { return ERROR_CALL_NOT_IMPLEMENTED; }
DWORD MemoryVolume::remove(const std::wstring&) { return ERROR_CALL_NOT_IMPLEMENTED; }
DWORD MemoryVolume::removeTree(const std::wstring&) { return ERROR_CALL_NOT_IMPLEMENTED; }
DWORD MemoryVolume::createReparsePoint(const std::wstring&, bool, DWORD, uint64_t*) { return ERROR_CALL_NOT_IMPLEMENTED; }
DWORD MemoryVolume::setOpenFailure(const std::wstring&, DWORD) { return ERROR_CALL_NOT_IMPLEMENTED; }
void MemoryVolume::setJournalling(bool) {}
void MemoryVolume::setNotNtfs(bool) {}
void MemoryVolume::reuseRecordNumber(uint64_t) {}
// 0 is the answer for a missing path, so every path counts as missing.
uint64_t MemoryVolume::idOf(const std::wstring&) { return 0; }
DWORD MemoryVolume::volumeData(NTFS_VOLUME_DATA_BUFFER&) { return ERROR_CALL_NOT_IMPLEMENTED; }
// The result is the serial itself, not an error code, so 0 does not mean success.
DWORD MemoryVolume::volumeSerial() { return 0; }
DWORD MemoryVolume::queryJournal(USN_JOURNAL_DATA_V1&) { return ERROR_CALL_NOT_IMPLEMENTED; }
DWORD MemoryVolume::createJournal(const CREATE_USN_JOURNAL_DATA&) { return ERROR_CALL_NOT_IMPLEMENTED; }
// The returned count is not set, not even to 0.
DWORD MemoryVolume::readJournal(const READ_USN_JOURNAL_DATA_V1&, BYTE*, DWORD, DWORD&) { return ERROR_CALL_NOT_IMPLEMENTED; }
DWORD MemoryVolume::entryByPath(const std::wstring&, EntryInfo&) { return ERROR_CALL_NOT_IMPLEMENTED; }
DWORD MemoryVolume::entryById(uint64_t, EntryInfo&) { return ERROR_CALL_NOT_IMPLEMENTED; }
DWORD MemoryVolume::pathById(uint64_t, std::wstring&) { return ERROR_CALL_NOT_IMPLEMENTED; }
DWORD MemoryVolume::listFolder(uint64_t, std::vector<EntryInfo>&) { return ERROR_CALL_NOT_IMPLEMENTED; }
DWORD MemoryVolume::openCheck(uint64_t, DWORD) { return ERROR_CALL_NOT_IMPLEMENTED; }

UsnJournal::UsnJournal(State state, uint64_t journalId, WORD recordVersion)
    : state_(state), journalId_(journalId), recordVersion_(recordVersion) {}

void mountVolume(wchar_t, std::shared_ptr<Volume>) {}
void unmountVolume(wchar_t) {}
// Null for each letter, whatever was passed to mountVolume.
std::shared_ptr<Volume> mountedVolume(wchar_t) { return nullptr; }
}  // namespace ntfs

BOOL DeviceIoControl(HANDLE, DWORD, LPVOID, DWORD, LPVOID, DWORD, LPDWORD, LPOVERLAPPED) {
    return win32::failWith(ERROR_CALL_NOT_IMPLEMENTED);
}
BOOL GetFileInformationByHandleEx(HANDLE, FILE_INFO_BY_HANDLE_CLASS, LPVOID, DWORD) {
    return win32::failWith(ERROR_CALL_NOT_IMPLEMENTED);
}
// Neither the handle nor the status block is written; the returned status is the one sign of
// failure.
NTSTATUS NtCreateFile(PHANDLE, ACCESS_MASK, POBJECT_ATTRIBUTES, PIO_STATUS_BLOCK, PLARGE_INTEGER,
                      ULONG, ULONG, ULONG, ULONG, PVOID, ULONG) {
    return STATUS_NOT_IMPLEMENTED;
}
NTSTATUS NtQueryInformationFile(HANDLE, PIO_STATUS_BLOCK, PVOID, ULONG, FILE_INFORMATION_CLASS) {
    return STATUS_NOT_IMPLEMENTED;
}
// Callers must test the pointer before calling through it.
FARPROC GetProcAddress(HMODULE, LPCSTR) { return nullptr; }
