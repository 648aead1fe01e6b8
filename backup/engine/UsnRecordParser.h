#pragma once
// Turns the bytes of one FSCTL_READ_USN_JOURNAL answer (the USN to continue from, then
// whole change records) into node items for the scans. Every record is checked to lie
// inside the returned bytes, and its name inside the record, before it is read.
// Stateless and thread-safe.
#include <cstdint>
#include <functional>
#include <list>
#include <set>

#include "backup/storage/VaultineNodeRecords.h"
#include "platform/ntfs/WinIoCtl.h"

// Result codes of parseUsnRecords.
enum UsnParseResult {
    USN_PARSE_OK = 0,
    USN_PARSE_MALFORMED = 13,  // ERROR_INVALID_DATA: a record does not fit where it lies
};

struct UsnParseOutcome {
    USN nextUsn = 0;            // the USN to continue from (first 8 bytes)
    int records = 0;            // records walked
    int unsupported = 0;        // records of an unknown major version, skipped
    int result = USN_PARSE_OK;  // USN_PARSE_MALFORMED: nothing after the bad record is read
};

// True when items with these attributes are not backed up; may be empty (none refused).
using UsnRefusedAttributes = std::function<bool(uint32_t attributes)>;

// Appends one item per version-2 or -3 record that is not auxiliary data; version 4 is
// skipped. local_parent is -1 for a delete and for refused attributes (asked only when
// the record is not a delete). Created folders' ids go into createdFolders. bytes below
// 8 gives nextUsn 0 and nothing.
UsnParseOutcome parseUsnRecords(const BYTE* data, size_t bytes, const UsnRefusedAttributes& refused,
                                std::list<VaultineTaskBaseNode>& items,
                                std::set<int64_t>& createdFolders);
