#pragma once
// Moments of a game that the tests and benchmarks put the model in, each reached as a player
// reaches it. Header only, so that a benchmark needs no more of the kit than its include folder.

#include "core/frmhw.h"

namespace spookwick::testkit {

// Start clicked and the 3-2-1 countdown run to its end (three ticks of the countdown timer): play
// begins, the boy stands on the start spot and the keys reach the game.
inline void startAndCountDown(Frmhw& frm) {
    frm.Cmdstart_Click();
    frm.advance(3000);
}

}  // namespace spookwick::testkit
