#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "foundation/SkinConfMgr.h"
#include "platform/duilib/UILib.h"
#include "platform/duilib/UITestDriver.h"
#include "platform/stashwell/ThumbMgr.h"
#include "platform/win32/Messages.h"
#include "platform/win32/Window.h"
#include "ui/spaces/OpenFileDbClickDialog.h"
#include "ui/spaces/tests/FakeSpace.h"
#include "platform/duilib/UITestDriver.h"
#include "ui/spaces/tests/SpacesCloudFixture.h"
#include "ui/toolkit/tests/PlainWindows.h"
#include "ui/toolkit/tests/ToolkitFixture.h"

namespace Orvane::testing {
namespace {

using DuiLib::CUITestDriver;

class OpenFileDbClickDialogTest : public ::testing::Test {
protected:
    void SetUp() override {
        parent_ = openPlainWindow(L"OpenFileParent", 0, 0, 900, 700);
        file_.fileData.id = 42;
        file_.fileData.name = L"quarterly report.docx";
        file_.fileData.type = 1;
        file_.userContext = &space_;
    }
    void TearDown() override {
        if (::IsWindow(parent_)) ::DestroyWindow(parent_);
        driver_.Pump();
    }
    int run(OpenFileDbClickDialog& dialog, std::function<void(HWND)> action) {
        driver_.AnswerNextModal(OpenFileDbClickDialog::kClassName, [action](DuiLib::CWindowWnd& window) {
            action(window.GetHWND());
            if (::IsWindow(window.GetHWND())) window.Close(OpenFileDbClickDialog::kClosed);
        });
        return dialog.showModal(parent_);
    }
    static bool shown(HWND hwnd, const wchar_t* name) {
        DuiLib::CControlUI* control = CUITestDriver::Find(hwnd, name);
        return control != nullptr && control->IsVisible();
    }
    // WM_NCHITTEST at the middle of the named control.
    static LRESULT hitTest(HWND hwnd, const wchar_t* name) {
        const RECT rc = CUITestDriver::Find(hwnd, name)->GetPos();
        POINT pt{(rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2};
        ::ClientToScreen(hwnd, &pt);
        return ::SendMessageW(hwnd, WM_NCHITTEST, 0, MAKELPARAM(pt.x, pt.y));
    }

    ToolkitInstall install_;
    CUITestDriver driver_;
    HWND parent_ = nullptr;
    FakeSpace space_;
    UIFileNode file_;
};

TEST_F(OpenFileDbClickDialogTest, EachButtonGivesItsAnswer) {
    const struct {
        const wchar_t* button;
        int result;
    } cases[] = {
        {L"OpenFile_Click_open", OpenFileDbClickDialog::kOpen},
        {L"OpenFile_Click_save", OpenFileDbClickDialog::kSave},
        {L"OpenFile_Click_cancel", OpenFileDbClickDialog::kClosed},
        {L"OpenFile_Click_close_btn", OpenFileDbClickDialog::kClosed},
    };
    for (const auto& c : cases) {
        OpenFileDbClickDialog dialog(&space_, file_, true);
        driver_.AnswerNextModal(OpenFileDbClickDialog::kClassName, CUITestDriver::ClickControl(c.button));
        EXPECT_EQ(c.result, dialog.showModal(parent_)) << std::wstring(c.button).size();
    }
}

TEST_F(OpenFileDbClickDialogTest, AFileThatCannotBeOpenedOffersOnlySavingWithTheDownloadTip) {
    for (bool openable : {true, false}) {
        OpenFileDbClickDialog dialog(&space_, file_, openable);
        run(dialog, [&](HWND hwnd) {
            EXPECT_EQ(L"OpenFileDbClickDialog", win32::windowText(hwnd));
            EXPECT_EQ(openable, shown(hwnd, L"OpenFile_Click_open"));
            EXPECT_EQ(openable, shown(hwnd, L"OpenFile_Click_tip"));
            EXPECT_EQ(!openable, shown(hwnd, L"OpenFile_Click_download_tip"));
            EXPECT_TRUE(shown(hwnd, L"OpenFile_Click_save"));
            DuiLib::CControlUI* name = CUITestDriver::Find(hwnd, L"OpenFile_Click_name");
            EXPECT_EQ(file_.fileData.name, std::wstring(name->GetText()));
            EXPECT_EQ(file_.fileData.name, std::wstring(name->GetToolTip()));
            EXPECT_EQ(file_.fileData.name, std::wstring(name->GetParent()->GetToolTip()));
            EXPECT_EQ(SkinConfMgr::getInstance()->getIconByType(1, file_.fileData.name, 0),
                      std::wstring(CUITestDriver::Find(hwnd, L"OpenFile_Click_icon")->GetBkImage()));
            EXPECT_TRUE(DuiLib::CUITestDriver::PaintPicture(hwnd, openable ? "open_file" : "open_file_download_only"));
        });
    }
}

TEST_F(OpenFileDbClickDialogTest, PlainAreasDragTheWindowAndButtonsStayClickable) {
    OpenFileDbClickDialog dialog(&space_, file_, true);
    run(dialog, [&](HWND hwnd) {
        EXPECT_EQ(HTCAPTION, hitTest(hwnd, L"OpenFile_Click_name"));
        EXPECT_EQ(HTCAPTION, hitTest(hwnd, L"OpenFile_Click_icon"));
        EXPECT_EQ(HTCLIENT, hitTest(hwnd, L"OpenFile_Click_open"));
        EXPECT_EQ(HTCLIENT, hitTest(hwnd, L"OpenFile_Click_close_btn"));
        // The caption reaches the bottom (-1): the space beside the buttons drags too.
        const RECT save = CUITestDriver::Find(hwnd, L"OpenFile_Click_save")->GetPos();
        POINT beside{40, (save.top + save.bottom) / 2};
        ::ClientToScreen(hwnd, &beside);
        EXPECT_EQ(HTCAPTION, ::SendMessageW(hwnd, WM_NCHITTEST, 0, MAKELPARAM(beside.x, beside.y)));
        // Outside the client area nothing drags.
        RECT client{};
        ::GetClientRect(hwnd, &client);
        POINT outside{client.right + 5, 5};
        ::ClientToScreen(hwnd, &outside);
        EXPECT_EQ(HTCLIENT, ::SendMessageW(hwnd, WM_NCHITTEST, 0, MAKELPARAM(outside.x, outside.y)));
    });
}

// A picture stored in the embedded cloud shows its thumbnail once one is made.
class OpenFileThumbnailTest : public SpacesCloudFixture {
protected:
    void TearDown() override {
        ThumbMgr::getInstance()->waitIdle();
        if (::IsWindow(parent_)) ::DestroyWindow(parent_);
        driver_.Pump();
        SpacesCloudFixture::TearDown();
    }
    // A PNG file in the signed-in user's root: the picture of a small window.
    UIFileNode storedPicture(const std::wstring& name) {
        parent_ = openPlainWindow(L"ThumbnailParent", 0, 0, 400, 300);
        auto window = driver_.BuildWindow(LR"(<Window size="64,48"><VerticalLayout bkcolor="#FF3080E0"/></Window>)");
        const std::string png = store_->folder() + "/picture.png";
        EXPECT_TRUE(CUITestDriver::WritePicture(window->GetHWND(), png));
        ::DestroyWindow(window->GetHWND());
        std::ifstream in(png, std::ios::binary);
        const std::vector<char> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        const int64_t blob = store_->newBlobId();
        std::ofstream(store_->blobPath(blob), std::ios::binary).write(bytes.data(), bytes.size());
        tomrel::cloud::NodeRow row;
        EXPECT_EQ(0, tomrel::cloud::NodeTable(store_).addFileVersion(account().id, 0, name, bytes.size(), blob,
                                                                     tomrel::cloud::currentFileTime(), row));
        UIFileNode node;
        node.fileData.id = row.id;
        node.fileData.name = name;
        node.fileData.type = 1;
        node.userContext = ctx();
        return node;
    }
    std::wstring iconShown(const UIFileNode& node) {
        std::wstring icon;
        OpenFileDbClickDialog dialog(ctx(), node, true);
        driver_.AnswerNextModal(OpenFileDbClickDialog::kClassName, [&](DuiLib::CWindowWnd& window) {
            icon = CUITestDriver::Find(window.GetHWND(), L"OpenFile_Click_icon")->GetBkImage();
            window.Close(OpenFileDbClickDialog::kClosed);
        });
        dialog.showModal(parent_);
        return icon;
    }

    CUITestDriver driver_;
    HWND parent_ = nullptr;
};

TEST_F(OpenFileThumbnailTest, APictureShowsItsThumbnailOnceMadeAndItsTypeIconBefore) {
    const UIFileNode picture = storedPicture(L"holiday.png");
    // The first showing asks for the thumbnail and shows the type's icon meanwhile.
    EXPECT_EQ(SkinConfMgr::getInstance()->getIconByType(1, L"holiday.png", 0), iconShown(picture));
    ThumbMgr::getInstance()->waitIdle();
    const std::wstring thumbnail = ThumbMgr::getInstance()->getThumbPath(account().id, picture.fileData.id, 0);
    ASSERT_FALSE(thumbnail.empty());
    EXPECT_EQ(thumbnail, iconShown(picture));
}

}  // namespace
}  // namespace Orvane::testing
