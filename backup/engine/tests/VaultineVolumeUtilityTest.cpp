/*
 * Checks the translation between paths and 64-bit file ids in both directions, on an in-memory
 * volume mounted as M:. Each test starts with a new tree, Docs\Sub\a.txt, and compares results
 * with the ids the volume itself reports. A path that cannot be taken gives -1, and an id that
 * cannot be resolved gives an empty path.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "backup/engine/VaultineVolumeUtility.h"
#include "backup/engine/tests/EngineTestContext.h"
#include "platform/ntfs/MemoryVolume.h"
#include "platform/win32/Files.h"

namespace {

const int64_t kRoot = 0x0005000000000005LL;

class VolumeUtilityTest : public ::testing::Test {
protected:
    void SetUp() override {
        volume_ = std::make_shared<ntfs::MemoryVolume>();
        ntfs::mountVolume(L'M', volume_);
        ASSERT_EQ(0u, volume_->createFolder(L"Docs"));
        ASSERT_EQ(0u, volume_->createFolder(L"Docs\\Sub"));
        ASSERT_EQ(0u, volume_->createFile(L"Docs\\Sub\\a.txt", 5, 100));
    }
    void TearDown() override { ntfs::unmountVolume(L'M'); }

    std::wstring pathOf(int64_t id, const std::wstring& hint = L"M:") {
        // The output starts filled, so a failed lookup that left it untouched would not pass as an
        // empty path. The address check shows that the caller's own string is returned.
        std::wstring out = L"stale";
        std::wstring& returned = Vaultine::getFullPathByFileId(id, out, hint);
        EXPECT_EQ(&out, &returned);
        return out;
    }

    std::shared_ptr<ntfs::MemoryVolume> volume_;
    engine_test::TestContext ctx_;
};

TEST_F(VolumeUtilityTest, IdsOfPathsAndDriveRoots) {
    // The failure message prints the length, which tells the four forms apart (2, 3, 1 and 0),
    // even the empty one.
    for (const wchar_t* root : {L"M:", L"M:\\", L"C", L""}) {
        EXPECT_EQ(kRoot, Vaultine::getIdByPath(&ctx_, root)) << std::wstring(root).size();
    }
    EXPECT_EQ(int64_t(volume_->idOf(L"Docs\\Sub")), Vaultine::getIdByPath(&ctx_, L"M:\\Docs\\Sub"));
    EXPECT_EQ(int64_t(volume_->idOf(L"Docs\\Sub\\a.txt")),
              Vaultine::getIdByPath(&ctx_, L"m:\\docs\\SUB\\A.TXT"));  // found without case
    EXPECT_EQ(int64_t(volume_->idOf(L"Docs")), Vaultine::getIdByPath(nullptr, L"M:\\Docs"));
}

TEST_F(VolumeUtilityTest, IdOfAPathThatCannotBeTakenIsMinusOne) {
    EXPECT_EQ(-1, Vaultine::getIdByPath(&ctx_, L"M:\\missing"));
    EXPECT_EQ(-1, Vaultine::getIdByPath(&ctx_, L"M:\\missing\\deeper"));

    ASSERT_EQ(0u, volume_->setOpenFailure(L"Docs\\Sub", ERROR_ACCESS_DENIED));
    EXPECT_EQ(-1, Vaultine::getIdByPath(&ctx_, L"M:\\Docs\\Sub"));
    // The failure is lifted because Sub itself is looked up again below.
    ASSERT_EQ(0u, volume_->setOpenFailure(L"Docs\\Sub", 0));

    ASSERT_EQ(0u, volume_->setAttributes(L"Docs\\Sub\\a.txt", FILE_ATTRIBUTE_HIDDEN));
    ctx_.refusedAttributes = FILE_ATTRIBUTE_HIDDEN;
    EXPECT_EQ(-1, Vaultine::getIdByPath(&ctx_, L"M:\\Docs\\Sub\\a.txt"));
    // Only the item carrying the refused attribute is turned away; its parent folder still
    // resolves.
    EXPECT_NE(-1, Vaultine::getIdByPath(&ctx_, L"M:\\Docs\\Sub"));
}

TEST_F(VolumeUtilityTest, PathsOfIdsFollowRenamesAndMoves) {
    const int64_t sub = int64_t(volume_->idOf(L"Docs\\Sub"));
    const int64_t file = int64_t(volume_->idOf(L"Docs\\Sub\\a.txt"));
    EXPECT_EQ(L"M:\\Docs\\Sub", pathOf(sub));
    // Only the drive of the hint matters: the rest need not exist, and the letter comes back in
    // upper case.
    EXPECT_EQ(L"M:\\Docs\\Sub\\a.txt", pathOf(file, L"m:\\whatever"));
    EXPECT_EQ(L"M:", pathOf(kRoot));

    ASSERT_EQ(0u, volume_->createFolder(L"Archive"));
    ASSERT_EQ(0u, volume_->move(L"Docs\\Sub", L"Archive\\Old"));
    EXPECT_EQ(L"M:\\Archive\\Old", pathOf(sub));
    // The file itself was not moved; its path changes because its parent's did.
    EXPECT_EQ(L"M:\\Archive\\Old\\a.txt", pathOf(file));
}

TEST_F(VolumeUtilityTest, PathOfAnIdThatDoesNotResolveIsEmpty) {
    const int64_t file = int64_t(volume_->idOf(L"Docs\\Sub\\a.txt"));
    EXPECT_EQ(L"", pathOf(file, L""));
    EXPECT_EQ(L"", pathOf(file, L"Q:"));  // nothing mounted there
    EXPECT_EQ(L"", pathOf(0x0000000000ABCDEFLL));
    // The id was taken before the removal, since the volume could not be asked for it by path
    // afterwards.
    ASSERT_EQ(0u, volume_->remove(L"Docs\\Sub\\a.txt"));
    EXPECT_EQ(L"", pathOf(file));
}

}  // namespace
