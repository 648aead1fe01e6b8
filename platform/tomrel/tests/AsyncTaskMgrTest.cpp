// Contract tests of the transfer manager against a temporary cloud: real bytes through the
// content store, progress and status commands, pause, delete, restart, groups and -9301.
#include <dirent.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <random>
#include <string>
#include <vector>

#include "foundation/PathUtil.h"
#include "foundation/StrUtil.h"
#include "platform/tomrel/AsyncTaskMgr.h"
#include "platform/tomrel/NotifyMgr.h"
#include "platform/tomrel/TransTask.h"
#include "platform/tomrel/TransferStepHook.h"
#include "platform/tomrel/cloud/NodeTable.h"
#include "platform/tomrel/cloud/TaskTable.h"
#include "platform/tomrel/tests/CloudFixture.h"
#include "platform/win32/DriveTable.h"

namespace tomrel::testing {
namespace {

using orvane::testing::readFile;

// Local files live in the home folder, which is drive C:.
class LocalDir {
public:
    // Lies in the sandbox's home folder, so windowsPath() can express the files here as Windows
    // paths; create_directories accepts a folder that exists already.
    LocalDir() : path_(orvane::testing::sandboxDir() + "/home/local") {
        std::filesystem::create_directories(path_);
    }
    const std::string& path() const { return path_; }
    std::string file(const std::string& name) const { return path_ + "/" + name; }

private:
    std::string path_;
};

// Makes the parent folders first, so a name such as tree/sub/two.txt needs no set-up of its own.
void writeFile(const std::string& path, const std::string& content) {
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    orvane::testing::writeFile(path, content);
}

constexpr int64_t kMiB = 1024 * 1024;
// The limit of one wait, not its usual length: a wait ends as soon as its condition holds, so the
// full time passes only when a test is failing.
constexpr auto kTimeout = std::chrono::seconds(120);

// Repeatable content: std::mt19937 gives the same numbers for the same seed, so size and seed fix
// the bytes, and two different seeds tell an old source from a new one.
std::string randomContent(size_t size, unsigned seed) {
    std::string content(size, '\0');
    std::mt19937 random(seed);
    for (size_t i = 0; i < size; i += 4) {
        uint32_t value = random();
        // Spreads one 32-bit number over four bytes, lowest first. The second condition cuts the
        // last group short: for size 6, the round at i = 4 writes bytes 4 and 5 and stops.
        for (size_t j = 0; j < 4 && i + j < size; ++j) {
            content[i + j] = static_cast<char>(value >> (8 * j));
        }
    }
    return content;
}

// A failed conversion marks the test as failed but does not stop it; the caller goes on with the
// path as toWindowsPath left it.
std::wstring windowsPath(const std::string& hostPath) {
    std::wstring path;
    EXPECT_TRUE(win32::toWindowsPath(hostPath, path)) << hostPath;
    return path;
}

// Names come in the order readdir gives them, which is not sorted. A folder that cannot be opened
// gives an empty list, just like an empty folder.
std::vector<std::string> filesIn(const std::string& folder) {
    std::vector<std::string> names;
    if (DIR* dir = opendir(folder.c_str())) {
        while (dirent* entry = readdir(dir)) {
            std::string name = entry->d_name;
            if (name != "." && name != "..") {
                names.push_back(name);
            }
        }
        closedir(dir);
    }
    return names;
}

// Records the commands of NotifyMgr and the calls of a transfer receiver; tests wait on it.
class Recorder : public NotifyReceiver, public ITransmitNotify {
public:
    // Copied out of the task inside notify(), so a test can look at a result after the callback
    // has returned and even after the contexts are gone.
    struct Ended {
        std::wstring localPath;
        int errorCode = 0;
        bool cancelled = false;
        int64_t remoteId = -1;
        int64_t itemId = -1;
    };

    // Can run on a worker thread, so the command is stored under mutex_ and the waiters are woken
    // to check their conditions again.
    void onNotify(const NotifyCommand& command) override {
        std::lock_guard<std::mutex> lock(mutex_);
        commands_.push_back(command);
        cv_.notify_all();
    }

    // Called once an item has ended, whether stored, failed or cancelled; errorCode and cancelled
    // tell these apart in the record. What it needs of the task is read before mutex_ is taken,
    // which keeps the lock short.
    int notify(ITransmit* transmit, const FILE_DIR_INFO&, const FILE_DIR_INFO& remote) override {
        EXPECT_EQ(TRANSMIT_STATUS_DONE, transmit->getStatus());
        TransTask* task = transmit->getTransTask();
        Ended ended{task->getTaskNode()->localPath, task->GetErrorCode(), task->IsCancel(),
                    remote.id, task->getTaskNode()->itemId};
        std::lock_guard<std::mutex> lock(mutex_);
        ended_.push_back(ended);
        cv_.notify_all();
        return 0;
    }

    // Adds up the bytes of all items in added_, which lets a test compare what was copied before
    // and after a pause, and passes the running figure in latest_ to the hook.
    void notifyProgress(ITransmit*, int64_t first, int64_t added, int64_t) override {
        std::function<void(int64_t)> hook;
        int64_t latest = 0;
        {
            std::lock_guard<std::mutex> lock(mutex_);
            added_ += added;
            // A first above added is taken as the running figure itself; otherwise added goes on
            // top of the last one. With first 8 MiB and added 1 MiB the result is 8 MiB; with both
            // at 1 MiB, latest_ grows by 1 MiB.
            latest_ = first > added ? first : latest_ + added;
            latest = latest_;
            // The hook is copied under the lock and called after it is released. Hooks pause or
            // delete tasks, and a notification sent from there would come back into onNotify(),
            // which takes mutex_ itself.
            hook = onProgress_;
        }
        if (hook) {
            hook(latest);
        }
    }

    int batchPreuploadNotify(const std::shared_ptr<st_AsyncTransDetailNode>&,
                             const std::list<UploadUrl>& toUpload, const std::vector<FileItem>&,
                             const std::list<FailedInfo>&) override {
        std::lock_guard<std::mutex> lock(mutex_);
        // Sums the files over the calls, so the count does not depend on how the manager splits
        // them into batches.
        batched_ += toUpload.size();
        return 0;
    }

    // Runs done with mutex_ held, at once and after each wake-up, and returns its last answer, so
    // false means the time ran out. The predicate may use count() and endedCount(), but not
    // commands(), ended() or batched(), which would lock the same mutex again.
    bool waitFor(const std::function<bool()>& done) {
        std::unique_lock<std::mutex> lock(mutex_);
        return cv_.wait_for(lock, kTimeout, done);
    }

    bool waitCommand(int code, const std::wstring& group) {
        return waitFor([&] { return count(code, group) > 0; });
    }

    // Callers hold no lock: for use inside waitFor predicates and after waits.
    int count(int code, const std::wstring& group) const {
        int n = 0;
        for (const NotifyCommand& command : commands_) {
            n += command.code == code && command.p0 == group ? 1 : 0;
        }
        return n;
    }

    // Compares the code alone and ignores p0, unlike waitCommand().
    bool waitAnyCommand(int code) {
        return waitFor([&] {
            for (const NotifyCommand& command : commands_) {
                if (command.code == code) {
                    return true;
                }
            }
            return false;
        });
    }

    // Returns copies in order of arrival, so back() is the latest matching command and front() the
    // first.
    std::vector<NotifyCommand> commands(int code, const std::wstring& group) {
        std::lock_guard<std::mutex> lock(mutex_);
        std::vector<NotifyCommand> out;
        for (const NotifyCommand& command : commands_) {
            if (command.code == code && command.p0 == group) {
                out.push_back(command);
            }
        }
        return out;
    }

    // A copy, as a worker may append while the test reads. The order is that of arrival: after an
    // upload and then a download, [0] is the upload.
    std::vector<Ended> ended() {
        std::lock_guard<std::mutex> lock(mutex_);
        return ended_;
    }
    // Takes no lock, like count(), so that it can stand in a waitFor predicate.
    size_t endedCount() const { return ended_.size(); }
    int64_t addedBytes() {
        std::lock_guard<std::mutex> lock(mutex_);
        return added_;
    }
    size_t batched() {
        std::lock_guard<std::mutex> lock(mutex_);
        return batched_;
    }

    // Runs on the worker after each progress report, with the item's bytes so far.
    void setOnProgress(std::function<void(int64_t)> hook) {
        std::lock_guard<std::mutex> lock(mutex_);
        onProgress_ = std::move(hook);
    }

private:
    std::function<void(int64_t)> onProgress_;
    mutable std::mutex mutex_;
    std::condition_variable cv_;
    std::vector<NotifyCommand> commands_;
    std::vector<Ended> ended_;
    int64_t added_ = 0;
    int64_t latest_ = 0;
    size_t batched_ = 0;
};

// Joins the base fixture's cloud with a local folder and a recorder. The recorder outlives the
// contexts that detach() releases, so a test can act out a restart with detach(), rootContext(),
// login and attach(), and go on counting in the same recorder.
class AsyncTaskMgrTest : public CloudFixture {
protected:
    void SetUp() override {
        CloudFixture::SetUp();
        // A failed ASSERT in the base returns from the base's SetUp only, so this one has to check
        // before it uses the context.
        if (HasFatalFailure()) {
            return;
        }
        local_ = std::make_unique<LocalDir>();
        attach(ctx());
    }

    void TearDown() override {
        // The contexts and their workers end before the base fixture is torn down.
        detach();
        CloudFixture::TearDown();
    }

    // Makes the recorder hear both the commands and the item results of a context. Types 1 and 2
    // are uploads and downloads, 64 is the type the backup group is made with. Workers do not run
    // yet: they start with init(), which each test calls when it is ready.
    void attach(UserContext* context) {
        context_ = context;
        mgr_ = context->getAsyncTaskMgr();
        context->getNotifyMgr()->addReceiver(&recorder_);
        for (int type : {1, 2, 64}) {
            ASSERT_EQ(0, mgr_->registerNotify(type, &recorder_));
        }
    }

    // Ends the process's side of the test. The receiver is removed while its context still exists,
    // as releaseInstance() takes the contexts away; the pointers are then cleared so that none
    // dangles. With no context attached, as after a failed SetUp or a second call, the removal is
    // skipped.
    void detach() {
        if (context_ != nullptr) {
            context_->getNotifyMgr()->removeReceiver(&recorder_);
        }
        UserContextMgr::releaseInstance();
        context_ = nullptr;
        mgr_ = nullptr;
    }

    // Queues one file and returns the manager's code for the queueing. The copy runs later on a
    // worker, so tests wait for command 205 or for a recorded result before they look at the
    // cloud. The size is taken from the file as it is now.
    int upload(const std::string& hostPath, const std::wstring& group, int64_t parentId = 0) {
        auto param = std::make_shared<st_AsyncUploadTaskParamEx>();
        param->localPath = windowsPath(hostPath);
        param->isFile = 1;
        param->size = static_cast<int64_t>(readFile(hostPath).size());
        param->parentId = parentId;
        param->group = group;
        return mgr_->startUploads({param}, 1, context_->getId());
    }

    // A folder's upload into the top level.
    std::shared_ptr<st_AsyncUploadTaskParamEx> folderUpload(const std::string& hostPath,
                                                            const std::wstring& group) {
        auto param = std::make_shared<st_AsyncUploadTaskParamEx>();
        param->localPath = windowsPath(hostPath);
        // No size is given for a folder: it becomes known once the folder's files are listed.
        param->isFile = 0;
        param->parentId = 0;
        param->group = group;
        return param;
    }

    // Queues a download into the local test folder. The name is the one the file gets there, which
    // need not be its name in the cloud.
    int download(int64_t fileId, const std::wstring& name, const std::wstring& group) {
        auto param = std::make_shared<st_AsyncDownloadTaskParamEx>();
        param->fileId = fileId;
        param->name = name;
        param->fileType = 1;
        param->localDir = windowsPath(local_->path());
        param->group = group;
        return mgr_->startDownloads({param}, 2, context_->getId());
    }

    cloud::NodeRow cloudFile(const std::wstring& name) {
        cloud::NodeRow row;
        // The id is preset and findChild's answer ignored, so tests read -1 as "no such file in
        // the top level".
        row.id = -1;
        cloud::NodeTable(openStore()).findChild(account().id, 0, name, row);
        return row;
    }

    std::vector<std::string> blobFiles() { return filesIn(cloudDir() + "/blobs"); }

    std::unique_ptr<LocalDir> local_;
    UserContext* context_ = nullptr;
    AsyncTaskMgr* mgr_ = nullptr;
    Recorder recorder_;
};

// Follows a task through its whole life: progress, the result, the move from the running tasks to
// the completed ones, and the way of the stored bytes back into a local file.
TEST_F(AsyncTaskMgrTest, FiftyMegabytesGoUpAndComeBackByteIdentical) {
    const std::string content = randomContent(50 * kMiB, 7);
    writeFile(local_->file("big.bin"), content);
    ASSERT_EQ(0, mgr_->init());
    ASSERT_EQ(0, upload(local_->file("big.bin"), L"up-1"));
    ASSERT_TRUE(recorder_.waitCommand(205, L"up-1"));

    std::vector<NotifyCommand> progress = recorder_.commands(202, L"up-1");
    // Ends the test when no progress came, since back() on an empty vector is undefined.
    ASSERT_FALSE(progress.empty());
    EXPECT_EQ(L"1", progress.back().p1);
    // In the last report the bytes done have reached the total, so p2 and p3 are both 52428800.
    EXPECT_EQ(std::to_wstring(content.size()), progress.back().p2);
    EXPECT_EQ(std::to_wstring(content.size()), progress.back().p3);
    ASSERT_EQ(1u, recorder_.ended().size());
    EXPECT_EQ(0, recorder_.ended()[0].errorCode);

    cloud::NodeRow node = cloudFile(L"big.bin");
    ASSERT_GT(node.id, 0);
    EXPECT_EQ(node.id, recorder_.ended()[0].remoteId);
    EXPECT_EQ(static_cast<int64_t>(content.size()), node.size);
    std::shared_ptr<st_AsyncTransCompleteNode> done;
    ASSERT_EQ(0, mgr_->getCompleteTask(L"up-1", done));
    EXPECT_EQ(L"big.bin", done->name);
    EXPECT_EQ(static_cast<int64_t>(content.size()), done->size);
    std::shared_ptr<st_AsyncTransTaskNode> gone;
    // A finished task is found by getCompleteTask alone; getTask answers -9301, as for an unknown
    // id.
    EXPECT_EQ(-9301, mgr_->getTask(L"up-1", gone));
    EXPECT_EQ(0, mgr_->getTaskCount(3));

    ASSERT_EQ(0, download(node.id, L"copy.bin", L"down-1"));
    ASSERT_TRUE(recorder_.waitCommand(205, L"down-1"));
    // Compared inside EXPECT_TRUE, because EXPECT_EQ would write both contents, 50 MiB each, into
    // the failure message.
    EXPECT_TRUE(readFile(local_->file("copy.bin")) == content);
    EXPECT_EQ(std::to_wstring(content.size()), recorder_.commands(202, L"down-1").back().p2);
    EXPECT_EQ(2u, recorder_.ended().size());
    EXPECT_EQ(1, recorder_.commands(205, L"down-1").size());
}

// The file is rewritten after the first upload has ended, so the versions come in a known order.
// Same parent and same name lead to the same node, now at version 2 with 14 bytes, the length of
// "second, longer".
TEST_F(AsyncTaskMgrTest, UploadingTheSameNameAgainMakesANewVersion) {
    writeFile(local_->file("a.txt"), "first");
    ASSERT_EQ(0, mgr_->init());
    ASSERT_EQ(0, upload(local_->file("a.txt"), L"v1"));
    ASSERT_TRUE(recorder_.waitCommand(205, L"v1"));
    writeFile(local_->file("a.txt"), "second, longer");
    ASSERT_EQ(0, upload(local_->file("a.txt"), L"v2"));
    ASSERT_TRUE(recorder_.waitCommand(205, L"v2"));

    cloud::NodeRow node = cloudFile(L"a.txt");
    EXPECT_EQ(2, node.version);
    EXPECT_EQ(14, node.size);
    std::vector<cloud::VersionRow> versions;
    ASSERT_EQ(0, cloud::NodeTable(openStore()).listVersions(node.id, versions));
    EXPECT_EQ(2u, versions.size());
}

// Pauses from inside the copy, once 10 of 50 MiB are through, and checks that the resumed run
// takes up the rest instead of starting over.
TEST_F(AsyncTaskMgrTest, PauseMidFileThenResumeGoesOnWhereItStopped) {
    const std::string content = randomContent(50 * kMiB, 11);
    writeFile(local_->file("pause.bin"), content);
    bool paused = false;
    recorder_.setOnProgress([&](int64_t copied) {
        // The flag lets the hook pause once. The resumed run is past 10 MiB from its start, so
        // without the flag it would be paused again and 205 would not come.
        if (!paused && copied >= 10 * kMiB) {
            paused = true;
            EXPECT_EQ(0, mgr_->pauseTask(L"p-1"));
        }
    });
    ASSERT_EQ(0, mgr_->init());
    ASSERT_EQ(0, upload(local_->file("pause.bin"), L"p-1"));
    ASSERT_TRUE(recorder_.waitCommand(203, L"p-1"));

    std::shared_ptr<st_AsyncTransTaskNode> task;
    ASSERT_EQ(0, mgr_->getTask(L"p-1", task));
    // Status 8 is a paused task. It still counts among the unfinished ones and has sent no end
    // command.
    EXPECT_EQ(8, task->status);
    EXPECT_EQ(1, mgr_->getTaskCount(3));
    EXPECT_EQ(0, recorder_.count(205, L"p-1"));

    ASSERT_EQ(0, mgr_->resumeTask(L"p-1"));
    ASSERT_TRUE(recorder_.waitCommand(205, L"p-1"));
    // Every byte was read once: the second run began after the first one's bytes.
    EXPECT_EQ(static_cast<int64_t>(content.size()), recorder_.addedBytes());
    // The download checks the seam between the two runs: bytes written at a wrong offset could
    // leave the size right and the content wrong.
    ASSERT_EQ(0, download(cloudFile(L"pause.bin").id, L"back.bin", L"p-2"));
    ASSERT_TRUE(recorder_.waitCommand(205, L"p-2"));
    EXPECT_TRUE(readFile(local_->file("back.bin")) == content);
}

// Deletes an upload in the middle of its copy and expects nothing of it to remain: no blob, no
// cloud file, and no entry among the running or the completed tasks.
TEST_F(AsyncTaskMgrTest, DeletingMidTransferLeavesNoPartialBlob) {
    writeFile(local_->file("drop.bin"), randomContent(50 * kMiB, 3));
    bool deleted = false;
    recorder_.setOnProgress([&](int64_t copied) {
        // The hook runs on the worker that does the copying, so deleteTask must return without
        // waiting for that copy to end.
        if (!deleted && copied >= 5 * kMiB) {
            deleted = true;
            EXPECT_EQ(0, mgr_->deleteTask(L"d-1"));
        }
    });
    ASSERT_EQ(0, mgr_->init());
    ASSERT_EQ(0, upload(local_->file("drop.bin"), L"d-1"));
    // A deleted task ends with a cancelled result, so the test waits for that and not for 205. The
    // blob folder is checked straight afterwards, which requires the partial content to be gone
    // before the receiver is told.
    ASSERT_TRUE(recorder_.waitFor([&] { return recorder_.endedCount() == 1; }));

    EXPECT_TRUE(recorder_.ended()[0].cancelled);
    EXPECT_EQ(-8023, recorder_.ended()[0].errorCode);
    EXPECT_TRUE(blobFiles().empty());
    EXPECT_EQ(-1, cloudFile(L"drop.bin").id);
    std::shared_ptr<st_AsyncTransTaskNode> task;
    EXPECT_EQ(-9301, mgr_->getTask(L"d-1", task));
    std::shared_ptr<st_AsyncTransCompleteNode> done;
    EXPECT_EQ(-9301, mgr_->getCompleteTask(L"d-1", done));
}

// The same for the other direction: the source must first be in the cloud, and the hook is set
// after that upload so that it acts on the download alone.
TEST_F(AsyncTaskMgrTest, DeletingMidDownloadLeavesNoPartialFile) {
    writeFile(local_->file("src.bin"), randomContent(20 * kMiB, 9));
    ASSERT_EQ(0, mgr_->init());
    ASSERT_EQ(0, upload(local_->file("src.bin"), L"s-1"));
    ASSERT_TRUE(recorder_.waitCommand(205, L"s-1"));
    bool deleted = false;
    recorder_.setOnProgress([&](int64_t copied) {
        if (!deleted && copied >= 2 * kMiB) {
            deleted = true;
            EXPECT_EQ(0, mgr_->deleteTask(L"s-2"));
        }
    });
    ASSERT_EQ(0, download(cloudFile(L"src.bin").id, L"dst.bin", L"s-2"));
    // Two results are expected: the finished upload at [0] and the cancelled download at [1].
    ASSERT_TRUE(recorder_.waitFor([&] { return recorder_.endedCount() == 2; }));

    EXPECT_TRUE(recorder_.ended()[1].cancelled);
    for (const std::string& name : filesIn(local_->path())) {
        // Searches for the name anywhere in the file name, so a temporary file named after the
        // target would be found as well.
        EXPECT_EQ(std::string::npos, name.find("dst.bin")) << name;
    }
    EXPECT_EQ(0, recorder_.count(205, L"s-2"));
}

// Without init() no worker runs, so the task is certain to be still waiting when the first process
// ends. The next one must find it in the stored tasks and finish it.
TEST_F(AsyncTaskMgrTest, ATaskQueuedBeforeARestartFinishesAfterIt) {
    const std::string content = randomContent(3 * kMiB, 5);
    writeFile(local_->file("later.bin"), content);
    ASSERT_EQ(0, upload(local_->file("later.bin"), L"r-1"));
    EXPECT_EQ(1, mgr_->getTaskCount(1));

    detach();
    // A new root context starts signed out, so the login is repeated before the managers are used.
    UserContext* again = rootContext();
    ASSERT_EQ(0, again->getUserInfoMgr()->login(kUserLoginWide, kUserPasswordWide));
    attach(again);
    std::shared_ptr<st_AsyncTransTaskNode> task;
    ASSERT_EQ(0, mgr_->getTask(L"r-1", task));
    // Status 1 is a waiting task: the restart neither ran nor changed it.
    EXPECT_EQ(1, task->status);
    EXPECT_EQ(L"later.bin", task->name);

    ASSERT_EQ(0, mgr_->init());
    ASSERT_TRUE(recorder_.waitCommand(205, L"r-1"));
    EXPECT_EQ(static_cast<int64_t>(content.size()), cloudFile(L"later.bin").size);
}

// Asks for downloads under names that would lead out of the target folder or into a subfolder.
// Queueing them succeeds; the refusal comes as a failed item with kNameInvalid, which ends the
// task with command 204.
TEST_F(AsyncTaskMgrTest, ADownloadNameNeverLeavesItsFolder) {
    writeFile(local_->file("safe.bin"), "content");
    ASSERT_EQ(0, mgr_->init());
    ASSERT_EQ(0, upload(local_->file("safe.bin"), L"n-0"));
    ASSERT_TRUE(recorder_.waitCommand(205, L"n-0"));
    const int64_t id = cloudFile(L"safe.bin").id;
    // Both separators are covered, as well as the two names that stand for a folder itself.
    const std::vector<std::wstring> names = {L"..\\up.bin", L"sub/down.bin", L"..", L"."};
    for (size_t i = 0; i < names.size(); ++i) {
        const std::wstring group = L"n-" + std::to_wstring(i + 1);
        ASSERT_EQ(0, download(id, names[i], group));
        ASSERT_TRUE(recorder_.waitCommand(204, group));
        AsyncTaskMgr::ErrorList errors;
        PageParam all;
        // A limit of -1 asks for the whole list instead of a page.
        all.limit = -1;
        ASSERT_EQ(0, mgr_->getErrorList(group, errors, all));
        ASSERT_EQ(1u, errors.size());
        EXPECT_EQ(cloud::kNameInvalid, errors.front()->errorCode);
    }
    EXPECT_FALSE(orvane::testing::fileExists(orvane::testing::sandboxDir() + "/home/up.bin"));
    EXPECT_FALSE(orvane::testing::fileExists(local_->file("sub/down.bin")));
}

// Combines pause and restart: what the first process copied, and how far it got, must be usable by
// the second one.
TEST_F(AsyncTaskMgrTest, APartlyCopiedFileGoesOnAfterARestart) {
    const std::string content = randomContent(30 * kMiB, 13);
    writeFile(local_->file("half.bin"), content);
    bool paused = false;
    recorder_.setOnProgress([&](int64_t copied) {
        if (!paused && copied >= 10 * kMiB) {
            paused = true;
            mgr_->pauseTask(L"h-1");
        }
    });
    ASSERT_EQ(0, mgr_->init());
    ASSERT_EQ(0, upload(local_->file("half.bin"), L"h-1"));
    ASSERT_TRUE(recorder_.waitCommand(203, L"h-1"));
    recorder_.setOnProgress(nullptr);
    detach();
    // Read after detach(), when the workers have ended and no late progress can be added, so the
    // difference below belongs to the second run alone.
    const int64_t before = recorder_.addedBytes();

    UserContext* again = rootContext();
    ASSERT_EQ(0, again->getUserInfoMgr()->login(kUserLoginWide, kUserPasswordWide));
    attach(again);
    ASSERT_EQ(0, mgr_->init());
    // The pause outlives the restart, so init() alone does not continue the task; it has to be
    // resumed.
    ASSERT_EQ(0, mgr_->resumeTask(L"h-1"));
    ASSERT_TRUE(recorder_.waitCommand(205, L"h-1"));
    // The second run read only what the first had not copied.
    EXPECT_LT(recorder_.addedBytes() - before, static_cast<int64_t>(content.size()));
    ASSERT_EQ(0, download(cloudFile(L"half.bin").id, L"whole.bin", L"h-2"));
    ASSERT_TRUE(recorder_.waitCommand(205, L"h-2"));
    EXPECT_TRUE(readFile(local_->file("whole.bin")) == content);
}

// How the source changes while its upload is paused.
enum class SourceChange { None, SameSizeAndTime, NewTime };

// Runs the same test for each kind of change to the source, on top of the fixture above.
class ResumedUploadTest : public AsyncTaskMgrTest,
                          public ::testing::WithParamInterface<SourceChange> {};

// Pauses a 12 MiB upload after at least 4 MiB, changes the source or leaves it, and resumes. The
// cloud must end up with the source as it is at the resume, without a mix of old and new bytes.
TEST_P(ResumedUploadTest, GoesOnOnlyFromTheSameSourceAndElseStartsOver) {
    const std::string path = local_->file("changing.bin");
    writeFile(path, randomContent(12 * kMiB, 21));
    // Kept from before the upload, so that a rewritten file can be given its old time back.
    const auto time = std::filesystem::last_write_time(path);
    bool paused = false;
    recorder_.setOnProgress([&](int64_t copied) {
        if (!paused && copied >= 4 * kMiB) {
            paused = true;
            mgr_->pauseTask(L"c-1");
        }
    });
    ASSERT_EQ(0, mgr_->init());
    ASSERT_EQ(0, upload(path, L"c-1"));
    ASSERT_TRUE(recorder_.waitCommand(203, L"c-1"));
    recorder_.setOnProgress(nullptr);
    const int64_t before = recorder_.addedBytes();

    std::string content = readFile(path);
    if (GetParam() != SourceChange::None) {
        // Same length but another seed, so the size gives nothing away and the first bytes differ
        // from those already copied.
        content = randomContent(content.size(), 22);
        writeFile(path, content);
        // The time is set after the writing, which would change it again. With size and time both
        // as before, only a comparison of the bytes can reveal the change; 5 seconds more are
        // visible in the time itself.
        if (GetParam() == SourceChange::SameSizeAndTime) {
            std::filesystem::last_write_time(path, time);
        } else {
            std::filesystem::last_write_time(path, time + std::chrono::seconds(5));
        }
    }
    ASSERT_EQ(0, mgr_->resumeTask(L"c-1"));
    ASSERT_TRUE(recorder_.waitCommand(205, L"c-1"));
    const cloud::NodeRow node = cloudFile(L"changing.bin");
    // Reads the blob file itself, found by the node's blobId, so no download stands between the
    // stored bytes and the check.
    EXPECT_TRUE(readFile(cloudDir() + "/blobs/" + std::to_string(node.blobId)) == content)
        << "the cloud holds old bytes before new ones";
    const int64_t read = recorder_.addedBytes() - before;
    // An unchanged source is resumed, so fewer than 12582912 bytes are added after the pause. A
    // changed one starts over and adds exactly that many; bytes read merely to compare them are
    // not counted as progress.
    if (GetParam() == SourceChange::None) {
        EXPECT_LT(read, static_cast<int64_t>(content.size()));
    } else {
        EXPECT_EQ(static_cast<int64_t>(content.size()), read);
    }
}

// Names the cases in the test output. GoogleTest wants such names unique and made of letters,
// digits and underscores, so the phrases are written as one word.
std::string changeName(const ::testing::TestParamInfo<SourceChange>& info) {
    switch (info.param) {
        case SourceChange::None:
            return "Unchanged";
        case SourceChange::SameSizeAndTime:
            return "RewrittenWithItsTimeKept";
        // Leaves the switch for the return below, so the function returns a value on every path.
        case SourceChange::NewTime:
            break;
    }
    return "RewrittenWithANewTime";
}

INSTANTIATE_TEST_SUITE_P(Sources, ResumedUploadTest,
                         ::testing::Values(SourceChange::None, SourceChange::SameSizeAndTime,
                                           SourceChange::NewTime),
                         changeName);

// Takes one file through three processes: it is uploaded in the first, told again and confirmed in
// the second, and forgotten in the third.
TEST_F(AsyncTaskMgrTest, AGroupKeepsAFinishedFileUntilItsResultIsConfirmed) {
    writeFile(local_->file("kept.txt"), "kept until stored");
    auto param = std::make_shared<st_AsyncUploadTaskParam>();
    param->localPath = windowsPath(local_->file("kept.txt"));
    // The length of "kept until stored".
    param->size = 17;
    ASSERT_EQ(0, mgr_->init());
    ASSERT_EQ(0, mgr_->addGroupUploads(L"vaultine_group", {param}));
    ASSERT_TRUE(recorder_.waitFor([&] { return recorder_.endedCount() == 1; }));
    const Recorder::Ended first = recorder_.ended().front();
    EXPECT_EQ(0, first.errorCode);
    EXPECT_GE(first.itemId, 0);
    // Status 4 is a finished item. Unlike an ordinary task's, it stays in the group until it is
    // confirmed.
    EXPECT_EQ(1, mgr_->getGroupTaskCount(L"vaultine_group", 4));

    // The process ends before the receiver stored the result: the next one is told again,
    // once, without a second upload.
    detach();
    UserContext* again = rootContext();
    ASSERT_EQ(0, again->getUserInfoMgr()->login(kUserLoginWide, kUserPasswordWide));
    attach(again);
    ASSERT_EQ(0, mgr_->init());
    ASSERT_EQ(0, mgr_->resumeTask(L"vaultine_group"));
    // The second resume must tell nothing new: one result from the first process and one retold
    // make 2. The count is read without waiting, so the retelling has to happen inside resumeTask.
    ASSERT_EQ(0, mgr_->resumeTask(L"vaultine_group"));
    ASSERT_EQ(2u, recorder_.ended().size());
    const Recorder::Ended retold = recorder_.ended().back();
    EXPECT_EQ(first.itemId, retold.itemId);
    EXPECT_EQ(first.remoteId, retold.remoteId);
    EXPECT_EQ(first.localPath, retold.localPath);
    // Still version 1, so the retold result did not come from storing the file again.
    EXPECT_EQ(1, cloudFile(L"kept.txt").version);

    // The made-up id 987654 belongs to no item of the group; it must not make the call fail or
    // keep the real item from being confirmed.
    ASSERT_EQ(0, mgr_->confirmGroupResults(L"vaultine_group", {retold.itemId, 987654}));
    EXPECT_EQ(0, mgr_->getGroupTaskCount(L"vaultine_group", 4));
    detach();
    again = rootContext();
    ASSERT_EQ(0, again->getUserInfoMgr()->login(kUserLoginWide, kUserPasswordWide));
    attach(again);
    // Nothing is left to retell after the confirmation, so the number of results stays at 2.
    ASSERT_EQ(0, mgr_->resumeTask(L"vaultine_group"));
    EXPECT_EQ(2u, recorder_.ended().size());
}

// The workers start before the backup registers its receiver: a file they finish in between
// is told at the resume that follows the registration.
TEST_F(AsyncTaskMgrTest, AGroupResultNobodyHeardIsToldAtTheNextResume) {
    writeFile(local_->file("early.txt"), "done before anyone listened");
    auto param = std::make_shared<st_AsyncUploadTaskParam>();
    param->localPath = windowsPath(local_->file("early.txt"));
    param->size = 27;
    // SetUp has already registered the recorder, so that context is given up and a new one is used
    // without attach().
    detach();
    UserContext* unheard = rootContext();
    ASSERT_EQ(0, unheard->getUserInfoMgr()->login(kUserLoginWide, kUserPasswordWide));
    AsyncTaskMgr* mgr = unheard->getAsyncTaskMgr();
    // Shared with the worker, which may still be in the hook when a failed wait returns.
    struct Told {
        std::mutex mutex;
        std::condition_variable cv;
        bool ended = false;
    };
    auto told = std::make_shared<Told>();
    tomrel::transferSteps().set([told](const std::string& step) {
        // The hook hears of other steps as well; this one tells that an item's result has been
        // passed on, here with no receiver registered.
        if (step != "result told") return;
        std::lock_guard<std::mutex> lock(told->mutex);
        told->ended = true;
        told->cv.notify_all();
    });
    ASSERT_EQ(0, mgr->init());
    ASSERT_EQ(0, mgr->addGroupUploads(L"vaultine_group", {param}));
    bool ended = false;
    {
        std::unique_lock<std::mutex> lock(told->mutex);
        // The predicate also covers a worker that was faster: if ended is already true, the wait
        // returns at once.
        ended = told->cv.wait_for(lock, kTimeout, [&] { return told->ended; });
    }
    // The hook is removed before the ASSERT, which may leave the test, so it does not carry over
    // into the next one.
    tomrel::transferSteps().set(nullptr);
    ASSERT_TRUE(ended);

    attach(unheard);
    // The recorder is registered by now, so this resume delivers the result. The one after it must
    // add nothing, as the result has been told.
    ASSERT_EQ(0, mgr_->resumeTask(L"vaultine_group"));
    ASSERT_EQ(1u, recorder_.endedCount());
    EXPECT_EQ(param->localPath, recorder_.ended().front().localPath);
    EXPECT_EQ(0, recorder_.ended().front().errorCode);
    ASSERT_EQ(0, mgr_->resumeTask(L"vaultine_group"));
    EXPECT_EQ(1u, recorder_.endedCount());
}

// A path queued again while its first copy is on its way in starts over: the first copy is
// dropped without a result, and the file is stored once, from its new content.
TEST_F(AsyncTaskMgrTest, AGroupPathQueuedAgainWhileItIsCopiedIsStoredOnceFromItsNewContent) {
    // Holds the first copy at a fixed point, queues the same path again with new content, and then
    // lets the copy go on, so the overlap does not depend on timing.
    writeFile(local_->file("again.txt"), "first content");
    auto param = std::make_shared<st_AsyncUploadTaskParam>();
    param->localPath = windowsPath(local_->file("again.txt"));
    param->size = 13;
    // The first copy waits once its blob is written, until the path was queued again.
    struct Gate {
        std::mutex mutex;
        std::condition_variable cv;
        bool reached = false;
        bool open = false;
    };
    auto gate = std::make_shared<Gate>();
    tomrel::transferSteps().set([gate](const std::string& step) {
        if (step != "blob written") return;
        std::unique_lock<std::mutex> lock(gate->mutex);
        // Only the first copy waits; the second finds reached already set and passes straight
        // through.
        if (gate->reached) return;
        gate->reached = true;
        gate->cv.notify_all();
        gate->cv.wait(lock, [&] { return gate->open; });
    });
    ASSERT_EQ(0, mgr_->init());
    ASSERT_EQ(0, mgr_->addGroupUploads(L"vaultine_group", {param}));
    bool reached = false;
    {
        std::unique_lock<std::mutex> lock(gate->mutex);
        // Waits until the worker stands at the gate. The answer is kept instead of asserted here,
        // because the gate must be opened in either case.
        reached = gate->cv.wait_for(lock, kTimeout, [&] { return gate->reached; });
    }
    if (reached) {
        writeFile(local_->file("again.txt"), "second, longer content");
        param->size = 22;
        // Queued while the worker is held, so this call must return without waiting for the
        // running copy.
        EXPECT_EQ(0, mgr_->addGroupUploads(L"vaultine_group", {param}));
    }
    {
        std::lock_guard<std::mutex> lock(gate->mutex);
        // Opened even when the wait above failed: a worker left at the gate would keep the
        // contexts from shutting down.
        gate->open = true;
        gate->cv.notify_all();
    }
    ASSERT_TRUE(reached);
    ASSERT_TRUE(recorder_.waitFor([&] { return recorder_.endedCount() == 1; }));
    // Every worker has ended once the contexts are gone.
    detach();
    tomrel::transferSteps().set(nullptr);
    // Counted again after the workers have ended, so a late result of the dropped copy would be
    // noticed.
    ASSERT_EQ(1u, recorder_.ended().size());
    EXPECT_EQ(0, recorder_.ended().front().errorCode);
    const cloud::NodeRow stored = cloudFile(L"again.txt");
    // Version 1 with 22 bytes, the length of "second, longer content", shows that the 13 bytes of
    // the first copy never became a version; the single blob shows that its content was dropped
    // too.
    EXPECT_EQ(1, stored.version);
    EXPECT_EQ(22, stored.size);
    EXPECT_EQ(1u, blobFiles().size());
}

// Runs the calls that take a task id against an unknown one. They all have to answer -9301, and
// the output pointers must stay null.
TEST_F(AsyncTaskMgrTest, MissingTasksAnswerNoSuchTask) {
    const std::wstring id = L"no-such-task";
    std::shared_ptr<st_AsyncTransTaskNode> task;
    std::shared_ptr<st_AsyncTransCompleteNode> done;
    AsyncTaskMgr::ErrorList errors;
    PageParam all;
    all.limit = -1;
    const std::vector<std::pair<const char*, std::function<int()>>> calls = {
        {"getTask", [&] { return mgr_->getTask(id, task); }},
        {"pauseTask", [&] { return mgr_->pauseTask(id); }},
        {"resumeTask", [&] { return mgr_->resumeTask(id); }},
        {"deleteTask", [&] { return mgr_->deleteTask(id); }},
        {"getCompleteTask", [&] { return mgr_->getCompleteTask(id, done); }},
        {"deleteCompleteTask", [&] { return mgr_->deleteCompleteTask(id); }},
        {"getErrorList", [&] { return mgr_->getErrorList(id, errors, all); }},
        {"removeErrorNode", [&] { return mgr_->removeErrorNode(id, L"C:\\x"); }},
    };
    for (const auto& call : calls) {
        // The name is printed on a mismatch, as the loop gives the same line for all calls.
        EXPECT_EQ(-9301, call.second()) << call.first;
    }
    EXPECT_FALSE(task);
    EXPECT_FALSE(done);
}

// First uploads a folder with two files, then downloads it to a place where one name is taken. One
// failed file must not keep the other from arriving.
TEST_F(AsyncTaskMgrTest, FailedFilesOfAFolderTaskFormItsErrorList) {
    writeFile(local_->file("tree/one.txt"), "1");
    writeFile(local_->file("tree/sub/two.txt"), "22");
    ASSERT_EQ(0, mgr_->init());
    auto folder = folderUpload(local_->file("tree"), L"f-1");
    ASSERT_EQ(0, mgr_->startUploads({folder}, 1, context_->getId()));
    ASSERT_TRUE(recorder_.waitCommand(205, L"f-1"));
    // One byte in one.txt and two in two.txt make the total of 3.
    EXPECT_EQ(L"3", recorder_.commands(202, L"f-1").back().p3);
    // The size became known when the folder was listed (208), and an idle pool reports
    // its speeds (206).
    ASSERT_EQ(1u, recorder_.commands(208, L"f-1").size());
    EXPECT_EQ(L"3", recorder_.commands(208, L"f-1").front().p2);
    EXPECT_TRUE(recorder_.waitAnyCommand(206));

    // A download of that folder into a place that cannot hold it fails per file.
    cloud::NodeRow tree = cloudFile(L"tree");
    ASSERT_GT(tree.id, 0);
    // A file already stands where the download wants to put one.txt; the folder tree itself is
    // there too and must not be a hindrance.
    writeFile(local_->file("dl/tree/one.txt"), "in the way");
    auto param = std::make_shared<st_AsyncDownloadTaskParamEx>();
    param->fileId = tree.id;
    param->name = L"tree";
    param->fileType = 0;
    param->localDir = windowsPath(local_->file("dl"));
    param->group = L"f-2";
    ASSERT_EQ(0, mgr_->startDownloads({param}, 2, context_->getId()));
    // A task with a failed file ends with 204, not 205.
    ASSERT_TRUE(recorder_.waitCommand(204, L"f-2"));

    EXPECT_EQ(1, mgr_->getErrorCount(L"f-2"));
    AsyncTaskMgr::ErrorList errors;
    PageParam all;
    all.limit = -1;
    ASSERT_EQ(0, mgr_->getErrorList(L"f-2", errors, all));
    ASSERT_EQ(1u, errors.size());
    EXPECT_EQ(L"one.txt", errors.front()->name);
    // 183 is the Win32 code ERROR_ALREADY_EXISTS. The item keeps it, while the task as a whole has
    // status 16, failed.
    EXPECT_EQ(183, errors.front()->errorCode);
    EXPECT_EQ(16, errors.front()->task->status);
    // The file in the subfolder came through, and the one in the way still has its own content.
    EXPECT_EQ("22", readFile(local_->file("dl/tree/sub/two.txt")));
    EXPECT_EQ("in the way", readFile(local_->file("dl/tree/one.txt")));

    ASSERT_EQ(0, mgr_->removeErrorNode(L"f-2", errors.front()->path));
    EXPECT_EQ(0, mgr_->getErrorCount(L"f-2"));
}

// A kill while a folder was listed leaves the items listed so far, some of them done: the
// listing goes on after the restart without listing or copying any of them twice.
TEST_F(AsyncTaskMgrTest, AFolderListedHalfWayBeforeARestartListsNoFileTwice) {
    // The lengths of the three contents, 22, 20 and 14 bytes, are added up below.
    writeFile(local_->file("half/done.txt"), "stored before the kill");
    writeFile(local_->file("half/listed.txt"), "listed, never copied");
    writeFile(local_->file("half/later.txt"), "not listed yet");
    auto folder = folderUpload(local_->file("half"), L"h-1");
    // Queued without workers, so the folder is not listed before the rows below are in place.
    ASSERT_EQ(0, mgr_->startUploads({folder}, 1, context_->getId()));
    {
        auto store = openStore();
        cloud::NodeRow half;
        half.ownerId = account().id;
        half.name = L"half";
        ASSERT_EQ(cloud::kOk, cloud::NodeTable(store).createFolder(half, false));
        // Taken once createFolder is done and given up at the end of the block, before init()
        // starts the workers that use the cloud.
        cloud::CloudStore::Lock lock(*store);
        cloud::TaskTable table(lock.db(), account().id);
        for (const char* name : {"done.txt", "listed.txt"}) {
            cloud::ItemRow item;
            item.group = L"h-1";
            item.remoteParent = half.id;
            item.localPath = folder->localPath + L"\\" + utf8ToWide(name);
            item.name = utf8ToWide(name);
            item.size = static_cast<int64_t>(readFile(local_->file("half/") + name).size());
            // The rows are those of a half-finished listing: done.txt is stored already,
            // listed.txt still waits, and later.txt has no row yet.
            item.status = item.name == L"done.txt" ? cloud::kStatusDone : cloud::kStatusWaiting;
            ASSERT_EQ(cloud::kOk, table.insertItem(item));
        }
    }

    ASSERT_EQ(0, mgr_->init());
    ASSERT_TRUE(recorder_.waitCommand(205, L"h-1"));
    std::vector<std::wstring> copied;
    for (const Recorder::Ended& ended : recorder_.ended()) {
        EXPECT_EQ(0, ended.errorCode);
        copied.push_back(getFileName(ended.localPath));
    }
    std::sort(copied.begin(), copied.end());
    // done.txt is missing from the results because it was finished before, and listed.txt appears
    // once although the listing meets it again.
    EXPECT_EQ((std::vector<std::wstring>{L"later.txt", L"listed.txt"}), copied);
    const int64_t total = 22 + 20 + 14;
    // The size told with 208 covers the whole folder, 22 + 20 + 14 = 56, including the file that
    // was already done. It is told once.
    ASSERT_EQ(1u, recorder_.commands(208, L"h-1").size());
    EXPECT_EQ(std::to_wstring(total), recorder_.commands(208, L"h-1").front().p2);
    cloud::NodeRow half = cloudFile(L"half");
    ASSERT_GT(half.id, 0);
    cloud::NodeRow listed;
    ASSERT_EQ(cloud::kOk, cloud::NodeTable(openStore()).findChild(account().id, half.id,
                                                                  L"listed.txt", listed));
    // A second copy of listed.txt would have made version 2.
    EXPECT_EQ(1, listed.version);
}

// Leads a backup group through queueing, removal, copying and a failure. The group is paused
// before files are added and no worker runs yet, so the counts by status hold still while they are
// checked.
TEST_F(AsyncTaskMgrTest, BackupGroupQueuesReportsAndForgetsItsFiles) {
    writeFile(local_->file("b1.txt"), "backup one");
    writeFile(local_->file("b2.txt"), "backup two");
    ASSERT_EQ(0, mgr_->initGroup(L"vaultine_group", account().id, 64));
    ASSERT_EQ(0, mgr_->pauseTask(L"vaultine_group"));
    std::list<std::shared_ptr<st_AsyncUploadTaskParam>> params;
    // missing.txt is not created: it is accepted into the queue and fails when its turn to be
    // copied comes. The size 10 fits the other two, "backup one" and "backup two".
    for (const char* name : {"b1.txt", "b2.txt", "missing.txt"}) {
        auto param = std::make_shared<st_AsyncUploadTaskParam>();
        param->localPath = windowsPath(local_->file(name));
        param->size = 10;
        param->remoteParentId = 0;
        params.push_back(param);
    }
    ASSERT_EQ(0, mgr_->addGroupUploads(L"vaultine_group", params));
    EXPECT_EQ(3u, recorder_.batched());
    EXPECT_EQ(3, mgr_->getGroupTaskCount(L"vaultine_group", 1));
    // b1.txt is taken out while it waits, so two of the three items remain and it must not appear
    // in the cloud later.
    ASSERT_EQ(0, mgr_->deleteGroupTasks(L"vaultine_group", {params.front()->localPath}));
    EXPECT_EQ(2, mgr_->getGroupTaskCount(L"vaultine_group", 1));
    // The group is neither an upload nor a download task, so the count over both directions (1 + 2
    // = 3) leaves it out.
    EXPECT_EQ(0, mgr_->getTaskCount(3));

    ASSERT_EQ(0, mgr_->init());
    ASSERT_EQ(0, mgr_->resumeTask(L"vaultine_group"));
    // Two results: b2.txt stored and missing.txt failed. The failed one stays as an item with
    // status 16 until removeErrorNode takes it away.
    ASSERT_TRUE(recorder_.waitFor([&] { return recorder_.endedCount() == 2; }));
    EXPECT_EQ(1, mgr_->getGroupTaskCount(L"vaultine_group", 16));
    EXPECT_EQ(0, mgr_->getGroupTaskCount(L"vaultine_group", 1));
    EXPECT_EQ(10, cloudFile(L"b2.txt").size);
    EXPECT_EQ(-1, cloudFile(L"b1.txt").id);
    ASSERT_EQ(0,
              mgr_->removeErrorNode(L"vaultine_group", windowsPath(local_->file("missing.txt"))));
    EXPECT_EQ(0, mgr_->getGroupTaskCount(L"vaultine_group", 16));
    std::shared_ptr<st_AsyncTransTaskNode> group;
    // The group itself remains after its work is done, unlike an ordinary task, which leaves once
    // it has finished.
    EXPECT_EQ(0, mgr_->getTask(L"vaultine_group", group));
}

TEST_F(AsyncTaskMgrTest, AllTasksCallsActOnTheDirectionsOnly) {
    // No workers run before init: the tasks stay queued while they are listed.
    for (int i = 0; i < 3; ++i) {
        writeFile(local_->file("q" + std::to_string(i)), "queued");
        ASSERT_EQ(0, upload(local_->file("q" + std::to_string(i)), L"q-" + std::to_wstring(i)));
    }
    ASSERT_EQ(0, mgr_->initGroup(L"vaultine_group", account().id, 64));
    EXPECT_EQ(3, mgr_->getTaskCount(3));
    EXPECT_EQ(0, mgr_->getTaskCount(2));

    AsyncTaskMgr::TaskList page;
    PageParam second;
    // Offset 1 and limit 1 skip q-0 and stop before q-2, so the page holds q-1 alone and shows
    // that the list is in queueing order.
    second.offset = 1;
    second.limit = 1;
    ASSERT_EQ(0, mgr_->getTaskList(3, page, second));
    ASSERT_EQ(1u, page.size());
    EXPECT_EQ(L"q-1", page.front()->group);
    EXPECT_EQ(1, page.front()->type);
    EXPECT_EQ(context_->getId(), page.front()->userId);
    EXPECT_EQ(1, page.front()->userType);

    // Direction 3 covers uploads and downloads. The three tasks are paused, with one 203 each,
    // while the backup group keeps status 1.
    ASSERT_EQ(0, mgr_->pauseAllTasks(3));
    std::shared_ptr<st_AsyncTransTaskNode> task;
    for (const wchar_t* id : {L"q-0", L"q-1", L"q-2"}) {
        ASSERT_EQ(0, mgr_->getTask(id, task));
        EXPECT_EQ(8, task->status) << id;
        EXPECT_EQ(1, recorder_.commands(203, id).size()) << id;
    }
    ASSERT_EQ(0, mgr_->getTask(L"vaultine_group", task));
    EXPECT_EQ(1, task->status);

    ASSERT_EQ(0, mgr_->resumeAllTasks(3));
    ASSERT_EQ(0, mgr_->getTask(L"q-2", task));
    // Back to waiting rather than running, since there are no workers to take it.
    EXPECT_EQ(1, task->status);
    ASSERT_EQ(0, mgr_->deleteAllTasks(3));
    EXPECT_EQ(0, mgr_->getTaskCount(3));
    // Deleting all tasks of both directions leaves the group in place, too.
    EXPECT_EQ(0, mgr_->getTask(L"vaultine_group", task));
}

// Fills the completed list directly, without transfers, so the order depends on the adding alone.
TEST_F(AsyncTaskMgrTest, CompletedListPagesNewestFirstAndClears) {
    for (int i = 0; i < 3; ++i) {
        auto node = std::make_shared<st_AsyncTransCompleteNode>();
        node->group = L"c-" + std::to_wstring(i);
        node->name = L"n" + std::to_wstring(i);
        node->type = 1;
        ASSERT_EQ(0, mgr_->addCompleteTask(node));
    }
    // A null node is refused with -1000 and adds nothing, as the pages below show.
    EXPECT_EQ(-1000, mgr_->addCompleteTask(nullptr));
    AsyncTaskMgr::CompleteList page;
    PageParam first;
    first.limit = 2;
    ASSERT_EQ(0, mgr_->getCompleteList(page, first));
    // The newest come first, c-2, c-1, c-0, and the limit cuts the page after c-1.
    ASSERT_EQ(2u, page.size());
    EXPECT_EQ(L"c-2", page.front()->group);
    ASSERT_EQ(0, mgr_->deleteCompleteTask(L"c-2"));
    // Emptied before the next call, so an entry of the earlier page cannot pass for a result of
    // the new one.
    page.clear();
    ASSERT_EQ(0, mgr_->getCompleteList(page, first));
    EXPECT_EQ(L"c-1", page.front()->group);
    ASSERT_EQ(0, mgr_->clearCompleteTasks());
    page.clear();
    ASSERT_EQ(0, mgr_->getCompleteList(page, first));
    EXPECT_TRUE(page.empty());
}

}  // namespace
}  // namespace tomrel::testing
