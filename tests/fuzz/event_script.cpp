/*
 * Plays a byte string as a game and sums up the result, and builds such strings from calls. play
 * takes a seed from the first four bytes, then decodes each following pair, delivers it to the
 * game and checks the rules, stopping at the first failure. ScriptWriter is the inverse, so the
 * pairs it writes and the cases in decode must change together, or a written script would play as
 * a different game.
 */
#include "fuzz/event_script.h"

#include <algorithm>

#include "core/frmhw.h"
#include "vocab/key_codes.h"
#include "vocab/random_source.h"
#include "kit/invariants.h"
#include "kit/state_hash.h"

namespace spookwick::fuzz {

namespace {

// The two ranges join without a gap: 127 gives 1270 ms, 128 gives 1280 and 255 gives 6360.
int waitMs(int arg) { return arg < 128 ? 10 * arg : 1280 + 40 * (arg - 128); }

// One event of the script, decoded from its two bytes.
struct Step {
    enum Kind { Key, Wait, Start, NewGame, Quit } kind;
    int value = 0;  // the key code, or the wait in ms
    int shift = 0;
};

// Bits 4 and 5 of op are ignored, so several op values decode to the same step; the top two bits
// give a shift state of 0 to 3.
Step decode(int op, int arg) {
    const int shift = op >> 6;
    switch (op & 0x0F) {
        case 0:
        case 1:
        case 2:
        case 3:
        case 4:
        case 5: return {Step::Key, key::left + (arg & 3), shift};
        case 6:
        case 7:
        case 8:
        case 9: return {Step::Wait, waitMs(arg)};
        case 10: return {Step::Key, key::f12, shift};
        case 11: return {Step::Key, arg, shift};
        case 12: return {Step::Start};
        case 13: return {Step::NewGame};
        case 14: return arg >= 0xF0 ? Step{Step::Quit} : Step{Step::Wait, arg};
        default: return {Step::Wait, arg};
    }
}

std::string describe(const Step& step) {
    switch (step.kind) {
        case Step::Key:
            if (step.value == key::f12) return "F12";
            if (step.value >= key::left && step.value <= key::down)
                return "arrow " + std::to_string(step.value);
            return "key " + std::to_string(step.value);
        case Step::Wait: return "wait " + std::to_string(step.value) + " ms";
        case Step::Start: return "click Start";
        case Step::NewGame: return "click New game";
        case Step::Quit: return "click Quit";
    }
    return "?";
}

}  // namespace

Outcome play(const std::uint8_t* data, std::size_t size, Checks checks, bool looks) {
    std::uint32_t seed = 0;
    for (std::size_t i = 0; i < 4 && i < size; ++i)
        seed |= static_cast<std::uint32_t>(data[i]) << (8 * i);
    SeededRandom random(seed);
    Frmhw frm(random);
    frm.Tmr1.enabled =
        false;  // it only draws and discards, at most of the cost (see event_script.h)
    testkit::InvariantChecker checker(false);
    Outcome out;

    std::size_t event = 0;
    Step step{Step::Wait};
    bool scripted = false;  // the script's own events have begun
    // Returns true to play on. The clock enters the timeline before the rules are looked at, so it
    // depends on both the order and the times of the checks; with Checks::None it stays 0.
    auto checked = [&] {
        if (checks == Checks::None) return true;
        out.timeline = (out.timeline ^ static_cast<std::uint64_t>(frm.now())) * 0x100000001b3ULL;
        const std::vector<std::string> broken = checker.check(frm);
        if (broken.empty()) return true;
        const std::string what = scripted
                                     ? "event " + std::to_string(event) + " (" + describe(step) +
                                           " at byte " + std::to_string(4 + 2 * event) + ")"
                                     : std::string("the opening");
        out.failure = "seed " + std::to_string(seed) + ", " + what +
                      ", t = " + std::to_string(frm.now()) + " ms, " +
                      testkit::phaseName(testkit::phaseOf(frm)) + ": " + testkit::joined(broken);
        return false;
    };
    auto wait = [&](int ms) {
        if (checks == Checks::EveryTick) return testkit::advanceTickByTick(frm, ms, checked);
        frm.advance(ms);
        return true;
    };

    if (!checked()) return out;
    if (!(seed &
          0x8000'0000u)) {  // most scripts start on a game at once; the others begin before Start
        frm.Cmdstart_Click();
        if (!checked()) return out;
    }
    // The clock is tested only between events, so a last wait may run past kMaxMs. A break skips
    // ++event, leaving the failing event out of the count.
    for (std::size_t at = 4; at + 1 < size && frm.now() <= kMaxMs; at += 2, ++event) {
        scripted = true;
        step = decode(data[at], data[at + 1]);
        bool ok = true;
        switch (step.kind) {
            case Step::Key: frm.Pic1_KeyDown(step.value, step.shift); break;
            case Step::Wait: ok = wait(step.value); break;
            case Step::Start: frm.Cmdstart_Click(); break;
            case Step::NewGame: frm.Cmdnew_Click(); break;
            case Step::Quit: frm.Cmdquit_Click(); break;
        }
        if (looks) frm.advance(0);
        // When a tick inside a wait has already failed, ok is false and checked is not called
        // again.
        if (!ok || !checked()) break;
    }
    out.events = event;
    out.endMs = frm.now();
    out.hash = testkit::stateHash(frm);
    return out;
}

ScriptWriter::ScriptWriter(std::uint32_t seed) {
    // Lowest byte first, as play reads it: seed 6 becomes 6, 0, 0, 0.
    for (int i = 0; i < 4; ++i) bytes_.push_back(static_cast<std::uint8_t>(seed >> (8 * i)));
}

void ScriptWriter::pair(int op, int arg) {
    bytes_.push_back(static_cast<std::uint8_t>(op));
    bytes_.push_back(static_cast<std::uint8_t>(arg));
}

void ScriptWriter::key(int code, int shift) {
    const int high = (shift & 3) << 6;
    // decode takes the arrow from arg alone; the offset in op just has to stay within 0 to 5.
    if (code >= key::left && code <= key::down) pair(high | (code - key::left), code - key::left);
    else if (code == key::f12) pair(high | 10, 0);
    else pair(high | 11, code & 0xFF);
}

// Takes the largest step that fits each time, so the parts add up exactly: 1295 becomes 1280, 10
// and 5. Zero or less writes nothing.
void ScriptWriter::wait(std::int64_t ms) {
    while (ms > 0) {
        if (ms >= 1280) {
            // Capped at 127 because 128 + steps must fit in a byte: 7000 ms becomes 6360 and then
            // 640.
            const std::int64_t steps = std::min<std::int64_t>((ms - 1280) / 40, 127);
            pair(6, static_cast<int>(128 + steps));
            ms -= 1280 + 40 * steps;
        } else if (ms >= 10) {
            const std::int64_t steps = ms / 10;
            pair(6, static_cast<int>(steps));
            ms -= 10 * steps;
        } else {
            pair(15, static_cast<int>(ms));
            ms = 0;
        }
    }
}

}  // namespace spookwick::fuzz
