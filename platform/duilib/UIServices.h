#pragma once
// The services the kit stands on instead of a screen: a settable keyboard state, the text
// measurer (pango's fonts, or fixed metrics for tests that need exact widths), a table of
// image sizes, a canvas that records paint calls and the render engine that hands paint
// calls to the canvas an HDC names. None needs a display.
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/duilib/UICanvas.h"
#include "platform/duilib/UIDefine.h"
#include "platform/duilib/UITextLayout.h"

// Virtual-key codes the controls test.
#ifndef VK_LBUTTON
#define VK_LBUTTON 0x01
#define VK_RBUTTON 0x02
#define VK_BACK 0x08
#define VK_TAB 0x09
#define VK_RETURN 0x0D
#define VK_SHIFT 0x10
#define VK_CONTROL 0x11
#define VK_MENU 0x12
#define VK_ESCAPE 0x1B
#define VK_SPACE 0x20
#define VK_PRIOR 0x21
#define VK_NEXT 0x22
#define VK_END 0x23
#define VK_HOME 0x24
#define VK_LEFT 0x25
#define VK_UP 0x26
#define VK_RIGHT 0x27
#define VK_DOWN 0x28
#define VK_DELETE 0x2E
#define VK_F2 0x71
#define VK_F4 0x73
#define VK_F5 0x74
#endif

// Keyboard state of the calling thread, as GetKeyState sees it. Tests and the driver set
// keys down and up; controls read Shift, Ctrl and letters through GetKeyState.
// Thread-local: each thread has its own state, as on Windows.
// Win32 names: the high bit of GetKeyState's answer is set while the key is down.
short GetKeyState(int virtualKey);
BOOL GetKeyboardState(BYTE* keys256);
BOOL SetKeyboardState(BYTE* keys256);

namespace DuiLib {

namespace keyboard {
void setKeyDown(int virtualKey, bool down);
bool isKeyDown(int virtualKey);
void releaseAll();
// The MK_-style modifier bits (UIKEY_SHIFT, UIKEY_CONTROL, UIKEY_ALT) now held.
WORD modifierBits();
}  // namespace keyboard

// Text metrics. By default text is measured with pango in the font that paints it (see
// UITextLayout.h), so what fits on screen is what the code believes fits. Tests that need
// exact widths switch to fixed metrics (CFixedTextMetrics): a font is a pixel size; a
// character below U+2E80 is size/2 pixels wide (at least 1), a wider one (CJK and up) is
// size pixels wide; a line is size pixels high. Markup tags of the form "{...}" count
// nothing when measured as markup. The calls taking only a size measure in the default
// family at that size. The switch is process-wide.
class CTextMetrics {
public:
    static int CharWidth(TCHAR ch, int fontSize);
    static int TextWidth(LPCTSTR text, int fontSize, bool markup = false);
    static SIZE TextSize(LPCTSTR text, int fontSize, bool markup = false);
    // fonts: what markup's {f n} names; without it those tags only change nothing.
    static SIZE TextSize(LPCTSTR text, const TFontInfo& font, bool markup = false,
                         const FontTableUI& fonts = FontTableUI());
    // Strips "{...}" markup tags ("{f 12}", "{c #000000}", "{/f}"...); "{{" is a literal "{".
    static CDuiString StripMarkup(LPCTSTR text);
    // Plain text made safe to show as markup ("{" doubled).
    static CDuiString EscapeMarkup(LPCTSTR text);
    // The text cut to fit width, ending in "..." when cut.
    static CDuiString EndEllipsis(LPCTSTR text, int width, int fontSize);
    static CDuiString EndEllipsis(LPCTSTR text, int width, const TFontInfo& font);

    static void UseFixedMetrics(bool fixed);
    static bool IsFixedMetrics();
};

// Fixed metrics while it lives, then what was in use before.
class CFixedTextMetrics {
public:
    CFixedTextMetrics() : m_bWasFixed(CTextMetrics::IsFixedMetrics()) { CTextMetrics::UseFixedMetrics(true); }
    ~CFixedTextMetrics() { CTextMetrics::UseFixedMetrics(m_bWasFixed); }
    CFixedTextMetrics(const CFixedTextMetrics&) = delete;
    CFixedTextMetrics& operator=(const CFixedTextMetrics&) = delete;

private:
    bool m_bWasFixed;
};

// Image sizes by name. Tests set sizes; otherwise a PNG file's header is read from the
// given host path. Thread-safe.
class CImageSizes {
public:
    static void Set(const CDuiString& name, SIZE size);
    static void Clear();
    // False when the size is neither set nor readable from a PNG file at hostPath.
    static bool Get(const CDuiString& name, const std::string& hostPath, SIZE& size);
};

// One recorded paint call.
struct TPaintCall {
    CDuiString kind;        // "color", "gradient", "line", "text", "html", "image", "border",
                            // "roundborder", "blit"
    RECT rect{0, 0, 0, 0};
    DWORD color = 0;
    DWORD color2 = 0;
    CDuiString text;        // text, or the image description
    int font = -1;
    UINT style = 0;
};

// A canvas that records paint calls instead of drawing them; clipping is not recorded.
// CanvasOf turns an HDC back into the recording canvas (null for null or another canvas).
class CRecordingCanvas : public CCanvasUI {
public:
    void Record(const TPaintCall& call) { calls_.push_back(call); }
    const std::vector<TPaintCall>& Calls() const { return calls_; }
    void Clear() { calls_.clear(); }

    void FillColor(const RECT& rc, DWORD color) override;
    void FillGradient(const RECT& rc, DWORD first, DWORD second, bool vertical, int steps) override;
    void StrokeLine(const RECT& rc, int size, DWORD color) override;
    void StrokeRect(const RECT& rc, int size, DWORD color) override;
    void StrokeRoundRect(const RECT& rc, int size, SIZE round, DWORD color) override;
    void PaintText(const RECT& rc, LPCTSTR text, DWORD color, int font, UINT style, bool markup) override;
    void PaintImage(const RECT& rc, LPCTSTR description) override;
    void Blit(const RECT& dest, CCanvasUI& source, POINT from) override;
    void PushClip(const RECT&, SIZE) override {}
    void PopClip() override {}

private:
    std::vector<TPaintCall> calls_;
};

inline CRecordingCanvas* CanvasOf(HDC dc) { return dynamic_cast<CRecordingCanvas*>(CCanvasUI::FromDC(dc)); }

// Paint helpers the controls call; each goes to the canvas dc names (none when dc is null).
class CRenderEngine {
public:
    static DWORD AdjustColor(DWORD color, short h, short s, short l);
    static void DrawColor(HDC dc, const RECT& rc, DWORD color);
    static void DrawGradient(HDC dc, const RECT& rc, DWORD first, DWORD second, bool vertical,
                             int steps);
    static void DrawLine(HDC dc, const RECT& rc, int size, DWORD color);
    static void DrawRect(HDC dc, const RECT& rc, int size, DWORD color);
    static void DrawText(HDC dc, const RECT& rc, LPCTSTR text, DWORD color, int font,
                         UINT style);
    static void DrawImage(HDC dc, const RECT& rc, LPCTSTR image);
    // A border with rounded corners of the given ellipse size.
    static void DrawRoundRect(HDC dc, const RECT& rc, int size, int width, int height, DWORD color);
    // Text with the kit's markup: {f n} font n, {c #AARRGGBB} colour, {b}, {i}, {u}, each
    // closed by {/f}, {/c}, {/b}, {/i}, {/u}; other tags are left out.
    static void DrawHtmlText(HDC dc, const RECT& rc, LPCTSTR text, DWORD color, int font, UINT style);
};

// Limits painting to a rectangle (with rounded corners when round is not empty) while
// it lives.
class CRenderClip {
public:
    CRenderClip(HDC dc, const RECT& rc, SIZE round = SIZE{0, 0});
    ~CRenderClip();
    CRenderClip(const CRenderClip&) = delete;
    CRenderClip& operator=(const CRenderClip&) = delete;

private:
    CCanvasUI* m_canvas;
};

}  // namespace DuiLib
