#pragma once
// One game as a front-end plays it: the random source and the model, the wall-clock pacing, the
// key policy, the display diff, the cues and the sounds picked for them, the buttons, the game's
// phase and what a screen reader is told. Both front-ends (the Qt window and the page's bindings)
// own one and do only their platform's work with its answers.
//
// A front-end hands every event on (a key, a click, its wake timer, the player looking away or
// coming back) with the real time of its monotonic clock, in ms since the session was made. The
// session brings the game up to that time, delivers the event and then does the work every event
// is followed by, in this order, leaving the one answer in output():
//   1. what the front-end is to do besides (toggle full screen, open or close help, stop the
//      sounds that play) and whether a key is also its platform's to act on;
//   2. the cues the event made, and the sounds to play for them (none while muted or without an
//      audio output);
//   3. the frame: the boxes whose pixels changed, or the whole board when the back colour did;
//   4. the buttons whose look changed, the shown ones before the hidden ones, so that a button
//      that loses the focus by hiding can hand it to one the same event has just shown; while a
//      game runs no button takes the keyboard focus (gameHasFocus);
//   5. the phase, the labelled figures and the announcements for a screen reader;
//   6. the real ms until the next tick that can change the screen, when the front-end is to wake
//      and call wake(); -1: nothing is pending, sleep.
// The front-end does them in that order.
//
// The key policy, for both front-ends: a front-end turns its platform's key into the game's code
// (vocab/key_codes.h), its shift state and whether it is an auto-repeat, and hands it on. The
// controls of frontend/controls.h act first (M mutes, F11 and F1 answer the front-end, P and Pause
// are F12, Alt+S, Alt+Q and Alt+N click their buttons); then every key reaches the model, which
// takes it while its key target is enabled: any key ends the boy's respawn picture. A held key's
// repeats steer as presses do, but a control's repeat does nothing: a held pause key pauses once.
//
// Away: while help is open or the window or page is out of sight or focus, a game in play pauses
// as F12 pauses it. At a moment when no pause can be taken (the countdown, the boy's death) the
// pause waits for the first tick where it can, unless the player is back before then.
//
// With Clock::Manual the wall clock is ignored: the game moves only when its owner advances the
// model, and no wake is asked for. The window tests use it; a waiting pause is then taken at the
// next event or refresh().

#include <array>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "core/frmhw.h"
#include "frontend/controls.h"
#include "frontend/display_diff.h"
#include "frontend/game_clock.h"
#include "frontend/sound_plan.h"
#include "sound/cue_sounds.h"
#include "sound/cues.h"
#include "vocab/random_source.h"

namespace spookwick {

// The three push buttons, in the order of their answers: Start, Quit, New game.
enum class Command { Start = 0, Quit = 1, NewGame = 2 };
inline constexpr int kCommandCount = 3;

// Where a game is in its life, as a player tells the screens apart.
enum class Phase { Title = 0, Countdown = 1, Play = 2, Paused = 3, Dying = 4, Over = 5 };
inline constexpr int kPhaseCount = 6;
const char* phaseName(Phase phase);

// A key as the front-end's platform reported it, in the game's vocabulary.
struct KeyPress {
    int code = 0;         // vocab/key_codes.h
    int shift = 0;        // key::shiftKey | key::ctrlKey | key::altKey
    bool repeat = false;  // an auto-repeat of a held key
};

// Why the player is away from the game.
enum class Away : unsigned {
    Window = 1,  // the window minimised or without the focus, the page hidden or blurred
    Help = 2,    // the help is open (F1)
};

// What the front-end is to do besides drawing, as bits of SessionOutput::actions.
enum Action : unsigned {
    kToggleFullScreen = 1,
    kOpenHelp = 2,
    kCloseHelp = 4,
    kStopSounds = 8,    // what plays fades out: the sound was switched off
    kMuteChanged = 16,  // muted() changed: the front-end says so (the window title, a button)
};

struct ButtonChange {
    Command which = Command::Start;
    bool visible = false;         // show it (true) or hide it
    bool captionChanged = false;  // the model's caption differs from the one last answered
};

// What a screen reader is given: the figures the board shows, each with its name ("Score: 10";
// empty while the board does not show it), and what to say now, in order.
struct Speech {
    enum Figure { kScore = 0, kLives = 1, kHiscore = 2 };
    static constexpr int kFigures = 3;
    std::array<std::string, kFigures> figures;
    std::vector<std::string> announcements;
};

// What the front-end is to do after an event, in this order.
struct SessionOutput {
    unsigned actions = 0;      // Action bits
    bool platformToo = false;  // a key the platform may also act on (Tab moves the focus off play)
    std::vector<CueSound> sounds;  // to play, in order
    // The same sounds as the mixing rules plan them, for a front-end that has the session plan
    // its mixing (planSounds); empty otherwise.
    std::vector<SoundOrder> soundOrders;
    std::vector<PixelBox> boxes;  // to repaint; with backChanged the whole client area instead
    bool backChanged = false;     // the back colour changed: the fixed picture is to be made again
    std::vector<ButtonChange> buttons;  // the shown ones first
    bool gameHasFocus = false;          // a game runs: no button may hold the keyboard focus
    Phase phase = Phase::Title;
    bool phaseChanged = false;
    Speech speech;
    std::int64_t wakeDelay = -1;  // real ms from the event until wake() is due; -1: none
};

class GameSession {
public:
    enum class Clock {
        Live,    // the game follows the real times the front-end gives
        Manual,  // the game only moves when its owner advances model(); for tests
    };
    // The score is announced at most this often (virtual ms) while play runs.
    static constexpr std::int64_t kScorePace = 5000;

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
    const SessionOutput& key(KeyPress press, std::int64_t realNow);
    // A hidden button is not clicked: the model ignores the click.
    const SessionOutput& click(Command which, std::int64_t realNow);
    const SessionOutput& wake(std::int64_t realNow);
    // The player looked away, or came back. A game in play pauses as F12 would pause it; at a
    // moment without a pause the pause waits (see above). Coming back never resumes: the player
    // does, with F12.
    const SessionOutput& away(Away why, std::int64_t realNow);
    const SessionOutput& back(Away why, std::int64_t realNow);
    // The work after an event, for an owner that changed the model directly.
    const SessionOutput& refresh(std::int64_t realNow = 0);
    const SessionOutput& output() const { return out_; }
    // The real ms from `realNow` until wake() is due, for a front-end that arms its timer after
    // the work of the event took its time; -1: none.
    std::int64_t wakeDelay(std::int64_t realNow) const;

    // Whether this front-end has a help of its own to open on F1 (the desktop has; the page's
    // help is its key hint, and F1 is then a key like any other).
    void setHasHelp(bool on) { hasHelp_ = on; }
    bool helpOpen() const { return (away_ & static_cast<unsigned>(Away::Help)) != 0; }
    bool isAway() const { return away_ != 0; }
    bool pauseWaiting() const { return pauseWaiting_; }

    Phase phase() const { return phaseOf(frm_); }
    static Phase phaseOf(const Frmhw& frm);
    // A game is being played: started, and the key target takes keys (not during the countdown,
    // the boy's death or a pause).
    bool playing() const;
    // A game runs, from Start to game over, paused or not.
    bool running() const { return frm_.Cmdquit.visible; }

    // Whether the front-end has an audio output; without one no sounds are picked.
    void setSoundOutput(bool on) { soundOutput_ = on; }
    // An output that only carries sound: the session plans its mixing from the bank's lengths in
    // samples at `rate`, and answers soundOrders.
    void planSounds(std::vector<std::int32_t> lengths, int rate) {
        plan_.setSounds(std::move(lengths), rate);
        soundOutput_ = true;
    }
    // Sound off and on, as M does, for a front-end's sound button: an event like the others,
    // whose answer's kStopSounds asks the front-end to stop what plays.
    const SessionOutput& mute(std::int64_t realNow);
    // The switch alone, with no answer. Returns whether it is now muted.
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
    // What the announcements are worked out from, as it stood after the last event.
    struct Heard {
        Phase phase = Phase::Title;
        std::string countdown;
        int lives = -1;
        int hiscore = 0;
        std::int64_t scoreSaidAt = 0;  // virtual ms
        int scoreSaid = 0;
    };

    void beginEvent(std::int64_t realNow);
    void catchUp(std::int64_t realNow);
    void advanceModel(std::int64_t ms);
    void takeWaitingPause();
    void actOn(const Control& control, bool repeat);
    void flipMute();
    const SessionOutput& afterEvent(std::int64_t realNow);
    void collectButtons();
    void collectSpeech();

    SeededRandom random_;
    Frmhw frm_;
    Clock clockMode_;
    GameClock clock_;
    DisplayParts parts_;
    DisplayDiff diff_;
    CueWatcher watcher_;
    CueSoundPicker picker_;
    SoundPlan plan_;
    std::vector<Cue> cues_;
    bool soundOutput_ = false;
    bool muted_ = false;
    bool hasHelp_ = false;
    unsigned away_ = 0;  // Away bits
    bool pauseWaiting_ = false;
    unsigned pending_ = 0;      // the Action bits of the event being handled
    bool platformToo_ = false;  // of the event being handled
    long cuesSoFar_ = 0;
    std::int64_t nextVisible_ = -1;  // the virtual ms of the tick to wake for
    std::array<ButtonLook, kCommandCount> buttons_;
    Heard heard_;
    SessionOutput out_;
};

// The model's button for a command.
const Button& buttonOf(const Frmhw& frm, Command which);

}  // namespace spookwick
