// The pen: every 3 s one monster still inside is picked at random and walks out, up, sideways and
// up through the door, 60 twips a step, to the exit cell, where it starts roaming.

#include "core/frmhw.h"
#include "core/monsters.h"
#include "board/board.h"

namespace spookwick {

void Frmhw::Tmr7_Timer() {
    if (gs.outcount < 4) vihulostulo();
}

void Frmhw::Tmr8_Timer() {
    if (gs.exitwho == 1) vihulostulo1();
    if (gs.exitwho == 2) vihulostulo2();
    if (gs.exitwho == 3) vihulostulo3();
    if (gs.exitwho == 4) vihulostulo4();
}

void Frmhw::vihulostulo() {
    if (gs.exiting == 1) {
        Tmr8_Timer();
        return;
    }
    // The pick draws until it finds a monster that is not roaming. One always exists while fewer
    // than four are counted out; with all four roaming (a state built by hand) nothing is drawn.
    if (gs.entalive[0] == 1 && gs.entalive[1] == 1 && gs.entalive[2] == 1 && gs.entalive[3] == 1)
        return;
    const int m = pickFree(random, 4, [&](int who) { return gs.entalive[who] == 1; });
    gs.exitroll = static_cast<std::int16_t>(m + 1);
    gs.exitwho = gs.exitroll;
    gs.exiting = 1;
    gs.exitphase = 0;
    Tmr8.enabled = true;
}

void Frmhw::monsterWalkStep(int m) {
    const MonsterConstants& k = kMonsters[m];
    Sprite& s = this->*k.sprite;
    if (gs.exitphase == 2) {
        gs.enty[m] -= 60;
        s.top -= 60;
        if (s.top == board::kExitCell.y) {
            gs.exitphase = 3;
            gs.exitwho = 5;
            gs.exiting = 0;
            gs.entalive[m] = 1;
            gs.outcount += 1;
            gs.entx[m] = static_cast<std::int16_t>(board::kExitCell.x);
            gs.enty[m] = static_cast<std::int16_t>(board::kExitCell.y);
            gs.entspeed[m] = ladderStep(m, gs.score);
        }
    } else if (gs.exitphase == 1) {
        gs.entx[m] += k.sideways;
        s.left += k.sideways;
        if (s.left == board::kPenDoor.x) gs.exitphase = 2;
    } else if (gs.exitphase == 0) {
        gs.enty[m] -= 60;
        s.top -= 60;
        if (s.top == board::kPenDoor.y) gs.exitphase = 1;
    }
}

void Frmhw::vihulostulo1() { monsterWalkStep(0); }
void Frmhw::vihulostulo2() { monsterWalkStep(1); }
void Frmhw::vihulostulo3() { monsterWalkStep(2); }
void Frmhw::vihulostulo4() { monsterWalkStep(3); }

}  // namespace spookwick
