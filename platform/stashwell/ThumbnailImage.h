#pragma once
// Picture scaling for thumbnails (host paths). Decodes PNG, JPEG, GIF (first frame) and BMP.
#include <string>

namespace stashwell {

// Largest source picture read, in pixels; bigger ones get no thumbnail.
constexpr long long kMaxSourcePixels = 64LL * 1024 * 1024;

// Writes a PNG of the picture at `source`, scaled to fit a `box` x `box` square (never
// enlarged), to `target` through a temporary file beside it. False when the source is no
// picture, too large, or the target cannot be written (then no target file is left).
bool writeThumbnail(const std::string& source, const std::string& target, int box);

}  // namespace stashwell
