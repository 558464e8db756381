// The boy: the rule pass of the game tick, the arrow keys, and his turns and steps.

#include "core/frmhw.h"
#include "board/board.h"
#include "board/rules.h"
#include "vocab/key_codes.h"

namespace spookwick {

// Permissions are read from where the boy stands before pliike moves him. A place no rule covers
// leaves the can flags as they were, so he carries on with the last ones. The monsters and the
// mover stay still until the first monster is out of the pen.
void Frmhw::tarkliike1() {
    const int x = Imgplayer.left, y = Imgplayer.top;
    const rules::Lookup rule = rules::lookup(x, y);
    if (rule.covered) {
        gs.canright = (rule.flags & board::kRight) ? 1 : 0;
        gs.candown = (rule.flags & board::kDown) ? 1 : 0;
        gs.canleft = (rule.flags & board::kLeft) ? 1 : 0;
        gs.canup = (rule.flags & board::kUp) ? 1 : 0;
    }
    switch (rule.action) {
        case rules::Action::LeftSwitch:
        case rules::Action::RightSwitch:
            // Standing on a switch matches on every pass; this guard keeps the count from being
            // refilled while an object or the light is in use.
            if (gs.itemactive == 0) spotlightStart();
            break;
        case rules::Action::CentreSpot:
            if (Imgesine.visible) esinekayttoon();
            break;
        case rules::Action::None: break;
    }
    pliike();
    if (gs.outcount > 0) vliike();
    jattikarkit();
    tormaykset();
}

void Frmhw::Pic1_KeyDown(int keyCode, int /*shift*/) {
    noteTimers();
    if (!Pic1.enabled) return;
    Imgplayer.picture = Imgpelaaja1.picture;
    // Only steering waits for a running game and a living boy; F12 reaches paussi regardless.
    const bool steering = gs.gamestarted == 1 && gs.deathstep[4] == 0;
    if (keyCode == key::down && steering) gs.pwant = 2;
    if (keyCode == key::up && steering) gs.pwant = 4;
    if (keyCode == key::left && steering) gs.pwant = 3;
    if (keyCode == key::right && steering) gs.pwant = 1;
    if (keyCode == key::f12) paussi();
    noteTimers();
}

// A wanted turn is remembered until its way opens. Going right with pwant 4, he keeps right while
// canup is 0; on the pass where it becomes 1, pdir turns to 4 and he steps up at once.
void Frmhw::pliike() {
    if (gs.pwant == 1 && gs.canright == 1) gs.pdir = 1;
    if (gs.pwant == 2 && gs.candown == 1) gs.pdir = 2;
    if (gs.pwant == 3 && gs.canleft == 1) gs.pdir = 3;
    if (gs.pwant == 4 && gs.canup == 1) gs.pdir = 4;
    if (gs.deathstep[4] != 0) return;
    const int step = gs.entspeed[11];
    if (gs.pdir == 1 && gs.canright == 1) Imgplayer.left += step;
    if (gs.pdir == 2 && gs.candown == 1) Imgplayer.top += step;
    if (gs.pdir == 3 && gs.canleft == 1) Imgplayer.left -= step;
    if (gs.pdir == 4 && gs.canup == 1) Imgplayer.top -= step;
}

}  // namespace spookwick
