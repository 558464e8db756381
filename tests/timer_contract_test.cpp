// The timer contract, timer by timer: once the game switches a timer off, from any of the places
// that do so, no tick of it follows, not even one due at that very millisecond; switched on, by the
// game or again after a stop, it ticks first exactly one interval later; resume restarts exactly
// what pause stopped, each timer with a fresh interval. The noise timer is never switched off.

#include <gtest/gtest.h>

#include <array>
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "core/frmhw.h"
#include "core/timer_table.h"
#include "test_support.h"
#include "vocab/key_codes.h"
#include "kit/moments.h"

namespace spookwick {
namespace {

// A game with the noise timer off, so that every draw reaches the rule that asks for it. Scripted
// values first, then 0, 0.25, 0.5, 0.75 over and over: a draw that must find some value (the pick
// of a monster in the pen, the place of a returning candy) always finds it, so a fault that lets
// the game run on where it should not makes these tests fail instead of hang.
struct Game : testing::Game {
    Game() { random.cycle = {0.0, 0.25, 0.5, 0.75}; }
};

constexpr int kFirstTmre = tmreSlot(0);
constexpr int kFirstTmrkuolo = slotOf(&Frmhw::Tmrkuolo1);
// How a tick of one timer shows. `plant` puts the game where the next tick of that timer changes
// something no other handler of the case touches; `ticked` says whether it did.
struct Probe {
    std::function<void(Frmhw&)> plant;
    std::function<bool(const Frmhw&)> ticked;
};

Probe probeFor(int slot) {
    if (slot >= kFirstTmrkuolo) {  // a death animation steps from its first picture to its second
        const int who = slot - kFirstTmrkuolo;
        return {[who](Frmhw& f) { f.gs.deathstep[who] = 1; },
                [who](const Frmhw& f) { return f.gs.deathstep[who] != 1; }};
    }
    if (slot >= kFirstTmre) {  // the shared handler first copies itemno, whatever it then does
        return {[](Frmhw& f) { f.gs.itemcopy = -1; },
                [](const Frmhw& f) { return f.gs.itemcopy == f.gs.itemno; }};
    }
    switch (slot) {
        case 1:  // a countdown step turns "3" into "2"
            return {[](Frmhw& f) { f.Lblready.caption = "3"; },
                    [](const Frmhw& f) { return f.Lblready.caption != "3"; }};
        case 2:  // the rule pass sets every permission flag to 0 or 1
            return {[](Frmhw& f) { f.gs.canup = 7; },
                    [](const Frmhw& f) { return f.gs.canup != 7; }};
        case 3:  // the object to show is drawn
            return {[](Frmhw& f) { f.gs.itemroll = -1; },
                    [](const Frmhw& f) { return f.gs.itemroll != -1; }};
        case 4:  // two numbers are drawn, but only while no object is in use
            return {[](Frmhw& f) {
                        f.gs.itemactive = 0;
                        f.gs.roll15a = -1;
                    },
                    [](const Frmhw& f) { return f.gs.roll15a != -1; }};
        case 5:  // the withdrawal turns the switches' pictures back to off
            return {[](Frmhw& f) { f.Imgkytkina.picture = f.Imgkytkin2.picture; },
                    [](const Frmhw& f) { return f.Imgkytkina.picture == f.Imgkytkin1.picture; }};
        case 6:  // a monster to walk out is drawn
            return {[](Frmhw& f) {
                        f.gs.outcount = 0;
                        f.gs.exiting = 0;
                        for (int m = 0; m < 4; ++m) f.gs.entalive[m] = 0;
                        f.gs.exitroll = -1;
                    },
                    [](const Frmhw& f) { return f.gs.exitroll != -1; }};
        default:  // Tmr8: monster 1 takes a step of its walk out of the pen
            return {[](Frmhw& f) {
                        f.gs.exitwho = 1;
                        f.gs.exitphase = 0;
                        f.gs.enty[0] = 9000;
                    },
                    [](const Frmhw& f) { return f.gs.enty[0] != 9000; }};
    }
}

std::vector<int> runningTimers(Frmhw& f) {
    std::vector<int> on;
    for (int slot = 1; slot < Scheduler::kTimers; ++slot)
        if (f.timerAt(slot).enabled) on.push_back(slot);
    return on;
}

// Everything but timer `keep` stops, so that only a tick of `keep` can change the game.
void holdStill(Frmhw& f, int keep) {
    for (int slot = 1; slot < Scheduler::kTimers; ++slot)
        if (slot != keep) f.timerAt(slot).enabled = false;
}

// Switches `a` and `b` on so that both are next due at the same millisecond, and moves the clock to
// the millisecond before it.
void dueTogether(Frmhw& f, Timer& a, Timer& b) {
    a.enabled = b.enabled = false;
    f.advance(0);
    Timer& longer = a.interval >= b.interval ? a : b;
    Timer& shorter = &longer == &a ? b : a;
    longer.enabled = true;
    f.advance(longer.interval - shorter.interval);
    shorter.enabled = true;
    f.advance(shorter.interval - 1);
}

// Object k (1..8) offered on the centre spot, as the show tick leaves it.
void offerObject(Frmhw& f, int k) {
    static constexpr std::array<Sprite Frmhw::*, 8> kPictures{
        &Frmhw::Imgase,  &Frmhw::Imgpuuk, &Frmhw::Imgkynt, &Frmhw::Imgtask,
        &Frmhw::Imgtuul, &Frmhw::Imgkark, &Frmhw::Imgkoir, &Frmhw::Imgener};
    f.gs.itemno = static_cast<std::int16_t>(k);
    f.Imgesine.picture = (f.*kPictures[static_cast<std::size_t>(k - 1)]).picture;
    f.Imgesine.visible = true;
    f.Tmr4.enabled = false;
    f.Tmr5.enabled = false;
    f.Tmr6.enabled = true;
}

// Object n (1..9) in use: 1..8 taken at the centre spot, 9 the Spot light.
void useObject(Frmhw& f, int n) {
    if (n == 9) {
        f.spotlightStart();
        return;
    }
    offerObject(f, n);
    f.esinekayttoon();
}

void monsterDies(Frmhw& f, int m) {
    switch (m) {
        case 0: f.viholliskuolema1(); break;
        case 1: f.viholliskuolema2(); break;
        case 2: f.viholliskuolema3(); break;
        default: f.viholliskuolema4(); break;
    }
}

std::function<void(Game&)> wait(int ms) {
    return [ms](Game& g) { g.frm.advance(ms); };
}

enum class Restart { Directly, ByResume };

struct Stop {
    int slot;
    std::string by;
    std::function<void(Game&)> arrange;  // leaves the timer running, the stop next
    std::function<void(Game&)> stop;
    bool sameMillisecond = false;  // the stop is a handler earlier in the table, due with the timer
    Restart restart = Restart::Directly;
    int quietIntervals = 10;  // 0: switched on again with no clock advance in between
};

std::vector<Stop> everyStop() {
    std::vector<Stop> rows;
    const auto press = [](int key) { return [key](Game& g) { g.frm.Pic1_KeyDown(key, 0); }; };
    const auto quit = [](Game& g) { g.frm.Cmdquit_Click(); };

    // Its own tick.
    rows.push_back({1, "its last countdown step",
                    [](Game& g) {
                        g.frm.Cmdstart_Click();
                        g.frm.advance(2000);
                    },
                    wait(1000)});
    rows.push_back({3, "its own tick, showing the object",
                    [](Game& g) {
                        g.started().quiet();
                        g.frm.Tmr4.enabled = true;
                    },
                    wait(10000)});
    rows.push_back({4, "its own tick, on a match",
                    [](Game& g) {
                        g.started();
                        g.frm.Tmr7.enabled = false;
                        g.random.values = {0.0, 0.5, 0.2, 0.2};  // 0 and 7, then 3 and 3
                    },
                    wait(40)});
    rows.push_back({5, "its own tick, withdrawing the object",
                    [](Game& g) {
                        g.started().quiet();
                        offerObject(g.frm, 3);
                    },
                    wait(10000)});
    for (int n = 1; n <= 9; ++n) {
        rows.push_back({kFirstTmre + n - 1, "its own tick, when the object's time runs out",
                        [n](Game& g) {
                            g.started().quiet();
                            useObject(g.frm, n);
                        },
                        wait(15000)});
    }
    for (int m = 0; m < 4; ++m) {
        rows.push_back({kFirstTmrkuolo + m, "its own tick, at the last step of the death",
                        [m](Game& g) {
                            g.started().quiet();
                            g.monsterAt(m, 360, 1680);
                            g.frm.gs.outcount = 1;
                            monsterDies(g.frm, m);
                        },
                        wait(1500)});
    }

    // Another handler, earlier in the table, at the millisecond the timer is due.
    for (int slot : {3, 4, 5}) {
        rows.push_back({slot, "the game tick lighting the Spot light",
                        [slot](Game& g) {
                            g.started().quiet();
                            if (slot == 5) offerObject(g.frm, 3);
                            g.player(2160, 2880);
                            dueTogether(g.frm, g.frm.Tmr3, g.frm.timerAt(slot));
                        },
                        wait(1), true});
    }
    rows.push_back({5, "the game tick taking the offered object",
                    [](Game& g) {
                        g.started().quiet();
                        offerObject(g.frm, 3);
                        g.player(6960, 5880);
                        dueTogether(g.frm, g.frm.Tmr3, g.frm.Tmr6);
                    },
                    wait(1), true});
    for (int k = 1; k <= 8; ++k) {
        rows.push_back({kFirstTmre + k, "the end of the Gun's time, in Tmre(0)",
                        [k](Game& g) {
                            g.started().quiet();
                            useObject(g.frm, 1);
                            g.frm.gs.itemtime[0] = 1;
                            dueTogether(g.frm, g.frm.Tmre[0],
                                        g.frm.Tmre[static_cast<std::size_t>(k)]);
                        },
                        wait(1), true});
    }
    rows.push_back({4, "a count of the object in use",
                    [](Game& g) {
                        g.started().quiet();
                        useObject(g.frm, 2);
                        g.frm.Tmr5.enabled = true;
                    },
                    wait(1000)});

    // Quit in the countdown; pause, Quit and the last death in play.
    rows.push_back({1, "Quit",
                    [](Game& g) {
                        g.frm.Cmdstart_Click();
                        g.frm.advance(1500);
                    },
                    quit});
    for (int slot = 2; slot < Scheduler::kTimers; ++slot) {
        const auto running = [slot](Game& g) {
            g.started().quiet();
            g.frm.timerAt(slot).enabled = true;
            g.frm.advance(1);
        };
        rows.push_back({slot, "pause (F12), resumed later", running, press(key::f12), false,
                        Restart::ByResume});
        rows.push_back({slot, "pause (F12), resumed at the same millisecond", running,
                        press(key::f12), false, Restart::ByResume, 0});
        rows.push_back({slot, "Quit", running, quit});
        rows.push_back({slot, "game over at the end of the last death",
                        [slot](Game& g) {
                            g.started().quiet();
                            g.frm.gs.lives = 1;
                            g.frm.pelaajakuolema();
                            g.frm.advance(1499);
                            g.frm.timerAt(slot).enabled = true;
                        },
                        wait(1)});
    }
    return rows;
}

// A timer the game switches on, by a click or inside a tick. The switch and the first tick come
// within one advance of the clock.
struct Start {
    int slot;
    std::string by;
    std::function<int(Game&)> arrange;  // leaves the timer stopped; returns the ms to the switch
    Probe probe;
};

// A death's first step: from the picture at the death to the next one.
Probe firstDeathStep(int who) {
    return {[](Frmhw&) {}, [who](const Frmhw& f) { return f.gs.deathstep[who] == 2; }};
}

std::vector<Start> everyStart() {
    std::vector<Start> rows;
    rows.push_back({1, "the Start click",
                    [](Game& g) {
                        g.frm.advance(5);
                        g.frm.Cmdstart_Click();
                        return 0;
                    },
                    probeFor(1)});
    const auto toLastCountdownStep = [](Game& g) {
        g.frm.Cmdstart_Click();
        g.frm.advance(2500);
        return 500;
    };
    // The countdown sets every permission flag to 1; the rule pass at the start spot clears some.
    rows.push_back({2,
                    "the last countdown step",
                    toLastCountdownStep,
                    {[](Frmhw&) {},
                     [](const Frmhw& f) {
                         return f.gs.canright + f.gs.candown + f.gs.canleft + f.gs.canup != 4;
                     }}});
    rows.push_back({4, "the last countdown step", toLastCountdownStep, probeFor(4)});
    rows.push_back({6, "the last countdown step", toLastCountdownStep, probeFor(6)});
    rows.push_back({3, "a match of the two draws",
                    [](Game& g) {
                        g.started().quiet();
                        g.random.values = {0.1, 0.1};
                        g.frm.Tmr5.enabled = true;
                        return 20;
                    },
                    probeFor(3)});
    rows.push_back({5, "the show of the object",
                    [](Game& g) {
                        g.started().quiet();
                        g.frm.Tmr4.enabled = true;
                        return 10000;
                    },
                    probeFor(5)});
    rows.push_back({4, "the withdrawal of the object",
                    [](Game& g) {
                        g.started().quiet();
                        offerObject(g.frm, 3);
                        return 10000;
                    },
                    probeFor(4)});
    rows.push_back({4, "the end of the object's time",
                    [](Game& g) {
                        g.started().quiet();
                        useObject(g.frm, 2);
                        g.frm.gs.itemtime[1] = 1;
                        return 1000;
                    },
                    probeFor(4)});
    rows.push_back({7, "the pick of a monster to walk out",
                    [](Game& g) {
                        g.started().quiet();
                        g.frm.Tmr7.enabled = true;
                        return 3000;
                    },
                    probeFor(7)});
    for (int n = 1; n <= 9; ++n) {
        rows.push_back(
            {kFirstTmre + n - 1,
             n < 9 ? "the game tick taking the object" : "the game tick lighting the Spot light",
             [n](Game& g) {
                 g.started().quiet();
                 if (n < 9) {
                     offerObject(g.frm, n);
                     g.player(6960, 5880);
                 } else {
                     g.player(2160, 2880);
                 }
                 g.tickIn30();
                 return 30;
             },
             probeFor(kFirstTmre + n - 1)});
    }
    // A mover that kills the monster it stands on: the Gun kills monsters 1 and 2, the Dog
    // monster 3, the Flash light a weak monster 4.
    static constexpr int kKiller[4] = {1, 1, 7, 4};
    for (int m = 0; m < 4; ++m) {
        rows.push_back({kFirstTmrkuolo + m, "the game tick where a mover kills the monster",
                        [m](Game& g) {
                            g.started().quiet();
                            useObject(g.frm, kKiller[m]);
                            g.monsterAt(m, g.frm.Imgmover.left, g.frm.Imgmover.top);
                            g.frm.Line5[static_cast<std::size_t>(m)].visible = true;
                            g.tickIn30();
                            return 30;
                        },
                        firstDeathStep(m)});
    }
    rows.push_back({21, "the game tick where a monster catches the boy",
                    [](Game& g) {
                        g.started().quiet();
                        g.monsterAt(0, 6960, 7080);
                        g.tickIn30();
                        return 30;
                    },
                    firstDeathStep(4)});
    return rows;
}

TEST(TimerContract, EveryStopSilencesTheTimerAndEveryStartTicksOneIntervalLater) {
    for (const Stop& row : everyStop()) {
        SCOPED_TRACE(std::string(kTimerTable[static_cast<std::size_t>(row.slot)].name) +
                     " stopped by " + row.by);
        Game g;
        Frmhw& f = g.frm;
        Timer& timer = f.timerAt(row.slot);
        const Probe probe = probeFor(row.slot);
        const int interval = timer.interval;

        row.arrange(g);
        ASSERT_TRUE(timer.enabled) << "the case must start with the timer running";
        const std::vector<int> runningBefore = runningTimers(f);
        if (row.sameMillisecond) probe.plant(f);
        row.stop(g);
        EXPECT_FALSE(timer.enabled);
        if (row.sameMillisecond) {
            EXPECT_FALSE(probe.ticked(f)) << "ticked at the millisecond it was stopped";
        }

        if (row.restart == Restart::ByResume) {
            EXPECT_TRUE(runningTimers(f).empty());
        } else {
            holdStill(f, row.slot);
        }
        probe.plant(f);
        if (row.quietIntervals > 0) f.advance(row.quietIntervals * interval);
        EXPECT_FALSE(probe.ticked(f)) << "ticked after it was stopped";
        EXPECT_FALSE(timer.enabled);

        if (row.restart == Restart::ByResume) {
            f.Pic1_KeyDown(key::f12, 0);
            EXPECT_EQ(runningTimers(f), runningBefore);
        } else {
            timer.enabled = true;
        }
        f.advance(interval - 1);
        EXPECT_FALSE(probe.ticked(f)) << "switched on again, ticked before one interval had passed";
        f.advance(1);
        EXPECT_TRUE(probe.ticked(f)) << "switched on again, did not tick one interval later";
    }

    for (const Start& row : everyStart()) {
        SCOPED_TRACE(std::string(kTimerTable[static_cast<std::size_t>(row.slot)].name) +
                     " started by " + row.by);
        Game g;
        Frmhw& f = g.frm;
        Timer& timer = f.timerAt(row.slot);
        const int lead = row.arrange(g);
        ASSERT_FALSE(timer.enabled && lead > 0) << "the case must start with the timer stopped";
        row.probe.plant(f);
        f.advance(lead + timer.interval - 1);
        EXPECT_TRUE(timer.enabled);
        EXPECT_FALSE(row.probe.ticked(f)) << "ticked before one interval had passed";
        f.advance(1);
        EXPECT_TRUE(row.probe.ticked(f)) << "did not tick one interval after it was switched on";
    }
}

TEST(TimerContract, NoiseTimerRunsThroughPauseAndGameOver) {
    // The noise timer draws once every 2 ms and nothing else draws in these states. Every event
    // comes at an odd millisecond; a noise timer left running keeps its phase and draws again one
    // millisecond later.
    testing::ScriptedRandom random;
    random.cycle = {0.0, 0.25, 0.5, 0.75};
    Frmhw f(random);
    struct Step {
        const char* state;
        std::function<void()> enter;
    };
    const Step steps[] = {
        {"countdown", [&] { f.Cmdstart_Click(); }},
        {"paused",
         [&] {
             f.advance(3000);
             f.Pic1_KeyDown(key::f12, 0);
         }},
        {"game over by Quit", [&] { f.Cmdquit_Click(); }},
        {"ready after New game", [&] { f.Cmdnew_Click(); }},
        {"game over by the last death",
         [&] {
             testkit::startAndCountDown(f);
             f.gs.lives = 1;
             f.pelaajakuolema();
             f.advance(1500);
         }},
    };
    f.advance(1);
    for (const Step& s : steps) {
        SCOPED_TRACE(s.state);
        s.enter();
        ASSERT_EQ(f.now() % 2, 1);
        EXPECT_TRUE(f.Tmr1.enabled);
        const int before = random.draws;
        f.advance(1);
        EXPECT_EQ(random.draws, before + 1);
        f.advance(1000);
        EXPECT_EQ(random.draws, before + 501);
        f.advance(999);
    }
    EXPECT_TRUE(f.Lblgameover.visible);
}

}  // namespace
}  // namespace spookwick
