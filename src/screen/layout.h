#pragma once
// The window's layout: every display object's place, size, colours, font, text and first state.

namespace spookwick {

class Frmhw;

// Lays the window out as it stands before it loads: only Tmr1 runs, Pic1 is disabled, the title,
// walls, switches, legend and Start button are shown, everything else is hidden.
void buildLayout(Frmhw& frm);

// The legend's effect digits, row by row (objects 1..9), column by column (monsters 1..4).
extern const int kLegendDigits[9][4];

}  // namespace spookwick
