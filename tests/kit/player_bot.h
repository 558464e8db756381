#pragma once
// The test kit's player: looks at the window and decides the next click, key or wait, the way a
// person would. The soak, the long play, the fuzzer's seed corpus and the replay recorder all play
// with it, each with its own temperament: how often the player looks, pauses, quits, slips on the
// keys, fetches offered objects or lights the Spot light, and how well he keeps out of the
// monsters' way.
//
// In play the player aims at the offered object, a switch, or the nearest candy, and walks there
// by the corridors where no monster can be before him: for every cell, the earliest tick a monster
// could reach it (along its corridor to the next junction, then any way, at its step) against the
// tick he would be there. When no aim can be reached that way he makes for the cell he can keep
// longest ahead of them.
//
// Everything the player decides comes from its own seeded generator and from what the window
// shows, so a seed gives the same actions for the same game, and the actions alone, written down,
// replay the game.

#include <cstdint>
#include <string>
#include <string_view>

#include "core/frmhw.h"
#include "kit/invariants.h"
#include "vocab/random_source.h"

namespace spookwick::testkit {

struct Action {
    enum class Kind : std::uint8_t { Wait, Key, Start, Quit, NewGame };
    Kind kind = Kind::Wait;
    int value = 0;  // the key code, or the wait in ms
};

// One line of a script: "key 39", "start", "quit", "new", "wait 300".
std::string toText(const Action& a);
bool fromText(std::string_view line, Action& a);

// Delivers a click or a key. A wait is the caller's to deliver (tick by tick, or at once).
void deliver(Frmhw& frm, const Action& a);

struct Temperament {
    int lookMin = 60, lookMax = 900;        // ms between two looks in play
    int glancePerMille = 150;               // a look after 0.9-4 s instead
    int idleMin = 200, idleMax = 5'000;     // ms before Start or New game
    int longIdlePerMille = 50;              // 20-90 s instead
    int pausePerMille = 2;                  // F12 at a look in play
    int restMin = 1'000, restMax = 15'000;  // ms paused
    int longRestPerMille = 150;             // 30-120 s instead
    int quitPerMille = 1;                   // Quit at a look in play
    int quitInCountdownPerMille = 4;        // at a look in the countdown
    int quitWhilePausedPerMille = 20;       // instead of resuming
    int earlyKeyPerMille = 100;             // a key in the countdown (ignored there)
    int strayKeyPerMille = 5;               // any key at a look in play
    int wanderPerMille = 450;               // a random arrow instead of the aim, when not fetching
    int wanderer = 100;                     // per mille of games in which he never fetches
    int switcher = 300;         // per mille of games in which he also lights the Spot light
    int spotAimPerMille = 250;  // such a game: heads for a switch while nothing is offered
    int maxGameMs = 0;          // then Quit (0: no limit)
    int waryPerMille = 0;       // looks at the monsters before choosing his way

    static Temperament person();    // ordinary play: the long play, the fuzz corpus, the recorder
    static Temperament restless();  // the soak: hammering keys, pausing and quitting a lot
    static Temperament skilled();   // long games and high scores: careful and attentive
};

class PlayerBot {
public:
    explicit PlayerBot(std::uint64_t seed, const Temperament& temperament = Temperament::person());
    Action next(const Frmhw& frm);

private:
    enum class Style { Wander, Fetch, FetchAndSwitch };

    int pick(int n) { return static_cast<int>(random_.nextBits() % static_cast<std::uint64_t>(n)); }
    int between(int lo, int hi) { return lo + pick(hi - lo + 1); }
    bool chance(int perMille) { return pick(1000) < perMille; }
    // A wait of min..max ms, or now and then (longPerMille) a long one of longMin..longMax.
    Action waitAWhile(int longPerMille, int longMin, int longMax, int min, int max);
    Action play(const Frmhw& frm);
    Action look(const Frmhw& frm);           // the wait until the next look in play
    int steer(const Frmhw& frm, bool wary);  // the arrow key that serves the aim, or 0

    Temperament t_;
    SeededRandom random_;
    Style style_ = Style::Fetch;
    bool waited_ = false;   // ready or game over: the pause before the click was taken
    bool resting_ = false;  // paused: the rest before F12 was taken
    int switchPlan_ =
        -1;  // while no object is offered or in use: -1 undecided, 0 none, 1 or 2 a switch
    std::int64_t gameStart_ = 0;
};

}  // namespace spookwick::testkit
