// Candies: the boy eats the one he stands on exactly, and once only 100 are left every candy eaten
// comes back at once on a random empty candy place.

#include "core/frmhw.h"
#include "core/monsters.h"
#include "board/board.h"

namespace spookwick {

void Frmhw::jattikarkit() {
    // Candy places are distinct grid positions, so the boy stands on at most one of them.
    const int i = board::candyAt(Imgplayer.left, Imgplayer.top);
    if (i >= 0 && Imgcandy[i].visible) {
        gs.score += 1;
        showScore();
        Imgcandy[i].visible = false;
        gs.candycount -= 1;
    }
    if (gs.candycount < 100) {
        do {
            gs.candyroll = draw(random, board::kCandies);
        } while (Imgcandy[gs.candyroll].visible);
        Imgcandy[gs.candyroll].visible = true;
        gs.candycount += 1;
    }
}

}  // namespace spookwick
