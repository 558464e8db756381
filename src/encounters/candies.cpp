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
        // Fewer than 100 shown leaves at least 158 free places; only a state built by hand, with
        // the count and the candies shown apart, can leave none, and then nothing comes back.
        const int place =
            pickFree(random, board::kCandies, [&](int c) { return Imgcandy[c].visible; });
        if (place < 0) return;
        gs.candyroll = place;
        Imgcandy[gs.candyroll].visible = true;
        gs.candycount += 1;
    }
}

}  // namespace spookwick
