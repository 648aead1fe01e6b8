/*
 * Checks what parseUsnRecords makes of a journal answer: work items, the set of newly created
 * folders, and an outcome with the next USN and counters. Tests build bytes with the usn_test
 * helpers, pass them through parse and inspect the gathered results. They cover the mapping of
 * single records, records that are skipped, the attribute callback, malformed lengths and the ways
 * a walk ends normally.
 */
#include <gtest/gtest.h>

#include "backup/engine/UsnRecordParser.h"
#include "backup/engine/tests/UsnRecordBytes.h"
#include "platform/win32/Files.h"

namespace {

using usn_test::Change;

// An NTFS file reference holds a sequence number in the top 16 bits and the record number below.
// Both parts are set here, so an id cut to its record number would fail the comparisons.
const uint64_t kRoot = 0x0005000000000005ull;
const DWORD kDir = FILE_ATTRIBUTE_DIRECTORY;

struct Parsed {
    UsnParseOutcome outcome;
    std::list<VaultineTaskBaseNode> items;
    std::set<int64_t> created;
};

// Without a callback no record is refused for its attributes.
Parsed parse(const std::vector<BYTE>& bytes, UsnRefusedAttributes refused = nullptr) {
    Parsed p;
    p.outcome = parseUsnRecords(bytes.data(), bytes.size(), refused, p.items, p.created);
    return p;
}

struct RecordCase {
    const char* what;
    std::vector<BYTE> record;
    int64_t localId;
    int64_t localParent;
    int type;
    std::wstring name;
    // Whether localId must appear in the created set; false also demands that it is absent.
    bool createdFolder;
};

TEST(UsnRecordParser, EachRecordKindBecomesItsItem) {
    const uint64_t file = 0x0002000000000040ull;
    const uint64_t folder = 0x0001000000000041ull;
    // Type 0 is a folder and 1 a file. A delete keeps its name but gets parent -1, although the
    // record names kRoot; a rename reports the new parent and name. Only a folder with a create
    // reason enters the created set, not one that merely changed.
    const RecordCase cases[] = {
        {"created file", usn_test::v2({file, kRoot, u"a.txt", USN_REASON_FILE_CREATE, 0x20}),
         int64_t(file), int64_t(kRoot), 1, L"a.txt", false},
        {"created folder", usn_test::v2({folder, kRoot, u"Docs", USN_REASON_FILE_CREATE, kDir}),
         int64_t(folder), int64_t(kRoot), 0, L"Docs", true},
        {"changed folder",
         usn_test::v2({folder, kRoot, u"Docs", USN_REASON_BASIC_INFO_CHANGE, kDir}),
         int64_t(folder), int64_t(kRoot), 0, L"Docs", false},
        {"deleted file", usn_test::v2({file, kRoot, u"a.txt", USN_REASON_FILE_DELETE, 0x20}),
         int64_t(file), -1, 1, L"a.txt", false},
        {"renamed file", usn_test::v2({file, folder, u"new.txt", USN_REASON_RENAME_NEW_NAME, 0}),
         int64_t(file), int64_t(folder), 1, L"new.txt", false},
        {"version 3 takes the low 64 bits",
         usn_test::v3({file, folder, u"v3.bin", USN_REASON_DATA_EXTEND, 0}), int64_t(file),
         int64_t(folder), 1, L"v3.bin", false},
        {"version 3 created folder",
         usn_test::v3({folder, kRoot, u"F", USN_REASON_FILE_CREATE, kDir}), int64_t(folder),
         int64_t(kRoot), 0, L"F", true},
        {"name outside the basic plane",
         usn_test::v2({file, kRoot, u"\U0001F600 \u00e9.txt", USN_REASON_FILE_CREATE, 0}),
         int64_t(file), int64_t(kRoot), 1, L"\U0001F600 \u00e9.txt", false},
    };
    for (const RecordCase& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case gets its own answer, so an item or created id cannot leak in from another
        // case.
        Parsed p = parse(usn_test::answer(4096, {c.record}));
        EXPECT_EQ(USN_PARSE_OK, p.outcome.result);
        EXPECT_EQ(4096, p.outcome.nextUsn);
        ASSERT_EQ(1u, p.items.size());
        const VaultineTaskBaseNode& item = p.items.front();
        EXPECT_EQ(c.localId, item.local_id);
        EXPECT_EQ(c.localParent, item.local_parent);
        EXPECT_EQ(c.type, item.type);
        EXPECT_EQ(c.name, item.path);
        // The record carries no file size, and the parser leaves these three fields at zero.
        EXPECT_EQ(0, item.size);
        EXPECT_EQ(0, item.mtime);
        EXPECT_EQ(0, item.op_type);
        EXPECT_EQ(c.createdFolder, p.created.count(c.localId) == 1);
    }
}

TEST(UsnRecordParser, AuxiliaryRangeAndUnknownRecordsAreSkippedAndTheBatchGoesOn) {
    const std::vector<BYTE> bytes = usn_test::answer(
        800,
        {usn_test::v2({10, kRoot, u"aux", USN_REASON_FILE_CREATE, 0, USN_SOURCE_AUXILIARY_DATA}),
         usn_test::v4(11), usn_test::unknownVersion(7),
         usn_test::v3(
             {12, kRoot, u"aux3", USN_REASON_FILE_CREATE, kDir, USN_SOURCE_AUXILIARY_DATA}),
         usn_test::v2(
             {13, kRoot, u"kept", USN_REASON_FILE_CREATE, 0, USN_SOURCE_DATA_MANAGEMENT})});
    Parsed p = parse(bytes);
    EXPECT_EQ(USN_PARSE_OK, p.outcome.result);
    // Skipped records count too: two auxiliary ones, the range record, the unknown version and the
    // kept one make five.
    EXPECT_EQ(5, p.outcome.records);
    // Only version 7 counts as unsupported; version 4 is recognised and passed over.
    EXPECT_EQ(1, p.outcome.unsupported);
    ASSERT_EQ(1u, p.items.size());
    EXPECT_EQ(13, p.items.front().local_id);
    // Id 12 is a created folder, but its auxiliary mark skips the record before it can be noted;
    // id 13 is a file.
    EXPECT_TRUE(p.created.empty());
}

TEST(UsnRecordParser, RefusedAttributesAreAskedForEveryRecordButDeletes) {
    std::vector<uint32_t> asked;
    auto refused = [&](uint32_t attributes) {
        asked.push_back(attributes);
        return (attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0;
    };
    const std::vector<BYTE> bytes = usn_test::answer(
        900,
        {usn_test::v2({20, kRoot, u"link", USN_REASON_FILE_CREATE, FILE_ATTRIBUTE_REPARSE_POINT}),
         usn_test::v2({21, kRoot, u"gone", USN_REASON_FILE_DELETE, FILE_ATTRIBUTE_REPARSE_POINT}),
         usn_test::v2({22, kRoot, u"plain", USN_REASON_DATA_EXTEND, 0x20})});
    Parsed p = parse(bytes, refused);
    ASSERT_EQ(3u, p.items.size());
    auto it = p.items.begin();
    // A refused record is not dropped: it yields an item with parent -1, just as a delete does.
    EXPECT_EQ(-1, it->local_parent);      // refused
    EXPECT_EQ(-1, (++it)->local_parent);  // deleted
    EXPECT_EQ(int64_t(kRoot), (++it)->local_parent);
    // Three records but two questions: the deleted link has the reparse attribute as well, yet the
    // callback is not asked about it.
    EXPECT_EQ((std::vector<uint32_t>{FILE_ATTRIBUTE_REPARSE_POINT, 0x20}), asked);
}

// Bytes that would make a reader run past the answer or the record.
struct MalformedCase {
    const char* what;
    std::vector<BYTE> bytes;
    size_t itemsBefore;  // good records ahead of the bad one still parsed
};

std::vector<BYTE> withField(std::vector<BYTE> record, size_t offset, WORD value) {
    // The record was passed by value, so the caller's good record stays intact for the other
    // cases.
    usn_test::put<WORD>(record, offset, value);
    return record;
}

std::vector<MalformedCase> malformedCases() {
    const auto good = usn_test::v2({30, kRoot, u"good", USN_REASON_FILE_CREATE, 0});
    auto overrun = usn_test::v2({31, kRoot, u"long", USN_REASON_FILE_CREATE, 0});
    // The 72-byte record now claims 136 bytes and is placed last, so its end lies beyond the
    // answer.
    usn_test::put<DWORD>(overrun, 0, DWORD(overrun.size() + 64));
    auto tiny = usn_test::v2({32, kRoot, u"tiny", USN_REASON_FILE_CREATE, 0});
    // Four bytes cannot even hold the length and version fields that every record starts with.
    usn_test::put<DWORD>(tiny, 0, 4);
    auto shortV2 = usn_test::v2({33, kRoot, u"", USN_REASON_FILE_CREATE, 0});
    // Length and buffer agree on 32 bytes, so only a check against the version 2 layout catches
    // this; the reason field, for one, starts at offset 40.
    shortV2.resize(32);
    usn_test::put<DWORD>(shortV2, 0, 32);
    auto cut =
        usn_test::answer(1, {good, usn_test::v2({34, kRoot, u"cut", USN_REASON_FILE_CREATE, 0})});
    // The last record still claims 72 bytes but only 64 remain.
    cut.resize(cut.size() - 8);
    // In the name cases the record length is right and only the name fields are wrong: 60 + 200
    // runs past 72 bytes, offset 8 points into the file id, and 3 bytes cannot be whole UTF-16
    // units.
    return {
        {"record longer than the answer", usn_test::answer(1, {good, overrun}), 1},
        {"record length below the header", usn_test::answer(1, {tiny}), 0},
        {"version 2 record without its fixed part", usn_test::answer(1, {shortV2}), 0},
        {"name past the record",
         usn_test::answer(1, {withField(good, offsetof(USN_RECORD_V2, FileNameLength), 200)}), 0},
        {"name offset inside the fixed part",
         usn_test::answer(1, {withField(good, offsetof(USN_RECORD_V2, FileNameOffset), 8)}), 0},
        {"odd name length",
         usn_test::answer(1, {withField(good, offsetof(USN_RECORD_V2, FileNameLength), 3)}), 0},
        {"answer cut inside a record", cut, 1},
    };
}

TEST(UsnRecordParser, RecordsThatDoNotFitAreRefused) {
    for (const MalformedCase& c : malformedCases()) {
        SCOPED_TRACE(c.what);
        Parsed p = parse(c.bytes);
        EXPECT_EQ(USN_PARSE_MALFORMED, p.outcome.result);
        // Items parsed ahead of the bad record stay in the list, so a caller must look at the
        // result before using them.
        EXPECT_EQ(c.itemsBefore, p.items.size());
    }
}

TEST(UsnRecordParser, ShortAnswersAndZeroLengthEndTheWalk) {
    // With no room for the 8-byte USN the next position stays 0.
    Parsed empty = parse({});
    EXPECT_EQ(0, empty.outcome.nextUsn);
    EXPECT_TRUE(empty.items.empty());

    Parsed onlyUsn = parse(usn_test::answer(512, {}));
    EXPECT_EQ(512, onlyUsn.outcome.nextUsn);
    EXPECT_EQ(USN_PARSE_OK, onlyUsn.outcome.result);

    // A zeroed tail (the buffer is cleared before each read) ends the records.
    std::vector<BYTE> padded =
        usn_test::answer(600, {usn_test::v2({40, kRoot, u"x", USN_REASON_FILE_CREATE, 0})});
    // A record length of 0 ends the walk normally, whereas the length of 4 above is malformed.
    // Advancing by 0 would never leave the spot.
    padded.resize(padded.size() + 256, 0);
    Parsed p = parse(padded);
    EXPECT_EQ(USN_PARSE_OK, p.outcome.result);
    EXPECT_EQ(1u, p.items.size());
}

}  // namespace
