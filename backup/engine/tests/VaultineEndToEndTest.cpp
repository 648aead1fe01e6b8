// A real folder backed up by the whole engine into the embedded cloud: the first run
// copies the tree under the root folder's drive folder, and after files are changed,
// renamed, moved and deleted the next run, read from the change journal, makes the cloud
// match the folder again, byte for byte. A backup keeps what was deleted locally: those
// items stay in the cloud as they were.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <functional>
#include <list>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <thread>

#include "backup/engine/VaultineMgrImpl.h"
#include "backup/engine/tests/BackedUpTree.h"
#include "backup/engine/tests/EngineCloudFixture.h"
#include "backup/storage/VaultineDbMgr.h"
#include "backup/storage/VaultineTaskDb.h"
#include "backup/storage/tests/DbFolderFixture.h"
#include "foundation/PageRecords.h"
#include "foundation/StrUtil.h"
#include "platform/ntfs/HostVolume.h"
#include "platform/ntfs/Volume.h"
#include "platform/tomrel/AsyncTaskMgr.h"
#include "platform/tomrel/ConfigureMgr.h"
#include "platform/tomrel/cloud/NodeTable.h"
#include "platform/tomrel/tests/CloudFixture.h"
#include "platform/win32/DriveTable.h"
#include "platform/win32/Time.h"
#include "testing/TestEnvironment.h"

namespace {

namespace fs = std::filesystem;
using orvane::testing::readFile;
using orvane::testing::writeFile;

constexpr wchar_t kDrive = L'H';
constexpr wchar_t kRootName[] = L"Test PC";
constexpr auto kRunLimit = std::chrono::seconds(120);

using engine_test::contentOf;
using engine_test::differences;
using engine_test::hostTree;
using engine_test::Tree;

class VaultineEndToEndTest : public engine_test::CloudStoreEngineTest {
protected:
    void SetUp() override {
        engine_test::CloudStoreEngineTest::SetUp();
        if (HasFatalFailure()) return;
        win32::setClock(&clock_);
        engine_test::mapHostDrive(kDrive, folder_.path());
        makeTree();
        // Started by the desktop program after sign-in.
        ASSERT_EQ(0, ctx()->getAsyncTaskMgr()->init());

        VaultineEngineParts parts;
        parts.wait = engine_test::compressedWait(clock_);
        engine_ = std::make_unique<VaultineMgrImpl>(ctx(), std::move(parts));
    }

    void TearDown() override {
        engine_.reset();
        ntfs::unmountVolume(kDrive);
        win32::DriveTable::instance().remove(kDrive);
        win32::resetClock();
        engine_test::CloudStoreEngineTest::TearDown();
    }

    // 4 folders of 4 subfolders with 20 files each, and a few files at the top: 332 files in 21
    // folders.
    void makeTree() {
        size_t variant = 0;
        for (int top = 0; top < 4; ++top) {
            const std::string topName = "folder " + std::to_string(top);
            for (int sub = 0; sub < 4; ++sub) {
                const std::string subPath = topName + "/sub" + std::to_string(sub);
                fs::create_directories(folder_.file(subPath));
                for (int file = 0; file < 20; ++file) {
                    const std::string name = subPath + "/file" + std::to_string(file) + ".txt";
                    write(name, contentOf(name, ++variant));
                }
            }
        }
        fs::create_directories(folder_.file("empty folder"));
        write("top.txt", "top");
        write("r\xc3\xa9sum\xc3\xa9 \xe6\x96\x87\xe4\xbb\xb6.doc", contentOf("résumé", 2));
        for (int file = 0; file < 10; ++file) {
            const std::string name = "loose" + std::to_string(file) + ".bin";
            write(name, contentOf(name, 100 + file));
        }
    }

    void write(const std::string& relative, const std::string& content) {
        writeFile(folder_.file(relative), content);
    }

    // The second run's changes: new files and folders, edits, renames of files and of a
    // folder, a move, and deletes of files and of a folder, whose paths go to deleted_ (a
    // folder with its "/"). Deletes come first, so that the new items take the inodes the
    // host frees at once: they must still read as new items, not as the deleted ones moved.
    void changeTree() {
        for (int file = 10; file < 20; ++file) {
            deleted_.push_back("folder 3/sub1/file" + std::to_string(file) + ".txt");
        }
        deleted_.push_back("folder 3/sub3/");
        for (const std::string& path : deleted_) fs::remove_all(folder_.file(path));
        fs::create_directories(folder_.file("new folder/inner"));
        write("new folder/inner/n.txt", "new");
        write("folder 1/sub3/added.txt", contentOf("added", 7));
        for (int file = 0; file < 10; ++file) {
            const std::string name = "folder 0/sub1/file" + std::to_string(file) + ".txt";
            write(name, "changed " + std::to_string(file) + "\n" + contentOf(name, 500 + file));
        }
        write("top.txt", "top, longer than before");
        for (int file = 0; file < 5; ++file) {
            fs::rename(folder_.file("folder 1/sub0/file" + std::to_string(file) + ".txt"),
                       folder_.file("folder 1/sub0/renamed" + std::to_string(file) + ".txt"));
        }
        fs::rename(folder_.file("folder 2/sub2"), folder_.file("folder 2/sub2 renamed"));
        fs::rename(folder_.file("folder 3/sub0/file0.txt"), folder_.file("folder 0/moved.txt"));
    }

    // The clock past the next start (period type 0: ten minutes after a run).
    void startNextRun() { clock_.advanceMs(601 * 1000); }

    // Waits for a run that began after startedAfter (seconds) to finish; its record.
    VaultineTaskInfo waitForFinishedRun(int64_t startedAfter) {
        const auto deadline = std::chrono::steady_clock::now() + kRunLimit;
        while (std::chrono::steady_clock::now() < deadline) {
            const VaultineTaskInfo info = engine_->getTaskInfoSnapshot();
            if (info.curStartTime > startedAfter && info.leftCount == 0 &&
                (info.state == VAULTINE_TASK_FINISHED ||
                 info.state == VAULTINE_TASK_FINISHED_WITH_FAILURES)) {
                EXPECT_EQ(VAULTINE_TASK_FINISHED, info.state);
                EXPECT_EQ(0, info.failedCount);
                return info;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        const VaultineTaskInfo info = engine_->getTaskInfoSnapshot();
        ADD_FAILURE() << "no finished run: state " << info.state << ", left " << info.leftCount
                      << " of " << info.totalCount << ", failed " << info.failedCount;
        return info;
    }

    // The cloud below the task's root folder and the drive's folder in it.
    Tree cloudTree() {
        VaultineTaskDbNode row;
        EXPECT_EQ(0, VaultineDbMgr::getInstance(ctx())->getTaskDb()->getNode(row));
        tomrel::cloud::NodeTable nodes(store_);
        tomrel::cloud::NodeRow root;
        EXPECT_EQ(0, nodes.getNode(row.remote_id, root));
        EXPECT_EQ(kRootName, root.name);
        EXPECT_EQ(0, root.parentId);
        tomrel::cloud::NodeRow drive;
        EXPECT_EQ(0, nodes.findChild(account().id, root.id, std::wstring(1, kDrive), drive));
        Tree tree;
        engine_test::addCloudFolder(store_, account().id, drive.id, "", tree);
        return tree;
    }

    // The folder as it is, plus the deleted items of `before` (kept by the backup).
    void expectCloudMatchesFolder(const Tree& before = {}) {
        Tree expected = hostTree(folder_.path());
        for (const std::string& gone : deleted_) {
            for (auto it = before.lower_bound(gone); it != before.end(); ++it) {
                if (it->first.compare(0, gone.size(), gone) != 0) break;
                if (gone.back() == '/' || it->first == gone) expected.insert(*it);
            }
        }
        const Tree actual = cloudTree();
        EXPECT_TRUE(expected == actual) << differences(expected, actual);
    }

    win32::ManualClock clock_;
    orvane::testing::TempDir folder_{"backed-up"};
    std::list<std::string> deleted_;
    std::unique_ptr<VaultineMgrImpl> engine_;
};

TEST_F(VaultineEndToEndTest, CloudMatchesTheFolderAfterTheFirstRunAndAfterChanges) {
    ASSERT_TRUE(std::dynamic_pointer_cast<ntfs::HostVolume>(ntfs::mountedVolume(kDrive)))
        << "the engine mounts the drive's host volume";
    ASSERT_EQ(0, engine_->setBackupTask({std::wstring(1, kDrive) + L":\\"}, {}, 0, L"", kRootName));
    const VaultineTaskInfo first = waitForFinishedRun(0);
    // 332 files, 21 folders and the drive.
    EXPECT_EQ(354, first.totalCount);
    EXPECT_EQ(354, first.runCount);
    expectCloudMatchesFolder();

    const Tree before = hostTree(folder_.path());
    changeTree();
    startNextRun();
    const VaultineTaskInfo second = waitForFinishedRun(first.curStartTime);
    // Read from the journal, the run takes only what changed: 4 new items, 11 edits,
    // 6 renames and a move; the deleted 31 leave the count.
    EXPECT_EQ(22, second.runCount);
    EXPECT_EQ(354 + 4 - 31, second.totalCount);
    expectCloudMatchesFolder(before);
}

}  // namespace
