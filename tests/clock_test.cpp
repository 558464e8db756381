// The logical clock: when ticks fall due, in which order, and that a stopped timer stays silent.

#include <gtest/gtest.h>

#include "test_support.h"
#include "vocab/key_codes.h"
#include "kit/moments.h"

namespace spookwick {
namespace {

using testing::Game;
using testing::QuietGame;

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
    // Tmr4 (the show of an offer) and Tmr5 (the offer trigger) both draw, and both are due at
    // 20 ms: Tmr4 comes first in the table and takes the first value, Tmr5 the next two. With the
    // noise timer on as well, its tick of that millisecond comes before both and takes the first.
    struct Case {
        bool noise;
        std::initializer_list<double> values;
    };
    for (const Case& c : {Case{false, {0.0, 0.5, 0.9}},
                          Case{true, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0.99, 0.0, 0.5, 0.9}}}) {
        SCOPED_TRACE(c.noise ? "with the noise timer" : "without the noise timer");
        Game g;
        g.frm.Tmr1.enabled = c.noise;
        g.frm.Tmr4.interval = 20;
        g.frm.Tmr4.enabled = true;
        g.frm.Tmr5.enabled = true;
        g.random.push(c.values);
        g.frm.advance(20);
        EXPECT_EQ(g.frm.gs.itemno, 1);   // Tmr4 drew 0.0: the Gun
        EXPECT_EQ(g.frm.gs.roll15a, 7);  // then Tmr5 drew 0.5 and 0.9
        EXPECT_EQ(g.frm.gs.roll15b, 13);
        EXPECT_TRUE(g.random.values.empty());
    }
}

TEST(Clock, TickDisabledByAnEarlierHandlerOfTheSameMillisecondIsDropped) {
    // An offer stands; the game tick at 30 ms puts the boy's Spot light on, which stops Tmr6. Tmr6
    // was due at that millisecond too, after Tmr3 in the table: delivered, it would withdraw the
    // offer, clear itemno and restart Tmr5.
    QuietGame g;
    g.player(2160, 2880);
    g.frm.gs.itemno = 3;
    g.frm.Imgesine.visible = true;
    g.frm.Tmr3.enabled = false;
    g.frm.advance(0);
    g.frm.Tmr3.enabled = true;  // due at now + 30
    g.frm.advance(0);
    g.frm.Tmr6.interval = 20;  // a short interval, so that it falls due at the same millisecond
    g.frm.advance(10);
    g.frm.Tmr6.enabled = true;
    g.frm.advance(20);
    EXPECT_EQ(g.frm.gs.itemno, 9);
    EXPECT_FALSE(g.frm.Tmr6.enabled);
    EXPECT_FALSE(g.frm.Tmr5.enabled);
}

TEST(Clock, TimerThatStopsItselfDoesNotTickAgain) {
    QuietGame g;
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
    QuietGame g;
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

TEST(Clock, TheEarliestOtherTickLeavesTheNoiseTimerOut) {
    // The clock delivers the noise ticks in runs up to the next tick of any other timer: the run
    // ends at the game tick, not at the noise timer's own next tick.
    Timer noise{2, true}, gameTick{30, true}, off{1000, false};
    Scheduler::Timers timers;
    timers.fill(&off);
    timers[Scheduler::kNoise] = &noise;
    Scheduler clock;
    clock.observe(timers, 0);
    std::int64_t otherDue = 0;
    EXPECT_EQ(clock.nextDue(timers, 100, otherDue), Scheduler::kNoise);
    EXPECT_EQ(otherDue, 100) << "no other timer runs: the limit";
    timers[2] = &gameTick;
    clock.observe(timers, 0);
    EXPECT_EQ(clock.nextDue(timers, 100, otherDue), Scheduler::kNoise);
    EXPECT_EQ(otherDue, 30);
}

TEST(Clock, TheNextVisibleTickWeighsEverySlotOutsideTheIdleMask) {
    // The scheduler itself knows no noise timer: every slot counts unless the mask says idle,
    // the first as much as the last.
    Timer first{2, true}, last{45, true}, off{1000, false};
    Scheduler::Timers timers;
    timers.fill(&off);
    timers[0] = &first;
    timers[Scheduler::kTimers - 1] = &last;
    Scheduler clock;
    EXPECT_EQ(clock.nextVisibleTick(timers, 0), 2);
    EXPECT_EQ(clock.nextVisibleTick(timers, 1u), 45);
    EXPECT_EQ(clock.nextVisibleTick(timers, 1u | 1u << (Scheduler::kTimers - 1)), -1);
}

// ---- Faults in the clock's use: it stops with a message rather than spin -----------------------

TEST(ClockDeathTest, ATimerThatCannotMoveTheClockOnStopsTheProgram) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    struct Case {
        const char* name;
        Timer Frmhw::*timer;
        int interval;
        const char* message;
    };
    for (const Case& c :
         {Case{"the noise timer at 0 ms", &Frmhw::Tmr1, 0,
               "timer Tmr1 runs with an interval of 0 ms"},
          Case{"the game tick at 0 ms", &Frmhw::Tmr3, 0,
               "timer Tmr3 runs with an interval of 0 ms"},
          Case{"a death timer at -500 ms", &Frmhw::Tmrkuolo2, -500, "timer Tmrkuolo2 .*-500 ms"}}) {
        SCOPED_TRACE(c.name);
        Game g;
        g.frm.advance(7);
        (g.frm.*c.timer).interval = c.interval;
        (g.frm.*c.timer).enabled = true;
        EXPECT_DEATH(g.frm.advance(100), c.message);
    }
}

TEST(ClockDeathTest, ASlotOutsideTheTimerTableStopsTheProgram) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    Game g;
    EXPECT_DEATH(g.frm.timerAt(22), "no timer in slot 22");
    EXPECT_DEATH(g.frm.timerAt(-1), "no timer in slot -1");
    EXPECT_DEATH((void)g.frm.nextTickOf(99), "no timer in slot 99");
    // The message is one whole line, so that whatever is printed next starts a line of its own.
    EXPECT_DEATH(g.frm.timerAt(22), "the timer table has slots 0\\.\\.21\n$");
    EXPECT_EQ(&g.frm.timerAt(21), &g.frm.Tmrkuolo5);
    EXPECT_EQ(&g.frm.timerAt(8), &g.frm.Tmre[0]);
    EXPECT_EQ(&g.frm.timerAt(16), &g.frm.Tmre[8]);
}

// ---- The model is a value ----------------------------------------------------------------------

TEST(Clock, ACopyIsTheSameGameWithAClockOfItsOwn) {
    // Monsters out, the Spot light in use, the noise timer on: much of what the clock drives.
    SeededRandom random(31);
    Frmhw original(random);
    testkit::startAndCountDown(original);
    original.Pic1_KeyDown(key::left, 0);
    original.advance(14000);
    ASSERT_GE(original.gs.outcount, 2);
    original.spotlightStart();
    original.advance(45);

    Frmhw copy = original;
    const SeededRandom atCopy = random;
    const GameState before = original.gs;
    for (int slot = 0; slot < Scheduler::kTimers; ++slot)
        EXPECT_EQ(copy.nextTickOf(slot), original.nextTickOf(slot)) << "slot " << slot;

    // The copy plays on; the original stands still, its timers untouched.
    copy.Pic1_KeyDown(key::down, 0);
    copy.advance(5000);
    EXPECT_EQ(copy.now(), original.now() + 5000);
    EXPECT_EQ(testing::stateDifference(before, original.gs), "");
    EXPECT_NE(testing::stateDifference(before, copy.gs), "");

    // The original, from the same stream, plays the same 5 s the same way.
    const SeededRandom afterCopy = random;
    random = atCopy;
    original.Pic1_KeyDown(key::down, 0);
    original.advance(5000);
    EXPECT_EQ(testing::stateDifference(copy.gs, original.gs), "");
    EXPECT_EQ(original.Imgvih3.left, copy.Imgvih3.left);
    EXPECT_EQ(original.Linetime[8].x2, copy.Linetime[8].x2);
    for (int slot = 0; slot < Scheduler::kTimers; ++slot)
        EXPECT_EQ(copy.nextTickOf(slot), original.nextTickOf(slot)) << "slot " << slot;
    EXPECT_EQ(random.nextBits(), SeededRandom(afterCopy).nextBits());
}

TEST(Clock, NextTickOfSeesTimersSwitchedSinceTheLastLook) {
    Game g;
    g.frm.advance(100);
    EXPECT_EQ(g.frm.nextTickOf(2), -1);
    g.frm.Tmr3.enabled = true;  // not yet seen by the clock: counts from now
    EXPECT_EQ(g.frm.nextTickOf(2), 130);
    g.frm.advance(40);
    EXPECT_EQ(g.frm.nextTickOf(2), 160);
    g.frm.Tmr3.enabled = false;
    EXPECT_EQ(g.frm.nextTickOf(2), -1);
}

TEST(Clock, ATimerAKeySwitchedOffAndTheCallerOnAgainTicksAFreshIntervalLater) {
    // F12 stops the game tick; switched on again before the clock moves, it counts 30 ms from the
    // moment, not from its old phase.
    QuietGame g;
    g.frm.advance(10);  // the game tick is due 20 ms from now
    ASSERT_EQ(g.frm.nextTickOf(2), g.frm.now() + 20);
    g.frm.Pic1_KeyDown(key::f12, 0);
    g.frm.Tmr3.enabled = true;
    EXPECT_EQ(g.frm.nextTickOf(2), g.frm.now() + 30);
    g.frm.gs.canup = 7;
    g.frm.advance(29);
    EXPECT_EQ(g.frm.gs.canup, 7);
    g.frm.advance(1);
    EXPECT_NE(g.frm.gs.canup, 7);
}

}  // namespace
}  // namespace spookwick
