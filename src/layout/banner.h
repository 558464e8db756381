#pragma once
// The title banner: the game's name in block letters of straight orange segments (Line1(78..131)).

#include <array>

namespace spookwick {

struct Segment {
    int x1, y1, x2, y2;  // twips
};

// Inside x 240..12840, y 120..1200.
extern const std::array<Segment, 54> kTitleBanner;

}  // namespace spookwick
