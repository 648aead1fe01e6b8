// DeviceIoControl with the journal controls and the file-id directory listing.
#include "platform/ntfs/VolumeCalls.h"

#include <cstring>

#include "platform/ntfs/VolumeObjects.h"
#include "platform/win32/LastError.h"

using namespace ntfs;

namespace {

// The exit path of DeviceIoControl for success and failure alike. On failure the byte count
// becomes 0 whatever the handler left in returned, and bytesReturned may be null.
BOOL answer(DWORD result, LPDWORD bytesReturned, DWORD returned) {
    if (bytesReturned) *bytesReturned = result == ERROR_SUCCESS ? returned : 0;
    if (result != ERROR_SUCCESS) return win32::failWith(result);
    SetLastError(ERROR_SUCCESS);
    return TRUE;
}

template <class T>
DWORD writeOut(const T& value, LPVOID out, DWORD outSize, DWORD& returned) {
    // The record is written whole or not at all: 95 bytes of room for the 96-byte
    // NTFS_VOLUME_DATA_BUFFER fails with nothing copied and returned left as it was.
    if (!out || outSize < sizeof(T)) return ERROR_INSUFFICIENT_BUFFER;
    std::memcpy(out, &value, sizeof(T));
    returned = sizeof(T);
    return ERROR_SUCCESS;
}

DWORD volumeData(Volume& volume, LPVOID out, DWORD outSize, DWORD& returned) {
    NTFS_VOLUME_DATA_BUFFER data{};
    // The volume is asked before the buffer is checked, so its own error wins over a buffer that
    // is too small.
    DWORD result = volume.volumeData(data);
    return result != ERROR_SUCCESS ? result : writeOut(data, out, outSize, returned);
}

DWORD queryJournal(Volume& volume, LPVOID out, DWORD outSize, DWORD& returned) {
    // Checked ahead of the volume, unlike in volumeData: a short buffer gives
    // ERROR_INSUFFICIENT_BUFFER even when the journal would report an error of its own.
    if (!out || outSize < sizeof(USN_JOURNAL_DATA_V1)) return ERROR_INSUFFICIENT_BUFFER;
    USN_JOURNAL_DATA_V1 data{};
    DWORD result = volume.queryJournal(data);
    return result != ERROR_SUCCESS ? result : writeOut(data, out, outSize, returned);
}

DWORD createJournal(Volume& volume, LPVOID in, DWORD inSize) {
    if (!in || inSize < sizeof(CREATE_USN_JOURNAL_DATA)) return ERROR_INVALID_PARAMETER;
    CREATE_USN_JOURNAL_DATA data;
    // Copying spares the caller any alignment duty; bytes beyond the 16 of the record are ignored.
    std::memcpy(&data, in, sizeof data);
    return volume.createJournal(data);
}

// Takes the V0 (40 bytes, versions 2 only) and V1 (48 bytes) forms of the request.
DWORD readJournal(Volume& volume, LPVOID in, DWORD inSize, LPVOID out, DWORD outSize,
                  DWORD& returned) {
    READ_USN_JOURNAL_DATA_V1 request{};
    // The V0 form must match its size exactly, while V1 may be longer. Sizes 41 to 47 fit neither
    // and are refused.
    if (in && inSize == sizeof(READ_USN_JOURNAL_DATA_V0)) {
        // The V0 fields are the first 40 bytes of V1 in the same order, so one copy fills
        // everything up to UsnJournalID and leaves just the version range to set.
        std::memcpy(&request, in, sizeof(READ_USN_JOURNAL_DATA_V0));
        request.MinMajorVersion = request.MaxMajorVersion = 2;
    } else if (in && inSize >= sizeof(READ_USN_JOURNAL_DATA_V1)) {
        std::memcpy(&request, in, sizeof request);
    } else {
        return ERROR_INVALID_PARAMETER;
    }
    // Only a null buffer is refused here; outSize goes to the volume, which decides what fits.
    if (!out) return ERROR_INSUFFICIENT_BUFFER;
    return volume.readJournal(request, static_cast<BYTE*>(out), outSize, returned);
}

}  // namespace

BOOL DeviceIoControl(HANDLE device, DWORD ioControlCode, LPVOID inBuffer, DWORD inBufferSize,
                     LPVOID outBuffer, DWORD outBufferSize, LPDWORD bytesReturned, LPOVERLAPPED) {
    auto object = win32::findHandle(device);
    if (!object) return answer(ERROR_INVALID_HANDLE, bytesReturned, 0);
    auto volumeDevice = std::dynamic_pointer_cast<VolumeDevice>(object);
    if (!volumeDevice) return answer(ERROR_INVALID_FUNCTION, bytesReturned, 0);
    // The reference stays valid for the whole call because volumeDevice shares ownership of the
    // handle object, which in turn holds the volume.
    Volume& volume = volumeDevice->volume();
    DWORD returned = 0;
    DWORD result = ERROR_INVALID_FUNCTION;
    switch (ioControlCode) {
        case FSCTL_GET_NTFS_VOLUME_DATA:
            result = volumeData(volume, outBuffer, outBufferSize, returned);
            break;
        case FSCTL_QUERY_USN_JOURNAL:
            result = queryJournal(volume, outBuffer, outBufferSize, returned);
            break;
        case FSCTL_CREATE_USN_JOURNAL:
            // Creating has no output, so returned stays 0 and a success reports zero bytes.
            result = createJournal(volume, inBuffer, inBufferSize);
            break;
        case FSCTL_READ_USN_JOURNAL:
            result =
                readJournal(volume, inBuffer, inBufferSize, outBuffer, outBufferSize, returned);
            break;
        default:
            break;
    }
    return answer(result, bytesReturned, returned);
}

BOOL GetFileInformationByHandleEx(HANDLE file, FILE_INFO_BY_HANDLE_CLASS infoClass, LPVOID info,
                                  DWORD bufferSize) {
    if (infoClass != FileIdBothDirectoryInfo && infoClass != FileIdBothDirectoryRestartInfo)
        return win32::failWith(ERROR_INVALID_PARAMETER);
    if (!info) return win32::failWith(ERROR_INVALID_PARAMETER);
    FileTarget target;
    DWORD result = resolveFile(file, target);
    if (result != ERROR_SUCCESS) return win32::failWith(result);
    result = target.cursor->next(*target.volume, target.fileId,
                                 infoClass == FileIdBothDirectoryRestartInfo,
                                 static_cast<BYTE*>(info), bufferSize);
    // A host handle's cursor sits in a table keyed by handle and is dropped once the listing has
    // ended. A VolumeFile carries its cursor itself, so it has nothing to drop.
    if (result == ERROR_NO_MORE_FILES && !win32::findHandleAs<VolumeFile>(file))
        forgetHostCursor(file);
    if (result != ERROR_SUCCESS) return win32::failWith(result);
    SetLastError(ERROR_SUCCESS);
    return TRUE;
}
