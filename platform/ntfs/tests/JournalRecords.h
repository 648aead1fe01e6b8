/*
 * Splits a raw journal answer into records. The first 8 bytes are the USN to resume from, and
 * parseRecords walks the records behind them by their lengths. parseRecord picks the layout from
 * the version in each record, and readCommon fills the fields both layouts share.
 */
#pragma once
// Test helper: the records of a FSCTL_READ_USN_JOURNAL answer, read field by field.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/ntfs/WinIoCtl.h"
#include "platform/win32/Unicode.h"

namespace ntfs::testing {

struct ParsedRecord {
    WORD version = 0;
    uint64_t fileId = 0;
    uint64_t parentId = 0;
    USN usn = 0;
    DWORD reason = 0;
    DWORD sourceInfo = 0;
    DWORD attributes = 0;
    std::wstring name;
};

template <class Record>
void readCommon(const BYTE* at, const Record& record, ParsedRecord& r) {
    r.usn = record.Usn;
    r.reason = record.Reason;
    r.sourceInfo = record.SourceInfo;
    r.attributes = record.FileAttributes;
    std::u16string name(record.FileNameLength / 2, u'\0');
    std::memcpy(name.data(), at + record.FileNameOffset, record.FileNameLength);
    r.name = win32::fromUtf16(name);
}

inline ParsedRecord parseRecord(const BYTE* at) {
    ParsedRecord r;
    // The version follows the 4-byte record length in both layouts, so it can be read before the
    // layout is known.
    std::memcpy(&r.version, at + 4, 2);
    if (r.version == 2) {
        USN_RECORD_V2 v2;
        std::memcpy(&v2, at, offsetof(USN_RECORD_V2, FileName));
        r.fileId = v2.FileReferenceNumber;
        r.parentId = v2.ParentFileReferenceNumber;
        readCommon(at, v2, r);
    } else if (r.version == 3) {
        USN_RECORD_V3 v3;
        std::memcpy(&v3, at, offsetof(USN_RECORD_V3, FileName));
        // Version 3 ids are 128 bits wide; the first 8 bytes hold the 64-bit id that version 2
        // gives.
        std::memcpy(&r.fileId, v3.FileReferenceNumber.Identifier, 8);
        std::memcpy(&r.parentId, v3.ParentFileReferenceNumber.Identifier, 8);
        readCommon(at, v3, r);
    }
    return r;
}

// Checks that every record is 8-aligned and lies inside the returned bytes.
inline std::vector<ParsedRecord> parseRecords(const BYTE* buffer, DWORD returned, USN& resume) {
    std::vector<ParsedRecord> records;
    EXPECT_GE(returned, 8u);
    std::memcpy(&resume, buffer, 8);
    for (DWORD at = 8; at < returned;) {
        DWORD length;
        std::memcpy(&length, buffer + at, 4);
        EXPECT_EQ(length % 8, 0u);
        EXPECT_LE(at + length, returned);
        // The checks above only report. A zero length would loop forever and a long one would read
        // past the answer, so the walk stops here.
        if (length == 0 || at + length > returned) break;
        records.push_back(parseRecord(buffer + at));
        at += length;
    }
    return records;
}

}  // namespace ntfs::testing
