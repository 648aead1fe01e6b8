/*
 * Turns a brush or pen into cairo's current source, the step that has to come before a fill or
 * stroke. A texture brush gathers its translate, rotate and scale steps into one matrix, and
 * ApplyTo works out the inverse afresh at each use. The brush holds its own reference on the
 * image's surface from constructor to destructor.
 */
#include "platform/gdiplus/GdiplusBrush.h"

#include <cmath>

#include "platform/duilib/UIRasterCanvas.h"

namespace Gdiplus {

void SolidBrush::ApplyTo(cairo_t* cr) const { DuiLib::SetSourceColor(cr, color_.GetValue()); }

TextureBrush::TextureBrush(Image* image, WrapMode wrapMode)
    : image_(image != nullptr && image->Surface() != nullptr ? cairo_surface_reference(image->Surface()) : nullptr),
      wrapMode_(wrapMode) {
    cairo_matrix_init_identity(&transform_);
}

TextureBrush::~TextureBrush() {
    if (image_ != nullptr) cairo_surface_destroy(image_);
}

void TextureBrush::Combine(const cairo_matrix_t& step, MatrixOrder order) {
    // Prepend: the step acts on texture points first; append: after the transform so far.
    cairo_matrix_t result;
    // With a scale by 2 in place, a translation by 10 takes texture x = 1 to (1 + 10) * 2 = 22
    // when prepended, and to 1 * 2 + 10 = 12 when appended.
    if (order == MatrixOrderPrepend) {
        cairo_matrix_multiply(&result, &step, &transform_);
    } else {
        cairo_matrix_multiply(&result, &transform_, &step);
    }
    transform_ = result;
}

Status TextureBrush::TranslateTransform(REAL dx, REAL dy, MatrixOrder order) {
    cairo_matrix_t step;
    cairo_matrix_init_translate(&step, dx, dy);
    Combine(step, order);
    return Ok;
}

Status TextureBrush::RotateTransform(REAL angle, MatrixOrder order) {
    cairo_matrix_t step;
    cairo_matrix_init_rotate(&step, angle * M_PI / 180.0);
    Combine(step, order);
    return Ok;
}

Status TextureBrush::ScaleTransform(REAL sx, REAL sy, MatrixOrder order) {
    // A zero scale has no inverse, which ApplyTo needs, so it is refused and the transform stays
    // as it was.
    if (sx == 0 || sy == 0) return InvalidParameter;
    cairo_matrix_t step;
    cairo_matrix_init_scale(&step, sx, sy);
    Combine(step, order);
    return Ok;
}

Status TextureBrush::ResetTransform() {
    cairo_matrix_init_identity(&transform_);
    return Ok;
}

void TextureBrush::ApplyTo(cairo_t* cr) const {
    if (image_ == nullptr) {
        // A transparent source, so that a fill never picks up whatever source was set before.
        cairo_set_source_rgba(cr, 0, 0, 0, 0);
        return;
    }
    cairo_pattern_t* pattern = cairo_pattern_create_for_surface(image_);
    // Cairo's pattern matrix maps drawing space to texture space: the inverse.
    cairo_matrix_t inverse = transform_;
    cairo_matrix_invert(&inverse);
    cairo_pattern_set_matrix(pattern, &inverse);
    cairo_pattern_set_extend(pattern, wrapMode_ == WrapModeClamp ? CAIRO_EXTEND_NONE : CAIRO_EXTEND_REPEAT);
    // Cairo ties the pattern to the transform in force at this call and takes its own reference,
    // so ours can go at once.
    cairo_set_source(cr, pattern);
    cairo_pattern_destroy(pattern);
}

void Pen::ApplyTo(cairo_t* cr) const {
    DuiLib::SetSourceColor(cr, color_.GetValue());
    cairo_set_line_width(cr, width_);
}

}  // namespace Gdiplus
