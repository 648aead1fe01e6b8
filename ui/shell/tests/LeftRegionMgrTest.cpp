// The left navigation: page visits over the shipped main window skin, the coalescing of
// folder changes (by table, and through the worker stepped on a virtual clock), the
// broadcasts and the account settings page.
#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <cstdlib>
#include <mutex>
#include <thread>

#include "platform/duilib/UIOption.h"
#include "platform/duilib/UITabLayout.h"
#include "platform/duilib/UITestDriver.h"
#include "platform/win32/Launcher.h"
#include "platform/win32/Locale.h"
#include "platform/win32/Messages.h"
#include "platform/win32/Time.h"
#include "testing/InstallFolder.h"
#include "ui/shell/LeftRegionMgrImpl.h"
#include "ui/shell/RefreshCoalescer.h"
#include "ui/shell/tests/ShellFakes.h"

using namespace Orvane;
using Orvane::testing::FakePages;
using ::testing::_;
using ::testing::InSequence;
using ::testing::Return;

namespace {

// The coalescer by table: each step queues requests (page, owner, folder) at a time and
// runs one pass then; the dispatches of that pass are compared.
struct Step {
    // Virtual time of the pass in milliseconds. A waiting request goes out once more than its
    // delay has passed since it was queued, so a pass at exactly that time still holds it back.
    uint64_t now;
    // May be empty: such a pass still matters, because it can dispatch the request that is already
    // waiting.
    std::vector<RefreshRequest> taken;
    std::vector<int64_t> dispatchedFolders;
};

// Returns the folders that the pass dispatched, in dispatch order, and leaves
// step.dispatchedFolders to the caller. Tests that only want to bring the coalescer into a state
// pass an empty list there and drop the result.
std::vector<int64_t> runPass(RefreshCoalescer& coalescer, const Step& step) {
    std::vector<int64_t> folders;
    coalescer.pass(step.taken, step.now,
                   [&](const RefreshRequest& r) { folders.push_back(r.dirId); });
    return folders;
}

// Page 0 and owner 1 are fixed, so two of these requests differ in nothing but folder and time.
// The same folder at a later time still counts as a repeat, which shows that the time takes no
// part in the comparison.
RefreshRequest folder(int64_t dirId, uint64_t at) { return RefreshRequest{0, 1, dirId, at}; }

}  // namespace

// One coalescer lives through all the steps, so each row depends on the state the rows before it
// left. The last rows show the strict limit: folder 6 was queued at 60000 with a delay of 9000, so
// the pass at 69000 dispatches nothing and the one at 69001 does.
TEST(RefreshCoalescerTest, ARequestWaitsOutItsDelayAndIsDispatchedOnce) {
    RefreshCoalescer coalescer;
    const std::vector<Step> steps = {
        // The first request dispatches the empty start request (folder -1) and waits a pass.
        {1000, {folder(5, 1000)}, {-1}},
        {1500, {}, {5}},
        // Dispatched: a repeat only lengthens the delay.
        {2000, {folder(5, 2000)}, {}},
        {60000, {}, {}},
        // Another folder becomes current; the old one was dispatched already.
        {60000, {folder(6, 60000)}, {}},
        // Two repeats add 6 s to the 3 s the delay kept: it goes once 9 s have passed.
        {60100, {folder(6, 60100), folder(6, 60100)}, {}},
        {69000, {}, {}},
        {69001, {}, {6}},
    };
    for (size_t i = 0; i < steps.size(); ++i) {
        EXPECT_EQ(steps[i].dispatchedFolders, runPass(coalescer, steps[i])) << "step " << i;
    }
}

// The burst holds eleven requests: the first one starts the wait and the ten that follow are
// repeats worth 3000 ms each, which gives 30000.
TEST(RefreshCoalescerTest, TenRepeatsRaiseTheDelayToThirtySecondsAndNoFurther) {
    RefreshCoalescer coalescer;
    std::vector<RefreshRequest> burst(1, folder(5, 0));
    for (int i = 0; i < 10; ++i) burst.push_back(folder(5, 0));
    runPass(coalescer, {0, burst, {}});
    EXPECT_EQ(30000u, coalescer.delayMs());
    // These repeats carry the time 100, yet the request still goes at 30001 and not at 30101. The
    // wait is measured from the first request, so steady repeats cannot put a refresh off for
    // ever.
    runPass(coalescer, {100, {folder(5, 100), folder(5, 100)}, {}});
    EXPECT_EQ(30000u, coalescer.delayMs());
    EXPECT_EQ(std::vector<int64_t>{}, runPass(coalescer, {30000, {}, {}}));
    EXPECT_EQ(std::vector<int64_t>{5}, runPass(coalescer, {30001, {}, {}}));
    // Dispatching clears the delay, so the next different folder does not inherit the 30 seconds.
    EXPECT_EQ(0u, coalescer.delayMs());
}

TEST(RefreshCoalescerTest, ADifferentRequestFirstDispatchesTheWaitingOne) {
    RefreshCoalescer coalescer;
    runPass(coalescer, {0, {folder(5, 0)}, {}});
    // The virtual time stays at 0, so no delay can have run out. Folder 5 goes because 7 replaces
    // it, and 7 goes because 8 replaces it within the same pass. Just one request can wait at a
    // time, and replacing it must not lose it.
    EXPECT_EQ((std::vector<int64_t>{5, 7}),
              runPass(coalescer, {0, {folder(7, 0), folder(8, 0)}, {}}));
    EXPECT_EQ(8, coalescer.current().dirId);
    EXPECT_FALSE(coalescer.dispatched());
}

namespace {

// Lets the worker run one pass at a time; each wait moves the virtual clock by 500 ms.
class SteppingPacer : public WorkerPacer {
public:
    explicit SteppingPacer(win32::ManualClock& clock) : clock_(clock) {}

    // Called on the worker's thread. Returning false tells the worker to end.
    bool waitNextPass() override {
        std::unique_lock<std::mutex> lock(mutex_);
        ++waits_;
        // Wakes a test thread in waitFirstPass or step, which share this condition variable with
        // the worker. That is why notify_all is used and each wait checks its own predicate.
        cv_.notify_all();
        cv_.wait(lock, [this] { return stopped_ || released_ >= waits_; });
        // Tested before the clock is moved, so a stop wins over a release that is still pending
        // and no further pass runs.
        if (stopped_) return false;
        clock_.advanceMs(kPassIntervalMs);
        return true;
    }
    // The flag is never cleared, so a worker that arrives only after the stop still gets false and
    // does not park.
    void stop() override {
        std::lock_guard<std::mutex> lock(mutex_);
        stopped_ = true;
        cv_.notify_all();
    }
    // Waits until the worker has finished its first pass.
    void waitFirstPass() {
        std::unique_lock<std::mutex> lock(mutex_);
        cv_.wait(lock, [this] { return waits_ >= 1; });
    }
    // Lets the next pass run without waiting for it.
    void release() {
        std::lock_guard<std::mutex> lock(mutex_);
        released_ = waits_;
        cv_.notify_all();
    }
    // Runs that many more passes, each to its end.
    void step(int passes = 1) {
        for (int i = 0; i < passes; ++i) {
            std::unique_lock<std::mutex> lock(mutex_);
            // Read under the lock while the worker is parked, so the target is the arrival that
            // ends the released pass. Call waitFirstPass before this: if the worker has not
            // arrived yet, the first step is used up by its first pass and the clock does not
            // move.
            const int target = waits_ + 1;
            released_ = waits_;
            cv_.notify_all();
            cv_.wait(lock, [&] { return waits_ >= target; });
        }
    }

private:
    win32::ManualClock& clock_;
    // Guards the two counters and the stop flag, which both threads use.
    std::mutex mutex_;
    std::condition_variable cv_;
    int waits_ = 0;
    int released_ = 0;
    bool stopped_ = false;
};

// Hands out the mocked pages and records the commands as text. The manager calls notify from its
// worker thread, so the list has its own lock. The pages are held by reference and must outlive
// this object.
class FakeNavigationServices : public NavigationServices {
public:
    explicit FakeNavigationServices(FakePages& pages) : pages_(pages) {}

    MyFileMgr* myFile() override { return &pages_.myFile; }
    Share2MeMgr* share2Me() override { return &pages_.share2Me; }
    MyShareMgr* myShare() override { return &pages_.myShare; }
    TeamSpaceMgr* teamSpace() override { return &pages_.teamSpace; }
    TransTaskMgr* transTask() override { return &pages_.transTask; }
    FullBackUpMgr* fullBackup() override { return &pages_.fullBackup; }
    void notify(NotifyCommand& command) override {
        // Runs before the lock is taken, because the hook may block for long and commands() must
        // stay usable meanwhile.
        if (onNotify) onNotify();
        std::lock_guard<std::mutex> lock(mutex_);
        // Code 118 is written as its four parameters with spaces between them. An empty p3 leaves
        // a trailing blank, so a refresh of page 0, owner 7, folder 42 reads "0 7 42 ". Other
        // codes are kept by number, so that an unexpected command still shows up in a comparison.
        commands_.push_back(command.code == 118 ? command.p0 + L" " + command.p1 + L" " +
                                                      command.p2 + L" " + command.p3
                                                : L"code " + std::to_wstring(command.code));
    }
    // Returns a copy made under the lock, so the caller can compare it while the worker goes on.
    std::vector<std::wstring> commands() {
        std::lock_guard<std::mutex> lock(mutex_);
        return commands_;
    }
    // Set it before the first queueRefresh that is accepted, since that call starts the worker
    // that reads it without a lock.
    std::function<void()> onNotify;

private:
    FakePages& pages_;
    std::mutex mutex_;
    std::vector<std::wstring> commands_;
};

class LeftRegionTest : public ::testing::Test {
protected:
    LeftRegionTest() {
        win32::setUserDefaultUILanguage(2057);
        DuiLib::CPaintManagerUI::SetInstancePath(install_.windowsPath().c_str());
        // Installed before the manager exists, so request times and passes are measured on the
        // clock that the pacer moves.
        win32::setClock(&clock_);
        window_ = driver_.BuildWindow(L"mainFrame.xml", L"TestMainFrame", L"skin\\en\\");
        auto services = std::make_unique<FakeNavigationServices>(pages_);
        // The raw pointers are kept because ownership moves into the manager. They are valid only
        // until nav_ is reset.
        services_ = services.get();
        auto pacer = std::make_unique<SteppingPacer>(clock_);
        pacer_ = pacer.get();
        nav_ =
            std::make_unique<LeftRegionMgrImpl>(manager(), std::move(services), std::move(pacer));
    }
    ~LeftRegionTest() override {
        // The manager goes first: its worker may still use the clock, the pages and the window.
        nav_.reset();
        win32::resetClock();
    }

    DuiLib::CPaintManagerUI* manager() { return window_->GetPaintManager(); }
    DuiLib::CControlUI* find(const wchar_t* name) { return manager()->FindControl(name); }
    // The cast is unchecked, so the skin must hold a tab layout named tb_listView.
    int selectedTab() {
        return static_cast<DuiLib::CTabLayoutUI*>(find(L"tb_listView"))->GetCurSel();
    }
    // The key is the control name without its leftRegion_ prefix, an underscore and the event, as
    // in "share2Me_selectchanged". The notification itself is left at its defaults.
    void visit(const wchar_t* key) {
        DuiLib::TNotifyUI msg;
        nav_->executeFunc(key, msg);
    }

    orvane::testing::InstallFolder install_;
    win32::ManualClock clock_;
    DuiLib::CUITestDriver driver_;
    std::unique_ptr<DuiLib::CTestSkinWindow> window_;
    FakePages pages_;
    FakeNavigationServices* services_ = nullptr;
    SteppingPacer* pacer_ = nullptr;
    std::unique_ptr<LeftRegionMgrImpl> nav_;
};

}  // namespace

TEST_F(LeftRegionTest, EachPageIsInitialisedOnItsFirstVisitAndRefreshedAsItNeedsLater) {
    {
        // The sequence spans both rounds of visits. The six init calls belong to the first round
        // and the rest to the second, where the transfer list is initialised again and the backup
        // page gets no call.
        InSequence order;
        EXPECT_CALL(pages_.myFile, init());
        EXPECT_CALL(pages_.share2Me, init());
        EXPECT_CALL(pages_.myShare, init());
        EXPECT_CALL(pages_.teamSpace, init());
        EXPECT_CALL(pages_.transTask, init());
        EXPECT_CALL(pages_.fullBackup, init());
        EXPECT_CALL(pages_.myFile, focusList());
        EXPECT_CALL(pages_.share2Me, focusList());
        EXPECT_CALL(pages_.myShare, refreshCurList());
        EXPECT_CALL(pages_.teamSpace, focusList());
        EXPECT_CALL(pages_.transTask, init());
    }
    // No folder change was queued, so no page is marked and a later visit has no reason to reload
    // the folder.
    EXPECT_CALL(pages_.myFile, refreshCurDir()).Times(0);
    const wchar_t* const keys[] = {L"myFile_selectchanged",        L"share2Me_selectchanged",
                                   L"myShare_selectchanged",       L"teamSpace_selectchanged",
                                   L"transfersList_selectchanged", L"backup_selectchanged",
                                   L"other_selectchanged"};
    nav_->init();
    // Starts at 1 because init() has already visited page 0.
    for (int page = 1; page < 7; ++page) {
        visit(keys[page]);
        EXPECT_EQ(page, nav_->getCurPage());
        EXPECT_EQ(page, selectedTab());
        EXPECT_TRUE(nav_->isPageLoaded(page));
    }
    for (int page = 0; page < 7; ++page) visit(keys[page]);
    EXPECT_FALSE(find(L"msgFrame")->IsVisible());
    EXPECT_TRUE(find(L"mainFrame")->IsVisible());
}

TEST_F(LeftRegionTest, AVisitLeavesTheMessageCentreAndUnknownKeysDoNothing) {
    // Puts the window into the state it has while the message centre is open, with the two frames
    // swapped.
    find(L"mainFrame")->SetVisible(false);
    find(L"msgFrame")->SetVisible(true);
    visit(L"share2Me_selectchanged");
    EXPECT_TRUE(find(L"mainFrame")->IsVisible());
    EXPECT_FALSE(find(L"msgFrame")->IsVisible());
    // Neither key is known: the first has the wrong event, the second still carries the option's
    // prefix. The current page must stay where the visit above left it.
    visit(L"share2Me_click");
    visit(L"leftRegion_myShare_selectchanged");
    EXPECT_EQ(LeftRegionMgr::kShare2Me, nav_->getCurPage());
}

// This window has a msgFrame but neither the mainFrame nor the tab layout. The local manager
// shares the mocked pages with the fixture's own, which is never initialised here, so a call to
// init on my files could come only from the local one.
TEST_F(LeftRegionTest, WithoutThePageAreaNothingIsVisited) {
    auto bare = driver_.BuildWindow(
        LR"(<Window size="200,100"><VerticalLayout name="msgFrame"/></Window>)");
    LeftRegionMgrImpl nav(bare->GetPaintManager(), std::make_unique<FakeNavigationServices>(pages_),
                          std::make_unique<SteppingPacer>(clock_));
    EXPECT_CALL(pages_.myFile, init()).Times(0);
    nav.init();
    EXPECT_FALSE(nav.isPageLoaded(LeftRegionMgr::kMyFiles));
}

TEST_F(LeftRegionTest, GotoPageVisitsAFolderPageAndSelectsItsOptionQuietly) {
    // My shares is not a page that gotoPage visits, so the call leaves it unloaded.
    nav_->gotoPage(LeftRegionMgr::kMyShares);
    EXPECT_FALSE(nav_->isPageLoaded(LeftRegionMgr::kMyShares));
    // Exactly one init, and no notification from the option below: selecting the option must not
    // set off a second visit through the usual event path.
    EXPECT_CALL(pages_.teamSpace, init()).Times(1);
    nav_->gotoPage(LeftRegionMgr::kTeamSpaces);
    EXPECT_EQ(LeftRegionMgr::kTeamSpaces, nav_->getCurPage());
    EXPECT_TRUE(static_cast<DuiLib::COptionUI*>(find(L"leftRegion_teamSpace"))->IsSelected());
    EXPECT_FALSE(static_cast<DuiLib::COptionUI*>(find(L"leftRegion_myFile"))->IsSelected());
    EXPECT_EQ(std::wstring(), window_->NotificationTypes(L"leftRegion_teamSpace").GetData());
}

TEST_F(LeftRegionTest, AChangeOnTheVisiblePageBecomesOneRefreshCommandPerBurst) {
    nav_->init();
    // The first argument is a user type, not a page. The tests here show 0, 1 and 3 leading to my
    // files (page 0), 2 to the team spaces (page 3) and 4 to shared with me (page 1). Types 1 and
    // 3 therefore merge into one request.
    nav_->queueRefresh(1, 7, 42);
    for (int i = 0; i < 3; ++i)
        nav_->queueRefresh(3, 7, 42);  // user types 1 and 3 are my files too
    pacer_->waitFirstPass();
    // Three repeats: a 9 s delay, counted from the first request's queueing.
    pacer_->step(18);
    // 18 passes of 500 ms make exactly 9000 ms, which is not yet more than the delay; the next
    // pass, at 9500, sends the command. The empty list also shows that the coalescer's start
    // request, dispatched in the first pass, does not become a command.
    EXPECT_TRUE(services_->commands().empty());
    pacer_->step();
    EXPECT_EQ(std::vector<std::wstring>{L"0 7 42 "}, services_->commands());
    // Repeats of a dispatched request are not dispatched again.
    nav_->queueRefresh(1, 7, 42);
    // 100 passes are 50 seconds, longer than the largest delay of 30, so a second command would
    // have shown by now.
    pacer_->step(100);
    EXPECT_EQ(1u, services_->commands().size());
}

TEST_F(LeftRegionTest, AChangeOfAHiddenPagesFolderMarksItAndItsNextVisitRefreshesOnce) {
    nav_->init();
    visit(L"teamSpace_selectchanged");
    // A hidden page is asked whether it shows the changed folder and is marked if it does. The
    // visible page is not asked, because its change goes out as a command.
    EXPECT_CALL(pages_.myFile, isCurDir(7, 42)).WillOnce(Return(true));
    EXPECT_CALL(pages_.teamSpace, isCurDir(_, _)).Times(0);
    nav_->queueRefresh(0, 7, 42);
    pacer_->waitFirstPass();
    pacer_->step();
    EXPECT_TRUE(nav_->isPageMarked(LeftRegionMgr::kMyFiles));
    // A change for the visible team-space page is a command, whatever its folder.
    nav_->queueRefresh(2, 9, 1);
    pacer_->step(2);
    EXPECT_EQ(std::vector<std::wstring>{L"3 9 1 "}, services_->commands());
    {
        InSequence order;
        EXPECT_CALL(pages_.myFile, focusList());
        EXPECT_CALL(pages_.myFile, refreshCurDir());
        EXPECT_CALL(pages_.myFile, focusList());
    }
    visit(L"myFile_selectchanged");
    // The visit used up the mark, so the second visit below only focuses the list.
    EXPECT_FALSE(nav_->isPageMarked(LeftRegionMgr::kMyFiles));
    visit(L"myFile_selectchanged");
}

TEST_F(LeftRegionTest, RequestsForPagesNeverVisitedOrWhileSuspendedAreDropped) {
    nav_->init();
    nav_->queueRefresh(4, 1, 2);  // shared with me, never visited
    nav_->queueRefresh(2, 1, 2);  // team spaces, never visited
    // The worker is started by the first request that is accepted, which makes workerStarted() a
    // direct sign that the requests above were dropped at once.
    EXPECT_FALSE(nav_->workerStarted());
    nav_->setSuspend(true);
    EXPECT_TRUE(nav_->isSuspended());
    nav_->queueRefresh(0, 1, 2);
    EXPECT_FALSE(nav_->workerStarted());
    // Ending the suspension does not bring back the request made during it: the final list holds
    // the shared-with-me command and nothing for page 0.
    nav_->setSuspend(false);
    visit(L"share2Me_selectchanged");
    EXPECT_CALL(pages_.share2Me, isCurDir(_, _)).Times(0);
    nav_->queueRefresh(4, 1, 2);
    EXPECT_TRUE(nav_->workerStarted());
    pacer_->waitFirstPass();
    pacer_->step();
    EXPECT_EQ(std::vector<std::wstring>{L"1 1 2 "}, services_->commands());
}

TEST_F(LeftRegionTest, ShutDownEndsAWorkerThatWaitsOnThisThreadsWindow) {
    nav_->init();
    HWND window = window_->GetHWND();
    // Atomic because the worker writes both flags while this thread reads them.
    std::atomic<bool> sending{false};
    std::atomic<bool> answered{false};
    // The worker's command waits until this thread handles it, as WM_COPYDATA does.
    services_->onNotify = [&] {
        sending = true;
        // Blocks the worker until the thread that owns the window, this one, handles messages.
        SendMessageW(window, WM_NULL, 0, 0);
        answered = true;
    };
    nav_->queueRefresh(0, 1, 2);
    pacer_->waitFirstPass();
    pacer_->release();
    while (!sending) std::this_thread::yield();
    // The destructor has to keep handling sent messages while it waits for the worker. A plain
    // join would deadlock here, with each thread waiting for the other. It must also outlast the
    // hook, which refers to local variables of this test.
    nav_.reset();
    EXPECT_TRUE(answered);
}

TEST_F(LeftRegionTest, BroadcastsReachOnlyLoadedPagesAndAThumbnailStopsAtItsTaker) {
    // init() and the two visits load pages 0, 2 and 3; shared with me stays unloaded and must not
    // be called.
    nav_->init();
    visit(L"myShare_selectchanged");
    visit(L"teamSpace_selectchanged");
    EXPECT_CALL(pages_.myFile, refreshDirAnyView(3, 4, 0));
    EXPECT_CALL(pages_.share2Me, refreshDir(_, _, _)).Times(0);
    EXPECT_CALL(pages_.teamSpace, refreshDirAnyView(3, 4, 0));
    nav_->broadcastRefreshDir(3, 4);

    EXPECT_CALL(pages_.myFile, updateThumbnail("k1")).WillOnce(Return(true));
    EXPECT_CALL(pages_.myShare, updateThumbnail("k1")).Times(0);
    EXPECT_CALL(pages_.teamSpace, updateThumbnail("k1")).Times(0);
    nav_->broadcastThumbnail("k1");

    // The pages are asked in turn until one returns true. Here my files and my shares decline and
    // the team spaces take it, whereas "k1" stopped at my files.
    EXPECT_CALL(pages_.myFile, updateThumbnail("k2")).WillOnce(Return(false));
    EXPECT_CALL(pages_.share2Me, updateThumbnail(_)).Times(0);
    EXPECT_CALL(pages_.myShare, updateThumbnail("k2")).WillOnce(Return(false));
    EXPECT_CALL(pages_.teamSpace, updateThumbnail("k2")).WillOnce(Return(true));
    nav_->broadcastThumbnail("k2");
}

TEST_F(LeftRegionTest, TheUserRegionOpensTheAccountSettingsPage) {
    win32::RecordingLauncher launcher;
    win32::setLauncher(&launcher);
    visit(L"userRegion_click");
    // Done before the assertions, since a failing ASSERT leaves the test and would keep a pointer
    // to the local launcher installed.
    win32::resetLauncher();
    ASSERT_EQ(1u, launcher.requests().size());
    EXPECT_EQ(std::vector<std::wstring>{L"http://127.0.0.1:8080/user/settings"},
              launcher.requests()[0].arguments);
}

TEST_F(LeftRegionTest, PicturesOfEachPageTheNavigationShows) {
    const std::string folder = std::string(ORVANE_BUILD_DIR) + "/ui/shell/pictures/";
    // The quotes keep a build path with spaces in one piece for the shell.
    ASSERT_EQ(0, std::system(("mkdir -p '" + folder + "'").c_str()));
    // The position in this list is the page number, which is also the index of its tab.
    const wchar_t* const options[] = {L"leftRegion_myFile",        L"leftRegion_share2Me",
                                      L"leftRegion_myShare",       L"leftRegion_teamSpace",
                                      L"leftRegion_transfersList", L"leftRegion_backup",
                                      L"leftRegion_other"};
    HWND hwnd = window_->GetHWND();
    for (int page = 0; page < 7; ++page) {
        // As a click would: the option is selected, then the navigation visits its page.
        static_cast<DuiLib::COptionUI*>(find(options[page]))->Selected(true, false);
        // "leftRegion_" has 11 characters, so "leftRegion_myFile" becomes "myFile_selectchanged".
        visit((std::wstring(options[page]).substr(11) + L"_selectchanged").c_str());
        EXPECT_EQ(page, selectedTab());
        EXPECT_TRUE(DuiLib::CUITestDriver::WritePicture(
            hwnd, folder + "navigation-page" + std::to_string(page) + ".png"));
    }
}
