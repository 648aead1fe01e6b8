// What each command code does to the pages and the main window.
#include <gtest/gtest.h>

#include "ui/shell/CommandTable.h"
#include "ui/shell/tests/ShellFakes.h"
#include "testing/InstallFolder.h"
#include "platform/win32/Locale.h"

using namespace Orvane;
using Orvane::testing::FakePages;
using Orvane::testing::RecordingSurface;
using ::testing::_;
using ::testing::Return;

namespace {

// Trailing parameters left out become empty strings, so a test that omits one also checks how the
// table treats an empty value.
NotifyCommand cmd(int code, std::wstring p0 = L"", std::wstring p1 = L"", std::wstring p2 = L"",
                  std::wstring p3 = L"", std::wstring p4 = L"", std::wstring p5 = L"", std::wstring p6 = L"") {
    return NotifyCommand(code, p0, p1, p2, p3, p4, p5, p6);
}

class CommandTableTest : public ::testing::Test {
protected:
    // table_ is built while pages_ is still empty. The tests fill pages_ afterwards and one clears
    // an entry later, so table_ has to refer to this very object and not to a copy, and pages_
    // must be declared before it.
    CommandTableTest() : texts_(LangText::English), table_(pages_, surface_, texts_) {
        // Pages count as loaded unless a test says otherwise; isSuspended has no default here, so
        // the mock returns false.
        ON_CALL(fakes_.leftRegion, isPageLoaded(_)).WillByDefault(Return(true));
        pages_ = fakes_.pages();
    }

    orvane::testing::InstallFolder install_;
    FakePages fakes_;
    ShellPages pages_;
    RecordingSurface surface_;
    LangText texts_;
    CommandTable table_;
};

}  // namespace

// Command 118 takes the page number, the owner and the folder. Pages 0, 1 and 3 get refreshDir
// with flag 0, while page 2 has a single list and needs no ids.
TEST_F(CommandTableTest, RefreshReachesTheNamedPageOnlyWhenItIsLoadedAndNotSuspended) {
    EXPECT_CALL(fakes_.myFile, refreshDir(5, 9, 0));
    EXPECT_CALL(fakes_.share2Me, refreshDir(6, 10, 0));
    EXPECT_CALL(fakes_.myShare, refreshCurList());
    EXPECT_CALL(fakes_.teamSpace, refreshDir(7, 11, 0));
    table_.execute(cmd(118, L"0", L"5", L"9"));
    table_.execute(cmd(118, L"1", L"6", L"10"));
    table_.execute(cmd(118, L"2"));
    table_.execute(cmd(118, L"3", L"7", L"11"));

    // The first command stops at the page that is not loaded; the second passes that check and
    // stops at the suspension. As isSuspended may be called once, it must be asked after
    // isPageLoaded, and the refreshDir expected above is already used up.
    EXPECT_CALL(fakes_.leftRegion, isPageLoaded(0)).WillOnce(Return(false)).WillOnce(Return(true));
    EXPECT_CALL(fakes_.leftRegion, isSuspended()).WillOnce(Return(true));
    table_.execute(cmd(118, L"0", L"5", L"9"));
    table_.execute(cmd(118, L"0", L"5", L"9"));
}

// The second parameter of 202 to 205 and 208 is a direction mask in which bit 1 or bit 2 must be
// set. The command code decides the status passed on: 203 gives 8, 204 gives 16 and 205 gives 4.
TEST_F(CommandTableTest, TransferCommandsNeedADirectionAndAPage) {
    EXPECT_CALL(fakes_.transTask, updateProgress(std::wstring(L"t1"), 50, 100));
    EXPECT_CALL(fakes_.transTask, updateStatus(std::wstring(L"t1"), 8));
    EXPECT_CALL(fakes_.transTask, updateStatus(std::wstring(L"t1"), 16));
    EXPECT_CALL(fakes_.transTask, updateStatus(std::wstring(L"t2"), 4));
    EXPECT_CALL(fakes_.transTask, updateSpeed(300, 400));
    EXPECT_CALL(fakes_.transTask, updateSize(std::wstring(L"t3"), 77));
    EXPECT_CALL(fakes_.transTask, addTaskCount(3));
    table_.execute(cmd(202, L"t1", L"1", L"50", L"100"));
    table_.execute(cmd(202, L"t1", L"4", L"60", L"100"));  // mask without upload or download
    table_.execute(cmd(203, L"t1", L"2"));
    // Mask 3 has both bits and still makes one call, not one for each direction.
    table_.execute(cmd(204, L"t1", L"3"));
    table_.execute(cmd(205, L"t2", L"1"));
    table_.execute(cmd(205, L"t2", L"x"));  // not a number: 0
    // Speed belongs to no task, so there is no mask: the parameters are upload and download.
    table_.execute(cmd(206, L"300", L"400"));
    table_.execute(cmd(208, L"t3", L"1", L"77"));
    table_.execute(cmd(2071, L"3"));

    // With the page gone the command must be dropped quietly; a call with 5 would also break the
    // single addTaskCount(3) expected above.
    pages_.transTask = nullptr;  // before the transfer page exists
    table_.execute(cmd(2071, L"5"));
}

// The sequence fails if a folder is opened before its page is shown. Codes 223 and 224 open by
// folder id, 2231 and 2241 by name, each for page 0 and page 1 in turn; 225 and 2251 go to page 3.
TEST_F(CommandTableTest, NavigationCommandsGoToThePageFirst) {
    ::testing::InSequence order;
    EXPECT_CALL(fakes_.leftRegion, gotoPage(0));
    EXPECT_CALL(fakes_.myFile, openDirSelectId(4, -1));  // empty folder id: the owner's root
    EXPECT_CALL(fakes_.leftRegion, gotoPage(1));
    EXPECT_CALL(fakes_.share2Me, openDirSelectId(8, 12));
    EXPECT_CALL(fakes_.leftRegion, gotoPage(3));
    EXPECT_CALL(fakes_.teamSpace, openTeamSpace(21));
    EXPECT_CALL(fakes_.leftRegion, gotoPage(0));
    EXPECT_CALL(fakes_.myFile, openDirSelectName(4, std::wstring(L"a.txt")));
    EXPECT_CALL(fakes_.leftRegion, gotoPage(1));
    EXPECT_CALL(fakes_.share2Me, openDirSelectName(8, std::wstring(L"b")));
    EXPECT_CALL(fakes_.leftRegion, gotoPage(3));
    EXPECT_CALL(fakes_.teamSpace, openDirSelectName(surface_.spaceContext, 30, std::wstring(L"c")));
    table_.execute(cmd(223, L"4"));
    // The negative owner must be caught before gotoPage, since the sequence has no page change to
    // spare for it.
    table_.execute(cmd(223, L"-1", L"5"));  // a negative owner opens nothing
    table_.execute(cmd(224, L"8", L"12"));
    table_.execute(cmd(225, L"21"));
    table_.execute(cmd(2231, L"4", L"a.txt"));
    table_.execute(cmd(2231, L"-2", L"a.txt"));
    table_.execute(cmd(2241, L"8", L"b"));
    // Parameters are folder, name and team space. The surface is asked for the context of space
    // 99, recorded as "space 99", and that context is what the page receives.
    table_.execute(cmd(2251, L"30", L"c", L"99"));
    EXPECT_EQ(std::vector<std::wstring>{L"space 99"}, surface_.calls);
}

TEST_F(CommandTableTest, LeftRegionAndBackupCommands) {
    EXPECT_CALL(fakes_.leftRegion, queueRefresh(1, 2, 3));
    // The page takes the key as UTF-8: the character U+4E2D of the command becomes the three bytes
    // E4 B8 AD.
    EXPECT_CALL(fakes_.leftRegion, broadcastThumbnail(std::string("thumb-\xE4\xB8\xAD")));
    EXPECT_CALL(fakes_.fullBackup, refresh());
    table_.execute(cmd(207, L"1", L"2", L"3"));
    table_.execute(cmd(222, L"thumb-\u4e2d"));
    table_.execute(cmd(242));
    // This one goes to the main window instead of a page, which is why it shows up in the
    // surface's calls.
    table_.execute(cmd(213, L"1"));
    table_.execute(cmd(218));  // unknown codes do nothing
    table_.execute(cmd(0));
    EXPECT_EQ(std::vector<std::wstring>{L"online 1"}, surface_.calls);
}

// Code 230 reports a start and refreshes nothing; 231 and 232 report an end. A move changes both
// folders and refreshes 1/2, then 3/4; a copy refreshes 3/4 alone, and a delete 1/2 alone.
TEST_F(CommandTableTest, ServerTasksRefreshTheirFoldersAndShowTheStrip) {
    ::testing::InSequence order;
    EXPECT_CALL(fakes_.leftRegion, broadcastRefreshDir(1, 2));
    EXPECT_CALL(fakes_.leftRegion, broadcastRefreshDir(3, 4));
    EXPECT_CALL(fakes_.leftRegion, broadcastRefreshDir(3, 4));
    EXPECT_CALL(fakes_.leftRegion, broadcastRefreshDir(1, 2));
    EXPECT_CALL(fakes_.leftRegion, broadcastRefreshDir(1, 2));
    table_.execute(cmd(230, L"copy"));
    table_.execute(cmd(231, L"move", L"1", L"2", L"3", L"4"));
    table_.execute(cmd(231, L"copy", L"1", L"2", L"3", L"4"));
    // SameParentConflict is not shown as a failure: the strip reads the same as after a delete
    // that worked.
    table_.execute(cmd(232, L"delete", L"1", L"2", L"3", L"4", L"SameParentConflict"));
    // A real failure still refreshes the folder, and the strip changes to kind 4 with the reason
    // put into words.
    table_.execute(cmd(232, L"delete", L"1", L"2", L"", L"", L"NoPermission"));
    const std::vector<std::wstring> expected = {
        L"strip 0 Copy started.", L"strip 0 Move finished.", L"strip 0 Copy finished.", L"strip 0 Delete finished.",
        L"strip 4 Delete failed: You do not have permission for this operation."};
    EXPECT_EQ(expected, surface_.calls);
}

// The box of 1000 is modeless, those of 1001 and 1002 are modal. The balloons are all of kind 1.
TEST_F(CommandTableTest, BoxesAndResourceBalloons) {
    table_.execute(cmd(1000));
    table_.execute(cmd(1001));
    table_.execute(cmd(1002));
    table_.execute(cmd(250, L"1"));
    table_.execute(cmd(250, L"0"));
    // Code 261 carries its state in the second parameter, 262 in the first; for both, 2 means
    // disconnected.
    table_.execute(cmd(261, L"", L"2"));
    table_.execute(cmd(262, L"2"));
    table_.execute(cmd(262, L"1"));
    const std::vector<std::wstring> expected = {
        L"notice 4 modeless msg_failure_title msg_share_share_failed",
        L"front",
        L"notice 0 modal msg_success_title msg_add_full_backup_successed",
        L"front",
        L"notice 4 modal msg_failure_title msg_add_full_backup_failed",
        L"balloon 1 Power|The computer runs on mains power again.",
        L"balloon 1 Power|The computer runs on battery.",
        L"balloon 1 Wireless network|The wireless network is disconnected.",
        L"balloon 1 Network|The network is disconnected.",
        L"balloon 1 Network|The network is connected.",
    };
    EXPECT_EQ(expected, surface_.calls);
}

// The parameters after 300 are type, sender, name, file flag, team space or group, and role. Ten
// commands give ten badge refreshes, each ahead of its balloon, but eight balloons, as the empty
// type and type 99 have none.
TEST_F(CommandTableTest, NewMessagesRefreshTheBadgeAndShowTheirBalloon) {
    table_.execute(cmd(300));  // no type: the badge only
    table_.execute(cmd(300, L"1", L"Alice", L"plan.docx", L"1"));
    // The flag picks the wording: "1" above says file, "0" here says folder.
    table_.execute(cmd(300, L"1", L"Alice", L"Plans", L"0"));
    table_.execute(cmd(300, L"4", L"Bob", L"", L"", L"Design"));
    table_.execute(cmd(300, L"9", L"Bob", L"", L"", L"Builders"));
    table_.execute(cmd(300, L"10", L"Bob", L"", L"", L"Design", L"previewer"));
    // A group shows the role guest as "member", whereas the team space above shows previewer under
    // its own name.
    table_.execute(cmd(300, L"11", L"Bob", L"", L"", L"Builders", L"guest"));
    // For type 12 the name parameter is the whole balloon text, and the sender is not shown.
    table_.execute(cmd(300, L"12", L"IT", L"Maintenance tonight"));
    table_.execute(cmd(300, L"99", L"x"));  // unknown type: the badge only
    // A format from the language file never reads past the strings given.
    table_.execute(cmd(300, L"3", L"%s%n", L"f", L"", L"T"));
    const std::vector<std::wstring> expected = {
        L"badge",
        L"badge",
        L"balloon 0 Share|Alice shared the file plan.docx with you.",
        L"badge",
        L"balloon 0 Share|Alice shared the folder Plans with you.",
        L"badge",
        L"balloon 0 Team space|Bob added you to the team space Design.",
        L"badge",
        L"balloon 0 Group|Bob left the group Builders.",
        L"badge",
        L"balloon 0 Team space|Bob changed your role in the team space Design to previewer.",
        L"badge",
        L"balloon 0 Group|Bob changed your role in the group Builders to member.",
        L"badge",
        L"balloon 0 System message|Maintenance tonight",
        L"badge",
        L"badge",
        L"balloon 0 Team space|%s%n uploaded f to the team space T.",
    };
    EXPECT_EQ(expected, surface_.calls);
}
