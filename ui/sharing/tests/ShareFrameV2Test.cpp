#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/StrUtil.h"
#include "platform/duilib/UICombo.h"
#include "platform/duilib/UIList.h"
#include "platform/win32/Clipboard.h"
#include "ui/sharing/ShareFrameV2.h"
#include "ui/sharing/ShareRoles.h"
#include "ui/sharing/tests/SharingFixture.h"
#include "platform/duilib/UITestDriver.h"
#include "ui/toolkit/SearchTxt.h"
#include "ui/toolkit/ShareElements.h"

namespace Orvane::testing {
namespace {

using Frame = ShareFrameV2;

std::vector<SystemRoleNode> rolesNamed(std::vector<std::string> names) {
    std::vector<SystemRoleNode> roles;
    for (const std::string& name : names) roles.push_back(SystemRoleNode{name, name, 0});
    return roles;
}

std::vector<std::string> namesOf(const std::vector<RoleItem>& items) {
    std::vector<std::string> names;
    for (const RoleItem& item : items) names.push_back(item.name);
    return names;
}

class ShareRolesTest : public ::testing::Test {
protected:
    ToolkitInstall install_;
};

TEST_F(ShareRolesTest, EachItemCarriesItsRoleSoUnknownRolesShiftNothing) {
    const std::vector<std::string> all{"editor", "previewer", "uploadAndView", "uploader", "viewer", "lister"};
    const struct {
        std::vector<std::string> listed;
        bool isFile;
        std::vector<std::string> offered;
        int defaultItem;
    } cases[] = {
        {all, false, all, 4},
        {all, true, {"previewer", "viewer", "lister"}, 1},
        {{"owner", "auditor", "viewer", "editor"}, false, {"viewer", "editor"}, 0},
        {{"editor", "uploader"}, true, {"viewer", "previewer", "lister"}, 0},
        {{}, false, {"viewer"}, 0},
        {{}, true, {"viewer"}, 0},
        {{"editor", "uploader"}, false, {"editor", "uploader"}, 0},
    };
    for (const auto& c : cases) {
        const std::vector<RoleItem> items = offeredRoles(rolesNamed(c.listed), c.isFile);
        EXPECT_EQ(c.offered, namesOf(items)) << c.listed.size() << c.isFile;
        EXPECT_EQ(c.defaultItem, defaultRoleItem(items));
        // The role sent for each item is that item's own name.
        for (size_t i = 0; i < items.size(); ++i) EXPECT_EQ(c.offered[i], roleAt(items, static_cast<int>(i)));
        EXPECT_EQ("", roleAt(items, static_cast<int>(items.size())));
        EXPECT_EQ("", roleAt(items, -1));
        for (const RoleItem& item : items) EXPECT_FALSE(item.text.empty());
    }
    EXPECT_EQ(L"viewer", roleText("viewer"));
    EXPECT_EQ(L"", roleText("owner"));
}

class ShareFrameV2Test : public SharingFixture {
protected:
    void SetUp() override {
        SharingFixture::SetUp();
        if (HasFatalFailure()) return;
        opener_ = driver_.BuildWindow(L"<Window size=\"900,700\"><VerticalLayout /></Window>", L"ShareOpener");
        ASSERT_TRUE(opener_);
    }
    void TearDown() override {
        if (opener_ && ::IsWindow(opener_->GetHWND())) ::DestroyWindow(opener_->GetHWND());
        opener_.reset();
        SharingFixture::TearDown();
    }
    void run(Frame& frame, std::function<void(HWND)> action) {
        whileShown(Frame::kClassName, action);
        frame.show();
    }
    void shareWithBobAndCarol(int64_t node) {
        ASSERT_EQ(0, shareWith(node, {member(bob_.id, "viewer"), member(carol_.id, "editor")}));
    }
    std::vector<std::string> members(int64_t node) {
        std::vector<ShareNode> list;
        share()->listShareMember(node, list);
        std::vector<std::string> out;
        for (const ShareNode& m : list) out.push_back(m.sharedUserName + ":" + m.roleName);
        return out;
    }
    static DuiLib::CListUI* list(HWND hwnd) { return dynamic_cast<DuiLib::CListUI*>(find(hwnd, L"shareFrame_sharedUsersList")); }
    static DuiLib::CControlUI* part(HWND hwnd, int row, const wchar_t* name) {
        return dynamic_cast<DuiLib::CContainerUI*>(list(hwnd)->GetItemAt(row))->FindSubControl(name);
    }
    std::vector<std::wstring> rows(HWND hwnd) {
        std::vector<std::wstring> out;
        for (int i = 0; i < list(hwnd)->GetCount(); ++i) {
            out.push_back(std::wstring(part(hwnd, i, L"shareFrame_userName")->GetText()) + L":" +
                          part(hwnd, i, L"shareFrame_scale_button")->GetText().GetData());
        }
        return out;
    }
    void typeAndEnter(HWND hwnd, const wchar_t* typed) {
        auto* users = dynamic_cast<CSearchTxtUI*>(find(hwnd, L"shareFrame_users"));
        driver_.SendNotify(users, DUI_MSGTYPE_SETFOCUS);
        users->setSearchText(typed);
        driver_.SendNotify(users, DUI_MSGTYPE_RETURN);
    }
    static std::vector<std::string> pendingNames(const Frame& frame) {
        std::vector<std::string> out;
        for (const auto& p : frame.pending()) out.push_back(p.node.sharedUserName);
        return out;
    }
    static int height(HWND hwnd) {
        RECT rc{};
        ::GetWindowRect(hwnd, &rc);
        return rc.bottom - rc.top;
    }

    std::unique_ptr<DuiLib::CTestSkinWindow> opener_;
};

TEST_F(ShareFrameV2Test, ListsTheMembersWithTheirRolesAndCount) {
    shareWithBobAndCarol(folderId_);
    Frame frame(ctx(), folderNode(), opener_->GetPaintManager());
    run(frame, [&](HWND hwnd) {
        EXPECT_EQ((std::vector<std::wstring>{L"Bob Example:viewer", L"Carol Example:editor"}), rows(hwnd));
        EXPECT_EQ(L"Shared with (2)", text(hwnd, L"shareFrame_text"));
        EXPECT_EQ(L"Share \"Projects\"", text(hwnd, L"shareFrame_title"));
        EXPECT_TRUE(shown(hwnd, L"shareFrame_copyall"));
        EXPECT_TRUE(shown(hwnd, L"shareFrame_deleteall"));
        auto* combo = dynamic_cast<DuiLib::CComboUI*>(part(hwnd, 0, L"shareFrame_item_combo"));
        EXPECT_EQ(6, combo->GetCount());
        EXPECT_NE(std::wstring::npos, std::wstring(part(hwnd, 0, L"shareFrame_item_icon")->GetBkImage())
                                          .find(L"ic_popup_share_person.png"));
        EXPECT_TRUE(DuiLib::CUITestDriver::PaintPicture(hwnd, "share_window_members"));
    });
    Frame empty(ctx(), fileNode(), opener_->GetPaintManager());
    run(empty, [&](HWND hwnd) {
        EXPECT_EQ(L"Shared with (0)", text(hwnd, L"shareFrame_text"));
        EXPECT_FALSE(shown(hwnd, L"shareFrame_copyall"));
        EXPECT_FALSE(shown(hwnd, L"shareFrame_deleteall"));
        EXPECT_EQ((std::vector<std::string>{"previewer", "viewer", "lister"}), namesOf(empty.offered()));
    });
}

TEST_F(ShareFrameV2Test, ARowsRoleChangeSendsTheChosenItemsRole) {
    shareWithBobAndCarol(folderId_);
    Frame frame(ctx(), folderNode(), opener_->GetPaintManager());
    run(frame, [&](HWND hwnd) {
        auto* combo = part(hwnd, 0, L"shareFrame_item_combo");
        driver_.SendNotify(combo, DUI_MSGTYPE_ITEMSELECT, 1);  // the second item: previewer
        driver_.FireWindowTimer(hwnd, Frame::kRoleChangeTimer);
        EXPECT_EQ(L"Bob Example:previewer", rows(hwnd)[0]);
        EXPECT_EQ(L"msg_teamSpace_manager_success_setting", frame.shownNotices().back());
        // An index past the offered roles sends nothing.
        driver_.SendNotify(part(hwnd, 0, L"shareFrame_item_combo"), DUI_MSGTYPE_ITEMSELECT, 6);
        driver_.FireWindowTimer(hwnd, Frame::kRoleChangeTimer);
    });
    EXPECT_EQ((std::vector<std::string>{"Bob Example:previewer", "Carol Example:editor"}), members(folderId_));
    EXPECT_EQ(1u, frame.shownNotices().size());
}

TEST_F(ShareFrameV2Test, RemovingMembersOneByOneOrAllEndsTheShare) {
    shareWithBobAndCarol(folderId_);
    Frame frame(ctx(), folderNode(), opener_->GetPaintManager());
    run(frame, [&](HWND hwnd) {
        ASSERT_TRUE(driver_.Click(part(hwnd, 0, L"shareFrame_item_delete")));
        EXPECT_EQ(std::vector<std::wstring>{L"Carol Example:editor"}, rows(hwnd));
        ASSERT_TRUE(driver_.Click(part(hwnd, 0, L"shareFrame_item_delete")));
        EXPECT_TRUE(rows(hwnd).empty());
        EXPECT_EQ(L"Shared with (0)", text(hwnd, L"shareFrame_text"));
    });
    EXPECT_TRUE(members(folderId_).empty());

    shareWithBobAndCarol(fileId_ == 0 ? folderId_ : folderId_);
    for (bool ok : {false, true}) {
        Frame again(ctx(), folderNode(), opener_->GetPaintManager());
        run(again, [&](HWND hwnd) {
            answerNotice(ok);
            ASSERT_TRUE(driver_.Click(hwnd, L"shareFrame_deleteall"));
            EXPECT_EQ(ok ? 0u : 2u, rows(hwnd).size());
        });
        EXPECT_EQ(ok ? 0u : 2u, members(folderId_).size());
    }
}

TEST_F(ShareFrameV2Test, AMemberGoneMeanwhileLeavesWithoutANoticeAndTakesHisPendingEntry) {
    ASSERT_EQ(0, shareWith(folderId_, {member(bob_.id, "viewer")}));
    Frame frame(ctx(), folderNode(), opener_->GetPaintManager());
    run(frame, [&](HWND hwnd) {
        typeAndEnter(hwnd, L"bob");
        ASSERT_EQ(std::vector<std::string>{"Bob Example"}, pendingNames(frame));
        ASSERT_EQ(0, share()->deleteShareMember(folderId_, member(bob_.id, "viewer")));
        ASSERT_TRUE(driver_.Click(part(hwnd, 0, L"shareFrame_item_delete")));
        EXPECT_TRUE(rows(hwnd).empty());
        EXPECT_TRUE(frame.pending().empty());
        EXPECT_TRUE(frame.shownNotices().empty());
    });
}

TEST_F(ShareFrameV2Test, CopyAllPutsTheNamesOnTheClipboard) {
    shareWithBobAndCarol(folderId_);
    Frame frame(ctx(), folderNode(), opener_->GetPaintManager());
    run(frame, [&](HWND hwnd) { ASSERT_TRUE(driver_.Click(hwnd, L"shareFrame_copyall")); });
    EXPECT_EQ(L"Bob Example;Carol Example", win32::clipboardText());
    EXPECT_EQ(std::vector<std::wstring>{L"msg_share_copy_success"}, frame.shownNotices());
}

TEST_F(ShareFrameV2Test, InvitesThePendingPeopleInTheChosenRole) {
    group("Crew", {bob_.id});
    Frame frame(ctx(), folderNode(), opener_->GetPaintManager());
    run(frame, [&](HWND hwnd) {
        EXPECT_EQ(Frame::kClosedHeight, height(hwnd));
        typeAndEnter(hwnd, L"bob;carol;Crew;nobody;alice  ");
        EXPECT_TRUE(shown(hwnd, L"shareFrame_invite"));
        EXPECT_FALSE(shown(hwnd, L"shareFrame_close"));
        EXPECT_EQ((std::vector<std::string>{"Bob Example", "Carol Example", "Crew"}), pendingNames(frame));
        EXPECT_EQ(L"nobody;alice", text(hwnd, L"shareFrame_users"));
        EXPECT_EQ(std::vector<std::wstring>{L"msg_share_batch_add"}, frame.shownNotices());
        EXPECT_GT(height(hwnd), Frame::kOpenHeight);
        EXPECT_TRUE(DuiLib::CUITestDriver::PaintPicture(hwnd, "share_window_invite"));
        // Bob's tag goes by its own position; Carol and the group move up.
        ASSERT_TRUE(driver_.Click(hwnd, L"userDelete_1"));
        EXPECT_EQ((std::vector<std::string>{"Carol Example", "Crew"}), pendingNames(frame));
        auto* menu = dynamic_cast<DuiLib::CComboUI*>(find(hwnd, L"shareFrame_menu"));
        EXPECT_EQ(L"viewer", std::wstring(menu->GetText()));
        menu->SelectItem(1);  // previewer
        ASSERT_TRUE(driver_.Click(hwnd, L"shareFrame_invite"));
        EXPECT_TRUE(frame.pending().empty());
        EXPECT_FALSE(shown(hwnd, L"shareFrame_invite"));
        EXPECT_EQ(Frame::kClosedHeight, height(hwnd));
        EXPECT_EQ(2, list(hwnd)->GetCount());
    });
    std::vector<ShareNode> list;
    share()->listShareMember(folderId_, list);
    ASSERT_EQ(2u, list.size());
    for (const ShareNode& m : list) EXPECT_EQ("previewer", m.roleName) << m.sharedUserName;
}

TEST_F(ShareFrameV2Test, AKeywordWithOneResultIsAddedAndTheUserHimselfIsRefused) {
    Frame frame(ctx(), folderNode(), opener_->GetPaintManager());
    run(frame, [&](HWND hwnd) {
        typeAndEnter(hwnd, L"carol");
        EXPECT_EQ(std::vector<std::string>{"Carol Example"}, pendingNames(frame));
        answerNotice();
        typeAndEnter(hwnd, L"carol");
        answerNotice();
        typeAndEnter(hwnd, L"alice");
        EXPECT_EQ(std::vector<std::string>{"Carol Example"}, pendingNames(frame));
        EXPECT_EQ((std::vector<std::wstring>{L"msg_share_has_shared", L"msg_share_not_share_myself"}),
                  frame.shownNotices());
        // Typing searches users as the text changes.
        auto* users = dynamic_cast<CSearchTxtUI*>(find(hwnd, L"shareFrame_users"));
        users->setSearchText(L"Example");
        driver_.SendNotify(users, DUI_MSGTYPE_TEXTCHANGED);  // the one after a refusal is skipped
        driver_.SendNotify(users, DUI_MSGTYPE_TEXTCHANGED);
        EXPECT_TRUE(shown(hwnd, L"shareFrame_listUserView"));
        EXPECT_EQ(3, dynamic_cast<DuiLib::CListUI*>(find(hwnd, L"shareFrame_listUserView"))->GetCount());
        EXPECT_TRUE(DuiLib::CUITestDriver::PaintPicture(hwnd, "share_window_search"));
        ASSERT_TRUE(driver_.Click(hwnd, L"shareFrame_cancel"));
        EXPECT_FALSE(shown(hwnd, L"shareFrame_invite"));
        EXPECT_EQ(1u, frame.pending().size()) << "closing the area keeps the pending people";
    });
}

TEST_F(ShareFrameV2Test, AFailedInvitationIsShownAndKeepsThePendingPeople) {
    Frame frame(ctx(), folderNode(), opener_->GetPaintManager());
    run(frame, [&](HWND hwnd) {
        typeAndEnter(hwnd, L"carol");
        ASSERT_EQ(0, fs()->deleteNode(pathOf(folderId_), 3)) << "the item goes away meanwhile";
        ASSERT_TRUE(driver_.Click(hwnd, L"shareFrame_invite"));
        EXPECT_EQ(L"msg_share_invite_failed", frame.shownNotices().back());
        EXPECT_EQ(std::vector<std::string>{"Carol Example"}, pendingNames(frame));
        EXPECT_TRUE(shown(hwnd, L"shareFrame_invite"));
    });
}

}  // namespace
}  // namespace Orvane::testing
