/*
 * Builds control trees from skin markup and checks what comes out: classes, names, positions,
 * fonts, lookups, error messages and the number of controls left alive. One group runs in a real
 * window that the test driver makes from the nested skin, while most others call the builder
 * directly and hold the returned root in a unique_ptr. Skin files are written below HOME and read
 * back through C: paths, so those tests need HOME to be set and the C: drive to map to it.
 * Resource and instance paths are static and outlive a test, so a test that sets one puts an empty
 * path back at its end.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/duilib/UILib.h"
#include "platform/duilib/UITestDriver.h"
#include "platform/duilib/tests/SkinFixtures.h"
#include "testing/TestEnvironment.h"

using namespace DuiLib;

namespace {

std::wstring dump(CControlUI* root) { return CUITestDriver::DumpTree(root).str(); }

// Puts the nested skin into a live 400 by 300 window, so tests can compare positions that the
// window's own layout produced.
class BuiltWindow : public ::testing::Test {
protected:
    void SetUp() override {
        window_ = driver_.BuildWindow(duilib_test::nestedSkin());
        // A fatal failure here makes gtest skip the test body but still run TearDown. Bodies can
        // therefore use manager_ without a check, while TearDown has to cope with a null window_.
        ASSERT_NE(window_, nullptr);
        hwnd_ = window_->GetHWND();
        manager_ = window_->GetPaintManager();
    }
    void TearDown() override {
        // The handle is destroyed while the C++ window object still exists, because the members
        // are released only after TearDown. IsWindow covers a test that has already destroyed the
        // window.
        if (window_ && ::IsWindow(hwnd_)) ::DestroyWindow(hwnd_);
    }

    // Declared before window_ so that it is destroyed after it: the driver outlives the window it
    // built.
    CUITestDriver driver_;
    std::unique_ptr<CTestSkinWindow> window_;
    HWND hwnd_ = nullptr;
    // Borrowed from window_, so it must not be used once that object is gone.
    CPaintManagerUI* manager_ = nullptr;
};

// The root stacks its rows: the header takes 30 and the footer 40 of the 300 px, which leaves 230
// for the tab, from y 30 to 260. The floating control takes no room in this sum and keeps the
// position from its attribute.
TEST_F(BuiltWindow, NestedLayoutsBuildTheTreeWithItsGeometry) {
    // In the footer the two 80 px buttons and two gaps of 10 leave 400 - 180 = 220 for the plain
    // control, so OK starts at 230. The inset cuts 5 px above and below, giving 265 to 295. The
    // page that is not selected stays at 0,0,0,0 because it has not been laid out.
    const std::wstring expected =
        L"VerticalLayoutUI name=\"root\" pos=0,0,400,300\n"
        L"  HorizontalLayoutUI name=\"header\" pos=0,0,400,30\n"
        L"    LabelUI name=\"title\" text=\"Title\" pos=0,0,100,30\n"
        L"    ControlUI pos=100,0,370,30\n"
        L"    ButtonUI name=\"btn_close\" pos=370,0,400,30\n"
        L"  TabLayoutUI name=\"pages\" pos=0,30,400,260\n"
        L"    VerticalLayoutUI name=\"page0\" hidden pos=0,0,0,0\n"
        L"      LabelUI name=\"p0label\" text=\"zero\" hidden pos=0,0,0,0\n"
        L"    VerticalLayoutUI name=\"page1\" pos=0,30,400,260\n"
        L"      EditUI name=\"edit\" pos=10,40,390,64\n"
        L"      OptionUI name=\"opt_a\" selected pos=10,64,390,84\n"
        L"      OptionUI name=\"opt_b\" pos=10,84,390,104\n"
        L"      CheckBoxUI name=\"check\" pos=10,104,390,124\n"
        L"      RichEditUI name=\"rich\" pos=10,124,390,164\n"
        L"  HorizontalLayoutUI name=\"footer\" pos=0,260,400,300\n"
        L"    ControlUI pos=0,265,220,295\n"
        L"    ButtonUI name=\"btn_ok\" text=\"OK\" pos=230,265,310,295\n"
        L"    ButtonUI name=\"btn_cancel\" text=\"Cancel\" pos=320,265,400,295\n"
        L"  ControlUI name=\"floating\" pos=300,100,350,150\n";
    EXPECT_EQ(dump(manager_->GetRoot()), expected);
    // Dumping through the window handle must reach the same tree as dumping from the manager's
    // root.
    EXPECT_EQ(CUITestDriver::DumpWindow(hwnd_).str(), expected);
}

TEST_F(BuiltWindow, WindowSettingsFontsAndDefaultsComeFromTheSkin) {
    RECT rc{};
    ASSERT_TRUE(::GetClientRect(hwnd_, &rc));
    EXPECT_EQ(rc.right - rc.left, 400);
    EXPECT_EQ(rc.bottom - rc.top, 300);
    EXPECT_EQ(manager_->GetCaptionRect().bottom, 30);
    EXPECT_EQ(manager_->GetFontInfo(0)->iSize, 14);
    EXPECT_EQ(manager_->GetFontInfo(1)->iSize, 20);
    EXPECT_EQ(manager_->GetFontInfo(7)->iSize, 12);  // unknown index: the default font
    // The skin gives btn_ok a width but no height, so 30 can only come from the Default element
    // for Button.
    EXPECT_EQ(manager_->FindControl(L"btn_ok")->GetFixedHeight(), 30);
}

TEST_F(BuiltWindow, FindsControlsByName) {
    CControlUI* ok = manager_->FindControl(L"btn_ok");
    ASSERT_NE(ok, nullptr);
    EXPECT_STREQ(ok->GetClass(), L"ButtonUI");
    // GetInterface goes by a kind name, "Button", and not by the class name "ButtonUI". The cast
    // has to match the kind asked for; a kind the control does not have gives null.
    EXPECT_NE(static_cast<CButtonUI*>(ok->GetInterface(L"Button")), nullptr);
    EXPECT_EQ(ok->GetInterface(L"Option"), nullptr);
    // Hidden controls are found by name too.
    EXPECT_NE(manager_->FindControl(L"p0label"), nullptr);
    EXPECT_EQ(manager_->FindControl(L"nothing"), nullptr);
    EXPECT_EQ(manager_->FindControl(L""), nullptr);
    CControlUI* footer = manager_->FindControl(L"footer");
    EXPECT_EQ(manager_->FindSubControlByName(footer, L"btn_cancel"), manager_->FindControl(L"btn_cancel"));
    // The search stays inside the given control: the edit exists, but under the tab layout and not
    // under the footer.
    EXPECT_EQ(manager_->FindSubControlByName(footer, L"edit"), nullptr);
    // The index counts matches from zero, so btn_ok is 0 and btn_cancel is 1.
    EXPECT_EQ(manager_->FindSubControlByClass(footer, L"ButtonUI", 1), manager_->FindControl(L"btn_cancel"));
    // A null parent searches the whole tree. The class name must match exactly: opt_a and opt_b
    // count, the CheckBoxUI does not.
    EXPECT_EQ(manager_->FindSubControlsByClass(nullptr, L"OptionUI")->GetSize(), 2);
}

// The points follow from the geometry checked above. For example, 380,15 lies in btn_close (370 to
// 400), and y 262 lies in the 5 px strip between the footer's top at 260 and its buttons at 265,
// so the footer itself is hit.
TEST_F(BuiltWindow, FindsControlsByPoint) {
    struct Case {
        POINT pt;
        const wchar_t* name;
    } cases[] = {
        {{380, 15}, L"btn_close"},
        {{50, 15}, L"title"},
        {{50, 50}, L"edit"},
        {{5, 100}, L"page1"},       // in the page's inset
        {{320, 120}, L"floating"},  // above the page: floating controls are on top
        {{250, 280}, L"btn_ok"},
        {{250, 262}, L"footer"},    // in the footer's inset
    };
    for (const Case& c : cases) {
        CControlUI* hit = manager_->FindControl(c.pt);
        // Fatal, because the next line dereferences the result.
        ASSERT_NE(hit, nullptr) << c.name;
        EXPECT_EQ(hit->GetName(), c.name) << c.pt.x << "," << c.pt.y;
    }
    // x 500 is beyond the 400 px client width, so not even the root is hit.
    EXPECT_EQ(manager_->FindControl(POINT{500, 10}), nullptr);
    // Hidden and mouse-disabled controls are not hit.
    manager_->FindControl(L"floating")->SetVisible(false);
    // With the floating control hidden, the same point falls through to the check box, which spans
    // y 104 to 124.
    EXPECT_EQ(manager_->FindControl(POINT{320, 120})->GetName(), L"check");
    manager_->FindControl(L"btn_ok")->SetMouseEnabled(false);
    // A control that takes no mouse input does not block the point; the layout that contains it is
    // hit instead.
    EXPECT_EQ(manager_->FindControl(POINT{250, 280})->GetName(), L"footer");
}

TEST_F(BuiltWindow, ChangesLayOutAgain) {
    CControlUI* header = manager_->FindControl(L"header");
    header->SetFixedHeight(50);
    CTabLayoutUI* pages = static_cast<CTabLayoutUI*>(manager_->FindControl(L"pages")->GetInterface(L"TabLayout"));
    ASSERT_NE(pages, nullptr);
    pages->SelectItem(0);
    // Run before positions are read, so that they reflect both the new header height and the newly
    // shown page.
    manager_->UpdateLayout();
    EXPECT_EQ(pages->GetPos().top, 50);
    EXPECT_FALSE(manager_->FindControl(L"page1")->IsVisible());
    // This label stood at 0,0,0,0 while its page was hidden. A top of 50 shows that the page was
    // laid out once it was selected; page0 has no inset, so the label starts right at the tab's
    // top edge.
    EXPECT_EQ(manager_->FindControl(L"p0label")->GetPos().top, 50);
    // A label without a height takes its font's line in a vertical layout.
    EXPECT_EQ(manager_->FindControl(L"p0label")->GetHeight(), 16);
}

// Records what the builder asks for and in which order, and supplies a control for one made-up
// element name.
class Factory : public IDialogBuilderCallback {
public:
    CControlUI* CreateControl(LPCTSTR className) override {
        asked.push_back(className);
        if (std::wstring(className) == L"Special") {
            CControlUI* c = new CLabelUI();
            // The control is an ordinary label and looks like one in a dump, so this mark is what
            // tells it from a label made by the builder.
            c->SetUserData(L"made by the factory");
            return c;
        }
        // Null hands the name back to the builder, which then makes the control itself if it knows
        // the element.
        return nullptr;
    }
    bool InitLanguage(CControlUI* control) override {
        // Called for controls that were really made, with their names already set from the
        // attributes.
        languaged.push_back(control->GetName().str());
        return true;
    }
    std::vector<std::wstring> asked;
    std::vector<std::wstring> languaged;
};

TEST(DialogBuilder, AsksTheCallbackAndSkipsUnknownElements) {
    Factory factory;
    CDialogBuilder builder;
    CControlUI* root = builder.Create(LR"(<VerticalLayout name="v">
        <Special name="s"/>
        <Unknown name="u"><Label name="inside"/></Unknown>
        <Label name="l"/>
      </VerticalLayout>)",
                                      nullptr, &factory);
    ASSERT_NE(root, nullptr);
    // Without a parent the caller owns the returned root; the unique_ptr frees it even when a
    // later assertion ends the test.
    std::unique_ptr<CControlUI> owner(root);
    // The positions are zero because nothing has laid this tree out.
    EXPECT_EQ(dump(root),
              L"VerticalLayoutUI name=\"v\" pos=0,0,0,0\n"
              L"  LabelUI name=\"s\" pos=0,0,0,0\n"
              L"  LabelUI name=\"l\" pos=0,0,0,0\n");
    CContainerUI* container = static_cast<CContainerUI*>(root->GetInterface(L"Container"));
    EXPECT_EQ(container->GetItemAt(0)->GetUserData(), L"made by the factory");
    // "Label" is asked for once although the skin holds two: the label inside the unknown element
    // is not visited, since an element that yields no control is skipped with its whole content.
    EXPECT_EQ(factory.asked, (std::vector<std::wstring>{L"VerticalLayout", L"Special", L"Unknown", L"Label"}));
    EXPECT_EQ(factory.languaged, (std::vector<std::wstring>{L"v", L"s", L"l"}));
}

// Text that starts with markup is parsed as a skin, while the last case is taken as a file name.
// Each failure returns null and leaves its reason in the builder, which must still be alive when
// the message is read.
TEST(DialogBuilder, RefusesBrokenSkinsWithAReason) {
    struct Case {
        const wchar_t* skin;
        const wchar_t* reason;
    } cases[] = {
        {L"<Window><VerticalLayout>", L"not well-formed"},
        {L"<Window></Window>", L"no control"},
        {L"no_such_skin_file.xml", L"cannot read"},
    };
    for (const Case& c : cases) {
        CDialogBuilder builder;
        EXPECT_EQ(builder.Create(c.skin), nullptr) << c.skin;
        // Find returns -1 when the text does not occur, so the check passes on any message that
        // contains the reason.
        EXPECT_NE(builder.GetLastErrorMessage().Find(c.reason), -1) << builder.GetLastErrorMessage().str().size();
    }
}

TEST(DialogBuilder, RefusesSkinsNestedBeyondTheLimit) {
    std::wstring deep;
    for (int i = 0; i < 500; ++i) deep += L"<Container>";
    for (int i = 0; i < 500; ++i) deep += L"</Container>";
    CDialogBuilder builder;
    CControlUI* root = builder.Create(deep.c_str());
    // Takes null as well as a partly built tree, so the test does not depend on which of the two
    // Create returns here.
    std::unique_ptr<CControlUI> owner(root);
    EXPECT_NE(builder.GetLastErrorMessage().Find(L"nested too deeply"), -1);
}

// Counts the labels alive, so a test sees which ones the builder deleted.
class CountedLabel : public CLabelUI {
public:
    // Constructor and destructor must stay paired: the counter is the only evidence of which
    // labels were deleted.
    CountedLabel() { ++alive; }
    ~CountedLabel() override { --alive; }
    static int alive;
};
int CountedLabel::alive = 0;

// Replaces only Label elements; for other names null leaves the work to the builder.
class CountedLabels : public IDialogBuilderCallback {
public:
    CControlUI* CreateControl(LPCTSTR className) override {
        return std::wstring(className) == L"Label" ? new CountedLabel : nullptr;
    }
};

// The first skin names three labels. The second includes a file of two labels three times and adds
// one more, seven in total. In both cases the first is returned and the rest must be gone when
// Create comes back.
TEST(DialogBuilder, WithoutAParentOnlyTheFirstTopLevelControlIsKept) {
    const std::string folder = std::string(std::getenv("HOME")) + "/skin";
    orvane::testing::writeFile(folder + "/two.xml", "<Window><Label name=\"x\"/><Label/></Window>");
    // The file written below HOME/skin is reached as C:\skin, which makes the include's plain file
    // name resolve.
    CPaintManagerUI::SetResourcePath(L"C:\\skin");
    CountedLabels labels;
    for (const wchar_t* skin : {L"<Window><Label name=\"a\"/><Label/><Label/></Window>",
                                L"<Window><Include source=\"two.xml\" count=\"3\"/><Label/></Window>"}) {
        CDialogBuilder builder;
        std::unique_ptr<CControlUI> first(builder.Create(skin, nullptr, &labels));
        ASSERT_NE(first, nullptr);
        // Checked while first still holds its label. The check after the loop then shows that
        // releasing the root removes the last one.
        EXPECT_EQ(CountedLabel::alive, 1);
    }
    EXPECT_EQ(CountedLabel::alive, 0);
    CPaintManagerUI::SetResourcePath(L"");
}

// Three ways to grow without end: a file that includes itself twice, doubling at each level; a
// million repeats of a file that makes no control at all; and both together. The second shows that
// repeats use up the limit too, not just finished controls.
TEST(DialogBuilder, ABuildMakesABoundedNumberOfControls) {
    const std::string folder = std::string(std::getenv("HOME")) + "/skin";
    orvane::testing::writeFile(folder + "/self.xml",
                               "<HorizontalLayout><Label/><Include source=\"self.xml\" count=\"2\"/>"
                               "</HorizontalLayout>");
    orvane::testing::writeFile(folder + "/empty.xml", "<Window/>");
    CPaintManagerUI::SetResourcePath(L"C:\\skin");
    for (const wchar_t* skin : {L"<VerticalLayout><Include source=\"self.xml\"/></VerticalLayout>",
                                L"<VerticalLayout><Include source=\"empty.xml\" count=\"1000000\"/></VerticalLayout>",
                                L"<VerticalLayout><Include source=\"self.xml\" count=\"1000000\"/></VerticalLayout>"}) {
        CDialogBuilder builder;
        std::unique_ptr<CControlUI> root(builder.Create(skin));
        // Reaching the limit sets the error message but still returns the root, so a non-null
        // result alone does not mean a complete build.
        ASSERT_NE(root, nullptr);
        EXPECT_NE(builder.GetLastErrorMessage().Find(L"skin makes more than 10000 controls"), -1);
    }
    CPaintManagerUI::SetResourcePath(L"");
}

// The attributes run from a0 to a19999, so a20000 is the first name that must be missing. Names
// the label has no use for are kept as text, and the known attribute placed after them still takes
// effect.
TEST(DialogBuilder, ManyAttributesOnOneElementAreEachKept) {
    std::wstring skin = L"<Label";
    for (int i = 0; i < 20000; ++i) skin += L" a" + std::to_wstring(i) + L"=\"" + std::to_wstring(i) + L"\"";
    skin += L" text=\"t\"/>";
    CDialogBuilder builder;
    std::unique_ptr<CControlUI> label(builder.Create(skin.c_str()));
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->GetText(), L"t");
    EXPECT_EQ(label->GetAttribute(L"a0"), L"0");
    EXPECT_EQ(label->GetAttribute(L"a19999"), L"19999");
    EXPECT_FALSE(label->HasAttribute(L"a20000"));
}

TEST(DialogBuilder, ReadsSkinFilesBelowTheResourcePathAndIncludesOthers) {
    const std::string folder = std::string(std::getenv("HOME")) + "/skin";
    // The file has no XML declaration, and its three bytes must be read as UTF-8 to give the
    // single character U+4E2D expected below.
    orvane::testing::writeFile(folder + "/part.xml", "<Label name=\"included\" text=\"\xE4\xB8\xAD\"/>");
    orvane::testing::writeFile(folder + "/main.xml",
                               "<Window><HorizontalLayout name=\"h\"><Include source=\"part.xml\" count=\"2\"/>"
                               "</HorizontalLayout></Window>");
    CPaintManagerUI::SetResourcePath(L"C:\\skin");
    CDialogBuilder builder;
    CControlUI* root = builder.Create(L"main.xml");
    ASSERT_NE(root, nullptr) << builder.GetLastErrorMessage().str().size();
    std::unique_ptr<CControlUI> owner(root);
    CContainerUI* h = static_cast<CContainerUI*>(root->GetInterface(L"Container"));
    // The returned root is the horizontal layout and not the Window element. The Include is
    // replaced by its two copies, which become direct children.
    ASSERT_EQ(h->GetCount(), 2);
    EXPECT_EQ(h->GetItemAt(1)->GetText(), L"\u4E2D");
    CPaintManagerUI::SetResourcePath(L"");
}

TEST(TileLayout, PlacesItemsInAGridOfFittingColumns) {
    CDialogBuilder builder;
    CControlUI* root = builder.Create(LR"(<TileLayout itemsize="100,50" childpadding="10" inset="5,5,5,5">
        <Control name="a"/><Control name="b"/><Control name="c"/><Control name="d" padding="2,2,2,2"/>
      </TileLayout>)");
    ASSERT_NE(root, nullptr);
    std::unique_ptr<CControlUI> owner(root);
    // No window drives the layout here, so SetPos does it. A fourth column would need 430 px.
    root->SetPos(MakeRect(0, 0, 340, 400));  // 330 inside: three columns of 100 with two gaps of 10
    auto* tiles = static_cast<CTileLayoutUI*>(root->GetInterface(L"TileLayout"));
    EXPECT_EQ(tiles->GetLaidOutColumns(), 3);
    CContainerUI* c = static_cast<CContainerUI*>(root->GetInterface(L"Container"));
    // The fourth item wraps to a second row, whose cell starts at 5 + 50 + 10 = 65. Its padding of
    // 2 shrinks the cell 5,65,105,115 to 7,67,103,113.
    const RECT expected[] = {{5, 5, 105, 55}, {115, 5, 215, 55}, {225, 5, 325, 55}, {7, 67, 103, 113}};
    for (int i = 0; i < 4; ++i) {
        const RECT& rc = c->GetItemAt(i)->GetPos();
        EXPECT_EQ(rc.left, expected[i].left) << i;
        EXPECT_EQ(rc.top, expected[i].top) << i;
        EXPECT_EQ(rc.right, expected[i].right) << i;
        EXPECT_EQ(rc.bottom, expected[i].bottom) << i;
    }
    // A set column count overrides the fitted one, so the second item moves below the first, to 5
    // + 50 + 10 = 65.
    tiles->SetColumns(1);
    root->SetPos(MakeRect(0, 0, 340, 100));
    EXPECT_EQ(c->GetItemAt(1)->GetPos().top, 65);
    EXPECT_EQ(tiles->GetScrollRange().cy, 230 - 90);  // four rows of 50 and three gaps, 90 shown
}

// A parent comes before its children and these before the next sibling, so the layout named "cell"
// wins over the label of that name inside it. Labels are counted in the same order: 0 is the
// nested one, 1 is "row", and 2 is the last "cell".
TEST(FindByName, TakesTheFirstControlInTreeOrder) {
    CDialogBuilder builder;
    CControlUI* root = builder.Create(LR"(<VerticalLayout name="row">
        <HorizontalLayout name="cell"><Label name="cell"/></HorizontalLayout>
        <Label name="row"/><Label name="cell"/>
      </VerticalLayout>)");
    ASSERT_NE(root, nullptr);
    CPaintManagerUI manager;
    manager.AttachDialog(root);
    EXPECT_EQ(manager.FindControl(L"row"), root);
    EXPECT_STREQ(manager.FindControl(L"cell")->GetClass(), L"HorizontalLayoutUI");
    EXPECT_EQ(manager.FindSubControlByClass(root, L"LabelUI", 2)->GetName(), L"cell");
}

TEST(SkinWindow, BuildsFromTheSkinFolderBelowTheInstancePath) {
    const std::string home = std::getenv("HOME");
    orvane::testing::writeFile(home + "/app/skin/en/Box.xml", win32::toUtf8(duilib_test::boxSkin()));
    CPaintManagerUI::SetInstancePath(L"C:\\app\\");
    CUITestDriver driver;
    // The last argument is the skin folder relative to the instance path. The two are joined into
    // the resource path, below which Box.xml is then looked up.
    auto window = driver.BuildWindow(L"Box.xml", L"FileBox", L"skin\\en\\");
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(CPaintManagerUI::GetResourcePath(), L"C:\\app\\skin\\en\\");
    EXPECT_NE(CUITestDriver::Find(window->GetHWND(), L"btn_cancel"), nullptr);
    // A skin that is not there fails the window instead of the process.
    EXPECT_EQ(driver.BuildWindow(L"Missing.xml", L"FileBox", L"skin\\en\\"), nullptr);
    ::DestroyWindow(window->GetHWND());
    CPaintManagerUI::SetInstancePath(L"");
}

// With a parent both top-level controls are kept as its children, whereas without one only the
// first would survive. The returned pointer belongs to the parent's tree, so no unique_ptr wraps
// it here.
TEST(DialogBuilder, AddsTopLevelControlsToAGivenParent) {
    CHorizontalLayoutUI parent;
    CDialogBuilder builder;
    CControlUI* first = builder.Create(L"<Window><Label name=\"a\"/><Button name=\"b\"/></Window>", nullptr, nullptr,
                                       nullptr, &parent);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->GetName(), L"a");
    EXPECT_EQ(parent.GetCount(), 2);
    EXPECT_EQ(first->GetParent(), &parent);
}

}  // namespace
