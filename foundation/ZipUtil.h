#pragma once
// Zip and unzip helpers over minizip. Paths and entry names are narrow strings in the ANSI
// code page; paths are Windows paths, and every file (the archive included) is reached
// through the Win32 file calls. Entries are written with deflate at level 9, the source's
// local last-write time as DOS date-time and its Windows attributes as external
// attributes. Results are true/false only (callers log); a partly written archive or
// unpacked tree stays in place. Safe from any thread as long as one archive handle is not
// shared between threads.
#include <cstdint>
#include <string>

#include <minizip/unzip.h>
#include <minizip/zip.h>

// Entry names with this general purpose flag are UTF-8.
constexpr unsigned long kZipUtf8NameFlag = 0x800;
// Size of the name buffer of an extracted entry; longer names are refused, never cut.
constexpr unsigned kZipNameBufferSize = 260;

// A new archive at zipPath (an existing file is replaced), or null. Close with zipClose.
zipFile ZipCreate(const std::string& zipPath);
// The archive at zipPath opened for reading, or null. Close with unzClose.
unzFile ZipOpenForRead(const std::string& zipPath);

// Adds one entry for a file or a folder (a folder entry is its name ending in "/" and has
// no data). With utf8Names the name is stored as UTF-8 with kZipUtf8NameFlag set.
bool ZipAddFile(zipFile zip, const std::string& entryName, const std::string& sourcePath,
                bool utf8Names);
// Adds everything the search pattern finds, folders recursively (links to folders are
// added but not entered), under the entry name prefix. False on the first failure.
bool ZipAddFolder(zipFile zip, const std::string& prefix, const std::string& pattern,
                  bool utf8Names);
// Creates zipPath and adds sourcePath: a file gives one entry, a folder its whole tree
// under the folder's name, a wildcard pattern every match. The archive is closed even
// after a failure.
bool ZipCompressPath(const std::string& sourcePath, const std::string& zipPath,
                     bool utf8Names);

// What one extraction may write. The bytes are counted as they are unpacked, whatever the
// archive declares.
struct ZipExtractLimits {
    uint64_t maxTotalBytes = uint64_t{1} << 30;  // over all entries
    // An entry may unpack to at most this many times its compressed size (at least one
    // byte counted), which stops archives built to expand without end.
    uint64_t maxRatio = 200;
};

// Why an extraction stopped; each failing entry names one.
enum class ZipExtractFailure {
    None,
    Unreadable,   // no archive, or a damaged one: bad CRC, or less data than declared
    UnsafeName,   // absolute, "..", too long for the name buffer, not convertible
    LinkInPath,   // a link already below the target would be followed
    TooLarge,     // over maxTotalBytes
    RatioTooHigh, // over maxRatio
    WriteFailed,  // a folder or file could not be made or written
};

// Unpacks every entry into destFolder (created if missing, one level). False on the first
// entry that fails, with the reason in `failure` when given; the entries before it stay
// unpacked, and a file refused for its size is removed. An archive without entries gives
// true.
bool ZipExtractToFolder(const std::string& zipPath, const std::string& destFolder,
                        const ZipExtractLimits& limits = ZipExtractLimits(),
                        ZipExtractFailure* failure = nullptr);
// Unpacks the current entry below destFolder (ending in "\"). Names that are absolute,
// hold a ".." component, do not fit kZipNameBufferSize or fail the UTF-8 conversion are
// refused and write nothing, as are names that pass through a link (a symbolic link or
// other reparse point) already below destFolder. A damaged entry (bad CRC, or fewer
// bytes than its declared size) gives false. `written` counts the bytes unpacked so far
// against the limits and grows by this entry's.
ZipExtractFailure ZipExtractEntry(unzFile unzip, const std::string& destFolder,
                                  const ZipExtractLimits& limits, uint64_t& written);

// True when an entry name (already in the ANSI code page) may be unpacked: not empty, not
// absolute (no leading separator, no drive letter) and without a ".." component (nor one
// of dots and blanks such as "...", which Windows also reads as the parent).
bool ZipIsSafeEntryName(const std::string& name);
