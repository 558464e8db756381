// The logical clock: when ticks fall due, in which order, and that a stopped timer stays silent.

#include <gtest/gtest.h>

#include "test_support.h"

namespace spookwick {
namespace {

using testing::Game;

TEST(Clock, EnablingSchedulesTheFirstTickOneIntervalLater) {
    Game g;
    g.frm.advance(5);
    g.frm.Tmr1.enabled = true;  // switched on at 5 ms: first tick at 7
    g.frm.advance(1);
    EXPECT_EQ(g.random.draws, 0);
    g.frm.advance(1);
    EXPECT_EQ(g.random.draws, 1);
    g.frm.advance(20);
    EXPECT_EQ(g.random.draws, 11);
    EXPECT_EQ(g.frm.now(), 27);
}

TEST(Clock, NoiseTimerRunsFromConstructionAtTwoMilliseconds) {
    testing::ScriptedRandom random;
    Frmhw frm(random);
    frm.advance(1000);
    EXPECT_EQ(random.draws, 500);
}

TEST(Clock, TimersDueTogetherTickInTableOrder) {
    // Tmr1 (every 2 ms) and Tmr5 (every 20 ms) are both due at 20 ms. Tmr1 comes first in the
    // table and takes the tenth value, so Tmr5 draws the eleventh and twelfth.
    Game g;
    g.frm.Tmr1.enabled = true;
    g.frm.Tmr5.enabled = true;
    g.frm.gs.itemactive = 0;
    g.random.push({0, 0, 0, 0, 0, 0, 0, 0, 0, 0.1, 0.2, 0.3});
    g.frm.advance(20);
    EXPECT_EQ(g.frm.gs.roll15a, 3);
    EXPECT_EQ(g.frm.gs.roll15b, 4);
}

TEST(Clock, TickDisabledByAnEarlierHandlerOfTheSameMillisecondIsDropped) {
    // An offer stands; the game tick at 30 ms puts the boy's Spot light on, which stops Tmr6. Tmr6
    // was due at that millisecond too, after Tmr3 in the table: delivered, it would withdraw the
    // offer, clear itemno and restart Tmr5.
    Game g;
    g.started().quiet();
    g.player(2160, 2880);
    g.frm.gs.itemno = 3;
    g.frm.Imgesine.visible = true;
    g.frm.Tmr3.enabled = false;
    g.frm.advance(0);
    g.frm.Tmr3.enabled = true;  // due at now + 30
    g.frm.advance(0);
    g.frm.Tmr6.interval = 20;   // a short interval, so that it falls due at the same millisecond
    g.frm.advance(10);
    g.frm.Tmr6.enabled = true;
    g.frm.advance(20);
    EXPECT_EQ(g.frm.gs.itemno, 9);
    EXPECT_FALSE(g.frm.Tmr6.enabled);
    EXPECT_FALSE(g.frm.Tmr5.enabled);
}

TEST(Clock, TimerThatStopsItselfDoesNotTickAgain) {
    Game g;
    g.started().quiet();
    g.frm.Tmr3.enabled = false;
    g.frm.Tmr4.enabled = true;
    g.random.push({0.0});  // the Gun
    g.frm.advance(10000);
    EXPECT_FALSE(g.frm.Tmr4.enabled);
    EXPECT_EQ(g.frm.gs.itemno, 1);
    g.frm.Tmr6.enabled = false;
    const int draws = g.random.draws;
    g.frm.advance(100000);
    EXPECT_EQ(g.random.draws, draws);
}

TEST(Clock, NextVisibleTickIgnoresTheNoiseAndTriggerTimers) {
    Game g;
    g.frm.Tmr1.enabled = true;
    EXPECT_EQ(g.frm.nextVisibleTick(), -1);
    g.frm.Tmr5.enabled = true;
    EXPECT_EQ(g.frm.nextVisibleTick(), -1);
    g.frm.advance(100);
    g.frm.Tmr3.enabled = true;
    EXPECT_EQ(g.frm.nextVisibleTick(), 130);
}

TEST(Clock, IdlePenAndDeathTimersDoNotWakeTheView) {
    Game g;
    g.started().quiet();
    Frmhw& f = g.frm;
    f.Tmr3.enabled = false;
    f.Tmr8.enabled = true;       // between walks: exitwho 0 or 5
    f.Tmrkuolo5.enabled = true;  // after a respawn, lives left
    EXPECT_EQ(f.nextVisibleTick(), -1);
    f.gs.exitwho = 2;  // a walk under way: each step moves a monster
    EXPECT_EQ(f.nextVisibleTick(), f.now() + 100);
    f.gs.exitwho = 5;
    f.gs.deathstep[4] = 1;  // the boy dying: each step changes his look
    EXPECT_EQ(f.nextVisibleTick(), f.now() + 500);
    // The ticks passed over still run, in order, with the next advance.
    f.gs.deathstep[4] = 0;
    f.Pic1.enabled = false;
    f.advance(500);
    EXPECT_TRUE(f.Pic1.enabled);
}

}  // namespace
}  // namespace spookwick
