#include "platform/duilib/UIImageCache.h"

#include <stb_image.h>

#include <cwctype>
#include <list>
#include <map>
#include <mutex>

#include "platform/duilib/UILog.h"
#include "platform/duilib/UIResourceFile.h"
#include "platform/win32/Files.h"
#include "platform/win32/Time.h"

namespace DuiLib {

namespace {

// No skin image or thumbnail is this large; the limit keeps a broken file from eating memory.
const size_t kMaxImageBytes = 64u << 20;
const int kMaxImagePixels = 8192 * 8192;

struct FileStamp {
    FILETIME written{0, 0};
    DWORD sizeLow = 0;
    DWORD sizeHigh = 0;
    bool operator==(const FileStamp& other) const {
        return written.dwLowDateTime == other.written.dwLowDateTime &&
               written.dwHighDateTime == other.written.dwHighDateTime && sizeLow == other.sizeLow &&
               sizeHigh == other.sizeHigh;
    }
};

struct Entry {
    ImagePtr image;        // null while missing
    FileStamp stamp;
    DWORD missingSince = 0;
    std::list<std::wstring>::iterator use;
};

std::mutex g_cacheMutex;
std::map<std::wstring, Entry> g_entries;
std::list<std::wstring> g_uses;  // most recent first
size_t g_lookups = 0;

std::wstring keyOf(const std::wstring& path) {
    std::wstring key = path;
    for (wchar_t& c : key) c = static_cast<wchar_t>(std::towlower(c));
    return key;
}

bool stampOf(const std::wstring& path, FileStamp& stamp) {
    ++g_lookups;
    WIN32_FILE_ATTRIBUTE_DATA data{};
    if (!::GetFileAttributesExW(path.c_str(), GetFileExInfoStandard, &data)) return false;
    if ((data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0) return false;
    stamp.written = data.ftLastWriteTime;
    stamp.sizeLow = data.nFileSizeLow;
    stamp.sizeHigh = data.nFileSizeHigh;
    return true;
}

ImagePtr readImage(const std::wstring& path) {
    ++g_lookups;
    std::string bytes;
    if (!ReadResourceFile(path, bytes, kMaxImageBytes)) return nullptr;
    ImagePtr image = CImageCache::Decode(bytes);
    if (image == nullptr) LogOnce(L"image cannot be decoded: " + path);
    return image;
}

void touch(Entry& entry, const std::wstring& key, bool isNew) {
    if (!isNew) g_uses.erase(entry.use);
    g_uses.push_front(key);
    entry.use = g_uses.begin();
    while (g_entries.size() > CImageCache::kCapacity) {
        g_entries.erase(g_uses.back());
        g_uses.pop_back();
    }
}

// Cairo keeps colours premultiplied by alpha, in native-endian ARGB words.
cairo_surface_t* surfaceFromRgba(const unsigned char* rgba, int width, int height) {
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(surface);
        return nullptr;
    }
    cairo_surface_flush(surface);
    unsigned char* data = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    for (int y = 0; y < height; ++y) {
        uint32_t* row = reinterpret_cast<uint32_t*>(data + static_cast<size_t>(y) * stride);
        for (int x = 0; x < width; ++x) {
            const unsigned char* p = rgba + (static_cast<size_t>(y) * width + x) * 4;
            const uint32_t a = p[3];
            const auto pre = [a](uint32_t c) { return (c * a + 127) / 255; };
            row[x] = (a << 24) | (pre(p[0]) << 16) | (pre(p[1]) << 8) | pre(p[2]);
        }
    }
    cairo_surface_mark_dirty(surface);
    return surface;
}

}  // namespace

ImagePtr CImageCache::Decode(const std::string& bytes) {
    if (bytes.empty() || bytes.size() > static_cast<size_t>(INT32_MAX)) return nullptr;
    int width = 0;
    int height = 0;
    int channels = 0;
    const auto* data = reinterpret_cast<const stbi_uc*>(bytes.data());
    const int length = static_cast<int>(bytes.size());
    if (!stbi_info_from_memory(data, length, &width, &height, &channels) || width <= 0 || height <= 0 ||
        static_cast<long long>(width) * height > kMaxImagePixels) {
        return nullptr;
    }
    stbi_uc* rgba = stbi_load_from_memory(data, length, &width, &height, &channels, 4);
    if (rgba == nullptr) return nullptr;
    cairo_surface_t* surface = surfaceFromRgba(rgba, width, height);
    stbi_image_free(rgba);
    return surface == nullptr ? nullptr : std::make_shared<const CImageData>(surface);
}

ImagePtr CImageCache::Load(const std::wstring& path) {
    if (path.empty()) return nullptr;
    const std::wstring key = keyOf(path);
    std::lock_guard<std::mutex> lock(g_cacheMutex);
    auto found = g_entries.find(key);
    const bool isNew = found == g_entries.end();
    Entry& entry = isNew ? g_entries[key] : found->second;
    const DWORD now = ::GetTickCount();
    if (!isNew && entry.image == nullptr && now - entry.missingSince < kMissingRetryMs) {
        touch(entry, key, false);
        return nullptr;
    }
    FileStamp stamp;
    if (!stampOf(path, stamp)) {
        if (entry.image == nullptr) LogOnce(L"image not found: " + path);
        entry.image = nullptr;
        entry.missingSince = now;
    } else if (entry.image == nullptr || !(stamp == entry.stamp)) {
        entry.image = readImage(path);
        entry.stamp = stamp;
        entry.missingSince = now;
    }
    ImagePtr image = entry.image;
    touch(entry, key, isNew);
    return image;
}

void CImageCache::Clear() {
    std::lock_guard<std::mutex> lock(g_cacheMutex);
    g_entries.clear();
    g_uses.clear();
    g_lookups = 0;
}

size_t CImageCache::FileLookups() {
    std::lock_guard<std::mutex> lock(g_cacheMutex);
    return g_lookups;
}

}  // namespace DuiLib
