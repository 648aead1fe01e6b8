#pragma once
// The services the headless kit stands on instead of a screen: a settable keyboard state,
// a text measurer with fixed metrics, a table of image sizes and a canvas that records
// paint calls. All of them are plain data; none needs a display.
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/duilib/UIDefine.h"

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

// Fixed text metrics, so sizes are predictable in tests. A font is a pixel size; a
// character below U+2E80 is size/2 pixels wide (at least 1), a wider one (CJK and up) is
// size pixels wide; a line is size pixels high. Markup tags of the form "{...}" count
// nothing when measured as markup.
class CTextMetrics {
public:
    static int CharWidth(TCHAR ch, int fontSize);
    static int TextWidth(LPCTSTR text, int fontSize, bool markup = false);
    static SIZE TextSize(LPCTSTR text, int fontSize, bool markup = false);
    // Strips "{...}" markup tags ("{f 12}", "{c #000000}", "{/f}"...); "{{" is a literal "{".
    static CDuiString StripMarkup(LPCTSTR text);
    // Plain text made safe to show as markup ("{" doubled).
    static CDuiString EscapeMarkup(LPCTSTR text);
    // The text cut to fit width, ending in "..." when cut.
    static CDuiString EndEllipsis(LPCTSTR text, int width, int fontSize);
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
    CDuiString kind;        // "color", "gradient", "line", "text", "image", "border"
    RECT rect{0, 0, 0, 0};
    DWORD color = 0;
    DWORD color2 = 0;
    CDuiString text;        // text, or the image description
    int font = -1;
    UINT style = 0;
};

// A canvas that records paint calls. An HDC handed to DoPaint is a CRecordingCanvas*;
// CanvasOf turns it back (null stays null: painting without a canvas records nothing).
class CRecordingCanvas {
public:
    void Record(const TPaintCall& call) { calls_.push_back(call); }
    const std::vector<TPaintCall>& Calls() const { return calls_; }
    void Clear() { calls_.clear(); }
    HDC Handle() { return reinterpret_cast<HDC>(this); }

private:
    std::vector<TPaintCall> calls_;
};

inline CRecordingCanvas* CanvasOf(HDC dc) { return reinterpret_cast<CRecordingCanvas*>(dc); }

// Paint helpers the controls call; each records one call when dc is a canvas.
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
};

}  // namespace DuiLib
