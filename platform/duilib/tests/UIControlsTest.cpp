/*
 * Drives the controls with simulated mouse, keyboard and wheel input and compares their state with
 * the notifications the window logged. The driver sends the input to a window built from a skin,
 * the controls react and notify, and the test window keeps the notifications in order so that a
 * test can read their types as one string, for one sender or for the whole window. Other tests
 * skip the window and send events or attributes straight to a control. The last ones check the
 * string, parsing, text measuring and canvas helpers that layout and painting rest on.
 */
#include <gtest/gtest.h>

#include <functional>
#include <iterator>
#include <memory>

#include "platform/duilib/UILib.h"
#include "platform/duilib/UITestDriver.h"
#include "platform/duilib/tests/SkinFixtures.h"

using namespace DuiLib;

namespace {

// A name edit that refuses 'x', as the program's rename edits refuse characters.
class NoXRichEdit : public CRichEditUI {
public:
    // The hook sees a message before the base class does. Returning 1 without calling the base
    // drops the character, so the text does not change.
    HRESULT TxSendMessage(UINT msg, WPARAM wParam, LPARAM lParam, LRESULT* result) override {
        // Gives the same answer as the base class when there is no text host, so nothing is
        // counted as refused in that state.
        if (!HasTextHost()) return 1;
        // Only a typed lower-case x is caught; other messages and characters go on to the base
        // class.
        if (msg == WM_CHAR && wParam == L'x') {
            refused++;
            return 1;
        }
        return CRichEditUI::TxSendMessage(msg, wParam, lParam, result);
    }
    int refused = 0;
};

// Makes the filtering edit for the element name NoX and leaves other names to the builder.
class Factory : public IDialogBuilderCallback {
public:
    CControlUI* CreateControl(LPCTSTR className) override {
        return std::wstring(className) == L"NoX" ? new NoXRichEdit() : nullptr;
    }
};

// Gives each test a fresh window with the nested skin and an empty notification log.
class Controls : public ::testing::Test {
protected:
    void SetUp() override {
        window_ = driver_.BuildWindow(duilib_test::nestedSkin());
        ASSERT_NE(window_, nullptr);
        // Queued messages from the build are handled first and the log is cleared after that. In
        // the other order, notifications still in the queue would show up among those a test
        // causes.
        driver_.Pump();
        window_->ClearNotifications();
        manager_ = window_->GetPaintManager();
    }
    void TearDown() override {
        // TearDown also runs when SetUp failed, so window_ may be null here.
        if (window_ && ::IsWindow(window_->GetHWND())) ::DestroyWindow(window_->GetHWND());
    }
    template <typename T>
    T* find(LPCTSTR name, LPCTSTR kind) {
        // The kind must name the interface that T stands for, as the cast itself checks nothing. A
        // missing control or a kind it lacks gives null.
        CControlUI* control = manager_->FindControl(name);
        return control != nullptr ? static_cast<T*>(control->GetInterface(kind)) : nullptr;
    }
    // A null sender lists the notifications of the whole window, separated by spaces in the order
    // they came.
    std::wstring types(LPCTSTR sender = nullptr) { return window_->NotificationTypes(sender).str(); }

    CUITestDriver driver_;
    std::unique_ptr<CTestSkinWindow> window_;
    CPaintManagerUI* manager_ = nullptr;
};

TEST_F(Controls, AButtonClicksOnlyWhenReleasedInsideAndEnabled) {
    CButtonUI* ok = find<CButtonUI>(L"btn_ok", L"Button");
    ASSERT_TRUE(driver_.Click(ok));
    EXPECT_EQ(types(L"btn_ok"), L"setfocus click");
    window_->ClearNotifications();
    // Pressed on the button, released elsewhere: no click.
    const HWND hwnd = window_->GetHWND();
    ::SendMessageW(hwnd, WM_LBUTTONDOWN, 1, MAKELPARAM(250, 280));
    ::SendMessageW(hwnd, WM_LBUTTONUP, 0, MAKELPARAM(10, 10));
    // The press at 250,280 lies inside the button (230 to 310 by 265 to 295) and the release at
    // 10,10 lies in the header. The button already had the focus, so not even a setfocus is
    // logged.
    EXPECT_EQ(types(L"btn_ok"), L"");
    ok->SetEnabled(false);
    driver_.Click(ok);
    EXPECT_EQ(types(L"btn_ok"), L"");
    // Space on the focused button activates it.
    ok->SetEnabled(true);
    // The button has kept the focus since the first click, so this call logs nothing and the key
    // press adds the only entry.
    ok->SetFocus();
    driver_.PressKey(hwnd, VK_SPACE);
    EXPECT_EQ(types(L"btn_ok"), L"click");
}

TEST_F(Controls, AButtonIsHotWhileTheMouseIsOverIt) {
    CButtonUI* ok = find<CButtonUI>(L"btn_ok", L"Button");
    ASSERT_TRUE(driver_.Hover(ok));
    // The state is a set of flags, so the hot bit is masked out instead of comparing the whole
    // value.
    EXPECT_NE(ok->GetButtonState() & UISTATE_HOT, 0u);
    CUITestDriver::LeaveWindow(window_->GetHWND());
    EXPECT_EQ(ok->GetButtonState() & UISTATE_HOT, 0u);
}

// opt_a starts out selected by the skin. Clicking opt_b deselects it without a notification from
// opt_a: only the option that becomes selected reports.
TEST_F(Controls, OptionsOfAGroupSelectOneAnotherOut) {
    COptionUI* a = find<COptionUI>(L"opt_a", L"Option");
    COptionUI* b = find<COptionUI>(L"opt_b", L"Option");
    ASSERT_TRUE(a->IsSelected());
    driver_.Click(b);
    EXPECT_TRUE(b->IsSelected());
    EXPECT_FALSE(a->IsSelected());
    EXPECT_EQ(types(L"opt_b"), L"setfocus click selectchanged");
    EXPECT_EQ(types(L"opt_a"), L"");
    driver_.Click(b);  // selecting the selected one changes nothing
    EXPECT_TRUE(b->IsSelected());
    CCheckBoxUI* check = find<CCheckBoxUI>(L"check", L"CheckBox");
    driver_.Click(check);
    EXPECT_TRUE(check->GetCheck());
    driver_.Click(check);
    EXPECT_FALSE(check->GetCheck());
    // Unlike a grouped option, a check box toggles on each click and reports both changes. The
    // focus is gained once, by the first click.
    EXPECT_EQ(types(L"check"), L"setfocus click selectchanged click selectchanged");
}

TEST_F(Controls, AnEditTakesTypedTextAndReportsReturn) {
    CEditUI* edit = find<CEditUI>(L"edit", L"Edit");
    edit->SetMaxChar(5);
    ASSERT_TRUE(driver_.Type(edit, L"abc"));
    EXPECT_EQ(edit->GetText(), L"abc");
    driver_.PressKey(window_->GetHWND(), VK_BACK);
    driver_.PressKey(window_->GetHWND(), VK_HOME);
    // Backspace left "ab" and Home moved the caret to the front. With a limit of 5 there is room
    // for X, Y and Z before the "ab", and W is dropped.
    driver_.Type(edit, L"XYZW");  // only three fit
    EXPECT_EQ(edit->GetText(), L"XYZab");
    driver_.PressKey(window_->GetHWND(), VK_RETURN);
    // Seven text changes: three for "abc", one for the backspace and three for the characters that
    // fit. Home and the dropped W change nothing and report nothing.
    EXPECT_EQ(types(L"edit"), L"setfocus textchanged textchanged textchanged textchanged textchanged textchanged "
                              L"textchanged return");
    edit->SetReadOnly(true);
    driver_.Type(edit, L"q");
    EXPECT_EQ(edit->GetText(), L"XYZab");
}

TEST_F(Controls, FocusMovesWithClicksAndTab) {
    CControlUI* edit = manager_->FindControl(L"edit");
    CControlUI* ok = manager_->FindControl(L"btn_ok");
    driver_.Click(edit);
    driver_.Click(ok);
    EXPECT_EQ(manager_->GetFocus(), ok);
    // The edit gains the focus without a click notification. Clicking the button then takes it
    // away first, so entry 1 is the edit's killfocus, followed by the button's setfocus and click.
    EXPECT_EQ(types(), L"setfocus killfocus setfocus click");
    EXPECT_EQ(window_->Notifications()[1].pSender, edit);
    driver_.PressKey(window_->GetHWND(), VK_TAB);
    // Tab moves on to the next button in tree order.
    EXPECT_EQ(manager_->GetFocus(), manager_->FindControl(L"btn_cancel"));
}

TEST(RichEdit, HandsTypedCharactersToItsTextHostHook) {
    CUITestDriver driver;
    Factory factory;
    auto window = driver.BuildWindow(L"<Window size=\"200,50\"><NoX name=\"name\" maxchar=\"4\"/></Window>",
                                     L"RichWindow", L"", &factory);
    ASSERT_NE(window, nullptr);
    // The cast relies on the factory above having made this element.
    auto* edit = static_cast<NoXRichEdit*>(window->GetPaintManager()->FindControl(L"name"));
    ASSERT_NE(edit, nullptr);
    ASSERT_TRUE(driver.Type(edit, L"axbxc"));
    // The two refused characters do not count towards maxchar="4", so the three others all fit.
    EXPECT_EQ(edit->GetText(), L"abc");
    EXPECT_EQ(edit->refused, 2);
    EXPECT_EQ(edit->GetTextLength(GTL_NUMCHARS), 3);
    // With everything selected, the first typed character replaces the old text, so the limit
    // applies to the new word alone.
    edit->SetSelAll();
    driver.Type(edit, L"hello");  // the limit keeps four
    EXPECT_EQ(edit->GetText(), L"hell");
    // The range leaves out its end: 1 to 3 in "hell" is "el". Replacing that with "a" gives "hal".
    edit->SetSel(1, 3);
    EXPECT_EQ(edit->GetSelText(), L"el");
    edit->ReplaceSel(L"a");
    EXPECT_EQ(edit->GetText(), L"hal");
    // Return with wantreturn off reports "return" instead of a new line.
    edit->SetWantReturn(false);
    window->ClearNotifications();
    driver.PressKey(window->GetHWND(), VK_RETURN);
    EXPECT_EQ(window->NotificationTypes(L"name"), L"return");
    ::DestroyWindow(window->GetHWND());
}

// With fixed metrics each character of font 0 (size 12) is 6 px wide; the field is 100 px.
TEST(RichEdit, PaintsPlacesTheCaretAndHitsClicksWhereItsAlignPutsTheText) {
    // Created for its effect on text measuring, so it has to be in place before the windows below
    // are built and painted.
    CFixedTextMetrics fixed;
    struct Case {
        const wchar_t* align;
        const wchar_t* text;
        // Four characters take 24 px, so centered text starts at (100 - 24) / 2 = 38 and
        // right-aligned text at 76. The long text has 21 characters, 126 px, and falls back to 0
        // with no align flag.
        int left;  // where the first character starts
        UINT style;
    };
    const Case cases[] = {
        {L"left", L"abcd", 0, 0},
        {L"center", L"abcd", 38, DT_CENTER},
        {L"right", L"abcd", 76, DT_RIGHT},
        // Wider than the field: its start shows, whatever the align.
        {L"center", L"abcdefghijklmnopqrstu", 0, 0},
        {L"right", L"abcdefghijklmnopqrstu", 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::wstring(c.align) + L" " + c.text);
        CUITestDriver driver;
        const std::wstring skin = std::wstring(LR"(<Window size="200,40"><Font name="DejaVu Sans" size="12"/>)") +
                                  LR"(<HorizontalLayout><RichEdit name="name" width="100" height="24" font="0" )" +
                                  LR"(multiline="false" align=")" + c.align + LR"("/><Control/></HorizontalLayout></Window>)";
        auto window = driver.BuildWindow(skin.c_str());
        ASSERT_NE(window, nullptr);
        CPaintManagerUI* manager = window->GetPaintManager();
        manager->Paint();  // lays the window out
        auto* edit = static_cast<CRichEditUI*>(manager->FindControl(L"name"));
        ASSERT_NE(edit, nullptr);
        // The edit is the first child of the row and so starts at x 0. That is why offsets in the
        // field and window coordinates can be used alike below.
        ASSERT_EQ(edit->GetWidth(), 100);
        edit->SetText(c.text);
        EXPECT_EQ(edit->PosFromChar(0).x, c.left);
        EXPECT_EQ(edit->PosFromChar(2).x, c.left + 12);
        // An index beyond the text is taken as the end of the text.
        EXPECT_EQ(edit->PosFromChar(99).x, edit->PosFromChar(edit->GetTextLength()).x);
        const LONG middle = (edit->GetPos().top + edit->GetPos().bottom) / 2;
        // The character boundaries next to this point are at 12 and 18 from the text's start, with
        // their middle at 15. So 14 goes to boundary 2 and 16 to boundary 3; a point before the
        // text goes to 0.
        EXPECT_EQ(edit->CharFromPos(POINT{c.left + 14, middle}), 2);  // nearer the second boundary
        EXPECT_EQ(edit->CharFromPos(POINT{c.left + 16, middle}), 3);
        EXPECT_EQ(edit->CharFromPos(POINT{c.left - 5, middle}), 0);

        // A click focuses the edit and puts the caret at the boundary it hits.
        ASSERT_TRUE(CUITestDriver::ClickAt(window->GetHWND(), POINT{c.left + 16, middle}));
        EXPECT_TRUE(edit->IsFocused());
        long start = 0;
        long end = 0;
        edit->GetSel(start, end);
        // Equal start and end mean a caret with no selection.
        EXPECT_EQ(start, 3);
        EXPECT_EQ(end, 3);

        auto paintedColors = [&] {
            // The canvas collects calls over several paints, so old ones are cleared first and the
            // result holds just this paint.
            manager->GetCanvas().Clear();
            manager->Paint();
            std::vector<TPaintCall> colors;
            for (const TPaintCall& call : manager->GetCanvas().Calls()) {
                if (call.kind == L"text") {
                    // A non-fatal check is needed here: gtest's fatal assertions return without a
                    // value, which a lambda returning a vector does not allow.
                    EXPECT_EQ(call.style & (DT_CENTER | DT_RIGHT), c.style);
                }
                if (call.kind == L"color") colors.push_back(call);
            }
            return colors;
        };
        std::vector<TPaintCall> colors = paintedColors();  // the caret, 1 px wide
        ASSERT_FALSE(colors.empty());
        // The caret is the last fill of the paint. It stands at boundary 3, 3 * 6 = 18 px from the
        // text's start, and is as high as the font size.
        EXPECT_EQ(colors.back().rect.left, c.left + 18);
        EXPECT_EQ(colors.back().rect.right, c.left + 19);
        EXPECT_EQ(colors.back().rect.bottom - colors.back().rect.top, 12);
        edit->SetSel(1, 3);
        colors = paintedColors();  // the selection under the text, no caret
        ASSERT_FALSE(colors.empty());
        // Characters 1 and 2 are selected, which covers 6 to 18 px.
        EXPECT_EQ(colors.back().rect.left, c.left + 6);
        EXPECT_EQ(colors.back().rect.right, c.left + 18);
        ::DestroyWindow(window->GetHWND());
    }
}

// An edit that is not part of a window has no text host. The hook then answers 1 and the character
// is lost, so nothing reaches the text.
TEST(RichEdit, WithoutATextHostTheHookAnswersOne) {
    CRichEditUI edit;
    LRESULT result = 0;
    EXPECT_EQ(edit.TxSendMessage(WM_CHAR, L'a', 0, &result), 1);
    EXPECT_EQ(edit.GetText(), L"");
}

TEST(Attributes, EachControlRemembersItsOwnAndItsBasesAttributes) {
    struct Case {
        // Returns a new control that the caller must own; the loop puts it into a unique_ptr at
        // once.
        std::function<CControlUI*()> make;
        const wchar_t* own;
        const wchar_t* value;
    };
    const Case cases[] = {
        {[] { return new CLabelUI(); }, L"font", L"3"},
        {[] { return new CButtonUI(); }, L"hotimage", L"hot.png"},
        {[] { return new COptionUI(); }, L"group", L"g1"},
        {[] { return new CEditUI(); }, L"readonly", L"true"},
        {[] { return new CProgressUI(); }, L"max", L"50"},
        {[] { return new CRichEditUI(); }, L"wanttab", L"false"},
    };
    for (const Case& c : cases) {
        std::unique_ptr<CControlUI> control(c.make());
        SCOPED_TRACE(control->GetClass());
        control->SetAttribute(c.own, c.value);
        control->SetAttribute(L"bkcolor", L"#FF102030");
        // Attributes read back as the text that was set. The color is also parsed and applied,
        // which shows that a derived control passes attributes it does not handle itself on to its
        // base.
        EXPECT_EQ(control->GetAttribute(c.own), c.value);
        EXPECT_EQ(control->GetAttribute(L"bkcolor"), L"#FF102030");
        EXPECT_EQ(control->GetBkColor(), 0xFF102030u);
    }
}

// Without a window or manager, the focus state follows from the two events alone.
TEST(RichEdit, TakesAndLosesTheFocus) {
    CRichEditUI edit;
    TEventUI event;
    event.Type = UIEVENT_SETFOCUS;
    edit.DoEvent(event);
    EXPECT_TRUE(edit.IsFocused());
    event.Type = UIEVENT_KILLFOCUS;
    edit.DoEvent(event);
    EXPECT_FALSE(edit.IsFocused());
}

namespace {

class MouseCountingContainer : public CContainerUI {
public:
    void DoEvent(TEventUI& event) override {
        // Counted on arrival, before the base class handles the event or passes it on.
        if (IsMouseEvent(event.Type)) ++mouseEvents;
        CContainerUI::DoEvent(event);
    }
    int mouseEvents = 0;
};

}  // namespace

TEST(MouseOff, ControlsHandMouseEventsToTheirParent) {
    MouseCountingContainer parent;
    CControlUI* controls[] = {new CButtonUI(), new CEditUI(), new CRichEditUI()};
    for (CControlUI* control : controls) {
        ASSERT_TRUE(parent.Add(control));
        TEventUI event;
        event.Type = UIEVENT_BUTTONDOWN;
        event.pSender = control;
        // The parent is shared by the three controls and its count goes on growing, so each one is
        // measured against its own starting value.
        const int before = parent.mouseEvents;
        control->DoEvent(event);
        // An enabled control keeps the press to itself. Once its mouse input is off, the same
        // event reaches the parent exactly once.
        EXPECT_EQ(parent.mouseEvents, before) << control->GetClass();
        control->SetMouseEnabled(false);
        control->DoEvent(event);
        EXPECT_EQ(parent.mouseEvents, before + 1) << control->GetClass();
    }
}

TEST_F(Controls, ATabLayoutShowsOnePageAndReportsTheChange) {
    CTabLayoutUI* pages = find<CTabLayoutUI>(L"pages", L"TabLayout");
    ASSERT_EQ(pages->GetCurSel(), 1);
    EXPECT_TRUE(pages->SelectItem(0));
    EXPECT_TRUE(manager_->FindControl(L"page0")->IsVisible());
    EXPECT_FALSE(manager_->FindControl(L"edit")->IsVisible());
    // Fatal, because the next lines index the first notification.
    ASSERT_EQ(types(), L"tabselect");
    // wParam carries the new page index and lParam the one before it.
    EXPECT_EQ(window_->Notifications()[0].wParam, 0u);
    EXPECT_EQ(window_->Notifications()[0].lParam, 1);
    // There are two pages, so index 5 is refused.
    EXPECT_FALSE(pages->SelectItem(5));
}

TEST(Combo, ShowsTheSelectedItemAndReportsTheChange) {
    CUITestDriver driver;
    auto window = driver.BuildWindow(
        L"<Window size=\"200,50\"><Combo name=\"combo\"><Label text=\"one\"/><Label text=\"two\"/>"
        L"<Label text=\"three\" enabled=\"false\"/></Combo></Window>");
    ASSERT_NE(window, nullptr);
    driver.Pump();
    window->ClearNotifications();
    auto* combo = static_cast<CComboUI*>(window->GetPaintManager()->FindControl(L"combo")->GetInterface(L"Combo"));
    ASSERT_NE(combo, nullptr);
    EXPECT_EQ(combo->GetText(), L"");
    EXPECT_TRUE(combo->SelectItem(1));
    EXPECT_EQ(combo->GetText(), L"two");
    combo->SetFocus();
    // The item below "two" is disabled and there is none after it, so the selection stays at 1 and
    // no itemselect is sent.
    driver.PressKey(window->GetHWND(), VK_DOWN);  // the disabled item is skipped
    EXPECT_EQ(combo->GetCurSel(), 1);
    driver.PressKey(window->GetHWND(), VK_UP);
    EXPECT_EQ(combo->GetText(), L"one");
    // The two itemselect entries come from SelectItem(1) and from the Up key; the Down key left no
    // trace.
    EXPECT_EQ(window->NotificationTypes(L"combo"), L"itemselect setfocus itemselect");
    // A negative wheel delta moves on to the next item, from "one" back to "two".
    ASSERT_TRUE(driver.Wheel(combo, -120));  // down the list
    EXPECT_EQ(combo->GetText(), L"two");
    ::DestroyWindow(window->GetHWND());
}

TEST(Containers, RemovedChildrenGoAwayAfterTheCurrentMessage) {
    CUITestDriver driver;
    auto window = driver.BuildWindow(duilib_test::boxSkin());
    ASSERT_NE(window, nullptr);
    CPaintManagerUI* manager = window->GetPaintManager();
    auto* box = static_cast<CContainerUI*>(manager->FindControl(L"box")->GetInterface(L"Container"));
    CControlUI* ok = manager->FindControl(L"btn_ok");
    // A click handler that removes its own sender must not crash the button.
    ok->OnNotify += [box](void* param) {
        TNotifyUI* msg = static_cast<TNotifyUI*>(param);
        // The handler runs while the button is still working on its own click, so the button must
        // stay alive until that message is done. The type check matters because the same click
        // also sends a setfocus first.
        if (msg->sType == DUI_MSGTYPE_CLICK) box->Remove(msg->pSender);
        return true;
    };
    ASSERT_TRUE(driver.Click(ok));
    EXPECT_EQ(box->GetCount(), 1);
    EXPECT_EQ(manager->FindControl(L"btn_ok"), nullptr);
    // The click had given the button the focus. The manager must let go of it on removal, or it
    // would keep pointing to a control that is going away.
    EXPECT_EQ(manager->GetFocus(), nullptr);
    ::DestroyWindow(window->GetHWND());
}

TEST(Strings, FormatAndParseAsSkinsAndWindowsCodeExpect) {
    CDuiString s;
    s.Format(L"%s=%d", L"width", 42);
    EXPECT_EQ(s, L"width=42");
    EXPECT_EQ(s.Mid(6), L"42");
    EXPECT_EQ(s.Find(L'='), 5);
    EXPECT_EQ(CDuiString(L"AbC").CompareNoCase(L"aBc"), 0);
    DWORD color = 0;
    EXPECT_TRUE(ParseColor(L"#FF102030", color));
    EXPECT_EQ(color, 0xFF102030u);
    // Six digits leave out the alpha, which then becomes FF, so both spellings give the same
    // value.
    EXPECT_TRUE(ParseColor(L"#102030", color));
    EXPECT_EQ(color, 0xFF102030u);
    EXPECT_FALSE(ParseColor(L"#xyz", color));
    RECT rc{};
    // Spaces after a comma are accepted, but fewer than four numbers are refused.
    EXPECT_TRUE(ParseRect(L"1, 2,3,4", rc));
    EXPECT_EQ(rc.bottom, 4);
    EXPECT_FALSE(ParseRect(L"1,2,3", rc));
}

TEST(TextMetrics, AreFixedPerCharacterKind) {
    CFixedTextMetrics fixed;
    // A Latin character is half the font size wide, 4 * 6 = 24, and a Chinese one the full size, 2
    // * 12 = 24.
    EXPECT_EQ(CTextMetrics::TextWidth(L"abcd", 12), 24);
    EXPECT_EQ(CTextMetrics::TextWidth(L"\u4E2D\u6587", 12), 24);
    // With the last argument true, the markup in braces has no width. Only "ab" is measured, at 7
    // px per character for size 14.
    EXPECT_EQ(CTextMetrics::TextWidth(L"{f 12}ab{/f}", 14, true), 14);
    // The height is the number of lines times the font size.
    EXPECT_EQ(CTextMetrics::TextSize(L"ab\ncde", 10).cy, 20);
    EXPECT_EQ(CTextMetrics::EndEllipsis(L"abcdefgh", 30, 10), L"abc...");  // 15 + 15 fits exactly
    // Text that fits, here 15 of 30 px, comes back without dots.
    EXPECT_EQ(CTextMetrics::EndEllipsis(L"abc", 30, 10), L"abc");
}

TEST(Canvas, RecordsWhatAWindowPaints) {
    CUITestDriver driver;
    auto window = driver.BuildWindow(duilib_test::boxSkin());
    ASSERT_NE(window, nullptr);
    CPaintManagerUI* manager = window->GetPaintManager();
    manager->FindControl(L"box")->SetBkColor(0xFF00FF00);
    manager->Paint();
    bool sawBackground = false;
    std::vector<std::wstring> texts;
    for (const TPaintCall& call : manager->GetCanvas().Calls()) {
        if (call.kind == L"color" && call.color == 0xFF00FF00) sawBackground = true;
        if (call.kind == L"text") texts.push_back(call.text.str());
    }
    EXPECT_TRUE(sawBackground);
    // The texts come in child order. The whole list is compared, so a missing or repeated caption
    // fails the test.
    EXPECT_EQ(texts, (std::vector<std::wstring>{L"OK", L"Cancel"}));
    ::DestroyWindow(window->GetHWND());
}

// The helpers share one record type: a value that a helper does not have stays at its default,
// such as font -1 or an empty text. The line width and the border size are both recorded in the
// style field.
TEST(Canvas, RecordsEachPaintHelperWithItsValues) {
    CRecordingCanvas canvas;
    const RECT rc = MakeRect(1, 2, 30, 40);
    CRenderEngine::DrawColor(canvas.Handle(), rc, 0xFF112233);
    CRenderEngine::DrawGradient(canvas.Handle(), rc, 0xFF000001, 0xFF000002, true, 3);
    CRenderEngine::DrawLine(canvas.Handle(), rc, 2, 0xFF000003);
    CRenderEngine::DrawRect(canvas.Handle(), rc, 4, 0xFF000004);
    CRenderEngine::DrawText(canvas.Handle(), rc, L"hi", 0xFF000005, 6, DT_SINGLELINE);
    CRenderEngine::DrawImage(canvas.Handle(), rc, L"file='a.png'");
    CRenderEngine::DrawColor(nullptr, rc, 0xFF112233);  // no canvas, nothing recorded
    struct Expected {
        const wchar_t* kind;
        DWORD color;
        DWORD color2;
        const wchar_t* text;
        int font;
        UINT style;
    };
    const Expected expected[] = {
        {L"color", 0xFF112233, 0, L"", -1, 0},
        {L"gradient", 0xFF000001, 0xFF000002, L"", -1, 1u | (3u << 1)},
        {L"line", 0xFF000003, 0, L"", -1, 2},
        {L"border", 0xFF000004, 0, L"", -1, 4},
        {L"text", 0xFF000005, 0, L"hi", 6, DT_SINGLELINE},
        {L"image", 0, 0, L"file='a.png'", -1, 0},
    };
    const std::vector<TPaintCall>& calls = canvas.Calls();
    // Seven helpers were called and six records are expected, which shows that the call with a
    // null handle left none. The check is fatal because the loop indexes both lists together.
    ASSERT_EQ(calls.size(), std::size(expected));
    for (size_t i = 0; i < calls.size(); ++i) {
        SCOPED_TRACE(expected[i].kind);
        EXPECT_EQ(calls[i].kind, expected[i].kind);
        EXPECT_EQ(calls[i].rect.left, rc.left);
        EXPECT_EQ(calls[i].rect.bottom, rc.bottom);
        EXPECT_EQ(calls[i].color, expected[i].color);
        EXPECT_EQ(calls[i].color2, expected[i].color2);
        EXPECT_EQ(calls[i].text, expected[i].text);
        EXPECT_EQ(calls[i].font, expected[i].font);
        EXPECT_EQ(calls[i].style, expected[i].style);
    }
}

}  // namespace
