/*
 * Checks the window that lists an item's share links, opened through showShareLinkCountDialog on
 * top of a plain opener window. Links are prepared directly in the store, then an armed action
 * works on the rows while the modal call blocks. Clicks in the list open further modal windows
 * (settings, mail, share window), whose actions must be armed inside the outer action just before
 * the click. Results are read from the controls, the clipboard and the store.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/StrUtil.h"
#include "platform/win32/Clipboard.h"
#include "ui/sharing/SendShareLinkDialog.h"
#include "ui/sharing/ShareFrameV2.h"
#include "ui/sharing/ShareLinkContextDialog.h"
#include "ui/sharing/ShareLinkCountDialog.h"
#include "ui/sharing/tests/SharingFixture.h"
#include "platform/duilib/UITestDriver.h"

namespace Orvane::testing {
namespace {

using Dialog = ShareLinkCountDialog;

class ShareLinkCountDialogTest : public SharingFixture {
protected:
    void SetUp() override {
        SharingFixture::SetUp();
        // A fatal failure in the base SetUp only returns from that function, so it has to be asked
        // for here before anything is built on it.
        if (HasFatalFailure()) return;
        opener_ = driver_.BuildWindow(L"<Window size=\"900,700\"><VerticalLayout /></Window>", L"LinkOpener");
        ASSERT_TRUE(opener_);
    }
    void TearDown() override {
        // Runs also after a SetUp that stopped early, hence the test for null. The opener goes
        // before the base TearDown, which releases the install folder and the cloud that the
        // window was built on.
        if (opener_ && ::IsWindow(opener_->GetHWND())) ::DestroyWindow(opener_->GetHWND());
        opener_.reset();
        SharingFixture::TearDown();
    }
    ShareLinkNode savedLink(const std::string& role, const std::string& code = "") {
        ShareLinkNode link;
        EXPECT_EQ(0, share()->createShareLinkEx(folderId_, "static", link));
        ShareLinkNodeEx settings;
        settings.role = role;
        settings.accessCodeMode = "static";
        settings.plainAccessCode = code;
        settings.effectiveAt = settings.expireAt = -1;
        EXPECT_EQ(0, share()->setShareLink(folderId_, link.linkCode, settings, link));
        return link;
    }
    // Arms the action, then opens the list; the call returns once the list is closed, so captured
    // variables are final afterwards.
    void show(std::function<void(HWND)> action, bool shareButton = true) {
        whileShown(Dialog::kClassName, action);
        showShareLinkCountDialog(opener_->GetPaintManager(), ctx(), folderNode(), shareButton);
    }
    static std::wstring row(const wchar_t* prefix, int n) { return prefix + std::to_wstring(n); }

    std::unique_ptr<DuiLib::CTestSkinWindow> opener_;
};

TEST_F(ShareLinkCountDialogTest, AnItemWithoutLinksAsksForOneAndShowsTheListOnlyOnceSaved) {
    bool listShown = false;
    // One call to showShareLinkCountDialog may open two windows in turn, so both actions are armed
    // before it. Cancelling the settings must end the call without the list.
    whileShown(ShareLinkContextDialog::kClassName, [&](HWND hwnd) { driver_.Click(hwnd, L"ShareLinkDialog_cancel"); });
    whileShown(Dialog::kClassName, [&](HWND) { listShown = true; });
    showShareLinkCountDialog(opener_->GetPaintManager(), ctx(), folderNode(), true);
    EXPECT_FALSE(listShown);

    whileShown(ShareLinkContextDialog::kClassName, [&](HWND hwnd) { driver_.Click(hwnd, L"ShareLinkDialog_finish"); });
    show([&](HWND hwnd) {
        listShown = true;
        EXPECT_TRUE(shown(hwnd, L"CreateLinkDialog_Layout1"));
        EXPECT_FALSE(shown(hwnd, L"CreateLinkDialog_Layout2"));
        EXPECT_TRUE(shown(hwnd, L"ShareLinkDialog_BtnCreate"));
        EXPECT_EQ(L"Share links of \u201cProjects\u201d", text(hwnd, L"CreateLinkDialog_TitleName"));
    });
    // Proves that the action ran at all; if the list had not opened, the expectations inside it
    // would have been skipped without a failure.
    EXPECT_TRUE(listShown);
}

TEST_F(ShareLinkCountDialogTest, ThreeLinksShowInRoleOrderWithTheirTexts) {
    // Created in the reverse of the expected order, so rows sorted by creation would not pass.
    const ShareLinkNode upload = savedLink("uploadAndView");
    const ShareLinkNode viewer = savedLink("viewer", "code42xy");
    const ShareLinkNode preview = savedLink("previewer");
    show([&](HWND hwnd) {
        const std::wstring base = L"http://127.0.0.1:8080/p/";
        EXPECT_EQ(base + utf8ToWide(preview.linkCode), text(hwnd, L"CreateLinkDialog_EditUrl1"));
        EXPECT_EQ(base + utf8ToWide(viewer.linkCode), text(hwnd, L"CreateLinkDialog_EditUrl2"));
        EXPECT_EQ(base + utf8ToWide(upload.linkCode), text(hwnd, L"CreateLinkDialog_EditUrl3"));
        EXPECT_EQ(L"Rights: download preview   Code:code42xy",
                  std::wstring(find(hwnd, L"CreateLinkDialog_TextStatus2")->GetToolTip()));
        // Three links are the most an item can have, so there is nothing left to create until one
        // is deleted.
        EXPECT_FALSE(shown(hwnd, L"ShareLinkDialog_BtnCreate"));
        EXPECT_TRUE(DuiLib::CUITestDriver::PaintPicture(hwnd, "share_link_list"));
        ASSERT_TRUE(driver_.Click(hwnd, L"CreateLinkDialog_BtnCopy2"));
        EXPECT_EQ(L"Link: " + base + utf8ToWide(viewer.linkCode) + L"     Extraction Code: code42xy",
                  win32::clipboardText());
        ASSERT_TRUE(driver_.Click(hwnd, L"CreateLinkDialog_BtnCopy1"));
        // A link without a code is copied as the bare address, without the "Link: " label that the
        // row with a code gets.
        EXPECT_EQ(base + utf8ToWide(preview.linkCode), win32::clipboardText());
        // Deleting the middle link leaves a gap and offers a new one.
        answerNotice();
        ASSERT_TRUE(driver_.Click(hwnd, L"CreateLinkDialog_BtnDelete2"));
        EXPECT_FALSE(shown(hwnd, L"CreateLinkDialog_Layout2"));
        // Row 3 keeps its number after row 2 is gone, so the names of the controls stay tied to
        // the links they were filled with.
        EXPECT_TRUE(shown(hwnd, L"CreateLinkDialog_Layout3"));
        EXPECT_TRUE(shown(hwnd, L"ShareLinkDialog_BtnCreate"));
    });
    ShareLinkNode gone;
    EXPECT_NE(0, share()->getLinkInfo(folderId_, viewer.linkCode, gone));
}

TEST_F(ShareLinkCountDialogTest, EditAndMailUseTheRowsOwnLinkWhateverTheAddressFieldSays) {
    const ShareLinkNode link = savedLink("viewer");
    std::wstring edited, mailed;
    show([&](HWND hwnd) {
        // Puts a foreign address into the field. Both windows opened from the row must still show
        // the stored one, so the row has to remember its link apart from the text on screen.
        find(hwnd, L"CreateLinkDialog_EditUrl1")->SetText(L"http://elsewhere/p/Other");
        whileShown(ShareLinkContextDialog::kClassName,
                   [&](HWND settings) { edited = text(settings, L"ShareLinkDialog_EditUrl"); });
        ASSERT_TRUE(driver_.Click(hwnd, L"CreateLinkDialog_BtnEdit1"));
        EXPECT_TRUE(::IsWindowVisible(hwnd));
        whileShown(SendShareLinkDialog::kClassName, [&](HWND mail) { mailed = text(mail, L"SendShareLink_url"); });
        ASSERT_TRUE(driver_.Click(hwnd, L"CreateLinkDialog_BtnEmail1"));
    });
    EXPECT_EQ(utf8ToWide(link.url), edited);
    EXPECT_EQ(utf8ToWide(link.url), mailed);
}

TEST_F(ShareLinkCountDialogTest, AFailedDeleteIsShownAndTheShareButtonLeadsToTheShareWindow) {
    const ShareLinkNode link = savedLink("viewer");
    bool frameShown = false;
    show([&](HWND hwnd) {
        // Removes the link behind the list, which makes the delete button fail; the row must then
        // stay visible.
        ASSERT_EQ(0, share()->deleteShareLink(folderId_, link.linkCode, ""));
        answerNotice();
        ASSERT_TRUE(driver_.Click(hwnd, L"CreateLinkDialog_BtnDelete1"));
        EXPECT_TRUE(shown(hwnd, L"CreateLinkDialog_Layout1"));
        whileShown(ShareFrameV2::kClassName, [&](HWND) { frameShown = true; });
        ASSERT_TRUE(driver_.Click(hwnd, L"CreateLinkDialog_BtnShare"));
    });
    EXPECT_TRUE(frameShown);
    // The earlier link was deleted, and an item without links would bring up the settings dialog
    // first instead of the list.
    savedLink("viewer");
    show([&](HWND hwnd) { EXPECT_FALSE(shown(hwnd, L"CreateLinkDialog_BtnShare")); }, false);
}

}  // namespace
}  // namespace Orvane::testing
