#pragma once
// The game's pictures: 25 x 25 pixel art, written as text maps with a small palette.

#include <array>
#include <cstdint>
#include <vector>

#include "vocab/display.h"

namespace spookwick {

inline constexpr int kArtSize = 25;

// The pixels of a picture, row by row from the top, as opaque 0xAARRGGBB on black.
using ArtPixels = std::array<std::uint32_t, kArtSize * kArtSize>;

// The pixels of `art`; Art::None is all black.
const ArtPixels& artPixels(Art art);

// The window icon as drawn for one size of its own: 16, 22, 24 or 25 pixels square (25 is the
// moon of Art::Icon), row by row as 0xAARRGGBB on a transparent background; empty for any other
// size. Small sizes are drawn for themselves: a moon scaled down from 25 pixels turns lumpy.
std::vector<std::uint32_t> iconPixels(int size);

// The sizes iconPixels draws, smallest first.
inline constexpr int kIconSizes[] = {16, 22, 24, kArtSize};

}  // namespace spookwick
