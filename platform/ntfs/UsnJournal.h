#pragma once
// The change journal of a volume stand-in: records kept in memory with their USNs (byte
// offsets in the journal stream, as on NTFS), written out in the published record layouts.
// States: active, not active (no journal yet or deleted), being deleted. Truncation moves
// the first USN up; re-creation starts a new journal id. Thread-safe.
#include <cstdint>
#include <deque>
#include <mutex>
#include <string>
#include <vector>

#include "platform/ntfs/WinIoCtl.h"
#include "platform/win32/Types.h"

namespace ntfs {

// One change as the volume reports it.
struct UsnChange {
    uint64_t fileId = 0;
    uint64_t parentId = 0;
    std::wstring name;
    DWORD reason = 0;
    DWORD attributes = 0;
    DWORD sourceInfo = 0;
    LONGLONG timeStamp = 0;  // FILETIME
};

class UsnJournal {
public:
    enum class State { Active, NotActive, Deleting };

    // recordVersion: the major version of the records that append() writes (2 or 3).
    explicit UsnJournal(State state = State::Active, uint64_t journalId = 1,
                        WORD recordVersion = 2);

    State state() const;
    void setState(State state);
    uint64_t journalId() const;
    USN firstUsn() const;
    USN nextUsn() const;
    void setRecordVersion(WORD version);

    // Appends a record for change, when the journal is active; returns its USN (or -1).
    USN append(const UsnChange& change);
    // Appends the bytes of a ready-made record (any version, a valid RecordLength that is
    // a multiple of 8 at the start); its Usn field, where it has one, is set. For tests of
    // V3, V4, auxiliary and unknown records.
    USN appendRaw(std::vector<BYTE> record);

    // Forgets the records below usn; the first USN becomes the first record kept (the next
    // USN when none is left): reads below it fail with 1181.
    void truncateBefore(USN usn);
    // Drops every record, leaves the journal not active (FSCTL_DELETE_USN_JOURNAL's end).
    void remove();
    // A new, active, empty journal with a new id whose USNs start at startUsn.
    void recreate(uint64_t newJournalId, USN startUsn);

    // The FSCTL answers.
    DWORD query(USN_JOURNAL_DATA_V1& out) const;
    // Creates the journal when it is not active (USNs go on from the last next USN);
    // an active journal only takes the new sizes; 1178 while being deleted.
    DWORD create(const CREATE_USN_JOURNAL_DATA& in, uint64_t newJournalId);
    DWORD read(const READ_USN_JOURNAL_DATA_V1& in, BYTE* out, DWORD outSize, DWORD& returned) const;

    // The record bytes for change in version 2 or 3, with the given USN.
    static std::vector<BYTE> encode(const UsnChange& change, WORD majorVersion, USN usn);
    // A version-4 range record, for appendRaw.
    static std::vector<BYTE> encodeV4(uint64_t fileId, uint64_t parentId, DWORD reason,
                                      const std::vector<USN_RECORD_EXTENT>& extents);

private:
    struct Record {
        USN usn;
        DWORD reason;
        WORD version;
        bool raw;  // ready-made bytes, returned whatever the reason mask
        UsnChange change;
        std::vector<BYTE> rawBytes;
    };
    static WORD encodedVersion(const Record& record, const READ_USN_JOURNAL_DATA_V1& in);

    mutable std::mutex mutex_;
    State state_;
    uint64_t journalId_;
    WORD recordVersion_;
    USN firstUsn_ = 0;
    USN nextUsn_ = 0;
    DWORDLONG maximumSize_ = 0x800000;
    DWORDLONG allocationDelta_ = 0x100000;
    std::deque<Record> records_;
};

}  // namespace ntfs
