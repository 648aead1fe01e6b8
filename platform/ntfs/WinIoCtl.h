/*
 * Supplies the binary contract between callers and the volume calls: control codes, request and
 * reply records, journal records and directory entries. A caller passes a code with a raw buffer,
 * and the handlers copy these structs in and out of it byte by byte, so field order, width and
 * padding all matter. Journal and directory records vary in length: each ends in a one-element
 * array that marks where the real data starts, and a reader steps on by a length or offset stored
 * in the record. Assertions at the end stop the build when a checked size or offset moves.
 */
#pragma once
// The NTFS volume and change-journal records and codes, laid out byte for byte as Windows
// publishes them. Names inside these records are UTF-16 code units (char16_t) as Windows
// writes them: WCHAR is 32-bit here, so read them with fromUtf16 (platform/win32/Unicode.h).
#include <cstddef>
#include <cstdint>

#include "platform/win32/Types.h"

typedef ULONGLONG DWORDLONG;
// Signed, whereas DWORDLONG is unsigned; a comparison mixing the two converts the USN, turning a
// negative value into a huge one.
typedef LONGLONG USN;

#define FSCTL_GET_NTFS_VOLUME_DATA 0x00090064u
#define FSCTL_QUERY_USN_JOURNAL 0x000900F4u
#define FSCTL_CREATE_USN_JOURNAL 0x000900E7u
#define FSCTL_READ_USN_JOURNAL 0x000900BBu

// Each reason is a separate bit, so one record can carry several: a created and then extended file
// shows 0x00000102. A ReasonMask is built by or-ing the wanted bits.
#define USN_REASON_DATA_OVERWRITE 0x00000001u
#define USN_REASON_DATA_EXTEND 0x00000002u
#define USN_REASON_DATA_TRUNCATION 0x00000004u
#define USN_REASON_NAMED_DATA_OVERWRITE 0x00000010u
#define USN_REASON_NAMED_DATA_EXTEND 0x00000020u
#define USN_REASON_NAMED_DATA_TRUNCATION 0x00000040u
#define USN_REASON_FILE_CREATE 0x00000100u
#define USN_REASON_FILE_DELETE 0x00000200u
#define USN_REASON_EA_CHANGE 0x00000400u
#define USN_REASON_SECURITY_CHANGE 0x00000800u
#define USN_REASON_RENAME_OLD_NAME 0x00001000u
#define USN_REASON_RENAME_NEW_NAME 0x00002000u
#define USN_REASON_INDEXABLE_CHANGE 0x00004000u
#define USN_REASON_BASIC_INFO_CHANGE 0x00008000u
#define USN_REASON_HARD_LINK_CHANGE 0x00010000u
#define USN_REASON_REPARSE_POINT_CHANGE 0x00100000u
#define USN_REASON_CLOSE 0x80000000u

#define USN_SOURCE_DATA_MANAGEMENT 0x00000001u
#define USN_SOURCE_AUXILIARY_DATA 0x00000002u
#define USN_SOURCE_REPLICATION_MANAGEMENT 0x00000004u

// The NTFS root directory's file reference: record 5, sequence 5. The root is its own parent.
#define NTFS_ROOT_FILE_REFERENCE 0x0005000000000005ull

struct NTFS_VOLUME_DATA_BUFFER {
    LARGE_INTEGER VolumeSerialNumber;
    LARGE_INTEGER NumberSectors;
    LARGE_INTEGER TotalClusters;
    LARGE_INTEGER FreeClusters;
    LARGE_INTEGER TotalReserved;
    DWORD BytesPerSector;
    DWORD BytesPerCluster;
    DWORD BytesPerFileRecordSegment;
    DWORD ClustersPerFileRecordSegment;
    LARGE_INTEGER MftValidDataLength;
    LARGE_INTEGER MftStartLcn;
    LARGE_INTEGER Mft2StartLcn;
    LARGE_INTEGER MftZoneStart;
    LARGE_INTEGER MftZoneEnd;
};

struct USN_JOURNAL_DATA_V1 {
    DWORDLONG UsnJournalID;
    USN FirstUsn;
    USN NextUsn;
    USN LowestValidUsn;
    USN MaxUsn;
    DWORDLONG MaximumSize;
    DWORDLONG AllocationDelta;
    // These two words end at byte 60, and 8-byte alignment pads the record to the asserted 64.
    // Output buffers are checked against 64, not 60.
    WORD MinSupportedMajorVersion;
    WORD MaxSupportedMajorVersion;
};

struct CREATE_USN_JOURNAL_DATA {
    DWORDLONG MaximumSize;
    DWORDLONG AllocationDelta;
};

// Must stay an exact prefix of the V1 form, because readJournal copies these 40 bytes over the
// start of a V1 request.
struct READ_USN_JOURNAL_DATA_V0 {
    USN StartUsn;
    DWORD ReasonMask;
    DWORD ReturnOnlyOnClose;
    DWORDLONG Timeout;
    DWORDLONG BytesToWaitFor;
    DWORDLONG UsnJournalID;
};

struct READ_USN_JOURNAL_DATA_V1 {
    USN StartUsn;
    DWORD ReasonMask;
    DWORD ReturnOnlyOnClose;
    DWORDLONG Timeout;
    DWORDLONG BytesToWaitFor;
    DWORDLONG UsnJournalID;
    // The version range occupies bytes 40 to 43 and padding brings the record to 48, which lets
    // the input size tell V1 from V0.
    WORD MinMajorVersion;
    WORD MaxMajorVersion;
};

// Held as bytes, so it needs no 8-byte alignment and must be assembled or copied before use as a
// number.
struct FILE_ID_128 {
    BYTE Identifier[16];  // little-endian; the low 64 bits are the first 8 bytes
};

// The same first 8 bytes open the V2, V3 and V4 records. Read MajorVersion through this before
// choosing a record type, and RecordLength to reach the next record.
struct USN_RECORD_COMMON_HEADER {
    DWORD RecordLength;
    WORD MajorVersion;
    WORD MinorVersion;
};

struct USN_RECORD_V2 {
    DWORD RecordLength;
    WORD MajorVersion;
    WORD MinorVersion;
    DWORDLONG FileReferenceNumber;
    DWORDLONG ParentFileReferenceNumber;
    USN Usn;
    LARGE_INTEGER TimeStamp;
    DWORD Reason;
    DWORD SourceInfo;
    DWORD SecurityId;
    DWORD FileAttributes;
    WORD FileNameLength;  // bytes
    WORD FileNameOffset;  // bytes from the record's start
    // Only the first unit is declared; the rest follows it in the buffer. Take the length from
    // FileNameLength, as sizeof says nothing about the real record and no terminator is promised.
    char16_t FileName[1];
};

struct USN_RECORD_V3 {
    DWORD RecordLength;
    WORD MajorVersion;
    WORD MinorVersion;
    // Two 16-byte ids instead of two 8-byte ones move every later field by 16, so the name starts
    // at 76 here and at 60 in V2.
    FILE_ID_128 FileReferenceNumber;
    FILE_ID_128 ParentFileReferenceNumber;
    USN Usn;
    LARGE_INTEGER TimeStamp;
    DWORD Reason;
    DWORD SourceInfo;
    DWORD SecurityId;
    DWORD FileAttributes;
    WORD FileNameLength;
    WORD FileNameOffset;
    char16_t FileName[1];
};

struct USN_RECORD_EXTENT {
    LONGLONG Offset;
    LONGLONG Length;
};

// Range-tracking record: no name, no attributes.
struct USN_RECORD_V4 {
    USN_RECORD_COMMON_HEADER Header;
    FILE_ID_128 FileReferenceNumber;
    FILE_ID_128 ParentFileReferenceNumber;
    USN Usn;
    DWORD Reason;
    DWORD SourceInfo;
    DWORD RemainingExtents;
    WORD NumberOfExtents;
    WORD ExtentSize;
    // NumberOfExtents tells how many follow, starting at byte 64; the declared size covers one.
    USN_RECORD_EXTENT Extents[1];
};

// GetFileInformationByHandleEx answers only the two FileIdBothDirectory classes and refuses the
// others with ERROR_INVALID_PARAMETER.
enum FILE_INFO_BY_HANDLE_CLASS {
    FileBasicInfo = 0,
    FileStandardInfo = 1,
    FileNameInfo = 2,
    FileRenameInfo = 3,
    FileDispositionInfo = 4,
    FileAllocationInfo = 5,
    FileEndOfFileInfo = 6,
    FileStreamInfo = 7,
    FileCompressionInfo = 8,
    FileAttributeTagInfo = 9,
    FileIdBothDirectoryInfo = 10,
    FileIdBothDirectoryRestartInfo = 11,
};

// One entry of a FileIdBothDirectoryInfo listing; entries are 8-byte aligned and chained by
// NextEntryOffset (0 on the last entry of a buffer).
struct FILE_ID_BOTH_DIR_INFO {
    // Counted from the start of this entry, not of the buffer.
    DWORD NextEntryOffset;
    DWORD FileIndex;
    LARGE_INTEGER CreationTime;
    LARGE_INTEGER LastAccessTime;
    LARGE_INTEGER LastWriteTime;
    LARGE_INTEGER ChangeTime;
    LARGE_INTEGER EndOfFile;
    LARGE_INTEGER AllocationSize;
    DWORD FileAttributes;
    DWORD FileNameLength;  // bytes
    DWORD EaSize;
    // One byte at 68, followed by a padding byte so that ShortName starts at 70. The listing
    // leaves both short-name fields zero.
    CHAR ShortNameLength;
    char16_t ShortName[12];
    // ShortName ends at 94, and alignment moves this field to 96.
    LARGE_INTEGER FileId;
    char16_t FileName[1];
};

static_assert(sizeof(NTFS_VOLUME_DATA_BUFFER) == 96, "published layout");
static_assert(sizeof(USN_JOURNAL_DATA_V1) == 64, "published layout");
static_assert(sizeof(CREATE_USN_JOURNAL_DATA) == 16, "published layout");
static_assert(sizeof(READ_USN_JOURNAL_DATA_V0) == 40, "published layout");
static_assert(sizeof(READ_USN_JOURNAL_DATA_V1) == 48, "published layout");
static_assert(offsetof(USN_RECORD_V2, FileName) == 60, "published layout");
static_assert(offsetof(USN_RECORD_V3, FileName) == 76, "published layout");
static_assert(offsetof(USN_RECORD_V4, Extents) == 64, "published layout");
static_assert(offsetof(FILE_ID_BOTH_DIR_INFO, ShortName) == 70, "published layout");
static_assert(offsetof(FILE_ID_BOTH_DIR_INFO, FileId) == 96, "published layout");
// writeEntry uses this offset both to size an entry and to place its name, so a shift would change
// every listing.
static_assert(offsetof(FILE_ID_BOTH_DIR_INFO, FileName) == 104, "published layout");
