#pragma once
// The game's pixel art as Qt images.

#include <QImage>

#include "vocab/display.h"

namespace spookwick {

// The 25 x 25 picture of `art`.
QImage artImage(Art art);

// The picture of `art` scaled to size x size by repeating pixels (nearest neighbour).
QImage scaledArt(Art art, int size);

}  // namespace spookwick
