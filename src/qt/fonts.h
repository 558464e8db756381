#pragma once
// The labels' fonts. The game names "Arial" and "Arial Black"; the program carries Liberation Sans,
// drawn to Arial's metrics, so that a label's text keeps its width, and fits its box, on a system
// without Arial or the Liberation fonts.

#include <QFont>

#include "vocab/display.h"

namespace spookwick {

// The font a label is drawn in: its family and weight, at its size in points turned into pixels at
// 96 dots per inch, so the layout is the same on every screen.
QFont labelFont(const LabelStyle& style);

// Whether the carried fonts were added to Qt's font database (they are as soon as the application
// object exists; false only where the program's own resources are damaged).
bool carriedFontsLoaded();

}  // namespace spookwick
