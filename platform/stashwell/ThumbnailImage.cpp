/*
 * Turns a picture file into a small PNG: it checks the size, decodes, scales and writes a
 * temporary file, which is renamed to the target as the last step.
 */
#include "platform/stashwell/ThumbnailImage.h"

#include <stb_image.h>
#include <stb_image_resize.h>
#include <stb_image_write.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <vector>

namespace stashwell {
namespace {

// The decoder is told to deliver four channels whatever the file holds, so the later steps use
// this constant and not `channels`, which receives the file's own count.
constexpr int kChannels = 4;

struct PixelsFree {
    void operator()(unsigned char* pixels) const { stbi_image_free(pixels); }
};

}  // namespace

bool writeThumbnail(const std::string& source, const std::string& target, int box) {
    int width = 0;
    int height = 0;
    int channels = 0;
    // stbi_info reads the dimensions without decoding, so an oversized picture is refused before
    // memory is taken for its pixels. The product is formed in long long because two ints could
    // overflow.
    if (box <= 0 || stbi_info(source.c_str(), &width, &height, &channels) == 0 || width <= 0 ||
        height <= 0 || static_cast<long long>(width) * height > kMaxSourcePixels) {
        return false;
    }
    std::unique_ptr<unsigned char, PixelsFree> pixels(
        stbi_load(source.c_str(), &width, &height, &channels, kChannels));
    if (!pixels) {
        return false;
    }
    const double scale = std::min(1.0, static_cast<double>(box) / std::max(width, height));
    // A 4000 x 3000 picture in a box of 96 has scale 0.024 and becomes 96 x 72. The lower bound of
    // 1 keeps very narrow pictures from rounding to 0.
    const int outWidth = std::max(1, static_cast<int>(width * scale + 0.5));
    const int outHeight = std::max(1, static_cast<int>(height * scale + 0.5));
    std::vector<unsigned char> scaled(static_cast<size_t>(outWidth) * outHeight * kChannels);
    if (stbir_resize_uint8(pixels.get(), width, height, 0, scaled.data(), outWidth, outHeight, 0,
                           kChannels) == 0) {
        return false;
    }
    const std::string temporary = target + ".part";
    std::error_code error;
    if (stbi_write_png(temporary.c_str(), outWidth, outHeight, kChannels, scaled.data(),
                       outWidth * kChannels) == 0) {
        std::filesystem::remove(temporary, error);
        return false;
    }
    std::filesystem::rename(temporary, target, error);
    if (error) {
        std::filesystem::remove(temporary, error);
        return false;
    }
    return true;
}

}  // namespace stashwell
