#pragma once
// Everything of the GDI+ stand-in, with GDI's memory contexts, as painting code includes it.
#include "platform/gdiplus/GdiplusBrush.h"
#include "platform/gdiplus/GdiplusGraphics.h"
#include "platform/gdiplus/GdiplusImage.h"
#include "platform/gdiplus/GdiplusTypes.h"
#include "platform/gdiplus/MemoryDC.h"
