#pragma once
// Golden pictures of the painting tests: a painted canvas is compared with a PNG file of
// the source tree, pixel by pixel within a small tolerance (anti-aliased edges and glyphs
// may shift by a shade between library versions). ORVANE_UPDATE_GOLDENS=1 writes the
// goldens instead; the painted picture is left in the test's build folder to look at.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/duilib/UIImageCache.h"
#include "platform/duilib/UIRasterCanvas.h"
#include "testing/TestEnvironment.h"

namespace duilib_test {

// A channel may differ by this much; a few pixels more (glyph edges) are forgiven.
constexpr int kChannelTolerance = 24;
constexpr double kForgivenShare = 0.002;

inline int channelDifference(DWORD a, DWORD b) {
    int worst = 0;
    for (int shift = 0; shift < 32; shift += 8) {
        const int d = static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF);
        worst = std::max(worst, d < 0 ? -d : d);
    }
    return worst;
}

// Unpremultiplied ARGB of a decoded image.
inline DWORD pixelOf(const DuiLib::CImageData& image, int x, int y) { return DuiLib::SurfacePixel(image.Surface(), x, y); }

// folder: below the source tree, e.g. "platform/duilib/tests/golden".
inline void expectMatchesGolden(DuiLib::CRasterCanvas& picture, const std::string& folder, const std::string& name) {
    const std::string golden = orvane::testing::sourceDir() + "/" + folder + "/" + name + ".png";
    const char* update = std::getenv("ORVANE_UPDATE_GOLDENS");
    if (update != nullptr && std::string(update) == "1") {
        ASSERT_TRUE(picture.WritePng(golden)) << golden;
        return;
    }
    std::ifstream in(golden, std::ios::binary);
    ASSERT_TRUE(in) << "no golden picture " << golden << " (ORVANE_UPDATE_GOLDENS=1 writes it)";
    std::stringstream bytes;
    bytes << in.rdbuf();
    DuiLib::ImagePtr expected = DuiLib::CImageCache::Decode(bytes.str());
    ASSERT_NE(expected, nullptr) << golden;
    // The test runs in its build folder, which outlives the sandbox.
    const std::string actual = name + ".actual.png";
    picture.WritePng(actual);
    ASSERT_EQ(expected->Width(), picture.Width()) << actual;
    ASSERT_EQ(expected->Height(), picture.Height()) << actual;
    int off = 0;
    int worst = 0;
    for (int y = 0; y < picture.Height(); ++y) {
        for (int x = 0; x < picture.Width(); ++x) {
            const int d = channelDifference(pixelOf(*expected, x, y), picture.PixelAt(x, y));
            worst = std::max(worst, d);
            if (d > kChannelTolerance) ++off;
        }
    }
    const double share = static_cast<double>(off) / (picture.Width() * picture.Height());
    EXPECT_LE(share, kForgivenShare) << off << " pixels differ from " << golden << " by up to " << worst
                                     << "; the painted picture is " << actual;
}

}  // namespace duilib_test
