// Change journal of the volume stand-ins: records in memory, written in the published layouts.
#include "platform/ntfs/UsnJournal.h"

#include <algorithm>
#include <cstring>

#include "platform/win32/Unicode.h"

namespace ntfs {
namespace {

// Keeps a volume's change records in USN order and writes them into a reader's buffer in the
// version 2 or 3 layout. append stores the change itself and appendRaw stores finished bytes; both
// advance nextUsn_ by the record's aligned size, so a USN is a byte offset. read starts at the
// reader's USN, filters and encodes records, and puts the USN to continue from in front of them.
// State, id, USN limits and records change together under one mutex, which the public non-static
// methods take.
constexpr WORD kMinSupportedVersion = 2;
// The range that query reports and versionWanted tests. encode writes only 2 and 3; version 4
// records come in through appendRaw.
constexpr WORD kMaxSupportedVersion = 4;

// Rounds up to a multiple of 8: 61 becomes 64, and 64 stays 64.
size_t align8(size_t size) { return (size + 7) & ~size_t(7); }

// Does not grow the vector, so the caller must size it to hold offset plus the value. Copying
// bytes avoids any demand on alignment.
template <class T>
void put(std::vector<BYTE>& bytes, size_t offset, const T& value) {
    std::memcpy(bytes.data() + offset, &value, sizeof value);
}

void putId128(std::vector<BYTE>& bytes, size_t offset, uint64_t id) {
    // The high half is not written here, so the buffer must start out zero-filled, as encode and
    // encodeV4 make it.
    put(bytes, offset, id);  // low 64 bits first, the high ones stay 0
}

// The fields after the file references, at the same names in both layouts.
template <class Record>
void putChangeFields(std::vector<BYTE>& bytes, const UsnChange& change, USN usn,
                     size_t nameBytes, size_t nameOffset) {
    // Offsets come from Record because version 3 has 16-byte file references where version 2 has
    // 8-byte ones, which moves all these fields.
    put(bytes, offsetof(Record, Usn), usn);
    put(bytes, offsetof(Record, TimeStamp), change.timeStamp);
    put(bytes, offsetof(Record, Reason), change.reason);
    put(bytes, offsetof(Record, SourceInfo), change.sourceInfo);
    put(bytes, offsetof(Record, FileAttributes), change.attributes);
    put(bytes, offsetof(Record, FileNameLength), static_cast<WORD>(nameBytes));
    put(bytes, offsetof(Record, FileNameOffset), static_cast<WORD>(nameOffset));
}

WORD versionOf(const std::vector<BYTE>& bytes) {
    WORD version = 0;
    // The major version sits in bytes 4 and 5. Shorter input gives 0, which versionWanted treats
    // as an unknown version.
    if (bytes.size() >= 6) std::memcpy(&version, bytes.data() + 4, sizeof version);
    return version;
}

// For a reader that takes 2 to 3, a raw version 4 record is held back, while one of version 5 is
// delivered.
bool versionWanted(WORD version, const READ_USN_JOURNAL_DATA_V1& in) {
    bool known = version >= kMinSupportedVersion && version <= kMaxSupportedVersion;
    // Records of a version the journal does not know reach the reader as they are.
    return !known || (version >= in.MinMajorVersion && version <= in.MaxMajorVersion);
}

}  // namespace

UsnJournal::UsnJournal(State state, uint64_t journalId, WORD recordVersion)
    : state_(state), journalId_(journalId), recordVersion_(recordVersion) {}

UsnJournal::State UsnJournal::state() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return state_;
}

void UsnJournal::setState(State state) {
    std::lock_guard<std::mutex> lock(mutex_);
    // Records and USNs stay, so setting Active again brings the same records back, unlike after
    // remove.
    state_ = state;
}

uint64_t UsnJournal::journalId() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return journalId_;
}

USN UsnJournal::firstUsn() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return firstUsn_;
}

USN UsnJournal::nextUsn() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return nextUsn_;
}

void UsnJournal::setRecordVersion(WORD version) {
    std::lock_guard<std::mutex> lock(mutex_);
    // Any value but 3 selects 2. Records already appended keep the version they were stored with.
    recordVersion_ = version == 3 ? 3 : 2;
}

USN UsnJournal::append(const UsnChange& change) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (state_ != State::Active) return -1;
    USN usn = nextUsn_;
    // Encoded here only for its size. In version 2 the name "a.txt" takes 10 bytes after a 60-byte
    // header, and 70 rounds up to 72, so the next USN is 72 higher.
    nextUsn_ += static_cast<USN>(encode(change, recordVersion_, usn).size());
    // The change is kept rather than its bytes, so that read can still write it in a lower
    // version.
    records_.push_back(Record{usn, change.reason, recordVersion_, false, change, {}});
    return usn;
}

USN UsnJournal::appendRaw(std::vector<BYTE> bytes) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (state_ != State::Active || bytes.size() < sizeof(USN_RECORD_COMMON_HEADER)) return -1;
    USN usn = nextUsn_;
    WORD version = versionOf(bytes);
    // The Usn field ends at byte 32 in version 2 and at byte 48 in versions 3 and 4; a shorter
    // record is stored without setting it.
    if (version == 2 && bytes.size() >= 32) put(bytes, offsetof(USN_RECORD_V2, Usn), usn);
    if ((version == 3 || version == 4) && bytes.size() >= 48)
        put(bytes, offsetof(USN_RECORD_V3, Usn), usn);
    nextUsn_ += static_cast<USN>(align8(bytes.size()));
    // The reason is stored as 0 because read does not apply the reason mask to raw records.
    records_.push_back(Record{usn, 0, version, true, {}, std::move(bytes)});
    return usn;
}

void UsnJournal::truncateBefore(USN usn) {
    std::lock_guard<std::mutex> lock(mutex_);
    while (!records_.empty() && records_.front().usn < usn) records_.pop_front();
    // With records at 0, 72 and 144 and a next USN of 216, truncating before 100 makes 144 the
    // first USN, and truncating before 500 makes it 216. The max keeps the first USN from moving
    // back.
    firstUsn_ = std::max(firstUsn_, records_.empty() ? nextUsn_ : records_.front().usn);
}

void UsnJournal::remove() {
    std::lock_guard<std::mutex> lock(mutex_);
    records_.clear();
    state_ = State::NotActive;
    // USNs are not reset, so a journal created later goes on from here and older positions stay
    // below its first USN.
    firstUsn_ = nextUsn_;
}

// Works from any state, also Deleting, where create refuses. The configured sizes are kept.
void UsnJournal::recreate(uint64_t newJournalId, USN startUsn) {
    std::lock_guard<std::mutex> lock(mutex_);
    records_.clear();
    state_ = State::Active;
    journalId_ = newJournalId;
    firstUsn_ = nextUsn_ = startUsn;
}

DWORD UsnJournal::query(USN_JOURNAL_DATA_V1& out) const {
    std::lock_guard<std::mutex> lock(mutex_);
    if (state_ == State::NotActive) return ERROR_JOURNAL_NOT_ACTIVE;
    if (state_ == State::Deleting) return ERROR_JOURNAL_DELETE_IN_PROGRESS;
    // Clears the structure first so that no field keeps the caller's old contents.
    out = USN_JOURNAL_DATA_V1{};
    out.UsnJournalID = journalId_;
    out.FirstUsn = firstUsn_;
    out.NextUsn = nextUsn_;
    out.LowestValidUsn = firstUsn_;
    out.MaxUsn = 0x7FFFFFFFFFFF0000LL;
    out.MaximumSize = maximumSize_;
    out.AllocationDelta = allocationDelta_;
    out.MinSupportedMajorVersion = kMinSupportedVersion;
    out.MaxSupportedMajorVersion = kMaxSupportedVersion;
    return ERROR_SUCCESS;
}

DWORD UsnJournal::create(const CREATE_USN_JOURNAL_DATA& in, uint64_t newJournalId) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (state_ == State::Deleting) return ERROR_JOURNAL_DELETE_IN_PROGRESS;
    // newJournalId is used only in this case; an active journal keeps its id and records.
    if (state_ == State::NotActive) {
        records_.clear();
        journalId_ = newJournalId;
        firstUsn_ = nextUsn_;
        state_ = State::Active;
    }
    // A size of 0 means keep the current one.
    if (in.MaximumSize) maximumSize_ = in.MaximumSize;
    if (in.AllocationDelta) allocationDelta_ = in.AllocationDelta;
    return ERROR_SUCCESS;
}

DWORD UsnJournal::read(const READ_USN_JOURNAL_DATA_V1& in, BYTE* out, DWORD outSize,
                       DWORD& returned) const {
    // Set before the first check, so every failure reports 0 bytes.
    returned = 0;
    std::lock_guard<std::mutex> lock(mutex_);
    if (state_ == State::NotActive) return ERROR_JOURNAL_NOT_ACTIVE;
    if (state_ == State::Deleting) return ERROR_JOURNAL_DELETE_IN_PROGRESS;
    if (in.UsnJournalID != journalId_) return ERROR_JOURNAL_ENTRY_DELETED;
    if (in.MinMajorVersion > in.MaxMajorVersion || in.MaxMajorVersion < kMinSupportedVersion)
        return ERROR_INVALID_PARAMETER;
    // A StartUsn of 0 means the oldest record kept, so it works after truncation too, where an
    // explicit USN below firstUsn_ fails.
    USN start = in.StartUsn == 0 ? firstUsn_ : in.StartUsn;
    if (start < firstUsn_) return ERROR_JOURNAL_ENTRY_DELETED;
    if (outSize < sizeof(USN)) return ERROR_INSUFFICIENT_BUFFER;

    // The search needs records_ sorted by USN. Appends only raise nextUsn_, and recreate clears
    // the records before it changes the numbering. A start inside a record finds the next one: 100
    // among 0, 72 and 144 gives 144.
    auto it = std::lower_bound(records_.begin(), records_.end(), start,
                               [](const Record& r, USN usn) { return r.usn < usn; });
    DWORD used = sizeof(USN);
    // Holds when the loop reaches the end: reading continues after all records, including those
    // filtered out. A start beyond nextUsn_ is given back unchanged.
    USN resume = start > nextUsn_ ? start : nextUsn_;
    for (; it != records_.end(); ++it) {
        const Record& record = *it;
        // Change records are written in a version the reader takes; raw ones are as made.
        bool wanted =
            record.raw ? versionWanted(record.version, in) : (record.reason & in.ReasonMask) != 0;
        if (!wanted) continue;
        std::vector<BYTE> bytes =
            record.raw ? record.rawBytes
                       : encode(record.change, encodedVersion(record, in), record.usn);
        size_t length = align8(bytes.size());
        if (used + length > outSize) {
            // When not even one record fits, success would make the reader repeat the same read
            // without getting further.
            if (used == sizeof(USN)) return ERROR_INSUFFICIENT_BUFFER;
            // The next read begins with the record that did not fit. Two 72-byte records at 0 and
            // 72 with outSize 100: the first fills up to 80, the second would need 152, so 80
            // bytes return with resume 72.
            resume = record.usn;
            break;
        }
        // Zeroes the padding after a raw record whose size is not a multiple of 8.
        std::memset(out + used, 0, length);
        std::memcpy(out + used, bytes.data(), bytes.size());
        used += static_cast<DWORD>(length);
    }
    // Written last, once resume is known. With no matching record the answer is just these 8
    // bytes.
    std::memcpy(out, &resume, sizeof resume);
    returned = used;
    return ERROR_SUCCESS;
}

// A version 3 record becomes 2 for a reader whose maximum is 2 and stays 3 for a maximum of 4. A
// version 2 record is never raised.
WORD UsnJournal::encodedVersion(const Record& record, const READ_USN_JOURNAL_DATA_V1& in) {
    // A change record is written in its journal's version unless the reader asks for less.
    return std::max<WORD>(kMinSupportedVersion,
                          std::min<WORD>(record.version, std::min<WORD>(in.MaxMajorVersion, 3)));
}

std::vector<BYTE> UsnJournal::encode(const UsnChange& change, WORD majorVersion, USN usn) {
    std::u16string name = win32::toUtf16(change.name);
    size_t nameBytes = name.size() * sizeof(char16_t);
    bool v3 = majorVersion == 3;
    size_t nameOffset = v3 ? offsetof(USN_RECORD_V3, FileName) : offsetof(USN_RECORD_V2, FileName);
    std::vector<BYTE> bytes(align8(nameOffset + nameBytes), 0);
    // The length includes the padding, so a reader adding it to a record's start lands on the next
    // record.
    put(bytes, 0, static_cast<DWORD>(bytes.size()));
    put(bytes, 4, static_cast<WORD>(v3 ? 3 : 2));
    put(bytes, 6, static_cast<WORD>(0));
    if (v3) {
        putId128(bytes, offsetof(USN_RECORD_V3, FileReferenceNumber), change.fileId);
        putId128(bytes, offsetof(USN_RECORD_V3, ParentFileReferenceNumber), change.parentId);
        putChangeFields<USN_RECORD_V3>(bytes, change, usn, nameBytes, nameOffset);
    } else {
        put(bytes, offsetof(USN_RECORD_V2, FileReferenceNumber), change.fileId);
        put(bytes, offsetof(USN_RECORD_V2, ParentFileReferenceNumber), change.parentId);
        putChangeFields<USN_RECORD_V2>(bytes, change, usn, nameBytes, nameOffset);
    }
    if (nameBytes) std::memcpy(bytes.data() + nameOffset, name.data(), nameBytes);
    return bytes;
}

std::vector<BYTE> UsnJournal::encodeV4(uint64_t fileId, uint64_t parentId, DWORD reason,
                                       const std::vector<USN_RECORD_EXTENT>& extents) {
    // Room for one extent is kept even when there are none, while NumberOfExtents below still says
    // 0.
    size_t count = std::max<size_t>(extents.size(), 1);
    std::vector<BYTE> bytes(offsetof(USN_RECORD_V4, Extents) + count * sizeof(USN_RECORD_EXTENT),
                            0);
    // The Usn field stays 0 until appendRaw fills it in.
    put(bytes, 0, static_cast<DWORD>(bytes.size()));
    put(bytes, 4, static_cast<WORD>(4));
    putId128(bytes, offsetof(USN_RECORD_V4, FileReferenceNumber), fileId);
    putId128(bytes, offsetof(USN_RECORD_V4, ParentFileReferenceNumber), parentId);
    put(bytes, offsetof(USN_RECORD_V4, Reason), reason);
    put(bytes, offsetof(USN_RECORD_V4, NumberOfExtents), static_cast<WORD>(extents.size()));
    put(bytes, offsetof(USN_RECORD_V4, ExtentSize), static_cast<WORD>(sizeof(USN_RECORD_EXTENT)));
    for (size_t i = 0; i < extents.size(); ++i)
        put(bytes, offsetof(USN_RECORD_V4, Extents) + i * sizeof(USN_RECORD_EXTENT), extents[i]);
    return bytes;
}

}  // namespace ntfs
