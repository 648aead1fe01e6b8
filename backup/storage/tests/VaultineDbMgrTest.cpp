/*
 * Tests the manager that hands out one task database and one node database per volume, all in the
 * folder a configuration names. A small context acts as its own configuration manager, so each
 * test decides the folder and interval without the rest of the platform. The tests then compare
 * the returned pointers, look for the files on disk, and reopen the same folder with a second
 * manager. The last test works on the process-wide instance and so depends on being the first to
 * ask for it.
 */
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "backup/storage/VaultineDbMgrImpl.h"
#include "backup/storage/VaultineLocalDb.h"
#include "backup/storage/VaultineTaskDb.h"
#include "backup/storage/tests/DbFolderFixture.h"
#include "platform/tomrel/ConfigureMgr.h"
#include "platform/tomrel/UserContext.h"
#include "platform/tomrel/tests/NullUserContext.h"
#include "testing/TestEnvironment.h"

namespace {

// A context whose only manager is a configuration naming the database folder.
class ConfiguredContext : public tomrel::testing::NullUserContext, public ConfigureMgr {
public:
    ConfiguredContext(const std::wstring& folder, int interval) {
        configure_.backupDbFolder = folder;
        configure_.mailStoreInterval = interval;
    }
    // The context and its configuration are one object, so both live equally long.
    ConfigureMgr* getConfigureMgr() override { return this; }
    Configure getConfigure() override { return configure_; }
    void setConfigure(const Configure& configure) override { configure_ = configure; }
    int save() override { return 0; }

private:
    Configure configure_;
};

class DbMgrTest : public ::testing::Test {
protected:
    // Gives the host path of a file in the folder that the manager knows by its Windows name.
    std::string hostFile(const std::string& name) const {
        return dir_.path() + "/Vaultine/" + name;
    }

    // The order of these three members matters: folder_ is computed from dir_, and ctx_ copies
    // folder_ into its configuration.
    dbfolder_test::DriveCFolder dir_{"dbmgr"};
    // Configured without the trailing separator, as the configuration stores it.
    std::wstring folder_ = dir_.windows(L"Vaultine");
    ConfiguredContext ctx_{folder_, 30};
};

// The manager adds the missing trailing separator, so file names can be appended to dbFolder()
// directly.
TEST_F(DbMgrTest, ConfigurationGivesFolderAndInterval) {
    VaultineDbMgrImpl mgr(&ctx_);
    EXPECT_EQ(folder_ + L"\\", mgr.dbFolder());
    EXPECT_EQ(30, mgr.mailStoreIntervalMinutes());
}

TEST_F(DbMgrTest, OneNodeDatabasePerDriveLetterInEitherCase) {
    VaultineDbMgrImpl mgr(&ctx_);
    VaultineTaskDb* taskDb = mgr.getTaskDb();  // makes the folder, as at engine start
    ASSERT_NE(nullptr, taskDb);
    VaultineLocalDb* c = mgr.getLocalDb(L"C:\\a");
    ASSERT_NE(nullptr, c);
    EXPECT_EQ(c, mgr.getLocalDb(L"C:\\b\\c"));
    EXPECT_EQ(c, mgr.getLocalDb(L"c:\\a"));
    VaultineLocalDb* d = mgr.getLocalDb(L"D:\\a");
    EXPECT_NE(c, d);
    // A bare drive without any path after it is enough to find the volume.
    EXPECT_EQ(d, mgr.getLocalDb(L"d:"));
    EXPECT_EQ(taskDb, mgr.getTaskDb());

    EXPECT_TRUE(orvane::testing::fileExists(hostFile("local_C.db")));
    EXPECT_TRUE(orvane::testing::fileExists(hostFile("local_D.db")));
    // The letter is put in upper case before it becomes part of the file name. The check needs a
    // host file system that tells case apart.
    EXPECT_FALSE(orvane::testing::fileExists(hostFile("local_c.db")));
    EXPECT_TRUE(orvane::testing::fileExists(hostFile("vaultineTaskInfo.db")));
    EXPECT_EQ(std::wstring(L"C"), VaultineDbMgrImpl::volumeKey(L"c:\\x"));
    EXPECT_EQ(std::wstring(), VaultineDbMgrImpl::volumeKey(L""));
}

// The inner scope destroys the first manager before the second one opens the same files, so the
// values read below can come only from disk.
TEST_F(DbMgrTest, DatabasesOutliveTheirOwnerOnDisk) {
    {
        VaultineDbMgrImpl mgr(&ctx_);
        ASSERT_EQ(0, mgr.getTaskDb()->updatePathInfo({L"C:\\kept"}, {}, {}, {}));
        ASSERT_EQ(0, mgr.getLocalDb(L"C:\\")->updateScanStatus(3));
    }
    VaultineDbMgrImpl mgr(&ctx_);
    std::set<std::wstring> included, excluded;
    EXPECT_EQ(0, mgr.getTaskDb()->getPathInfo(included, excluded));
    EXPECT_EQ(std::set<std::wstring>{L"C:\\kept"}, included);
    EXPECT_EQ(3, mgr.getLocalDb(L"c:\\x")->getScanStatus());
}

// Without a context the caller still gets an object, not null; the failure shows only when an
// operation is run on it.
TEST_F(DbMgrTest, WithoutConfigurationTheTaskDatabaseFails) {
    VaultineDbMgrImpl mgr(nullptr);
    EXPECT_EQ(std::wstring(), mgr.dbFolder());
    VaultineTaskDb* taskDb = mgr.getTaskDb();
    ASSERT_NE(nullptr, taskDb);
    VaultineTaskDbNode node;
    EXPECT_EQ(VAULTINE_DB_FAILED, taskDb->getNode(node));
}

TEST_F(DbMgrTest, EightThreadsGetOneObjectPerVolume) {
    VaultineDbMgrImpl mgr(&ctx_);
    mgr.getTaskDb();
    const std::vector<std::wstring> paths = {L"C:\\a", L"c:\\b", L"D:\\x",
                                             L"d:\\y", L"E:\\z", L"e:"};
    const int kThreads = 8;
    // Sized before the threads start, so each thread writes only to its own slot and the vectors
    // need no lock.
    std::vector<std::vector<VaultineLocalDb*>> seen(kThreads);
    std::vector<VaultineTaskDb*> taskDbs(kThreads);
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&, t] {
            // Each thread starts at another volume, so first requests meet.
            for (size_t i = 0; i < paths.size(); ++i) {
                const std::wstring& path = paths[(i + t) % paths.size()];
                seen[t].push_back(mgr.getLocalDb(path));
            }
            taskDbs[t] = mgr.getTaskDb();
            seen[t].back()->getScanStatus();  // a statement on a shared object
        });
    }
    for (std::thread& thread : threads) thread.join();

    std::map<std::wstring, VaultineLocalDb*> byVolume;
    std::set<VaultineLocalDb*> distinct;
    for (int t = 0; t < kThreads; ++t) {
        for (size_t i = 0; i < paths.size(); ++i) {
            // Repeats the rotation the thread used, to learn which path gave this pointer: for t=2
            // and i=5 it is paths[(5+2)%6], which is paths[1], on volume C.
            const std::wstring key = VaultineDbMgrImpl::volumeKey(paths[(i + t) % paths.size()]);
            // emplace keeps the first object seen for a volume and returns that entry for later
            // ones, so each later pointer is compared with the first.
            auto known = byVolume.emplace(key, seen[t][i]).first;
            EXPECT_EQ(known->second, seen[t][i]) << t << " " << i;
            distinct.insert(seen[t][i]);
        }
        EXPECT_EQ(taskDbs[0], taskDbs[t]);
    }
    // The six paths name three volumes, C, D and E, each in both cases.
    EXPECT_EQ(3u, byVolume.size());
    EXPECT_EQ(3u, distinct.size());
}

// The first call in the process fixes the instance, so this holds only while nothing earlier in
// the same test program has called getInstance. Later contexts, null included, are ignored.
TEST(DbMgrInstance, FirstContextMakesTheOnlyOwner) {
    dbfolder_test::DriveCFolder first("dbmgr-first"), second("dbmgr-second");
    ConfiguredContext ctxA(first.windows(L"db"), 10);
    ConfiguredContext ctxB(second.windows(L"db"), 20);
    VaultineDbMgr* mgr = VaultineDbMgr::getInstance(&ctxA);
    ASSERT_NE(nullptr, mgr);
    EXPECT_EQ(mgr, VaultineDbMgr::getInstance(&ctxB));
    EXPECT_EQ(mgr, VaultineDbMgr::getInstance(nullptr));
    mgr->getTaskDb();
    // Asking for the task database creates the folder of the first context; the second one's
    // folder must never appear.
    EXPECT_TRUE(orvane::testing::fileExists(first.path() + "/db/vaultineTaskInfo.db"));
    EXPECT_FALSE(orvane::testing::fileExists(second.path() + "/db"));
}

}  // namespace
