// GDI+ over the kit's canvas, painted the way the progress ring paints: a memory context
// with a bitmap, a pie of a texture brush, an image turned about its centre, copied onto
// the window's canvas.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/duilib/UIServices.h"
#include "platform/duilib/tests/GoldenPicture.h"
#include "platform/gdiplus/Gdiplus.h"
#include "platform/win32/DriveTable.h"
#include "testing/TestEnvironment.h"

using namespace Gdiplus;
using DuiLib::CRasterCanvas;
using DuiLib::MakeRect;

namespace {

constexpr wchar_t kDrive = L'G';

// Stripes of two colours every 4 pixels (a texture whose alignment shows), and an arrow.
void writeFixtures(const orvane::testing::TempDir& dir) {
    // The pattern repeats every 8 pixels and 40 is five repeats, so tiles join without a seam.
    // Columns 0 to 3 are blue, 4 to 7 green.
    CRasterCanvas stripes(40, 40);
    for (int x = 0; x < 40; x += 8) {
        stripes.FillColor(MakeRect(x, 0, x + 4, 40), 0xFF2060C0);
        stripes.FillColor(MakeRect(x + 4, 0, x + 8, 40), 0xFF40A040);
    }
    ASSERT_TRUE(stripes.WritePng(dir.file("stripes.png")));
    CRasterCanvas arrow(20, 20);
    // The shaft, then the head as a bar across its top: unturned, the arrow points up.
    arrow.FillColor(MakeRect(8, 2, 12, 18), 0xFFE04040);
    arrow.FillColor(MakeRect(4, 2, 16, 6), 0xFFE04040);
    ASSERT_TRUE(arrow.WritePng(dir.file("arrow.png")));
}

// Maps a drive letter to a temporary directory holding the two pictures, so that the tests can
// load them by Windows path.
class GdiplusTest : public ::testing::Test {
protected:
    void SetUp() override {
        win32::DriveInfo drive;
        drive.letter = kDrive;
        drive.hostRoot = dir_.path();
        win32::DriveTable::instance().set(drive);
        writeFixtures(dir_);
        // The tests use the same paths over different directories, so pixels or misses cached
        // earlier must not carry over.
        DuiLib::CImageCache::Clear();
        ASSERT_EQ(GdiplusStartup(&token_, &input_, nullptr), Ok);
    }
    void TearDown() override {
        GdiplusShutdown(token_);
        DuiLib::CImageCache::Clear();
        win32::DriveTable::instance().remove(kDrive);
    }

    orvane::testing::TempDir dir_{"gdiplus"};
    GdiplusStartupInput input_;
    ULONG_PTR token_ = 0;
};

}  // namespace

// Paints off screen, copies the result to the window, then checks single pixels before the whole
// picture, so that a failure tells which step went astray.
TEST_F(GdiplusTest, ARingOfPieTextureAndTurnedImageMatchesTheGolden) {
    CRasterCanvas window(120, 80);
    window.FillColor(MakeRect(0, 0, 120, 80), 0xFFFFFFFF);
    Image stripes(L"G:\\stripes.png");
    Image arrow(L"G:\\arrow.png");
    ASSERT_EQ(stripes.GetLastStatus(), Ok);
    ASSERT_EQ(arrow.GetWidth(), 20u);

    const HDC memory = CreateCompatibleDC(window.Handle());
    const HBITMAP bitmap = CreateCompatibleBitmap(window.Handle(), 60, 60);
    const HGDIOBJ old = SelectObject(memory, bitmap);
    {
        // Ends with this block, before the copy and before DeleteDC frees the canvas whose context
        // it restores.
        Graphics graphics(memory);
        ASSERT_EQ(graphics.GetLastStatus(), Ok);
        graphics.SetSmoothingMode(SmoothingModeAntiAlias);
        SolidBrush background(Color(0xFFF2F2F2));
        // Runs from -1 to 61 both ways, covering the 60 x 60 bitmap with a pixel to spare on each
        // side.
        graphics.FillRectangle(&background, -1, -1, 62, 62);
        TextureBrush texture(&stripes, WrapModeTile);
        texture.TranslateTransform(10, 10);  // the tiles line up with the pie's box
        graphics.FillPie(&texture, Rect(10, 10, 40, 40), -90, 270);
        // Steps are prepended, so the last one acts first: the point (30, 22) moves to (0, -8),
        // turns to (8, 0) and ends at (38, 30). The arrow turns about its own centre, as it is
        // drawn from 20 to 40.
        graphics.TranslateTransform(30, 30);
        graphics.RotateTransform(90);
        graphics.TranslateTransform(-30, -30);
        graphics.DrawImage(&arrow, 20, 20);
        graphics.ResetTransform();
        EXPECT_EQ(graphics.GetSmoothingMode(), SmoothingModeAntiAlias);
    }
    ASSERT_TRUE(BitBlt(window.Handle(), 50, 10, 60, 60, memory, 0, 0, SRCCOPY));
    // Puts the first bitmap back, so the context drops its hold on ours before the handle is
    // freed.
    SelectObject(memory, old);
    DeleteObject(bitmap);
    DeleteDC(memory);

    // The pie runs clockwise from 12 o'clock over three quarters: the quarter from 9 to 12
    // stays background.
    EXPECT_EQ(window.PixelAt(50 + 20, 10 + 15), 0xFFF2F2F2u) << "top left quarter";
    // Bitmap column 12 is texture column 12 - 10 = 2, which is blue. Without the brush's
    // translation it would be column 12, or 4 within the repeat, which is green.
    EXPECT_EQ(window.PixelAt(50 + 12, 10 + 36), 0xFF2060C0u) << "texture tiles start at the box";
    EXPECT_EQ(window.PixelAt(50 + 16, 10 + 36), 0xFF40A040u);
    // The arrow points right after a quarter turn: its bar runs across.
    EXPECT_EQ(window.PixelAt(50 + 25, 10 + 30), 0xFFE04040u);
    // The copy starts at x = 50, so this pixel keeps the white of the window.
    EXPECT_EQ(window.PixelAt(30, 40), 0xFFFFFFFFu) << "nothing outside the copied rectangle";
    duilib_test::expectMatchesGolden(window, "platform/gdiplus/tests/golden", "ring");
}

TEST_F(GdiplusTest, AnImageScaledIntoARectangleAndAPieThatSweepsNothing) {
    CRasterCanvas canvas(40, 40);
    Graphics graphics(canvas.Handle());
    Image stripes(L"G:\\stripes.png");
    // The 4 x 4 source lies wholly within the first blue stripe and is enlarged five times, so
    // pixel 10 reads source column 2.
    ASSERT_EQ(graphics.DrawImage(&stripes, Rect(0, 0, 20, 20), 0, 0, 4, 4, UnitPixel), Ok);
    EXPECT_EQ(canvas.PixelAt(10, 10), 0xFF2060C0u) << "one blue stripe fills the box";
    SolidBrush red(Color(255, 224, 64, 64));
    EXPECT_EQ(graphics.FillPie(&red, Rect(20, 20, 20, 20), -90, 0), Ok);
    // A zero sweep returns Ok before any path is made, and the canvas keeps its initial
    // transparent pixels.
    EXPECT_EQ(canvas.PixelAt(30, 30), 0u);
    EXPECT_EQ(graphics.FillPie(nullptr, Rect(20, 20, 20, 20), 0, 90), InvalidParameter);
}

// Separates the kinds of failure: an image without pixels, a brush made from it, and a canvas
// without a cairo context.
TEST_F(GdiplusTest, AMissingImageAndTheRecordingCanvasDrawNothingAndSaySo) {
    Image missing(L"G:\\nothere.png");
    EXPECT_EQ(missing.GetLastStatus(), FileNotFound);
    EXPECT_EQ(missing.GetWidth(), 0u);
    std::unique_ptr<Image> fromFile(Image::FromFile(L"G:\\nothere.png"));
    EXPECT_EQ(fromFile->GetLastStatus(), FileNotFound);

    CRasterCanvas canvas(10, 10);
    Graphics graphics(canvas.Handle());
    // The image's own status comes back, not Ok for its 0 x 0 size.
    EXPECT_EQ(graphics.DrawImage(&missing, 0, 0), FileNotFound);
    TextureBrush empty(&missing);
    EXPECT_EQ(empty.GetLastStatus(), InvalidParameter);
    // The fill runs, but with a transparent source, so it succeeds and the pixel below stays 0.
    EXPECT_EQ(graphics.FillRectangle(&empty, 0, 0, 10, 10), Ok);
    EXPECT_EQ(canvas.PixelAt(5, 5), 0u);

    DuiLib::CRecordingCanvas recording;
    Graphics none(recording.Handle());
    EXPECT_EQ(none.GetLastStatus(), InvalidParameter);
    // The brush pointer is valid here; the refusal comes from the missing context.
    EXPECT_EQ(none.FillPie(&empty, Rect(0, 0, 4, 4), 0, 90), InvalidParameter);
    const HDC memory = CreateCompatibleDC(recording.Handle());
    EXPECT_TRUE(BitBlt(recording.Handle(), 1, 2, 3, 4, memory, 0, 0, SRCCOPY));
    DeleteDC(memory);
    // Just the copy is noted: the Graphics on this canvas left no call behind.
    ASSERT_EQ(recording.Calls().size(), 1u);
    EXPECT_EQ(recording.Calls()[0].kind, L"blit");
    // The blit's rectangle holds edges, not a size: x = 1 plus width 3 gives right = 4.
    EXPECT_EQ(recording.Calls()[0].rect.right, 4);
}

TEST_F(GdiplusTest, AGraphicsOnABitmapDrawsIntoItsPixels) {
    Bitmap bitmap(8, 8);
    {
        // Its destructor flushes the drawing into the bitmap before the bitmap is used as a
        // source.
        Graphics graphics(&bitmap);
        graphics.Clear(Color(0xFF40A040));
    }
    CRasterCanvas canvas(8, 8);
    Graphics onCanvas(canvas.Handle());
    onCanvas.DrawImage(&bitmap, 0, 0);
    EXPECT_EQ(canvas.PixelAt(4, 4), 0xFF40A040u);
}

TEST_F(GdiplusTest, EdgesAreHardUntilTheSmoothingModeAsksForAntiAliasing) {
    // Counts the partly transparent pixels of a black circle on a transparent canvas.
    // SmoothingModeInvalid stands for not setting a mode, which tests the state a new Graphics
    // starts in.
    const auto softPixels = [](SmoothingMode mode) {
        CRasterCanvas canvas(30, 30);
        Graphics graphics(canvas.Handle());
        if (mode != SmoothingModeInvalid) graphics.SetSmoothingMode(mode);
        SolidBrush black(Color(0xFF000000));
        graphics.FillEllipse(&black, Rect(3, 3, 24, 24));
        int soft = 0;
        for (int y = 0; y < 30; ++y) {
            for (int x = 0; x < 30; ++x) {
                const DWORD alpha = canvas.PixelAt(x, y) >> 24;
                // Alpha is 0 outside the circle and 255 inside; a value in between can only come
                // from a smoothed edge.
                if (alpha != 0 && alpha != 255) ++soft;
            }
        }
        return soft;
    };
    EXPECT_EQ(softPixels(SmoothingModeInvalid), 0) << "as created";
    EXPECT_EQ(softPixels(SmoothingModeNone), 0);
    EXPECT_GT(softPixels(SmoothingModeAntiAlias), 0);
}
