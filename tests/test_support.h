#pragma once
// Helpers that put a game into a situation, with virtual time and a scripted random source.

#include <deque>
#include <initializer_list>

#include "core/frmhw.h"

namespace spookwick::testing {

// Hands out the values it was given, in order, then `fallback` for ever.
class ScriptedRandom final : public RandomSource {
public:
    double fallback = 0.0;
    std::deque<double> values;
    int draws = 0;

    void push(std::initializer_list<double> v) { values.insert(values.end(), v); }
    double next() override {
        ++draws;
        if (values.empty()) return fallback;
        const double v = values.front();
        values.pop_front();
        return v;
    }
};

// A model whose noise timer is off, so every draw the test scripts reaches the rule that asks.
struct Game {
    ScriptedRandom random;
    Frmhw frm{random};

    Game() { frm.Tmr1.enabled = false; }

    // Start and run the countdown: play begins, the boy stands on the start spot.
    Game& started() {
        frm.Cmdstart_Click();
        frm.advance(3000);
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
        frm.gs.entalive[m] = 1;
        frm.gs.entx[m] = static_cast<std::int16_t>(x);
        frm.gs.enty[m] = static_cast<std::int16_t>(y);
        Sprite* s[] = {&frm.Imgvih1, &frm.Imgvih2, &frm.Imgvih3, &frm.Imgvih4};
        s[m]->left = x;
        s[m]->top = y;
        frm.gs.outcount = static_cast<std::int16_t>(frm.gs.outcount + 1);
    }
    Sprite& monster(int m) {
        Sprite* s[] = {&frm.Imgvih1, &frm.Imgvih2, &frm.Imgvih3, &frm.Imgvih4};
        return *s[m];
    }
};

}  // namespace spookwick::testing
