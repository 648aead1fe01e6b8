#pragma once
// The Win32 volume calls of the NTFS stand-in, answered by the volume mounted on the drive
// (platform/ntfs/Volume.h). A volume handle is opened with CreateFileW(L"\\\\.\\C:").
#include "platform/ntfs/WinIoCtl.h"
#include "platform/win32/Files.h"
#include "platform/win32/Types.h"

// FSCTL_GET_NTFS_VOLUME_DATA (out: NTFS_VOLUME_DATA_BUFFER), FSCTL_QUERY_USN_JOURNAL (out:
// USN_JOURNAL_DATA_V1; 1179 not active, 1178 being deleted), FSCTL_CREATE_USN_JOURNAL (in:
// CREATE_USN_JOURNAL_DATA; an active journal is kept), FSCTL_READ_USN_JOURNAL (in:
// READ_USN_JOURNAL_DATA_V0/V1; out: the USN to continue from, then whole records from
// StartUsn on whose reason meets ReasonMask; StartUsn 0 reads from the first record; a
// StartUsn below the first USN or another journal id fails with 1181; fewer than 8
// bytes of output, or a first record that does not fit, fail with 122). Never blocks.
// Other codes give ERROR_INVALID_FUNCTION; a handle that is not a volume gives 6.
BOOL DeviceIoControl(HANDLE device, DWORD ioControlCode, LPVOID inBuffer, DWORD inBufferSize,
                     LPVOID outBuffer, DWORD outBufferSize, LPDWORD bytesReturned,
                     LPOVERLAPPED overlapped);

// FileIdBothDirectoryInfo on a folder handle: each call fills the buffer with the next
// entries ("." and ".." first), FALSE with ERROR_NO_MORE_FILES after the last, with
// ERROR_MORE_DATA when not even one entry fits; FileIdBothDirectoryRestartInfo starts over.
// Works on folders of a mounted volume, opened through CreateFileW with
// FILE_FLAG_BACKUP_SEMANTICS or through NtCreateFile.
BOOL GetFileInformationByHandleEx(HANDLE file, FILE_INFO_BY_HANDLE_CLASS infoClass, LPVOID info,
                                  DWORD bufferSize);
