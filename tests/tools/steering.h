#pragma once
// Steering for scripted players: which arrow key brings the boy nearer to a place.

#include "core/frmhw.h"
#include "board/board.h"

namespace spookwick::testkit {

// The arrow key that takes the boy one cell nearer to `target` along the corridors, from the cell
// he stands on or, between two cells, the one he walks towards; 0 when he is there.
int keyTowards(const Frmhw& frm, board::Point target);

}  // namespace spookwick::testkit
