#pragma once
// Brushes and pens of GDI+: a solid colour, an image as a texture (tiled or clamped, with
// its own transform from texture to drawing space) and a pen of a colour and width.
#include <cairo.h>

#include "platform/gdiplus/GdiplusImage.h"

namespace Gdiplus {

class Brush {
public:
    virtual ~Brush() = default;
    // Makes the brush cairo's source.
    virtual void ApplyTo(cairo_t* cr) const = 0;
};

class SolidBrush : public Brush {
public:
    explicit SolidBrush(const Color& color) : color_(color) {}
    void SetColor(const Color& color) { color_ = color; }
    Color GetColor() const { return color_; }
    void ApplyTo(cairo_t* cr) const override;

private:
    Color color_;
};

class TextureBrush : public Brush {
public:
    // Keeps the image's pixels, so the image may go first.
    explicit TextureBrush(Image* image, WrapMode wrapMode = WrapModeTile);
    ~TextureBrush() override;
    TextureBrush(const TextureBrush&) = delete;
    TextureBrush& operator=(const TextureBrush&) = delete;
    void SetWrapMode(WrapMode wrapMode) { wrapMode_ = wrapMode; }
    WrapMode GetWrapMode() const { return wrapMode_; }
    Status TranslateTransform(REAL dx, REAL dy, MatrixOrder order = MatrixOrderPrepend);
    Status RotateTransform(REAL angle, MatrixOrder order = MatrixOrderPrepend);
    Status ScaleTransform(REAL sx, REAL sy, MatrixOrder order = MatrixOrderPrepend);
    Status ResetTransform();
    Status GetLastStatus() const { return image_ != nullptr ? Ok : InvalidParameter; }
    void ApplyTo(cairo_t* cr) const override;

private:
    void Combine(const cairo_matrix_t& step, MatrixOrder order);

    cairo_surface_t* image_;
    WrapMode wrapMode_;
    cairo_matrix_t transform_;  // texture space to drawing space
};

class Pen {
public:
    Pen(const Color& color, REAL width = 1.0f) : color_(color), width_(width) {}
    Color GetColor() const { return color_; }
    REAL GetWidth() const { return width_; }
    void ApplyTo(cairo_t* cr) const;

private:
    Color color_;
    REAL width_;
};

}  // namespace Gdiplus
