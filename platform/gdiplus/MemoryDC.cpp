#include "platform/gdiplus/MemoryDC.h"

#include "platform/duilib/UIRasterCanvas.h"

namespace {

// A bitmap handle is a cairo surface with one reference of its own.
cairo_surface_t* surfaceOf(HGDIOBJ object) { return static_cast<cairo_surface_t*>(object); }

// A memory context owns its stock 1 x 1 bitmap, the one selected at first (and handed
// back by the first SelectObject, for the caller to select again before DeleteDC).
class MemoryCanvas : public DuiLib::CRasterCanvas {
public:
    MemoryCanvas() : stock_(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 1, 1)) { SelectSurface(stock_); }
    ~MemoryCanvas() override { cairo_surface_destroy(stock_); }
    MemoryCanvas(const MemoryCanvas&) = delete;
    MemoryCanvas& operator=(const MemoryCanvas&) = delete;

private:
    cairo_surface_t* stock_;
};

MemoryCanvas* memoryCanvas(HDC dc) {
    return dc == nullptr ? nullptr : dynamic_cast<MemoryCanvas*>(DuiLib::CCanvasUI::FromDC(dc));
}

}  // namespace

HDC CreateCompatibleDC(HDC) {
    auto* canvas = new MemoryCanvas();
    return canvas->Handle();
}

BOOL DeleteDC(HDC dc) {
    MemoryCanvas* canvas = memoryCanvas(dc);
    if (canvas == nullptr) return FALSE;
    delete canvas;
    return TRUE;
}

HBITMAP CreateCompatibleBitmap(HDC, int width, int height) {
    if (width <= 0 || height <= 0) return nullptr;
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(surface);
        return nullptr;
    }
    return reinterpret_cast<HBITMAP>(surface);
}

HGDIOBJ SelectObject(HDC dc, HGDIOBJ object) {
    MemoryCanvas* canvas = memoryCanvas(dc);
    if (canvas == nullptr || object == nullptr) return nullptr;
    cairo_surface_t* previous = canvas->SelectSurface(surfaceOf(object));
    // That was the canvas's own reference; the handle's reference (the stock bitmap's or
    // the caller's until DeleteObject) keeps the bitmap alive.
    if (previous != nullptr) cairo_surface_destroy(previous);
    return previous;
}

BOOL DeleteObject(HGDIOBJ object) {
    if (object == nullptr) return FALSE;
    cairo_surface_destroy(surfaceOf(object));
    return TRUE;
}

BOOL BitBlt(HDC dest, int x, int y, int width, int height, HDC source, int sourceX, int sourceY, DWORD) {
    if (dest == nullptr || source == nullptr) return FALSE;
    DuiLib::CCanvasUI::FromDC(dest)->Blit(DuiLib::MakeRect(x, y, x + width, y + height),
                                          *DuiLib::CCanvasUI::FromDC(source), POINT{sourceX, sourceY});
    return TRUE;
}

namespace gdiplus_host {

cairo_surface_t* SurfaceOf(HBITMAP bitmap) { return surfaceOf(bitmap); }

}  // namespace gdiplus_host
