#pragma once
// Helpers that put a game into a situation, with virtual time and a scripted random source.

#include <deque>
#include <initializer_list>
#include <string>
#include <vector>

#include "core/frmhw.h"
#include "core/monsters.h"
#include "kit/invariants.h"
#include "kit/state_hash.h"
#include "kit/moments.h"

namespace spookwick::testing {

// A place as "(x, y)", for comparisons whose failure names both coordinates.
inline std::string at(int x, int y) {
    return "(" + std::to_string(x) + ", " + std::to_string(y) + ")";
}

// Hands out the values it was given, in order, then `fallback` for ever, or, when `cycle` is set,
// its values over and over.
class ScriptedRandom final : public RandomSource {
public:
    double fallback = 0.0;
    std::deque<double> values;
    std::vector<double> cycle;
    int draws = 0;

    void push(std::initializer_list<double> v) { values.insert(values.end(), v); }
    double next() override {
        ++draws;
        if (values.empty()) return cycle.empty() ? fallback : cycle[cycled_++ % cycle.size()];
        const double v = values.front();
        values.pop_front();
        return v;
    }

private:
    std::size_t cycled_ = 0;
};

// A model whose noise timer is off, so every draw the test scripts reaches the rule that asks.
struct Game {
    ScriptedRandom random;
    Frmhw frm{random};

    Game() { frm.Tmr1.enabled = false; }

    // Start and run the countdown: play begins, the boy stands on the start spot.
    Game& started() {
        testkit::startAndCountDown(frm);
        return *this;
    }
    // Stop everything that would interfere with a test of the boy alone.
    Game& quiet() {
        frm.Tmr5.enabled = false;
        frm.Tmr7.enabled = false;
        return *this;
    }
    void ticks(int n) {
        for (int i = 0; i < n; ++i) frm.tarkliike1();
    }
    void player(int x, int y) {
        frm.Imgplayer.left = x;
        frm.Imgplayer.top = y;
    }
    // Put monster m (0..3) out on the board at (x, y), roaming.
    void monsterOut(int m, int x, int y) {
        monsterAt(m, x, y);
        frm.gs.outcount = static_cast<std::int16_t>(frm.gs.outcount + 1);
    }
    // Monster m (0..3) on the board at (x, y) but not counted out: nothing roams while outcount
    // stays 0.
    void monsterAt(int m, int x, int y) {
        frm.gs.entalive[m] = 1;
        frm.gs.entx[m] = static_cast<std::int16_t>(x);
        frm.gs.enty[m] = static_cast<std::int16_t>(y);
        monster(m).left = x;
        monster(m).top = y;
    }
    // The game tick switched off and on again: its next tick is 30 ms from now.
    void tickIn30() {
        frm.Tmr3.enabled = false;
        frm.advance(0);
        frm.Tmr3.enabled = true;
    }
    Sprite& monster(int m) { return frm.*kMonsters[static_cast<std::size_t>(m)].sprite; }
};

// A game in play with the offer and the pen release switched off: for a test that sets the boy,
// the monsters or an object up by hand.
struct QuietGame : Game {
    QuietGame() { started().quiet(); }
};

}  // namespace spookwick::testing

// ---- Helpers for the monster, object and soak tests ----------------------------------------

#include <array>
#include <cstdint>

namespace spookwick::testing {

// The legend picture of object k (1..8): the picture its offer and its mover show.
inline const Picture& objectPicture(const Frmhw& f, int k) {
    return (f.*kObjectPictures[static_cast<std::size_t>(k - 1)]).picture;
}

// Pictures of monster m (0..3): its normal look and its two death pictures.
struct MonsterLooks {
    const Picture& normal;
    const Picture& dying1;
    const Picture& dying2;
};
inline MonsterLooks monsterLooks(const Frmhw& f, int m) {
    const MonsterConstants& k = kMonsters[static_cast<std::size_t>(m)];
    return {(f.*k.normal).picture, (f.*k.dying1).picture, (f.*k.dying2).picture};
}

inline const Sprite& monsterSprite(const Frmhw& f, int m) {
    return f.*kMonsters[static_cast<std::size_t>(m)].sprite;
}

inline Timer& monsterDeathTimer(Frmhw& f, int m) {
    return f.*kMonsters[static_cast<std::size_t>(m)].deathTimer;
}

// The per-monster routines by monster number 1..4, through their own names.
using Routine = void (Frmhw::*)();
inline constexpr std::array<Routine, 4> kKillRoutines{
    &Frmhw::viholliskuolema1, &Frmhw::viholliskuolema2, &Frmhw::viholliskuolema3,
    &Frmhw::viholliskuolema4};
inline constexpr std::array<Routine, 4> kWeakenRoutines{
    &Frmhw::vihollinenheikoksi1, &Frmhw::vihollinenheikoksi2, &Frmhw::vihollinenheikoksi3,
    &Frmhw::vihollinenheikoksi4};
inline void killMonster(Frmhw& f, int monster) {
    (f.*kKillRoutines[static_cast<std::size_t>(monster - 1)])();
}
inline void weakenMonster(Frmhw& f, int monster) {
    (f.*kWeakenRoutines[static_cast<std::size_t>(monster - 1)])();
}

using testkit::visibleCandies;

// Object k (1..8) shown on the centre spot, as the offer loop's show tick leaves it.
inline void offer(Frmhw& f, int k) {
    f.gs.itemno = static_cast<std::int16_t>(k);
    f.Imgesine.picture = objectPicture(f, k);
    f.Imgesine.visible = true;
    f.Tmr5.enabled = false;
    f.Tmr4.enabled = false;
    f.Tmr6.enabled = true;
}

// A mover on the board at (x, y) showing `picture`, visible, without any object in use.
inline void moverAt(Frmhw& f, const Picture& picture, int x, int y) {
    f.Imgmover.picture = picture;
    f.Imgmover.left = x;
    f.Imgmover.top = y;
    f.Imgmover.visible = true;
}

// The fields two game states differ in, walked from the registry: "" when they are the same.
using testkit::stateDifference;

}  // namespace spookwick::testing
