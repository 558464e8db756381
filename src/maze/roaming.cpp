// Monsters and the mover roam blindly: a random open direction at every junction, straight on
// between them. The Spot light's zones, the slow-down counters and the speeds on candy places.

#include "core/effects.h"
#include "core/frmhw.h"
#include "core/monsters.h"
#include "board/board.h"

namespace spookwick {

namespace {

// The Spot light hits a monster under the beams of either switch: on the row two cells below the
// switches, where the fans hang, less than 720 twips to either side of a switch's column; or in a
// switch's column itself 120 twips above that row.
constexpr board::Point kLeft = board::kLeftSwitch, kRight = board::kRightSwitch;
static_assert(kLeft.y == kRight.y, "the switches stand on one row");
constexpr int kBeamRow = kLeft.y + 2 * board::kCell;
constexpr int kBeamReach = 720;

bool inSpotlightZone(int x, int y) {
    if (y == kBeamRow - 120 && (x == kLeft.x || x == kRight.x)) return true;
    return y == kBeamRow && ((kLeft.x - kBeamReach < x && x < kLeft.x + kBeamReach) ||
                             (kRight.x - kBeamReach < x && x < kRight.x + kBeamReach));
}

}  // namespace

// Every entity in turn: a turn at a junction, the Spot light's pass, the step. The pass runs at
// each of the eleven turns, so a monster that steps into a zone is caught in the same tick.
void Frmhw::vliike() {
    for (int e = 0; e <= 10; ++e) {
        if (gs.entalive[e] == 1) turnAtJunction(e);
        if (gs.itemno == kSpotLight) spotlightPass();
        if (gs.entalive[e] == 1) stepOn(e);
    }
    showRoamers();
    setRoamingSpeeds();
}

void Frmhw::turnAtJunction(int e) {
    const std::uint8_t open = board::junctionAt(gs.entx[e], gs.enty[e]);
    if (open == 0) return;
    int codes[4];
    int n = 0;
    for (int code = 1; code <= 4; ++code)
        if (open & board::dirBit(code)) codes[n++] = code;
    gs.entdir[e] = static_cast<std::int16_t>(codes[draw(random, n)]);
}

void Frmhw::spotlightPass() {
    for (int m = 0; m < 4; ++m) {
        if (gs.entalive[m] != 1 || !inSpotlightZone(gs.entx[m], gs.enty[m])) continue;
        switch (effectOf(kSpotLight, m + 1)) {
            case Effect::Slow:  // unlike a mover's, at once
                gs.entspeed[m] = 30;
                gs.slowtick[m] = 1;
                break;
            case Effect::Weaken: monsterWeaken(m); break;
            case Effect::Kill: monsterDeath(m); break;
            case Effect::KillWhenWeak:
                if (Line5[m].visible) monsterDeath(m);
                break;
            case Effect::Faster:
            case Effect::None: break;
        }
    }
}

void Frmhw::stepOn(int e) {
    const std::int16_t step = gs.entspeed[e];
    switch (gs.entdir[e]) {
        case 1: gs.entx[e] += step; break;
        case 2: gs.enty[e] += step; break;
        case 3: gs.entx[e] -= step; break;
        case 4: gs.enty[e] -= step; break;
        default: break;
    }
}

void Frmhw::showRoamers() {
    for (int m = 0; m < 4; ++m) {
        Sprite& s = this->*kMonsters[m].sprite;
        s.left = gs.entx[m];
        s.top = gs.enty[m];
    }
    for (int k = 4; k <= 10; ++k) {
        if (gs.entalive[k] == 1) {
            Imgmover.left = gs.entx[k];
            Imgmover.top = gs.enty[k];
        }
    }
}

void Frmhw::setRoamingSpeeds() {
    for (int m = 0; m < 4; ++m)
        if (gs.slowtick[m] < 1001) ++gs.slowtick[m];
    for (int m = 0; m < 4; ++m) {
        const Sprite& s = this->*kMonsters[m].sprite;
        if (board::candyAt(s.left, s.top) < 0) continue;
        if (gs.slowtick[m] > 1000) gs.entspeed[m] = ladderStep(m, gs.score);
        if (gs.slowtick[m] < 999) gs.entspeed[m] = 30;
    }
}

}  // namespace spookwick
