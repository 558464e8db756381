// A game's life around the play: Start and the countdown, pause, Quit, game over and New game.

#include <limits>

#include "core/frmhw.h"
#include "core/monsters.h"
#include "board/board.h"

namespace spookwick {

namespace {
// Every timer but the noise timer, in pause-mask order: slots 1.. of the timer table.
constexpr int kPausableTimers = Scheduler::kTimers - 1;
static_assert(Scheduler::kNoise == 0, "the pause mask starts after the noise timer's slot");
}  // namespace

void Frmhw::Form_Load() { BackColor = colour::black; }

void Frmhw::moveToPenSpot(int monster) {
    const board::Point spot = board::kPenSpots[static_cast<std::size_t>(monster)];
    gs.entx[monster] = static_cast<std::int16_t>(spot.x);
    gs.enty[monster] = static_cast<std::int16_t>(spot.y);
    (this->*kMonsters[monster].sprite).left = spot.x;
    (this->*kMonsters[monster].sprite).top = spot.y;
}

void Frmhw::Cmdstart_Click() {
    noteTimers();
    if (!Cmdstart.visible) return;  // a hidden button cannot be clicked
    Cmdstart.visible = false;
    gs.playerx = board::kPlayerStart.x;
    gs.playery = static_cast<std::int16_t>(board::kPlayerStart.y);
    Imgplayer.left = gs.playerx;
    Imgplayer.top = gs.playery;
    for (int m = 0; m < 4; ++m) moveToPenSpot(m);
    gs.pdir = 0;
    gs.outcount = 0;
    gs.slowtick.fill(1001);
    Lblready.caption = "3";
    Lblready.visible = true;
    Lblpause.visible = true;
    Cmdquit.visible = true;
    Tmr2.enabled = true;
    // Start switches nothing off, so this last look changes nothing today; it stays so that every
    // click and key ends with one, and a timer Start may one day switch off is known to be off.
    noteTimers();
}

void Frmhw::Tmr2_Timer() {
    if (Lblready.caption == "1") {
        Lblready.visible = false;
        Tmr2.enabled = false;
        Tmr3.enabled = true;
        Tmr5.enabled = true;
        Tmr7.enabled = true;
        Pic1.enabled = true;
        for (Sprite& candy : Imgcandy) candy.visible = true;
        Imgplayer.picture = Imgpelaaja1.picture;
        Imgplayer.visible = true;
        for (const MonsterConstants& k : kMonsters) {
            (this->*k.sprite).picture = (this->*k.normal).picture;
            (this->*k.sprite).visible = true;
        }
    }
    if (Lblready.caption == "2") {
        Lblready.caption = "1";
        Lblready.visible = true;
    }
    if (Lblready.caption == "3") {
        Lblready.caption = "2";
        Lblready.visible = true;
    }
    gs.gamestarted = 1;
    gs.score = 0;
    gs.lives = 3;
    gs.candycount = board::kCandies;
    gs.outcount = 0;
    showScore();
    Lblscore1.visible = true;
    Lblscore2.visible = true;
    Lbllives2.caption = numberCaption(gs.lives);
    Lbllives1.visible = true;
    Lbllives2.visible = true;
    gs.itemtime.fill(30);
    gs.canright = gs.candown = gs.canleft = 1;
    gs.canup = 1;
    gs.entspeed = {30, 60, 60, 120, 60, 60, 60, 60, 60, 60, 120, 60};
    gs.pdir = 0;
    gs.pwant = 0;
    for (int m = 0; m < 4; ++m) gs.entdir[m] = 4;
}

void Frmhw::Cmdquit_Click() {
    noteTimers();
    if (!Cmdquit.visible) return;
    Lblready.visible = false;
    Lblpause.visible = false;
    Lblpause2.visible = false;
    Cmdquit.visible = false;
    Cmdnew.visible = true;
    uusipeli();
    noteTimers();
}

void Frmhw::uusipeli() {
    for (int slot = 1; slot <= kPausableTimers; ++slot) timerAt(slot).enabled = false;
    Pic1.enabled = false;
    gs.pausemask.fill(0);
    Lblgameover.visible = true;
    Lblpause.visible = false;
    Cmdquit.visible = false;
    Cmdnew.visible = true;
    // The hi-score field holds 16 bits; a best score beyond it is kept wide and shown in full, and
    // the field stays at its largest value.
    constexpr std::int32_t kFieldMax = std::numeric_limits<std::int16_t>::max();
    const std::int32_t best =
        gs.hiscore < kFieldMax ? gs.hiscore : std::max(kFieldMax, hiscoreWide);
    if (gs.score > best) {
        hiscoreWide = gs.score;
        gs.hiscore = static_cast<std::int16_t>(std::min(gs.score, kFieldMax));
        Lblhigh2.caption = numberCaption(gs.score);
        Lblhigh1.visible = true;
        Lblhigh2.visible = true;
    }
}

void Frmhw::Cmdnew_Click() {
    noteTimers();
    if (!Cmdnew.visible) return;
    Cmdnew.visible = false;
    Lblgameover.visible = false;
    Lblready.caption = "3";
    Imgesine.visible = false;
    gs.playerx = board::kPlayerStart.x;
    gs.playery = static_cast<std::int16_t>(board::kPlayerStart.y);
    Imgplayer.left = gs.playerx;
    Imgplayer.top = gs.playery;
    Imgplayer.picture = Imgpelaaja1.picture;
    Imgplayer.visible = true;
    for (int m = 0; m < 4; ++m) moveToPenSpot(m);
    gs.pdir = 0;
    gs.exiting = 0;
    gs.exitwho = 0;
    gs.itemno = 0;
    gs.itemactive = 0;
    for (int m = 0; m < 4; ++m) {
        gs.entalive[m] = 0;
        Line5[m].visible = false;
    }
    for (int e = 4; e <= 10; ++e) gs.entalive[e] = 0;
    gs.deathstep.fill(0);
    for (Line& bar : Linetime) bar.visible = false;
    for (Line& beam : Line2) beam.visible = false;
    Imgkytkina.picture = Imgkytkin1.picture;
    Imgkytkinb.picture = Imgkytkin1.picture;
    Imgkytkina.visible = true;
    Imgkytkinb.visible = true;
    for (const MonsterConstants& k : kMonsters) {
        (this->*k.sprite).picture = (this->*k.normal).picture;
        (this->*k.sprite).visible = true;
    }
    gs.score = 0;
    gs.lives = 3;
    Lblscore2.caption = " 0";
    Lbllives2.caption = " 3";
    for (Sprite& candy : Imgcandy) candy.visible = true;
    Imgmover.visible = false;
    Cmdstart.visible = true;
    // New game switches no timer at all (game over stopped them), so this last look changes
    // nothing today; it stays so that every click and key ends with one, as Quit's and a key's must.
    noteTimers();
}

void Frmhw::paussi() {
    if (gs.gamestarted == 1) {
        for (int k = 0; k < kPausableTimers; ++k) {
            Timer& t = timerAt(k + 1);
            if (t.enabled) {
                gs.pausemask[k] = 1;
                t.enabled = false;
            }
        }
        gs.gamestarted = 0;
        Lblpause2.visible = true;
    } else {
        for (int k = 0; k < kPausableTimers; ++k) {
            if (gs.pausemask[k] == 1) {
                gs.pausemask[k] = 0;
                timerAt(k + 1).enabled = true;
            }
        }
        gs.gamestarted = 1;
        Lblpause2.visible = false;
    }
}

}  // namespace spookwick
