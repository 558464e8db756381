// The window icon's own drawings: a round moon filling its square, on a transparent background.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "vocab/pictures.h"

namespace spookwick {
namespace {

bool opaque(std::uint32_t argb) { return (argb >> 24) == 0xFF; }

TEST(IconTest, EachSizeIsARoundMoonOnTransparency) {
    for (int size : kIconSizes) {
        SCOPED_TRACE("the " + std::to_string(size) + " px moon");
        const std::vector<std::uint32_t> pixels = iconPixels(size);
        ASSERT_EQ(pixels.size(), static_cast<std::size_t>(size * size));
        int left = size, right = -1, top = size, bottom = -1, inside = 0;
        for (int y = 0; y < size; ++y) {
            for (int x = 0; x < size; ++x) {
                const std::uint32_t p = pixels[static_cast<std::size_t>(y * size + x)];
                // Every pixel is either fully transparent or opaque: no stray black background.
                ASSERT_TRUE(p == 0 || opaque(p)) << "pixel " << x << "," << y;
                if (!opaque(p)) continue;
                ASSERT_NE(p & 0xFFFFFF, 0u) << "an opaque black pixel at " << x << "," << y;
                ++inside;
                left = std::min(left, x), right = std::max(right, x);
                top = std::min(top, y), bottom = std::max(bottom, y);
            }
        }
        // A disc with one pixel of margin: as wide as it is high, centred, with no holes in it
        // (its pixel count close to the area of the circle it spans).
        EXPECT_EQ(right - left, bottom - top);
        EXPECT_EQ(left, size - 1 - right);
        EXPECT_EQ(top, size - 1 - bottom);
        EXPECT_GE(left, 1);
        EXPECT_LE(left, 2);
        const double r = (right - left + 1) / 2.0;
        EXPECT_NEAR(inside, 3.14159 * r * r, 0.08 * 3.14159 * r * r);
        EXPECT_TRUE(opaque(pixels[static_cast<std::size_t>(size / 2 * size + size / 2)]));
    }
}

TEST(IconTest, OnlyTheDrawnSizesHaveDrawings) {
    for (int size : {0, 15, 17, 23, 26, 32, 256}) EXPECT_TRUE(iconPixels(size).empty()) << size;
}

}  // namespace
}  // namespace spookwick
