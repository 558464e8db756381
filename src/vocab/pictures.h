#pragma once
// The game's pictures: 25 x 25 pixel art, written as text maps with a small palette.

#include <array>
#include <cstdint>

#include "vocab/display.h"

namespace spookwick {

inline constexpr int kArtSize = 25;

// The pixels of a picture, row by row from the top, as opaque 0xAARRGGBB on black.
using ArtPixels = std::array<std::uint32_t, kArtSize * kArtSize>;

// The pixels of `art`; Art::None is all black.
const ArtPixels& artPixels(Art art);

}  // namespace spookwick
