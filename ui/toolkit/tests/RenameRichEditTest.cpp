#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/duilib/UILib.h"
#include "platform/duilib/UITestDriver.h"
#include "ui/toolkit/RenameRichEdit.h"
#include "ui/toolkit/tests/ToolkitFixture.h"

namespace Orvane::testing {
namespace {

// A row that keeps the key events handed to it.
class KeyRecordingRow : public DuiLib::CHorizontalLayoutUI {
public:
    void DoEvent(DuiLib::TEventUI& event) override {
        if (event.Type == DuiLib::UIEVENT_KEYDOWN) keys.push_back(event.chKey);
        CHorizontalLayoutUI::DoEvent(event);
    }
    std::vector<TCHAR> keys;
};

class RenameFactory : public DuiLib::IDialogBuilderCallback {
public:
    DuiLib::CControlUI* CreateControl(LPCTSTR className) override {
        const std::wstring name = className;
        if (name == L"MyFilesRichEditUI") return new CRenameRichEditUI();
        if (name == L"KeyRecordingRow") return new KeyRecordingRow();
        return nullptr;
    }
};

const wchar_t* kRowSkin = LR"(<Window size="300,60">
  <Font name="DejaVu Sans" size="12"/>
  <VerticalLayout>
    <KeyRecordingRow name="row" height="30">
      <HorizontalLayout name="cell" tooltip="report.final.docx">
        <MyFilesRichEditUI name="edit" width="90" height="24" multiline="false" maxchar="8"
                           wantreturn="false" wantctrlreturn="false" limitchars="\ / : * ? | &lt; &gt;"/>
      </HorizontalLayout>
    </KeyRecordingRow>
  </VerticalLayout>
</Window>)";

class RenameRichEditTest : public ::testing::Test {
protected:
    void SetUp() override {
        window_ = driver_.BuildWindow(kRowSkin, L"RenameEditWindow", L"", &factory_);
        ASSERT_NE(window_, nullptr);
        driver_.Pump();
        hwnd_ = window_->GetHWND();
        edit_ = static_cast<CRenameRichEditUI*>(DuiLib::CUITestDriver::Find(hwnd_, L"edit"));
        ASSERT_NE(edit_, nullptr);
        cell_ = DuiLib::CUITestDriver::Find(hwnd_, L"cell");
        row_ = static_cast<KeyRecordingRow*>(DuiLib::CUITestDriver::Find(hwnd_, L"row"));
    }
    void TearDown() override {
        DuiLib::keyboard::releaseAll();
        if (window_ && ::IsWindow(hwnd_)) ::DestroyWindow(hwnd_);
        driver_.Pump();
    }
    void name(const std::wstring& text) {
        edit_->SetText(text.c_str());
        edit_->SetToolTip(text.c_str());
        window_->ClearNotifications();
    }
    std::wstring types() { return window_->NotificationTypes(L"edit").str(); }

    ToolkitInstall install_;
    RenameFactory factory_;
    DuiLib::CUITestDriver driver_;
    std::unique_ptr<DuiLib::CTestSkinWindow> window_;
    HWND hwnd_ = nullptr;
    CRenameRichEditUI* edit_ = nullptr;
    DuiLib::CControlUI* cell_ = nullptr;
    KeyRecordingRow* row_ = nullptr;
};

TEST_F(RenameRichEditTest, CharactersAreLetThroughOrDroppedWithTheirNotification) {
    struct Case {
        std::wstring before;
        wchar_t ch;
        HRESULT answer;
        std::wstring notification;
        std::wstring after;
    } cases[] = {
        {L"abc", L'd', S_OK, L"richeditrestornormal", L"abcd"},
        {L"abc", L' ', S_OK, L"richeditrestornormal", L"abc "},
        {L"abc", L'*', 1, L"richeditinvalidcharacter", L"abc"},
        {L"abc", L'<', 1, L"richeditinvalidcharacter", L"abc"},
        {L"abcdefgh", L'i', 1, L"richeditcharacterexcced", L"abcdefgh"},
        {L"abcdefgh", L'*', 1, L"richeditcharacterexcced", L"abcdefgh"},
        {L"abcdefgh", L'\b', 1, L"richeditcharacterexcced", L"abcdefgh"},
    };
    for (const Case& c : cases) {
        name(c.before);
        edit_->SetSel(-1, 0);
        LRESULT result = 0;
        EXPECT_EQ(edit_->TxSendMessage(WM_CHAR, c.ch, 0, &result), c.answer) << int(c.ch);
        // A character let through also changes the text.
        EXPECT_EQ(types().rfind(c.notification, 0), 0u) << types() << " for " << int(c.ch);
        EXPECT_EQ(std::wstring(edit_->GetText().GetData()), c.after) << int(c.ch);
    }
}

TEST_F(RenameRichEditTest, RefusalsCarryTheEditRectangleAndAKeyDownStillReachesTheEditAtTheLimit) {
    name(L"abcdefgh");
    LRESULT result = 0;
    edit_->TxSendMessage(WM_CHAR, L'x', 0, &result);
    ASSERT_EQ(window_->Notifications().size(), 1u);
    const DuiLib::TNotifyUI& sent = window_->Notifications()[0];
    const RECT rc = edit_->GetPos();
    EXPECT_EQ(sent.wParam, MAKEWPARAM(rc.left, rc.right));
    EXPECT_EQ(sent.lParam, MAKELPARAM(rc.top, rc.bottom));
    edit_->SetSel(-1, 0);
    EXPECT_EQ(edit_->TxSendMessage(WM_KEYDOWN, VK_BACK, 0, &result), S_OK);
    EXPECT_EQ(std::wstring(edit_->GetText().GetData()), L"abcdefg");
}

TEST_F(RenameRichEditTest, TypingClearsTheRowTooltipAndAnEditWithoutParentTypesSafely) {
    name(L"ab");
    edit_->SetFocus();
    driver_.Type(edit_, L"c");
    EXPECT_TRUE(cell_->GetToolTip().IsEmpty());
    EXPECT_EQ(std::wstring(edit_->GetText().GetData()).back(), L'c');

    auto lone = driver_.BuildWindow(LR"(<Window size="100,30"><MyFilesRichEditUI name="edit" limitchars="*"/></Window>)",
                                    L"LoneRenameEdit", L"", &factory_);
    ASSERT_NE(lone, nullptr);
    auto* edit = static_cast<CRenameRichEditUI*>(DuiLib::CUITestDriver::Find(lone->GetHWND(), L"edit"));
    ASSERT_NE(edit, nullptr);
    EXPECT_EQ(edit->GetParent(), nullptr);
    EXPECT_TRUE(driver_.Type(edit, L"a*"));
    EXPECT_EQ(std::wstring(edit->GetText().GetData()), L"a");
    ::DestroyWindow(lone->GetHWND());
}

TEST_F(RenameRichEditTest, NoInvalidListRefusesNothingAndALaterListReplacesTheFirst) {
    CRenameRichEditUI edit;
    EXPECT_TRUE(edit.invalidCharacters().empty());
    edit.SetAttribute(L"limitchars", L"a b");
    edit.SetAttribute(L"limitchars", L"*");
    EXPECT_EQ(edit.invalidCharacters(), L"*");
    EXPECT_EQ(edit.TxSendMessage(WM_CHAR, L'x', 0, nullptr), 1);  // no text host yet
}

TEST_F(RenameRichEditTest, FocusSelectsTheBaseNameAndLosingItEndsEditing) {
    struct Case {
        std::wstring text;
        long end;
    } cases[] = {{L"a.b.txt", 3}, {L"notes", 5}, {L".hidden", 0}};
    for (const Case& c : cases) {
        name(c.text);
        edit_->SetMouseEnabled(true);
        edit_->SetFocus();
        long start = -2, end = -2;
        edit_->GetSel(start, end);
        EXPECT_EQ(start, 0) << c.text;
        EXPECT_EQ(end, c.end) << c.text;
        EXPECT_EQ(edit_->GetFocusBorderColor(), 0xFF2E90E5u);
        EXPECT_EQ(edit_->GetBkColor(), 0xFFFFFFFFu);
        EXPECT_EQ(edit_->GetBorderSize(), 1);
        EXPECT_TRUE(edit_->IsFocused());

        window_->ClearNotifications();
        row_->SetFocus();
        EXPECT_FALSE(edit_->IsFocused());
        EXPECT_FALSE(edit_->IsMouseEnabled());
        EXPECT_EQ(edit_->GetBorderSize(), 0);
        EXPECT_EQ(edit_->GetBkColor(), 0u);
        edit_->GetSel(start, end);
        EXPECT_EQ(start, end) << c.text;
        EXPECT_EQ(std::wstring(cell_->GetToolTip().GetData()), c.text);
        EXPECT_NE(types().find(L"richeditrestornormal"), std::wstring::npos);
    }
}

TEST_F(RenameRichEditTest, ReturnWithCtrlIsSentAndPlainReturnGoesToTheNamedRow) {
    name(L"doc.txt");
    edit_->SetWantReturn(true);
    edit_->SetWantCtrlReturn(true);
    DuiLib::keyboard::setKeyDown(VK_CONTROL, true);
    LRESULT result = 0;
    EXPECT_EQ(edit_->TxSendMessage(WM_KEYDOWN, VK_RETURN, 0, &result), 0);
    EXPECT_EQ(types(), L"return");
    DuiLib::keyboard::setKeyDown(VK_CONTROL, false);

    edit_->SetWantReturn(false);
    EXPECT_EQ(edit_->TxSendMessage(WM_KEYDOWN, VK_RETURN, 0, &result), 0);
    EXPECT_EQ(row_->keys, std::vector<TCHAR>{VK_RETURN});
    row_->SetName(L"");
    EXPECT_EQ(edit_->TxSendMessage(WM_KEYDOWN, VK_RETURN, 0, &result), 1);
}

TEST_F(RenameRichEditTest, ALongNameShowsShortenedUntilEditingStartsAndWholeWhileEdited) {
    const std::wstring full = L"a rather long quarterly report name.docx";
    edit_->SetLimitText(255);
    name(full);
    edit_->SetMouseEnabled(false);
    auto shortened = DuiLib::CUITestDriver::Picture(hwnd_);
    ASSERT_NE(shortened, nullptr);
    const std::wstring shown = edit_->GetText().GetData();
    EXPECT_LT(shown.size(), full.size());
    EXPECT_EQ(shown.substr(shown.size() - 3), L"...");
    EXPECT_FALSE(edit_->isPaintedWhileEditing());

    edit_->SetMouseEnabled(true);
    DuiLib::CUITestDriver::Picture(hwnd_);
    EXPECT_EQ(std::wstring(edit_->GetText().GetData()), full);
    EXPECT_TRUE(edit_->isPaintedWhileEditing());
    long start = -1, end = -1;
    edit_->GetSel(start, end);
    EXPECT_EQ(start, 0);
    EXPECT_EQ(end, static_cast<long>(full.rfind(L'.')));
}

}  // namespace
}  // namespace Orvane::testing
