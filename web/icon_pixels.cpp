// Prints the game's moon icon, 25 x 25 pixels, for web/make_icons.mjs to scale into the page's
// icons: one line a row, each pixel as eight hex digits 0xAARRGGBB (00000000 is transparent).
// Built for node with the rest of the browser build, so that the page's icons come from the same
// pixel art as the desktop's.

#include <cstdio>

#include "vocab/pictures.h"

int main() {
    const int n = spookwick::kArtSize;
    const std::vector<std::uint32_t> pixels = spookwick::iconPixels(n);
    if (pixels.size() != static_cast<std::size_t>(n * n)) return 1;
    for (int y = 0; y < n; ++y) {
        for (int x = 0; x < n; ++x) {
            std::printf("%08x%s",
                        static_cast<unsigned>(pixels[static_cast<std::size_t>(y * n + x)]),
                        x + 1 < n ? " " : "\n");
        }
    }
    return 0;
}
