#pragma once
// A canvas that draws: an ARGB surface of cairo, text through pango (UITextLayout.h) and
// images through the image cache. Text needs the painting window's fonts and images the
// folder relative names are found in; the manager sets both before it paints. A canvas
// made without a size draws nothing until a bitmap is selected into it (a memory device
// context of GDI).
#include <memory>
#include <string>
#include <vector>

#include "platform/duilib/UICanvas.h"
#include "platform/duilib/UITextLayout.h"

namespace DuiLib {

class CRasterCanvas : public CCanvasUI {
public:
    // A transparent surface of that size.
    CRasterCanvas(int width, int height);
    // No surface yet (see SelectSurface).
    CRasterCanvas();
    ~CRasterCanvas() override;
    CRasterCanvas(const CRasterCanvas&) = delete;
    CRasterCanvas& operator=(const CRasterCanvas&) = delete;

    // Draws on surface from now on (taking a reference); answers the one drawn on before,
    // whose reference passes to the caller (null for none).
    cairo_surface_t* SelectSurface(cairo_surface_t* surface);

    void SetFontTable(FontTableUI fonts) { m_fonts = std::move(fonts); }
    // The folder a relative image file name is found in (a Windows path ending in "\").
    void SetImageFolder(const std::wstring& folder) { m_imageFolder = folder; }
    const std::wstring& ImageFolder() const { return m_imageFolder; }

    int Width() const;
    int Height() const;
    // Unpremultiplied ARGB of one pixel; 0 outside the surface.
    DWORD PixelAt(int x, int y) const;
    // Writes the surface as a PNG file at a host path.
    bool WritePng(const std::string& hostPath) const;

    void FillColor(const RECT& rc, DWORD color) override;
    void FillGradient(const RECT& rc, DWORD first, DWORD second, bool vertical, int steps) override;
    void StrokeLine(const RECT& rc, int size, DWORD color) override;
    void StrokeRect(const RECT& rc, int size, DWORD color) override;
    void StrokeRoundRect(const RECT& rc, int size, SIZE round, DWORD color) override;
    void PaintText(const RECT& rc, LPCTSTR text, DWORD color, int font, UINT style, bool markup) override;
    void PaintImage(const RECT& rc, LPCTSTR description) override;
    void Blit(const RECT& dest, CCanvasUI& source, POINT from) override;
    void PushClip(const RECT& rc, SIZE round) override;
    void PopClip() override;

    cairo_surface_t* Surface() override { return m_surface; }
    cairo_t* Cairo() override { return m_cr; }

private:
    const TFontInfo& FontOf(int index) const;

    cairo_surface_t* m_surface = nullptr;
    cairo_t* m_cr = nullptr;
    FontTableUI m_fonts;
    std::wstring m_imageFolder;
    int m_clipDepth = 0;
};

// Unpremultiplied ARGB of one pixel of an ARGB32 image surface; 0 outside it.
DWORD SurfacePixel(cairo_surface_t* surface, int x, int y);
// Sets the colour of an ARGB value as cairo's source.
void SetSourceColor(cairo_t* cr, DWORD color);
// A rectangle path with corners rounded by ellipses of the given size.
void AddRoundRectPath(cairo_t* cr, double x, double y, double width, double height, SIZE round);

}  // namespace DuiLib
