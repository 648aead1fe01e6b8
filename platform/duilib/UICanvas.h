#pragma once
// The paint target an HDC of the kit names. The recording canvas keeps the calls for tests;
// the raster canvas (UIRasterCanvas.h) draws them with cairo and pango. CRenderEngine and
// the GDI+ stand-in hand every call to the canvas behind the HDC they are given.
#include <cairo.h>

#include "platform/duilib/UIDefine.h"

namespace DuiLib {

// A font of a skin's <Font> list.
struct TFontInfo {
    HFONT hFont = nullptr;
    CDuiString sFontName;
    int iSize = 12;
    bool bBold = false;
    bool bUnderline = false;
    bool bItalic = false;
};

class CCanvasUI {
public:
    virtual ~CCanvasUI() = default;

    // Colours are ARGB; a fill with alpha 0 paints nothing.
    virtual void FillColor(const RECT& rc, DWORD color) = 0;
    virtual void FillGradient(const RECT& rc, DWORD first, DWORD second, bool vertical, int steps) = 0;
    // From (left, top) to (right, bottom).
    virtual void StrokeLine(const RECT& rc, int size, DWORD color) = 0;
    // A border of the given width inside rc.
    virtual void StrokeRect(const RECT& rc, int size, DWORD color) = 0;
    virtual void StrokeRoundRect(const RECT& rc, int size, SIZE round, DWORD color) = 0;
    // font: an index of the painting window's fonts; style: DT_ bits.
    virtual void PaintText(const RECT& rc, LPCTSTR text, DWORD color, int font, UINT style, bool markup) = 0;
    // description: a file name or the kit's image attributes (UIImageAttributes.h).
    virtual void PaintImage(const RECT& rc, LPCTSTR description) = 0;
    // Copies source's pixels from `from` into dest (a memory context's bitmap, say).
    virtual void Blit(const RECT& dest, CCanvasUI& source, POINT from) = 0;
    virtual void PushClip(const RECT& rc, SIZE round) = 0;
    virtual void PopClip() = 0;

    // The cairo surface and context behind the canvas; null when it does not draw.
    virtual cairo_surface_t* Surface() { return nullptr; }
    virtual cairo_t* Cairo() { return nullptr; }

    HDC Handle() { return reinterpret_cast<HDC>(this); }
    static CCanvasUI* FromDC(HDC dc) { return reinterpret_cast<CCanvasUI*>(dc); }
};

}  // namespace DuiLib
