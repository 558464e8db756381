#include "frontend/session.h"

#include <string_view>

#include "frontend/controls.h"
#include "vocab/key_codes.h"

namespace spookwick {

namespace {

// A label's caption without the blank that numbers carry in front: " 10" reads "10".
std::string_view trimmed(const std::string& caption) {
    std::string_view s(caption);
    while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
    return s;
}

// "Score: 10", from the board's name and value labels; empty while the board hides the value.
std::string figure(const Label& name, const Label& value) {
    if (!value.visible) return {};
    std::string s(trimmed(name.caption));
    s += ' ';
    s += trimmed(value.caption);
    return s;
}

// A control the session acts on itself; steering is the model's alone.
bool isSessionControl(const Control& c) { return c.action != KeyAction::Steer; }

// `words`, then the figure after a blank where the board shows it: "Paused! Score: 10".
std::string withFigure(std::string words, const std::string& figure) {
    if (!figure.empty()) words += ' ' + figure;
    return words;
}

}  // namespace

const char* phaseName(Phase phase) {
    switch (phase) {
        case Phase::Title: return "title";
        case Phase::Countdown: return "countdown";
        case Phase::Play: return "play";
        case Phase::Paused: return "paused";
        case Phase::Dying: return "dying";
        case Phase::Over: return "over";
    }
    return "?";
}

const Button& buttonOf(const Frmhw& frm, Command which) {
    switch (which) {
        case Command::Quit: return frm.Cmdquit;
        case Command::NewGame: return frm.Cmdnew;
        case Command::Start: break;
    }
    // Start leaves the switch by its break, so a value outside the enumerators also gets a button.
    return frm.Cmdstart;
}

GameSession::GameSession(std::uint64_t seed, Clock clock)
    : random_(seed),
      frm_(random_),
      clockMode_(clock),
      parts_(splitDisplay(frm_)),
      diff_(parts_),
      watcher_(frm_) {
    cues_.reserve(16);
    heard_.phase = phaseOf(frm_);
    // The first answers: every button as it stands, and the first wake.
    afterEvent(0);
}

Phase GameSession::phaseOf(const Frmhw& frm) {
    if (frm.Lblgameover.visible) return Phase::Over;
    if (!frm.Cmdquit.visible) return Phase::Title;
    if (frm.Lblready.visible) return Phase::Countdown;
    if (frm.Lblpause2.visible) return Phase::Paused;
    if (frm.gs.deathstep[4] != 0 || !frm.Pic1.enabled) return Phase::Dying;
    return Phase::Play;
}

bool GameSession::playing() const { return frm_.Pic1.enabled && frm_.gs.gamestarted == 1; }

void GameSession::catchUp(std::int64_t realNow) {
    if (clockMode_ != Clock::Live) return;
    const std::int64_t step = clock_.catchUp(realNow, frm_.now(), frm_.nextVisibleTick());
    if (step > 0) advanceModel(step);
}

// While a pause waits, the game moves from one visible tick to the next, so that the pause is
// taken at the very tick that makes play possible (the end of the countdown, the boy's respawn),
// before any tick of play.
void GameSession::advanceModel(std::int64_t ms) {
    const std::int64_t target = frm_.now() + ms;
    while (pauseWaiting_) {
        const std::int64_t next = frm_.nextVisibleTick();
        if (next < 0 || next > target) break;
        frm_.advance(static_cast<int>(next - frm_.now()));
        takeWaitingPause();
    }
    if (target > frm_.now()) frm_.advance(static_cast<int>(target - frm_.now()));
}

void GameSession::takeWaitingPause() {
    if (!pauseWaiting_) return;
    if (!running() || away_ == 0 || frm_.Lblpause2.visible) {
        pauseWaiting_ = false;  // over, back, or paused already
        return;
    }
    if (!playing()) return;
    pauseWaiting_ = false;
    frm_.Pic1_KeyDown(key::f12, 0);
}

void GameSession::flipMute() {
    toggleMute();
    pending_ |= kMuteChanged;
    if (muted_) pending_ |= kStopSounds;
}

void GameSession::actOn(const Control& control, bool repeat) {
    if (repeat) return;  // a held control acts once
    switch (control.action) {
        case KeyAction::Steer:
        case KeyAction::Pause: break;
        case KeyAction::Mute: flipMute(); break;
        case KeyAction::FullScreen: pending_ |= kToggleFullScreen; break;
        case KeyAction::Help:
            if (!hasHelp_) {
                break;  // no help of its own: F1 is a key like any other
            } else if (helpOpen()) {
                pending_ |= kCloseHelp;
                away_ &= ~static_cast<unsigned>(Away::Help);
                if (away_ == 0) pauseWaiting_ = false;
            } else {
                pending_ |= kOpenHelp;
                away_ |= static_cast<unsigned>(Away::Help);
                if (running() && !frm_.Lblpause2.visible) pauseWaiting_ = true;
            }
            break;
        case KeyAction::Start: frm_.Cmdstart_Click(); break;
        case KeyAction::Quit: frm_.Cmdquit_Click(); break;
        case KeyAction::NewGame: frm_.Cmdnew_Click(); break;
    }
}

const SessionOutput& GameSession::key(KeyPress press, std::int64_t realNow) {
    beginEvent(realNow);
    const Control* control = controlFor(press.code, press.shift);
    if (control != nullptr && isSessionControl(*control)) {
        actOn(*control, press.repeat);
        // A control's repeat does nothing at all; its first press goes on to the model below.
        if (press.repeat) return afterEvent(realNow);
    }
    // The game claims its controls, and while a game runs the keys that would work the
    // platform's own controls: Tab would move the focus, Space and Enter press the focused
    // button. Every other key is the platform's as well (a browser's F5, a window menu's Alt+F),
    // and reaches the model too.
    const bool buttonKey =
        press.code == key::tab || press.code == key::space || press.code == key::enter;
    const bool claimed = (control != nullptr && (control->action != KeyAction::Help || hasHelp_)) ||
                         (buttonKey && running());
    platformToo_ = !claimed;
    const bool pause = control != nullptr && control->action == KeyAction::Pause;
    frm_.Pic1_KeyDown(pause ? key::f12 : press.code, press.shift);
    return afterEvent(realNow);
}

const SessionOutput& GameSession::click(Command which, std::int64_t realNow) {
    beginEvent(realNow);
    switch (which) {
        case Command::Start: frm_.Cmdstart_Click(); break;
        case Command::Quit: frm_.Cmdquit_Click(); break;
        case Command::NewGame: frm_.Cmdnew_Click(); break;
    }
    return afterEvent(realNow);
}

const SessionOutput& GameSession::wake(std::int64_t realNow) {
    beginEvent(realNow);
    return afterEvent(realNow);
}

const SessionOutput& GameSession::away(Away why, std::int64_t realNow) {
    beginEvent(realNow);
    away_ |= static_cast<unsigned>(why);
    if (running() && !frm_.Lblpause2.visible) pauseWaiting_ = true;
    return afterEvent(realNow);
}

const SessionOutput& GameSession::back(Away why, std::int64_t realNow) {
    beginEvent(realNow);
    away_ &= ~static_cast<unsigned>(why);
    if (away_ == 0) pauseWaiting_ = false;
    return afterEvent(realNow);
}

const SessionOutput& GameSession::mute(std::int64_t realNow) {
    beginEvent(realNow);
    flipMute();
    return afterEvent(realNow);
}

const SessionOutput& GameSession::refresh(std::int64_t realNow) {
    pending_ = 0;
    platformToo_ = false;
    return afterEvent(realNow);
}

// Every event: the game brought up to the wall clock, and nothing asked of the front-end yet.
void GameSession::beginEvent(std::int64_t realNow) {
    catchUp(realNow);
    pending_ = 0;
    platformToo_ = false;
}

const SessionOutput& GameSession::afterEvent(std::int64_t realNow) {
    // A pause asked for while away is taken as soon as the game allows it.
    takeWaitingPause();
    // 1. What the front-end does besides.
    out_.actions = pending_;
    out_.platformToo = platformToo_;
    // 2. The cues, and while heard their sounds. The picker only moves on for a sound that is
    // played, so the candy blips alternate in what is heard.
    cues_.clear();
    watcher_.afterEvent(frm_, cues_);
    cuesSoFar_ += static_cast<long>(cues_.size());
    out_.sounds.clear();
    if (soundOutput_ && !muted_) {
        for (Cue cue : cues_) out_.sounds.push_back(picker_.pick(cue));
    }
    out_.soundOrders.clear();
    if (plan_.ready()) {
        if (pending_ & kStopSounds) plan_.stopAll(realNow, out_.soundOrders);
        plan_.play(out_.sounds, realNow, out_.soundOrders);
    }
    // 3. The frame.
    out_.boxes.clear();
    out_.backChanged = diff_.collect(out_.boxes);
    // 4. The buttons.
    collectButtons();
    out_.gameHasFocus = running();
    // 5. The phase and the speech.
    collectSpeech();
    // 6. The next wake.
    nextVisible_ = frm_.nextVisibleTick();
    out_.wakeDelay = wakeDelay(realNow);
    return out_;
}

std::int64_t GameSession::wakeDelay(std::int64_t realNow) const {
    return clockMode_ == Clock::Live ? clock_.wakeDelay(realNow, nextVisible_) : -1;
}

void GameSession::collectButtons() {
    out_.buttons.clear();
    // If one event hides Start and shows Quit, the first pass lists Quit and the second Start,
    // despite Start's lower number.
    for (bool shownPass : {true, false}) {
        for (int b = 0; b < kCommandCount; ++b) {
            const auto which = static_cast<Command>(b);
            const Button& model = buttonOf(frm_, which);
            if (model.visible != shownPass) continue;
            ButtonLook& was = buttons_[b];
            const bool captionChanged = !was.known || was.caption != model.caption;
            // A button not yet answered has captionChanged set, so the constructor's call reports
            // every button, hidden ones included.
            if (was.known && was.visible == model.visible && !captionChanged) continue;
            out_.buttons.push_back({which, model.visible, captionChanged});
            was.known = true;
            was.visible = model.visible;
            if (captionChanged) was.caption = model.caption;
        }
    }
}

// What a screen reader hears: each moment of a game once, when it happens, and the score at a
// calm pace while it climbs; nothing while nothing changes.
void GameSession::collectSpeech() {
    Speech& s = out_.speech;
    s.figures[Speech::kScore] = figure(frm_.Lblscore1, frm_.Lblscore2);
    s.figures[Speech::kLives] = figure(frm_.Lbllives1, frm_.Lbllives2);
    s.figures[Speech::kHiscore] = figure(frm_.Lblhigh1, frm_.Lblhigh2);
    s.announcements.clear();

    const Phase now = phaseOf(frm_);
    out_.phase = now;
    out_.phaseChanged = now != heard_.phase;
    const Phase was = heard_.phase;
    const std::int64_t t = frm_.now();
    const int score = frm_.gs.score, lives = frm_.gs.lives;
    const std::string& scoreText = s.figures[Speech::kScore];
    auto scoreSaid = [&] {
        heard_.scoreSaidAt = t;
        heard_.scoreSaid = score;
    };

    if (now == Phase::Countdown) {
        if (frm_.Lblready.caption != heard_.countdown) {
            s.announcements.emplace_back(trimmed(frm_.Lblready.caption));
        }
        heard_.countdown = frm_.Lblready.caption;
        scoreSaid();
    } else {
        heard_.countdown.clear();
    }
    if (now == Phase::Play && was == Phase::Countdown) {
        s.announcements.emplace_back("Go!");
        scoreSaid();
    }
    if (lives < heard_.lives && running()) {
        s.announcements.push_back(withFigure("Life lost.", s.figures[Speech::kLives]));
    }
    if (now == Phase::Paused && was != Phase::Paused) {
        s.announcements.push_back(
            withFigure(std::string(trimmed(frm_.Lblpause2.caption)), scoreText));
        scoreSaid();
    }
    if (now == Phase::Play && was == Phase::Paused) s.announcements.emplace_back("Resumed");
    if (now == Phase::Over && was != Phase::Over) {
        s.announcements.push_back(
            withFigure(std::string(trimmed(frm_.Lblgameover.caption)), scoreText));
        if (frm_.gs.hiscore > heard_.hiscore) {
            s.announcements.push_back("New hi-score: " + std::to_string(frm_.gs.hiscore));
        }
    }
    // The score while it climbs, at most once a pace, and only what the board shows.
    if ((now == Phase::Play || now == Phase::Dying) && score != heard_.scoreSaid &&
        t - heard_.scoreSaidAt >= kScorePace && !scoreText.empty()) {
        s.announcements.push_back(scoreText);
        scoreSaid();
    }
    heard_.phase = now;
    heard_.lives = lives;
    heard_.hiscore = frm_.gs.hiscore;
}

}  // namespace spookwick
