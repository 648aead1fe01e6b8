#pragma once
// Images of GDI+: Image from a file (through the kit's image cache, so a file is read once
// and a missing one is not looked up at every paint) and Bitmap, an image in memory that a
// Graphics can draw on.
#include <memory>

#include "platform/duilib/UIImageCache.h"
#include "platform/gdiplus/GdiplusTypes.h"

namespace Gdiplus {

class Image {
public:
    // path: a Windows path. A missing or undecodable file gives an empty image whose
    // status is FileNotFound.
    explicit Image(const WCHAR* path, BOOL useEmbeddedColorManagement = FALSE);
    virtual ~Image() = default;
    Image(const Image&) = delete;
    Image& operator=(const Image&) = delete;

    static Image* FromFile(const WCHAR* path, BOOL useEmbeddedColorManagement = FALSE);

    UINT GetWidth() const;
    UINT GetHeight() const;
    Status GetLastStatus() const { return status_; }

    // The pixels (null for an empty image).
    cairo_surface_t* Surface() const { return pixels_ != nullptr ? pixels_->Surface() : nullptr; }

protected:
    explicit Image(DuiLib::ImagePtr pixels);

private:
    DuiLib::ImagePtr pixels_;
    Status status_;
};

class Bitmap : public Image {
public:
    explicit Bitmap(const WCHAR* path, BOOL useEmbeddedColorManagement = FALSE)
        : Image(path, useEmbeddedColorManagement) {}
    // Transparent 32-bit pixels.
    Bitmap(INT width, INT height);
};

}  // namespace Gdiplus
