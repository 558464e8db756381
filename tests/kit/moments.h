#pragma once
// Moments of a game that the tests and benchmarks put the model in, each reached from a fresh game
// as a player reaches it. Header only, so that a benchmark needs no more of the kit than its
// include folder.

#include <algorithm>
#include <cstdlib>
#include <iterator>
#include <string_view>

#include "core/frmhw.h"
#include "vocab/key_codes.h"

namespace spookwick::testkit {

// Start clicked and the 3-2-1 countdown run to its end (three ticks of the countdown timer): play
// begins, the boy stands on the start spot and the keys reach the game.
inline void startAndCountDown(Frmhw& frm) {
    frm.Cmdstart_Click();
    frm.advance(3000);
}

// Start, the countdown, one step left: play runs, not paused.
inline void toPlay(Frmhw& frm) {
    startAndCountDown(frm);
    frm.Pic1_KeyDown(key::left, 0);
    frm.advance(600);
}

// The six moments of a game's life that the window tests visit, in the order a game meets them.
struct Moment {
    const char* name;
    void (*reach)(Frmhw&);
    bool pauses;  // F12 would pause now: only play that is not paused
};

inline constexpr Moment kMoments[] = {
    {"title", [](Frmhw&) {}, false},
    {"countdown",
     [](Frmhw& f) {
         f.Cmdstart_Click();
         f.advance(1500);
     },
     false},
    {"play", toPlay, true},
    {"paused",
     [](Frmhw& f) {
         toPlay(f);
         f.Pic1_KeyDown(key::f12, 0);
     },
     false},
    {"death",
     [](Frmhw& f) {
         toPlay(f);
         f.pelaajakuolema();
         f.advance(300);
     },
     false},
    {"game over",
     [](Frmhw& f) {
         toPlay(f);
         f.Cmdquit_Click();
     },
     false},
};

// The moment of that name in kMoments; a name not there is a fault in the test, which stops.
inline const Moment& momentNamed(std::string_view name) {
    const Moment* m = std::find_if(std::begin(kMoments), std::end(kMoments),
                                   [&](const Moment& x) { return x.name == name; });
    if (m == std::end(kMoments)) std::abort();
    return *m;
}

}  // namespace spookwick::testkit
