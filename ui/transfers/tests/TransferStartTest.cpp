/*
 * Checks how uploads and downloads get started, from the name checks and the question about
 * clashing names to the queued records and the page's rows. startDownload() and startUpload()
 * return before the work is finished, so tests pump the interface thread until the rows or the
 * badge show the result. What was queued is then read from the signed-in user's task manager.
 * Paths under home() are the same files the code sees below C:\, which lets a test create a clash
 * on disk.
 */
#include "ui/transfers/TransferStart.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <thread>

#include "platform/tomrel/tests/FileTreeFixture.h"
#include "ui/transfers/tests/PageFixture.h"

namespace Orvane::testing {
namespace {

// HOME must be set, because a std::string can't be built from a null pointer.
std::string home() { return std::getenv("HOME"); }

// Starts against the embedded cloud: the records land in the signed-in user's real
// transfer manager (its workers are not started, so the tasks wait).
class TransferStartTest : public PageFixtureOn<tomrel::testing::FileTreeFixture> {
protected:
    // The base has to sign the user in first; only then is there a context to give the page. Page
    // and starts then share one task manager.
    void SetUp() override {
        tomrel::testing::FileTreeFixture::SetUp();
        pageContext_ = ctx();
    }
    void TearDown() override {
        page_.reset();
        window_.reset();
        tomrel::testing::FileTreeFixture::TearDown();
    }

    // Builds a cloud entry as the file list would hand it over. Type 1 is a file and 0 a folder;
    // the context decides whose task manager takes the record.
    UIFileNode cloudNode(int64_t id, const std::wstring& name, int type = 1, int64_t size = 3) {
        UIFileNode node;
        node.fileData.id = id;
        node.fileData.name = name;
        node.fileData.type = type;
        node.fileData.size = size;
        node.userContext = ctx();
        return node;
    }
    // The handed-over start, its loading frame and the rows it hands back.
    void pumpUntil(const std::function<bool()>& done) {
        // The deadline turns a start that never finishes into a failure instead of a hang. The
        // short sleep, taken only when no message was waiting, leaves time to the worker threads.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (!done() && std::chrono::steady_clock::now() < deadline) {
            if (driver_.Pump() == 0) std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        ASSERT_TRUE(done());
    }
    // Reads the list anew on each call, with a limit far above what a test queues, so no record is
    // cut off.
    AsyncTaskMgr::TaskList queued() {
        AsyncTaskMgr::TaskList tasks;
        PageParam page;
        page.limit = 1000;
        ctx()->getAsyncTaskMgr()->getTaskList(3, tasks, page);
        return tasks;
    }
    std::vector<std::wstring> queuedNames() {
        std::vector<std::wstring> names;
        for (const auto& task : queued()) names.push_back(task->name);
        return names;
    }
};

struct ClashCase {
    const char* existing;  // files of the target folder, separated by "|"
    const wchar_t* name;
    const wchar_t* chosen;
};

TEST_F(TransferStartTest, AClashingNameGetsTheFirstFreeNumberBeforeItsLastExtension) {
    // The number goes before the last extension only, so x.tar.gz becomes x.tar (2).gz, and at the
    // end when there is none. Counting starts at 2 and skips taken numbers. The comparison ignores
    // case, as A.TXT blocks a.txt.
    const ClashCase cases[] = {
        {"a.txt|a (2).txt", L"a.txt", L"a (3).txt"},
        {"archive", L"archive", L"archive (2)"},
        {"x.tar.gz", L"x.tar.gz", L"x.tar (2).gz"},
        {"A.TXT", L"a.txt", L"a (2).txt"},
    };
    int folder = 0;
    for (const ClashCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A folder of its own for each case, so files of one case can't take names in the next.
        const std::string dir = home() + "/clash" + std::to_string(++folder);
        std::string names = c.existing;
        // Splits at each bar: in the first case the bar is at 5, so the next name starts at 6.
        // With no bar left, substr() takes the rest and the position becomes npos, which ends the
        // loop.
        for (size_t at = 0; at != std::string::npos;) {
            const size_t bar = names.find('|', at);
            orvane::testing::writeFile(dir + "/" + names.substr(at, bar - at), "x");
            at = bar == std::string::npos ? bar : bar + 1;
        }
        const std::wstring windowsDir = L"C:\\clash" + std::to_wstring(folder);
        EXPECT_EQ(c.chosen, clashFreeName(windowsDir, c.name, {}));
    }
    // Names taken by the same batch count as well.
    EXPECT_EQ(L"b (3).txt", clashFreeName(L"C:\\clash1", L"b.txt", {L"b (2).txt"}));
}

TEST_F(TransferStartTest, OneQuestionCoversTheBatchAndOnlyTheClashingNodeIsRenamed) {
    orvane::testing::writeFile(home() + "/dl/two.txt", "x");
    const int64_t one = file(0, L"one.txt");
    const int64_t two = file(0, L"two.txt");
    const int64_t three = file(0, L"three.txt");
    open();
    page_->init();
    // A single answer is set up for three nodes, of which only two.txt exists in the target
    // folder.
    driver_.AnswerNextModal(L"OrvaneNoticeMsgFrame", DuiLib::CUITestDriver::ClickControl(L"btn_ok"));
    EXPECT_EQ(0, startDownload({cloudNode(one, L"one.txt"), cloudNode(two, L"two.txt"), cloudNode(three, L"three.txt")},
                               L"C:\\dl", false));
    pumpUntil([&] { return running()->GetCount() == 3; });
    EXPECT_EQ((std::vector<std::wstring>{L"one.txt", L"two (2).txt", L"three.txt"}), queuedNames());
    for (const auto& task : queued()) {
        EXPECT_EQ(2, task->type);
        EXPECT_EQ(L"C:\\dl", task->parent);
    }
    // The renamed record must still point at its own cloud file. The temporary list lives until
    // the end of the statement, so the iterator into it stays valid.
    EXPECT_EQ(std::to_wstring(two), (*std::next(queued().begin()))->source);
    EXPECT_EQ(L"two (2).txt", rowText(1, L"transTask_item_name"));
    EXPECT_EQ(3, page_->getTaskCount());
}

// Cancelling drops the whole batch, including one.txt, which has no clash. The result is still 0,
// so the return value does not tell a cancelled start from a real one.
TEST_F(TransferStartTest, CancellingTheQuestionStartsNothing) {
    orvane::testing::writeFile(home() + "/dl/two.txt", "x");
    open();
    driver_.AnswerNextModal(L"OrvaneNoticeMsgFrame", DuiLib::CUITestDriver::ClickControl(L"btn_cancel"));
    EXPECT_EQ(0, startDownload({cloudNode(file(0, L"one.txt"), L"one.txt"), cloudNode(file(0, L"two.txt"), L"two.txt")},
                               L"C:\\dl", false));
    // Lets any work that was handed over run, so that the empty queue means something.
    driver_.Pump();
    EXPECT_TRUE(queued().empty());
}

// The files come from different cloud folders but would land in the same one. The clash lies
// within the batch, not on disk, and still raises the question.
TEST_F(TransferStartTest, TwoNodesOfOneNameInABatchNeverWriteOneFile) {
    const int64_t first = folder(0, L"first");
    const int64_t second = folder(0, L"second");
    const int64_t a1 = file(first, L"a.txt");
    const int64_t a2 = file(second, L"a.txt");
    open();
    driver_.AnswerNextModal(L"OrvaneNoticeMsgFrame", DuiLib::CUITestDriver::ClickControl(L"btn_ok"));
    EXPECT_EQ(0, startDownload({cloudNode(a1, L"a.txt"), cloudNode(a2, L"a.txt")}, L"C:\\empty", false));
    // Waits for the badge as well as the records, because the page learns of them in a separate
    // step.
    pumpUntil([&] { return queued().size() == 2 && page_->getTaskCount() == 2; });
    EXPECT_EQ((std::vector<std::wstring>{L"a.txt", L"a (2).txt"}), queuedNames());
}

TEST_F(TransferStartTest, ACloudNameThatTriesToLeaveTheFolderIsRefusedBeforeItIsQueued) {
    const int64_t safe = file(0, L"safe.txt");
    open();
    std::list<UIFileNode> nodes;
    // Each node carries the id of an existing file, so a refusal can only be due to its name. The
    // eighth node, added last, must still get through.
    for (const wchar_t* name : {L"..", L".", L"..\\..\\evil.txt", L"sub/evil.txt", L"C:evil.txt", L"D:\\evil.txt", L""}) {
        nodes.push_back(cloudNode(safe, name));
    }
    nodes.push_back(cloudNode(safe, L"safe.txt"));
    EXPECT_EQ(0, startDownload(nodes, L"C:\\dl", false));
    pumpUntil([&] { return page_->getTaskCount() == 1; });
    EXPECT_EQ((std::vector<std::wstring>{L"safe.txt"}), queuedNames());
    for (const wchar_t* name : {L"..", L"a\\b", L"a/b", L"C:", L""}) EXPECT_FALSE(isSafeDownloadName(name)) << name;
    // Dots alone are no reason to refuse: only the exact names for the current and the parent
    // folder are, while three dots or dots inside a name pass.
    for (const wchar_t* name : {L"a..b", L"...", L".hidden", L"x.tar.gz"}) EXPECT_TRUE(isSafeDownloadName(name)) << name;
}

// A folder makes one record of kind 0, and the file inside it gets none of its own at this point.
TEST_F(TransferStartTest, UploadsQueueOneRecordPerPathAndOpenAfterDownloadsAreRemembered) {
    orvane::testing::writeFile(home() + "/up/report.txt", "12345");
    orvane::testing::writeFile(home() + "/up/tree/in.txt", "1");
    const int64_t target = folder(0, L"target");
    open();
    page_->init();
    UIFileNode into = cloudNode(target, L"target", 0);
    EXPECT_EQ(0, startUpload({L"C:\\up\\report.txt", L"C:\\up\\tree"}, into));
    pumpUntil([&] { return running()->GetCount() == 2; });
    auto tasks = queued();
    ASSERT_EQ(2u, tasks.size());
    EXPECT_EQ(L"report.txt", tasks.front()->name);
    EXPECT_EQ(1, tasks.front()->fileType);
    // The size is read from disk: the file holds five characters.
    EXPECT_EQ(5, tasks.front()->size);
    EXPECT_EQ(std::to_wstring(target), tasks.front()->parent);
    EXPECT_EQ(L"tree", tasks.back()->name);
    EXPECT_EQ(0, tasks.back()->fileType);
    EXPECT_EQ(1, row(0)->data().node.userType);
    EXPECT_EQ(2, page_->getTaskCount());

    EXPECT_EQ(0, startDownload({cloudNode(file(0, L"open.txt"), L"open.txt")}, L"C:\\cache", true));
    pumpUntil([&] { return running()->GetCount() == 3; });
    // The wish to open the file is kept under the task's id, which exists only after queueing, so
    // the row is awaited first.
    EXPECT_TRUE(page_->isOpenAfterDownload(row(2)->data().node.group));
}

// The results differ by cause: -1000 when no page is open, -1 when the task is run without a page
// or a user context, and 0 for an empty upload, which is no error.
TEST_F(TransferStartTest, WithoutThePageOrAnythingToDoNothingStarts) {
    EXPECT_EQ(-1000, startDownload({cloudNode(5, L"x.txt")}, L"C:\\dl", false));
    open();
    EXPECT_EQ(0, startUpload({}, cloudNode(0, L"root", 0)));
    driver_.Pump();
    UIFileNode noSpace = cloudNode(0, L"root", 0);
    noSpace.userContext = nullptr;
    EXPECT_EQ(-1, runUploadTask(page_.get(), {L"C:\\up\\x.txt"}, noSpace));
    EXPECT_EQ(-1, runUploadTask(nullptr, {L"C:\\up\\x.txt"}, cloudNode(0, L"root", 0)));
    EXPECT_TRUE(queued().empty());
}

TEST_F(TransferStartTest, AFullRunningPageTakesNoNewRowButTheBadgeStillRises) {
    orvane::testing::writeFile(home() + "/up/a.txt", "a");
    orvane::testing::writeFile(home() + "/up/b.txt", "b");
    for (int i = 0; i < 100; ++i) ctx_.tasks.add(L"t" + std::to_wstring(i));
    // The page shows the fake manager with its 100 tasks while the uploads go to the signed-in
    // user's. It must be set before open(), which uses it.
    pageContext_ = &ctx_;
    open();
    page_->init();
    ASSERT_EQ(100, running()->GetCount());
    EXPECT_EQ(0, startUpload({L"C:\\up\\a.txt", L"C:\\up\\b.txt"}, cloudNode(0, L"root", 0)));
    // 100 listed tasks and 2 new ones make 102 on the badge, while the list stays at its limit of
    // 100 rows.
    pumpUntil([&] { return page_->getTaskCount() == 102; });
    EXPECT_EQ(100, running()->GetCount());
    EXPECT_EQ(2u, queued().size());
}

}  // namespace
}  // namespace Orvane::testing
