/*
 * Draws shapes, text and nine-patch images with cairo on an image surface. SelectSurface replaces
 * the surface and its drawing context together, and the shape, image and clip calls return at once
 * while there is no context. Colours come in as straight ARGB but cairo stores them premultiplied,
 * so reading a pixel back has to divide the alpha out. Temporary changes of clip or operator sit
 * between cairo_save and cairo_restore; PushClip leaves its save open until the matching PopClip.
 */
#include "platform/duilib/UIRasterCanvas.h"

#include <algorithm>
#include <cmath>

#include "platform/duilib/UIImageAttributes.h"
#include "platform/duilib/UIImageCache.h"
#include "platform/duilib/UIResourceFile.h"

namespace DuiLib {

namespace {

// Scales the eight bits at shift to cairo's range of 0 to 1: 0x80 becomes 128 / 255, about 0.502.
double channel(DWORD color, int shift) { return ((color >> shift) & 0xFF) / 255.0; }

bool invisible(DWORD color) { return (color >> 24) == 0; }

// Returning double keeps the scale factors in paintPiece from being cut off by integer division.
double widthOf(const RECT& rc) { return rc.right - rc.left; }
double heightOf(const RECT& rc) { return rc.bottom - rc.top; }

// One piece of an image: src of the image scaled (or tiled) into dst.
void paintPiece(cairo_t* cr, cairo_surface_t* image, const RECT& src, const RECT& dst, double alpha, bool xtiled,
                bool ytiled) {
    // A corner of size 0 or a squeezed middle gives an empty piece. Skipping it also keeps the
    // divisions below away from zero.
    if (widthOf(src) <= 0 || heightOf(src) <= 0 || widthOf(dst) <= 0 || heightOf(dst) <= 0) return;
    // The sub-surface limits sampling to this piece, so repeating and padding work on its own
    // edges and not on the neighbouring pieces.
    cairo_surface_t* part = cairo_surface_create_for_rectangle(image, src.left, src.top, widthOf(src), heightOf(src));
    cairo_pattern_t* pattern = cairo_pattern_create_for_surface(part);
    cairo_matrix_t matrix;
    // A pattern matrix maps target coordinates to image coordinates, hence source over target: 10
    // pixels drawn 40 wide need 0.25. A tiled axis keeps its scale of 1 and repeats instead. The
    // translation below acts on a point before the scale does, so the corner of dst lands on 0, 0
    // of the piece.
    cairo_matrix_init_scale(&matrix, xtiled ? 1.0 : widthOf(src) / widthOf(dst),
                            ytiled ? 1.0 : heightOf(src) / heightOf(dst));
    cairo_matrix_translate(&matrix, -dst.left, -dst.top);
    cairo_pattern_set_matrix(pattern, &matrix);
    // Padding extends the edge pixels, so smoothing at the border of a stretched piece doesn't mix
    // in transparency.
    cairo_pattern_set_extend(pattern, (xtiled || ytiled) ? CAIRO_EXTEND_REPEAT : CAIRO_EXTEND_PAD);
    cairo_pattern_set_filter(pattern, CAIRO_FILTER_GOOD);
    cairo_save(cr);
    cairo_rectangle(cr, dst.left, dst.top, widthOf(dst), heightOf(dst));
    cairo_clip(cr);
    cairo_set_source(cr, pattern);
    cairo_paint_with_alpha(cr, alpha);
    cairo_restore(cr);
    // Pattern and surface are reference counted; these calls give up only the references created
    // above.
    cairo_pattern_destroy(pattern);
    cairo_surface_destroy(part);
}

// The three spans of a nine-patch along one axis: edge, middle, edge.
struct Spans {
    LONG at[4];
};

// Cutting 0 to 100 with edges of 10 and 20 gives 0, 10, 80, 100. If the edges don't fit, the
// middle shrinks to nothing rather than turning negative: 0 to 25 gives 0, 10, 10, 25.
Spans spansOf(LONG from, LONG to, LONG first, LONG last) {
    return Spans{{from, from + first, std::max(from + first, to - last), to}};
}

void paintNinePatch(cairo_t* cr, const CImageData& image, const TImageAttributes& attributes, const RECT& dst) {
    RECT src = attributes.hasSource ? attributes.source : MakeRect(0, 0, image.Width(), image.Height());
    // A source rectangle may reach past the right or bottom of the image; it is cut there.
    src.right = std::min<LONG>(src.right, image.Width());
    src.bottom = std::min<LONG>(src.bottom, image.Height());
    const RECT& c = attributes.corner;
    // Image and target are cut with the same corner sizes, so in a target that is large enough the
    // corners keep their size and only the edges and the middle stretch.
    const Spans srcX = spansOf(src.left, src.right, c.left, c.right);
    const Spans srcY = spansOf(src.top, src.bottom, c.top, c.bottom);
    const Spans dstX = spansOf(dst.left, dst.right, c.left, c.right);
    const Spans dstY = spansOf(dst.top, dst.bottom, c.top, c.bottom);
    const double alpha = attributes.fade / 255.0;
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 3; ++column) {
            const bool middle = row == 1 && column == 1;
            if (middle && attributes.hole) continue;
            // Tiling across applies to the middle column and tiling down to the middle row, so
            // corners are never tiled.
            paintPiece(cr, image.Surface(), MakeRect(srcX.at[column], srcY.at[row], srcX.at[column + 1], srcY.at[row + 1]),
                       MakeRect(dstX.at[column], dstY.at[row], dstX.at[column + 1], dstY.at[row + 1]), alpha,
                       attributes.xtiled && column == 1, attributes.ytiled && row == 1);
        }
    }
}

}  // namespace

DWORD SurfacePixel(cairo_surface_t* surface, int x, int y) {
    if (surface == nullptr || x < 0 || y < 0 || x >= cairo_image_surface_get_width(surface) ||
        y >= cairo_image_surface_get_height(surface)) {
        return 0;
    }
    // Cairo may still hold back drawing; it must be flushed before the pixel memory is read
    // directly.
    cairo_surface_flush(surface);
    // Rows lie stride bytes apart, which need not equal four times the width.
    const unsigned char* row =
        cairo_image_surface_get_data(surface) + static_cast<size_t>(y) * cairo_image_surface_get_stride(surface);
    const uint32_t pixel = reinterpret_cast<const uint32_t*>(row)[x];
    const uint32_t alpha = pixel >> 24;
    // Also keeps the division below from dividing by zero.
    if (alpha == 0) return 0;
    // Undoes the premultiplication with rounding: a stored 64 at alpha 128 gives (64 * 255 + 64) /
    // 128 = 128. The limit of 255 keeps a component larger than its alpha from spilling into the
    // next one.
    const auto straight = [alpha](uint32_t c) { return std::min<uint32_t>(255, (c * 255 + alpha / 2) / alpha); };
    return (alpha << 24) | (straight((pixel >> 16) & 0xFF) << 16) | (straight((pixel >> 8) & 0xFF) << 8) |
           straight(pixel & 0xFF);
}

void SetSourceColor(cairo_t* cr, DWORD color) {
    cairo_set_source_rgba(cr, channel(color, 16), channel(color, 8), channel(color, 0), channel(color, 24));
}

void AddRoundRectPath(cairo_t* cr, double x, double y, double width, double height, SIZE round) {
    // The given size is a full diameter, and a radius can't exceed half the side: 20 by 20 on a
    // box 12 wide and 40 high gives radii of 6 and 10.
    const double rx = std::min(round.cx / 2.0, width / 2.0);
    const double ry = std::min(round.cy / 2.0, height / 2.0);
    if (rx <= 0 || ry <= 0) {
        cairo_rectangle(cr, x, y, width, height);
        return;
    }
    // Scaling turns the unit arc into an ellipse. The scale is undone before anything is stroked,
    // so the pen keeps an even width; the path itself isn't part of the state that cairo_restore
    // resets.
    const auto corner = [cr, rx, ry](double cx, double cy, double from) {
        cairo_save(cr);
        cairo_translate(cr, cx, cy);
        cairo_scale(cr, rx, ry);
        cairo_arc(cr, 0, 0, 1, from, from + M_PI / 2);
        cairo_restore(cr);
    };
    // Without a new sub-path, cairo would draw a line from an earlier current point to the first
    // arc. The corners then run clockwise from the top right, and each arc is joined to the one
    // before it by a straight side.
    cairo_new_sub_path(cr);
    corner(x + width - rx, y + ry, -M_PI / 2);
    corner(x + width - rx, y + height - ry, 0);
    corner(x + rx, y + height - ry, M_PI / 2);
    corner(x + rx, y + ry, M_PI);
    cairo_close_path(cr);
}

CRasterCanvas::CRasterCanvas(int width, int height) {
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, std::max(width, 0), std::max(height, 0));
    // Nothing was selected before, so this destroys null, which cairo ignores. The canvas now
    // holds its own reference, and the one from creation is dropped next.
    cairo_surface_destroy(SelectSurface(surface));
    cairo_surface_destroy(surface);
}

CRasterCanvas::CRasterCanvas() = default;

// Selecting null destroys the context and hands back the canvas's reference, which is released
// here.
CRasterCanvas::~CRasterCanvas() { cairo_surface_destroy(SelectSurface(nullptr)); }

cairo_surface_t* CRasterCanvas::SelectSurface(cairo_surface_t* surface) {
    cairo_surface_t* previous = m_surface;
    if (m_cr != nullptr) cairo_destroy(m_cr);
    m_cr = nullptr;
    // Open clips were saved in the old context and vanished with it, so a late PopClip for one of
    // them must do nothing.
    m_clipDepth = 0;
    m_surface = surface != nullptr ? cairo_surface_reference(surface) : nullptr;
    if (m_surface != nullptr) m_cr = cairo_create(m_surface);
    // The old reference has not been released, so a caller that ignores the result would leak the
    // surface.
    return previous;
}

int CRasterCanvas::Width() const { return m_surface != nullptr ? cairo_image_surface_get_width(m_surface) : 0; }

int CRasterCanvas::Height() const { return m_surface != nullptr ? cairo_image_surface_get_height(m_surface) : 0; }

DWORD CRasterCanvas::PixelAt(int x, int y) const { return SurfacePixel(m_surface, x, y); }

bool CRasterCanvas::WritePng(const std::string& hostPath) const {
    if (m_surface == nullptr) return false;
    cairo_surface_flush(m_surface);
    return cairo_surface_write_to_png(m_surface, hostPath.c_str()) == CAIRO_STATUS_SUCCESS;
}

void CRasterCanvas::FillColor(const RECT& rc, DWORD color) {
    if (m_cr == nullptr || invisible(color)) return;
    SetSourceColor(m_cr, color);
    cairo_rectangle(m_cr, rc.left, rc.top, widthOf(rc), heightOf(rc));
    cairo_fill(m_cr);
}

void CRasterCanvas::FillGradient(const RECT& rc, DWORD first, DWORD second, bool vertical, int) {
    if (m_cr == nullptr) return;
    // The colours change along one axis only, so the other coordinate can stay 0.
    cairo_pattern_t* gradient = vertical ? cairo_pattern_create_linear(0, rc.top, 0, rc.bottom)
                                         : cairo_pattern_create_linear(rc.left, 0, rc.right, 0);
    cairo_pattern_add_color_stop_rgba(gradient, 0, channel(first, 16), channel(first, 8), channel(first, 0),
                                      channel(first, 24));
    cairo_pattern_add_color_stop_rgba(gradient, 1, channel(second, 16), channel(second, 8), channel(second, 0),
                                      channel(second, 24));
    cairo_set_source(m_cr, gradient);
    cairo_rectangle(m_cr, rc.left, rc.top, widthOf(rc), heightOf(rc));
    cairo_fill(m_cr);
    cairo_pattern_destroy(gradient);
}

void CRasterCanvas::StrokeLine(const RECT& rc, int size, DWORD color) {
    if (m_cr == nullptr || invisible(color) || size <= 0) return;
    // An odd width is centred on a pixel row or column, so a 1-pixel line stays sharp.
    const double offset = (size % 2 == 1) ? 0.5 : 0.0;
    SetSourceColor(m_cr, color);
    cairo_set_line_width(m_cr, size);
    cairo_set_line_cap(m_cr, CAIRO_LINE_CAP_BUTT);
    // The shift goes across the line, not along it: a 1-pixel line from (0, 5) to (10, 5) is drawn
    // at y 5.5 and fills row 5 exactly.
    cairo_move_to(m_cr, rc.left + (rc.left == rc.right ? offset : 0), rc.top + (rc.top == rc.bottom ? offset : 0));
    cairo_line_to(m_cr, rc.right + (rc.left == rc.right ? offset : 0), rc.bottom + (rc.top == rc.bottom ? offset : 0));
    cairo_stroke(m_cr);
}

void CRasterCanvas::StrokeRect(const RECT& rc, int size, DWORD color) { StrokeRoundRect(rc, size, SIZE{0, 0}, color); }

void CRasterCanvas::StrokeRoundRect(const RECT& rc, int size, SIZE round, DWORD color) {
    if (m_cr == nullptr || invisible(color) || size <= 0) return;
    // Cairo centres a stroke on its path. Moving the path in by half the width keeps the border
    // inside rc: a width of 2 at left 0 runs along x 1 and covers 0 to 2.
    const double half = size / 2.0;
    SetSourceColor(m_cr, color);
    cairo_set_line_width(m_cr, size);
    AddRoundRectPath(m_cr, rc.left + half, rc.top + half, widthOf(rc) - size, heightOf(rc) - size, round);
    cairo_stroke(m_cr);
}

const TFontInfo& CRasterCanvas::FontOf(int index) const {
    // Static because a reference to it is returned. It serves when there is no font table or the
    // table answers null.
    static const TFontInfo fallback;
    const TFontInfo* font = m_fonts ? m_fonts(index) : nullptr;
    return font != nullptr ? *font : fallback;
}

void CRasterCanvas::PaintText(const RECT& rc, LPCTSTR text, DWORD color, int font, UINT style, bool markup) {
    CTextLayout::Paint(m_cr, rc, text, color, FontOf(font), style, markup, m_fonts);
}

void CRasterCanvas::PaintImage(const RECT& rc, LPCTSTR description) {
    TImageAttributes attributes;
    if (m_cr == nullptr || !ParseImageAttributes(description, attributes)) return;
    ImagePtr image = CImageCache::Load(ResolveResourcePath(attributes.file.str(), m_imageFolder));
    if (image == nullptr) return;
    RECT dst = rc;
    // The destination is relative to the top left corner of rc. It may reach beyond rc, but the
    // clip below cuts it off there.
    if (attributes.hasDest) {
        dst = MakeRect(rc.left + attributes.dest.left, rc.top + attributes.dest.top, rc.left + attributes.dest.right,
                       rc.top + attributes.dest.bottom);
    }
    cairo_save(m_cr);
    cairo_rectangle(m_cr, rc.left, rc.top, widthOf(rc), heightOf(rc));
    cairo_clip(m_cr);
    paintNinePatch(m_cr, *image, attributes, dst);
    cairo_restore(m_cr);
}

void CRasterCanvas::Blit(const RECT& dest, CCanvasUI& source, POINT from) {
    cairo_surface_t* pixels = source.Surface();
    if (m_cr == nullptr || pixels == nullptr) return;
    cairo_surface_flush(pixels);
    cairo_save(m_cr);
    // Replaces the target pixels, alpha included, rather than blending over them.
    cairo_set_operator(m_cr, CAIRO_OPERATOR_SOURCE);
    // Puts the source pixel at from onto the corner of dest: dest.left 100 and from.x 30 place the
    // source's origin at 70.
    cairo_set_source_surface(m_cr, pixels, dest.left - from.x, dest.top - from.y);
    cairo_rectangle(m_cr, dest.left, dest.top, widthOf(dest), heightOf(dest));
    cairo_fill(m_cr);
    cairo_restore(m_cr);
}

void CRasterCanvas::PushClip(const RECT& rc, SIZE round) {
    if (m_cr == nullptr) return;
    // Stays open until PopClip, whose restore also undoes other state set in between, such as
    // colour and line width. Nested clips intersect.
    cairo_save(m_cr);
    AddRoundRectPath(m_cr, rc.left, rc.top, widthOf(rc), heightOf(rc), round);
    cairo_clip(m_cr);
    ++m_clipDepth;
}

void CRasterCanvas::PopClip() {
    // A cairo_restore without a matching save would put the context into an error state, and it
    // would stop drawing.
    if (m_cr == nullptr || m_clipDepth == 0) return;
    cairo_restore(m_cr);
    --m_clipDepth;
}

}  // namespace DuiLib
