/*
 * Runs copy, move, delete and save tasks through addRestTask and judges them by the commands they
 * send and the folders they leave. An accepted task sends 230 with its operation in p0, then 231
 * for success or 232 with an error key in p5. These arrive from a worker thread, so Recorder is
 * where test and worker meet: waitFor() blocks the test until enough commands have come, and
 * hold() keeps the worker inside its first one. Most tests go through run(), which takes one task
 * from start to outcome.
 */
#include "platform/tomrel/RestTaskMgr.h"

#include <gtest/gtest.h>

#include <condition_variable>
#include <mutex>
#include <vector>

#include "foundation/StrUtil.h"
#include "platform/tomrel/NotifyMgr.h"
#include "platform/tomrel/PathMgr.h"
#include "platform/tomrel/SyncFileSystemMgr.h"
#include "platform/tomrel/cloud/NodeTable.h"
#include "platform/tomrel/tests/CloudFixture.h"

namespace tomrel::testing {
namespace {

// Records the commands; optionally holds the worker inside "started" until released.
class Recorder : public NotifyReceiver {
public:
    // The command is stored and announced before the worker may block, so waitFor(1) returns while
    // the worker is held. Waiting on the condition gives up the mutex, which lets waitFor() and
    // release() get in meanwhile.
    void onNotify(const NotifyCommand& command) override {
        std::unique_lock<std::mutex> lock(mutex_);
        commands_.push_back(command);
        changed_.notify_all();
        if (command.code == 230) {
            changed_.wait(lock, [&] { return !holding_; });
        }
    }

    // Call this before adding the task; afterwards the 230 command may already have passed.
    void hold() {
        std::lock_guard<std::mutex> lock(mutex_);
        holding_ = true;
    }
    void release() {
        std::lock_guard<std::mutex> lock(mutex_);
        holding_ = false;
        // Test and worker wait on the same condition variable with different predicates, so all
        // waiters are woken and each checks its own.
        changed_.notify_all();
    }
    // Waits until `count` commands arrived; a copy of them.
    std::vector<NotifyCommand> waitFor(size_t count) {
        // There is no time limit: asking for more commands than will come blocks for good. The
        // count covers the whole test, since commands_ is never emptied, and 0 returns at once
        // with what is there.
        std::unique_lock<std::mutex> lock(mutex_);
        changed_.wait(lock, [&] { return commands_.size() >= count; });
        return commands_;
    }

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    std::vector<NotifyCommand> commands_;
    bool holding_ = false;
};

class RestTaskTest : public CloudFixture {
protected:
    void SetUp() override {
        CloudFixture::SetUp();
        // A fatal assert in the base SetUp only leaves that function, so without this check the
        // code would go on to use a context that may not be set up.
        if (HasFatalFailure()) {
            return;
        }
        ctx()->getNotifyMgr()->addReceiver(&recorder_);
    }
    void TearDown() override {
        // Must come first: a test that stopped early on a failed assert may have left the worker
        // blocked inside onNotify, where it still uses recorder_.
        recorder_.release();
        ctx()->getNotifyMgr()->removeReceiver(&recorder_);
        CloudFixture::TearDown();
    }

    SyncFileSystemMgr* fs() { return ctx()->getSyncFileSystemMgr(); }
    RestTaskMgr* tasks() { return ctx()->getRestTaskMgr(); }

    PathRecord pathOf(int64_t id) {
        PathRecord path = ctx()->getPathMgr()->makePath();
        path.id = id;
        return path;
    }

    FILE_DIR_INFO folder(int64_t parent, const std::wstring& name) {
        FILE_DIR_INFO info;
        // EXPECT instead of ASSERT, since a fatal assert can only be used in a function returning
        // void.
        EXPECT_EQ(0, fs()->createFolder(pathOf(parent), name, info, 3));
        return info;
    }

    std::list<UIFileNode> nodes(std::initializer_list<FILE_DIR_INFO> infos) {
        std::list<UIFileNode> list;
        for (const FILE_DIR_INFO& info : infos) {
            list.push_back({info, ctx()});
        }
        return list;
    }

    std::vector<std::wstring> childNames(int64_t parent) {
        std::list<FILE_DIR_INFO> children;
        EXPECT_EQ(0, fs()->listRemote(pathOf(parent), children));
        std::vector<std::wstring> names;
        for (const FILE_DIR_INFO& child : children) {
            names.push_back(child.name);
        }
        return names;
    }

    // Runs one task to its outcome; the outcome command.
    NotifyCommand run(int64_t sourceFolder, std::list<UIFileNode> list, int64_t targetFolder,
                      const std::string& operation, int flag) {
        // Remembers where this task's commands will start. With 2 recorded so far, the start is at
        // index 2 and the outcome at index 3. This holds only if no other task is running.
        size_t before = recorder_.waitFor(0).size();
        int64_t me = account().id;
        // The list is this function's own copy, which stays alive until the outcome has arrived.
        // If the task is refused, the wait below never gets its two commands.
        EXPECT_EQ(0, tasks()->addRestTask(me, sourceFolder, &list, me, targetFolder, operation,
                                          flag));
        std::vector<NotifyCommand> commands = recorder_.waitFor(before + 2);
        EXPECT_EQ(230, commands[before].code);
        EXPECT_EQ(utf8ToWide(operation), commands[before].p0);
        return commands[before + 1];
    }

    Recorder recorder_;
};

TEST_F(RestTaskTest, ASecondTaskIsRefusedWhileOneRuns) {
    FILE_DIR_INFO a = folder(0, L"a");
    FILE_DIR_INFO target = folder(0, L"target");
    recorder_.hold();
    std::list<UIFileNode> first = nodes({a});
    int64_t me = account().id;
    ASSERT_EQ(0, tasks()->addRestTask(me, 0, &first, me, target.id, "copy", 1));
    // Without this wait the second task could be added before the worker has reported its start.
    recorder_.waitFor(1);   // the worker is inside "started"

    std::list<UIFileNode> second = nodes({target});
    EXPECT_EQ(RestTaskMgr::kTaskRunning, tasks()->addRestTask(me, 0, &second, -1, -1,
                                                              "delete", 0));
    std::string key;
    EXPECT_EQ(0, tasks()->getLastError(key));
    EXPECT_EQ("copy", key);   // the running task's kind, a [MSGDESC] key
    // A task of another context is refused as well: one server task at a time.
    UserContext* space = UserContextMgr::getInstance()->createUserContext(ctx(), 77, 2, L"T");
    EXPECT_EQ(RestTaskMgr::kTaskRunning,
              space->getRestTaskMgr()->addRestTask(77, 0, &second, 77, 0, "copy", 1));

    recorder_.release();
    std::vector<NotifyCommand> commands = recorder_.waitFor(2);
    EXPECT_EQ(231, commands[1].code);
    // The root still has both folders: the copy left its source in place, and the refused delete
    // of target did not run later.
    EXPECT_EQ((std::vector<std::wstring>{L"a", L"target"}), childNames(0));
    EXPECT_EQ(std::vector<std::wstring>{L"a"}, childNames(target.id));
    // Once it ended the next one is taken.
    EXPECT_EQ(232, run(0, nodes({target}), target.id, "move", 1).code);
}

TEST_F(RestTaskTest, OutcomesCarryTheFoldersAndTheErrorKey) {
    FILE_DIR_INFO src = folder(0, L"src");
    FILE_DIR_INFO dst = folder(0, L"dst");
    FILE_DIR_INFO item = folder(src.id, L"item");
    FILE_DIR_INFO child = folder(item.id, L"child");

    NotifyCommand copied = run(src.id, nodes({item}), dst.id, "copy", 1);
    EXPECT_EQ(231, copied.code);
    std::wstring me = std::to_wstring(account().id);
    EXPECT_EQ(me, copied.p1);
    EXPECT_EQ(std::to_wstring(src.id), copied.p2);
    EXPECT_EQ(me, copied.p3);
    EXPECT_EQ(std::to_wstring(dst.id), copied.p4);
    EXPECT_EQ(L"", copied.p5);
    EXPECT_EQ(std::vector<std::wstring>{L"item"}, childNames(dst.id));

    // Copy again with flag 1: the copy takes a free name; flag 0 reports the conflict.
    EXPECT_EQ(231, run(src.id, nodes({item}), dst.id, "copy", 1).code);
    EXPECT_EQ((std::vector<std::wstring>{L"item", L"item (1)"}), childNames(dst.id));
    // dst already has an "item" from the first copy, and flag 0 forbids the free name, so the task
    // is accepted but ends in 232.
    NotifyCommand conflict = run(src.id, nodes({item}), dst.id, "copy", 0);
    EXPECT_EQ(232, conflict.code);
    EXPECT_EQ(L"NameConflict", conflict.p5);

    struct {
        const char* label;
        FILE_DIR_INFO node;
        int64_t target;
        const char* operation;
        const wchar_t* key;
    } failures[] = {
        {"into its own subtree", item, child.id, "move", L"MoveIntoSubFolder"},
        {"into the folder it is in", item, src.id, "move", L"SameParentConflict"},
        {"into a missing folder", item, 999999, "copy", L"ParentNotExist"},
    };
    // All run with flag 1, so a name clash cannot be what makes them fail. The tasks are accepted,
    // and the error shows only in the outcome command.
    for (const auto& f : failures) {
        SCOPED_TRACE(f.label);
        NotifyCommand outcome = run(src.id, nodes({f.node}), f.target, f.operation, 1);
        EXPECT_EQ(232, outcome.code);
        EXPECT_EQ(f.key, outcome.p5);
    }

    EXPECT_EQ(231, run(item.id, nodes({child}), dst.id, "move", 1).code);
    // child arrived last but is expected first, as the listing goes by name and not by time of
    // arrival.
    EXPECT_EQ((std::vector<std::wstring>{L"child", L"item", L"item (1)"}), childNames(dst.id));
    // A delete has no target, hence -1. Removing src must work although it still contains item.
    EXPECT_EQ(231, run(0, nodes({src}), -1, "delete", 0).code);
    EXPECT_EQ(SyncFileSystemMgr::kNodeMissing, fs()->checkNodeExist(pathOf(src.id), 3));
}

TEST_F(RestTaskTest, RefusesWhatItCannotRun) {
    FILE_DIR_INFO a = folder(0, L"a");
    std::list<UIFileNode> list = nodes({a});
    std::list<UIFileNode> empty;
    int64_t me = account().id;
    // These are refused by the return value, before any task starts. They send no commands, so
    // run() would wait forever here.
    EXPECT_EQ(-1000, tasks()->addRestTask(me, 0, &list, me, 0, "rm -rf", 1));
    EXPECT_EQ(-1000, tasks()->addRestTask(me, 0, nullptr, me, 0, "copy", 1));
    EXPECT_EQ(-1000, tasks()->addRestTask(me, 0, &empty, me, 0, "copy", 1));
    ctx()->getUserInfoMgr()->logout();
    // The same list and arguments as a valid copy; only the missing sign-in makes the difference.
    EXPECT_EQ(-1000, tasks()->addRestTask(me, 0, &list, me, 0, "copy", 1));
}

TEST_F(RestTaskTest, NodesOfAnotherUserAreNotTouched) {
    std::shared_ptr<cloud::CloudStore> store = openStore();
    cloud::AccountRecord bob;
    ASSERT_EQ(0, store->createAccount("bob", "Bob", "another long password", bob));
    cloud::NodeRow theirs;
    theirs.ownerId = bob.id;
    theirs.name = L"private";
    // Written straight to the node table, because the signed-in user's file system manager would
    // create the folder for that user and not for bob.
    ASSERT_EQ(0, cloud::NodeTable(store).createFolder(theirs, false));
    // Built by hand with bob's node id, as a caller could do with an id that none of its own
    // listings gave.
    FILE_DIR_INFO info;
    info.id = theirs.id;
    info.type = 0;

    // Ownership is checked while the task runs and not when it is added: run() sees it accepted,
    // then gets 232.
    NotifyCommand deleted = run(0, nodes({info}), -1, "delete", 0);
    EXPECT_EQ(232, deleted.code);
    EXPECT_EQ(L"NoPermission", deleted.p5);
    cloud::NodeRow still;
    // The outcome alone would not prove that nothing happened, so the row itself is looked up.
    EXPECT_EQ(0, cloud::NodeTable(store).getNode(theirs.id, still));

    NotifyCommand saved = run(0, nodes({info}), 0, "save", 1);
    EXPECT_EQ(L"NoPermission", saved.p5);
    // The target was the user's root, so an empty root shows that the refused save left no partial
    // copy.
    EXPECT_TRUE(childNames(0).empty());
}

}  // namespace
}  // namespace tomrel::testing
