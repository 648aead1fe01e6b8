/*
 * Sends commands through NotifyMgr and checks who gets them: a registered receiver, the receivers
 * of a parent context, or nobody, which notify() reports as kNoReceiver. Receivers are registered
 * by pointer, so each test removes its local Recorder before it goes out of scope.
 */
#include <gtest/gtest.h>

#include <mutex>
#include <thread>
#include <vector>

#include "platform/tomrel/NotifyMgr.h"
#include "platform/tomrel/tests/CloudFixture.h"

namespace tomrel::testing {
namespace {

// The lock covers calls arriving from several threads at once. Tests read commands without it, but
// only after notify() has returned or the sending threads are joined.
class Recorder : public NotifyReceiver {
public:
    void onNotify(const NotifyCommand& command) override {
        std::lock_guard<std::mutex> lock(mutex);
        commands.push_back(command);
    }
    std::mutex mutex;
    std::vector<NotifyCommand> commands;
};

using NotifyMgrTest = CloudFixture;

TEST_F(NotifyMgrTest, DeliversToTheRegisteredRecorder) {
    NotifyMgr* notify = ctx()->getNotifyMgr();
    Recorder recorder;
    ASSERT_EQ(0, notify->addReceiver(&recorder));
    // A repeated registration also returns 0, but the single command counted below shows that it
    // adds no second delivery.
    ASSERT_EQ(0, notify->addReceiver(&recorder));  // once only

    NotifyCommand command(242, L"", L"7", L"", L"", L"", L"", L"last");
    EXPECT_EQ(0, notify->notify(command));
    ASSERT_EQ(1u, recorder.commands.size());
    EXPECT_EQ(242, recorder.commands[0].code);
    EXPECT_EQ(L"7", recorder.commands[0].p1);
    EXPECT_EQ(L"last", recorder.commands[0].p6);

    ASSERT_EQ(0, notify->removeReceiver(&recorder));
    NotifyCommand again(218, L"begin", L"", L"", L"", L"", L"", L"");
    EXPECT_EQ(NotifyMgr::kNoReceiver, notify->notify(again));
    EXPECT_EQ(1u, recorder.commands.size());
}

TEST_F(NotifyMgrTest, ChildContextsNotifyTheSameReceivers) {
    Recorder recorder;
    ctx()->getNotifyMgr()->addReceiver(&recorder);
    UserContext* team =
        UserContextMgr::getInstance()->createUserContext(ctx(), 5, UserContextType_TeamSpace, L"T");
    NotifyCommand command(207, L"2", L"5", L"9", L"", L"", L"", L"");
    EXPECT_EQ(0, team->getNotifyMgr()->notify(command));
    EXPECT_EQ(1u, recorder.commands.size());
    ctx()->getNotifyMgr()->removeReceiver(&recorder);
}

TEST_F(NotifyMgrTest, AWindowThatIsGoneTakesNothing) {
    NotifyMgr* notify = ctx()->getNotifyMgr();
    // Takes the fixture's window id out, leaving the handle added next as the only possible
    // target.
    notify->removeNotify(kMainWindowId);
    // Registering does not check the handle: 0x7777 is accepted here, and only notify() finds that
    // there is no such window.
    ASSERT_EQ(0, notify->addNotify(0x7777));
    NotifyCommand command(242, L"", L"", L"", L"", L"", L"", L"");
    EXPECT_EQ(NotifyMgr::kNoReceiver, notify->notify(command));
    EXPECT_EQ(0, notify->removeNotify(0x7777));
}

TEST_F(NotifyMgrTest, NotifiesFromSeveralThreads) {
    Recorder recorder;
    NotifyMgr* notify = ctx()->getNotifyMgr();
    notify->addReceiver(&recorder);
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        // t is captured by value because the loop changes it while the threads run.
        threads.emplace_back([notify, t] {
            for (int i = 0; i < 50; ++i) {
                NotifyCommand command(202, std::to_wstring(t), L"1", std::to_wstring(i), L"50", L"",
                                      L"", L"");
                notify->notify(command);
            }
        });
    }
    // Joining first means that no thread can still be inside onNotify when the receiver is removed
    // and the 200 commands, 4 threads times 50, are counted.
    for (auto& thread : threads) {
        thread.join();
    }
    notify->removeReceiver(&recorder);
    EXPECT_EQ(200u, recorder.commands.size());
}

}  // namespace
}  // namespace tomrel::testing
