// The message centre on its skin: the total label, paging, the rows per kind, marking read,
// delete and view; download and save to my files over the embedded cloud.
#include <gtest/gtest.h>

#include <algorithm>
#include <condition_variable>
#include <filesystem>
#include <mutex>

#include "foundation/LangText.h"
#include "foundation/UserConfig.h"
#include "platform/duilib/UIMenu.h"
#include "platform/duilib/UITabLayout.h"
#include "platform/duilib/UITestDriver.h"
#include "platform/stashwell/ProxyMgr.h"
#include "platform/tomrel/NotifyMgr.h"
#include "platform/tomrel/PathMgr.h"
#include "platform/tomrel/SyncFileSystemMgr.h"
#include "platform/tomrel/TeamSpaceResMgr.h"
#include "platform/tomrel/UserContextMgr.h"
#include "platform/tomrel/cloud/NodeTable.h"
#include "platform/tomrel/cloud/ShareTable.h"
#include "platform/tomrel/cloud/TeamSpaceTable.h"
#include "platform/tomrel/tests/FileTreeFixture.h"
#include "platform/tomrel/tests/RecordingNotifyMgr.h"
#include "platform/win32/DriveTable.h"
#include "platform/win32/Launcher.h"
#include "ui/shell/MsgFrameImpl.h"
#include "ui/shell/tests/LoginFakes.h"
#include "ui/shell/tests/LoginTestSupport.h"
#include "ui/spaces/tests/ScriptedDialogs.h"
#include "ui/toolkit/CommonFileDialog.h"
#include "ui/toolkit/CustomList.h"
#include "ui/toolkit/DialogBuilderCallbackImpl.h"
#include "ui/toolkit/MsgFrameElement.h"
#include "ui/toolkit/NoticeFrame.h"

namespace Orvane {
namespace {

using DuiLib::CUITestDriver;

// Messages kept in memory, paged as the cloud pages them; records what was marked and deleted.
class ScriptedMessages : public ProxyMgr {
public:
    std::vector<MsgRecord> messages;
    int failListing = 0;  // the next listings that fail
    int failDelete = 0;
    std::vector<PageParam> listed;
    std::vector<int64_t> deleted;

    std::vector<int64_t> marked() const {
        std::lock_guard<std::mutex> lock(mutex_);
        return marked_;
    }

    int listMessages(PageParam* page, std::list<MsgRecord>& out, int64_t* total, int) override {
        listed.push_back(*page);
        if (failListing > 0) {
            --failListing;
            return -1;
        }
        for (int64_t i = page->offset; i < static_cast<int64_t>(messages.size()) && i < page->offset + page->limit; ++i) {
            out.push_back(messages[static_cast<size_t>(i)]);
        }
        *total = static_cast<int64_t>(messages.size());
        return 0;
    }
    int markMessage(int64_t id, int state) override {
        std::lock_guard<std::mutex> lock(mutex_);
        if (state == MsgRecord::kRead) marked_.push_back(id);
        return 0;
    }
    int deleteMessage(int64_t id) override {
        if (failDelete > 0) return failDelete;
        deleted.push_back(id);
        messages.erase(std::remove_if(messages.begin(), messages.end(), [id](const MsgRecord& m) { return m.id == id; }),
                       messages.end());
        return 0;
    }

    int listFolderPage(UserContext*, const PathRecord&, std::list<FILE_DIR_INFO>&, PageParam&, int64_t&, int) override {
        return -1;
    }
    int listChildren(UserContext*, const PathRecord&, std::list<FILE_DIR_INFO>&) override { return -1; }
    int createFolder(UserContext*, const PathRecord&, const std::wstring&, FILE_DIR_INFO&, int) override { return -1; }
    int renameNode(UserContext*, const PathRecord&, const std::wstring&, int) override { return -1; }
    bool hasUploadConflict(const std::list<std::wstring>&, UserContext*, int64_t) override { return false; }
    int refreshNode(UserContext*, const PathRecord&) override { return 0; }
    int getCurrentUserInfo(LoginUserInfo&) override { return -1; }
    int listShareToMe(UserContext*, const ShareQuery&, std::vector<ShareNode>&, PageParam&, int64_t&, int) override {
        return -1;
    }
    int64_t getUnreadCount() override { return 0; }
    bool isMySharesCached() override { return false; }
    bool isMyLinksCached() override { return false; }
    int listMyShares(const std::string&, std::list<MyShareNode>&, PageParam&, int64_t&, bool) override { return -1; }
    int listMyLinks(const std::string&, std::list<MyShareNode>&, PageParam&, int64_t&, bool) override { return -1; }
    int removeMyShares(const std::list<int64_t>&) override { return 0; }
    int removeMyLinks(const std::list<int64_t>&) override { return 0; }
    int searchUsers(const std::string&, std::vector<ShareUserInfo>&, int) override { return -1; }
    int putUserInfo(const ShareUserInfo&) override { return 0; }

private:
    mutable std::mutex mutex_;
    std::vector<int64_t> marked_;
};

class MemberOf : public TeamSpaceResMgr {
public:
    std::vector<int64_t> spaces;
    int listTeamSpaces(std::vector<UserTeamSpaceNodeInfo>& out, PageParam&) override {
        for (int64_t id : spaces) {
            UserTeamSpaceNodeInfo space;
            space.teamId = id;
            out.push_back(space);
        }
        return 0;
    }
};

class MessageContext : public testing::LoginContext {
public:
    tomrel::testing::RecordingNotifyMgr notices;
    MemberOf teamSpaces;
    NotifyMgr* getNotifyMgr() override { return &notices; }
    TeamSpaceResMgr* getTeamSpaceMgr() override { return &teamSpaces; }
};

MsgRecord message(int64_t id, int kind, int state = MsgRecord::kUnread) {
    MsgRecord m;
    m.id = id;
    m.kind = kind;
    m.state = state;
    m.senderId = 70 + id;
    m.senderName = "Ada";
    m.nodeId = 900 + id;
    m.nodeName = "plan.xlsx";
    m.teamSpaceId = 50;
    m.teamSpaceName = "Ops";
    m.announcementId = 31;
    m.title = "Maintenance tonight";
    m.time = 1767225600;
    return m;
}

class MsgFrameTest : public ::testing::Test {
protected:
    void SetUp() override {
        setCurrentUser(7);
        window_ = driver_.BuildWindow(LR"(<Window size="760,460"><Include source="msgFrame.xml"/></Window>)",
                                      L"MsgFrameWindow", L"skin\\en\\", DialogBuilderCallbackImpl::getInstance());
        ASSERT_NE(window_, nullptr);
        hwnd_ = window_->GetHWND();
        frame_ = std::make_unique<MsgFrameImpl>(&ctx_, window_->GetPaintManager(), &proxy_,
                                                std::make_unique<testing::ScriptedDialogs>());
    }
    void TearDown() override {
        frame_.reset();
        if (window_ && ::IsWindow(hwnd_)) ::DestroyWindow(hwnd_);
        driver_.Pump();
    }
    void fill(int count, int kind = 2) {
        for (int i = 0; i < count; ++i) proxy_.messages.push_back(message(i + 1, kind));
    }
    CCustomListUI* list() { return static_cast<CCustomListUI*>(CUITestDriver::Find(hwnd_, L"msgFrame_listView")); }
    int rows() { return list()->GetCount(); }
    MsgFrameListContainerElement* row(int index) {
        return static_cast<MsgFrameListContainerElement*>(list()->GetItemAt(index));
    }
    // A notification of a row's button, as the main window hands it on.
    void press(int index, const wchar_t* button, const wchar_t* key, LPARAM lParam = 0) {
        DuiLib::TNotifyUI msg;
        msg.pSender = row(index)->FindSubControl(button);
        msg.lParam = lParam;
        frame_->executeFunc(key, msg);
    }
    void scrolled(WPARAM range, LPARAM position) {
        DuiLib::TNotifyUI msg;
        msg.pSender = list();
        msg.wParam = range;
        msg.lParam = position;
        frame_->executeFunc(L"listView_nextPage", msg);
    }
    int selectedTab() {
        return static_cast<DuiLib::CTabLayoutUI*>(CUITestDriver::Find(hwnd_, L"msgFrame_Tab"))->GetCurSel();
    }

    testing::PrivateInstall install_;
    MessageContext ctx_;
    ScriptedMessages proxy_;
    CUITestDriver driver_;
    std::unique_ptr<DuiLib::CTestSkinWindow> window_;
    HWND hwnd_ = nullptr;
    std::unique_ptr<MsgFrameImpl> frame_;
};

TEST(MsgFrameTotalTest, TheLabelCountsUpTo99AndNamesMessagesInTheInterfaceLanguage) {
    const struct {
        int64_t total;
        int language;
        const wchar_t* text;
    } cases[] = {
        {0, LangText::English, L"{c #000000}{f 12}0{/f}{/c} {c #666666}{f 10}Messages{/f}{/c}"},
        {99, LangText::English, L"{c #000000}{f 12}99{/f}{/c} {c #666666}{f 10}Messages{/f}{/c}"},
        {100, LangText::English, L"{c #000000}{f 12}99+{/f}{/c} {c #666666}{f 10}Messages{/f}{/c}"},
        {5000000000LL, LangText::Chinese, L"{c #000000}{f 12}99+{/f}{/c} {c #666666}{f 10}消息{/f}{/c}"},
        {7, LangText::Chinese, L"{c #000000}{f 12}7{/f}{/c} {c #666666}{f 10}消息{/f}{/c}"},
    };
    for (const auto& c : cases) EXPECT_EQ(c.text, MsgFrameImpl::totalText(c.total, c.language)) << c.total;
}

TEST_F(MsgFrameTest, TheTotalWidensPastNinetyNineAndZeroShowsTheEmptyPage) {
    DuiLib::CControlUI* total = CUITestDriver::Find(hwnd_, L"msgFrame_msgTotal");
    const struct {
        int count, width, tab;
    } cases[] = {{0, 80, 1}, {99, 80, 0}, {100, 90, 0}};
    for (const auto& c : cases) {
        proxy_.messages.clear();
        fill(c.count);
        frame_->init();
        EXPECT_EQ(c.width, total->GetFixedWidth()) << c.count;
        EXPECT_EQ(c.tab, selectedTab()) << c.count;
        EXPECT_EQ(std::min(c.count, 100), rows()) << c.count;
    }
    proxy_.messages.clear();
    frame_->init();
    testing::keepPicture(hwnd_, "msgframe-empty");
}

TEST_F(MsgFrameTest, PagesAppendNearTheEndAndAFailedPageIsAskedForAgain) {
    setUserConfigInt(L"SETTINGS", L"PageLimit", 10);
    fill(25);
    frame_->init();
    ASSERT_EQ(10, rows());
    scrolled(1000, 899);  // not near the end yet
    EXPECT_EQ(10, rows());
    proxy_.failListing = 1;
    scrolled(1000, 900);
    EXPECT_EQ(10, rows());
    EXPECT_EQ(0, frame_->page().offset);
    EXPECT_FALSE(frame_->nextPagePending());
    scrolled(1000, 900);
    EXPECT_EQ(20, rows());
    EXPECT_EQ(10, proxy_.listed.back().offset);
    EXPECT_EQ(11, row(10)->message().id);
    scrolled(1000, 1000);
    EXPECT_EQ(25, rows());
    const size_t listings = proxy_.listed.size();
    scrolled(1000, 1000);  // offset + limit has reached the total
    EXPECT_EQ(listings, proxy_.listed.size());
    // A refresh after paging starts again from the first page, the list emptied first.
    DuiLib::TNotifyUI refresh;
    frame_->executeFunc(L"refresh_click", refresh);
    EXPECT_EQ(0, proxy_.listed.back().offset);
    EXPECT_EQ(10, rows());
    EXPECT_EQ(1, row(0)->message().id);
}

TEST_F(MsgFrameTest, APageLimitOfZeroOrLessUsesTheDefault) {
    for (int limit : {0, -5}) {
        setUserConfigInt(L"SETTINGS", L"PageLimit", limit);
        frame_->init();
        EXPECT_EQ(MsgFrameImpl::kDefaultPageLimit, proxy_.listed.back().limit) << limit;
    }
}

TEST_F(MsgFrameTest, TheListedUnreadMessagesAreMarkedRead) {
    proxy_.messages = {message(1, 1), message(2, 3, MsgRecord::kRead), message(3, 12)};
    frame_->init();
    frame_->waitForMarking();
    EXPECT_EQ((std::vector<int64_t>{1, 3}), proxy_.marked());
    EXPECT_EQ(MsgRecord::kUnread, row(0)->message().state);  // the rows stay as listed
}

TEST_F(MsgFrameTest, DeleteReloadsFromTheFirstPageAndTellsAFailure) {
    fill(3, 2);
    frame_->init();
    press(1, L"msgFrame_delete", L"delete_click");
    EXPECT_EQ(std::vector<int64_t>{2}, proxy_.deleted);
    EXPECT_EQ(2, rows());
    EXPECT_EQ(0, proxy_.listed.back().offset);
    proxy_.failDelete = 5;
    press(0, L"msgFrame_delete", L"delete_click");
    EXPECT_EQ(2, rows());
    EXPECT_EQ(3u, proxy_.listed.size());  // reloaded all the same
}

TEST_F(MsgFrameTest, ViewOpensWhatEachKindNames) {
    proxy_.messages = {message(1, 1), message(2, 3), message(3, 4), message(4, 2), message(5, 12)};
    ctx_.teamSpaces.spaces = {50};
    frame_->init();
    testing::keepPicture(hwnd_, "msgframe-kinds");
    win32::RecordingLauncher launcher;
    win32::setLauncher(&launcher);
    for (int i = 0; i < 5; ++i) press(i, L"msgFrame_view", L"view_click");
    press(0, L"msgFrame_more", L"more_menuitemclick", 2);
    press(0, L"msgFrame_more", L"more_menuitemclick", 5);
    win32::resetLauncher();
    const auto& sent = ctx_.notices.commands;
    ASSERT_EQ(4u, sent.size());
    EXPECT_EQ(224, sent[0].code);
    EXPECT_EQ(L"71", sent[0].p0);
    EXPECT_EQ(L"901", sent[0].p1);
    EXPECT_EQ(225, sent[1].code);
    EXPECT_EQ(L"50", sent[1].p0);
    EXPECT_EQ(L"Ops", sent[1].p1);
    EXPECT_EQ(225, sent[2].code);
    EXPECT_EQ(224, sent[3].code);  // the more menu's view
    ASSERT_EQ(1u, launcher.requests().size());
    EXPECT_EQ(std::vector<std::wstring>{L"http://127.0.0.1:8080/announcement/enter/31"},
              launcher.requests()[0].arguments);
}

// The row's "more" button opens its menu at the click; the chosen item comes back from the
// button as "menuitemclick" and runs what the item names.
TEST_F(MsgFrameTest, TheMoreButtonOpensTheMenuWhoseChoiceComesBack) {
    proxy_.messages = {message(1, 1)};
    frame_->init();
    DuiLib::CControlUI* more = row(0)->FindSubControl(L"msgFrame_more");
    ASSERT_NE(more, nullptr);
    window_->ClearNotifications();
    DuiLib::TNotifyUI click;
    click.pSender = more;
    click.ptMouse = POINT{600, 30};
    frame_->executeFunc(L"more_click", click);
    DuiLib::CMenuWnd* menu = DuiLib::CMenuWnd::GetActive();
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(more, menu->GetOwner());
    EXPECT_FALSE(more->IsContextMenuUsed());
    const wchar_t* const texts[] = {L"Download", L"Save to my files", L"View"};
    for (int id = 0; id < 3; ++id) {
        ASSERT_NE(menu->FindItemById(id), nullptr) << id;
        EXPECT_EQ(texts[id], std::wstring(menu->FindItemById(id)->GetText().GetData())) << id;
    }
    testing::keepPicture(menu->GetHWND(), "msgframe-more-menu");
    menu->ChooseItem(menu->FindItemById(2));
    driver_.Pump();
    const auto chosen = std::find_if(window_->Notifications().begin(), window_->Notifications().end(),
                                     [](const DuiLib::TNotifyUI& n) { return n.sType == DUI_MSGTYPE_MENUITEMCLICK; });
    ASSERT_NE(chosen, window_->Notifications().end());
    ASSERT_EQ(more, chosen->pSender);
    DuiLib::TNotifyUI item = *chosen;
    frame_->executeFunc(L"more_menuitemclick", item);
    ASSERT_EQ(1u, ctx_.notices.commands.size());
    EXPECT_EQ(224, ctx_.notices.commands[0].code);
}

TEST_F(MsgFrameTest, ATeamSpaceTheUserLeftShowsTheFailureBoxAndSendsNothing) {
    proxy_.messages = {message(1, 4)};
    frame_->init();
    bool asked = false;
    driver_.AnswerNextModal(NoticeFrame::kClassName, [&](DuiLib::CWindowWnd& box) {
        asked = true;
        box.Close(1);
    });
    press(0, L"msgFrame_view", L"view_click");
    EXPECT_TRUE(asked);
    EXPECT_TRUE(ctx_.notices.commands.empty());
}

TEST_F(MsgFrameTest, UnknownKeysAndRowlessSendersDoNothing) {
    fill(1, 1);
    frame_->init();
    DuiLib::TNotifyUI msg;
    frame_->executeFunc(L"nothing_click", msg);
    frame_->executeFunc(L"view_click", msg);
    msg.pSender = list();
    frame_->executeFunc(L"delete_click", msg);
    EXPECT_TRUE(proxy_.deleted.empty());
    EXPECT_TRUE(ctx_.notices.commands.empty());
}

// Commands of the server tasks as they arrive from the task worker.
class TaskOutcomes : public NotifyReceiver {
public:
    void onNotify(const NotifyCommand& command) override {
        std::lock_guard<std::mutex> lock(mutex_);
        codes_.push_back(command.code);
        arrived_.notify_all();
    }
    // Waits for the command; the codes up to it.
    std::vector<int> waitFor(int code) {
        std::unique_lock<std::mutex> lock(mutex_);
        arrived_.wait(lock, [&] { return std::find(codes_.begin(), codes_.end(), code) != codes_.end(); });
        return codes_;
    }

private:
    std::mutex mutex_;
    std::condition_variable arrived_;
    std::vector<int> codes_;
};

// The signed-in account alice; bob shares with her, and she is in the team space "Ops".
class MsgFrameFilesTest : public tomrel::testing::FileTreeFixture {
protected:
    void SetUp() override {
        FileTreeFixture::SetUp();
        if (HasFatalFailure()) return;
        setCurrentUser(account().id);
        install_ = std::make_unique<testing::PrivateInstall>();
        tomrel::cloud::AccountRecord bob;
        ASSERT_EQ(0, store_->createAccount("bob", "Bob", "bob's long password", bob));
        bob_ = bob.id;
        tomrel::cloud::TeamSpaceRow ops;
        ASSERT_EQ(0, tomrel::cloud::TeamSpaceTable(store_).create("Ops", "", account().id, ops));
        ops_ = ops.id;
        window_ = driver_.BuildWindow(LR"(<Window size="760,460"><Include source="msgFrame.xml"/></Window>)",
                                      L"MsgFrameWindow", L"skin\\en\\", DialogBuilderCallbackImpl::getInstance());
        ASSERT_NE(window_, nullptr);
        auto dialogs = std::make_unique<testing::ScriptedDialogs>();
        dialogs_ = dialogs.get();
        frame_ = std::make_unique<MsgFrameImpl>(ctx(), window_->GetPaintManager(), &proxy_, std::move(dialogs));
        ctx()->getNotifyMgr()->addReceiver(&outcomes_);
    }
    void TearDown() override {
        if (ctx() != nullptr) ctx()->getNotifyMgr()->removeReceiver(&outcomes_);
        frame_.reset();
        window_.reset();
        driver_.Pump();
        ProxyMgr::releaseInstances();
        install_.reset();
        FileTreeFixture::TearDown();
    }

    // bob's file "plan.xlsx" of 42 bytes, shared with alice; the message telling her.
    MsgRecord sharedFile() {
        tomrel::cloud::NodeRow file;
        EXPECT_EQ(0, tomrel::cloud::NodeTable(store_).addFileVersion(bob_, 0, L"plan.xlsx", 42, store_->newBlobId(), 0,
                                                                    file));
        tomrel::cloud::ShareRow member;
        member.nodeId = file.id;
        member.ownerId = bob_;
        member.sharerId = bob_;
        member.memberId = account().id;
        member.role = "viewer";
        std::vector<tomrel::cloud::ShareRow> added;
        EXPECT_EQ(0, tomrel::cloud::ShareTable(store_).putMembers({member}, added));
        MsgRecord m = aboutNode(message(1, 1), file.id, "plan.xlsx", 1);
        m.senderId = bob_;
        m.senderName = "Bob";
        return m;
    }
    // A folder "Reports" made in the team space; the message telling of it.
    MsgRecord teamSpaceFolder() {
        UserContext* team = teamContext();
        PathRecord root = team->getPathMgr()->makePath();
        root.id = 0;
        FILE_DIR_INFO made;
        EXPECT_EQ(0, team->getSyncFileSystemMgr()->createFolder(root, L"Reports", made, 3));
        MsgRecord m = aboutNode(message(2, 3), made.id, "Reports", 0);
        m.teamSpaceId = ops_;
        return m;
    }
    static MsgRecord aboutNode(MsgRecord m, int64_t id, const char* name, int type) {
        m.nodeId = id;
        m.nodeName = name;
        m.nodeType = type;
        return m;
    }
    static std::wstring windowsPathOf(const std::string& host) {
        std::wstring path;
        EXPECT_TRUE(win32::toWindowsPath(host, path)) << host;
        return path;
    }
    UserContext* teamContext() {
        return UserContextMgr::getInstance()->createUserContext(ctx(), ops_, UserContextType_TeamSpace, L"Ops");
    }
    UserContext* bobsContext() {
        return UserContextMgr::getInstance()->createUserContext(ctx(), bob_, UserContextType_ShareUser, L"Bob");
    }
    MsgFrameListContainerElement* row(int index) {
        auto* list = static_cast<CCustomListUI*>(CUITestDriver::Find(window_->GetHWND(), L"msgFrame_listView"));
        return static_cast<MsgFrameListContainerElement*>(list->GetItemAt(index));
    }
    void press(int index, const wchar_t* button, const wchar_t* key, LPARAM lParam = 0) {
        DuiLib::TNotifyUI msg;
        msg.pSender = row(index)->FindSubControl(button);
        msg.lParam = lParam;
        frame_->executeFunc(key, msg);
    }

    std::unique_ptr<testing::PrivateInstall> install_;
    int64_t bob_ = 0;
    int64_t ops_ = 0;
    ScriptedMessages proxy_;
    CUITestDriver driver_;
    std::unique_ptr<DuiLib::CTestSkinWindow> window_;
    testing::ScriptedDialogs* dialogs_ = nullptr;
    std::unique_ptr<MsgFrameImpl> frame_;
    TaskOutcomes outcomes_;
};

TEST_F(MsgFrameFilesTest, DownloadHandsTheNodeOfItsSpaceToTheTransferPage) {
    proxy_.messages = {sharedFile(), teamSpaceFolder(), message(3, 2), message(4, 12)};
    frame_->init();
    const std::string fixed = install_->hostFile("Downloads");
    std::filesystem::create_directories(fixed);
    const std::wstring fixedFolder = windowsPathOf(fixed);
    setUserConfigString(L"SETTINGS", L"DownloadPath", fixedFolder);
    press(0, L"msgFrame_more", L"download_click");
    press(1, L"msgFrame_more", L"more_menuitemclick", 0);
    press(2, L"msgFrame_more", L"download_click");  // a cancelled share has no file
    press(3, L"msgFrame_more", L"more_menuitemclick", 0);
    EXPECT_TRUE(dialogs_->localTypes.empty()) << "a fixed download folder asks nothing";
    ASSERT_EQ(2u, dialogs_->downloads.size());
    const struct {
        const wchar_t* name;
        int type;
        int64_t size;
        UserContext* space;
    } expected[] = {{L"plan.xlsx", 1, 42, bobsContext()}, {L"Reports", 0, 0, teamContext()}};
    for (size_t i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        const auto& download = dialogs_->downloads[i];
        ASSERT_EQ(1u, download.nodes.size());
        const UIFileNode& node = download.nodes.front();
        EXPECT_EQ(proxy_.messages[i].nodeId, node.fileData.id);
        EXPECT_EQ(expected[i].name, node.fileData.name);
        EXPECT_EQ(expected[i].type, node.fileData.type);
        EXPECT_EQ(expected[i].size, node.fileData.size);
        EXPECT_EQ(expected[i].space, node.userContext);
        EXPECT_EQ(fixedFolder, download.folder);
        EXPECT_FALSE(download.toOpen);
    }
}

TEST_F(MsgFrameFilesTest, WithoutAFixedFolderTheChosenExistingFolderIsTaken) {
    // The settings file outlives a test run in the same process.
    setUserConfigString(L"SETTINGS", L"DownloadPath", L"");
    proxy_.messages = {sharedFile()};
    frame_->init();
    const std::wstring chosen = windowsPathOf(install_->hostFile("skin"));
    const struct {
        bool confirmed;
        std::list<std::wstring> paths;
        bool warned;
        bool started;
    } cases[] = {
        {false, {chosen}, false, false},
        {true, {chosen + L"\\missing"}, true, false},
        {true, {chosen, chosen}, true, false},
        {true, {chosen}, false, true},
    };
    for (const auto& c : cases) {
        dialogs_->asked.clear();
        dialogs_->downloads.clear();
        dialogs_->localConfirmed = c.confirmed;
        dialogs_->localPaths = c.paths;
        press(0, L"msgFrame_more", L"download_click");
        ASSERT_FALSE(dialogs_->localTypes.empty());
        EXPECT_EQ(ShellCommonFileDialogParam::OneFolder, dialogs_->localTypes.back());
        ASSERT_EQ(c.warned ? 1u : 0u, dialogs_->asked.size());
        if (c.warned) {
            EXPECT_EQ(L"msg_setsyncdir_invalidpath", dialogs_->asked[0].textKey);
        }
        ASSERT_EQ(c.started ? 1u : 0u, dialogs_->downloads.size());
        if (c.started) {
            EXPECT_EQ(chosen, dialogs_->downloads[0].folder);
        }
    }
}

TEST_F(MsgFrameFilesTest, SaveCopiesTheSharedFileIntoTheChosenFolderOfMyFiles) {
    proxy_.messages = {sharedFile(), message(2, 12)};
    frame_->init();
    press(1, L"msgFrame_more", L"more_menuitemclick", 1);  // an announcement has no file
    EXPECT_TRUE(dialogs_->pickers.empty());
    // Cancelled, or confirmed without one folder: nothing is saved.
    press(0, L"msgFrame_more", L"savetomyfile_click");
    dialogs_->pickResult = CommonFileDialog::kResultConfirmed;
    press(0, L"msgFrame_more", L"savetomyfile_click");
    ASSERT_EQ(2u, dialogs_->pickers.size());
    EXPECT_EQ(PickerSource::SaveToMyFiles, dialogs_->pickers[0].source);
    EXPECT_EQ(CommonFileDialog::kModeOk, dialogs_->pickers[0].buttonMode);
    EXPECT_EQ(LangText().getCommonText(L"comment_save"), dialogs_->pickers[0].okText);
    EXPECT_EQ(LangText().getCommonText(L"comment_savetoorvane"), dialogs_->pickers[0].titleText);

    const int64_t inbox = folder(0, L"Inbox");
    dialogs_->pickedOne = true;
    dialogs_->pickTarget.id = inbox;
    dialogs_->pickTarget.userContext = ctx();
    press(0, L"msgFrame_more", L"more_menuitemclick", 1);
    const std::vector<int> codes = outcomes_.waitFor(231);
    EXPECT_EQ(std::count(codes.begin(), codes.end(), 232), 0);
    EXPECT_TRUE(dialogs_->notices.empty());
    std::list<FILE_DIR_INFO> saved;
    ASSERT_EQ(0, fs()->listRemote(pathOf(inbox), saved));
    ASSERT_EQ(1u, saved.size());
    EXPECT_EQ(L"plan.xlsx", saved.front().name);
    EXPECT_TRUE(dialogs_->asked.empty());

    // Saving it there again meets the name: the user is asked, and Cancel saves nothing.
    dialogs_->answers = {false};
    press(0, L"msgFrame_more", L"savetomyfile_click");
    ASSERT_EQ(1u, dialogs_->asked.size());
    EXPECT_EQ(L"msg_savefile_copymove_title_key", dialogs_->asked[0].titleKey);
    EXPECT_EQ(L"msg_savefile_copymove_text_key", dialogs_->asked[0].textKey);
    EXPECT_EQ(1, dialogs_->asked[0].buttons);
    saved.clear();
    ASSERT_EQ(0, fs()->listRemote(pathOf(inbox), saved));
    EXPECT_EQ(1u, saved.size());
}

}  // namespace
}  // namespace Orvane
