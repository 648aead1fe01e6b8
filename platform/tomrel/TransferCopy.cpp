#include "platform/tomrel/internal/TransferCopy.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <memory>
#include <vector>

#include "platform/win32/Files.h"
#include "platform/win32/Handles.h"
#include "platform/win32/LastError.h"

namespace tomrel {
namespace {

// Content-store side errors are reported as the nearest Win32 codes.
constexpr int kWriteFault = 29;
constexpr int kReadFault = 30;

class HostFile {
public:
    HostFile(const std::string& path, int flags)
        : fd_(::open(path.c_str(), flags | O_CLOEXEC, 0600)) {}
    ~HostFile() {
        if (fd_ >= 0) {
            ::close(fd_);
        }
    }
    HostFile(const HostFile&) = delete;
    HostFile& operator=(const HostFile&) = delete;

    bool ok() const { return fd_ >= 0; }
    int fd() const { return fd_; }
    int64_t size() const {
        struct stat st {};
        return ::fstat(fd_, &st) == 0 ? static_cast<int64_t>(st.st_size) : -1;
    }

private:
    int fd_;
};

class LocalFile {
public:
    explicit LocalFile(HANDLE handle) : handle_(handle) {}
    ~LocalFile() { CloseHandle(handle_); }
    LocalFile(const LocalFile&) = delete;
    LocalFile& operator=(const LocalFile&) = delete;

    bool ok() const { return handle_ != INVALID_HANDLE_VALUE; }
    HANDLE get() const { return handle_; }
    int64_t size() const {
        LARGE_INTEGER value{};
        return GetFileSizeEx(handle_, &value) ? value.QuadPart : -1;
    }
    bool seek(int64_t offset) {
        LARGE_INTEGER distance{};
        distance.QuadPart = offset;
        return SetFilePointerEx(handle_, distance, nullptr, FILE_BEGIN) != FALSE;
    }
    bool stamp(SourceStamp& out) const {
        FILETIME written{};
        if (!GetFileTime(handle_, nullptr, nullptr, &written)) {
            return false;
        }
        out.size = size();
        out.time = static_cast<int64_t>((static_cast<uint64_t>(written.dwHighDateTime) << 32) |
                                        written.dwLowDateTime);
        return out.size >= 0;
    }
    bool read(char* buffer, size_t size, int64_t& got) {
        DWORD read = 0;
        if (!ReadFile(handle_, buffer, static_cast<DWORD>(size), &read, nullptr)) {
            return false;
        }
        got = read;
        return true;
    }
    // The host descriptor behind the handle, for copies inside the kernel; -1 if none.
    int fd() const {
        std::shared_ptr<win32::FileObject> file = win32::findHandleAs<win32::FileObject>(handle_);
        return file ? file->fd() : -1;
    }

private:
    HANDLE handle_;
};

// Repeats io (::read or ::write) until length bytes went through; false on a failure or
// an early end.
template <typename Io, typename Pointer>
bool transferAll(Io io, int fd, Pointer data, size_t length) {
    while (length > 0) {
        ssize_t n = io(fd, data, length);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            return false;
        }
        data += n;
        length -= static_cast<size_t>(n);
    }
    return true;
}

bool writeAll(int fd, const char* data, size_t length) {
    return transferAll(::write, fd, data, length);
}

bool readAll(int fd, char* data, size_t length) { return transferAll(::read, fd, data, length); }

size_t chunkOf(int64_t chunkSize) {
    constexpr int64_t kMin = 64 * 1024;
    constexpr int64_t kMax = 16 * 1024 * 1024;
    return static_cast<size_t>(chunkSize < kMin ? kMin : (chunkSize > kMax ? kMax : chunkSize));
}

// The chunks copied inside the kernel, between the descriptors' current offsets, as `cp`
// copies: the bytes never pass through a buffer of ours. False when the host cannot copy
// between these two files (another file system, an old kernel) before anything was copied.
bool copyInKernel(CopyOutcome& out, int64_t chunkSize, CopyControl& control, int fromFd,
                  int toFd) {
    if (fromFd < 0 || toFd < 0) {
        return false;
    }
    bool first = true;
    while (!control.shouldStop()) {
        ssize_t n = ::copy_file_range(fromFd, nullptr, toFd, nullptr, chunkOf(chunkSize), 0);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n < 0 && first &&
            (errno == EXDEV || errno == ENOSYS || errno == EINVAL || errno == EOPNOTSUPP)) {
            return false;
        }
        if (n < 0) {
            out.result = errno == ENOSPC || errno == EFBIG ? kWriteFault : kReadFault;
            return true;
        }
        if (n == 0) {
            out.complete = true;
            return true;
        }
        first = false;
        out.copied += n;
        control.advanced(n);
    }
    return true;
}

// Copies chunk after chunk from `offset` on until the source ends (out.complete), the
// control stops it or a side fails: inside the kernel where it can, else through
// read(buffer, size, got, error) and write(data, size, error), which answer false on
// failure with the code to report in error.
template <typename Read, typename Write>
void copyChunks(CopyOutcome& out, int64_t offset, int64_t chunkSize, CopyControl& control,
                int fromFd, int toFd, Read read, Write write) {
    out.copied = offset;
    if (copyInKernel(out, chunkSize, control, fromFd, toFd)) {
        return;
    }
    std::vector<char> buffer(chunkOf(chunkSize));
    while (!control.shouldStop()) {
        int64_t got = 0;
        if (!read(buffer.data(), buffer.size(), got, out.result)) {
            return;
        }
        if (got == 0) {
            out.complete = true;
            return;
        }
        if (!write(buffer.data(), got, out.result)) {
            return;
        }
        out.copied += got;
        control.advanced(got);
    }
}

}  // namespace

// True when the first `length` bytes of the source and of the target are the same; both
// are read from their start.
bool samePrefix(LocalFile& source, HostFile& target, int64_t length, int64_t chunkSize) {
    if (!source.seek(0) || ::lseek(target.fd(), 0, SEEK_SET) < 0) {
        return false;
    }
    std::vector<char> ours(chunkOf(chunkSize));
    std::vector<char> theirs(ours.size());
    while (length > 0) {
        const size_t step = static_cast<size_t>(std::min<int64_t>(length, ours.size()));
        int64_t got = 0;
        if (!source.read(theirs.data(), step, got) || got != static_cast<int64_t>(step) ||
            !readAll(target.fd(), ours.data(), step) ||
            std::memcmp(ours.data(), theirs.data(), step) != 0) {
            return false;
        }
        length -= static_cast<int64_t>(step);
    }
    return true;
}

CopyOutcome copyLocalToBlob(const std::wstring& localPath, const std::string& blobTempPath,
                            int64_t chunkSize, const SourceStamp& earlier, CopyControl& control) {
    CopyOutcome out;
    LocalFile source(CreateFileW(localPath.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                 OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!source.ok()) {
        out.result = static_cast<int>(GetLastError());
        return out;
    }
    HostFile target(blobTempPath, O_RDWR | O_CREAT);
    if (!target.ok()) {
        out.result = kWriteFault;
        return out;
    }
    SourceStamp now;
    int64_t offset = target.size();
    if (offset < 0 || !source.stamp(now)) {
        out.result = offset < 0 ? kWriteFault : kReadFault;
        return out;
    }
    // Go on after what an earlier run wrote only from the very same source: a source changed
    // meanwhile, even with its old time, would leave old bytes before the new ones.
    if (offset > 0 && (!(now == earlier) || offset > now.size ||
                       !samePrefix(source, target, offset, chunkSize))) {
        offset = 0;
    }
    if (::ftruncate(target.fd(), offset) != 0 || ::lseek(target.fd(), offset, SEEK_SET) < 0 ||
        !source.seek(offset)) {
        out.result = kWriteFault;
        return out;
    }
    control.starting(now, offset);
    copyChunks(
        out, offset, chunkSize, control, source.fd(), target.fd(),
        [&](char* buffer, size_t size, int64_t& got, int& error) {
            if (!source.read(buffer, size, got)) {
                error = static_cast<int>(GetLastError());
                return false;
            }
            return true;
        },
        [&](const char* data, int64_t size, int& error) {
            if (!writeAll(target.fd(), data, static_cast<size_t>(size))) {
                error = kWriteFault;
                return false;
            }
            return true;
        });
    return out;
}

CopyOutcome copyBlobToLocal(const std::string& blobPath, const std::wstring& localTempPath,
                            int64_t chunkSize, CopyControl& control) {
    CopyOutcome out;
    HostFile source(blobPath, O_RDONLY);
    if (!source.ok()) {
        out.result = kReadFault;
        return out;
    }
    LocalFile target(CreateFileW(localTempPath.c_str(), GENERIC_WRITE, 0, nullptr, OPEN_ALWAYS,
                                 FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!target.ok()) {
        out.result = static_cast<int>(GetLastError());
        return out;
    }
    int64_t offset = target.size();
    int64_t total = source.size();
    if (offset < 0 || total < 0) {
        out.result = offset < 0 ? static_cast<int>(GetLastError()) : kReadFault;
        return out;
    }
    if (offset > total) {
        offset = 0;
    }
    if (!target.seek(offset) || !SetEndOfFile(target.get()) ||
        ::lseek(source.fd(), offset, SEEK_SET) < 0) {
        out.result = static_cast<int>(GetLastError());
        return out;
    }
    copyChunks(
        out, offset, chunkSize, control, source.fd(), target.fd(),
        [&](char* buffer, size_t size, int64_t& got, int& error) {
            ssize_t read = 0;
            do {
                read = ::read(source.fd(), buffer, size);
            } while (read < 0 && errno == EINTR);
            if (read < 0) {
                error = kReadFault;
                return false;
            }
            got = read;
            return true;
        },
        [&](const char* data, int64_t size, int& error) {
            DWORD written = 0;
            if (!WriteFile(target.get(), data, static_cast<DWORD>(size), &written, nullptr) ||
                written != static_cast<DWORD>(size)) {
                error = static_cast<int>(GetLastError());
                return false;
            }
            return true;
        });
    return out;
}

void removeLocalTemp(const std::wstring& path) {
    if (!path.empty()) {
        DeleteFileW(path.c_str());
    }
}

}  // namespace tomrel
