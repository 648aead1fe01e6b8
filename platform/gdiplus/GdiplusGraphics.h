#pragma once
// Graphics of GDI+ over the kit's cairo canvas: on a device context of the kit (a raster
// canvas, or a memory context with its bitmap; on the recording canvas nothing is drawn)
// or on a Bitmap. Smoothing mode, the world transform (translate, rotate, scale, reset),
// images at their natural size or scaled, filled rectangles, ellipses and pies, lines.
// Angles are degrees, clockwise (y grows downwards), as in GDI+. What the graphics changes
// on the canvas's state ends with it.
#include <cairo.h>

#include "platform/duilib/UIDefine.h"
#include "platform/gdiplus/GdiplusBrush.h"

namespace Gdiplus {

class Graphics {
public:
    explicit Graphics(HDC dc);
    explicit Graphics(Image* image);
    ~Graphics();
    Graphics(const Graphics&) = delete;
    Graphics& operator=(const Graphics&) = delete;

    static Graphics* FromHDC(HDC dc) { return new Graphics(dc); }
    static Graphics* FromImage(Image* image) { return new Graphics(image); }
    // Ok when there is something to draw on.
    Status GetLastStatus() const { return cr_ != nullptr ? Ok : InvalidParameter; }

    Status SetSmoothingMode(SmoothingMode mode);
    SmoothingMode GetSmoothingMode() const { return smoothing_; }

    Status TranslateTransform(REAL dx, REAL dy, MatrixOrder order = MatrixOrderPrepend);
    Status RotateTransform(REAL angle, MatrixOrder order = MatrixOrderPrepend);
    Status ScaleTransform(REAL sx, REAL sy, MatrixOrder order = MatrixOrderPrepend);
    Status ResetTransform();

    Status Clear(const Color& color);
    Status DrawImage(Image* image, INT x, INT y);
    Status DrawImage(Image* image, INT x, INT y, INT width, INT height);
    Status DrawImage(Image* image, const Rect& dest);
    Status DrawImage(Image* image, const RectF& dest);
    // The source part (srcX, srcY, srcWidth, srcHeight; pixels) scaled into dest.
    Status DrawImage(Image* image, const Rect& dest, INT srcX, INT srcY, INT srcWidth, INT srcHeight, Unit unit);

    Status FillRectangle(const Brush* brush, INT x, INT y, INT width, INT height);
    Status FillRectangle(const Brush* brush, const Rect& rc);
    Status FillEllipse(const Brush* brush, const Rect& rc);
    // The pie of the ellipse in rc from startAngle by sweepAngle.
    Status FillPie(const Brush* brush, const Rect& rc, REAL startAngle, REAL sweepAngle);
    Status FillPie(const Brush* brush, INT x, INT y, INT width, INT height, REAL startAngle, REAL sweepAngle);
    Status DrawRectangle(const Pen* pen, const Rect& rc);
    Status DrawLine(const Pen* pen, INT x1, INT y1, INT x2, INT y2);

private:
    void Begin();
    void Combine(const cairo_matrix_t& step, MatrixOrder order);
    Status Fill(const Brush* brush);
    Status Stroke(const Pen* pen);

    cairo_t* cr_ = nullptr;
    bool ownsCr_ = false;
    cairo_matrix_t base_;  // the device's own transform, which ResetTransform returns to
    SmoothingMode smoothing_ = SmoothingModeDefault;
};

}  // namespace Gdiplus
