#pragma once
// Playing a script against the model: the step that stops right after every game tick, the
// recording of a session and the replay of a recorded one.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "core/frmhw.h"
#include "core/timer_table.h"
#include "replay/coverage.h"
#include "replay/replay_file.h"
#include "kit/player_bot.h"
#include "vocab/random_source.h"

namespace spookwick::replay {

// A game and the seeded source it draws from.
struct SeededGame {
    explicit SeededGame(std::uint64_t seed) : random(seed), frm(random) {}
    SeededRandom random;
    Frmhw frm;
};

inline constexpr int kGameTickSlot = slotOf(&Frmhw::Tmr3);

// The next tick of any timer but the noise timer, due at or before `until`: when it is (-1 when
// there is none) and whether the game tick (Tmr3) is among the ticks of that millisecond, as the
// next advance() would see the timers; the game is not touched.
struct NextStop {
    std::int64_t at = -1;
    bool gameTick = false;
};
NextStop nextStop(const Frmhw& frm, std::int64_t until);

// Moves the clock of `frm` to `until` (absolute virtual ms), calling onTick() right after each game
// tick, once the ticks of the other timers due in the same millisecond have run too and before
// anything of a later millisecond.
//
// How it stays exact: between two ticks of timers other than the noise timer only the noise timer
// runs, and it changes nothing but the random stream, so whether and when Tmr3 ticks can only
// change at such a tick (the countdown's last tick switches Tmr3 on, the end of the boy's death
// may end the game and switch it off). The step therefore goes from one of those ticks to the
// next. When the next one includes Tmr3's, it advances to the millisecond before and then that
// one millisecond; in it only Tmr1 and Tmr2 run before Tmr3, and neither stops it.
template <typename OnTick>
void advanceTo(Frmhw& frm, std::int64_t until, OnTick&& onTick) {
    for (;;) {
        const std::int64_t now = frm.now();
        const NextStop stop = nextStop(frm, until);
        if (stop.at < 0) {
            frm.advance(static_cast<int>(until - now));
            return;
        }
        if (!stop.gameTick) {
            frm.advance(static_cast<int>(stop.at - now));
            continue;
        }
        if (stop.at - 1 > now) frm.advance(static_cast<int>(stop.at - 1 - now));
        frm.advance(1);
        onTick();
    }
}

// The replay event of a player's click or key (End for a wait).
Event::Kind eventKind(testkit::Action::Kind kind);

// Delivers a key or a click; End does nothing.
void apply(Frmhw& frm, const Event& event);

// The names visitFields gives, in its order.
std::vector<std::string> fieldNames(const Frmhw& frm);
std::vector<std::uint64_t> fieldHashes(const Frmhw& frm);

// --- Recording ---------------------------------------------------------------------------------

struct Recording {
    ReplayFile file;
    Coverage coverage;
};

// A seeded session of `minutes` simulated minutes, played by the test kit's player bot with an
// ordinary player's temperament, or with a skilled one's (long games, high scores).
Recording record(std::uint64_t seed, int minutes, bool skilled = false);

// --- Replay ------------------------------------------------------------------------------------

struct ReplayOptions {
    // Called right after each game tick, before its hash is taken (tests use it to plant a fault).
    std::function<void(Frmhw&, std::int64_t tick)> afterTick;
    bool hashes = true;  // compare the tick hashes and checkpoints; off, only coverage is gathered
};

struct ReplayResult {
    bool matches = true;
    std::int64_t ticks = 0;         // game ticks played
    std::int64_t firstBadTick = 0;  // 1-based; 0 while everything matched
    std::int64_t firstBadTime = 0;  // virtual ms of that tick
    std::string checkpoint;         // "@1500" or "@end": where the fields were compared
    std::vector<std::string> differingFields;
    std::string problem;  // what went wrong, one paragraph
    Coverage coverage;
};

// Plays the file's script on a fresh session with the file's seed, comparing every tick. Stops at
// the checkpoint at or after the first tick that differs.
ReplayResult replay(const ReplayFile& file, const ReplayOptions& options = {});

}  // namespace spookwick::replay
