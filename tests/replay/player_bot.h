#pragma once
// A scripted player for recording sessions. It looks at the game a few times a second, as a person
// glances at the screen, and acts on what it sees: clicks Start and New game after a moment, steers
// the boy along the corridors towards candies, away from the monsters in his way, to the centre
// spot when an object is offered and now and then to a switch for the Spot light, pauses with F12
// for a few seconds, makes the odd wrong key, and now and then quits a game (in the countdown, in
// play or while paused). Its choices come from its own seeded stream, apart from the game's.

#include <cstdint>
#include <optional>

#include "core/frmhw.h"
#include "replay/replay_file.h"
#include "vocab/random_source.h"

namespace spookwick::replay {

class PlayerBot {
public:
    explicit PlayerBot(std::uint64_t seed);

    // When the player looks at the game next (absolute virtual ms, after the last look).
    std::int64_t nextLook() const { return nextLook_; }

    // The player looks at the game at frm.now() and maybe does something; the caller delivers it.
    std::optional<Event> look(const Frmhw& frm);

private:
    enum class Quit : std::uint8_t { Never, InCountdown, InPlay, WhilePaused };

    int pick(int n);                 // 0..n-1
    int between(int lo, int hi);     // lo..hi
    bool chance(int percent);
    std::optional<Event> press(const Frmhw& frm, int code);
    std::optional<Event> click(const Frmhw& frm, Event::Kind kind);
    std::optional<Event> play(const Frmhw& frm);
    int steer(const Frmhw& frm);     // the arrow key that serves the current aim, or 0

    SeededRandom random_;
    std::int64_t nextLook_ = 0;
    std::int64_t actAt_ = -1;        // a click or a resume waits for its moment
    int lastState_ = -1;
    // This game's plans.
    Quit quit_ = Quit::Never;
    std::int64_t quitAt_ = 0;
    std::int64_t gameStart_ = 0;
    std::int64_t nextPause_ = 0;
    // Aims, reviewed as the game goes.
    bool chaseOffer_ = false;
    bool offerSeen_ = false;
    bool wantSpot_ = false;
    int spotSwitch_ = 0;             // 0 the left switch, 1 the right one
    std::int64_t reviewAims_ = 0;
};

}  // namespace spookwick::replay
