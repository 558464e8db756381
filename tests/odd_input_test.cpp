// Input no player would send on purpose: storms of keys, keys held for minutes, buttons clicked
// where they are hidden and in quick alternation. The game neither breaks nor changes anything its
// rules do not name.

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <functional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "core/frmhw.h"
#include "core/timer_table.h"
#include "kit/state_hash.h"
#include "vocab/key_codes.h"
#include "kit/moments.h"

namespace spookwick {
namespace {

// A game on a seeded source with the noise timer running, as the program runs.
struct Play {
    SeededRandom random;
    Frmhw frm;
    explicit Play(std::uint64_t seed = 11) : random(seed), frm(random) {}
};

enum class State { Ready, Countdown, Playing, Respawned, Paused, Dying, GameOver, ReadyAgain };

struct StateCase {
    State state;
    const char* name;
};
constexpr StateCase kStates[] = {
    {State::Ready, "ready"},        {State::Countdown, "countdown"},
    {State::Playing, "playing"},    {State::Respawned, "playing, just after a respawn"},
    {State::Paused, "paused"},      {State::Dying, "dying"},
    {State::GameOver, "game over"}, {State::ReadyAgain, "ready after New game"},
};

// Puts a fresh game into `s`, at a millisecond between two ticks. In play the boy walks left; just
// after a respawn he stands and shows his respawn picture, which any key turns back to normal.
void reach(Frmhw& f, State s) {
    switch (s) {
        case State::Ready: f.advance(1235); return;
        case State::Countdown:
            f.Cmdstart_Click();
            f.advance(1511);
            return;
        case State::Playing:
        case State::Paused:
            testkit::startAndCountDown(f);
            f.Pic1_KeyDown(key::left, 0);
            f.advance(1011);
            if (s == State::Paused) {
                f.Pic1_KeyDown(key::f12, 0);
                f.advance(500);
            }
            return;
        case State::Respawned:
            testkit::startAndCountDown(f);
            f.pelaajakuolema();
            f.advance(1511);
            return;
        case State::Dying:
            testkit::startAndCountDown(f);
            f.pelaajakuolema();
            f.advance(611);
            return;
        case State::GameOver:
        case State::ReadyAgain:
            f.Cmdstart_Click();
            f.advance(5000);
            f.Cmdquit_Click();
            f.advance(101);
            if (s == State::ReadyAgain) {
                f.Cmdnew_Click();
                f.advance(101);
            }
            return;
    }
}

std::vector<std::pair<std::string, std::uint64_t>> fields(const Frmhw& f) {
    std::vector<std::pair<std::string, std::uint64_t>> out;
    testkit::visitFields(
        f, [&](std::string_view name, std::uint64_t h) { out.emplace_back(name, h); });
    return out;
}

std::set<std::string> changed(const std::vector<std::pair<std::string, std::uint64_t>>& a,
                              const std::vector<std::pair<std::string, std::uint64_t>>& b) {
    std::set<std::string> names;
    for (std::size_t i = 0; i < a.size() && i < b.size(); ++i)
        if (a[i].second != b[i].second) names.insert(a[i].first);
    return names;
}

std::string joined(const std::set<std::string>& names) {
    std::string s;
    for (const std::string& n : names) s += (s.empty() ? "" : ", ") + n;
    return s.empty() ? "nothing" : s;
}

std::vector<int> runningTimers(Frmhw& f) {
    std::vector<int> on;
    for (int slot = 1; slot < Scheduler::kTimers; ++slot)
        if (f.timerAt(slot).enabled) on.push_back(slot);
    return on;
}

// ---- Key storms --------------------------------------------------------------------------

// 10,000 key-downs: 39 rounds of every code 0..255, each round in its own shuffled order, then
// codes 0..15; the last key is turned into F12 or away from it to give the wanted F12 parity.
std::vector<int> keyStorm(bool evenF12) {
    SeededRandom shuffle(2024);
    std::vector<int> keys;
    for (int round = 0; round < 39; ++round) {
        std::array<int, 256> codes;
        for (int c = 0; c < 256; ++c) codes[static_cast<std::size_t>(c)] = c;
        for (std::size_t i = 255; i > 0; --i)
            std::swap(codes[i], codes[shuffle.nextBits() % (i + 1)]);
        keys.insert(keys.end(), codes.begin(), codes.end());
    }
    for (int c = 0; c < 16; ++c) keys.push_back(c);
    int f12 = 0;
    for (int k : keys) f12 += k == key::f12 ? 1 : 0;
    if ((f12 % 2 == 0) != evenF12) keys.back() = key::f12;
    return keys;
}

// What the key rules make of key-downs on an enabled key target: F12 pauses and resumes, and an
// arrow sets the wanted direction while the game runs.
struct KeyOutcome {
    bool paused;
    std::int32_t pwant;
    int f12;
};
KeyOutcome keyRules(bool paused, std::int32_t pwant, const std::vector<int>& keys) {
    int f12 = 0;
    for (int k : keys) {
        if (k == key::f12) {
            paused = !paused;
            ++f12;
        } else if (!paused && k == key::left) {
            pwant = 3;
        } else if (!paused && k == key::up) {
            pwant = 4;
        } else if (!paused && k == key::right) {
            pwant = 1;
        } else if (!paused && k == key::down) {
            pwant = 2;
        }
    }
    return {paused, pwant, f12};
}

// The few keys that leave the same game as the storm: resume if need be, one arrow (or any key,
// for the picture), then F12 to end paused or running as the storm did, its last F12 at this same
// millisecond.
std::vector<int> sameOutcome(bool paused, std::int32_t pwant, const KeyOutcome& storm) {
    constexpr int kArrowFor[5] = {0, key::right, key::down, key::left, key::up};
    std::vector<int> keys;
    if (paused && storm.f12 > 0) {
        keys.push_back(key::f12);
        paused = false;
    }
    keys.push_back(storm.pwant != pwant ? kArrowFor[storm.pwant] : 0);
    if (storm.f12 > 0) {
        if (paused == storm.paused) keys.push_back(key::f12);
        keys.push_back(key::f12);
    }
    return keys;
}

TEST(OddInput, TenThousandKeysBetweenTwoTicksDoOnlyWhatTheKeyRulesSay) {
    const std::set<std::string> keyFields{"g.pwant", "Imgplayer"};
    // A pause or a resume changes its mask, its flag, its label, and any timer but the noise timer.
    std::set<std::string> pauseFields{"g.pausemask", "g.gamestarted", "Lblpause2"};
    for (const TimerRow& row : kTimerTable)
        if (row.timer != &Frmhw::Tmr1) pauseFields.insert(row.timer != nullptr ? row.name : "Tmre");
    for (const StateCase& sc : kStates) {
        for (bool evenF12 : {false, true}) {
            SCOPED_TRACE(std::string(sc.name) + (evenF12 ? ", even F12 count" : ", odd F12 count"));
            const std::vector<int> storm = keyStorm(evenF12);
            Play a, b;
            reach(a.frm, sc.state);
            reach(b.frm, sc.state);
            Frmhw& f = a.frm;
            const auto before = fields(f);
            const bool keysOn = f.Pic1.enabled;
            const bool pausedBefore = f.gs.gamestarted == 0;
            const std::int32_t pwantBefore = f.gs.pwant;
            // The timers that run while the game runs: those running now, or those pause stopped.
            std::vector<int> timersRunning = runningTimers(f);
            if (pausedBefore) {
                timersRunning.clear();
                for (std::size_t k = 0; k < f.gs.pausemask.size(); ++k)
                    if (f.gs.pausemask[k] == 1) timersRunning.push_back(static_cast<int>(k) + 1);
            }
            for (int key : storm) f.Pic1_KeyDown(key, 0);
            const std::set<std::string> diff = changed(before, fields(f));

            if (!keysOn) {
                EXPECT_TRUE(diff.empty()) << "changed: " << joined(diff);
            } else {
                const KeyOutcome want = keyRules(pausedBefore, pwantBefore, storm);
                ASSERT_EQ(want.f12 % 2 == 0, evenF12);
                std::set<std::string> allowed = keyFields;
                if (want.paused != pausedBefore)
                    allowed.insert(pauseFields.begin(), pauseFields.end());
                for (const std::string& name : diff)
                    EXPECT_TRUE(allowed.count(name)) << name << " changed";
                EXPECT_EQ(f.gs.pwant, want.pwant);
                EXPECT_TRUE(f.Imgplayer.picture == f.Imgpelaaja1.picture);
                EXPECT_EQ(f.gs.gamestarted, want.paused ? 0 : 1);
                EXPECT_EQ(f.Lblpause2.visible, want.paused);
                EXPECT_EQ(runningTimers(f), want.paused ? std::vector<int>{} : timersRunning);
                for (int key : sameOutcome(pausedBefore, pwantBefore, want))
                    b.frm.Pic1_KeyDown(key, 0);
            }
            // From here on the storm and its few equivalent keys lead to the same game.
            for (int t = 0; t < 3000; t += 100) {
                a.frm.advance(100);
                b.frm.advance(100);
                ASSERT_EQ(testkit::stateHash(a.frm), testkit::stateHash(b.frm))
                    << t
                    << " ms later, apart in: " << joined(changed(fields(b.frm), fields(a.frm)));
            }
        }
    }
}

TEST(OddInput, ArrowHeldAtFiftyHertzForTenMinutesActsAsOnePress) {
    // Two games on one seed; `held` gets a key-down every 20 ms while an arrow is held, `once` only
    // the first. No monster comes out: a catch clears the wanted direction, and a key held through
    // it rightly steers again afterwards.
    Play held, once;
    for (Play* p : {&held, &once}) {
        testkit::startAndCountDown(p->frm);
        p->frm.Tmr7.enabled = false;
    }
    SeededRandom script(21);
    int elapsed = 0;
    int holds = 0;
    while (elapsed < 10 * 60 * 1000) {
        const int key = key::left + static_cast<int>(script.next() * 4);
        const int holdMs = 20 * (10 + static_cast<int>(script.next() * 140));  // 0.2 s to 3 s
        SCOPED_TRACE("hold " + std::to_string(++holds) + " of key " + std::to_string(key));
        held.frm.Pic1_KeyDown(key, 0);
        once.frm.Pic1_KeyDown(key, 0);
        for (int t = 0; t < holdMs; t += 20) {
            held.frm.advance(20);
            once.frm.advance(20);
            const std::uint64_t beforeRepeat = testkit::stateHash(held.frm);
            held.frm.Pic1_KeyDown(key, 0);
            ASSERT_EQ(testkit::stateHash(held.frm), beforeRepeat) << "a repeat changed the game";
        }
        elapsed += holdMs;
        ASSERT_EQ(testkit::stateHash(held.frm), testkit::stateHash(once.frm))
            << "apart in: " << joined(changed(fields(once.frm), fields(held.frm)));
    }
    EXPECT_GT(held.frm.gs.score, 10);  // the boy did walk the maze
    EXPECT_TRUE(held.frm.Pic1.enabled);
}

// ---- Buttons -----------------------------------------------------------------------------

enum Which { Start, Quit, New };
constexpr const char* kButtonNames[] = {"Start", "Quit", "New game"};

Button& button(Frmhw& f, Which w) {
    return w == Start ? f.Cmdstart : w == Quit ? f.Cmdquit : f.Cmdnew;
}

void click(Frmhw& f, Which w) {
    if (w == Start) f.Cmdstart_Click();
    if (w == Quit) f.Cmdquit_Click();
    if (w == New) f.Cmdnew_Click();
}

Which shownIn(State s) {
    switch (s) {
        case State::Ready:
        case State::ReadyAgain: return Start;
        case State::GameOver: return New;
        default: return Quit;
    }
}

TEST(OddInput, EveryButtonInEveryStateAndTheHiddenOnesDoNothing) {
    for (const StateCase& sc : kStates) {
        for (Which w : {Start, Quit, New}) {
            SCOPED_TRACE(std::string(kButtonNames[w]) + " in " + sc.name);
            Play a, b;
            reach(a.frm, sc.state);
            reach(b.frm, sc.state);
            Frmhw& f = a.frm;
            const bool shown = shownIn(sc.state) == w;
            EXPECT_EQ(button(f, w).visible, shown);
            const std::uint64_t before = testkit::stateHash(f);
            for (int i = 0; i < (shown ? 1 : 100); ++i) click(f, w);
            if (!shown) {
                EXPECT_EQ(testkit::stateHash(f), before);
                a.frm.advance(2000);
                b.frm.advance(2000);
                EXPECT_EQ(testkit::stateHash(a.frm), testkit::stateHash(b.frm))
                    << "apart in: " << joined(changed(fields(b.frm), fields(a.frm)));
                continue;
            }
            EXPECT_FALSE(button(f, w).visible);
            if (w == Start) {  // the countdown begins
                EXPECT_TRUE(f.Cmdquit.visible);
                EXPECT_TRUE(f.Lblready.visible);
                EXPECT_EQ(f.Lblready.caption, "3");
                EXPECT_EQ(runningTimers(f), std::vector<int>{1});
            } else if (w == Quit) {  // game over
                EXPECT_TRUE(f.Cmdnew.visible);
                EXPECT_TRUE(f.Lblgameover.visible);
                EXPECT_FALSE(f.Lblready.visible || f.Lblpause.visible || f.Lblpause2.visible);
                EXPECT_FALSE(f.Pic1.enabled);
                EXPECT_TRUE(runningTimers(f).empty());
            } else {  // ready for the next game
                EXPECT_TRUE(f.Cmdstart.visible);
                EXPECT_FALSE(f.Lblgameover.visible);
                EXPECT_TRUE(runningTimers(f).empty());
                for (const Sprite& candy : f.Imgcandy) EXPECT_TRUE(candy.visible);
            }
            EXPECT_TRUE(f.Tmr1.enabled);
        }
    }
}

TEST(OddInput, StartQuitNewInRapidAlternationNeverStepsACountdownEarly) {
    // 10,000 clicks in turn on the one shown button, Start, Quit, New game, Start, ..., with the
    // given pause after each. No countdown in the storm lasts a second, so none may step; the
    // countdown of the last Start then runs as any other.
    struct Pace {
        const char* name;
        int afterStart, afterQuit, afterNew;  // ms
    };
    const Pace paces[] = {
        {"all in one millisecond", 0, 0, 0}, {"1 ms after every click", 1, 1, 1},
        {"2 ms after Quit only", 0, 2, 0},   {"1 ms after New game only", 0, 0, 1},
        {"1 ms after Start only", 1, 0, 0},
    };
    for (const Pace& pace : paces) {
        SCOPED_TRACE(pace.name);
        Play p;
        Frmhw& f = p.frm;
        f.advance(7);
        const Which order[] = {Start, Quit, New};
        const int after[] = {pace.afterStart, pace.afterQuit, pace.afterNew};
        bool broke = false;
        std::int64_t startedAt = 0;
        for (int i = 0; i < 10000 && !broke; ++i) {
            const Which w = order[i % 3];
            if (w == Start) startedAt = f.now();
            if (!button(f, w).visible) {
                ADD_FAILURE() << "click " << i << ": " << kButtonNames[w] << " is not shown";
                broke = true;
                break;
            }
            click(f, w);
            if (after[i % 3] > 0)
                f.advance(after[i % 3]);  // 0: the next click at the same millisecond
            const int shown =
                int{f.Cmdstart.visible} + int{f.Cmdquit.visible} + int{f.Cmdnew.visible};
            if (shown != 1 || f.Lblready.caption != "3" || f.gs.gamestarted != 0 ||
                f.Tmr3.enabled) {
                ADD_FAILURE() << "after click " << i << " (" << kButtonNames[w] << ") at "
                              << f.now() << " ms: buttons shown " << shown << ", countdown at \""
                              << f.Lblready.caption << "\", gamestarted " << f.gs.gamestarted;
                broke = true;
            }
        }
        if (broke) continue;
        // The last click was a Start.
        ASSERT_TRUE(f.Tmr2.enabled);
        f.advance(static_cast<int>(startedAt + 999 - f.now()));
        EXPECT_EQ(f.Lblready.caption, "3");
        f.advance(1);
        EXPECT_EQ(f.Lblready.caption, "2");
        f.advance(1000);
        EXPECT_EQ(f.Lblready.caption, "1");
        EXPECT_FALSE(f.Pic1.enabled);
        f.advance(1000);
        EXPECT_TRUE(f.Pic1.enabled && f.Tmr3.enabled);
        EXPECT_EQ(f.gs.lives, 3);
        EXPECT_EQ(f.gs.candycount, 258);
    }
}

}  // namespace
}  // namespace spookwick
