/*
 * Drives the MFTReader against an in-memory NTFS volume mounted as M:, so journal states, failures
 * and odd records can be staged without a real disk. A test changes the volume, opens a reader and
 * asks for what happened since a USN; the reader hands its batch to a callback, whose copy the
 * test then checks. The constructor already runs init, so a volume's state has to be arranged
 * before the reader is opened. The wait between journal queries is passed in as a function, which
 * lets a test count the waits and change the journal during one of them.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "backup/engine/MFTReader.h"
#include "platform/ntfs/MemoryVolume.h"
#include "platform/win32/Files.h"

namespace {

const DWORD kDeleting = 1178;
const DWORD kNotActive = 1179;
// Parent id expected of an item that lies directly in the volume's root, such as Docs.
const int64_t kRoot = 0x0005000000000005LL;

// A memory volume whose journal queries can be scripted ahead of its own answers, and
// whose journal creation can be made to fail.
class ScriptedVolume : public ntfs::MemoryVolume {
public:
    std::deque<DWORD> queryScript;  // codes answered first, 0 meaning "ask the journal"
    // Code createJournal answers with; 0 lets the memory journal really be created.
    DWORD createFailure = 0;
    int creates = 0;
    int queries = 0;

    DWORD queryJournal(USN_JOURNAL_DATA_V1& out) override {
        ++queries;
        if (!queryScript.empty()) {
            // Each query uses up one entry. A 0 falls through to the memory journal, and so does
            // every query once the script is empty.
            const DWORD code = queryScript.front();
            queryScript.pop_front();
            if (code != 0) return code;
        }
        return MemoryVolume::queryJournal(out);
    }
    DWORD createJournal(const CREATE_USN_JOURNAL_DATA& in) override {
        // Counted and recorded before the failure is looked at, so a refused creation still shows
        // in creates and lastCreate.
        ++creates;
        lastCreate = in;
        if (createFailure != 0) return createFailure;
        return MemoryVolume::createJournal(in);
    }
    CREATE_USN_JOURNAL_DATA lastCreate = {};
};

// Each test gets its own volume on M:, shared between the mount and the fixture so that the test
// can go on changing it under an open reader.
class MFTReaderTest : public ::testing::Test {
protected:
    void SetUp() override {
        volume_ = std::make_shared<ScriptedVolume>();
        ntfs::mountVolume(L'M', volume_);
    }
    void TearDown() override { ntfs::unmountVolume(L'M'); }

    // The reader's wait returns at once: it notes the milliseconds, then runs onWait_ if one is
    // set. That hook is where a journal's deletion can come to its end.
    std::unique_ptr<MFTReader> open() {
        return std::unique_ptr<MFTReader>(createMFTReader(nullptr, L"M:", [this](int ms) {
            waits_.push_back(ms);
            if (onWait_) onWait_();
        }));
    }

    // Everything the reader delivers from lastUsn, with its result.
    struct Delivery {
        int result = 0;
        int calls = 0;
        std::list<VaultineTaskBaseNode> items;
        std::set<int64_t> created;
    };
    // The lists are assigned, not appended: after two callbacks only the last batch would remain.
    // Tests that look at the items therefore also check that calls is 1, or count on a single
    // batch.
    Delivery read(MFTReader& reader, int64_t lastUsn) {
        Delivery d;
        d.result = reader.readUsnJournal(
            [&](std::list<VaultineTaskBaseNode>& items, std::set<int64_t>& created) {
                ++d.calls;
                d.items = items;
                d.created = created;
                return 0;
            },
            lastUsn);
        return d;
    }

    std::shared_ptr<ScriptedVolume> volume_;
    std::vector<int> waits_;
    std::function<void()> onWait_;
};

// One journal state with the result init must give for it. The creates and waits are those of one
// init call, since both are reset between the constructor's run and the explicit one.
struct InitCase {
    const char* what;
    ntfs::UsnJournal::State state;
    std::vector<DWORD> script;
    DWORD createFailure;
    int deletingRounds;  // waits after which the deletion ends (journal left not active)
    int expected;
    int creates;
    int waits;
};

TEST_F(MFTReaderTest, InitBringsTheJournalToActiveOrTellsWhy) {
    using State = ntfs::UsnJournal::State;
    // A creation's own failure is not the result: with createFailure 5 the journal stays inactive,
    // and the query made after it yields kNotActive. In the scripted rows the first code sends
    // init to create and the second, 21 or kDeleting, is handed back as it is. A deletion met
    // after creating is not waited for, hence 0 waits there.
    const InitCase cases[] = {
        {"active", State::Active, {}, 0, 0, 0, 0, 0},
        {"not active: created, then queried", State::NotActive, {}, 0, 0, 0, 1, 0},
        {"being deleted: waited for, then created", State::Deleting, {}, 0, 1, 0, 1, 1},
        {"deleted over three waits", State::Deleting, {}, 0, 3, 0, 1, 3},
        {"created but still not active: the second code",
         State::NotActive,
         {},
         5,
         0,
         int(kNotActive),
         1,
         0},
        {"created, then another failure", State::Active, {kNotActive, 21}, 0, 0, 21, 1, 0},
        {"created, then being deleted",
         State::Active,
         {kNotActive, kDeleting},
         0,
         0,
         int(kDeleting),
         1,
         0},
        {"other query failure",
         State::Active,
         {ERROR_ACCESS_DENIED},
         0,
         0,
         int(ERROR_ACCESS_DENIED),
         0,
         0},
    };
    for (const InitCase& c : cases) {
        SCOPED_TRACE(c.what);
        // The loop mounts a new volume for each case, so no journal state carries over from the
        // one before.
        SetUp();
        int rounds = 0;
        auto arrange = [&] {
            volume_->journal().setState(c.state);
            volume_->queryScript.assign(c.script.begin(), c.script.end());
            volume_->createFailure = c.createFailure;
            volume_->creates = 0;
            waits_.clear();
            rounds = 0;
        };
        onWait_ = [&] {
            // The count goes up before the comparison, so deletingRounds 3 ends the deletion
            // during the third wait, and 0 never matches.
            if (++rounds == c.deletingRounds) volume_->journal().setState(State::NotActive);
        };
        arrange();
        std::unique_ptr<MFTReader> reader = open();  // the constructor runs init
        int64_t next = 42;
        EXPECT_EQ(c.expected == 0 ? 0 : -1, reader->getNextUsn(next));
        // The constructor's init may have used up the script, created the journal or ended the
        // deletion; everything is put back so that the explicit init meets the same start.
        arrange();
        EXPECT_EQ(c.expected, reader->init());
        EXPECT_EQ(c.creates, volume_->creates);
        EXPECT_EQ(size_t(c.waits), waits_.size());
        for (int ms : waits_) EXPECT_EQ(1000, ms);
        if (c.creates > 0) {
            EXPECT_EQ(0x800000u, volume_->lastCreate.MaximumSize);
            EXPECT_EQ(0x100000u, volume_->lastCreate.AllocationDelta);
        }
        TearDown();
    }
}

// A failed init leaves a usable object whose calls all answer -1, both for a volume that is not
// NTFS and for a letter with nothing mounted.
TEST_F(MFTReaderTest, AReaderThatFailedAnswersMinusOne) {
    volume_->setNotNtfs(true);
    std::unique_ptr<MFTReader> notNtfs = open();
    int64_t value = 0;
    EXPECT_EQ(-1, notNtfs->getNextUsn(value));
    EXPECT_EQ(-1, notNtfs->getJournalId(value));
    EXPECT_EQ(-1, read(*notNtfs, 0).result);

    std::unique_ptr<MFTReader> noVolume(createMFTReader(nullptr, L"Q:"));
    EXPECT_EQ(-1, noVolume->getNextUsn(value));
    EXPECT_EQ(-1, read(*noVolume, 0).result);
}

TEST_F(MFTReaderTest, ChangesSinceAPositionArriveInOneBatch) {
    ASSERT_EQ(0u, volume_->createFolder(L"Docs"));
    // This reader only supplies the starting position. Docs exists before it, so its creation lies
    // outside the range and only its attribute change is seen.
    std::unique_ptr<MFTReader> first = open();
    int64_t start = 0;
    ASSERT_EQ(0, first->getNextUsn(start));

    uint64_t docs = volume_->idOf(L"Docs");
    uint64_t sub = 0, file = 0;
    ASSERT_EQ(0u, volume_->createFolder(L"Docs\\Sub", &sub));
    ASSERT_EQ(0u, volume_->createFile(L"Docs\\a.txt", 10, 1000, &file));
    ASSERT_EQ(0u, volume_->writeFile(L"Docs\\a.txt", 20, 2000));
    ASSERT_EQ(0u, volume_->move(L"Docs\\a.txt", L"Docs\\b.txt"));
    ASSERT_EQ(0u,
              volume_->setAttributes(L"Docs", FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_HIDDEN));
    ASSERT_EQ(0u, volume_->remove(L"Docs\\Sub"));

    std::unique_ptr<MFTReader> reader = open();
    Delivery d = read(*reader, start);
    ASSERT_EQ(0, d.result);
    EXPECT_EQ(1, d.calls);
    bool sawNewName = false, sawOldName = false, sawDelete = false;
    for (const VaultineTaskBaseNode& item : d.items) {
        if (item.path == L"b.txt") sawNewName = true;
        if (item.path == L"a.txt" && item.local_parent == -1) sawOldName = true;
        // A deletion is told by local_parent -1, with the item's id kept.
        if (item.local_id == int64_t(sub) && item.local_parent == -1) sawDelete = true;
        if (item.local_id == int64_t(docs)) {
            EXPECT_EQ(kRoot, item.local_parent);
        }
    }
    EXPECT_TRUE(sawNewName);
    EXPECT_FALSE(sawOldName);  // the old name's record is not asked for
    EXPECT_TRUE(sawDelete);
    // Sub stays in the created set although it was also removed within the range.
    EXPECT_EQ(std::set<int64_t>{int64_t(sub)}, d.created);  // files and changed folders not
    EXPECT_EQ(1u, std::count_if(d.items.begin(), d.items.end(), [&](const VaultineTaskBaseNode& i) {
                  return i.local_id == int64_t(file) && i.path == L"b.txt";
              }));
}

// A position at the journal's end gives success without a callback, not a callback with empty
// lists.
TEST_F(MFTReaderTest, NothingNewMeansNoCallback) {
    ASSERT_EQ(0u, volume_->createFile(L"x", 1, 1));
    std::unique_ptr<MFTReader> reader = open();
    int64_t next = 0;
    ASSERT_EQ(0, reader->getNextUsn(next));
    Delivery d = read(*reader, next);
    EXPECT_EQ(0, d.result);
    EXPECT_EQ(0, d.calls);
}

TEST_F(MFTReaderTest, TheCallbacksFailureIsHandedBack) {
    ASSERT_EQ(0u, volume_->createFile(L"x", 1, 1));
    std::unique_ptr<MFTReader> reader = open();
    EXPECT_EQ(-77,
              reader->readUsnJournal(
                  [](std::list<VaultineTaskBaseNode>&, std::set<int64_t>&) { return -77; }, 0));
}

TEST_F(MFTReaderTest, ATruncatedJournalFailsWithoutDelivering) {
    for (int i = 0; i < 10; ++i)
        ASSERT_EQ(0u, volume_->createFile(L"f" + std::to_wstring(i), 1, 1));
    const USN middle = volume_->journal().nextUsn();
    for (int i = 10; i < 20; ++i)
        ASSERT_EQ(0u, volume_->createFile(L"f" + std::to_wstring(i), 1, 1));
    volume_->journal().truncateBefore(middle);
    std::unique_ptr<MFTReader> reader = open();
    // Position 8 lies before the cut at middle, so records are missing in between. The reader
    // reports the loss instead of delivering the ten files that remain.
    Delivery d = read(*reader, 8);
    EXPECT_EQ(MFT_JOURNAL_LOST, d.result);
    EXPECT_EQ(0, d.calls);
}

TEST_F(MFTReaderTest, AReplacedJournalIsALostPositionEvenWhenItsUsnsGoOn) {
    ASSERT_EQ(0u, volume_->createFile(L"before", 1, 1));
    std::unique_ptr<MFTReader> first = open();
    int64_t storedUsn = 0, storedId = 0;
    ASSERT_EQ(0, first->getNextUsn(storedUsn));
    ASSERT_EQ(0, first->getJournalId(storedId));

    // Re-created with USNs below the stored position: a plain read would see nothing new.
    volume_->journal().recreate(uint64_t(storedId) + 1, 0);
    ASSERT_EQ(0u, volume_->createFile(L"during", 1, 1));
    std::unique_ptr<MFTReader> reader = open();
    int64_t newId = 0;
    ASSERT_EQ(0, reader->getJournalId(newId));
    EXPECT_NE(storedId, newId);
    int calls = 0;
    auto callback = [&](std::list<VaultineTaskBaseNode>&, std::set<int64_t>&) {
        return ++calls, 0;
    };
    // The id passed along with the position gives the replacement away. With the new id and
    // position 0 the same reader delivers normally.
    EXPECT_EQ(MFT_JOURNAL_LOST, reader->readUsnJournal(callback, storedUsn, storedId));
    EXPECT_EQ(0, calls);
    EXPECT_EQ(0, reader->readUsnJournal(callback, 0, newId));
    EXPECT_EQ(1, calls);
}

TEST_F(MFTReaderTest, ARangeLargerThanOneBufferIsReadToItsEnd) {
    // About 2.5 MiB of records: the reader continues from each answer's USN.
    const int files = 24000;
    // The folder is made unjournalled so that the items are exactly the 24000 files, not 24001.
    volume_->setJournalling(false);
    ASSERT_EQ(0u, volume_->createFolder(L"many"));
    volume_->setJournalling(true);
    for (int i = 0; i < files; ++i) {
        ASSERT_EQ(0u, volume_->createFile(
                          L"many\\a-rather-long-file-name-" + std::to_wstring(i) + L".dat", 1, 1));
    }
    std::unique_ptr<MFTReader> reader = open();
    Delivery d = read(*reader, 0);
    ASSERT_EQ(0, d.result);
    // However many reads the range takes, the callback runs once, with the items in journal order:
    // the last is number 23999.
    EXPECT_EQ(1, d.calls);
    EXPECT_EQ(size_t(files), d.items.size());
    EXPECT_EQ(L"a-rather-long-file-name-" + std::to_wstring(files - 1) + L".dat",
              d.items.back().path);
}

TEST_F(MFTReaderTest, InjectedRecordsOfEveryVersion) {
    volume_->journal().setRecordVersion(3);
    uint64_t v3 = 0;
    ASSERT_EQ(0u, volume_->createFolder(L"three", &v3));
    ntfs::UsnChange aux;
    aux.fileId = 0x99;
    aux.parentId = uint64_t(kRoot);
    aux.name = L"aux";
    aux.reason = USN_REASON_FILE_CREATE;
    aux.sourceInfo = USN_SOURCE_AUXILIARY_DATA;
    volume_->journal().appendRaw(ntfs::UsnJournal::encode(aux, 2, 0));
    std::vector<BYTE> unknown(64, 0);
    // The bytes that make the record readable as one: its length, 64, in the first field and major
    // version 9 at offset 4. The reader has to pass over a version it does not know without
    // failing.
    unknown[0] = 64;
    unknown[4] = 9;
    volume_->journal().appendRaw(unknown);
    std::unique_ptr<MFTReader> reader = open();
    Delivery d = read(*reader, 0);
    ASSERT_EQ(0, d.result);
    // Only the version 3 folder arrives; the record marked as auxiliary data is left out, of the
    // items and of the created set alike.
    ASSERT_EQ(1u, d.items.size());
    EXPECT_EQ(int64_t(v3), d.items.front().local_id);
    EXPECT_EQ(L"three", d.items.front().path);
    EXPECT_EQ(std::set<int64_t>{int64_t(v3)}, d.created);
}

}  // namespace
