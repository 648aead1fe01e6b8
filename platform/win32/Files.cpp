// Handle-based file calls: open, read, write, seek, sizes, times and file information.
#include "platform/win32/Files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>

#include "platform/win32/DriveTable.h"
#include "platform/win32/HostFileIds.h"
#include "platform/win32/HostFiles.h"
#include "platform/win32/LastError.h"
#include "platform/win32/VolumeHandles.h"

namespace win32 {

// Takes over fd, which the destructor closes. The requested access is kept because canRead and
// canWrite judge by it and not by the flags of the descriptor.
FileObject::FileObject(int fd, std::string hostPath, DWORD access, bool directory,
                       DWORD volumeSerial, bool deleteOnClose)
    : fd_(fd),
      hostPath_(std::move(hostPath)),
      access_(access),
      directory_(directory),
      volumeSerial_(volumeSerial),
      deleteOnClose_(deleteOnClose) {}

FileObject::~FileObject() {
    ::close(fd_);
    // Deletes by path once the last reference is gone. A call still running in another thread
    // holds a reference, so the file is closed and deleted after that call ends.
    if (deleteOnClose_) ::unlink(hostPath_.c_str());
}

bool FileObject::canRead() const {
    // A file opened with access 0 has a readable descriptor, as accessFlags falls back to
    // O_RDONLY, yet it is refused here. Folder handles are refused whatever their access.
    return !directory_ && (access_ & (GENERIC_READ | GENERIC_ALL | FILE_READ_DATA)) != 0;
}

bool FileObject::canWrite() const {
    return !directory_ &&
           (access_ & (GENERIC_WRITE | GENERIC_ALL | FILE_WRITE_DATA | FILE_APPEND_DATA)) != 0;
}

}  // namespace win32

using namespace win32;

namespace {

std::shared_ptr<FileObject> fileOf(HANDLE handle) {
    // The returned pointer keeps the descriptor open for the length of the call, even if the
    // handle is closed meanwhile.
    std::shared_ptr<FileObject> file = findHandleAs<FileObject>(handle);
    if (!file) SetLastError(ERROR_INVALID_HANDLE);
    return file;
}

DWORD volumeSerialOf(LPCWSTR windowsPath) {
    std::wstring full;
    // A path that cannot be made absolute, or a drive that is not in the table, gives serial 0 and
    // does not stop the open.
    if (fullWindowsPath(windowsPath, full) != ERROR_SUCCESS) return 0;
    std::optional<DriveInfo> drive = DriveTable::instance().find(full[0]);
    return drive ? drive->serialNumber : 0;
}

// Filled by planFileOpen; CreateFileW adds the access mode to the flags and uses reportExisted
// after a successful open.
struct OpenPlan {
    int flags = O_CLOEXEC;
    bool reportExisted = false;  // CREATE_ALWAYS / OPEN_ALWAYS on an existing file: 183
};

// How to open a file (not a folder) for the disposition; false with the error to report.
bool planFileOpen(DWORD disposition, bool exists, bool readOnly, bool wantsWrite,
                  OpenPlan& plan, DWORD& error) {
    // Emptying a file changes it, so CREATE_ALWAYS on a read-only file is refused below even when
    // only read access is asked for.
    bool truncates = exists && (disposition == CREATE_ALWAYS || disposition == TRUNCATE_EXISTING);
    switch (disposition) {
        // O_EXCL lets the host refuse a file that appears after the existence check.
        case CREATE_NEW: plan.flags |= O_CREAT | O_EXCL; break;
        case CREATE_ALWAYS: plan.flags |= O_CREAT | O_TRUNC; break;
        case OPEN_EXISTING: break;
        case OPEN_ALWAYS: plan.flags |= O_CREAT; break;
        // Without O_CREAT a missing file is left for open to report.
        case TRUNCATE_EXISTING:
            if (!wantsWrite) return (error = ERROR_INVALID_PARAMETER), false;
            plan.flags |= O_TRUNC;
            break;
        default: return (error = ERROR_INVALID_PARAMETER), false;
    }
    // Tested before the read-only rule, so CREATE_NEW on an existing read-only file reports
    // ERROR_FILE_EXISTS and not a denial.
    if (exists && disposition == CREATE_NEW) return (error = ERROR_FILE_EXISTS), false;
    // The host would let root write anyway; Windows refuses for everyone.
    if (exists && readOnly && (wantsWrite || truncates)) return (error = ERROR_ACCESS_DENIED), false;
    plan.reportExisted = exists && (disposition == CREATE_ALWAYS || disposition == OPEN_ALWAYS);
    return true;
}

int accessFlags(DWORD access) {
    bool read = access & (GENERIC_READ | GENERIC_ALL | FILE_READ_DATA);
    bool write = access & (GENERIC_WRITE | GENERIC_ALL | FILE_WRITE_DATA | FILE_APPEND_DATA);
    // The host's access modes are values and not bits to be combined, so reading plus writing
    // needs O_RDWR. Access 0 opens for reading, which is enough to query size and times.
    if (read && write) return O_RDWR;
    return write ? O_WRONLY : O_RDONLY;
}

HANDLE failOpen(DWORD error) {
    SetLastError(error);
    return INVALID_HANDLE_VALUE;
}

HANDLE openFolder(const std::string& hostPath, DWORD access, DWORD disposition, DWORD flags,
                  DWORD serial) {
    // A folder opens only when the caller asks for it with the backup flag, as on Windows.
    if (!(flags & FILE_FLAG_BACKUP_SEMANTICS)) return failOpen(ERROR_ACCESS_DENIED);
    // The folder is known to exist here, so dispositions that create or empty something cannot
    // succeed.
    if (disposition == CREATE_NEW) return failOpen(ERROR_ALREADY_EXISTS);
    if (disposition == CREATE_ALWAYS || disposition == TRUNCATE_EXISTING)
        return failOpen(ERROR_ACCESS_DENIED);
    // O_DIRECTORY makes the open fail if the folder has been swapped for a file since it was
    // looked up.
    int fd = ::open(hostPath.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return failOpen(errorFromErrno(errno));
    HANDLE handle = addHandle(std::make_shared<FileObject>(fd, hostPath, access, true, serial, false));
    SetLastError(disposition == OPEN_ALWAYS ? ERROR_ALREADY_EXISTS : ERROR_SUCCESS);
    return handle;
}

bool wantsWriteAccess(DWORD access) { return (accessFlags(access) & O_ACCMODE) != O_RDONLY; }

// Reads or writes all of count bytes unless the end or an error comes first.
template <class Op>
bool transfer(Op op, DWORD count, DWORD& done) {
    done = 0;
    // Example: 100 bytes are asked for and 60 remain in the file. The first call returns 60, the
    // next returns 0, and the result is true with done at 60.
    while (done < count) {
        ssize_t n = op(done, count - done);
        if (n < 0 && errno == EINTR) continue;
        // done still holds what was moved before the error, and ReadFile and WriteFile report that
        // count along with the failure.
        if (n < 0) return false;
        if (n == 0) break;
        done += static_cast<DWORD>(n);
    }
    return true;
}

off_t offsetOf(const OVERLAPPED* overlapped) {
    // The high half is widened before the shift, which would otherwise overflow 32 bits.
    // OffsetHigh 1 and Offset 0x10 give 0x100000010.
    return static_cast<off_t>((static_cast<uint64_t>(overlapped->OffsetHigh) << 32) | overlapped->Offset);
}

void splitSize(uint64_t value, DWORD& high, DWORD& low) {
    high = static_cast<DWORD>(value >> 32);
    low = static_cast<DWORD>(value & 0xFFFFFFFFu);
}

}  // namespace

HANDLE CreateFileW(LPCWSTR fileName, DWORD desiredAccess, DWORD shareMode, LPSECURITY_ATTRIBUTES,
                   DWORD creationDisposition, DWORD flagsAndAttributes, HANDLE) {
    // Filled by routeCreateFile when it handles the name itself; the handle, or its failure value,
    // then goes straight to the caller.
    HANDLE routed;
    if (routeCreateFile(fileName, desiredAccess, shareMode, creationDisposition,
                        flagsAndAttributes, routed))
        return routed;
    std::string hostPath;
    if (!host::translatePath(fileName, hostPath)) return INVALID_HANDLE_VALUE;
    DWORD serial = volumeSerialOf(fileName);
    struct stat st {};
    // stat follows links: a link to a folder opens as a folder, and a dangling link counts as not
    // existing.
    bool exists = ::stat(hostPath.c_str(), &st) == 0;
    if (exists && S_ISDIR(st.st_mode))
        return openFolder(hostPath, desiredAccess, creationDisposition, flagsAndAttributes, serial);

    // The owner's write bit alone decides, and only for regular files; a device without it is left
    // to the host's own check.
    bool readOnly = exists && S_ISREG(st.st_mode) && (st.st_mode & S_IWUSR) == 0;
    bool deleteOnClose = (flagsAndAttributes & FILE_FLAG_DELETE_ON_CLOSE) != 0;
    bool wantsWrite = wantsWriteAccess(desiredAccess);
    OpenPlan plan;
    DWORD error = ERROR_SUCCESS;
    // Delete-on-close counts as writing here, so a read-only file cannot be removed by way of it.
    if (!planFileOpen(creationDisposition, exists, readOnly, wantsWrite || deleteOnClose, plan, error))
        return failOpen(error);
    // The mode matters only if open creates the file, and the umask still narrows it. With 0444
    // the creating handle can write nevertheless, since the mode binds later opens.
    mode_t mode = (flagsAndAttributes & FILE_ATTRIBUTE_READONLY) ? 0444 : 0666;
    HostFolderStamp folderBefore;
    // Taken before open changes the parent folder, and only for a file that was not there; an
    // existing one adds no entry to note.
    const bool stamped = !exists && hostFolderStamp(host::parentOf(hostPath), folderBefore);
    int fd = ::open(hostPath.c_str(), plan.flags | accessFlags(desiredAccess), mode);
    if (fd < 0) {
        // The file was missing at the look-up but exists now, which O_EXCL turned into EEXIST.
        if (errno == EEXIST) return failOpen(ERROR_FILE_EXISTS);
        return failOpen(host::errorForPath(errno, hostPath));
    }
    if (stamped) noteCreatedHostEntry(hostPath, folderBefore);
    HANDLE handle = addHandle(
        std::make_shared<FileObject>(fd, hostPath, desiredAccess, false, serial, deleteOnClose));
    // Set on success too: callers learn from ERROR_ALREADY_EXISTS that the file was there before,
    // and a stale error would mislead them.
    SetLastError(plan.reportExisted ? ERROR_ALREADY_EXISTS : ERROR_SUCCESS);
    return handle;
}

BOOL ReadFile(HANDLE handle, LPVOID buffer, DWORD bytesToRead, LPDWORD bytesRead,
              LPOVERLAPPED overlapped) {
    std::shared_ptr<FileObject> file = fileOf(handle);
    // Cleared before the handle is checked, so every failure below leaves a defined count.
    if (bytesRead) *bytesRead = 0;
    if (!file) return FALSE;
    if (!file->canRead()) return failWith(file->isDirectory() ? ERROR_INVALID_FUNCTION : ERROR_ACCESS_DENIED);
    if (!buffer && bytesToRead) return failWith(ERROR_INVALID_PARAMETER);
    char* bytes = static_cast<char*>(buffer);
    auto op = [&](DWORD done, DWORD left) {
        // With an OVERLAPPED the offset comes from the structure and the handle's position does
        // not move. Adding done lets a repeated call continue where the last one stopped.
        return overlapped ? ::pread(file->fd(), bytes + done, left, offsetOf(overlapped) + done)
                          : ::read(file->fd(), bytes + done, left);
    };
    DWORD done = 0;
    bool ok = transfer(op, bytesToRead, done);
    if (bytesRead) *bytesRead = done;
    if (overlapped) overlapped->InternalHigh = done;
    // Reaching the end of the file is success with a smaller count, possibly 0.
    return ok ? TRUE : failWithErrno();
}

BOOL WriteFile(HANDLE handle, LPCVOID buffer, DWORD bytesToWrite, LPDWORD bytesWritten,
               LPOVERLAPPED overlapped) {
    std::shared_ptr<FileObject> file = fileOf(handle);
    if (bytesWritten) *bytesWritten = 0;
    if (!file) return FALSE;
    // Folder handles end here too, as canWrite is false for them.
    if (!file->canWrite()) return failWith(ERROR_ACCESS_DENIED);
    if (!buffer && bytesToWrite) return failWith(ERROR_INVALID_PARAMETER);
    const char* bytes = static_cast<const char*>(buffer);
    auto op = [&](DWORD done, DWORD left) {
        // As in ReadFile, a positioned write leaves the handle's position alone. The work is done
        // before the call returns, with or without an OVERLAPPED.
        return overlapped ? ::pwrite(file->fd(), bytes + done, left, offsetOf(overlapped) + done)
                          : ::write(file->fd(), bytes + done, left);
    };
    DWORD done = 0;
    bool ok = transfer(op, bytesToWrite, done);
    if (bytesWritten) *bytesWritten = done;
    if (overlapped) overlapped->InternalHigh = done;
    return ok ? TRUE : failWithErrno();
}

BOOL SetFilePointerEx(HANDLE handle, LARGE_INTEGER distance, PLARGE_INTEGER newPosition,
                      DWORD moveMethod) {
    std::shared_ptr<FileObject> file = fileOf(handle);
    if (!file) return FALSE;
    // Relies on FILE_BEGIN, FILE_CURRENT and FILE_END being 0, 1 and 2; FILE_BEGIN keeps the base
    // of 0.
    if (moveMethod > FILE_END) return failWith(ERROR_INVALID_PARAMETER);
    // The base is found without moving, so a refused seek leaves the position as it was.
    off_t base = 0;
    if (moveMethod == FILE_CURRENT) {
        base = ::lseek(file->fd(), 0, SEEK_CUR);
    } else if (moveMethod == FILE_END) {
        host::FileStat st;
        base = host::statHandle(file->fd(), st) ? static_cast<off_t>(st.size) : -1;
    }
    if (base < 0) return failWithErrno();
    // From position 100 a distance of -150 would give -50: the call fails and the position stays
    // 100.
    if (distance.QuadPart < 0 && base + distance.QuadPart < 0) return failWith(ERROR_NEGATIVE_SEEK);
    // Compared by subtraction because the sum itself could overflow. The subtraction cannot, as
    // the distance is positive here.
    if (distance.QuadPart > 0 && base > INT64_MAX - distance.QuadPart)
        return failWith(ERROR_INVALID_PARAMETER);
    off_t position = ::lseek(file->fd(), base + distance.QuadPart, SEEK_SET);
    if (position < 0) return failWithErrno();
    if (newPosition) newPosition->QuadPart = position;
    return TRUE;
}

DWORD SetFilePointer(HANDLE handle, LONG distance, LONG* distanceHigh, DWORD moveMethod) {
    LARGE_INTEGER move;
    // With a high half, the low half must be taken as unsigned or its sign would spill over the
    // high bits. High 0 and distance -1 mean 4294967295 forward; without distanceHigh the same -1
    // means one byte back.
    move.QuadPart = distanceHigh ? (static_cast<LONGLONG>(*distanceHigh) << 32) |
                                       static_cast<DWORD>(distance)
                                 : distance;
    LARGE_INTEGER position;
    if (!SetFilePointerEx(handle, move, &position, moveMethod)) return INVALID_SET_FILE_POINTER;
    if (distanceHigh) *distanceHigh = position.u.HighPart;
    SetLastError(ERROR_SUCCESS);  // callers tell a real 0xFFFFFFFF position by the last error
    return position.u.LowPart;
}

BOOL SetEndOfFile(HANDLE handle) {
    std::shared_ptr<FileObject> file = fileOf(handle);
    if (!file) return FALSE;
    if (!file->canWrite()) return failWith(ERROR_ACCESS_DENIED);
    // The current position becomes the size. In a 100-byte file, position 10 cuts it to 10 bytes
    // and position 200 extends it with zeros.
    off_t position = ::lseek(file->fd(), 0, SEEK_CUR);
    if (position < 0 || ::ftruncate(file->fd(), position) != 0) return failWithErrno();
    return TRUE;
}

BOOL FlushFileBuffers(HANDLE handle) {
    std::shared_ptr<FileObject> file = fileOf(handle);
    if (!file) return FALSE;
    return ::fsync(file->fd()) == 0 ? TRUE : failWithErrno();
}

BOOL GetFileSizeEx(HANDLE handle, PLARGE_INTEGER size) {
    std::shared_ptr<FileObject> file = fileOf(handle);
    if (!file) return FALSE;
    if (!size) return failWith(ERROR_INVALID_PARAMETER);
    host::FileStat st;
    if (!host::statHandle(file->fd(), st)) return failWithErrno();
    size->QuadPart = static_cast<LONGLONG>(st.size);
    return TRUE;
}

DWORD GetFileSize(HANDLE handle, LPDWORD sizeHigh) {
    LARGE_INTEGER size;
    if (!GetFileSizeEx(handle, &size)) return INVALID_FILE_SIZE;
    if (sizeHigh) *sizeHigh = static_cast<DWORD>(size.u.HighPart);
    // A file of 4294967295 bytes has the same low half as INVALID_FILE_SIZE, so the last error is
    // what tells the two apart.
    SetLastError(ERROR_SUCCESS);
    return size.u.LowPart;
}

BOOL GetFileTime(HANDLE handle, LPFILETIME creation, LPFILETIME lastAccess, LPFILETIME lastWrite) {
    std::shared_ptr<FileObject> file = fileOf(handle);
    if (!file) return FALSE;
    host::FileStat st;
    if (!host::statHandle(file->fd(), st)) return failWithErrno();
    // Any of the three may be null and is then skipped.
    if (creation) *creation = host::toFileTime(st.creationTime);
    if (lastAccess) *lastAccess = host::toFileTime(st.accessTime);
    if (lastWrite) *lastWrite = host::toFileTime(st.writeTime);
    return TRUE;
}

BOOL SetFileTime(HANDLE handle, const FILETIME*, const FILETIME* lastAccess,
                 const FILETIME* lastWrite) {
    std::shared_ptr<FileObject> file = fileOf(handle);
    if (!file) return FALSE;
    timespec times[2];
    // UTIME_OMIT makes futimens leave that time as it is, so a null argument changes nothing. The
    // creation time the caller passes is ignored.
    times[0].tv_nsec = UTIME_OMIT;
    times[1].tv_nsec = UTIME_OMIT;
    if (lastAccess) times[0] = host::fromFileTime(*lastAccess);
    if (lastWrite) times[1] = host::fromFileTime(*lastWrite);
    return ::futimens(file->fd(), times) == 0 ? TRUE : failWithErrno();
}

BOOL GetFileInformationByHandle(HANDLE handle, LPBY_HANDLE_FILE_INFORMATION info) {
    // Tried before fileOf, which would set ERROR_INVALID_HANDLE for a handle that is no FileObject
    // but can describe itself.
    if (auto source = findHandleAs<FileInformationSource>(handle))
        return info ? source->fileInformation(*info) : failWith(ERROR_INVALID_PARAMETER);
    std::shared_ptr<FileObject> file = fileOf(handle);
    if (!file) return FALSE;
    if (!info) return failWith(ERROR_INVALID_PARAMETER);
    host::FileStat st;
    if (!host::statHandle(file->fd(), st)) return failWithErrno();
    info->dwFileAttributes = host::attributesOf(st);
    info->ftCreationTime = host::toFileTime(st.creationTime);
    info->ftLastAccessTime = host::toFileTime(st.accessTime);
    info->ftLastWriteTime = host::toFileTime(st.writeTime);
    // The serial was fixed when the file was opened. Callers compare it together with the file
    // index to tell whether two handles mean the same file.
    info->dwVolumeSerialNumber = file->volumeSerial();
    splitSize(st.size, info->nFileSizeHigh, info->nFileSizeLow);
    info->nNumberOfLinks = st.links;
    splitSize(host::fileIdOf(st), info->nFileIndexHigh, info->nFileIndexLow);
    return TRUE;
}
