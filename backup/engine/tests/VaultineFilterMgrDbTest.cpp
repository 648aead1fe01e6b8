/*
 * Runs the path filter against task and node databases in a fresh folder and a memory volume
 * mounted as M:. Each test first stores a selection with select(), then creates a filter, which
 * takes that selection from the databases of the shared context. A reload resolves the stored
 * paths to folder ids on the volume and writes ids and renamed paths back, where stored() reads
 * them. The last test follows the selection further, into the filter marks of the node rows.
 */
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "backup/engine/VaultineFilterMgr.h"
#include "backup/engine/tests/EngineTestContext.h"
#include "backup/storage/VaultineDbMgr.h"
#include "backup/storage/VaultineLocalDb.h"
#include "backup/storage/VaultineTaskDb.h"
#include "backup/storage/tests/DbFolderFixture.h"
#include "platform/ntfs/MemoryVolume.h"

namespace {

// The id a reload stores for the drive itself, and the local id of its root row in the node
// database.
const int64_t kRoot = 0x0005000000000005LL;

// A memory volume on M: and the databases of a context in a fresh folder.
class FilterDbTest : public ::testing::Test {
protected:
    FilterDbTest() : ctx_(dir_.windows(L"Vaultine")) {}

    void SetUp() override {
        volume_ = std::make_shared<ntfs::MemoryVolume>();
        ntfs::mountVolume(L'M', volume_);
        ASSERT_EQ(0u, volume_->createFolder(L"Docs"));
        ASSERT_EQ(0u, volume_->createFolder(L"Docs\\Tmp"));
        ASSERT_EQ(0u, volume_->createFolder(L"Docs\\Sub"));
        ASSERT_EQ(0u, volume_->createFolder(L"Other"));
        taskDb_ = VaultineDbMgr::getInstance(&ctx_)->getTaskDb();
    }
    // The mount is kept outside the fixture, under the drive letter, so it does not go away with
    // volume_.
    void TearDown() override { ntfs::unmountVolume(L'M'); }

    int64_t id(const std::wstring& path) { return int64_t(volume_->idOf(path)); }

    // Replaces the whole stored selection. The update wants the old lists as well as the new ones,
    // so they are read first. A failed ASSERT leaves only this helper; the test goes on.
    void select(const std::list<std::wstring>& include, const std::list<std::wstring>& exclude) {
        std::set<std::wstring> oldInclude, oldExclude;
        ASSERT_EQ(0, taskDb_->getPathInfo(oldInclude, oldExclude));
        ASSERT_EQ(0, taskDb_->updatePathInfo(include, exclude, oldInclude, oldExclude));
    }

    // path -> id of each stored include path, then of each exclude path.
    std::pair<std::map<std::wstring, int64_t>, std::map<std::wstring, int64_t>> stored() {
        // The id is -1 as long as the path has not been resolved to a folder.
        std::map<std::wstring, int64_t> included, excluded;
        EXPECT_EQ(0, taskDb_->getPathInfo(included, excluded));
        return {included, excluded};
    }

    // Each call gives a new filter owned by the caller. With no builder, a reload resolves the ids
    // without asking for remote folders.
    std::unique_ptr<VaultineFilterMgr> filter(VaultinePathBuilder builder = nullptr) {
        return std::unique_ptr<VaultineFilterMgr>(createFilter(&ctx_, builder));
    }

    // Must stay declared before ctx_, which is built from its path: members are built in this
    // order and destroyed in reverse.
    dbfolder_test::DriveCFolder dir_{"filter"};
    engine_test::TestContext ctx_;
    std::shared_ptr<ntfs::MemoryVolume> volume_;
    VaultineTaskDb* taskDb_ = nullptr;
};

TEST_F(FilterDbTest, ReloadResolvesChosenFoldersAndFollowsThemWhenRenamed) {
    select({L"M:\\Docs"}, {L"M:\\Docs\\Tmp"});
    std::vector<std::wstring> built;
    auto f = filter([&](const std::wstring& path, int64_t&) {
        built.push_back(path);
        return 0;
    });
    f->reload();
    // Only the chosen folder goes to the builder; the excluded one gets its id without it.
    EXPECT_EQ((std::vector<std::wstring>{L"M:\\Docs"}), built);
    auto ids = stored();
    EXPECT_EQ((std::map<std::wstring, int64_t>{{L"M:\\Docs", id(L"Docs")}}), ids.first);
    EXPECT_EQ((std::map<std::wstring, int64_t>{{L"M:\\Docs\\Tmp", id(L"Docs\\Tmp")}}), ids.second);

    // After the rename nothing is found at M:\Docs any more. The id stored by the first reload
    // leads to the folder's new name, and the excluded path below it is rewritten too.
    ASSERT_EQ(0u, volume_->move(L"Docs", L"Papers"));
    built.clear();
    f->reload();
    EXPECT_EQ((std::vector<std::wstring>{L"M:\\Papers"}), built);
    ids = stored();
    EXPECT_EQ((std::map<std::wstring, int64_t>{{L"M:\\Papers", id(L"Papers")}}), ids.first);
    EXPECT_EQ((std::map<std::wstring, int64_t>{{L"M:\\Papers\\Tmp", id(L"Papers\\Tmp")}}),
              ids.second);
    EXPECT_FALSE(f->isExcluded(L"M:\\Papers\\a.txt"));
    EXPECT_TRUE(f->isExcluded(L"M:\\Papers\\Tmp\\b.txt"));
    // The old path has no listed ancestor left, so it counts as not chosen.
    EXPECT_TRUE(f->isExcluded(L"M:\\Docs\\a.txt"));
}

TEST_F(FilterDbTest, ReloadKeepsWhatCannotBeResolved) {
    select({L"M:\\Docs", L"M:\\Missing"}, {});
    // The remote folders cannot be made: nothing is resolved yet.
    auto failing = filter([](const std::wstring&, int64_t&) { return -5; });
    failing->reload();
    // A failed builder leaves M:\Docs at -1 although the folder exists, so that a later reload can
    // resolve it, as the next one does.
    EXPECT_EQ((std::map<std::wstring, int64_t>{{L"M:\\Docs", -1}, {L"M:\\Missing", -1}}),
              stored().first);

    auto f = filter();
    f->reload();
    EXPECT_EQ((std::map<std::wstring, int64_t>{{L"M:\\Docs", id(L"Docs")}, {L"M:\\Missing", -1}}),
              stored().first);

    // The folder goes and a new one takes its place: the stored path gets the new id.
    const int64_t oldId = id(L"Docs");
    ASSERT_EQ(0u, volume_->removeTree(L"Docs"));
    ASSERT_EQ(0u, volume_->createFolder(L"Docs"));
    // With equal ids the last check would pass even if the reload had kept the old one.
    ASSERT_NE(oldId, id(L"Docs"));
    f->reload();
    EXPECT_EQ(id(L"Docs"), stored().first.at(L"M:\\Docs"));
}

TEST_F(FilterDbTest, StoredPathsThatLeaveTheirFolderAreNeitherResolvedNorSelected) {
    // Written by an older writer or by hand: never looked up, never part of the selection.
    select({L"M:\\Docs\\..\\Other", L"M:\\Docs"}, {});
    auto f = filter();
    f->reload();
    EXPECT_EQ(
        (std::map<std::wstring, int64_t>{{L"M:\\Docs", id(L"Docs")}, {L"M:\\Docs\\..\\Other", -1}}),
        stored().first);
    // Resolved, the odd entry would mean M:\Other and include this path.
    EXPECT_TRUE(f->isExcluded(L"M:\\Other\\x"));
    EXPECT_FALSE(f->isExcluded(L"M:\\Docs\\x"));
}

TEST_F(FilterDbTest, SelectIdsAreThoseOfResolvedFoldersBelowTheFirstLevel) {
    // Only M:\Docs\Sub qualifies: M: is the root, M:\Docs is on the first level, M:\Other\Gone
    // does not exist and N:\x\y is on another drive.
    select({L"M:", L"M:\\Docs", L"M:\\Docs\\Sub", L"M:\\Other\\Gone", L"N:\\x\\y"},
           {L"M:\\Docs\\Tmp"});
    auto f = filter();
    f->reload();
    // The 7 put in beforehand shows that ids are added to the set and what it held is kept.
    std::set<int64_t> ids{7};
    f->addSelectIds(L"M:", ids);
    EXPECT_EQ((std::set<int64_t>{7, id(L"Docs\\Sub")}), ids);
    EXPECT_EQ(kRoot, stored().first.at(L"M:"));
}

TEST_F(FilterDbTest, SelectionChangesReachTheNodeRows) {
    VaultineLocalDb* local = VaultineDbMgr::getInstance(&ctx_)->getLocalDb(L"M:");
    VaultineLocalNode root;
    root.local_id = kRoot;
    root.local_parent = 0;
    root.type = 0;
    root.path = L"M:";
    ASSERT_EQ(0, local->addRootNode(root));
    const int64_t docs = id(L"Docs"), other = id(L"Other");
    // Folder rows hold their full path but file rows only a name, so whether 900 and 901 are
    // selected depends on their parent rows.
    for (const auto& row : std::vector<std::tuple<int64_t, int64_t, int, std::wstring>>{
             {docs, kRoot, 0, L"M:\\Docs"},
             {other, kRoot, 0, L"M:\\Other"},
             {900, docs, 1, L"a.txt"},
             {901, other, 1, L"b.txt"}}) {
        VaultineTaskBaseNode node;
        std::tie(node.local_id, node.local_parent, node.type, node.path) = row;
        ASSERT_EQ(0, local->addNode(node));
    }
    ASSERT_EQ(0, taskDb_->updateVolumeInfo({L"M:"}, {}));

    select({L"M:"}, {L"M:\\Other"});
    filter()->applySelectionChange();
    EXPECT_FALSE(local->isFilter(docs));
    EXPECT_FALSE(local->isFilter(900));
    EXPECT_TRUE(local->isFilter(other));
    EXPECT_TRUE(local->isFilter(901));

    // Swapping the excluded folder checks both directions: marks are set on Docs and its file, and
    // cleared from Other and its file.
    select({L"M:"}, {L"M:\\Docs"});
    filter()->applySelectionChange();
    EXPECT_TRUE(local->isFilter(docs));
    EXPECT_TRUE(local->isFilter(900));
    EXPECT_FALSE(local->isFilter(other));
    EXPECT_FALSE(local->isFilter(901));

    // The volume leaves the backup: all of it is filtered and the task forgets it.
    ASSERT_EQ(0, taskDb_->updateVolumeInfo({}, {{L"M:", 0}}));
    filter()->clearUnselectedVolumes();
    EXPECT_TRUE(local->isFilter(other));
    EXPECT_TRUE(local->isFilter(901));
    // Filled beforehand, so that the map ends up empty only if the call clears it and finds no
    // removed volume.
    std::map<std::wstring, int64_t> volumes{{L"x", 1}};
    ASSERT_EQ(0, taskDb_->getVolumeInfo(volumes, VAULTINE_VOLUME_REMOVED));
    EXPECT_TRUE(volumes.empty());
}

}  // namespace
