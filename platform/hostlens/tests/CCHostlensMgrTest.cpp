#include <gtest/gtest.h>

#include <memory>

#include "platform/hostlens/CCHostlensMgr.h"

namespace {

class CountingProbe : public HostProbe {
public:
    explicit CountingProbe(int* calls) : calls_(calls) {}
    HostInfo probe() override {
        ++*calls_;
        HostInfo info;
        info.hostName = L"desk-7";
        info.processorCount = 4;
        return info;
    }

private:
    int* calls_;
};

TEST(CCHostlensMgrTest, HostIsReadOnceWhenMade) {
    int calls = 0;
    std::unique_ptr<CCHostlensMgr> mgr(
        CCHostlensMgr::Create(std::make_unique<CountingProbe>(&calls)));
    ASSERT_NE(nullptr, mgr);
    EXPECT_EQ(L"desk-7", mgr->getHostInfo().hostName);
    EXPECT_EQ(4u, mgr->getHostInfo().processorCount);
    mgr->getHostInfo();
    EXPECT_EQ(1, calls);
}

TEST(CCHostlensMgrTest, RunningSystemGivesItsNamesAndSizes) {
    std::unique_ptr<CCHostlensMgr> mgr(CCHostlensMgr::Create());
    ASSERT_NE(nullptr, mgr);
    const HostInfo& info = mgr->getHostInfo();
    EXPECT_FALSE(info.hostName.empty());
    EXPECT_EQ(L"Linux", info.osName);
    EXPECT_FALSE(info.osVersion.empty());
    EXPECT_GT(info.processorCount, 0u);
    EXPECT_GT(info.memoryBytes, 0u);
}

}  // namespace
