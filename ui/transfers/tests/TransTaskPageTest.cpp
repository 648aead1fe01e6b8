/*
 * Checks the transfer page by running it in a window over a fake task manager. A test seeds
 * ctx_.tasks, calls open(), and fills the running list with init() or the completed list with its
 * tab's notification. It then calls the page directly, or sends the notification a control would
 * send, and reads back the rows, the badge and the calls the fake recorded. Task statuses are
 * plain numbers throughout: 1 waits, 2 transfers, 4 is done, 8 is paused and 16 has failed. Time
 * comes from clock_, so quiet periods and completion times are exact.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <iterator>
#include <thread>

#include "testing/TestEnvironment.h"
#include "ui/transfers/tests/PageFixture.h"

namespace Orvane::testing {
namespace {

class TransTaskPageTest : public PageFixture {};

// One step of a running sequence: count is the total after delta has been added to what the
// earlier steps left, so the steps can't be reordered on their own.
struct BadgeStep {
    int64_t delta;
    int64_t count;
    bool visible;
    const wchar_t* text;
    int width;
    const wchar_t* source;  // nullptr: no image
};

TEST_F(TransTaskPageTest, TheBadgeShowsTheCountInThreeSizesAndStaysQuietAboveAHundred) {
    open();
    // The sum carries over from step to step: 5 + 5 is 10, 10 + 89 is 99, and 149 - 140 is 9. The
    // last step is the exception: a delta of 0 sets the count from 3 back to 0 rather than leaving
    // it.
    const BadgeStep steps[] = {
        {0, 0, false, L"", 16, nullptr},
        {5, 5, true, L"5", 16, L"0,0,16,16"},
        {5, 10, true, L"10", 23, L"0,26,23,42"},
        {89, 99, true, L"99", 23, L"0,26,23,42"},
        {1, 100, true, L"99+", 30, L"0,52,30,68"},
        {50, 150, true, L"99+", 30, L"0,52,30,68"},
        {-1, 149, true, L"99+", 30, L"0,52,30,68"},
        {-140, 9, true, L"9", 16, L"0,0,16,16"},
        {-9, 0, false, L"", 16, nullptr},
        {3, 3, true, L"3", 16, L"0,0,16,16"},
        {0, 0, false, L"", 16, nullptr},
    };
    DuiLib::CControlUI* badge = find(L"TransfersListTip");
    for (const BadgeStep& step : steps) {
        SCOPED_TRACE(step.count);
        page_->addTaskCount(step.delta);
        EXPECT_EQ(step.count, page_->getTaskCount());
        EXPECT_EQ(step.visible, badge->IsVisible());
        EXPECT_EQ(step.text, textOf(badge));
        EXPECT_EQ(step.width, badge->GetFixedWidth());
        const std::wstring image = badge->GetBkImage();
        // A hidden badge must also have dropped its image, not just its visibility.
        if (step.source == nullptr) {
            EXPECT_EQ(L"", image);
        } else {
            // The image string holds more than the rectangle, so only the source part is looked
            // for. Its right edge equals the badge width, for instance 23 in 0,26,23,42.
            EXPECT_NE(std::wstring::npos, image.find(step.source)) << image;
        }
    }
    // 150 to 149 redrew nothing: the text was left as the hundred made it.
    page_->addTaskCount(150);
    // A text the page would never set itself. Any redraw would replace it with 99+, so finding it
    // again proves that the badge was left alone.
    badge->SetText(L"marker");
    page_->addTaskCount(-1);
    EXPECT_EQ(L"marker", textOf(badge));
}

// The badge is right as soon as the page opens, before init() has built any row. A paused task
// counts as unfinished, so a transferring and a paused one make 2.
TEST_F(TransTaskPageTest, TheBadgeStartsAtTheUnfinishedTransfersAndInitListsThem) {
    // The arguments are id, direction (1 upload, 2 download), kind (1 file, 0 folder), status,
    // total size and bytes transferred. Here 250 of 1000 gives the 25 percent checked below.
    ctx_.tasks.add(L"a", 1, 1, 2, 1000, 250);
    ctx_.tasks.add(L"b", 2, 0, 8);
    open();
    EXPECT_EQ(2, page_->getTaskCount());
    page_->init();
    // An assertion that stops the test, because the lines below use rows 0 and 1. The extra
    // parentheses keep the macro from splitting its arguments at the commas inside the braces.
    ASSERT_EQ((std::vector<std::wstring>{L"a", L"b"}), rowIds());
    EXPECT_EQ(L"a.txt", rowText(0, L"transTask_item_name"));
    EXPECT_EQ(L"250 B / 1000 B", rowText(0, L"transTask_item_size"));
    EXPECT_NE(std::wstring::npos, rowText(0, L"transTask_item_status_describe").find(L"Uploading"));
    EXPECT_NE(std::wstring::npos, rowText(0, L"transTask_item_status_describe").find(L" 25%"));
    EXPECT_EQ(25, row(0)->shadePercent);
    EXPECT_NE(std::wstring::npos, rowText(1, L"transTask_item_status_describe").find(L"Download paused"));
    // A paused row offers resume in place of pause; the two buttons are not shown together.
    EXPECT_TRUE(row(1)->FindSubControl(L"transTask_item_resume")->IsVisible());
    EXPECT_FALSE(row(1)->FindSubControl(L"transTask_item_pause")->IsVisible());
    EXPECT_TRUE(find(L"tranTask_body")->IsVisible());
    EXPECT_FALSE(find(L"transTask_upload_tip_text")->IsVisible());
}

// The count of 4 is deliberately out of step with the empty manager. init() must take the count
// from the manager again, which brings the badge to 0.
TEST_F(TransTaskPageTest, AnEmptyRunningListShowsItsTipAndResetsTheBadge) {
    open();
    page_->addTaskCount(4);
    page_->init();
    EXPECT_EQ(0, page_->getTaskCount());
    EXPECT_FALSE(find(L"tranTask_body")->IsVisible());
    EXPECT_TRUE(find(L"transTask_upload_tip_text")->IsVisible());
}

// One progress notice sent to a fresh row that starts at 0 of 1000 bytes. The label only names the
// case in a failure message.
struct ProgressCase {
    const char* label;
    int status;
    int64_t transferred;
    int64_t total;
    const wchar_t* sizes;  // nullptr: unchanged
    int shade;
};

TEST_F(TransTaskPageTest, ProgressNoticesFollowTheUpdateTable) {
    // The shade is the whole percentage, 500 of 1000 giving 50, but it stops at 99 even when all
    // bytes are through. A total of 0 also gives 99 instead of a division by zero. A paused row, a
    // value above the total and a negative value are ignored, so the text stays and the shade
    // remains 0.
    const ProgressCase cases[] = {
        {"half", 2, 500, 1000, L"500 B / 1000 B", 50},
        {"total zero", 2, 0, 0, L"0 B / 0 B", 99},
        {"all done", 2, 1000, 1000, L"1000 B / 1000 B", 99},
        {"paused row", 8, 500, 1000, nullptr, 0},
        {"beyond the total", 2, 1500, 1000, nullptr, 0},
        {"negative", 2, -1, 1000, nullptr, 0},
    };
    for (const ProgressCase& c : cases) {
        SCOPED_TRACE(c.label);
        // Each case gets a new page, so no shade or text leaks from the one before. Page and
        // window go first, so that nothing still uses the task manager when it is replaced.
        page_.reset();
        window_.reset();
        ctx_.tasks = FakeTaskMgr();
        ctx_.tasks.add(L"t", 1, 1, c.status, 1000, 0);
        open();
        page_->init();
        // Taken before the notice, so that an ignored notice can be told from one that rewrote the
        // text.
        const std::wstring before = rowText(0, L"transTask_item_size");
        page_->updateProgress(L"t", c.transferred, c.total);
        EXPECT_EQ(c.sizes != nullptr ? c.sizes : before.c_str(), rowText(0, L"transTask_item_size"));
        EXPECT_EQ(c.shade, row(0)->shadePercent);
        EXPECT_EQ(c.status, row(0)->data().status) << "progress never changes the status";
    }
}

TEST_F(TransTaskPageTest, ASizeNoticeAndAMissingRowAndAnotherTab) {
    ctx_.tasks.add(L"t", 2, 1, 2, 1000, 500);
    open();
    page_->init();
    // Only the total changes and the 500 bytes stay: 2000 / 1024 is shown as 1.95 KB, and 500 of
    // 2000 halves the shade from 50 to 25.
    page_->updateSize(L"t", 2000);
    EXPECT_EQ(L"500 B / 1.95 KB", rowText(0, L"transTask_item_size"));
    EXPECT_EQ(25, row(0)->shadePercent);
    // A task the list lacks is read and added at the end.
    ctx_.tasks.add(L"new", 1, 1, 2);
    page_->updateProgress(L"new", 10, 1000);
    EXPECT_EQ((std::vector<std::wstring>{L"t", L"new"}), rowIds());
    // The badge rises from 1 to 2 along with the added row.
    EXPECT_EQ(2, page_->getTaskCount());
    // Nothing happens while the page is not shown.
    showTransferPage(false);
    // The row would read 900 B if this notice were applied; the text below must still be the
    // earlier one.
    page_->updateProgress(L"t", 900, 2000);
    EXPECT_EQ(L"500 B / 1.95 KB", rowText(0, L"transTask_item_size"));
}

// A task and the text its row must show after a failure notice. The position of a case in the
// table is also the position of its row in the list.
struct FailedTextCase {
    const wchar_t* id;
    int type;       // 1 upload, 2 download, other: neither
    int fileType;   // 1 file, 0 folder
    int errors;     // failed items of a folder
    const wchar_t* text;  // nullptr: the row keeps its text and no link
};

TEST_F(TransTaskPageTest, AFailedTaskTellsItsDirectionAndCount) {
    // A file counts as 1 failed without any error entry, while a folder shows the number of its
    // entries, and above 99 it shows 99+, as with 150. A folder without entries and a task of
    // neither direction have nothing to report, so their text stays.
    const FailedTextCase cases[] = {
        {L"file-up", 1, 1, 0, L"{c #666666}{f 12}Uploaded - {/f}{/c}{c #FF6B21}{f 12}1 failed{/f}{/c}"},
        {L"file-down", 2, 1, 0, L"{c #666666}{f 12}Downloaded - {/f}{/c}{c #FF6B21}{f 12}1 failed{/f}{/c}"},
        {L"folder-7", 1, 0, 7, L"{c #666666}{f 12}Uploaded - {/f}{/c}{c #FF6B21}{f 12}7 failed{/f}{/c}"},
        {L"folder-99", 2, 0, 99, L"{c #666666}{f 12}Downloaded - {/f}{/c}{c #FF6B21}{f 12}99 failed{/f}{/c}"},
        {L"folder-150", 2, 0, 150, L"{c #666666}{f 12}Downloaded - {/f}{/c}{c #FF6B21}{f 12}99+ failed{/f}{/c}"},
        {L"folder-clean", 2, 0, 0, nullptr},
        {L"file-neither", 3, 1, 0, nullptr},
    };
    // All tasks are added before the page opens, so one init() lists them in table order and row i
    // belongs to case i.
    for (const FailedTextCase& c : cases) {
        ctx_.tasks.add(c.id, c.type, c.fileType, 2);
        for (int i = 0; i < c.errors; ++i) {
            auto error = std::make_shared<st_AsyncTransErrorNode>();
            error->path = std::to_wstring(i);
            ctx_.tasks.errors[c.id].push_back(error);
        }
    }
    open();
    page_->init();
    // Guards the loop below, which reaches rows by case index.
    ASSERT_EQ(std::size(cases), static_cast<size_t>(running()->GetCount()));
    for (size_t i = 0; i < std::size(cases); ++i) {
        const FailedTextCase& c = cases[i];
        SCOPED_TRACE(c.id);
        const int index = static_cast<int>(i);
        const std::wstring before = rowText(index, L"transTask_item_status_describe");
        page_->updateStatus(c.id, 16);
        DuiLib::CControlUI* status = row(index)->FindSubControl(L"transTask_item_status_describe");
        if (c.text == nullptr) {
            EXPECT_EQ(before, status->GetText().GetData());
            // The disabled state is checked for the folder alone; the task of neither direction is
            // only held to its unchanged text.
            if (c.fileType == 0) {
                EXPECT_FALSE(status->IsEnabled());
            }
        } else {
            EXPECT_EQ(c.text, std::wstring(status->GetText().GetData()));
            EXPECT_TRUE(status->IsEnabled());
            EXPECT_TRUE(status->IsMouseEnabled()) << "the text links to the error list";
        }
    }
}

// A notice with status 8 leaves a transferring row at 2, unlike the pause button, which does set
// 8. The folder then goes from failed back to waiting, and must lose its link to the error list on
// the way.
TEST_F(TransTaskPageTest, StatusNoticesPauseNothingAndAFailedTaskWaitsAgain) {
    ctx_.tasks.add(L"file", 1, 1, 2);
    ctx_.tasks.add(L"folder", 2, 0, 2);
    // One entry is enough for the folder's failure text to become a link; without it the text
    // would stay disabled.
    ctx_.tasks.errors[L"folder"].push_back(std::make_shared<st_AsyncTransErrorNode>());
    open();
    page_->init();
    page_->updateStatus(L"file", 8);
    EXPECT_EQ(2, row(0)->data().status) << "a paused notice changes nothing";
    page_->updateStatus(L"folder", 16);
    EXPECT_TRUE(row(1)->FindSubControl(L"transTask_item_status_describe")->IsMouseEnabled());
    // Leaving the failed state must undo the link as well as the text, or a waiting row would
    // still react to the mouse.
    page_->updateStatus(L"folder", 1);
    EXPECT_NE(std::wstring::npos, rowText(1, L"transTask_item_status_describe").find(L"Waiting to download"));
    EXPECT_FALSE(row(1)->FindSubControl(L"transTask_item_status_describe")->IsMouseEnabled());
}

TEST_F(TransTaskPageTest, ADoneTaskLeavesTheRunningListOnceAndTopsItUp) {
    for (int i = 0; i < 5; ++i) ctx_.tasks.add(L"t" + std::to_wstring(i));
    open();
    page_->init();
    // A task queued meanwhile is not shown yet; the top-up finds it.
    ctx_.tasks.add(L"late");
    // The badge is raised by hand for the late task, from 5 to 6. The finished task then lowers it
    // by one, which gives the 5 below.
    page_->addTaskCount(1);
    // The manager must drop the task before the page hears of it, because the page reads the
    // running list again to top up and would otherwise get t0 back.
    ctx_.tasks.finish(L"t0");
    page_->updateStatus(L"t0", 4);
    EXPECT_EQ(5, page_->getTaskCount());
    EXPECT_EQ((std::vector<std::wstring>{L"t1", L"t2", L"t3", L"t4", L"late"}), rowIds());
    // The first page asks for 100 tasks, so one top-up makes the limit 110.
    EXPECT_EQ(110, ctx_.tasks.lastPage.limit) << "the running page grows by ten";
}

// The completed list starts full at 100 rows. The finished task goes in at the top and the last
// row, old99, falls off, which leaves old98 at index 99.
TEST_F(TransTaskPageTest, ADoneTaskComesFirstInTheShownCompletedListWhichKeepsItsLimit) {
    ctx_.tasks.add(L"t");
    for (int i = 0; i < 100; ++i) {
        auto done = std::make_shared<st_AsyncTransCompleteNode>();
        done->group = L"old" + std::to_wstring(i);
        done->name = done->group;
        done->type = 1;
        ctx_.tasks.completed.push_back(done);
    }
    open();
    // The tab's notification is what loads the completed list here; init() is not needed for it.
    notifyPage(L"completeTable_selectchanged", find(L"transTask_completeTable"));
    ASSERT_EQ(100, completedList()->GetCount());
    // Set before the task finishes, so that the new row's completion time can be compared exactly.
    clock_ = 1700000000;
    ctx_.tasks.finish(L"t");
    page_->updateStatus(L"t", 4);
    EXPECT_EQ(100, completedList()->GetCount());
    EXPECT_EQ(L"t", row(0, completedList())->data().node.group);
    EXPECT_EQ(1700000000, row(0, completedList())->data().node.completeTime);
    EXPECT_EQ(L"old98", row(99, completedList())->data().node.group);
    EXPECT_EQ(0, page_->getTaskCount());
}

// The two lists page differently. The running list is read again from offset 0 with a larger
// limit, since tasks leave it at any place. The completed list reads only what follows the rows it
// has.
TEST_F(TransTaskPageTest, PagingGrowsTheRunningPageFromTheStartAndTheCompletedPageContiguously) {
    for (int i = 0; i < 150; ++i) ctx_.tasks.add(L"t" + std::to_wstring(i));
    for (int i = 0; i < 250; ++i) {
        auto done = std::make_shared<st_AsyncTransCompleteNode>();
        done->group = L"d" + std::to_wstring(i);
        ctx_.tasks.completed.push_back(done);
    }
    open();
    page_->init();
    ASSERT_EQ(100, running()->GetCount());
    // wParam the scroll range, lParam the position: not near the end yet.
    notifyPage(L"ListView_nextPage", running(), 5000, 1000);
    EXPECT_EQ(100, running()->GetCount());
    notifyPage(L"ListView_nextPage", running(), 5000, 4950);
    // The limit grew from 100 to 200, but there are only 150 tasks to show.
    EXPECT_EQ(150, running()->GetCount());
    EXPECT_EQ(0, ctx_.tasks.lastPage.offset);
    EXPECT_EQ(200, ctx_.tasks.lastPage.limit);

    notifyPage(L"completeTable_selectchanged", find(L"transTask_completeTable"));
    ASSERT_EQ(100, completedList()->GetCount());
    notifyPage(L"complete_ListView_nextPage", completedList(), 4000, 1000);
    EXPECT_EQ(100, completedList()->GetCount());
    notifyPage(L"complete_ListView_nextPage", completedList(), 4000, 3900);
    // Offset 100 with limit 200 returns the remaining 150 rows, which makes 250. Row 100 being
    // d100 shows that the pages join without a gap or a repeat.
    EXPECT_EQ(100, ctx_.tasks.lastCompletePage.offset);
    EXPECT_EQ(200, ctx_.tasks.lastCompletePage.limit);
    EXPECT_EQ(250, completedList()->GetCount());
    EXPECT_EQ(L"d100", row(100, completedList())->data().node.group);
}

// Covers the trigger itself: no notification is sent by hand, so the list must notice from its
// scroll position that its end is near.
TEST_F(TransTaskPageTest, ScrollingTheRunningListToItsEndLoadsTheNextPage) {
    for (int i = 0; i < 150; ++i) ctx_.tasks.add(L"t" + std::to_wstring(i));
    open();
    page_->init();
    ASSERT_EQ(100, running()->GetCount());
    DuiLib::CUITestDriver::Picture(window_->GetHWND());  // lays the list out
    running()->SetScrollPos({0, 100});
    EXPECT_EQ(100, running()->GetCount()) << "far from the end";
    // The range is read only now because it depends on the layout done above.
    running()->SetScrollPos({0, running()->GetScrollRange().cy});
    EXPECT_EQ(150, running()->GetCount());
}

// With 80 tasks the first page of 100 already holds everything, so even a position at the very end
// must not read the list again.
TEST_F(TransTaskPageTest, WithFewTasksTheRunningNextPageDoesNothing) {
    for (int i = 0; i < 80; ++i) ctx_.tasks.add(L"t" + std::to_wstring(i));
    open();
    page_->init();
    // Taken after init(), which reads the list itself.
    const int lists = ctx_.tasks.listCalls;
    notifyPage(L"ListView_nextPage", running(), 3000, 3000);
    EXPECT_EQ(lists, ctx_.tasks.listCalls);
}

TEST_F(TransTaskPageTest, TheRefreshPassWaitsForQuietThenAppliesStatusesAndLowersTheBadgeOncePerGoneTask) {
    ctx_.tasks.add(L"gone");
    ctx_.tasks.add(L"paused");
    ctx_.tasks.add(L"runs", 1, 1, 2);
    open();
    page_->init();
    ASSERT_EQ(3, page_->getTaskCount());
    // Both changes are made in the manager behind the page's back, so only the refresh pass can
    // find them.
    ctx_.tasks.deleteTask(L"gone");
    ctx_.tasks.setStatus(L"paused", 8);
    // The limit is exact: at 30 seconds the pass does nothing, at 31 it runs. The gone task then
    // takes the badge from 3 to 2.
    clock_ += 30;
    page_->refreshTick();
    EXPECT_EQ(3, running()->GetCount()) << "not yet 31 quiet seconds";
    clock_ += 1;
    page_->refreshTick();
    EXPECT_EQ((std::vector<std::wstring>{L"paused", L"runs"}), rowIds());
    EXPECT_EQ(2, page_->getTaskCount());
    // An update restarts the quiet time.
    clock_ += 40;
    // After 40 quiet seconds a pass would be due, but this update starts the wait anew.
    page_->updateProgress(L"runs", 1, 1000);
    // Counted after the update, so that a read made by the update itself is not blamed on the
    // pass.
    const int reads = ctx_.tasks.getTaskCalls;
    page_->refreshTick();
    EXPECT_EQ(reads, ctx_.tasks.getTaskCalls);
}

// The sender of the notification decides which row is acted on. Pause and resume act at once,
// while delete and cancel all ask first.
TEST_F(TransTaskPageTest, RowButtonsPauseResumeAndDeleteAfterTheQuestion) {
    ctx_.tasks.add(L"a", 1, 1, 2, 1000, 10);
    ctx_.tasks.add(L"b");
    ctx_.tasks.add(L"c");
    open();
    page_->init();
    DuiLib::CControlUI* pause = row(0)->FindSubControl(L"transTask_item_pause");
    notifyPage(L"item_pause_click", pause);
    // The manager's record and the row's data are checked separately, since both have to follow
    // the click.
    EXPECT_EQ(8, ctx_.tasks.running.front()->status);
    EXPECT_EQ(8, row(0)->data().status);
    EXPECT_TRUE(row(0)->FindSubControl(L"transTask_item_resume")->IsVisible());
    notifyPage(L"item_resume_click", row(0)->FindSubControl(L"transTask_item_resume"));
    // Resuming puts the task back to waiting, not straight to transferring.
    EXPECT_EQ(1, row(0)->data().status);
    EXPECT_EQ(L"Pause the upload", std::wstring(row(0)->FindSubControl(L"transTask_item_pause")->GetToolTip().GetData()));

    // The answer has to be set up before the click, because the question is modal and the
    // notification does not return until it is closed.
    driver_.AnswerNextModal(L"OrvaneNoticeMsgFrame", DuiLib::CUITestDriver::ClickControl(L"btn_cancel"));
    notifyPage(L"item_delete_click", row(1)->FindSubControl(L"transTask_item_delete"));
    EXPECT_EQ(3, running()->GetCount());
    driver_.AnswerNextModal(L"OrvaneNoticeMsgFrame", DuiLib::CUITestDriver::ClickControl(L"btn_ok"));
    notifyPage(L"item_delete_click", row(1)->FindSubControl(L"transTask_item_delete"));
    EXPECT_EQ((std::vector<std::wstring>{L"a", L"c"}), rowIds());
    EXPECT_EQ(2, page_->getTaskCount());

    driver_.AnswerNextModal(L"OrvaneNoticeMsgFrame", DuiLib::CUITestDriver::ClickControl(L"btn_ok"));
    notifyPage(L"upload_cancelAll_click", find(L"transTask_upload_cancelAll"));
    EXPECT_EQ(0, running()->GetCount());
    EXPECT_EQ(0, page_->getTaskCount());
    EXPECT_TRUE(find(L"transTask_upload_tip_text")->IsVisible());
}

// Pause all skips a row whose bytes are all through and a failed one, so only the first turns to
// 8. Resume all also restarts the failed row, which goes from 16 to 1.
TEST_F(TransTaskPageTest, PauseAllAndResumeAllSwapTheirButtonsAndLeaveFinishedRows) {
    ctx_.tasks.add(L"a", 1, 1, 2, 1000, 10);
    ctx_.tasks.add(L"full", 1, 1, 2, 1000, 1000);
    ctx_.tasks.add(L"failed", 1, 1, 16, 1000, 10);
    open();
    page_->init();
    notifyPage(L"upload_pauseAll_click", find(L"transTask_upload_pauseAll"));
    EXPECT_TRUE(find(L"transTask_upload_resumeAll")->IsVisible());
    EXPECT_FALSE(find(L"transTask_upload_pauseAll")->IsVisible());
    EXPECT_EQ(8, row(0)->data().status);
    EXPECT_EQ(2, row(1)->data().status);
    EXPECT_EQ(16, row(2)->data().status);
    notifyPage(L"upload_resumeAll_click", find(L"transTask_upload_resumeAll"));
    EXPECT_TRUE(find(L"transTask_upload_pauseAll")->IsVisible());
    EXPECT_EQ(1, row(0)->data().status);
    EXPECT_EQ(1, row(2)->data().status);
}

// The user type picks the command: 1 sends 2231, 4 sends 2241 and 2 sends 2251. Type 3 sends none,
// so four clicks leave three commands.
TEST_F(TransTaskPageTest, CompletedRowsLinkToTheirSpaceOrFolderAndCanBeRemoved) {
    auto add = [&](const wchar_t* id, int type, int userType) {
        auto done = std::make_shared<st_AsyncTransCompleteNode>();
        done->group = id;
        done->name = L"n.txt";
        done->parent = L"42";
        done->type = type;
        done->userType = userType;
        done->userId = 7;
        done->userName = L"Team";
        ctx_.tasks.completed.push_back(done);
    };
    add(L"mine", 1, 1);
    add(L"shared", 1, 4);
    add(L"team", 1, 2);
    add(L"other", 1, 3);
    open();
    notifyPage(L"completeTable_selectchanged", find(L"transTask_completeTable"));
    for (int i = 0; i < 4; ++i) {
        notifyPage(L"itemComplete_Link_click", row(i, completedList())->FindSubControl(L"transTask_itemComplete_Link"));
    }
    ASSERT_EQ(3u, ctx_.notify.commands.size());
    EXPECT_EQ(2231, ctx_.notify.commands[0].code);
    EXPECT_EQ(2241, ctx_.notify.commands[1].code);
    EXPECT_EQ(2251, ctx_.notify.commands[2].code);
    // The command carries the parent folder's id, the file name, the user's id and the user's
    // name, in this order.
    EXPECT_EQ(L"42", ctx_.notify.commands[2].p0);
    EXPECT_EQ(L"n.txt", ctx_.notify.commands[2].p1);
    EXPECT_EQ(L"7", ctx_.notify.commands[2].p2);
    EXPECT_EQ(L"Team", ctx_.notify.commands[2].p3);
    // No dialog answer is set up for this removal or for clearing the list, unlike the deletes in
    // the running list.
    notifyPage(L"itemComplete_delete_click", row(0, completedList())->FindSubControl(L"transTask_itemComplete_delete"));
    EXPECT_EQ(3, completedList()->GetCount());
    notifyPage(L"complete_clearAll_click", find(L"transTask_complete_clearAll"));
    EXPECT_EQ(0, completedList()->GetCount());
    EXPECT_TRUE(find(L"transTask_complete_tip_text")->IsVisible());
}

TEST_F(TransTaskPageTest, ACompletedDownloadOpensByDoubleClickAndItsLinkShowsItWhileItsFolderExists) {
    auto add = [&](const wchar_t* id, const wchar_t* parent) {
        auto done = std::make_shared<st_AsyncTransCompleteNode>();
        done->group = id;
        done->name = L"n.txt";
        done->parent = parent;
        done->type = 2;
        ctx_.tasks.completed.push_back(done);
    };
    // The folder under HOME is what the page sees as C:\dl. It is the only one of the named
    // subfolders that gets created.
    orvane::testing::writeFile(std::string(std::getenv("HOME")) + "/dl/n.txt", "x");
    add(L"here", L"C:\\dl");
    add(L"root", L"C:\\");
    add(L"gone", L"C:\\deleted folder");
    open();
    notifyPage(L"completeTable_selectchanged", find(L"transTask_completeTable"));
    // The first row gets a real double click, and the notification it raised is then passed on as
    // the main window would. The other two rows take the short way.
    ASSERT_TRUE(driver_.DoubleClick(row(0, completedList())));
    DuiLib::TNotifyUI opened;
    for (const DuiLib::TNotifyUI& seen : window_->Notifications()) {
        if (seen.sType == L"itemdbclick") opened = seen;
    }
    ASSERT_NE(nullptr, opened.pSender);
    EXPECT_EQ(L"transTask_itemComplete_listItem", std::wstring(opened.pSender->GetName().GetData()));
    // The key is the control's name without its transTask_ prefix, followed by the notification
    // type.
    page_->executeFunc(L"itemComplete_listItem_itemdbclick", opened);
    notifyPage(L"itemComplete_listItem_itemdbclick", row(1, completedList()));
    notifyPage(L"itemComplete_listItem_itemdbclick", row(2, completedList()));
    for (int i = 0; i < 3; ++i) {
        notifyPage(L"itemComplete_Link_click", row(i, completedList())->FindSubControl(L"transTask_itemComplete_Link"));
    }
    const std::vector<win32::LaunchRequest> asked = launcher_.requests();
    // Three double clicks and two links make five requests, because the link of the deleted folder
    // asks for nothing.
    ASSERT_EQ(5u, asked.size());
    EXPECT_EQ(L"C:\\dl\\n.txt", asked[0].arguments.at(0));
    // The root already ends in a backslash, so joining must not add a second one.
    EXPECT_EQ(L"C:\\n.txt", asked[1].arguments.at(0));
    EXPECT_EQ(L"C:\\deleted folder\\n.txt", asked[2].arguments.at(0)) << "double click still asks";
    EXPECT_EQ(win32::LaunchRequest::Kind::SelectPath, asked[3].kind);
    EXPECT_EQ(L"C:\\dl\\n.txt", asked[3].arguments.at(0));
    EXPECT_EQ(L"C:\\n.txt", asked[4].arguments.at(0)) << "the root's link; the gone folder's link shows nothing";
}

TEST_F(TransTaskPageTest, WorkHandedOverRunsOnTheInterfaceThreadAndNotAfterThePageIsGone) {
    open();
    int ran = 0;
    // join() waits for the post, not for the work. The counter is still 0 afterwards, which shows
    // that the work did not run on the posting thread.
    std::thread([&] { page_->handOff()->post([&] { ++ran; }); }).join();
    EXPECT_EQ(0, ran);
    driver_.Pump();
    EXPECT_EQ(1, ran);
    // Holding the queue keeps it alive after the page, so that a late post can be tried. It must
    // be refused, which the false result tells the caller.
    std::shared_ptr<InterfaceThreadQueue> kept = page_->handOff();
    page_.reset();
    EXPECT_FALSE(kept->post([&] { ++ran; }));
    driver_.Pump();
    EXPECT_EQ(1, ran);
}

}  // namespace
}  // namespace Orvane::testing
