#pragma once
// Icons and pictures: an icon resource decoded into a bitmap, and the OLE picture that
// wraps a bitmap for the ribbon. A picture made with own = TRUE deletes its bitmap.
#include <cstdint>
#include <vector>

#include "platform/com/ComInterfaces.h"
#include "platform/com/Resources.h"

#define ERROR_RESOURCE_TYPE_NOT_FOUND 1813L
#define ERROR_RESOURCE_NAME_NOT_FOUND 1814L
#define ERROR_INVALID_DATA 13L

namespace com {

struct Bitmap {
    int width = 0;
    int height = 0;
    std::vector<uint32_t> pixels;  // premultiplied-free ARGB, rows top down
};

struct Icon {
    Bitmap color;
};

// The ICON resource (a PNG) at width x height (scaled when it has another size); null
// with the thread's last error set (1814 no such resource, 13 not a picture).
Icon* loadIcon(const ResourceSet& resources, int id, int width, int height);
void destroyIcon(Icon* icon);
// A copy of the icon's colour bitmap, for the caller to own.
Bitmap* iconColorBitmap(const Icon* icon);
void deleteBitmap(Bitmap* bitmap);

}  // namespace com

struct PICTDESC {
    UINT cbSizeofstruct = sizeof(PICTDESC);
    SHORT picType = PICTYPE_BITMAP;
    com::Bitmap* hbitmap = nullptr;
};

// A picture over desc's bitmap, answering IPicture and IPictureDisp (iid chooses which is
// returned). E_INVALIDARG for another type or no bitmap.
HRESULT OleCreatePictureIndirect(PICTDESC* desc, REFIID iid, BOOL own, void** out);
