/*
 * Drives the share link settings dialog through its real window and checks what reaches the link
 * store of the embedded cloud. A test arms an action for the next window of the dialog's class and
 * then enters the modal run, which returns only once that window is gone. The action fills in
 * controls and clicks; afterwards the test compares the dialog's result, its collected notices and
 * the link read back through share(). New links and edits take different paths: without a link
 * code the dialog makes a link when it opens, while setLinkCode before the run makes it load an
 * existing one.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/StrUtil.h"
#include "platform/duilib/UICheckBox.h"
#include "platform/duilib/UICombo.h"
#include "platform/duilib/UIDateTime.h"
#include "platform/win32/Clipboard.h"
#include "ui/sharing/ShareLinkContextDialog.h"
#include "ui/sharing/ShareLinkTime.h"
#include "ui/sharing/tests/SharingFixture.h"
#include "platform/duilib/UITestDriver.h"
#include "ui/toolkit/SearchTxt.h"

namespace Orvane::testing {
namespace {

using Dialog = ShareLinkContextDialog;

class ShareLinkContextDialogTest : public SharingFixture {
protected:
    // Runs a dialog for the node; action runs while it shows.
    int run(Dialog& dialog, std::function<void(HWND)> action) {
        // The action has to be armed first, because run() blocks until the window closes. A window
        // the action leaves open is closed with kClosed, so that result also stands for "the click
        // did not end the dialog".
        whileShown(Dialog::kClassName, action, Dialog::kClosed);
        return dialog.run();
    }
    static DuiLib::CCheckBoxUI* box(HWND hwnd, const wchar_t* name) {
        return dynamic_cast<DuiLib::CCheckBoxUI*>(find(hwnd, name));
    }
    // Sets the three boxes directly instead of clicking them. Clicks couple the rights, for
    // example a click on download also checks preview, which would make a combination such as
    // upload alone depend on the order of the steps.
    static void setRights(HWND hwnd, bool preview, bool download, bool upload) {
        box(hwnd, L"ShareLinkDialog_CheckPreview")->SetCheck(preview, false);
        box(hwnd, L"ShareLinkDialog_CheckDownload")->SetCheck(download, false);
        box(hwnd, L"ShareLinkDialog_CheckUpload")->SetCheck(upload, false);
    }
    // Fills in both the code and the mail field whatever the mode, so a test can show that the
    // dialog reads only the one that the two boxes select.
    static void setCode(HWND hwnd, bool use, bool dynamic, const wchar_t* code, const wchar_t* email = L"") {
        box(hwnd, L"ShareLinkDialog_CheckUseCode")->SetCheck(use, false);
        box(hwnd, L"ShareLinkDialog_CheckDynamicCode")->SetCheck(dynamic, false);
        dynamic_cast<CSearchTxtUI*>(find(hwnd, L"ShareLinkDialog_EditCode"))->setSearchText(code);
        dynamic_cast<CSearchTxtUI*>(find(hwnd, L"ShareLinkDialog_EditEmail"))->setSearchText(email);
    }
    static DuiLib::CComboUI* combo(HWND hwnd) { return dynamic_cast<DuiLib::CComboUI*>(find(hwnd, L"ShareLinkDialog_ComboTime")); }
    // An item has at most three links: each case starts without any.
    void clearLinks() { EXPECT_EQ(0, share()->deleteShareLink(folderId_, "", "all")); }
    // A saved link of the node with the settings.
    ShareLinkNode savedLink(int64_t node, const std::string& role, int64_t start = -1, int64_t end = -1) {
        ShareLinkNode link;
        // Creating and configuring are two calls: the first yields the link code, which the second
        // needs to address the link. The second call also writes its result into the same node, so
        // the caller gets the link as it stands after the settings were applied.
        EXPECT_EQ(0, share()->createShareLinkEx(node, "static", link));
        ShareLinkNodeEx settings;
        settings.role = role;
        settings.accessCodeMode = "static";
        settings.effectiveAt = start;
        settings.expireAt = end;
        EXPECT_EQ(0, share()->setShareLink(node, link.linkCode, settings, link));
        return link;
    }
};

TEST_F(ShareLinkContextDialogTest, ANewLinkGoesAgainWhenClosedUnlessItWasCopied) {
    std::string code;
    {
        Dialog dialog(ctx(), folderNode(), parent_);
        EXPECT_EQ(Dialog::kClosed, run(dialog, [&](HWND hwnd) {
                      EXPECT_FALSE(text(hwnd, L"ShareLinkDialog_EditUrl").empty());
                      EXPECT_TRUE(DuiLib::CUITestDriver::PaintPicture(hwnd, "share_link_settings"));
                      driver_.Click(hwnd, L"closebtn");
                  }));
        code = dialog.link().linkCode;
        ShareLinkNode gone;
        // The link existed while the dialog showed its address, so a failing lookup here means
        // that closing removed it from the store.
        EXPECT_NE(0, share()->getLinkInfo(folderId_, code, gone));
    }
    {
        // The system close (Alt+F4, the task bar) is a close like the close button.
        Dialog dialog(ctx(), folderNode(), parent_);
        EXPECT_EQ(Dialog::kClosed, run(dialog, [&](HWND hwnd) { ::SendMessageW(hwnd, WM_SYSCOMMAND, SC_CLOSE, 0); }));
        ShareLinkNode gone;
        // Without a code the lookup below would fail for the wrong reason, so this first proves
        // that a link had been made.
        EXPECT_FALSE(dialog.link().linkCode.empty());
        EXPECT_NE(0, share()->getLinkInfo(folderId_, dialog.link().linkCode, gone));
    }
    {
        Dialog dialog(ctx(), folderNode(), parent_);
        std::wstring address;
        EXPECT_EQ(Dialog::kCancelled, run(dialog, [&](HWND hwnd) {
                      address = text(hwnd, L"ShareLinkDialog_EditUrl");
                      setCode(hwnd, true, false, L"ab12cd");
                      // Copying raises a notice, so the answer must be waiting before the click.
                      answerNotice();
                      driver_.Click(hwnd, L"ShareLinkDialog_copylink");
                      EXPECT_EQ(std::vector<std::wstring>{L"msg_share_copy_success"}, dialog.shownNotices());
                      driver_.Click(hwnd, L"ShareLinkDialog_cancel");
                  }));
        // The address was read inside the action because the controls are gone once the dialog has
        // returned. The clipboard text joins address and code in one line.
        EXPECT_EQ(L"Link: " + address + L"     Extraction Code: ab12cd", win32::clipboardText());
        ShareLinkNode kept;
        // Cancel after a copy keeps the link, since its address may already have been passed on.
        // The typed code was never saved with the finish button, yet it is stored: copying alone
        // writes the settings. The role "viewer" comes from the boxes as the dialog presets them.
        ASSERT_EQ(0, share()->getLinkInfo(folderId_, dialog.link().linkCode, kept));
        EXPECT_EQ("viewer", kept.role);
        EXPECT_EQ("ab12cd", kept.plainAccessCode);
    }
}

// Each row is one press of the finish button. The code rows show the order of the rules: an empty
// code has its own notice, "ab-1" fails because of the hyphen, and "Ab1xyz" passes. With the
// dynamic box set the empty code no longer matters and the address is judged instead: surrounding
// spaces are dropped, a trailing semicolon makes it invalid, and two addresses get a notice of
// their own.
TEST_F(ShareLinkContextDialogTest, SavingChecksRightsCodesAndAddresses) {
    const struct {
        bool preview, download, upload, useCode, dynamic;
        const wchar_t* code;
        const wchar_t* email;
        const char* role;        // saved role, or nullptr when refused
        const wchar_t* refusal;  // the notice of a refusal
    } cases[] = {
        {true, false, false, false, false, L"", L"", "previewer", nullptr},
        {true, true, false, false, false, L"", L"", "viewer", nullptr},
        {true, true, true, false, false, L"", L"", "uploadAndView", nullptr},
        {false, false, true, false, false, L"", L"", "uploader", nullptr},
        {false, false, false, false, false, L"", L"", nullptr, L"msg_share_select_authority_of_sharelink_user"},
        {true, false, false, true, false, L"", L"", nullptr, L"msg_share_code_not_null"},
        {true, false, false, true, false, L"ab-1", L"", nullptr, L"msg_share_set_error_text"},
        {true, false, false, true, false, L"Ab1xyz", L"", "previewer", nullptr},
        {true, false, false, true, true, L"", L" ann@example.com ", "previewer", nullptr},
        {true, false, false, true, true, L"", L"ann@example.com;", nullptr, L"msg_share_mail_is_invalid"},
        {true, false, false, true, true, L"", L"a@example.com;b@example.com", nullptr,
         L"msg_share_mail_only_one_email_address"},
    };
    for (const auto& c : cases) {
        // Six of the eleven rows leave a saved link behind, so without this the fourth of them
        // would run into the limit of three.
        clearLinks();
        Dialog dialog(ctx(), folderNode(), parent_);
        const int result = run(dialog, [&](HWND hwnd) {
            setRights(hwnd, c.preview, c.download, c.upload);
            setCode(hwnd, c.useCode, c.dynamic, c.code, c.email);
            driver_.Click(hwnd, L"ShareLinkDialog_finish");
        });
        const std::string what = wideToUtf8(c.code) + "|" + wideToUtf8(c.email);
        if (c.role == nullptr) {
            // A refused save leaves the dialog open for correction; kClosed comes from the helper
            // that closes it afterwards. Comparing the whole list also proves that exactly one
            // notice appeared.
            EXPECT_EQ(Dialog::kClosed, result) << what;
            EXPECT_EQ(std::vector<std::wstring>{c.refusal}, dialog.shownNotices()) << what;
            continue;
        }
        EXPECT_EQ(Dialog::kSaved, result) << what;
        ShareLinkNode saved;
        ASSERT_EQ(0, share()->getLinkInfo(folderId_, dialog.link().linkCode, saved)) << what;
        EXPECT_EQ(c.role, saved.role) << what;
        EXPECT_EQ(c.dynamic ? "mail" : "static", saved.accessCodeMode) << what;
        if (c.dynamic) {
            EXPECT_EQ(std::vector<std::string>{"ann@example.com"}, saved.emails);
        }
        // A plain code is expected only in static mode with the code box set; the other saved rows
        // must store an empty one.
        EXPECT_EQ(wideToUtf8(c.useCode && !c.dynamic ? c.code : L""), saved.plainAccessCode) << what;
    }
}

TEST_F(ShareLinkContextDialogTest, ChecksCoupleTheRightsAndAFileOffersNoUpload) {
    Dialog dialog(ctx(), fileNode(), parent_);
    run(dialog, [&](HWND hwnd) {
        EXPECT_FALSE(shown(hwnd, L"ShareLinkDialog_CheckUpload"));
        // Starts from three cleared boxes so that the next two clicks show the coupling alone:
        // download switches preview on, and taking preview away switches download off again.
        setRights(hwnd, false, false, false);
        driver_.Click(hwnd, L"ShareLinkDialog_CheckDownload");
        EXPECT_TRUE(box(hwnd, L"ShareLinkDialog_CheckPreview")->GetCheck());
        driver_.Click(hwnd, L"ShareLinkDialog_CheckPreview");
        EXPECT_FALSE(box(hwnd, L"ShareLinkDialog_CheckDownload")->GetCheck());
        driver_.Click(hwnd, L"ShareLinkDialog_CheckUseCode");
        EXPECT_TRUE(shown(hwnd, L"ShareLinkDialog_LayoutCode"));
        EXPECT_TRUE(find(hwnd, L"ShareLinkDialog_CheckDynamicCode")->IsEnabled());
        // The mail row replaces the code row, because a dynamic code is sent to an address and not
        // typed here.
        driver_.Click(hwnd, L"ShareLinkDialog_CheckDynamicCode");
        EXPECT_FALSE(shown(hwnd, L"ShareLinkDialog_LayoutCode"));
        EXPECT_TRUE(shown(hwnd, L"ShareLinkDialog_LayoutEmail"));
        EXPECT_TRUE(DuiLib::CUITestDriver::PaintPicture(hwnd, "share_link_settings_dynamic_code"));
    });
}

TEST_F(ShareLinkContextDialogTest, ValidityIsSavedAndRecognisedAgain) {
    const struct {
        int item;
        int64_t length;  // end - start, or -1 for no end
    } cases[] = {
        {Dialog::kNoLimit, -1},
        {Dialog::kOneDay, kLinkTicksPerDay},
        {Dialog::kThreeDays, 3 * kLinkTicksPerDay},
        {Dialog::kSevenDays, 7 * kLinkTicksPerDay},
        {Dialog::kOneMonth, 0},
    };
    for (const auto& c : cases) {
        clearLinks();
        Dialog dialog(ctx(), folderNode(), parent_);
        ASSERT_EQ(Dialog::kSaved, run(dialog, [&](HWND hwnd) {
                      // The item constants double as positions in the combo, which is why
                      // GetCurSel can be compared with them later.
                      combo(hwnd)->SelectItem(c.item);
                      driver_.Click(hwnd, L"ShareLinkDialog_finish");
                  })) << c.item << " " << (dialog.shownNotices().empty() ? "" : wideToUtf8(dialog.shownNotices()[0]));
        ShareLinkNode saved;
        ASSERT_EQ(0, share()->getLinkInfo(folderId_, dialog.link().linkCode, saved));
        if (c.item == Dialog::kNoLimit) {
            EXPECT_EQ(0, saved.expireAt);
        } else if (c.length > 0) {
            EXPECT_EQ(c.length, saved.expireAt - saved.effectiveAt) << c.item;
        }
        // The second dialog gets only the link code, so the item it selects must be worked out
        // from the stored times. Closing it must not delete the link, unlike closing a dialog that
        // has just made one.
        Dialog again(ctx(), folderNode(), parent_);
        again.setLinkCode(utf8ToWide(saved.linkCode));
        run(again, [&](HWND hwnd) { EXPECT_EQ(c.item, combo(hwnd)->GetCurSel()); });
        EXPECT_EQ(Dialog::kClosed, again.result());
        ShareLinkNode still;
        EXPECT_EQ(0, share()->getLinkInfo(folderId_, saved.linkCode, still)) << "closing an edit keeps the link";
    }
}

TEST_F(ShareLinkContextDialogTest, ACustomValidityMustStartAndMustNotBeOver) {
    SYSTEMTIME now = localNow();
    // Shifts one fixed "now" by whole days in ticks and converts back to local time, so both
    // pickers of a case are measured from the same moment.
    auto daysFromNow = [&](int days) {
        int64_t ticks = 0;
        EXPECT_TRUE(localTimeToTicks(now, ticks));
        SYSTEMTIME t;
        EXPECT_TRUE(ticksToLocalTime(ticks + days * kLinkTicksPerDay, t));
        return t;
    };
    const struct {
        // The first three rows are refused for a missing start, for a start after the end (2 and
        // 1), and for a period that ended two days ago. A start in the past is fine as long as the
        // end lies ahead, as in -1 and 2.
        int startDays, stopDays;  // 99: that picker left empty
        const wchar_t* refusal;
    } cases[] = {
        {99, 3, L"msg_share_set_time_error_c"},
        {2, 1, L"msg_share_set_time_error_b"},
        {-5, -2, L"msg_share_date_is_invalid"},
        {0, 99, nullptr},
        {-1, 2, nullptr},
    };
    for (const auto& c : cases) {
        clearLinks();
        Dialog dialog(ctx(), folderNode(), parent_);
        const int result = run(dialog, [&](HWND hwnd) {
            combo(hwnd)->SelectItem(Dialog::kCustom);
            EXPECT_TRUE(shown(hwnd, L"ShareLinkDialog_LayoutTime"));
            auto* start = dynamic_cast<DuiLib::CDateTimeUI*>(find(hwnd, L"ShareLinkDialog_StartDateTime"));
            auto* stop = dynamic_cast<DuiLib::CDateTimeUI*>(find(hwnd, L"ShareLinkDialog_StopDateTime"));
            SYSTEMTIME from = daysFromNow(c.startDays), to = daysFromNow(c.stopDays);
            start->SetTime(&from);
            stop->SetTime(&to);
            // Clearing the text comes after SetTime, which would otherwise fill the picker again
            // with the date 99 days ahead.
            if (c.startDays == 99) start->SetText(L"");
            if (c.stopDays == 99) stop->SetText(L"");
            driver_.Click(hwnd, L"ShareLinkDialog_finish");
        });
        if (c.refusal != nullptr) {
            EXPECT_EQ(Dialog::kClosed, result);
            EXPECT_EQ(std::vector<std::wstring>{c.refusal}, dialog.shownNotices());
            continue;
        }
        EXPECT_EQ(Dialog::kSaved, result);
        ShareLinkNode saved;
        ASSERT_EQ(0, share()->getLinkInfo(folderId_, dialog.link().linkCode, saved));
        EXPECT_NE(0, saved.effectiveAt);
        // Compares two conditions: with the end picker empty expireAt must be 0, and with an end
        // given it must not be.
        EXPECT_EQ(c.stopDays == 99, saved.expireAt == 0);
    }
}

TEST_F(ShareLinkContextDialogTest, AnEditWhoseLinkCannotBeReadMakesNoNewLink) {
    Dialog dialog(ctx(), folderNode(), parent_);
    dialog.setLinkCode(L"NoSuchCode");
    run(dialog, [&](HWND hwnd) {
        EXPECT_TRUE(text(hwnd, L"ShareLinkDialog_EditUrl").empty());
        driver_.Click(hwnd, L"ShareLinkDialog_finish");
    });
    // One notice in total: the failed load reports itself, and the later click on finish adds
    // nothing. The empty link code below shows that no replacement link was made either.
    EXPECT_EQ(std::vector<std::wstring>{L"msg_share_get_link_failed"}, dialog.shownNotices());
    EXPECT_TRUE(dialog.link().linkCode.empty());
    EXPECT_EQ(Dialog::kClosed, dialog.result());
}

TEST_F(ShareLinkContextDialogTest, AFailedSaveIsShownAndTheFourthLinkIsRefused) {
    for (int i = 0; i < 3; ++i) savedLink(folderId_, "viewer");
    Dialog dialog(ctx(), folderNode(), parent_);
    whileShown(Dialog::kClassName, [](HWND) {}, Dialog::kClosed);
    EXPECT_EQ(Dialog::kClosed, dialog.run());
    EXPECT_EQ(std::vector<std::wstring>{L"msg_share_share_too_much"}, dialog.shownNotices());

    // Uses the file, whose links count apart from the three that now fill up the folder.
    const ShareLinkNode link = savedLink(fileId_, "viewer");
    Dialog edit(ctx(), fileNode(), parent_);
    edit.setLinkCode(utf8ToWide(link.linkCode));
    run(edit, [&](HWND hwnd) {
        // Deletes the link behind the open dialog, so the address was loaded properly and only the
        // save fails.
        EXPECT_EQ(0, share()->deleteShareLink(fileId_, link.linkCode, ""));
        driver_.Click(hwnd, L"ShareLinkDialog_finish");
    });
    EXPECT_EQ(std::vector<std::wstring>{L"msg_share_save_link_failed"}, edit.shownNotices());
    EXPECT_EQ(Dialog::kClosed, edit.result());
}

}  // namespace
}  // namespace Orvane::testing
