#pragma once
// Text with pango: the one place where the kit lays text out, both to measure it and to
// paint it, so a width the code computes is the width that shows. A font is the skin's
// face (fontconfig picks a substitute when it is not installed, DejaVu Sans last), at its
// size in pixels. Markup ({f n}, {c #AARRGGBB}, {b}, {i}, {u} and their closing tags)
// becomes pango attributes; "{{" is a literal "{". Layouts are made on the calling
// thread's own pango context.
#include <functional>

#include <cairo.h>

#include "platform/duilib/UICanvas.h"

namespace DuiLib {

// The fonts {f n} and a text's font index name; null for an unknown index.
using FontTableUI = std::function<const TFontInfo*(int index)>;

class CTextLayout {
public:
    // Width and height of the laid-out text on one line per paragraph, in whole pixels.
    static SIZE Measure(LPCTSTR text, const TFontInfo& font, bool markup, const FontTableUI& fonts);
    // The longest start of text that fits width together with "...", plus "..."; the text
    // itself when it fits.
    static CDuiString EndEllipsis(LPCTSTR text, int width, const TFontInfo& font);
    // Paints text into rc (clipped to it) with the DT_ style bits: DT_SINGLELINE,
    // DT_WORDBREAK, DT_CENTER, DT_RIGHT, DT_VCENTER and DT_BOTTOM (single line only, as
    // GDI does), DT_END_ELLIPSIS. A text colour without alpha is opaque, as in GDI.
    static void Paint(cairo_t* cr, const RECT& rc, LPCTSTR text, DWORD color, const TFontInfo& font, UINT style,
                      bool markup, const FontTableUI& fonts);
};

}  // namespace DuiLib
