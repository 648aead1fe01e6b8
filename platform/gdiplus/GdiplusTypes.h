/*
 * Carries plain data between painting code and the drawing classes without exposing a cairo type.
 * A Color packs its channels into one ARGB word, which solid brushes and pens hand on when they
 * are applied. Rectangles are a corner with a size, not two corners. The mode enums hold no
 * behaviour: Graphics and TextureBrush turn them into cairo settings.
 */
#pragma once
// The plain values of GDI+ that painting code names: status codes, colours, rectangles,
// modes, and start-up and shut-down (nothing to start here: cairo needs no set-up).
#include "platform/win32/Types.h"

namespace Gdiplus {

typedef float REAL;
typedef DWORD ARGB;

// The values are written out because they have gaps: plain counting would make NotImplemented 4
// instead of 6.
enum Status {
    Ok = 0,
    GenericError = 1,
    InvalidParameter = 2,
    OutOfMemory = 3,
    NotImplemented = 6,
    Win32Error = 7,
    FileNotFound = 10,
    UnknownImageFormat = 13,
};

enum SmoothingMode {
    // Refused by Graphics::SetSmoothingMode, which then keeps the mode it had.
    SmoothingModeInvalid = -1,
    SmoothingModeDefault = 0,
    SmoothingModeHighSpeed = 1,
    SmoothingModeHighQuality = 2,
    SmoothingModeNone = 3,
    SmoothingModeAntiAlias = 4,
};

enum WrapMode { WrapModeTile = 0, WrapModeTileFlipX, WrapModeTileFlipY, WrapModeTileFlipXY, WrapModeClamp };

enum MatrixOrder { MatrixOrderPrepend = 0, MatrixOrderAppend = 1 };

enum Unit { UnitWorld = 0, UnitDisplay, UnitPixel };

class Color {
public:
    Color() : argb_(0xFF000000u) {}
    Color(BYTE r, BYTE g, BYTE b) : Color(255, r, g, b) {}
    // Each channel is widened before its shift; a BYTE would be promoted to a signed int, which
    // 255 << 24 overflows.
    Color(BYTE a, BYTE r, BYTE g, BYTE b)
        : argb_((static_cast<ARGB>(a) << 24) | (static_cast<ARGB>(r) << 16) | (static_cast<ARGB>(g) << 8) | b) {}
    Color(ARGB argb) : argb_(argb) {}
    ARGB GetValue() const { return argb_; }
    // The getters shift and let the cast drop the higher bits: for 0xFF40A040, GetG shifts to
    // 0xFF40A0 and keeps 0xA0.
    BYTE GetA() const { return static_cast<BYTE>(argb_ >> 24); }
    BYTE GetR() const { return static_cast<BYTE>(argb_ >> 16); }
    BYTE GetG() const { return static_cast<BYTE>(argb_ >> 8); }
    BYTE GetB() const { return static_cast<BYTE>(argb_); }

private:
    ARGB argb_;
};

struct Point {
    INT X = 0;
    INT Y = 0;
    Point() = default;
    Point(INT x, INT y) : X(x), Y(y) {}
};

struct Rect {
    INT X = 0;
    INT Y = 0;
    INT Width = 0;
    INT Height = 0;
    Rect() = default;
    Rect(INT x, INT y, INT width, INT height) : X(x), Y(y), Width(width), Height(height) {}
};

struct RectF {
    REAL X = 0;
    REAL Y = 0;
    REAL Width = 0;
    REAL Height = 0;
    RectF() = default;
    RectF(REAL x, REAL y, REAL width, REAL height) : X(x), Y(y), Width(width), Height(height) {}
    // Not explicit, so a Rect can be passed where a RectF is expected. REAL holds whole numbers
    // exactly up to 16777216.
    RectF(const Rect& rc)
        : X(static_cast<REAL>(rc.X)), Y(static_cast<REAL>(rc.Y)), Width(static_cast<REAL>(rc.Width)),
          Height(static_cast<REAL>(rc.Height)) {}
};

struct GdiplusStartupInput {
    UINT GdiplusVersion = 1;
    void* DebugEventCallback = nullptr;
    BOOL SuppressBackgroundThread = FALSE;
    BOOL SuppressExternalCodecs = FALSE;
};

struct GdiplusStartupOutput {
    void* NotificationHook = nullptr;
    void* NotificationUnhook = nullptr;
};

Status GdiplusStartup(ULONG_PTR* token, const GdiplusStartupInput* input, GdiplusStartupOutput* output);
void GdiplusShutdown(ULONG_PTR token);

}  // namespace Gdiplus
