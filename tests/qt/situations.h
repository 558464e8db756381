#pragma once
// The moments of a game the window tests put the model in.

#include "core/frmhw.h"
#include "vocab/key_codes.h"
#include "kit/moments.h"

namespace spookwick::testing {

// Start, the countdown, one step left: play runs, not paused.
inline void toPlay(Frmhw& f) {
    testkit::startAndCountDown(f);
    f.Pic1_KeyDown(key::left, 0);
    f.advance(600);
}

}  // namespace spookwick::testing
