/*
 * Turns a short description of a change into raw journal bytes, so parser tests control each
 * field. One template lays out a record using the offsets of the Windows structures, and answer
 * joins finished records behind the next USN. Builders return plain vectors, which a test can
 * patch with put or cut before joining them.
 */
#pragma once
// Builds FSCTL_READ_USN_JOURNAL answers byte by byte for the journal tests: the
// continuation USN, then records in the published V2 / V3 / V4 layouts.
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "platform/ntfs/WinIoCtl.h"

namespace usn_test {

struct Change {
    uint64_t fileId = 0;
    uint64_t parentId = 0;
    std::u16string name;
    DWORD reason = 0;
    DWORD attributes = 0;
    DWORD sourceInfo = 0;
};

template <class T>
void put(std::vector<BYTE>& bytes, size_t offset, T value) {
    // Copying avoids an unaligned write. There is no bounds check: offset plus the value's size
    // must lie within the buffer.
    memcpy(bytes.data() + offset, &value, sizeof value);
}

inline size_t roundUp8(size_t n) { return (n + 7) & ~size_t(7); }

template <class Record>
std::vector<BYTE> encodeRecord(const Change& c, WORD major, size_t idBytes) {
    // The offset of FileName, not sizeof, since the structure's size also counts its first name
    // character and padding.
    const size_t fixed = offsetof(Record, FileName);
    const size_t nameBytes = c.name.size() * 2;
    // For "a.txt" in version 2 that is 60 + 10 = 70 bytes, rounded up to 72; the padding stays
    // zero.
    std::vector<BYTE> r(roundUp8(fixed + nameBytes), 0);
    put<DWORD>(r, offsetof(Record, RecordLength), DWORD(r.size()));
    put<WORD>(r, offsetof(Record, MajorVersion), major);
    memcpy(r.data() + offsetof(Record, FileReferenceNumber), &c.fileId, 8);
    memcpy(r.data() + offsetof(Record, ParentFileReferenceNumber), &c.parentId, 8);
    if (idBytes == 16) {  // high halves that the reader must ignore
        put<uint64_t>(r, offsetof(Record, FileReferenceNumber) + 8, 0xFFFFFFFFFFFFFFFFull);
        put<uint64_t>(r, offsetof(Record, ParentFileReferenceNumber) + 8, 0xEEEEEEEEEEEEEEEEull);
    }
    put<DWORD>(r, offsetof(Record, Reason), c.reason);
    put<DWORD>(r, offsetof(Record, SourceInfo), c.sourceInfo);
    put<DWORD>(r, offsetof(Record, FileAttributes), c.attributes);
    put<WORD>(r, offsetof(Record, FileNameLength), WORD(nameBytes));
    put<WORD>(r, offsetof(Record, FileNameOffset), WORD(fixed));
    if (nameBytes) memcpy(r.data() + fixed, c.name.data(), nameBytes);
    return r;
}

inline std::vector<BYTE> v2(const Change& c) { return encodeRecord<USN_RECORD_V2>(c, 2, 8); }
inline std::vector<BYTE> v3(const Change& c) { return encodeRecord<USN_RECORD_V3>(c, 3, 16); }

// A range record: no name, no attributes.
inline std::vector<BYTE> v4(uint64_t fileId) {
    std::vector<BYTE> r(roundUp8(sizeof(USN_RECORD_V4)), 0);
    // Length at offset 0 and major version at offset 4 are common to all record versions.
    put<DWORD>(r, 0, DWORD(r.size()));
    put<WORD>(r, 4, 4);
    put<uint64_t>(r, offsetof(USN_RECORD_V4, FileReferenceNumber), fileId);
    return r;
}

// A record of a version the reader does not know.
inline std::vector<BYTE> unknownVersion(WORD major) {
    std::vector<BYTE> r(64, 0);
    put<DWORD>(r, 0, 64);
    put<WORD>(r, 4, major);
    return r;
}

inline std::vector<BYTE> answer(USN next, const std::vector<std::vector<BYTE>>& records) {
    std::vector<BYTE> out(8);
    put<USN>(out, 0, next);
    // Records can be joined without gaps because each builder's length is already a multiple of 8.
    for (const auto& r : records) out.insert(out.end(), r.begin(), r.end());
    return out;
}

}  // namespace usn_test
