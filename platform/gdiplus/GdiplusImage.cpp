/*
 * Holds the pixels behind images, loaded through the cache or created blank, and settles the
 * status once, at construction. Failure never throws here: it leaves null pixels, zero width and
 * height, and a status that tells why.
 */
#include "platform/gdiplus/GdiplusImage.h"

#include <algorithm>

namespace Gdiplus {

Image::Image(const WCHAR* path, BOOL)
    : pixels_(path != nullptr ? DuiLib::CImageCache::Load(path) : nullptr),
      status_(pixels_ != nullptr ? Ok : FileNotFound) {}

// The status tests the member and not the moved-from argument, so pixels_ must stay declared
// before status_.
Image::Image(DuiLib::ImagePtr pixels) : pixels_(std::move(pixels)), status_(pixels_ != nullptr ? Ok : OutOfMemory) {}

Image* Image::FromFile(const WCHAR* path, BOOL useEmbeddedColorManagement) {
    return new Image(path, useEmbeddedColorManagement);
}

UINT Image::GetWidth() const { return pixels_ != nullptr ? static_cast<UINT>(pixels_->Width()) : 0; }

UINT Image::GetHeight() const { return pixels_ != nullptr ? static_cast<UINT>(pixels_->Height()) : 0; }

namespace {

DuiLib::ImagePtr blankPixels(INT width, INT height) {
    // Sizes below 1 are raised to 1: a 0 x 5 bitmap gets 1 x 5 pixels.
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, std::max(width, 1), std::max(height, 1));
    // On failure cairo returns an error surface, not null, and it still has to be destroyed.
    if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(surface);
        return nullptr;
    }
    return std::make_shared<const DuiLib::CImageData>(surface);
}

}  // namespace

Bitmap::Bitmap(INT width, INT height) : Image(blankPixels(width, height)) {}

Status GdiplusStartup(ULONG_PTR* token, const GdiplusStartupInput*, GdiplusStartupOutput*) {
    if (token == nullptr) return InvalidParameter;
    *token = 1;
    return Ok;
}

void GdiplusShutdown(ULONG_PTR) {}

}  // namespace Gdiplus
