// Objects in use: taking the offer, the movers, the Spot light at the switches, and the 15 s count.

#include "core/frmhw.h"
#include "core/monsters.h"
#include "board/board.h"

namespace spookwick {

// Takes slot 8 of the counts and bars, which Tmre_Timer finds again as itemno - 1. All three offer
// timers stop first, since a late Tmr6 would reset itemno and itemactive, and Tmr4 would overwrite
// itemno, in the middle of the count.
void Frmhw::spotlightStart() {
    Tmr4.enabled = false;
    Tmr5.enabled = false;
    Tmr6.enabled = false;
    gs.itemtime[8] = 15;
    Tmre[8].enabled = true;
    gs.itemactive = 1;
    gs.itemno = 9;
    Imgesine.visible = false;
    Imgkytkina.picture = Imgkytkin2.picture;
    Imgkytkinb.picture = Imgkytkin2.picture;
    for (Line& beam : Line2) beam.visible = true;
    Linetime[8].x2 = board::kBarFull;
    Linetime[8].visible = true;
}

void Frmhw::esinekayttoon() {
    const int k = gs.itemno;
    if (k < 1 || k > 8) return;  // only an offered object can be taken
    Tmr4.enabled = false;
    Tmr5.enabled = false;
    Tmr6.enabled = false;
    Imgesine.visible = false;
    Imgkytkina.visible = false;
    Imgkytkinb.visible = false;
    gs.itemtime[k - 1] = 15;
    gs.itemactive = 1;
    for (Line& bar : Linetime) bar.x2 = board::kBarFull;
    // Object 8 sends out no mover: it doubles the boy's step from 60 to 120 until the count ends.
    if (k == 8) gs.entspeed[11] = 120;
    if (k < 8) liikkuja();
    Linetime[k - 1].visible = true;
    Tmre[k - 1].enabled = true;
}

void Frmhw::liikkuja() {
    const int k = gs.itemno;
    if (k < 1 || k > 7) return;
    gs.cornerroll = draw(random, 4);
    const board::Point corner = board::kMoverCorners[gs.cornerroll];
    Imgmover.left = corner.x;
    Imgmover.top = corner.y;
    // Objects 1 to 7 use entity slots 4 to 10, so object 3 roams as slot 6. The place goes into
    // entx and enty too, because vliike moves those and copies them back to Imgmover.
    const int e = k + 3;
    gs.entx[e] = static_cast<std::int16_t>(Imgmover.left);
    gs.enty[e] = static_cast<std::int16_t>(Imgmover.top);
    Imgmover.picture = (this->*kObjectPictures[k - 1]).picture;
    Imgmover.visible = true;
    gs.entalive[e] = 1;
}

// The object counted is the one in itemno, not the timer's index. From 15, the first fourteen
// ticks each shorten the bar by one step; the fifteenth reaches 0 and ends the use.
void Frmhw::Tmre_Timer(int /*index*/) {
    gs.itemcopy = gs.itemno;
    const int n = gs.itemcopy;
    if (n < 1 || n > 9) return;  // a count runs only while an object is in use
    gs.itemtime[n - 1] -= 1;
    if (gs.itemtime[n - 1] != 0) {
        Linetime[n - 1].x2 -= board::kBarStep;
        Tmr5.enabled = false;
        return;
    }
    for (Timer& t : Tmre) t.enabled = false;
    gs.itemactive = 0;
    gs.itemno = 0;
    for (Line& bar : Linetime) {
        bar.x2 = board::kBarFull;
        bar.visible = false;
    }
    Imgmover.visible = false;
    // Undoes object 8's double step; for the other objects it changes nothing.
    gs.entspeed[11] = 60;
    for (int e = 4; e <= 10; ++e) gs.entalive[e] = 0;
    if (n == 9)
        for (Line& beam : Line2) beam.visible = false;
    Imgkytkina.picture = Imgkytkin1.picture;
    Imgkytkinb.picture = Imgkytkin1.picture;
    Imgkytkina.visible = true;
    Imgkytkinb.visible = true;
    // Draws for the next offer resume here. itemactive has to be 0 by now, or Tmr5_Timer would
    // return without drawing.
    Tmr5.enabled = true;
}

}  // namespace spookwick
