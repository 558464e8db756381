#pragma once
// The window's layout (Frmhw::buildLayout, in layout.cpp): every display object's place, size,
// colours, font, text and first state.

namespace spookwick {

// The legend's effect digits, row by row (objects 1..9), column by column (monsters 1..4).
extern const int kLegendDigits[9][4];

}  // namespace spookwick
