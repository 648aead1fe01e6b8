// The backup panel over the main window's skin and a fake engine: pages by state, the look
// of each engine state, ring clicks, close, remote folder, dialogs and the notice strip.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ui/toolkit/NoticeFrame.h"
#include "ui/transfers/BackupPanelText.h"
#include "ui/transfers/FullBackUpErrorDialog.h"
#include "ui/transfers/FullBackUpTreeDialog.h"
#include "ui/transfers/tests/PanelFixture.h"

namespace Orvane::testing {
namespace {

using DuiLib::CUITestDriver;

constexpr int64_t kDay = 86400;

TEST(BackupDurationTest, TextsByRange) {
    ToolkitInstall install;
    struct Case {
        int64_t seconds;
        bool cap;
        const wchar_t* text;
    };
    // Each range drops its smaller units: 3660 s is 1 h 1 min, and 86399 s loses its 59 seconds.
    // Below a day, zero parts are left out; from a day on, hours and minutes stay even at 0. The
    // cap changes only values from 30 days up, so 29 days and 1 second still read in full. Zero
    // reads as 1 second, and a negative value as dashes.
    const Case cases[] = {
        {-1, true, L" - -"},
        {0, false, L" 1 second"},
        {59, false, L" 59 s"},
        {60, false, L" 1 min"},
        {61, false, L" 1 min 1 s"},
        {3599, false, L" 59 min 59 s"},
        {3600, false, L" 1 h"},
        {3660, false, L" 1 h 1 min"},
        {86399, false, L" 23 h 59 min"},
        {86400, false, L" 1 d 0 h 0 min"},
        {90061, false, L" 1 d 1 h 1 min"},
        {29 * kDay + 1, true, L" 29 d 0 h 0 min"},
        {30 * kDay, true, L" 30 days or more"},
        {45 * kDay, true, L" 30 days or more"},
        {45 * kDay + 3660, false, L" 45 d 1 h 1 min"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(formatBackupDuration(c.seconds, c.cap), c.text) << c.seconds << " cap " << c.cap;
    }
    // The flag picks the font, 13 when true and 12 when false. Empty text still gets its tags.
    EXPECT_EQ(makeRichText(true, L"x", L"#009900"), L"{f 13}{c #009900}x{/c}{/f}");
    EXPECT_EQ(makeRichText(false, L"", L"#000000"), L"{f 12}{c #000000}{/c}{/f}");
}

class FullBackUpMgrTest : public PanelFixture {
protected:
    // The panel sees a new record only when it refreshes, so setting the record and refreshing
    // belong together.
    void show(const VaultineTaskInfo& info) {
        engine_->info = info;
        panel_->refresh();
    }
    std::vector<std::wstring> shownLines() {
        std::vector<std::wstring> names;
        // The names come out in this fixed order, so the expected lists must keep it too.
        for (const wchar_t* name : {L"fullBackup_state_result", L"fullBackup_backupCount", L"fullBackup_usedTime",
                                    L"fullBackup_failed_count", L"fullBackup_failed_des"}) {
            // Skips the 11 characters of "fullBackup_", which leaves short names such as usedTime.
            if (shown(name)) names.push_back(name + 11);
        }
        return names;
    }
};

// Gives run, left and total counts different values, 10, 4 and 30, so that a line built from the
// wrong one shows up. A total size of 0 means that no total is known, and cases that need one set
// it afterwards.
VaultineTaskInfo record(int state, int64_t runSize, int64_t leftSize) {
    VaultineTaskInfo info;
    info.state = state;
    info.runSize = runSize;
    info.leftSize = leftSize;
    info.runCount = 10;
    info.leftCount = 4;
    info.totalSize = 0;
    info.totalCount = 30;
    info.remoteId = 77;
    return info;
}

TEST_F(FullBackUpMgrTest, EachStateSetsTextRingAndLines) {
    struct Case {
        const char* name;
        VaultineTaskInfo info;
        const wchar_t* stateText;
        int ringState;
        int sweep;
        std::vector<std::wstring> lines;
    };
    VaultineTaskInfo runningWithFile = record(1, 1000, 0);
    runningWithFile.curPath = L"C:\\docs\\a.txt";
    VaultineTaskInfo failuresNoTotal = record(4, 200, 100);
    failuresNoTotal.failedCount = 7;
    VaultineTaskInfo failuresTotal = record(4, 200, 250);
    failuresTotal.totalSize = 1000;
    VaultineTaskInfo failuresNothingLeft = record(4, 0, 0);
    // Progress is the share of the size no longer left, turned into degrees: 1000 with 500 left is
    // 50 % and 180, with 600 left 40 % and 144. A running task stops at 99 %, so 356, while a
    // paused one may reach 360. At 0 % a sweep of 3 still shows. With a total size that is the
    // base: 1000 with 250 left gives 270, whatever the run size. Running and paused swap numbers
    // on the way: engine state 1 is ring state 2, and 2 is 1.
    const Case cases[] = {
        {"running, nothing run yet", record(1, 0, 0), L"Backing up 0%", 2, 3, {L"backupCount", L"usedTime"}},
        {"running past 99", runningWithFile, L"Backing up 99%", 2, 356,
         {L"state_result", L"backupCount", L"usedTime", L"failed_des"}},
        {"running at half", record(1, 1000, 500), L"Backing up 50%", 2, 180, {L"backupCount", L"usedTime"}},
        {"paused full", record(2, 1000, 0), L"Paused", 1, 360, {L"backupCount"}},
        {"paused at 0", record(2, 1000, 1000), L"Paused", 1, 3, {L"backupCount"}},
        {"finished", record(3, 1000, 0), L"Backup finished", 3, 360,
         {L"state_result", L"backupCount", L"usedTime", L"failed_des"}},
        {"failures without total", failuresNoTotal, L"Finished with failures", 4, 180,
         {L"state_result", L"backupCount", L"usedTime", L"failed_count", L"failed_des"}},
        {"failures with total", failuresTotal, L"Finished with failures", 4, 270,
         {L"state_result", L"backupCount", L"usedTime", L"failed_count", L"failed_des"}},
        {"failures at 0", failuresNothingLeft, L"Finished with failures", 4, 3,
         {L"state_result", L"backupCount", L"usedTime", L"failed_count", L"failed_des"}},
        {"offline", record(5, 1000, 600), L"Paused", 5, 144, {L"state_result", L"backupCount", L"failed_des"}},
        {"unknown state", record(9, 1000, 0), L"", 0, 0, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // From a neutral ring each time, so that every angle is stored.
        ring_->setProgress(0);
        show(c.info);
        EXPECT_EQ(textOf(L"fullBackup_state_des"), c.stateText);
        EXPECT_EQ(std::wstring(find(L"fullBackup_state_des")->GetToolTip().GetData()), c.stateText);
        EXPECT_EQ(ring_->state(), c.ringState);
        EXPECT_EQ(ring_->sweepAngle(), c.sweep);
        EXPECT_EQ(shownLines(), c.lines);
        EXPECT_TRUE(shown(L"fullBackup_haveTask"));
        EXPECT_FALSE(shown(L"fullBackup_noTask"));
        EXPECT_EQ(panel_->remoteRootId(), 77);
    }
    EXPECT_EQ(engine_->liveReads, 0) << "the live record is read only through its snapshot";
    EXPECT_GT(engine_->snapshots, 0);
}

TEST_F(FullBackUpMgrTest, LinesReadAsTheStateAsks) {
    VaultineTaskInfo running = record(1, 2048, 1024);
    // A time left of -1 means unknown and is shown as dashes. The remote path and the start time,
    // which record() leaves unset, read as dashes too.
    running.leftTime = -1;
    show(running);
    EXPECT_EQ(textOf(L"fullBackup_backupCount"),
              L"{f 12}{c #000000}Backed up {f 13}{c #000000}2.00 KB{/c}{/f} in 10 items, left "
              L"{f 13}{c #000000}1.00 KB{/c}{/f} in 4 items{/c}{/f}");
    EXPECT_EQ(textOf(L"fullBackup_usedTime"), L"{f 12}{c #000000}Time left:{f 13}{c #000000}--{/c}{/f}{/c}{/f}");
    EXPECT_EQ(textOf(L"fullBackup_remotePath"), L"--");
    EXPECT_EQ(textOf(L"fullBackup_newTime"), L"--");

    // More left than run: 99 % of the run size and of the left count.
    VaultineTaskInfo overrun = record(1, 1000, 5000);
    // The size left becomes 990 B out of 1000 run, and the count 198 out of 200, so the line never
    // promises more than the run itself holds.
    overrun.leftCount = 200;
    // The same 45 days are used for the time left here and the time taken below. Only the time
    // left is cut to "30 days or more".
    overrun.leftTime = 45 * kDay;
    overrun.rootPath = L"Backup of desk";
    overrun.curStartTime = 1700000000;
    show(overrun);
    EXPECT_NE(textOf(L"fullBackup_backupCount").find(L"left {f 13}{c #000000}990 B{/c}{/f} in 198 items"),
              std::wstring::npos)
        << textOf(L"fullBackup_backupCount");
    EXPECT_NE(textOf(L"fullBackup_usedTime").find(L" 30 days or more"), std::wstring::npos);
    EXPECT_EQ(textOf(L"fullBackup_remotePath"), L"My files\\Backup of desk");
    EXPECT_NE(textOf(L"fullBackup_newTime"), L"--");

    VaultineTaskInfo finished = record(3, 1000, 0);
    // A finished task reports its totals, 4.00 KB in 30 items, and not the 1000 bytes in 10 items
    // of the last run.
    finished.totalSize = 4096;
    finished.curRunTime = 45 * kDay + 3660;
    finished.dayNumber = 12;
    show(finished);
    EXPECT_EQ(textOf(L"fullBackup_backupCount"),
              L"{f 12}{c #000000}Backed up {f 13}{c #000000}4.00 KB{/c}{/f} in 30 items{/c}{/f}");
    EXPECT_NE(textOf(L"fullBackup_usedTime").find(L", taking{f 13}{c #000000} 45 d 1 h 1 min{/c}{/f}"),
              std::wstring::npos)
        << textOf(L"fullBackup_usedTime");
    EXPECT_EQ(textOf(L"fullBackup_failed_des"),
              L"{f 12}{c #000000}{f 12}{c #009900}Protected for{/c}{/f} {f 13}{c #009900}12{/c}{/f} "
              L"{f 12}{c #009900}days{/c}{/f}{/c}{/f}");
    // One control serves two states: after success it only tells the protected days, after
    // failures it can be clicked to open the error dialog. It has to be switched both ways.
    EXPECT_FALSE(find(L"fullBackup_failed_des")->IsEnabled());

    VaultineTaskInfo failures = record(4, 1000, 0);
    failures.failedCount = 3;
    show(failures);
    EXPECT_EQ(textOf(L"fullBackup_failed_count"), L"3");
    EXPECT_TRUE(find(L"fullBackup_failed_des")->IsEnabled());

    show(record(5, 1000, 0));
    EXPECT_FALSE(find(L"fullBackup_close")->IsEnabled());
    EXPECT_FALSE(find(L"fullBackup_setTask")->IsEnabled());
    EXPECT_FALSE(find(L"fullBackup_remotePath")->IsEnabled());
    // Follows the offline record on the same panel, to show that the controls it turned off come
    // back.
    show(record(1, 1000, 0));
    EXPECT_TRUE(find(L"fullBackup_close")->IsEnabled());
    EXPECT_TRUE(find(L"fullBackup_setTask")->IsEnabled());
    EXPECT_TRUE(find(L"fullBackup_remotePath")->IsEnabled());
}

TEST_F(FullBackUpMgrTest, InitAndRefreshChooseThePageByState) {
    engine_->info.state = VAULTINE_TASK_CLOSED;
    panel_->init();
    EXPECT_TRUE(shown(L"fullBackup_noTask"));
    EXPECT_FALSE(shown(L"fullBackup_haveTask"));
    engine_->info = record(3, 10, 0);
    panel_->init();
    EXPECT_FALSE(shown(L"fullBackup_noTask"));
    EXPECT_TRUE(shown(L"fullBackup_haveTask"));
    EXPECT_EQ(textOf(L"fullBackup_state_des"), L"Backup finished");
    // The page must also change on a plain refresh, not just in init(), as a task can be closed
    // while the panel is up.
    engine_->info.state = VAULTINE_TASK_CLOSED;
    panel_->refresh();
    EXPECT_TRUE(shown(L"fullBackup_noTask"));
    EXPECT_FALSE(shown(L"fullBackup_haveTask"));
    EXPECT_EQ(engine_->rootName, L"Backup of desk") << "the default root name goes to the engine at creation";
}

TEST_F(FullBackUpMgrTest, RingClickActsByTheRingsState) {
    struct Case {
        int ringState;
        const char* call;
        int newRingState;
        const wchar_t* stateText;
    };
    // Only the notification is delivered here, with no click on the ring, so states 1 and 2 keep
    // their numbers while the call and the text change. The three restart cases set the ring to 1
    // themselves. State 5, offline, does nothing.
    const Case cases[] = {
        {1, "resume", 1, L"Backing up"}, {2, "pause", 2, L"Paused"},   {0, "restart", 1, L"Backing up"},
        {3, "restart", 1, L"Backing up"}, {4, "restart", 1, L"Backing up"}, {5, "", 5, L"before"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ringState);
        // Each case compares the whole log, so the calls of the case before must be gone.
        engine_->clearCalls();
        ring_->setState(c.ringState);
        // A marker: it is still there after the offline case, which proves that the text was not
        // touched.
        find(L"fullBackup_state_des")->SetText(L"before");
        EXPECT_EQ(execute(L"roundprogress_click", L"fullBackup_roundprogress"), 0);
        EXPECT_EQ(engine_->calls(), c.call);
        EXPECT_EQ(ring_->state(), c.newRingState);
        EXPECT_EQ(textOf(L"fullBackup_state_des"), c.stateText);
    }
    engine_->clearCalls();
    // In this state a click from the ring would resume, so an empty log shows that the sender's
    // name was checked.
    ring_->setState(1);
    execute(L"roundprogress_click", L"fullBackup_close");
    EXPECT_EQ(engine_->calls(), "") << "only the ring's own click counts";
}

TEST_F(FullBackUpMgrTest, AClickOnTheRingPausesOrResumesAndTheRingFollows) {
    show(record(1, 1000, 500));
    ASSERT_EQ(ring_->state(), 2);
    // Painting places the spinner; click its middle.
    CUITestDriver::Picture(hwnd());
    const RECT spinner = ring_->spinnerRect();
    const POINT middle{(spinner.left + spinner.right) / 2, (spinner.top + spinner.bottom) / 2};
    ASSERT_TRUE(CUITestDriver::ClickAt(hwnd(), middle));
    EXPECT_EQ(engine_->calls(), "pause");
    // The fake's pause leaves the record at running, which would give ring state 2 on a refresh.
    // The 1 therefore comes from the click itself.
    EXPECT_EQ(ring_->state(), 1) << "paused: the next click resumes";
    EXPECT_EQ(textOf(L"fullBackup_state_des"), L"Paused");
    ASSERT_TRUE(CUITestDriver::ClickAt(hwnd(), middle));
    EXPECT_EQ(engine_->calls(), "pause resume");
    EXPECT_EQ(ring_->state(), 2) << "running again";
}

TEST_F(FullBackUpMgrTest, CloseAsksAndCancelLeavesTheTask) {
    show(record(1, 1000, 500));
    driver_.AnswerNextModal(NoticeFrame::kClassName, CUITestDriver::ClickControl(L"btn_cancel"));
    execute(L"close_click", L"fullBackup_close");
    // Cancel must not reach the engine. The log can be compared with nothing at all because
    // reading the record is not noted.
    EXPECT_EQ(engine_->calls(), "");
    driver_.AnswerNextModal(NoticeFrame::kClassName, CUITestDriver::ClickControl(L"btn_ok"));
    execute(L"close_click", L"fullBackup_close");
    EXPECT_EQ(engine_->calls(), "close");
}

TEST_F(FullBackUpMgrTest, RemotePathOpensTheRootFolderInMyFiles) {
    show(record(3, 10, 0));
    execute(L"remotePath_click", L"fullBackup_remotePath");
    ASSERT_EQ(ctx_.notices.commands.size(), 1u);
    EXPECT_EQ(ctx_.notices.commands[0].code, 223);
    // The folder is passed as the remote id of the record, which is 77 in record().
    EXPECT_EQ(ctx_.notices.commands[0].p0, L"77");
    EXPECT_EQ(ctx_.notices.commands[0].p1, L"");
}

TEST_F(FullBackUpMgrTest, StartOpensTheWizardWithoutRemoteRootAndOnePageWithIt) {
    struct Case {
        int64_t remoteId;
        const wchar_t* key;
        bool nextShown;
        const wchar_t* finishText;
    };
    // A remote id of -1 means that there is no remote root yet, and starting then leads through
    // the wizard with its next button. With an id, or when settings are changed, there is one page
    // and OK. The last case keeps -1 to show that the settings key alone decides.
    const Case cases[] = {{-1, L"start_click", true, L"Finish"},
                          {12, L"start_click", false, L"OK"},
                          {-1, L"setTask_click", false, L"OK"}};
    for (const Case& c : cases) {
        engine_->info.remoteId = c.remoteId;
        // Starts as the opposite of what is expected, so the comparison fails if the dialog never
        // opens and the value is never read.
        bool nextShown = !c.nextShown;
        std::wstring finishText;
        driver_.AnswerNextModal(FullBackUpTreeDialog::kClassName, [&](DuiLib::CWindowWnd& w) {
            nextShown = CUITestDriver::Find(w.GetHWND(), L"fullBackUpTree_next")->IsVisible();
            finishText = CUITestDriver::Find(w.GetHWND(), L"fullBackUpTree_finish")->GetText().GetData();
            CUITestDriver::ClickNamed(w.GetHWND(), L"fullBackUpTree_cancel");
        });
        // The sender is the start button for each case; the key is what tells the two actions
        // apart.
        execute(c.key, L"fullBackup_start");
        EXPECT_EQ(driver_.PendingAnswers(), 0);
        EXPECT_EQ(nextShown, c.nextShown);
        EXPECT_EQ(finishText, c.finishText);
    }
    EXPECT_EQ(engine_->calls().find("setBackupTask"), std::string::npos) << "cancel changes nothing";
}

TEST_F(FullBackUpMgrTest, FailuresOpenTheErrorDialog) {
    // The record says failures while the fake's list is empty, so the dialog must also open
    // without rows.
    show(record(4, 10, 0));
    // Both the number and the text beside it lead to the dialog. The sender stays the same, so the
    // key decides.
    for (const wchar_t* key : {L"failed_count_click", L"failed_des_click"}) {
        driver_.AnswerNextModal(FullBackUpErrorDialog::kClassName, CUITestDriver::ClickControl(L"FullBackUpError_cancel"));
        execute(key, L"fullBackup_failed_count");
        EXPECT_EQ(driver_.PendingAnswers(), 0) << key;
    }
}

TEST_F(FullBackUpMgrTest, UnknownKeysFailedCountStopAndErrorNotice) {
    EXPECT_EQ(execute(L"nothing_click", L"fullBackup_close"), 0);
    // An empty log even though the panel has been created: passing the root name and reading the
    // record leave no entry in the fake.
    EXPECT_EQ(engine_->calls(), "");
    // Writes the label straight away, without a new record or a refresh. The error dialog's drops
    // need the same result in the panel.
    panel_->setFailedCount(12);
    EXPECT_EQ(textOf(L"fullBackup_failed_count"), L"12");
    EXPECT_EQ(panel_->stopBackup(), 0);
    // The panel asks the engine to stop with noWait false.
    EXPECT_EQ(engine_->calls(), "stop(false)");
    panel_->showErrorNotice(-9300);
    EXPECT_TRUE(shown(L"mianFrame_NoticeArea"));
    // Only the start is compared, which leaves the advice after the cause free to change.
    EXPECT_EQ(textOf(L"text_simpleNoticeMsg").rfind(L"{f 12}Setting up the backup failed. Cause: The local database", 0), 0u)
        << textOf(L"text_simpleNoticeMsg");
    // Null arguments are enough once the panel exists, since the call hands back the same object.
    EXPECT_EQ(FullBackUpMgr::getInstance(nullptr, nullptr), panel_) << "one panel per process";
}

}  // namespace
}  // namespace Orvane::testing
