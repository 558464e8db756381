#pragma once
// The game's pixel art as Qt images: each picture at its own 25 x 25 pixels, and the window icon.

#include <QImage>

#include "vocab/display.h"

namespace spookwick {

// The 25 x 25 picture of `art`.
QImage artImage(Art art);

// The window icon at size x size on a transparent background: one of the moons drawn for a size
// of its own, enlarged by a whole number of times and centred. The most detailed drawing that
// fills at least three quarters of the size is taken, so every pixel of it stays square and sharp.
QImage iconImage(int size);

}  // namespace spookwick
