#include "platform/com/Picture.h"

#include <stb_image.h>

#include <atomic>

#include "platform/com/Dispatch.h"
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

class PictureObject final : public IPictureDisp, public IPicture {
public:
    PictureObject(Bitmap* bitmap, bool own) : bitmap_(bitmap), own_(own) {
        table_.add(0, L"Handle", [this](WORD, DISPPARAMS*, VARIANT* result) {
            return readInto(result, static_cast<LONGLONG>(reinterpret_cast<uintptr_t>(bitmap_)));
        });
        table_.add(2, L"Width", [this](WORD, DISPPARAMS*, VARIANT* result) { return readInto(result, himetric(bitmap_->width)); });
        table_.add(3, L"Height", [this](WORD, DISPPARAMS*, VARIANT* result) { return readInto(result, himetric(bitmap_->height)); });
        table_.add(5, L"Type", [](WORD, DISPPARAMS*, VARIANT* result) { return readInto(result, PICTYPE_BITMAP); });
    }

    HRESULT QueryInterface(REFIID iid, void** out) override {
        if (out == nullptr) return E_POINTER;
        *out = nullptr;
        if (iid == IID_IUnknown || iid == IID_IDispatch || iid == IID_IPictureDisp) *out = static_cast<IPictureDisp*>(this);
        else if (iid == IID_IPicture) *out = static_cast<IPicture*>(this);
        else return E_NOINTERFACE;
        AddRef();
        return S_OK;
    }
    ULONG AddRef() override { return ++refs_; }
    ULONG Release() override {
        ULONG left = --refs_;
        if (left == 0) delete this;
        return left;
    }

    HRESULT GetTypeInfoCount(UINT* count) override {
        if (count) *count = 0;
        return S_OK;
    }
    HRESULT GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
    HRESULT GetIDsOfNames(REFIID, OLECHAR** names, UINT count, LCID, DISPID* ids) override {
        return table_.idsOfNames(names, count, ids);
    }
    HRESULT Invoke(DISPID id, REFIID, LCID, WORD flags, DISPPARAMS* params, VARIANT* result, EXCEPINFO*,
                   UINT*) override {
        return table_.invoke(id, flags, params, result);
    }

    HRESULT get_Handle(OLE_HANDLE* handle) override {
        if (handle == nullptr) return E_POINTER;
        *handle = reinterpret_cast<OLE_HANDLE>(bitmap_);
        return S_OK;
    }
    HRESULT get_Type(SHORT* type) override {
        if (type == nullptr) return E_POINTER;
        *type = PICTYPE_BITMAP;
        return S_OK;
    }
    HRESULT get_Width(OLE_XSIZE_HIMETRIC* width) override {
        if (width == nullptr) return E_POINTER;
        *width = himetric(bitmap_->width);
        return S_OK;
    }
    HRESULT get_Height(OLE_YSIZE_HIMETRIC* height) override {
        if (height == nullptr) return E_POINTER;
        *height = himetric(bitmap_->height);
        return S_OK;
    }

private:
    ~PictureObject() {
        if (own_) deleteBitmap(bitmap_);
    }
    static HRESULT readInto(VARIANT* result, LONGLONG value) {
        if (result == nullptr) return E_POINTER;
        VariantClear(result);
        result->vt = VT_I8;
        result->llVal = value;
        return S_OK;
    }

    Bitmap* bitmap_;
    bool own_;
    std::atomic<ULONG> refs_{1};
    DispatchTable table_;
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
