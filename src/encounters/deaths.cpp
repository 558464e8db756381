// Deaths: a monster weakened or killed, its death animation and return to the pen; the boy caught,
// his death animation, his return to the start spot, and the end of the game with the last life.

#include "core/frmhw.h"
#include "core/monsters.h"
#include "board/board.h"

namespace spookwick {

// The visible line is itself the record of the weakness: tormaykset reads it for KillWhenWeak, and
// monsterDeath hides it again.
void Frmhw::monsterWeaken(int m) { Line5[m].visible = true; }

// Starts the animation that monsterDeathStep carries on at 500 ms a step: killed at t = 0, the
// monster shows its second dying picture at 500, is hidden and moved to the pen at 1000, and
// reappears with its normal picture at 1500.
void Frmhw::monsterDeath(int m) {
    const MonsterConstants& k = kMonsters[m];
    gs.entalive[m] = 0;
    (this->*k.sprite).picture = (this->*k.dying1).picture;
    gs.deathstep[m] = 1;
    gs.slowtick[m] = 1001;
    gs.score += k.points;
    showScore();
    Line5[m].visible = false;
    (this->*k.deathTimer).enabled = true;
}

void Frmhw::monsterDeathStep(int m) {
    const MonsterConstants& k = kMonsters[m];
    Sprite& s = this->*k.sprite;
    if (gs.deathstep[m] == 3) {
        s.picture = (this->*k.normal).picture;
        s.visible = true;
        (this->*k.deathTimer).enabled = false;
        // The monster counts as out until this last step, not just until its death. entalive stays
        // 0 here, so it still takes no part in collisions.
        gs.outcount -= 1;
    } else if (gs.deathstep[m] == 2) {
        s.visible = false;
        moveToPenSpot(m);
        gs.deathstep[m] = 3;
    } else if (gs.deathstep[m] == 1) {
        s.picture = (this->*k.dying2).picture;
        gs.deathstep[m] = 2;
    }
}

void Frmhw::vihollinenheikoksi1() { monsterWeaken(0); }
void Frmhw::vihollinenheikoksi2() { monsterWeaken(1); }
void Frmhw::vihollinenheikoksi3() { monsterWeaken(2); }
void Frmhw::vihollinenheikoksi4() { monsterWeaken(3); }
void Frmhw::viholliskuolema1() { monsterDeath(0); }
void Frmhw::viholliskuolema2() { monsterDeath(1); }
void Frmhw::viholliskuolema3() { monsterDeath(2); }
void Frmhw::viholliskuolema4() { monsterDeath(3); }
void Frmhw::Tmrkuolo1_Timer() { monsterDeathStep(0); }
void Frmhw::Tmrkuolo2_Timer() { monsterDeathStep(1); }
void Frmhw::Tmrkuolo3_Timer() { monsterDeathStep(2); }
void Frmhw::Tmrkuolo4_Timer() { monsterDeathStep(3); }

// The life is taken at once, but the end of the game waits for Tmrkuolo5_Timer to finish the
// animation. Pic1 stays disabled until then.
void Frmhw::pelaajakuolema() {
    Imgplayer.picture = Imgpelaaja2.picture;
    gs.pwant = 0;
    gs.pdir = 0;
    gs.deathstep[4] = 1;
    Pic1.enabled = false;
    gs.lives -= 1;
    Lbllives2.caption = numberCaption(gs.lives);
    Tmrkuolo5.enabled = true;
}

void Frmhw::Tmrkuolo5_Timer() {
    if (gs.deathstep[4] == 3) {
        Imgplayer.left = board::kPlayerStart.x;
        Imgplayer.top = board::kPlayerStart.y;
        // tormaykset catches the boy only under the picture of Imgpelaaja1, so with this different
        // one he cannot be caught until that picture is set again.
        Imgplayer.picture = Imgpelaaja4.picture;
        Imgplayer.visible = true;
        gs.deathstep[4] = 0;
    } else if (gs.deathstep[4] == 2) {
        Imgplayer.visible = false;
        gs.deathstep[4] = 3;
    } else if (gs.deathstep[4] == 1) {
        Imgplayer.picture = Imgpelaaja3.picture;
        gs.deathstep[4] = 2;
    }
    // Runs in the same tick as the last step. With lives left the timer is not switched off here,
    // so ticks between deaths come here too and merely enable Pic1 again.
    if (gs.deathstep[4] == 0) {
        if (gs.lives == 0) {
            // The last step has just shown the boy, so he is hidden again before the game ends.
            Imgplayer.visible = false;
            uusipeli();
        } else {
            Pic1.enabled = true;
        }
    }
}

}  // namespace spookwick
