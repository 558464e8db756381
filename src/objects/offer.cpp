// The offer loop: wait for two equal draws, show a random object on the centre spot 10 s later,
// withdraw it 10 s after that unless the boy took it.

#include "core/frmhw.h"
#include "core/monsters.h"
#include "board/board.h"

namespace spookwick {

void Frmhw::Tmr5_Timer() {
    if (gs.itemactive != 0) return;
    gs.roll15a = draw(random, 15);
    gs.roll15b = static_cast<std::int16_t>(draw(random, 15));
    if (gs.roll15a == gs.roll15b) {
        Tmr5.enabled = false;
        Tmr4.enabled = true;
    }
}

void Frmhw::Tmr4_Timer() {
    gs.itemroll = draw(random, 8) + 1;
    gs.itemno = static_cast<std::int16_t>(gs.itemroll);
    Imgesine.picture = (this->*kObjectPictures[gs.itemno - 1]).picture;
    Imgesine.visible = true;
    Tmr4.enabled = false;
    Tmr6.enabled = true;
}

void Frmhw::Tmr6_Timer() {
    for (Line& bar : Linetime) {
        bar.x2 = board::kBarFull;
        bar.visible = false;
    }
    Imgesine.visible = false;
    gs.itemno = 0;
    gs.itemactive = 0;
    Imgkytkina.picture = Imgkytkin1.picture;
    Imgkytkinb.picture = Imgkytkin1.picture;
    Tmr6.enabled = false;
    Tmr5.enabled = true;
}

}  // namespace spookwick
