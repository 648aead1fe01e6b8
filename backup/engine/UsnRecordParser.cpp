#include "backup/engine/UsnRecordParser.h"

#include <cstring>
#include <string>

#include "platform/win32/Files.h"
#include "platform/win32/Unicode.h"

namespace {

// The fields of versions 2 and 3 that the scans read, at each version's offsets.
struct ChangeFields {
    uint64_t fileId;
    uint64_t parentId;
    DWORD reason;
    DWORD sourceInfo;
    DWORD attributes;
    WORD nameLength;
    WORD nameOffset;
};

template <class T>
T readAt(const BYTE* record, size_t offset) {
    T value;
    memcpy(&value, record + offset, sizeof value);
    return value;
}

// The low 64 bits of a 128-bit file id (its first 8 bytes, little-endian).
template <class Record>
ChangeFields readFields(const BYTE* record) {
    ChangeFields f;
    f.fileId = readAt<uint64_t>(record, offsetof(Record, FileReferenceNumber));
    f.parentId = readAt<uint64_t>(record, offsetof(Record, ParentFileReferenceNumber));
    f.reason = readAt<DWORD>(record, offsetof(Record, Reason));
    f.sourceInfo = readAt<DWORD>(record, offsetof(Record, SourceInfo));
    f.attributes = readAt<DWORD>(record, offsetof(Record, FileAttributes));
    f.nameLength = readAt<WORD>(record, offsetof(Record, FileNameLength));
    f.nameOffset = readAt<WORD>(record, offsetof(Record, FileNameOffset));
    return f;
}

bool nameFits(const ChangeFields& f, size_t fixedPart, DWORD recordLength) {
    return f.nameOffset >= fixedPart && f.nameLength % 2 == 0 &&
           size_t(f.nameOffset) + f.nameLength <= recordLength;
}

std::wstring readName(const BYTE* record, const ChangeFields& f) {
    std::u16string name(f.nameLength / 2, u'\0');
    if (!name.empty()) memcpy(&name[0], record + f.nameOffset, f.nameLength);
    return win32::fromUtf16(name);
}

// False when the record is malformed.
bool addChange(const BYTE* record, DWORD recordLength, WORD major,
               const UsnRefusedAttributes& refused, std::list<VaultineTaskBaseNode>& items,
               std::set<int64_t>& createdFolders) {
    const size_t fixedPart =
        major == 2 ? offsetof(USN_RECORD_V2, FileName) : offsetof(USN_RECORD_V3, FileName);
    if (recordLength < fixedPart) return false;
    const ChangeFields f =
        major == 2 ? readFields<USN_RECORD_V2>(record) : readFields<USN_RECORD_V3>(record);
    if (!nameFits(f, fixedPart, recordLength)) return false;
    if (f.sourceInfo == USN_SOURCE_AUXILIARY_DATA) return true;

    VaultineTaskBaseNode item;
    item.local_id = int64_t(f.fileId);
    const bool deleted = (f.reason & USN_REASON_FILE_DELETE) != 0;
    const bool refusedItem = !deleted && refused && refused(f.attributes);
    item.local_parent = (deleted || refusedItem) ? -1 : int64_t(f.parentId);
    item.type = (f.attributes & FILE_ATTRIBUTE_DIRECTORY) ? 0 : 1;
    item.path = readName(record, f);
    if (item.type == 0 && (f.reason & USN_REASON_FILE_CREATE)) createdFolders.insert(item.local_id);
    items.push_back(std::move(item));
    return true;
}

}  // namespace

UsnParseOutcome parseUsnRecords(const BYTE* data, size_t bytes, const UsnRefusedAttributes& refused,
                                std::list<VaultineTaskBaseNode>& items,
                                std::set<int64_t>& createdFolders) {
    UsnParseOutcome outcome;
    if (bytes < sizeof(USN)) return outcome;
    outcome.nextUsn = readAt<USN>(data, 0);
    const size_t header = sizeof(USN_RECORD_COMMON_HEADER);
    for (size_t offset = sizeof(USN); offset + header <= bytes;) {
        const BYTE* record = data + offset;
        const DWORD length =
            readAt<DWORD>(record, offsetof(USN_RECORD_COMMON_HEADER, RecordLength));
        if (length == 0) break;
        if (length < header || length > bytes - offset) {
            outcome.result = USN_PARSE_MALFORMED;
            break;
        }
        const WORD major = readAt<WORD>(record, offsetof(USN_RECORD_COMMON_HEADER, MajorVersion));
        ++outcome.records;
        if (major == 2 || major == 3) {
            if (!addChange(record, length, major, refused, items, createdFolders)) {
                outcome.result = USN_PARSE_MALFORMED;
                break;
            }
        } else if (major != 4) {
            ++outcome.unsupported;
        }
        offset += length;
    }
    return outcome;
}
