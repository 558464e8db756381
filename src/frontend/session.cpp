/*
 * Runs the game event by event: the entry points, refresh() excepted, first bring the model up to
 * real time, then deliver their input if they have one, and all end in afterEvent(). That rebuilds
 * the single output they return by reference, so the next event overwrites it.
 */
#include "frontend/session.h"

#include "vocab/key_codes.h"

namespace spookwick {

const Button& buttonOf(const Frmhw& frm, Command which) {
    switch (which) {
        case Command::Quit: return frm.Cmdquit;
        case Command::NewGame: return frm.Cmdnew;
        case Command::Start: break;
    }
    // Start leaves the switch by its break, so a value outside the enumerators also gets a button.
    return frm.Cmdstart;
}

// parts_ points into frm_ and diff_ keeps a reference to parts_, so the members must be built in
// this order.
GameSession::GameSession(std::uint64_t seed, Clock clock)
    : random_(seed),
      frm_(random_),
      clockMode_(clock),
      parts_(splitDisplay(frm_)),
      diff_(parts_),
      watcher_(frm_) {
    cues_.reserve(16);
    // The first answers: every button as it stands, and the first wake.
    afterEvent(0);
}

bool GameSession::playing() const { return frm_.Pic1.enabled && frm_.gs.gamestarted == 1; }

void GameSession::catchUp(std::int64_t realNow) {
    if (clockMode_ != Clock::Live) return;
    const std::int64_t step = clock_.catchUp(realNow, frm_.now(), frm_.nextVisibleTick());
    if (step > 0) frm_.advance(static_cast<int>(step));
}

const SessionOutput& GameSession::key(int code, int shift, std::int64_t realNow) {
    catchUp(realNow);
    frm_.Pic1_KeyDown(code, shift);
    return afterEvent(realNow);
}

const SessionOutput& GameSession::click(Command which, std::int64_t realNow) {
    catchUp(realNow);
    switch (which) {
        case Command::Start: frm_.Cmdstart_Click(); break;
        case Command::Quit: frm_.Cmdquit_Click(); break;
        case Command::NewGame: frm_.Cmdnew_Click(); break;
    }
    return afterEvent(realNow);
}

const SessionOutput& GameSession::wake(std::int64_t realNow) {
    catchUp(realNow);
    return afterEvent(realNow);
}

const SessionOutput& GameSession::pauseWhileAway(std::int64_t realNow) {
    catchUp(realNow);
    // Asked after catching up, so the answer fits the state the key will meet.
    if (playing()) frm_.Pic1_KeyDown(key::f12, 0);
    return afterEvent(realNow);
}

const SessionOutput& GameSession::refresh(std::int64_t realNow) { return afterEvent(realNow); }

const SessionOutput& GameSession::afterEvent(std::int64_t realNow) {
    // 1. The cues, and while heard their sounds. The picker only moves on for a sound that is
    // played, so the candy blips alternate in what is heard.
    cues_.clear();
    watcher_.afterEvent(frm_, cues_);
    cuesSoFar_ += static_cast<long>(cues_.size());
    out_.sounds.clear();
    if (soundOutput_ && !muted_) {
        for (Cue cue : cues_) out_.sounds.push_back(picker_.pick(cue));
    }
    // 2. The frame.
    out_.boxes.clear();
    // collect() appends, so without the clear before it the last event's boxes would come back.
    out_.backChanged = diff_.collect(out_.boxes);
    // 3. The buttons.
    collectButtons();
    // 4. The next wake.
    nextVisible_ = frm_.nextVisibleTick();
    // Reads nextVisible_, which must therefore be set first.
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

}  // namespace spookwick
