#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/StrUtil.h"
#include "platform/duilib/UIList.h"
#include "platform/duilib/UIRichEdit.h"
#include "platform/tomrel/cloud/MailOutbox.h"
#include "ui/sharing/RecipientSearch.h"
#include "ui/sharing/SendShareLinkDialog.h"
#include "ui/sharing/tests/SharingFixture.h"
#include "platform/duilib/UITestDriver.h"
#include "ui/toolkit/SearchTxt.h"

namespace Orvane::testing {
namespace {

using Dialog = SendShareLinkDialog;

class SendShareLinkDialogTest : public SharingFixture {
protected:
    void SetUp() override {
        SharingFixture::SetUp();
        if (HasFatalFailure()) return;
        ASSERT_EQ(0, share()->createShareLinkEx(folderId_, "static", link_));
        ShareLinkNodeEx settings;
        settings.role = "previewer";
        settings.accessCodeMode = "static";
        settings.plainAccessCode = "code42xy";
        settings.effectiveAt = settings.expireAt = -1;
        ASSERT_EQ(0, share()->setShareLink(folderId_, link_.linkCode, settings, link_));
    }
    void run(Dialog& dialog, std::function<void(HWND)> action) {
        whileShown(Dialog::kClassName, action);
        dialog.run(parent_);
    }
    // Types the text into the users box and presses Enter there.
    void enter(HWND hwnd, const wchar_t* typed) {
        auto* users = dynamic_cast<CSearchTxtUI*>(find(hwnd, L"SendShareLink_users"));
        users->setSearchText(typed);
        driver_.SendNotify(users, DUI_MSGTYPE_RETURN);
    }
    static std::vector<std::string> names(const Dialog& dialog) {
        std::vector<std::string> out;
        for (const auto& r : dialog.recipients()) out.push_back(r.name());
        return out;
    }
    std::vector<std::string> outbox() {
        std::vector<tomrel::cloud::OutboxMail> mails;
        EXPECT_EQ(0, tomrel::cloud::MailOutbox(store_).list("", mails));
        std::vector<std::string> out;
        for (const auto& mail : mails) out.push_back(mail.recipient + "|" + mail.message);
        return out;
    }

    ShareLinkNode link_;
};

TEST_F(SendShareLinkDialogTest, ShowsTheLinkWithItsSummaryAndTheMessagePlaceholder) {
    Dialog dialog(ctx(), link_, folderNode());
    run(dialog, [&](HWND hwnd) {
        EXPECT_EQ(utf8ToWide(link_.url), text(hwnd, L"SendShareLink_url"));
        EXPECT_EQ(L"Rights: preview   Code:code42xy", std::wstring(find(hwnd, L"SendShareLink_urlDetail")->GetToolTip()));
        EXPECT_EQ(L"Add a message (optional)", text(hwnd, L"SendShareLink_messsage"));
        EXPECT_FALSE(find(hwnd, L"SendShareLink_send")->IsEnabled());
    });
}

TEST_F(SendShareLinkDialogTest, ATypedListChoosesEveryNameThatMatchesOnceAndLeavesTheRest) {
    group("Crew", {bob_.id, carol_.id});
    Dialog dialog(ctx(), link_, folderNode());
    run(dialog, [&](HWND hwnd) {
        answerNotice();
        enter(hwnd, L"bob; Crew\uff0cnobody;alice\uff1bcarol;");
        EXPECT_EQ((std::vector<std::string>{"Bob Example", "Carol Example", "Crew"}), names(dialog));
        EXPECT_EQ(L"nobody;alice", text(hwnd, L"SendShareLink_users"));
        EXPECT_EQ(std::vector<std::wstring>{L"msg_share_batch_add"}, dialog.shownNotices());
        EXPECT_EQ("previewer", dialog.recipients()[0].user.role);
        EXPECT_TRUE(find(hwnd, L"SendShareLink_send")->IsEnabled());
        EXPECT_TRUE(DuiLib::CUITestDriver::PaintPicture(hwnd, "send_link_mail"));
        // The first tag's delete button removes bob; the others move up.
        ASSERT_TRUE(driver_.Click(hwnd, L"userDelete_1"));
        EXPECT_EQ((std::vector<std::string>{"Carol Example", "Crew"}), names(dialog));
        EXPECT_NE(nullptr, find(hwnd, L"userDelete_2"));
        EXPECT_EQ(nullptr, find(hwnd, L"userDelete_3"));
    });
}

TEST_F(SendShareLinkDialogTest, OneKeywordWithOneResultIsChosenAndTheUserHimselfIsRefused) {
    Dialog dialog(ctx(), link_, folderNode());
    run(dialog, [&](HWND hwnd) {
        enter(hwnd, L"carol");
        EXPECT_EQ(std::vector<std::string>{"Carol Example"}, names(dialog));
        answerNotice();
        enter(hwnd, L"carol");
        answerNotice();
        enter(hwnd, L"alice");
        EXPECT_EQ(std::vector<std::string>{"Carol Example"}, names(dialog));
        EXPECT_EQ((std::vector<std::wstring>{L"msg_share_has_shared", L"msg_share_not_share_myself"}),
                  dialog.shownNotices());
        answerNotice();
        enter(hwnd, L"zzz");
        EXPECT_EQ(L"msg_share_not_found", dialog.shownNotices().back());
        answerNotice();
        enter(hwnd, L"");
        EXPECT_EQ(L"msg_share_not_set_valid_user", dialog.shownNotices().back());
    });
}

TEST_F(SendShareLinkDialogTest, AKeywordWithSeveralResultsListsGroupsWithTheirWholeDescription) {
    tomrel::cloud::GroupRow bobcats;
    ASSERT_EQ(0, tomrel::cloud::GroupTable(store_).create("bobcats", "Ops,Night,Shift", "private", account().id,
                                                          bobcats));
    Dialog dialog(ctx(), link_, folderNode());
    run(dialog, [&](HWND hwnd) {
        enter(hwnd, L"bob");
        auto* results = dynamic_cast<DuiLib::CListUI*>(find(hwnd, L"SendShareLink_listUserView"));
        ASSERT_NE(nullptr, results);
        ASSERT_EQ(2, results->GetCount());
        EXPECT_TRUE(results->IsVisible());
        auto department = [&](int row) {
            auto* item = dynamic_cast<DuiLib::CContainerUI*>(results->GetItemAt(row));
            DuiLib::CControlUI* label = item != nullptr ? item->FindSubControl(L"sendShareLink_listItem_dept") : nullptr;
            return label != nullptr ? std::wstring(label->GetText()) : std::wstring(L"(no row)");
        };
        EXPECT_EQ(L"Ops,Night,Shift", department(0)) << "the group row comes first";
        EXPECT_EQ(L"East", department(1)) << "bob's department path without its two top levels";
        EXPECT_TRUE(dialog.recipients().empty());
    });
}

TEST_F(SendShareLinkDialogTest, SendsToEachUserAndEachGroupMemberAndRemembersTheMessage) {
    group("Crew", {bob_.id, carol_.id});
    Dialog dialog(ctx(), link_, folderNode());
    run(dialog, [&](HWND hwnd) {
        enter(hwnd, L"bob;Crew");
        auto* message = find(hwnd, L"SendShareLink_messsage");
        driver_.SendNotify(message, DUI_MSGTYPE_SETFOCUS);
        EXPECT_TRUE(text(hwnd, L"SendShareLink_messsage").empty());
        message->SetText(L"See the plan");
        ASSERT_TRUE(driver_.Click(hwnd, L"SendShareLink_send"));
    });
    EXPECT_EQ((std::vector<std::string>{"bob@example.com|See the plan", "bob@example.com|See the plan",
                                        "carol@example.com|See the plan"}),
              outbox());
    MailMsgInfo remembered;
    ASSERT_EQ(0, share()->getMailMsgInfo(folderId_, "link", remembered));
    EXPECT_EQ("See the plan", remembered.message);

    Dialog again(ctx(), link_, folderNode());
    run(again, [&](HWND hwnd) { EXPECT_EQ(L"See the plan", text(hwnd, L"SendShareLink_messsage")); });
}

TEST_F(SendShareLinkDialogTest, AFailedSendIsReported) {
    Dialog dialog(ctx(), link_, folderNode());
    run(dialog, [&](HWND hwnd) {
        enter(hwnd, L"carol");
        ASSERT_EQ(0, share()->deleteShareLink(folderId_, link_.linkCode, ""));
        answerNotice();
        ASSERT_TRUE(driver_.Click(hwnd, L"SendShareLink_send"));
        EXPECT_TRUE(::IsWindowVisible(hwnd)) << "the link cannot be read: nothing sent, the dialog stays";
    });
    EXPECT_EQ(std::vector<std::wstring>{L"msg_share_send_mail_failed"}, dialog.shownNotices());
    EXPECT_TRUE(outbox().empty());
}

TEST(RecipientTokens, SplitJoinAndDepartments) {
    EXPECT_EQ((std::vector<std::wstring>{L"a", L"", L"b", L"c", L"d"}), splitRecipientTokens(L"a;,b\uff0cc\uff1bd;"));
    EXPECT_EQ(std::vector<std::wstring>{}, splitRecipientTokens(L""));
    EXPECT_EQ(L"a;b;a", joinRecipientTokens({L"a", L"b", L"a"}));
    EXPECT_EQ(L"East,Team", departmentShown("Org,Sales,East,Team"));
    EXPECT_EQ(L"Org,Sales", departmentShown("Org,Sales"));
    EXPECT_EQ(L"-", departmentShown(""));
    EXPECT_TRUE(hasRecipientSeparator(L"a\uff1bb"));
    EXPECT_FALSE(hasRecipientSeparator(L"a b"));
}

}  // namespace
}  // namespace Orvane::testing
