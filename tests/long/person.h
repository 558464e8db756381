#pragma once
// A person at the game: looks at the window and decides the next click, key or wait, the way a
// player would. Each game gets a style: some players only wander, most fetch every offered object
// from the centre spot, some also walk onto a switch to light the Spot light; now and then a
// player pauses, for a moment or for minutes, leaves the window waiting before Start or after game
// over, or quits.
//
// Everything the person decides comes from its own seeded generator and from what the window
// shows, so a seed gives the same events for the same game, and the events alone, written down,
// replay the game.

#include "tools/steering.h"
#include <cstdint>
#include <string>
#include <string_view>

#include "core/frmhw.h"
#include "board/board.h"
#include "vocab/random_source.h"

namespace spookwick::longplay {

enum class Kind : std::uint8_t { Key, Start, Quit, NewGame, Wait };

struct Event {
    Kind kind = Kind::Wait;
    int value = 0;  // the key code, or the wait in ms
};

// One line of a script: "key 39", "start", "quit", "new", "wait 300".
std::string toText(const Event& e);
bool fromText(std::string_view line, Event& e);

// Delivers a click or a key. A wait is the caller's to deliver, tick by tick.
void deliver(Frmhw& frm, const Event& e);

using testkit::keyTowards;

class Person {
public:
    explicit Person(std::uint64_t seed) : random_(seed) {}
    Event next(const Frmhw& frm);

private:
    enum class Style { Wander, Fetch, FetchAndSwitch };

    int pick(int n) { return static_cast<int>(random_.nextBits() % static_cast<std::uint64_t>(n)); }
    int between(int lo, int hi) { return lo + pick(hi - lo + 1); }
    bool chance(int perMille) { return pick(1000) < perMille; }
    Event play(const Frmhw& frm);
    Event head(const Frmhw& frm, board::Point target);

    SeededRandom random_;
    Style style_ = Style::Fetch;
    bool waited_ = false;        // ready or game over: the pause before the click was taken
    bool resting_ = false;       // paused: the rest before F12 was taken
    bool homing_ = false;        // heading somewhere: the last event was a key, a short wait follows
    int switchPlan_ = -1;        // while no object is offered or in use: -1 undecided, 0 none, 1 or 2 a switch
};

}  // namespace spookwick::longplay
