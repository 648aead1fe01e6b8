// The process's engine: one instance however many first calls race, a new one after release,
// one result receiver however often the engine is rebuilt, a fresh live record, and its log
// in the data folder.
#include <gtest/gtest.h>

#include <atomic>
#include <set>
#include <thread>
#include <vector>

#include "backup/engine/VaultineMgr.h"
#include "backup/engine/tests/ScanFixture.h"
#include "platform/win32/Text.h"
#include "testing/TestEnvironment.h"

namespace {

class CountingTransfers : public scan_test::RecordingTransfers {
public:
    int registerNotify(int type, ITransmitNotify*) override {
        if (type == 64) ++registrations;
        return 0;
    }
    std::atomic<int> registrations{0};
};

// No task is stored: every engine's main loop ends at once.
class VaultineMgrLifecycleTest : public ::testing::Test {
protected:
    void TearDown() override { VaultineMgr::releaseInstance(); }

    dbfolder_test::DriveCFolder dir_{"engine"};
    scan_test::ScanContext ctx_{removeSuffix(dir_.windows(), L"\\")};
    scan_test::ScanContextWith<CountingTransfers> other_{removeSuffix(dir_.windows(), L"\\")};
};

TEST_F(VaultineMgrLifecycleTest, LaterCallsReturnTheFirstEngineWhateverTheirContext) {
    VaultineMgr* first = VaultineMgr::getInstance(&ctx_);
    ASSERT_NE(nullptr, first);
    EXPECT_EQ(first, VaultineMgr::instance_);
    EXPECT_EQ(first, VaultineMgr::getInstance(&other_));
    EXPECT_EQ(0, other_.testTransfers.registrations.load());
}

TEST_F(VaultineMgrLifecycleTest, ReleaseWithoutEngineDoesNothingAndAfterReleaseANewOneIsBuilt) {
    VaultineMgr::releaseInstance();
    EXPECT_EQ(nullptr, VaultineMgr::instance_);
    ASSERT_NE(nullptr, VaultineMgr::getInstance(&ctx_));
    VaultineMgr::releaseInstance();
    EXPECT_EQ(nullptr, VaultineMgr::instance_);
    EXPECT_NE(nullptr, VaultineMgr::getInstance(&ctx_));
}

TEST_F(VaultineMgrLifecycleTest, RacingFirstCallsBuildOneEngine) {
    std::vector<std::thread> callers;
    std::vector<VaultineMgr*> seen(8, nullptr);
    for (size_t i = 0; i < seen.size(); ++i) {
        callers.emplace_back([&, i] { seen[i] = VaultineMgr::getInstance(&ctx_); });
    }
    for (auto& caller : callers) caller.join();
    EXPECT_EQ(1u, std::set<VaultineMgr*>(seen.begin(), seen.end()).size());
    EXPECT_NE(nullptr, seen[0]);
}

TEST_F(VaultineMgrLifecycleTest, RebuiltEnginesRegisterOneResultReceiver) {
    for (int round = 0; round < 3; ++round) {
        ASSERT_NE(nullptr, VaultineMgr::getInstance(&other_));
        VaultineMgr::releaseInstance();
    }
    EXPECT_EQ(1, other_.testTransfers.registrations.load());
}

TEST_F(VaultineMgrLifecycleTest, WithoutTaskTheRecordIsFreshAndStaysSo) {
    VaultineMgr* engine = VaultineMgr::getInstance(&ctx_);
    ASSERT_NE(nullptr, engine);
    const VaultineTaskInfo* info = engine->getTaskInfo();
    ASSERT_NE(nullptr, info);
    const VaultineTaskInfo copy = engine->getTaskInfoSnapshot();
    for (const VaultineTaskInfo* record : {info, &copy}) {
        EXPECT_EQ(VAULTINE_TASK_CLOSED, record->state);
        EXPECT_EQ(-1, record->remoteId);
        EXPECT_TRUE(record->rootPath.empty());
        EXPECT_EQ(0, record->totalCount);
        EXPECT_EQ(0, record->leftSize);
    }
    EXPECT_FALSE(engine->isStartFirstTime());
    EXPECT_EQ(0, engine->stop(false));
}

// The log paths go over in the system code page: with a narrow one and an accented data
// folder the log still lands in that folder.
TEST_F(VaultineMgrLifecycleTest, TheLogIsWrittenInAnAccentedDataFolderUnderANarrowCodePage) {
    const std::string data = dir_.file("données");
    orvane::testing::writeFile(
        data + "/Orvane_Desk/log4cpp.conf",
        orvane::testing::readFile(orvane::testing::sourceDir() + "/resources/log4cpp.conf"));
    orvane::testing::setEnv("XDG_DATA_HOME", data.c_str());
    win32::setAnsiCodePage(1252);

    ASSERT_NE(nullptr, VaultineMgr::getInstance(&ctx_));
    VaultineMgr::releaseInstance();
    win32::setAnsiCodePage(0);

    EXPECT_TRUE(orvane::testing::fileExists(data + "/Orvane_Desk/Vaultine.log"));
}

}  // namespace
