#pragma once
// Decoded images by path, so painting reads a file only the first time (and again when the
// file's modification time or size changed: thumbnails are rewritten at the same path).
// A missing or undecodable image is noted once in the log and not looked up again until
// kMissingRetryMs have passed (GetTickCount, so tests move a manual clock). At most
// kCapacity images are kept; the least recently used goes first. PNG, JPEG, GIF (first
// frame) and BMP are decoded. Thread-safe; images are shared and never change.
#include <cairo.h>

#include <memory>
#include <string>

#include "platform/duilib/UIDefine.h"

namespace DuiLib {

// An image in cairo's premultiplied ARGB32.
class CImageData {
public:
    explicit CImageData(cairo_surface_t* surface) : m_surface(surface) {}
    ~CImageData() { cairo_surface_destroy(m_surface); }
    CImageData(const CImageData&) = delete;
    CImageData& operator=(const CImageData&) = delete;

    cairo_surface_t* Surface() const { return m_surface; }
    int Width() const { return cairo_image_surface_get_width(m_surface); }
    int Height() const { return cairo_image_surface_get_height(m_surface); }

private:
    cairo_surface_t* m_surface;
};

using ImagePtr = std::shared_ptr<const CImageData>;

class CImageCache {
public:
    static const size_t kCapacity = 256;
    static const DWORD kMissingRetryMs = 5000;

    // path: a Windows path. Null when the image is missing or cannot be decoded.
    static ImagePtr Load(const std::wstring& path);
    // Decodes image file bytes; null when they are no image.
    static ImagePtr Decode(const std::string& bytes);
    static void Clear();
    // How often the file system was asked for a file (a check or a read), for tests.
    static size_t FileLookups();
};

}  // namespace DuiLib
