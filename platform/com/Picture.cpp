#include "platform/com/Picture.h"

#include <stb_image.h>

#include "platform/com/DispatchObject.h"
#include "platform/win32/LastError.h"

namespace com {

Icon* loadIcon(const ResourceSet& resources, int id, int width, int height) {
    std::string bytes;
    if (!resources.find(L"ICON", id, bytes)) {
        SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
        return nullptr;
    }
    int w = 0, h = 0, channels = 0;
    stbi_uc* rgba = stbi_load_from_memory(reinterpret_cast<const stbi_uc*>(bytes.data()),
                                          static_cast<int>(bytes.size()), &w, &h, &channels, 4);
    if (rgba == nullptr || width <= 0 || height <= 0) {
        if (rgba) stbi_image_free(rgba);
        SetLastError(ERROR_INVALID_DATA);
        return nullptr;
    }
    Icon* icon = new Icon;
    icon->color.width = width;
    icon->color.height = height;
    icon->color.pixels.resize(static_cast<size_t>(width) * height);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const stbi_uc* p = rgba + 4 * ((static_cast<size_t>(y) * h / height) * w + static_cast<size_t>(x) * w / width);
            icon->color.pixels[static_cast<size_t>(y) * width + x] =
                (uint32_t(p[3]) << 24) | (uint32_t(p[0]) << 16) | (uint32_t(p[1]) << 8) | p[2];
        }
    }
    stbi_image_free(rgba);
    return icon;
}

void destroyIcon(Icon* icon) { delete icon; }

Bitmap* iconColorBitmap(const Icon* icon) { return icon ? new Bitmap(icon->color) : nullptr; }

void deleteBitmap(Bitmap* bitmap) { delete bitmap; }

namespace {

// Himetric units (0.01 mm) of a pixel count at 96 dots per inch.
LONG himetric(int pixels) { return static_cast<LONG>(pixels * 2540L / 96); }

// Reads one property into an out pointer.
template <typename T>
HRESULT readOut(T* out, T value) {
    if (out == nullptr) return E_POINTER;
    *out = value;
    return S_OK;
}

HRESULT readInto(VARIANT* result, LONGLONG value) {
    if (result == nullptr) return E_POINTER;
    VariantClear(result);
    result->vt = VT_I8;
    result->llVal = value;
    return S_OK;
}

class PictureObject final : public DispatchObject<IPictureDisp>, public IPicture {
public:
    PictureObject(Bitmap* bitmap, bool own) : bitmap_(bitmap), own_(own) {
        table_.add(0, L"Handle", [this](WORD, DISPPARAMS*, VARIANT* result) {
            return readInto(result, static_cast<LONGLONG>(reinterpret_cast<uintptr_t>(bitmap_)));
        });
        table_.add(2, L"Width", [this](WORD, DISPPARAMS*, VARIANT* result) { return readInto(result, himetric(bitmap_->width)); });
        table_.add(3, L"Height", [this](WORD, DISPPARAMS*, VARIANT* result) { return readInto(result, himetric(bitmap_->height)); });
        table_.add(5, L"Type", [](WORD, DISPPARAMS*, VARIANT* result) { return readInto(result, PICTYPE_BITMAP); });
    }

    HRESULT QueryInterface(REFIID iid, void** out) override { return DispatchObject<IPictureDisp>::QueryInterface(iid, out); }
    ULONG AddRef() override { return DispatchObject<IPictureDisp>::AddRef(); }
    ULONG Release() override { return DispatchObject<IPictureDisp>::Release(); }

    HRESULT get_Handle(OLE_HANDLE* handle) override { return readOut(handle, reinterpret_cast<OLE_HANDLE>(bitmap_)); }
    HRESULT get_Type(SHORT* type) override { return readOut(type, PICTYPE_BITMAP); }
    HRESULT get_Width(OLE_XSIZE_HIMETRIC* width) override { return readOut(width, himetric(bitmap_->width)); }
    HRESULT get_Height(OLE_YSIZE_HIMETRIC* height) override { return readOut(height, himetric(bitmap_->height)); }

private:
    ~PictureObject() override {
        if (own_) deleteBitmap(bitmap_);
    }
    void* otherInterface(REFIID iid) override {
        if (iid == IID_IPictureDisp) return static_cast<IPictureDisp*>(this);
        if (iid == IID_IPicture) return static_cast<IPicture*>(this);
        return nullptr;
    }

    Bitmap* bitmap_;
    bool own_;
};

}  // namespace
}  // namespace com

HRESULT OleCreatePictureIndirect(PICTDESC* desc, REFIID iid, BOOL own, void** out) {
    if (out == nullptr) return E_POINTER;
    *out = nullptr;
    if (desc == nullptr || desc->picType != PICTYPE_BITMAP || desc->hbitmap == nullptr) return E_INVALIDARG;
    auto* picture = new com::PictureObject(desc->hbitmap, own != FALSE);
    HRESULT hr = picture->QueryInterface(iid, out);
    picture->Release();
    return hr;
}
