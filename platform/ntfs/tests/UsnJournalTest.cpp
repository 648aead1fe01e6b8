#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "platform/ntfs/UsnJournal.h"
#include "platform/ntfs/tests/JournalRecords.h"

using ntfs::UsnChange;
using ntfs::UsnJournal;
using ntfs::testing::ParsedRecord;

namespace {

struct ReadResult {
    DWORD error = 0;
    USN resume = 0;
    std::vector<ParsedRecord> records;
};

ReadResult readOnce(const UsnJournal& journal, USN start, DWORD bufferSize = 4096,
                    WORD maxVersion = 4, DWORD mask = 0xFFFFFFFF) {
    READ_USN_JOURNAL_DATA_V1 in{};
    in.StartUsn = start;
    in.ReasonMask = mask;
    in.UsnJournalID = journal.journalId();
    in.MinMajorVersion = 2;
    in.MaxMajorVersion = maxVersion;
    std::vector<BYTE> out(bufferSize);
    DWORD returned = 0;
    ReadResult result;
    result.error = journal.read(in, out.data(), bufferSize, returned);
    if (result.error) return result;
    EXPECT_GE(returned, 8u);
    result.records = ntfs::testing::parseRecords(out.data(), returned, result.resume);
    return result;
}

UsnChange change(uint64_t id, const std::wstring& name, DWORD reason) {
    UsnChange c;
    c.fileId = id;
    c.parentId = NTFS_ROOT_FILE_REFERENCE;
    c.name = name;
    c.reason = reason;
    return c;
}

TEST(UsnJournal, RecordsCarryTheirFieldsInThePublishedLayout) {
    UsnJournal journal;
    USN first = journal.append(change(0x1000000000041ull, L"Ré port.txt", USN_REASON_FILE_CREATE));
    USN second = journal.append(change(0x1000000000041ull, L"b", USN_REASON_DATA_EXTEND));
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 88);  // 60 + 11 UTF-16 units, rounded up to 8
    ReadResult result = readOnce(journal, 0);
    ASSERT_EQ(result.error, 0u);
    ASSERT_EQ(result.records.size(), 2u);
    EXPECT_EQ(result.records[0].version, 2);
    EXPECT_EQ(result.records[0].fileId, 0x1000000000041ull);
    EXPECT_EQ(result.records[0].parentId, NTFS_ROOT_FILE_REFERENCE);
    EXPECT_EQ(result.records[0].name, L"Ré port.txt");
    EXPECT_EQ(result.records[0].reason, USN_REASON_FILE_CREATE);
    EXPECT_EQ(result.records[1].usn, second);
    EXPECT_EQ(result.resume, journal.nextUsn());
}

TEST(UsnJournal, ReadsTheWholeRangeThroughASmallBuffer) {
    UsnJournal journal;
    for (int i = 0; i < 50; ++i) journal.append(change(100 + i, L"file" + std::to_wstring(i), 2));
    std::vector<ParsedRecord> all;
    for (USN start = 0; start < journal.nextUsn();) {
        ReadResult result = readOnce(journal, start, 200);
        ASSERT_EQ(result.error, 0u);
        ASSERT_FALSE(result.records.empty());
        all.insert(all.end(), result.records.begin(), result.records.end());
        start = result.resume;
    }
    ASSERT_EQ(all.size(), 50u);
    for (int i = 0; i < 50; ++i) EXPECT_EQ(all[i].fileId, 100u + i);
}

TEST(UsnJournal, ReadFailuresByStateIdPositionAndBuffer) {
    struct Case {
        const char* what;
        void (*arrange)(UsnJournal&);
        USN start;
        DWORD buffer;
        bool otherId;
        DWORD error;
    };
    const Case cases[] = {
        {"not active", [](UsnJournal& j) { j.setState(UsnJournal::State::NotActive); }, 0, 4096,
         false, ERROR_JOURNAL_NOT_ACTIVE},
        {"being deleted", [](UsnJournal& j) { j.setState(UsnJournal::State::Deleting); }, 0, 4096,
         false, ERROR_JOURNAL_DELETE_IN_PROGRESS},
        {"another journal id", [](UsnJournal&) {}, 0, 4096, true, ERROR_JOURNAL_ENTRY_DELETED},
        {"below the first USN", [](UsnJournal& j) { j.truncateBefore(72); }, 8, 4096, false,
         ERROR_JOURNAL_ENTRY_DELETED},
        {"no room for the next USN", [](UsnJournal&) {}, 0, 4, false, ERROR_INSUFFICIENT_BUFFER},
        {"no room for one record", [](UsnJournal&) {}, 0, 40, false, ERROR_INSUFFICIENT_BUFFER},
    };
    for (const Case& c : cases) {
        UsnJournal journal(UsnJournal::State::Active, 7);
        journal.append(change(1, L"a", USN_REASON_FILE_CREATE));
        journal.append(change(2, L"b", USN_REASON_FILE_CREATE));
        c.arrange(journal);
        READ_USN_JOURNAL_DATA_V1 in{};
        in.StartUsn = c.start;
        in.ReasonMask = 0xFFFFFFFF;
        in.UsnJournalID = c.otherId ? 8 : 7;
        in.MinMajorVersion = 2;
        in.MaxMajorVersion = 3;
        std::vector<BYTE> out(4096);
        DWORD returned = 1;
        EXPECT_EQ(journal.read(in, out.data(), c.buffer, returned), c.error) << c.what;
        EXPECT_EQ(returned, 0u) << c.what;
    }
}

TEST(UsnJournal, TruncationKeepsLaterRecordsAndStartZeroReadsFromTheFirst) {
    UsnJournal journal;
    journal.append(change(1, L"a", 1));
    USN second = journal.append(change(2, L"b", 1));
    journal.truncateBefore(second);
    EXPECT_EQ(journal.firstUsn(), second);
    ReadResult fromZero = readOnce(journal, 0);
    ASSERT_EQ(fromZero.records.size(), 1u);
    EXPECT_EQ(fromZero.records[0].fileId, 2u);
    EXPECT_EQ(readOnce(journal, second).records.size(), 1u);
}

TEST(UsnJournal, ReasonMaskSkipsRecordsButMovesThePosition) {
    UsnJournal journal;
    journal.append(change(1, L"a", USN_REASON_RENAME_OLD_NAME));
    journal.append(change(1, L"b", USN_REASON_RENAME_NEW_NAME));
    ReadResult result = readOnce(journal, 0, 4096, 4, USN_REASON_RENAME_NEW_NAME);
    ASSERT_EQ(result.records.size(), 1u);
    EXPECT_EQ(result.records[0].name, L"b");
    EXPECT_EQ(result.resume, journal.nextUsn());
}

TEST(UsnJournal, VersionThreeRecordsAndRawRecordsByRequestedVersions) {
    UsnJournal journal(UsnJournal::State::Active, 1, 3);
    journal.append(change(0x77, L"three", USN_REASON_FILE_CREATE));
    journal.appendRaw(UsnJournal::encodeV4(0x77, 5, USN_REASON_DATA_OVERWRITE, {{0, 4096}}));
    std::vector<BYTE> unknown(16, 0);
    unknown[0] = 16;
    unknown[4] = 9;  // major version 9
    journal.appendRaw(unknown);
    UsnChange auxiliary = change(0x78, L"aux", USN_REASON_DATA_OVERWRITE);
    auxiliary.sourceInfo = USN_SOURCE_AUXILIARY_DATA;
    journal.appendRaw(UsnJournal::encode(auxiliary, 2, 0));

    ReadResult upToFour = readOnce(journal, 0, 4096, 4);
    ASSERT_EQ(upToFour.records.size(), 4u);
    EXPECT_EQ(upToFour.records[0].version, 3);
    EXPECT_EQ(upToFour.records[0].fileId, 0x77u);
    EXPECT_EQ(upToFour.records[0].name, L"three");
    EXPECT_EQ(upToFour.records[1].version, 4);
    EXPECT_EQ(upToFour.records[2].version, 9);
    EXPECT_EQ(upToFour.records[3].sourceInfo, USN_SOURCE_AUXILIARY_DATA);

    // A reader asking for version 2 gets the change as version 2 and no range record.
    ReadResult onlyTwo = readOnce(journal, 0, 4096, 2);
    ASSERT_EQ(onlyTwo.records.size(), 3u);
    EXPECT_EQ(onlyTwo.records[0].version, 2);
    EXPECT_EQ(onlyTwo.records[0].name, L"three");
    EXPECT_EQ(onlyTwo.records[1].version, 9);
}

TEST(UsnJournal, CreationAndReCreation) {
    UsnJournal journal(UsnJournal::State::NotActive, 1);
    USN_JOURNAL_DATA_V1 data{};
    EXPECT_EQ(journal.query(data), static_cast<DWORD>(ERROR_JOURNAL_NOT_ACTIVE));
    EXPECT_EQ(journal.append(change(1, L"lost", 1)), -1);
    EXPECT_EQ(journal.create({0x800000, 0x100000}, 42), 0u);
    ASSERT_EQ(journal.query(data), 0u);
    EXPECT_EQ(data.UsnJournalID, 42u);
    EXPECT_EQ(data.MaximumSize, 0x800000u);
    EXPECT_EQ(data.MaxSupportedMajorVersion, 4);
    journal.append(change(1, L"kept", 1));
    EXPECT_EQ(journal.create({0x400000, 0x100000}, 43), 0u);  // active: same journal
    EXPECT_EQ(journal.journalId(), 42u);
    EXPECT_EQ(readOnce(journal, 0).records.size(), 1u);

    USN before = journal.nextUsn();
    journal.recreate(44, 0);
    EXPECT_EQ(journal.journalId(), 44u);
    EXPECT_EQ(journal.nextUsn(), 0);
    EXPECT_LT(journal.nextUsn(), before);
    EXPECT_TRUE(readOnce(journal, 0).records.empty());

    journal.setState(UsnJournal::State::Deleting);
    EXPECT_EQ(journal.create({0x800000, 0x100000}, 45),
              static_cast<DWORD>(ERROR_JOURNAL_DELETE_IN_PROGRESS));
}

}  // namespace
