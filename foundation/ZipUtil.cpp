#include "foundation/ZipUtil.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "foundation/StrUtil.h"
#include "platform/win32/Files.h"
#include "platform/win32/Handles.h"
#include "platform/win32/LastError.h"
#include "platform/win32/Time.h"

namespace {

constexpr DWORD kBlockSize = 4096;
constexpr int kDeflateLevel = 9;
constexpr int kMemoryLevel = 8;
// The name length field of an entry is 16 bits; minizip would cut a longer name silently.
constexpr std::string::size_type kMaxStoredNameLength = 0xFFFF;

class HandleGuard {
public:
    explicit HandleGuard(HANDLE handle) : handle_(handle) {}
    ~HandleGuard() {
        if (handle_ != INVALID_HANDLE_VALUE) CloseHandle(handle_);
    }
    HandleGuard(const HandleGuard&) = delete;
    HandleGuard& operator=(const HandleGuard&) = delete;
    HANDLE get() const { return handle_; }

private:
    HANDLE handle_;
};

bool isSeparator(char c) { return c == '\\' || c == '/'; }

// minizip's file layer over the Win32 file calls, so archives live at Windows paths.
struct ArchiveStream {
    HANDLE handle;
    bool failed = false;
};

voidpf ZCALLBACK streamOpen(voidpf, const void* fileName, int mode) {
    if (fileName == nullptr) return nullptr;
    const std::wstring path = ansiToWide(static_cast<const char*>(fileName));
    if (path.empty()) return nullptr;
    DWORD access = GENERIC_READ;
    DWORD disposition = OPEN_EXISTING;
    DWORD share = FILE_SHARE_READ;
    if (mode & ZLIB_FILEFUNC_MODE_CREATE) {
        access = GENERIC_READ | GENERIC_WRITE;
        disposition = CREATE_ALWAYS;
        share = 0;
    } else if ((mode & ZLIB_FILEFUNC_MODE_READWRITEFILTER) != ZLIB_FILEFUNC_MODE_READ) {
        access = GENERIC_READ | GENERIC_WRITE;
        share = 0;
    }
    HANDLE handle = CreateFileW(path.c_str(), access, share, nullptr, disposition,
                                FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE) return nullptr;
    return new ArchiveStream{handle};
}

uLong ZCALLBACK streamRead(voidpf, voidpf stream, void* buffer, uLong size) {
    auto* s = static_cast<ArchiveStream*>(stream);
    DWORD done = 0;
    if (!ReadFile(s->handle, buffer, static_cast<DWORD>(size), &done, nullptr)) {
        s->failed = true;
        return 0;
    }
    return done;
}

uLong ZCALLBACK streamWrite(voidpf, voidpf stream, const void* buffer, uLong size) {
    auto* s = static_cast<ArchiveStream*>(stream);
    DWORD done = 0;
    if (!WriteFile(s->handle, buffer, static_cast<DWORD>(size), &done, nullptr)) {
        s->failed = true;
        return 0;
    }
    return done;
}

ZPOS64_T ZCALLBACK streamTell(voidpf, voidpf stream) {
    auto* s = static_cast<ArchiveStream*>(stream);
    LARGE_INTEGER zero;
    zero.QuadPart = 0;
    LARGE_INTEGER position;
    if (!SetFilePointerEx(s->handle, zero, &position, FILE_CURRENT)) {
        s->failed = true;
        return static_cast<ZPOS64_T>(-1);
    }
    return static_cast<ZPOS64_T>(position.QuadPart);
}

long ZCALLBACK streamSeek(voidpf, voidpf stream, ZPOS64_T offset, int origin) {
    auto* s = static_cast<ArchiveStream*>(stream);
    DWORD method = FILE_BEGIN;
    if (origin == ZLIB_FILEFUNC_SEEK_CUR) method = FILE_CURRENT;
    else if (origin == ZLIB_FILEFUNC_SEEK_END) method = FILE_END;
    LARGE_INTEGER distance;
    distance.QuadPart = static_cast<LONGLONG>(offset);
    return SetFilePointerEx(s->handle, distance, nullptr, method) ? 0 : -1;
}

int ZCALLBACK streamClose(voidpf, voidpf stream) {
    auto* s = static_cast<ArchiveStream*>(stream);
    const bool closed = CloseHandle(s->handle) != FALSE;
    delete s;
    return closed ? 0 : -1;
}

int ZCALLBACK streamError(voidpf, voidpf stream) {
    return static_cast<ArchiveStream*>(stream)->failed ? 1 : 0;
}

zlib_filefunc64_def win32FileFunctions() {
    zlib_filefunc64_def functions{};
    functions.zopen64_file = streamOpen;
    functions.zread_file = streamRead;
    functions.zwrite_file = streamWrite;
    functions.ztell64_file = streamTell;
    functions.zseek64_file = streamSeek;
    functions.zclose_file = streamClose;
    functions.zerror_file = streamError;
    functions.opaque = nullptr;
    return functions;
}

bool isDotName(const std::wstring& name) { return name == L"." || name == L".."; }

// Local last-write time as DOS date (high word) and time (low word); 0 when unknown.
uLong dosDateTimeOf(HANDLE file) {
    FILETIME written;
    FILETIME local;
    WORD date = 0;
    WORD time = 0;
    if (!GetFileTime(file, nullptr, nullptr, &written) ||
        !FileTimeToLocalFileTime(&written, &local) ||
        !FileTimeToDosDateTime(&local, &date, &time)) {
        return 0;
    }
    return (static_cast<uLong>(date) << 16) | time;
}

int openEntry(zipFile zip, const std::string& entryName, const zip_fileinfo& info,
              bool utf8Names) {
    if (entryName.empty() || entryName.size() > kMaxStoredNameLength) return ZIP_PARAMERROR;
    if (!utf8Names) {
        return zipOpenNewFileInZip(zip, entryName.c_str(), &info, nullptr, 0, nullptr, 0,
                                   nullptr, Z_DEFLATED, kDeflateLevel);
    }
    const std::string utf8Name = wideToUtf8(ansiToWide(entryName));
    if (utf8Name.empty() || utf8Name.size() > kMaxStoredNameLength) return ZIP_PARAMERROR;
    return zipOpenNewFileInZip4(zip, utf8Name.c_str(), &info, nullptr, 0, nullptr, 0, nullptr,
                                Z_DEFLATED, kDeflateLevel, 0, -MAX_WBITS, kMemoryLevel,
                                Z_DEFAULT_STRATEGY, nullptr, 0, 0, kZipUtf8NameFlag);
}

// Copies the file into the open entry. A file that shrinks while it is read ends the
// entry at what could be read.
bool copyIntoEntry(zipFile zip, HANDLE source) {
    LARGE_INTEGER size;
    if (!GetFileSizeEx(source, &size)) return false;
    std::vector<char> buffer(kBlockSize);
    LONGLONG remaining = size.QuadPart;
    while (remaining > 0) {
        const DWORD wanted = static_cast<DWORD>(std::min<LONGLONG>(remaining, kBlockSize));
        DWORD got = 0;
        if (!ReadFile(source, buffer.data(), wanted, &got, nullptr)) return false;
        if (got == 0) return true;
        if (zipWriteInFileInZip(zip, buffer.data(), got) < 0) return false;
        remaining -= got;
    }
    return true;
}

bool isDotsOnly(const std::string& part) {
    // Windows drops trailing dots and blanks, so ". ." and "..." name the parent too.
    return part.find("..") != std::string::npos &&
           part.find_first_not_of(". ") == std::string::npos;
}

// Copies the open entry into the file, counting against the limits as it goes.
ZipExtractFailure writeEntryData(unzFile unzip, HANDLE file, const unz_file_info& info,
                                 const ZipExtractLimits& limits, uint64_t& written) {
    std::vector<char> buffer(kBlockSize);
    const uint64_t compressed = std::max<uint64_t>(info.compressed_size, 1);
    const uint64_t entryBound =
        limits.maxRatio > UINT64_MAX / compressed ? UINT64_MAX : limits.maxRatio * compressed;
    uint64_t entryBytes = 0;
    for (;;) {
        const int got = unzReadCurrentFile(unzip, buffer.data(), kBlockSize);
        if (got < 0) return ZipExtractFailure::Unreadable;
        if (got == 0) break;
        entryBytes += static_cast<uint64_t>(got);
        written += static_cast<uint64_t>(got);
        if (written > limits.maxTotalBytes) return ZipExtractFailure::TooLarge;
        if (entryBytes > entryBound) return ZipExtractFailure::RatioTooHigh;
        DWORD done = 0;
        if (!WriteFile(file, buffer.data(), static_cast<DWORD>(got), &done, nullptr) ||
            done != static_cast<DWORD>(got)) {
            return ZipExtractFailure::WriteFailed;
        }
    }
    // minizip checks the CRC only when the declared size was read in full, so a shorter
    // entry would pass as sound.
    return entryBytes == info.uncompressed_size ? ZipExtractFailure::None
                                                : ZipExtractFailure::Unreadable;
}

void setEntryTimes(HANDLE file, uLong dosDate) {
    FILETIME local;
    FILETIME utc;
    if (DosDateTimeToFileTime(static_cast<WORD>(dosDate >> 16),
                              static_cast<WORD>(dosDate & 0xFFFF), &local) &&
        LocalFileTimeToFileTime(&local, &utc)) {
        SetFileTime(file, &utc, &utc, &utc);
    }
}

// The entry's name in the ANSI code page; empty when it cannot be had in full.
std::string readEntryName(unzFile unzip, unz_file_info& info) {
    char name[kZipNameBufferSize];
    if (unzGetCurrentFileInfo(unzip, &info, name, sizeof name, nullptr, 0, nullptr, 0) !=
        UNZ_OK) {
        return std::string();
    }
    if (info.size_filename == 0 || info.size_filename >= sizeof name ||
        std::memchr(name, '\0', info.size_filename) != nullptr) {
        return std::string();
    }
    const std::string stored(name, info.size_filename);
    if (info.flag & kZipUtf8NameFlag) return wideToAnsi(utf8ToWide(stored));
    return stored;
}

bool isLink(const std::string& path) {
    const DWORD attributes = GetFileAttributesW(ansiToWide(path).c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_REPARSE_POINT);
}

// Whether any part of name below folder is a link that writing through it would follow.
bool passesThroughLink(const std::string& folder, const std::string& name) {
    for (std::string::size_type i = 0; i <= name.size(); ++i) {
        if (i < name.size() && !isSeparator(name[i])) continue;
        if (i > 0 && isLink(folder + name.substr(0, i))) return true;
    }
    return false;
}

// Creates the folders of name below folder; gives the path of the last component.
std::string makeEntryFolders(const std::string& folder, const std::string& name) {
    std::string path = folder;
    std::string::size_type start = 0;
    for (std::string::size_type i = 0; i < name.size(); ++i) {
        if (!isSeparator(name[i])) continue;
        path += name.substr(start, i - start);
        path += '\\';
        CreateDirectoryW(ansiToWide(path).c_str(), nullptr);
        start = i + 1;
    }
    return path + name.substr(start);
}

// minizip takes an end record at offset 0 for "no end record", so it cannot open an archive
// without entries, such as the one ZipCompressPath leaves for a missing source.
bool isArchiveWithoutEntries(const std::string& zipPath) {
    constexpr LONGLONG kEndRecordSize = 22;
    static const unsigned char kEmptyEndRecord[20] = {'P', 'K', 5, 6};  // all counts 0
    HandleGuard file(CreateFileW(ansiToWide(zipPath).c_str(), GENERIC_READ, FILE_SHARE_READ,
                                 nullptr, OPEN_EXISTING, 0, nullptr));
    LARGE_INTEGER size;
    if (file.get() == INVALID_HANDLE_VALUE || !GetFileSizeEx(file.get(), &size)) return false;
    unsigned char record[kEndRecordSize];
    DWORD got = 0;
    if (!ReadFile(file.get(), record, sizeof record, &got, nullptr) || got != sizeof record ||
        std::memcmp(record, kEmptyEndRecord, sizeof kEmptyEndRecord) != 0) {
        return false;
    }
    const LONGLONG commentLength = record[20] | (record[21] << 8);
    return size.QuadPart == kEndRecordSize + commentLength;
}

// destFolder created (one level) and ending in "\".
std::string prepareDestination(const std::string& destFolder) {
    CreateDirectoryW(ansiToWide(destFolder).c_str(), nullptr);
    std::string folder = destFolder;
    if (folder.empty() || !isSeparator(folder.back())) folder += '\\';
    return folder;
}

}  // namespace

zipFile ZipCreate(const std::string& zipPath) {
    zlib_filefunc64_def functions = win32FileFunctions();
    return zipOpen2_64(zipPath.c_str(), APPEND_STATUS_CREATE, nullptr, &functions);
}

unzFile ZipOpenForRead(const std::string& zipPath) {
    zlib_filefunc64_def functions = win32FileFunctions();
    return unzOpen2_64(zipPath.c_str(), &functions);
}

bool ZipAddFile(zipFile zip, const std::string& entryName, const std::string& sourcePath,
                bool utf8Names) {
    const std::wstring source = ansiToWide(sourcePath);
    const DWORD attributes = GetFileAttributesW(source.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) return false;
    const bool folder = (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
    HandleGuard file(CreateFileW(source.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                 OPEN_EXISTING, folder ? FILE_FLAG_BACKUP_SEMANTICS : 0,
                                 nullptr));
    if (file.get() == INVALID_HANDLE_VALUE) return false;

    zip_fileinfo info{};
    info.dosDate = dosDateTimeOf(file.get());
    info.internal_fa = 0;
    info.external_fa = attributes;
    if (openEntry(zip, entryName, info, utf8Names) != ZIP_OK) return false;
    const bool copied = folder || copyIntoEntry(zip, file.get());
    const bool closed = zipCloseFileInZip(zip) == ZIP_OK;
    return copied && closed;
}

bool ZipAddFolder(zipFile zip, const std::string& prefix, const std::string& pattern,
                  bool utf8Names) {
    WIN32_FIND_DATAW found;
    HANDLE search = FindFirstFileW(ansiToWide(pattern).c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) return false;
    const std::string::size_type cut = pattern.find_last_of("\\/");
    const std::string folderPart = cut == std::string::npos ? "" : pattern.substr(0, cut + 1);

    bool ok = true;
    do {
        const std::wstring wideName(found.cFileName);
        if (isDotName(wideName)) continue;
        const std::string name = wideToAnsi(wideName);
        const std::string path = folderPart + name;
        if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
            const std::string folderPrefix = prefix + name + "/";
            ok = ZipAddFile(zip, folderPrefix, path, utf8Names);
            if (ok && !(found.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT)) {
                ok = ZipAddFolder(zip, folderPrefix, path + "\\*", utf8Names);
            }
        } else {
            ok = ZipAddFile(zip, prefix + name, path, utf8Names);
        }
    } while (ok && FindNextFileW(search, &found));
    FindClose(search);
    return ok;
}

bool ZipCompressPath(const std::string& sourcePath, const std::string& zipPath,
                     bool utf8Names) {
    zipFile zip = ZipCreate(zipPath);
    if (zip == nullptr) return false;
    const bool added = ZipAddFolder(zip, "", sourcePath, utf8Names);
    const bool closed = zipClose(zip, nullptr) == ZIP_OK;
    return added && closed;
}

bool ZipIsSafeEntryName(const std::string& name) {
    if (name.empty() || isSeparator(name[0])) return false;
    if (name.size() >= 2 && name[1] == ':') return false;
    std::string::size_type start = 0;
    for (;;) {
        const std::string::size_type end = name.find_first_of("\\/", start);
        const std::string part =
            name.substr(start, end == std::string::npos ? std::string::npos : end - start);
        if (isDotsOnly(part)) return false;
        if (end == std::string::npos) return true;
        start = end + 1;
    }
}

ZipExtractFailure ZipExtractEntry(unzFile unzip, const std::string& destFolder,
                                  const ZipExtractLimits& limits, uint64_t& written) {
    unz_file_info info;
    const std::string name = readEntryName(unzip, info);
    if (!ZipIsSafeEntryName(name)) return ZipExtractFailure::UnsafeName;
    if (passesThroughLink(destFolder, name)) return ZipExtractFailure::LinkInPath;
    if (unzOpenCurrentFile(unzip) != UNZ_OK) return ZipExtractFailure::Unreadable;

    const std::string path = makeEntryFolders(destFolder, name);
    ZipExtractFailure result = ZipExtractFailure::None;
    if (!isSeparator(name.back())) {
        HandleGuard file(CreateFileW(ansiToWide(path).c_str(), GENERIC_WRITE, 0, nullptr,
                                     CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
        result = file.get() == INVALID_HANDLE_VALUE
                     ? ZipExtractFailure::WriteFailed
                     : writeEntryData(unzip, file.get(), info, limits, written);
        if (result == ZipExtractFailure::None) setEntryTimes(file.get(), info.dosDate);
    }
    if (result == ZipExtractFailure::TooLarge || result == ZipExtractFailure::RatioTooHigh) {
        DeleteFileW(ansiToWide(path).c_str());  // no truncated file is left as if whole
    }
    // Closing checks the CRC once the whole entry was read.
    const bool closed = unzCloseCurrentFile(unzip) == UNZ_OK;
    if (result == ZipExtractFailure::None && !closed) result = ZipExtractFailure::Unreadable;
    return result;
}

bool ZipExtractToFolder(const std::string& zipPath, const std::string& destFolder,
                        const ZipExtractLimits& limits, ZipExtractFailure* failure) {
    ZipExtractFailure result = ZipExtractFailure::None;
    unzFile unzip = ZipOpenForRead(zipPath);
    if (unzip == nullptr) {
        if (isArchiveWithoutEntries(zipPath)) {
            prepareDestination(destFolder);
        } else {
            result = ZipExtractFailure::Unreadable;
        }
    } else {
        unz_global_info global;
        if (unzGetGlobalInfo(unzip, &global) != UNZ_OK) result = ZipExtractFailure::Unreadable;
        const std::string folder =
            result == ZipExtractFailure::None ? prepareDestination(destFolder) : std::string();
        uint64_t written = 0;
        for (uLong i = 0; result == ZipExtractFailure::None && i < global.number_entry; ++i) {
            result = ZipExtractEntry(unzip, folder, limits, written);
            if (result == ZipExtractFailure::None && i + 1 < global.number_entry &&
                unzGoToNextFile(unzip) != UNZ_OK) {
                result = ZipExtractFailure::Unreadable;
            }
        }
        unzClose(unzip);
    }
    if (failure) *failure = result;
    return result == ZipExtractFailure::None;
}
