/*
 * Draws shapes and images through one cairo context, either borrowed from a canvas or created here
 * for an image. Begin saves the context's state and notes its matrix as the base; the destructor
 * restores that state, so the canvas must outlive the object. Shape methods lay down a path and
 * leave it to Fill or Stroke, which set the source, draw and leave no path behind. A null context
 * means there is nothing to draw on, and it is checked before cairo is called.
 */
#include "platform/gdiplus/GdiplusGraphics.h"

#include <cmath>

#include "platform/duilib/UICanvas.h"

namespace Gdiplus {

namespace {

double radians(REAL degrees) { return degrees * M_PI / 180.0; }

}  // namespace

Graphics::Graphics(HDC dc) {
    // Borrowed, so ownsCr_ stays false and the destructor only restores the state. Cairo() can be
    // null, which leaves the object without a target.
    if (dc != nullptr) cr_ = DuiLib::CCanvasUI::FromDC(dc)->Cairo();
    Begin();
}

Graphics::Graphics(Image* image) {
    if (image != nullptr && image->Surface() != nullptr) {
        cr_ = cairo_create(image->Surface());
        ownsCr_ = true;
    }
    Begin();
}

void Graphics::Begin() {
    if (cr_ == nullptr) return;
    // Paired with the restore in the destructor: two Graphics on one context must therefore end in
    // reverse order of their creation.
    cairo_save(cr_);
    cairo_get_matrix(cr_, &base_);
    SetSmoothingMode(SmoothingModeDefault);  // GDI+ starts without anti-aliasing
}

Graphics::~Graphics() {
    if (cr_ == nullptr) return;
    cairo_restore(cr_);
    if (ownsCr_) {
        // Brings the image surface's memory up to date for code that reads the pixels directly.
        cairo_surface_flush(cairo_get_target(cr_));
        cairo_destroy(cr_);
    }
}

Status Graphics::SetSmoothingMode(SmoothingMode mode) {
    if (mode == SmoothingModeInvalid) return InvalidParameter;
    // The mode is kept even without a context, so GetSmoothingMode still answers the last valid
    // one.
    smoothing_ = mode;
    if (cr_ != nullptr) {
        const bool sharp = mode == SmoothingModeNone || mode == SmoothingModeHighSpeed || mode == SmoothingModeDefault;
        cairo_set_antialias(cr_, sharp ? CAIRO_ANTIALIAS_NONE : CAIRO_ANTIALIAS_GRAY);
    }
    return Ok;
}

void Graphics::Combine(const cairo_matrix_t& step, MatrixOrder order) {
    cairo_matrix_t now;
    cairo_get_matrix(cr_, &now);
    cairo_matrix_t result;
    // cairo_matrix_multiply applies its first matrix first. With a base shift of 5 and a world
    // scale of 2, a step of 10 takes x = 1 to (1 + 10) * 2 + 5 = 27 when prepended, and to 1 * 2 +
    // 10 + 5 = 17 when appended.
    if (order == MatrixOrderPrepend) {
        cairo_matrix_multiply(&result, &step, &now);
    } else {
        // After the world transform, before the device's own.
        cairo_matrix_t inverseBase = base_;
        cairo_matrix_invert(&inverseBase);
        cairo_matrix_t world;
        cairo_matrix_multiply(&world, &now, &inverseBase);
        cairo_matrix_t moved;
        cairo_matrix_multiply(&moved, &world, &step);
        cairo_matrix_multiply(&result, &moved, &base_);
    }
    cairo_set_matrix(cr_, &result);
}

Status Graphics::TranslateTransform(REAL dx, REAL dy, MatrixOrder order) {
    if (cr_ == nullptr) return InvalidParameter;
    cairo_matrix_t step;
    cairo_matrix_init_translate(&step, dx, dy);
    Combine(step, order);
    return Ok;
}

Status Graphics::RotateTransform(REAL angle, MatrixOrder order) {
    if (cr_ == nullptr) return InvalidParameter;
    cairo_matrix_t step;
    cairo_matrix_init_rotate(&step, radians(angle));
    Combine(step, order);
    return Ok;
}

Status Graphics::ScaleTransform(REAL sx, REAL sy, MatrixOrder order) {
    // A zero scale would give a matrix without an inverse, which puts the cairo context into an
    // error state for good.
    if (cr_ == nullptr || sx == 0 || sy == 0) return InvalidParameter;
    cairo_matrix_t step;
    cairo_matrix_init_scale(&step, sx, sy);
    Combine(step, order);
    return Ok;
}

Status Graphics::ResetTransform() {
    if (cr_ == nullptr) return InvalidParameter;
    // The base and not the identity, as the canvas may have had its own transform when Begin ran.
    cairo_set_matrix(cr_, &base_);
    return Ok;
}

Status Graphics::Clear(const Color& color) {
    if (cr_ == nullptr) return InvalidParameter;
    cairo_save(cr_);
    // SOURCE replaces the pixels, alpha included, so clearing to a transparent colour really
    // erases; blending it over them would change nothing.
    cairo_set_operator(cr_, CAIRO_OPERATOR_SOURCE);
    SolidBrush(color).ApplyTo(cr_);
    cairo_paint(cr_);
    cairo_restore(cr_);
    return Ok;
}

Status Graphics::DrawImage(Image* image, INT x, INT y) {
    if (image == nullptr) return InvalidParameter;
    return DrawImage(image, Rect(x, y, static_cast<INT>(image->GetWidth()), static_cast<INT>(image->GetHeight())));
}

Status Graphics::DrawImage(Image* image, INT x, INT y, INT width, INT height) {
    return DrawImage(image, Rect(x, y, width, height));
}

Status Graphics::DrawImage(Image* image, const Rect& dest) {
    if (image == nullptr) return InvalidParameter;
    return DrawImage(image, dest, 0, 0, static_cast<INT>(image->GetWidth()), static_cast<INT>(image->GetHeight()),
                     UnitPixel);
}

Status Graphics::DrawImage(Image* image, const RectF& dest) {
    // Position and size are rounded separately, halves away from zero: X = 2.5 becomes 3 and X =
    // -2.5 becomes -3.
    return DrawImage(image, Rect(static_cast<INT>(std::lround(dest.X)), static_cast<INT>(std::lround(dest.Y)),
                                 static_cast<INT>(std::lround(dest.Width)), static_cast<INT>(std::lround(dest.Height))));
}

Status Graphics::DrawImage(Image* image, const Rect& dest, INT srcX, INT srcY, INT srcWidth, INT srcHeight, Unit) {
    if (cr_ == nullptr || image == nullptr) return InvalidParameter;
    // Comes before the size check: an empty image is 0 x 0 and would otherwise be answered with Ok
    // instead of its own status.
    if (image->Surface() == nullptr) return image->GetLastStatus();
    // An empty area counts as drawn. This also keeps zero out of the divisions below.
    if (dest.Width <= 0 || dest.Height <= 0 || srcWidth <= 0 || srcHeight <= 0) return Ok;
    cairo_save(cr_);
    cairo_translate(cr_, dest.X, dest.Y);
    // From here on one unit is one source pixel: a 4 x 4 part drawn into 20 x 20 gets a scale of
    // 5.
    cairo_scale(cr_, static_cast<double>(dest.Width) / srcWidth, static_cast<double>(dest.Height) / srcHeight);
    cairo_rectangle(cr_, 0, 0, srcWidth, srcHeight);
    cairo_clip(cr_);
    // Shifted back so that the part's corner lands on the origin: with srcX = 10, source column 10
    // is drawn at 0. The clip hides the rest of the image.
    cairo_set_source_surface(cr_, image->Surface(), -srcX, -srcY);
    cairo_pattern_set_filter(cairo_get_source(cr_), CAIRO_FILTER_GOOD);
    cairo_paint(cr_);
    cairo_restore(cr_);
    return Ok;
}

namespace {

// Ends the current path with the brush's fill or the pen's stroke; without one the path is
// dropped.
template <class Paint>
Status finishPath(cairo_t* cr, const Paint* paint, void (*draw)(cairo_t*)) {
    if (paint == nullptr) {
        // Cairo keeps a path until it is used or dropped, so one left here would be drawn along
        // with the next shape.
        cairo_new_path(cr);
        return InvalidParameter;
    }
    paint->ApplyTo(cr);
    draw(cr);
    return Ok;
}

}  // namespace

Status Graphics::Fill(const Brush* brush) { return finishPath(cr_, brush, cairo_fill); }

Status Graphics::Stroke(const Pen* pen) { return finishPath(cr_, pen, cairo_stroke); }

Status Graphics::FillRectangle(const Brush* brush, INT x, INT y, INT width, INT height) {
    return FillRectangle(brush, Rect(x, y, width, height));
}

Status Graphics::FillRectangle(const Brush* brush, const Rect& rc) {
    if (cr_ == nullptr) return InvalidParameter;
    cairo_rectangle(cr_, rc.X, rc.Y, rc.Width, rc.Height);
    return Fill(brush);
}

Status Graphics::FillEllipse(const Brush* brush, const Rect& rc) { return FillPie(brush, rc, 0, 360); }

Status Graphics::FillPie(const Brush* brush, INT x, INT y, INT width, INT height, REAL startAngle, REAL sweepAngle) {
    return FillPie(brush, Rect(x, y, width, height), startAngle, sweepAngle);
}

Status Graphics::FillPie(const Brush* brush, const Rect& rc, REAL startAngle, REAL sweepAngle) {
    if (cr_ == nullptr || rc.Width <= 0 || rc.Height <= 0) return InvalidParameter;
    if (sweepAngle == 0) return Ok;
    // A sweep of a full turn or more is drawn as exactly one turn: 450 degrees becomes 360.
    const bool whole = std::fabs(sweepAngle) >= 360;
    cairo_save(cr_);
    cairo_translate(cr_, rc.X + rc.Width / 2.0, rc.Y + rc.Height / 2.0);
    // The box becomes the unit circle around the origin, so one arc of radius 1 serves circles and
    // ellipses alike.
    cairo_scale(cr_, rc.Width / 2.0, rc.Height / 2.0);
    // Starting at the centre makes cairo_arc add the first straight edge, and closing the path
    // adds the second. A whole ellipse has no such edges, so its path starts on the arc.
    if (!whole) cairo_move_to(cr_, 0, 0);
    const double from = radians(startAngle);
    const double to = radians(startAngle + (whole ? 360 : sweepAngle));
    // The direction follows the sign of the sweep: start -90 and sweep 270 run clockwise from 12
    // o'clock to 9 o'clock.
    if (sweepAngle > 0) {
        cairo_arc(cr_, 0, 0, 1, from, to);
    } else {
        cairo_arc_negative(cr_, 0, 0, 1, from, to);
    }
    cairo_close_path(cr_);
    cairo_restore(cr_);  // the path stays, in device space
    // Filled only after the restore: applied under the unit circle's scale, a texture brush would
    // be stretched with it.
    return Fill(brush);
}

Status Graphics::DrawRectangle(const Pen* pen, const Rect& rc) {
    if (cr_ == nullptr) return InvalidParameter;
    cairo_rectangle(cr_, rc.X, rc.Y, rc.Width, rc.Height);
    return Stroke(pen);
}

Status Graphics::DrawLine(const Pen* pen, INT x1, INT y1, INT x2, INT y2) {
    if (cr_ == nullptr) return InvalidParameter;
    cairo_move_to(cr_, x1, y1);
    cairo_line_to(cr_, x2, y2);
    return Stroke(pen);
}

}  // namespace Gdiplus
