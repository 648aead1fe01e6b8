#pragma once
// GDI's memory device context and bitmap, for double buffering: a memory context is a
// raster canvas of the kit, a bitmap a cairo surface; selecting the bitmap makes the
// context draw on it, BitBlt copies it onto another context (a raster canvas draws, the
// recording canvas notes a "blit").
#include "platform/duilib/UICanvas.h"

struct HBITMAP__;
typedef HBITMAP__* HBITMAP;
typedef void* HGDIOBJ;

#ifndef SRCCOPY
#define SRCCOPY 0x00CC0020u
#endif

// A memory context compatible with any context (or none): it draws on whatever bitmap is
// selected into it, 1 x 1 pixel until then, as on Windows.
HDC CreateCompatibleDC(HDC dc);
BOOL DeleteDC(HDC dc);
// A bitmap of 32-bit pixels, transparent black; null for a size below 1.
HBITMAP CreateCompatibleBitmap(HDC dc, int width, int height);
// Selects a bitmap into a memory context; answers the one selected before.
HGDIOBJ SelectObject(HDC dc, HGDIOBJ object);
// Frees a bitmap; a bitmap still selected into a context lives until it is replaced.
BOOL DeleteObject(HGDIOBJ object);
BOOL BitBlt(HDC dest, int x, int y, int width, int height, HDC source, int sourceX, int sourceY, DWORD rop);

namespace gdiplus_host {
// The cairo surface of a bitmap handle (null for null).
cairo_surface_t* SurfaceOf(HBITMAP bitmap);
}  // namespace gdiplus_host
