/*
 * Turns the phase of a running game into one simulated event at a time, delivers clicks and keys
 * to the window, and converts events to and from script lines. The caller asks for the next event,
 * applies it, then asks again, so each decision sees the result of the one before. Flags kept
 * between calls turn a pause and the click after it into two separate events. Draws come from one
 * seeded generator, so adding, removing or reordering a draw changes the later play of a seed.
 */
#include "long/person.h"

#include <array>
#include <charconv>
#include <utility>

#include "tools/invariants.h"

namespace spookwick::longplay {

namespace {

constexpr int kF12 = 123;

// Succeeds only if the number fills the whole text: "39x" fails, though v has then already been
// set to 39.
bool parseInt(std::string_view text, int& v) {
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    return ec == std::errc() && end == text.data() + text.size();
}

}  // namespace

std::string toText(const Event& e) {
    switch (e.kind) {
        case Kind::Key: return "key " + std::to_string(e.value);
        case Kind::Start: return "start";
        case Kind::Quit: return "quit";
        case Kind::NewGame: return "new";
        case Kind::Wait: return "wait " + std::to_string(e.value);
    }
    return "?";
}

// On false, e.value may have changed but e.kind has not, so the event should be dropped.
bool fromText(std::string_view line, Event& e) {
    if (line == "start") e = {Kind::Start, 0};
    else if (line == "quit") e = {Kind::Quit, 0};
    else if (line == "new") e = {Kind::NewGame, 0};
    else if (line.substr(0, 4) == "key ") return parseInt(line.substr(4), e.value) && (e.kind = Kind::Key, true);
    else if (line.substr(0, 5) == "wait ") return parseInt(line.substr(5), e.value) && e.value >= 0 && (e.kind = Kind::Wait, true);
    else return false;
    return true;
}

void deliver(Frmhw& frm, const Event& e) {
    switch (e.kind) {
        case Kind::Key: frm.Pic1_KeyDown(e.value, 0); break;
        case Kind::Start: frm.Cmdstart_Click(); break;
        case Kind::Quit: frm.Cmdquit_Click(); break;
        case Kind::NewGame: frm.Cmdnew_Click(); break;
        case Kind::Wait: break;
    }
}


Event Person::next(const Frmhw& frm) {
    using testkit::Phase;
    const Phase phase = testkit::phaseOf(frm);
    // Leaving a phase clears its flag, so the next visit begins with a fresh pause.
    if (phase != Phase::Ready && phase != Phase::GameOver) waited_ = false;
    if (phase != Phase::Paused) resting_ = false;
    switch (phase) {
        case Phase::Ready:
        case Phase::GameOver:
            // A moment, or now and then a long while, before the next click.
            if (!waited_) {
                waited_ = true;
                return {Kind::Wait, chance(50) ? between(20'000, 90'000) : between(200, 5'000)};
            }
            // Cleared here too, since the reset above skips both phases: going from game over to
            // ready would otherwise lose the second pause.
            waited_ = false;
            if (phase == Phase::GameOver) return {Kind::NewGame, 0};
            // Chances are per thousand, and the second draw happens only if the first fails: 10%
            // Wander, 27% FetchAndSwitch (30% of the remaining 90%), 63% Fetch.
            style_ = chance(100) ? Style::Wander : chance(300) ? Style::FetchAndSwitch : Style::Fetch;
            switchPlan_ = -1;
            return {Kind::Start, 0};
        case Phase::Countdown:
            if (chance(4)) return {Kind::Quit, 0};
            if (chance(100)) return {Kind::Key, chance(500) ? between(37, 40) : kF12};  // too early: ignored
            return {Kind::Wait, between(100, 1'500)};
        case Phase::Paused:
            if (!resting_) {
                resting_ = true;
                return {Kind::Wait, chance(150) ? between(30'000, 120'000) : between(1'000, 15'000)};
            }
            if (chance(20)) return {Kind::Quit, 0};
            return {Kind::Key, kF12};
        case Phase::Dying: return {Kind::Wait, between(100, 700)};
        case Phase::Playing: return play(frm);
    }
    return {Kind::Wait, 100};
}

Event Person::play(const Frmhw& frm) {
    const GameState& s = frm.gs;
    if (chance(1)) return {Kind::Quit, 0};
    if (chance(2)) return {Kind::Key, kF12};
    if (chance(5)) return {Kind::Key, between(0, 255)};  // a stray key: it only restores the boy's look

    const bool offer = frm.Imgesine.visible;
    if (offer || s.itemactive == 1) switchPlan_ = -1;
    if (offer && style_ != Style::Wander) return head(frm, board::kCentreSpot);
    if (!offer && s.itemactive == 0 && style_ == Style::FetchAndSwitch) {
        // Drawn once per gap between objects: 75% no switch, 12.5% each switch. Storing 0 keeps
        // later calls from drawing again.
        if (switchPlan_ < 0) switchPlan_ = chance(250) ? 1 + pick(2) : 0;
        if (switchPlan_ > 0) return head(frm, switchPlan_ == 1 ? board::kLeftSwitch : board::kRightSwitch);
    }
    homing_ = false;
    if (chance(450)) return {Kind::Key, between(37, 40)};
    return {Kind::Wait, chance(850) ? between(60, 900) : between(900, 4'000)};
}

// A key towards the target, then a short wait while the boy walks, and so on.
Event Person::head(const Frmhw& frm, board::Point target) {
    homing_ = !homing_;
    if (homing_) {
        // With no key to press, this falls through to a wait, and the next call waits too because
        // homing_ stays true.
        if (const int key = keyTowards(frm, target)) return {Kind::Key, key};
    }
    return {Kind::Wait, between(60, 240)};
}

}  // namespace spookwick::longplay
