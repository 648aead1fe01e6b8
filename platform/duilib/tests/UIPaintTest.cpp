// Painting on the raster canvas: one golden picture per painting feature, and the rules of
// text metrics, layered windows and images that pixels alone would not show.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/duilib/UIImageAttributes.h"
#include "platform/duilib/UILib.h"
#include "platform/duilib/UILog.h"
#include "platform/duilib/UITestDriver.h"
#include "platform/duilib/tests/GoldenPicture.h"
#include "platform/duilib/tests/SkinFixtures.h"
#include "platform/win32/DriveTable.h"
#include "platform/win32/Time.h"
#include "testing/TestEnvironment.h"

using namespace DuiLib;

namespace {

// The folder of the expected pictures, passed to each comparison together with a short name such
// as "fills".
const char kGoldens[] = "platform/duilib/tests/golden";

// A PNG of four coloured 10-pixel corners, grey edges and a white middle (30 x 30), so a
// nine-patch shows which part went where.
void writeNinePatchFixture(const std::string& path) {
    // The order matters: grey covers everything first, and the middle and the corners are painted
    // over it, so the edges are simply the grey that remains. The function returns void because
    // ASSERT_TRUE leaves it with a plain return.
    CRasterCanvas canvas(30, 30);
    canvas.FillColor(MakeRect(0, 0, 30, 30), 0xFF909090);
    canvas.FillColor(MakeRect(10, 10, 20, 20), 0xFFFFFFFF);
    canvas.FillColor(MakeRect(0, 0, 10, 10), 0xFFE04040);
    canvas.FillColor(MakeRect(20, 0, 30, 10), 0xFF40A040);
    canvas.FillColor(MakeRect(0, 20, 10, 30), 0xFF4060E0);
    canvas.FillColor(MakeRect(20, 20, 30, 30), 0xFFE0C040);
    ASSERT_TRUE(canvas.WritePng(path));
}

void writeSolidFixture(const std::string& path, int size, DWORD color) {
    CRasterCanvas canvas(size, size);
    canvas.FillColor(MakeRect(0, 0, size, size), color);
    ASSERT_TRUE(canvas.WritePng(path));
}

// Windows of skins whose images lie in a folder of the test's own; the kit's notes are
// collected instead of written.
class PaintTest : public ::testing::Test {
protected:
    // The drive letter under which the temporary folder appears in Windows paths. TearDown removes
    // the same letter again.
    static constexpr wchar_t kImageDrive = L'K';

    // The drive has to be mapped before toWindowsPath, which needs it to name the folder. The
    // trailing backslash lets tests append a bare file name to folder_. The cache is emptied so
    // that images and misses of an earlier test do not count here.
    void SetUp() override {
        win32::DriveInfo drive;
        drive.letter = kImageDrive;
        drive.hostRoot = images_.path();
        win32::DriveTable::instance().set(drive);
        ASSERT_TRUE(win32::toWindowsPath(images_.path(), folder_));
        folder_ += L"\\";
        CPaintManagerUI::SetInstancePath(folder_.c_str());
        CImageCache::Clear();
        // The sink holds a pointer to this fixture, so TearDown must take it out before the
        // fixture goes away.
        SetLogSink([this](const std::wstring& line) { log_.push_back(line); });
    }
    // The window goes first and its remaining messages are pumped while the sink and the drive
    // still exist. After that the process-wide settings are undone, so the next test starts
    // without them.
    void TearDown() override {
        if (window_ != nullptr) ::DestroyWindow(window_->GetHWND());
        driver_.Pump();
        SetLogSink(nullptr);
        CImageCache::Clear();
        win32::DriveTable::instance().remove(kImageDrive);
    }

    // Returns null when the skin cannot be built, so callers check before reading pixels. The pump
    // lets pending messages run before the picture is taken. The window stays in window_, where
    // tests can find its controls or paint it again; another call replaces it.
    std::unique_ptr<CRasterCanvas> Picture(const wchar_t* skin) {
        window_ = driver_.BuildWindow(skin);
        if (window_ == nullptr) return nullptr;
        driver_.Pump();
        return CUITestDriver::Picture(window_->GetHWND());
    }

    // A canvas with the fonts of the text tests: 0 DejaVu Sans 12, 1 bold 16, 2 a face that
    // is not installed, 3 bold 16 underlined.
    std::unique_ptr<CRasterCanvas> TextCanvas(int width, int height) {
        // The font table hands out pointers into this vector, so it gets its full size here and
        // must not grow while a canvas is in use.
        fonts_.resize(4);
        fonts_[0].sFontName = L"DejaVu Sans";
        fonts_[0].iSize = 12;
        fonts_[1].sFontName = L"DejaVu Sans";
        fonts_[1].iSize = 16;
        fonts_[1].bBold = true;
        fonts_[2].sFontName = L"Microsoft YaHei";
        fonts_[2].iSize = 12;
        // Copied after font 1 is complete, so size 16 and bold carry over and the underline is the
        // one difference.
        fonts_[3] = fonts_[1];
        fonts_[3].bUnderline = true;
        auto canvas = std::make_unique<CRasterCanvas>(width, height);
        canvas->FillColor(MakeRect(0, 0, width, height), 0xFFFFFFFF);
        // An index outside the table, such as -1 or 4, gets font 0 instead of a null pointer. The
        // lambda reads fonts_ through this, so the canvas must not outlive the fixture.
        canvas->SetFontTable([this](int index) -> const TFontInfo* {
            return index >= 0 && index < static_cast<int>(fonts_.size()) ? &fonts_[index] : &fonts_[0];
        });
        // Lets image strings name a file without its path, as in "patch.png".
        canvas->SetImageFolder(folder_);
        return canvas;
    }

    // The host path, for writing fixtures. folder_ is the Windows form of the same folder, for
    // code that loads them.
    std::string ImagePath(const std::string& name) const { return images_.file(name); }

    orvane::testing::TempDir images_{"images"};
    std::wstring folder_;
    std::vector<std::wstring> log_;
    std::vector<TFontInfo> fonts_;
    CUITestDriver driver_;
    // Declared last, so it is destroyed before the driver and the vectors above.
    std::unique_ptr<CTestSkinWindow> window_;
};

// A pixel with alpha 0 is no ink whatever its colour bits say: 0x00000000 and 0xFFFFFFFF give
// false, 0xFF000000 gives true.
bool isInk(DWORD pixel) { return (pixel & 0xFFFFFF) != 0xFFFFFF && (pixel >> 24) != 0; }

// The right-most column in rc's rows that holds anything but white; -1 for none.
int lastInkColumn(CRasterCanvas& canvas, const RECT& rc) {
    // Scans leftwards from right - 1, as a RECT's right edge lies outside it. The first column
    // with ink is therefore the right-most one, and the search can stop there.
    for (int x = rc.right - 1; x >= rc.left; --x) {
        for (int y = rc.top; y < rc.bottom; ++y) {
            if (isInk(canvas.PixelAt(x, y))) return x;
        }
    }
    return -1;
}

}  // namespace

TEST_F(PaintTest, FillsLinesBordersAndClipsMatchTheGolden) {
    auto canvas = TextCanvas(240, 120);
    const HDC dc = canvas->Handle();
    CRenderEngine::DrawColor(dc, MakeRect(10, 10, 60, 50), 0xFFE04040);
    // The overlap with the red box is x 40 to 60 and y 30 to 50. The rest lies on white, so the
    // golden shows the blend over both.
    CRenderEngine::DrawColor(dc, MakeRect(40, 30, 90, 70), 0x802060C0);  // half over the red
    CRenderEngine::DrawGradient(dc, MakeRect(100, 10, 150, 70), 0xFF2060C0, 0xFFFFFFFF, true, 16);
    CRenderEngine::DrawGradient(dc, MakeRect(160, 10, 230, 40), 0xFF40A040, 0xFFF0C040, false, 16);
    CRenderEngine::DrawRect(dc, MakeRect(160, 50, 230, 70), 2, 0xFF000000);
    CRenderEngine::DrawRoundRect(dc, MakeRect(10, 80, 90, 110), 1, 16, 16, 0xFF2060C0);
    CRenderEngine::DrawLine(dc, MakeRect(100, 80, 230, 80), 1, 0xFF000000);
    CRenderEngine::DrawLine(dc, MakeRect(100, 85, 230, 110), 2, 0xFFE04040);
    // Covers the whole canvas, so painting it by mistake would change every pixel checked below,
    // such as the white one at (5, 5).
    CRenderEngine::DrawColor(dc, MakeRect(0, 0, 240, 120), 0x00FF0000);  // alpha 0 paints nothing
    {
        // The clip lasts as long as this object, hence the inner scope. The fill after it reaches
        // past the clip on all four sides, so whatever shows of it has been shaped by the clip.
        CRenderClip clip(dc, MakeRect(150, 90, 230, 118), SIZE{20, 20});
        CRenderEngine::DrawColor(dc, MakeRect(140, 88, 240, 120), 0xFFF0C040);
    }
    EXPECT_EQ(canvas->PixelAt(20, 20), 0xFFE04040u);
    EXPECT_EQ(canvas->PixelAt(5, 5), 0xFFFFFFFFu);
    // This pixel is one step in from the clip's top left corner: inside its rectangle but beyond
    // the curve. The next one, at x 235, is right of the clip's edge at 230.
    EXPECT_EQ(canvas->PixelAt(151, 91), 0xFFFFFFFFu) << "cut off by the round clip";
    EXPECT_EQ(canvas->PixelAt(235, 100), 0xFFFFFFFFu) << "outside the clip";
    duilib_test::expectMatchesGolden(*canvas, kGoldens, "fills");
}

TEST_F(PaintTest, TextStylesAndMarkupMatchTheGolden) {
    auto canvas = TextCanvas(320, 220);
    const HDC dc = canvas->Handle();
    struct Case {
        RECT rc;
        const wchar_t* text;
        UINT style;
        bool markup;
    };
    // The cases vary alignment, ellipsis, word wrap and markup. A case's position in the list does
    // not matter, since it brings its own box; moving a box changes the golden.
    const Case cases[] = {
        {MakeRect(10, 10, 150, 30), L"Left, top", DT_SINGLELINE, false},
        {MakeRect(170, 10, 310, 30), L"Centre", DT_SINGLELINE | DT_CENTER | DT_VCENTER, false},
        {MakeRect(10, 40, 150, 60), L"Right, bottom", DT_SINGLELINE | DT_RIGHT | DT_BOTTOM, false},
        {MakeRect(170, 40, 310, 60), L"A name far too long for the box.docx", DT_SINGLELINE | DT_END_ELLIPSIS, false},
        {MakeRect(10, 70, 150, 140), L"Word break wraps this sentence over several lines of the box.", DT_WORDBREAK,
         false},
        {MakeRect(170, 70, 310, 140), L"{b}Bold{/b} {i}italic{/i} {u}under{/u} {c #FFE04040}red{/c} {f 1}big{/f}",
         DT_WORDBREAK, true},
        {MakeRect(10, 150, 310, 170), L"{c #FF2060C0}Blue {b}and bold{/b}{/c}, ellipsis in markup cuts it short here",
         DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS, true},
    };
    for (const Case& c : cases) {
        // Frames the box, so the golden also shows where the text lies relative to its edges.
        CRenderEngine::DrawRect(dc, c.rc, 1, 0xFFD0D0D0);
        if (c.markup) {
            CRenderEngine::DrawHtmlText(dc, c.rc, c.text, 0xFF333333, 0, c.style);
        } else {
            CRenderEngine::DrawText(dc, c.rc, c.text, 0xFF333333, 0, c.style);
        }
    }
    CRenderEngine::DrawText(dc, MakeRect(10, 180, 310, 210), L"A face that is missing falls back", 0, 2,
                            DT_SINGLELINE | DT_VCENTER);
    // Compares the whole log, so it also proves that the texts in font 0 and in the markup's font
    // 1 painted without a note.
    EXPECT_EQ(log_, (std::vector<std::wstring>{L"font not installed, painted in a substitute: Microsoft YaHei"}));
    duilib_test::expectMatchesGolden(*canvas, kGoldens, "text");
}

TEST_F(PaintTest, MarkupColoursItsSpanOnlyAlsoInAnUnderlinedFont) {
    auto canvas = TextCanvas(200, 30);
    CRenderEngine::DrawHtmlText(canvas->Handle(), MakeRect(0, 0, 200, 30), L"{c #FFFF0000}WWWW{/c}WWWW", 0xFF000000, 3,
                                DT_SINGLELINE | DT_VCENTER);
    // Counts exact colours, so pixels blended at glyph edges fall in neither group. If the colour
    // leaked past its closing tag, black would drop to nothing; if it were not applied, red would.
    // Font 3 is used so that the underline is painted in both halves as well.
    int red = 0;
    int black = 0;
    for (int x = 0; x < 200; ++x) {
        for (int y = 0; y < 30; ++y) {
            const DWORD p = canvas->PixelAt(x, y);
            if (p == 0xFFFF0000u) ++red;
            if (p == 0xFF000000u) ++black;
        }
    }
    EXPECT_GT(red, 20);
    EXPECT_GT(black, 20);
}

TEST_F(PaintTest, EndEllipsisCutsALongFileNameWhereTheRealFontNoLongerFits) {
    const wchar_t name[] = L"Quarterly report of the regional sales offices, final version (approved).docx";
    TFontInfo font;
    font.sFontName = L"DejaVu Sans";
    font.iSize = 12;
    const int width = 150;
    const CDuiString cut = CTextMetrics::EndEllipsis(name, width, font);
    // More than the three dots must remain, or the checks on the kept part below would be empty.
    ASSERT_GT(cut.GetLength(), 3);
    ASSERT_EQ(cut.str().substr(cut.GetLength() - 3), L"...");
    EXPECT_LE(CTextMetrics::TextSize(cut, font).cx, width);
    const std::wstring kept = cut.str().substr(0, cut.GetLength() - 3);
    // Rebuilds the cut with one more character of the name. That text has to be too wide, which
    // shows that the cut is the longest that fits and not just one that fits.
    const std::wstring oneMore = std::wstring(name).substr(0, kept.size() + 1) + L"...";
    EXPECT_GT(CTextMetrics::TextSize(oneMore.c_str(), font).cx, width) << "one character more would still fit";
    {
        // The fixed metrics apply while this object lives. The scope ends them before the painting
        // below, which has to measure with the real font.
        CFixedTextMetrics fixed;
        EXPECT_NE(CTextMetrics::EndEllipsis(name, width, font), cut) << "real widths are not the fixed ones";
    }
    // What is painted is that cut, inside the box.
    auto canvas = TextCanvas(200, 30);
    // The box runs from x 10 to 160 on a canvas 200 wide, so ink that spilled over would land on
    // the canvas and be found.
    const RECT box = MakeRect(10, 5, 10 + width, 25);
    CRenderEngine::DrawText(canvas->Handle(), box, name, 0xFF000000, 0, DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS);
    // With the box's right edge at 160, the last ink column has to lie from 149 to 159. A lower
    // value would mean the painter cut earlier than the metrics say.
    const int ink = lastInkColumn(*canvas, MakeRect(0, 0, 200, 30));
    EXPECT_LT(ink, box.right);
    EXPECT_GT(ink, box.right - 12) << "the dots end close to the box's right edge";
    // Text that fits comes back unchanged, without dots.
    EXPECT_EQ(CTextMetrics::EndEllipsis(L"short.txt", width, font), L"short.txt");
}

TEST_F(PaintTest, LabelsMeasureTheirTextWithTheFontThatPaintsIt) {
    auto picture = Picture(LR"(<Window size="300,40">
  <Font id="0" name="DejaVu Sans" size="12" default="true"/>
  <Font id="1" name="DejaVu Sans" size="20" bold="true"/>
  <HorizontalLayout>
    <Label name="small" text="Measured" autocalcwidth="true"/>
    <Label name="big" text="Measured" font="1" autocalcwidth="true"/>
  </HorizontalLayout>
</Window>)");
    ASSERT_NE(picture, nullptr);
    CPaintManagerUI* manager = window_->GetPaintManager();
    CControlUI* small = manager->FindControl(L"small");
    CControlUI* big = manager->FindControl(L"big");
    // Layout has already run inside Picture, so GetPos holds the width that autocalcwidth chose.
    const int smallWidth = small->GetPos().right - small->GetPos().left;
    EXPECT_EQ(smallWidth, manager->GetTextSize(L"Measured", 0).cx);
    // The sizes are 20 and 12, a ratio of about 1.67, and the larger one is bold, so half as wide
    // again is a lower bound that leaves room for rounding.
    EXPECT_GT(big->GetPos().right - big->GetPos().left, smallWidth * 3 / 2);
    // "Measured" has eight letters, so this is the width that fixed metrics would give at size 12.
    EXPECT_NE(smallWidth, CTextMetrics::CharWidth(L'M', 12) * 8) << "not the fixed metrics";
}

TEST_F(PaintTest, ImagesNinePatchSourceFadeAndTilesMatchTheGolden) {
    writeNinePatchFixture(ImagePath("patch.png"));
    auto canvas = TextCanvas(300, 160);
    const HDC dc = canvas->Handle();
    CRenderEngine::DrawImage(dc, MakeRect(10, 10, 130, 70), L"file='patch.png' corner='10,10,10,10'");
    // The plain form has no corner attribute, so the 30-pixel image is stretched to 140 x 60,
    // corners included.
    CRenderEngine::DrawImage(dc, MakeRect(150, 10, 290, 70), L"patch.png");  // scaled whole
    // Picks the 10-pixel square at the top right of the fixture, which is the green corner, and
    // enlarges it to 40 x 40.
    CRenderEngine::DrawImage(dc, MakeRect(10, 90, 50, 130), L"file='patch.png' source='20,0,30,10'");
    CRenderEngine::DrawImage(dc, MakeRect(60, 90, 100, 130), L"file='patch.png' fade='96'");
    // dest counts from the box's top left corner. With the box at (110, 90), the image lands at
    // (120, 100) to (150, 130), its own size of 30 x 30.
    CRenderEngine::DrawImage(dc, MakeRect(110, 90, 210, 150), L"file='patch.png' dest='10,10,40,40'");
    CRenderEngine::DrawImage(dc, MakeRect(220, 90, 290, 150),
                             L"file='patch.png' corner='10,10,10,10' hole='true' xtiled='true'");
    // The nine-patch keeps its corners at their size and stretches the middle.
    EXPECT_EQ(canvas->PixelAt(12, 12), 0xFFE04040u);
    // The box ends at (130, 70), so x 127 and y 67 lie within the last 10 pixels, where the right
    // and bottom corners belong.
    EXPECT_EQ(canvas->PixelAt(127, 12), 0xFF40A040u);
    EXPECT_EQ(canvas->PixelAt(12, 67), 0xFF4060E0u);
    EXPECT_EQ(canvas->PixelAt(127, 67), 0xFFE0C040u);
    EXPECT_EQ(canvas->PixelAt(70, 40), 0xFFFFFFFFu);
    // y 14 is within the top 10 rows and x 70 is between the corners, so this is the grey top
    // edge. (70, 40) above is the white middle.
    EXPECT_EQ(canvas->PixelAt(70, 14), 0xFF909090u);
    // The source rectangle (the green corner) fills the whole box.
    EXPECT_EQ(canvas->PixelAt(12, 92), 0xFF40A040u);
    // Together with (12, 92) this checks two opposite ends of the box, so a source drawn at its
    // own 10 pixels would fail here.
    EXPECT_EQ(canvas->PixelAt(48, 128), 0xFF40A040u);
    // The image drawn at dest, nothing elsewhere in the box.
    EXPECT_EQ(canvas->PixelAt(112, 92), 0xFFFFFFFFu);
    // Two pixels into the drawn image, in its red corner. (112, 92) lies in the box but before
    // dest begins, so the white canvas shows.
    EXPECT_EQ(canvas->PixelAt(122, 102), 0xFFE04040u);
    duilib_test::expectMatchesGolden(*canvas, kGoldens, "images");
}

TEST_F(PaintTest, AWindowOfControlsMatchesTheGolden) {
    // Both files must exist before the skin is built, because its controls name them and Picture
    // paints at once.
    writeNinePatchFixture(ImagePath("button.png"));
    writeSolidFixture(ImagePath("fore.png"), 4, 0xFF40A040);
    auto picture = Picture(LR"(<Window size="260,250">
  <Font id="0" name="DejaVu Sans" size="12" default="true"/>
  <Font id="1" name="DejaVu Sans" size="14" bold="true"/>
  <VerticalLayout bkcolor="#FFF7F7F7" bordersize="1" bordercolor="#FFC0C0C0">
    <Label text="Caption" font="1" height="30" textpadding="10,0,0,0" textcolor="#FF333333"
           bkcolor="#FFE8EEF8" bkcolor2="#FFFFFFFF"/>
    <HorizontalLayout height="40" inset="10,5,10,5" childpadding="10">
      <Button name="ok" text="OK" width="80" textcolor="#FF333333" align="center"
              normalimage="file='button.png' corner='10,10,10,10'"/>
      <Button name="off" text="Disabled" width="80" enabled="false" align="center"
              bkcolor="#FFE0E0E0" disabledtextcolor="#FFA0A0A0"/>
    </HorizontalLayout>
    <HorizontalLayout height="30" inset="10,5,10,5" childpadding="10">
      <Option text="Chosen" width="80" selected="true" selectedbkcolor="#FFBAE4FF" align="center"/>
      <Edit text="typed text" width="120" textpadding="6,0,6,0" normalimage="file='button.png' corner='3,3,3,3' hole='true'"/>
    </HorizontalLayout>
    <HorizontalLayout height="30" inset="10,5,10,5" childpadding="10">
      <CheckBox text="Checked" width="80" selected="true" selectedtextcolor="#FF2060C0"/>
      <Combo name="combo" width="120" bordersize="1" bordercolor="#FF909090" textpadding="4,0,4,0">
        <Label text="First choice"/>
      </Combo>
    </HorizontalLayout>
    <Text height="36" padding="10,0,10,0" text="A text control wraps its words onto a second line when they do not fit."/>
    <Progress height="12" padding="10,4,10,4" min="0" max="100" value="60" bkcolor="#FFE0E0E0"
              foreimage="fore.png"/>
    <Control height="40" padding="10,4,10,4" bkcolor="#FF2060C0" borderround="20,20"/>
  </VerticalLayout>
</Window>)");
    ASSERT_NE(picture, nullptr);
    auto* combo = dynamic_cast<CComboUI*>(window_->GetPaintManager()->FindControl(L"combo"));
    ASSERT_NE(combo, nullptr);
    combo->SelectItem(0, false, false);
    // The first picture was taken before the combo had a selection, so it only proves that the
    // window could be built. This one shows the chosen item and is the one compared.
    picture = CUITestDriver::Picture(window_->GetHWND());
    duilib_test::expectMatchesGolden(*picture, kGoldens, "controls");
}

TEST_F(PaintTest, ALayeredWindowCarriesItsAlphaInEveryPixel) {
    struct Case {
        const wchar_t* what;
        const wchar_t* window;
        DWORD painted;  // inside the coloured control
        DWORD bare;     // where nothing is painted
    };
    // The window alpha lands in the top byte: 128 is 0x80 and 64 is 0x40. The colour bits stay at
    // full strength, as the red of 0x80FF0000 shows, so the expected values are not premultiplied.
    // With bktrans a bare pixel is zero in all four channels, with or without a window alpha.
    const Case cases[] = {
        {L"opaque", L"", 0xFFFF0000, 0xFFFFFFFF},
        {L"window alpha 128", L"alpha=\"128\"", 0x80FF0000, 0x80FFFFFF},
        {L"transparent background", L"bktrans=\"true\"", 0xFFFF0000, 0x00000000},
        {L"both", L"bktrans=\"true\" alpha=\"64\"", 0x40FF0000, 0x00000000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(win32::toUtf8(c.what));
        const std::wstring skin = std::wstring(L"<Window size=\"100,60\" ") + c.window +
                                  L"><HorizontalLayout><Control width=\"50\" bkcolor=\"#FFFF0000\"/><Control/>"
                                  L"</HorizontalLayout></Window>";
        auto picture = Picture(skin.c_str());
        ASSERT_NE(picture, nullptr);
        // The first control is 50 wide, so x 25 is in its middle and x 75 is in the middle of the
        // bare one. A difference of up to 2 for rounding is accepted when alpha is applied.
        EXPECT_LE(duilib_test::channelDifference(picture->PixelAt(25, 30), c.painted), 2);
        EXPECT_LE(duilib_test::channelDifference(picture->PixelAt(75, 30), c.bare), 2);
        ::DestroyWindow(window_->GetHWND());
        // The next Picture call replaces window_, so the native window is destroyed first, while
        // its handle can still be reached.
        window_.reset();
    }
    auto rounded = Picture(LR"(<Window size="100,60" roundcorner="20,20"><Control bkcolor="#FF2060C0"/></Window>)");
    ASSERT_NE(rounded, nullptr);
    EXPECT_EQ(rounded->PixelAt(0, 0) >> 24, 0u) << "the corner is cut off";
    EXPECT_EQ(rounded->PixelAt(50, 30), 0xFF2060C0u);
}

TEST_F(PaintTest, AMissingImagePaintsWithoutItIsLoggedOnceAndNotLookedUpAtEachPaint) {
    win32::ManualClock clock;
    // Set before the window is built, so the time between lookups of the absent image is counted
    // on this clock from the first paint on.
    win32::setClock(&clock);
    auto picture = Picture(LR"(<Window size="60,40"><HorizontalLayout>
  <Control width="30" bkcolor="#FF2060C0"/>
  <Label name="icon" bkimage="later.png"/>
</HorizontalLayout></Window>)");
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->PixelAt(10, 20), 0xFF2060C0u);
    // The label has no background colour, so without its image the window's white shows.
    EXPECT_EQ(picture->PixelAt(45, 20), 0xFFFFFFFFu);
    // Taken after the first paint has already looked for the file; from here on the number must
    // stand still.
    const size_t lookups = CImageCache::FileLookups();
    // The five paints cover 500 ms, so the expectation holds as long as kMissingRetryMs is longer
    // than that.
    for (int paint = 0; paint < 5; ++paint) {
        clock.advanceMs(100);
        CUITestDriver::Picture(window_->GetHWND());
    }
    EXPECT_EQ(CImageCache::FileLookups(), lookups) << "a missing image is looked up at every paint";
    ASSERT_EQ(log_.size(), 1u);
    EXPECT_NE(log_[0].find(L"image not found: "), std::wstring::npos);
    EXPECT_NE(log_[0].find(L"later.png"), std::wstring::npos);
    // Once the file is there, a later paint shows it.
    writeSolidFixture(ImagePath("later.png"), 4, 0xFF40A040);
    // Advancing by the full retry time makes the next paint look again, however much of it has
    // already passed in the loop above.
    clock.advanceMs(CImageCache::kMissingRetryMs);
    EXPECT_EQ(CUITestDriver::Picture(window_->GetHWND())->PixelAt(45, 20), 0xFF40A040u);
    // Finding the file at last adds no line, so the note about its absence remains the single one.
    EXPECT_EQ(log_.size(), 1u);
    win32::resetClock();
}

TEST_F(PaintTest, TheImageCacheReloadsARewrittenFileAndKeepsABoundedNumber) {
    const std::string path = ImagePath("thumb.png");
    std::wstring windowsPath;
    ASSERT_TRUE(win32::toWindowsPath(path, windowsPath));
    writeSolidFixture(path, 4, 0xFFE04040);
    ImagePtr first = CImageCache::Load(windowsPath);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first, CImageCache::Load(windowsPath)) << "the same file is decoded once";
    // The size changes along with the colour, so Width() alone tells the new image from the old
    // one.
    writeSolidFixture(path, 6, 0xFF2060C0);  // a new thumbnail at the same path
    ImagePtr second = CImageCache::Load(windowsPath);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->Width(), 6);
    EXPECT_EQ(duilib_test::pixelOf(*second, 1, 1), 0xFF2060C0u);
    // The cache now holds the new image, but the caller's pointer keeps the old one alive and
    // unchanged.
    EXPECT_EQ(first->Width(), 4) << "an image in use stays as it was";

    // Loads as many other images as the cache can hold, which pushes out thumb.png as the one
    // unused for longest.
    for (size_t i = 0; i < CImageCache::kCapacity; ++i) {
        const std::string other = ImagePath("other" + std::to_string(i) + ".png");
        writeSolidFixture(other, 1, 0xFF000000);
        std::wstring otherPath;
        ASSERT_TRUE(win32::toWindowsPath(other, otherPath));
        ASSERT_NE(CImageCache::Load(otherPath), nullptr);
    }
    const size_t before = CImageCache::FileLookups();
    // second is still held here, so a newly decoded image cannot have the same address. A
    // different pointer therefore proves that the cache had let the old one go.
    EXPECT_NE(CImageCache::Load(windowsPath), second) << "the least recently used image was dropped";
    EXPECT_EQ(CImageCache::FileLookups(), before + 2) << "checked and read again";
}

TEST_F(PaintTest, ImagesAreSharedAcrossThreadsAndSizedForLayout) {
    writeNinePatchFixture(ImagePath("patch.png"));
    const std::wstring path = folder_ + L"patch.png";
    // Sized before the threads start. Each thread writes only its own element, so the vector needs
    // no lock.
    std::vector<ImagePtr> seen(2);
    std::vector<std::thread> threads;
    for (size_t t = 0; t < seen.size(); ++t) {
        // t is captured by value because the loop variable changes while the thread runs. seen and
        // path are references, which is fine since both outlive the join below.
        threads.emplace_back([&seen, &path, t] {
            for (int i = 0; i < 50; ++i) seen[t] = CImageCache::Load(path);
        });
    }
    // The results may be read only after both threads have finished.
    for (std::thread& thread : threads) thread.join();
    ASSERT_NE(seen[0], nullptr);
    // The same pointer in both threads means that they share one decoded image.
    EXPECT_EQ(seen[0], seen[1]);

    // This manager has no window and no skin of its own, so the folder for bare image names is set
    // through the resource path.
    CPaintManagerUI::SetResourcePath(folder_.c_str());
    CPaintManagerUI manager;
    SIZE size{0, 0};
    // The size is that of the whole file, 30 x 30; the corner attribute does not change it.
    EXPECT_TRUE(manager.GetImageSize(L"file='patch.png' corner='1,1,1,1'", size));
    EXPECT_EQ(size.cx, 30);
    EXPECT_EQ(size.cy, 30);
    EXPECT_FALSE(manager.GetImageSize(L"none.png", size));
}

TEST_F(PaintTest, AFileThatIsNoImageIsLoggedAndPaintsNothing) {
    // The file exists, so the lookup succeeds and decoding is what fails. The log line therefore
    // differs from the "image not found" of an absent file.
    orvane::testing::writeFile(ImagePath("broken.png"), "not a picture");
    auto canvas = TextCanvas(20, 20);
    CRenderEngine::DrawImage(canvas->Handle(), MakeRect(0, 0, 20, 20), L"broken.png");
    CRenderEngine::DrawImage(canvas->Handle(), MakeRect(0, 0, 20, 20), L"file='' corner='1,1,1,1'");
    EXPECT_EQ(canvas->PixelAt(10, 10), 0xFFFFFFFFu);
    // Two draws but one line: the second draw adds none.
    ASSERT_EQ(log_.size(), 1u);
    EXPECT_NE(log_[0].find(L"image cannot be decoded: "), std::wstring::npos);
}

TEST(ImageAttributes, ReadThePlainAndTheAttributeForms) {
    TImageAttributes a;
    ASSERT_TRUE(ParseImageAttributes(L"..\\Image\\a.png", a));
    EXPECT_EQ(a.file, L"..\\Image\\a.png");
    EXPECT_FALSE(a.hasSource);
    // Values may stand in single or double quotes, as dest shows, and file appears twice to see
    // which one counts.
    ASSERT_TRUE(ParseImageAttributes(
        L"file='b.png' source='1,2,3,4' corner='5,6,7,8' dest=\"0,0,9,9\" fade='300' hole='true' mask='#FFFF00FF' "
        L"file='c.png'",
        a));
    EXPECT_EQ(a.file, L"c.png") << "a later attribute wins";
    EXPECT_TRUE(a.hasSource);
    // The four numbers are left, top, right and bottom, so the source '1,2,3,4' has bottom 4 and
    // the corner '5,6,7,8' has left 5.
    EXPECT_EQ(a.source.bottom, 4);
    EXPECT_EQ(a.corner.left, 5);
    EXPECT_TRUE(a.hasDest);
    // The string asks for 300, which is cut to the largest alpha, 255.
    EXPECT_EQ(a.fade, 255);
    EXPECT_TRUE(a.hole);
    // Attributes without a file are refused, as is a value whose quote is not closed.
    EXPECT_FALSE(ParseImageAttributes(L"corner='1,1,1,1'", a));
    EXPECT_FALSE(ParseImageAttributes(L"", a));
    EXPECT_FALSE(ParseImageAttributes(L"file='unclosed", a));
}
