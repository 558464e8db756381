#pragma once
// The rules that tie the game state and the display together and hold between any two events: after
// every click, key and timer tick, whatever came before. Soak, fuzzing and long play check them.
//
// A few rules hold only from the end of a game's countdown until the next New game (the candy count
// is set by the countdown but the candies are shown only at its end), so the checker remembers
// whether play began in the current game. Call check() after every event of a game, from the
// moment the model is built, so that it sees each game's ready state, countdown and play.

#include <cstdint>
#include <string>
#include <vector>

#include "core/frmhw.h"

namespace spookwick::testkit {

// Where a game stands in its life.
enum class Phase { Ready, Countdown, Playing, Paused, Dying, GameOver };
inline constexpr int kPhases = 6;

Phase phaseOf(const Frmhw& frm);
const char* phaseName(Phase phase);

class InvariantChecker {
public:
    // `noise`: the noise timer Tmr1 runs, as in the game. A driver that switches it off for speed
    // (it only draws from the random source) says false.
    explicit InvariantChecker(bool noise = true) : noise_(noise) {}

    // Every broken rule, one plain sentence each; empty when all hold.
    std::vector<std::string> check(const Frmhw& frm);

    // The countdown of the current game has ended (and no New game since).
    bool playBegan() const { return playBegan_; }

private:
    bool noise_;
    bool playBegan_ = false;
    std::int32_t lastScore_ = 0;
};

// How many candies the board shows.
int visibleCandies(const Frmhw& frm);

// The broken rules as one line, "; " between them.
std::string joined(const std::vector<std::string>& broken);

// Moves the game's clock on by `ms`, stopping after each tick that can change what is seen (every
// timer but the noise timer and the offer trigger; ticks due together are delivered together) to
// call `step()`. Stops early, returning false, when step() returns false.
template <typename Step>
bool advanceTickByTick(Frmhw& frm, std::int64_t ms, Step&& step) {
    const std::int64_t end = frm.now() + (ms > 0 ? ms : 0);
    for (;;) {
        const std::int64_t next = frm.nextVisibleTick();
        if (next < 0 || next > end) break;
        frm.advance(static_cast<int>(next - frm.now()));
        if (!step()) return false;
    }
    frm.advance(static_cast<int>(end - frm.now()));
    return true;
}

}  // namespace spookwick::testkit
