#pragma once
// One game as a front-end plays it: the random source and the model, the wall-clock pacing, the
// display diff, the cues and the sounds picked for them, and the buttons. Both front-ends (the Qt
// window and the page's bindings) own one and do only their platform's work with its answers.
//
// A front-end hands every event on (a key, a click, its wake timer, the player looking away) with
// the real time of its monotonic clock, in ms since the session was made. The session brings the
// game up to that time, delivers the event and then does the work every event is followed by, in
// this order, leaving the answers in output():
//   1. the cues the event made, and the sounds to play for them (none while muted or without an
//      audio output);
//   2. the frame: the boxes whose pixels changed, or the whole board when the back colour did;
//   3. the buttons whose look changed, the shown ones before the hidden ones, so that a button
//      that loses the focus by hiding can hand it to one the same event has just shown;
//   4. the real ms until the next tick that can change the screen, when the front-end is to wake
//      and call wake(); -1: nothing is pending, sleep.
// The front-end plays the sounds, repaints the boxes, applies the button changes and arms its
// timer, in that order.
//
// With Clock::Manual the wall clock is ignored: the game moves only when its owner advances the
// model, and no wake is asked for. The window tests use it.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "core/frmhw.h"
#include "frontend/display_diff.h"
#include "frontend/game_clock.h"
#include "sound/cue_sounds.h"
#include "sound/cues.h"
#include "vocab/random_source.h"

namespace spookwick {

// The three push buttons, in the order of their answers: Start, Quit, New game.
enum class Command { Start = 0, Quit = 1, NewGame = 2 };
inline constexpr int kCommandCount = 3;

struct ButtonChange {
    Command which = Command::Start;
    bool visible = false;         // show it (true) or hide it
    bool captionChanged = false;  // the model's caption differs from the one last answered
};

// What the front-end is to do after an event, in this order.
struct SessionOutput {
    std::vector<CueSound> sounds;  // to play, in order
    std::vector<PixelBox> boxes;   // to repaint; with backChanged the whole client area instead
    bool backChanged = false;      // the back colour changed: the fixed picture is to be made again
    std::vector<ButtonChange> buttons;  // the shown ones first
    std::int64_t wakeDelay = -1;        // real ms from the event until wake() is due; -1: none
};

class GameSession {
public:
    enum class Clock {
        Live,    // the game follows the real times the front-end gives
        Manual,  // the game only moves when its owner advances model(); for tests
    };

    explicit GameSession(std::uint64_t seed, Clock clock = Clock::Live);
    GameSession(const GameSession&) = delete;
    GameSession& operator=(const GameSession&) = delete;

    // The game. After changing it directly, call refresh().
    Frmhw& model() { return frm_; }
    const Frmhw& model() const { return frm_; }
    // The display objects in drawing order, for painting.
    const DisplayParts& parts() const { return parts_; }
    Clock clock() const { return clockMode_; }

    // The events. Each returns output(), the answers for this event.
    const SessionOutput& key(int code, int shift, std::int64_t realNow);
    // A hidden button is not clicked: the model ignores the click.
    const SessionOutput& click(Command which, std::int64_t realNow);
    const SessionOutput& wake(std::int64_t realNow);
    // The window was minimised, lost the focus or the page was hidden: while play runs and is not
    // paused, the game gets the F12 a player would press, at any other moment nothing, so that
    // coming back or a second loss of focus never resumes a paused game.
    const SessionOutput& pauseWhileAway(std::int64_t realNow);
    // The work after an event, for an owner that changed the model directly.
    const SessionOutput& refresh(std::int64_t realNow = 0);
    const SessionOutput& output() const { return out_; }
    // The real ms from `realNow` until wake() is due, for a front-end that arms its timer after
    // the work of the event took its time; -1: none.
    std::int64_t wakeDelay(std::int64_t realNow) const;

    // A game is being played: started, and the key target takes keys (not during the countdown,
    // the boy's death or a pause).
    bool playing() const;

    // Whether the front-end has an audio output; without one no sounds are picked.
    void setSoundOutput(bool on) { soundOutput_ = on; }
    // M: sound off and on. Returns whether it is now muted; the front-end stops what plays.
    bool toggleMute() { return muted_ = !muted_; }
    bool muted() const { return muted_; }
    // The cues of the last event, heard or not, and how many were named since the start.
    const std::vector<Cue>& cues() const { return cues_; }
    long cuesSoFar() const { return cuesSoFar_; }
    // The real ms dropped after stalls.
    std::int64_t dropped() const { return clock_.offset(); }

private:
    struct ButtonLook {
        bool known = false;  // answered once
        bool visible = false;
        std::string caption;
    };

    void catchUp(std::int64_t realNow);
    const SessionOutput& afterEvent(std::int64_t realNow);
    void collectButtons();

    SeededRandom random_;
    Frmhw frm_;
    Clock clockMode_;
    GameClock clock_;
    DisplayParts parts_;
    DisplayDiff diff_;
    CueWatcher watcher_;
    CueSoundPicker picker_;
    std::vector<Cue> cues_;
    bool soundOutput_ = false;
    bool muted_ = false;
    long cuesSoFar_ = 0;
    std::int64_t nextVisible_ = -1;  // the virtual ms of the tick to wake for
    std::array<ButtonLook, kCommandCount> buttons_;
    SessionOutput out_;
};

// The model's button for a command.
const Button& buttonOf(const Frmhw& frm, Command which);

}  // namespace spookwick
