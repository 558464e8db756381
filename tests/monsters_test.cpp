// Monsters: the walk out of the pen, roaming and the Spot light's zones, slow-downs and monster
// deaths. The boy's death is in player_death_test.cpp.

#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <string>
#include <vector>

#include "board/board.h"
#include "board/rules.h"
#include "test_support.h"
#include "vocab/key_codes.h"

namespace spookwick {
namespace {

using testing::Game;
using testing::monsterLooks;
using testing::monsterSprite;
using testing::QuietGame;

constexpr int kPenX[4] = {5760, 6360, 7560, 8160};
constexpr int kPenY = 5280;

// The pick's value u for monster 1..4: Int(u x 4) + 1.
double pickFor(int monster) { return (monster - 1) / 4.0 + 0.1; }

using testing::at;

// ---- The walk out of the pen -----------------------------------------------------------------

TEST(PenRelease, LeavingStepFollowsTheScoreLadder) {
    struct Case {
        int monster;
        int score;
        int step;
    };
    const Case cases[] = {
        {1, 0, 30},    {1, 600, 30}, {1, 601, 60},   {1, 800, 60}, {1, 801, 120},
        {2, 0, 60},    {2, 400, 60}, {2, 401, 120},  {3, 0, 60},   {3, 200, 60},
        {3, 201, 120}, {4, 0, 120},  {4, 5000, 120},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("monster " + std::to_string(c.monster) + " score " + std::to_string(c.score));
        QuietGame g;
        Frmhw& f = g.frm;
        const int e = c.monster - 1;
        f.gs.score = c.score;
        f.gs.entspeed[e] = 0;  // whatever it had; the walk's end must set it
        g.random.push({pickFor(c.monster)});
        f.Tmr7_Timer();
        ASSERT_EQ(f.gs.exitwho, c.monster);
        for (int steps = 0; f.gs.exitwho != 5 && steps < 100; ++steps) f.Tmr8_Timer();
        EXPECT_EQ(f.gs.entalive[e], 1);
        EXPECT_EQ(f.gs.entspeed[e], c.step);
    }
}

TEST(PenRelease, WalkClimbsGoesSidewaysAndClimbsToTheExitCell) {
    struct Case {
        int monster;
        int sideways;  // steps of the middle leg
        int dx;        // its direction
    };
    for (const Case c : {Case{1, 20, 60}, Case{2, 10, 60}, Case{3, 10, -60}, Case{4, 20, -60}}) {
        SCOPED_TRACE("monster " + std::to_string(c.monster));
        QuietGame g;
        Frmhw& f = g.frm;
        const int e = c.monster - 1;
        const Sprite& s = monsterSprite(f, e);
        f.gs.entdir[e] = 2;
        g.random.push({pickFor(c.monster)});
        f.Tmr7_Timer();
        EXPECT_EQ(f.gs.exiting, 1);
        EXPECT_EQ(f.gs.exitphase, 0);
        EXPECT_TRUE(f.Tmr8.enabled);
        const int total = 20 + c.sideways;
        for (int i = 1; i <= total; ++i) {
            // Its place in the state is off its sprite before the last step: the end of the walk
            // puts both on the exit cell, whatever the state said.
            if (i == total) f.gs.entx[e] = f.gs.enty[e] = 0;
            f.Tmr8_Timer();
            int x = kPenX[e], y = kPenY;
            if (i <= 10) {
                y -= 60 * i;
            } else if (i <= 10 + c.sideways) {
                y = 4680;
                x += c.dx * (i - 10);
            } else {
                x = 6960;
                y = 4680 - 60 * (i - 10 - c.sideways);
            }
            SCOPED_TRACE("step " + std::to_string(i));
            EXPECT_EQ(at(s.left, s.top), at(x, y));
            EXPECT_EQ(at(f.gs.entx[e], f.gs.enty[e]), at(x, y));
            const bool last = i == total;
            EXPECT_EQ(f.gs.entalive[e], last ? 1 : 0);
            EXPECT_EQ(f.gs.outcount, last ? 1 : 0);
            EXPECT_EQ(f.gs.exiting, last ? 0 : 1);
            EXPECT_EQ(f.gs.exitwho, last ? 5 : c.monster);
        }
        EXPECT_EQ(f.gs.exitphase, 3);
        EXPECT_EQ(f.gs.entdir[e], 2);  // the walk leaves the direction alone
        EXPECT_TRUE(s.picture == monsterLooks(f, e).normal);
        EXPECT_TRUE(f.Tmr8.enabled);
        // Idle from now on: further steps move nobody.
        const GameState before = f.gs;
        for (int i = 0; i < 50; ++i) f.Tmr8_Timer();
        EXPECT_EQ(testing::stateDifference(before, f.gs), "");
    }
}

TEST(PenRelease, WalkTimesByTheClockAndATmr7TickInsideAWalkRemovesOneStep) {
    struct Case {
        int monster;
        bool tmr7Running;  // whether the 3 s timer keeps ticking during the walk
        int endsAfter;     // ms after the pick
    };
    const Case cases[] = {{1, false, 4000}, {1, true, 3900},  {4, true, 3900},
                          {2, false, 3000}, {3, false, 3000}, {2, true, 3000}};
    for (const Case& c : cases) {
        SCOPED_TRACE("monster " + std::to_string(c.monster) + (c.tmr7Running ? " with Tmr7" : ""));
        Game g;
        g.started();
        Frmhw& f = g.frm;
        f.Tmr5.enabled = false;
        const int e = c.monster - 1;
        g.random.push({pickFor(c.monster)});
        f.advance(3000);  // the first Tmr7 tick, 3 s into play, picks the monster
        ASSERT_EQ(f.gs.exitwho, c.monster);
        ASSERT_EQ(f.gs.exiting, 1);
        if (!c.tmr7Running) f.Tmr7.enabled = false;
        f.advance(c.endsAfter - 1);
        EXPECT_EQ(f.gs.entalive[e], 0);
        EXPECT_EQ(f.gs.exiting, 1);
        f.advance(1);
        EXPECT_EQ(f.gs.entalive[e], 1);
        EXPECT_EQ(f.gs.exitwho, 5);
        EXPECT_EQ(f.gs.outcount, 1);
        // Tmr8 keeps running, idle, and pause and resume keep it so.
        EXPECT_TRUE(f.Tmr8.enabled);
        f.Pic1_KeyDown(key::f12, 0);
        EXPECT_FALSE(f.Tmr8.enabled);
        f.Pic1_KeyDown(key::f12, 0);
        EXPECT_TRUE(f.Tmr8.enabled);
    }
}

// A game in play, quiet, with the monsters marked in `alive` out of the pen and roaming.
void startWithRoaming(Game& g, const std::array<int, 4>& alive) {
    g.started().quiet();
    for (int m = 0; m < 4; ++m)
        if (alive[m]) g.monsterOut(m, 360, 1680);
}

TEST(PenRelease, PickDrawsUntilItFindsAMonsterThatIsNotRoaming) {
    struct Case {
        std::array<int, 4> alive;
        std::vector<double> u;
        int picked;
    };
    const Case cases[] = {
        {{0, 0, 0, 0}, {0.99}, 4},
        {{0, 0, 0, 0}, {0.0}, 1},
        {{1, 0, 1, 0}, {0.1, 0.45}, 2},
        {{1, 1, 0, 1}, {0.0, 0.3, 0.8, 0.6}, 3},
        {{0, 1, 1, 1}, {0.99, 0.5, 0.25, 0.0}, 1},  // three out: every pick ends on the last one
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("picked " + std::to_string(c.picked));
        Game g;
        startWithRoaming(g, c.alive);
        Frmhw& f = g.frm;
        g.random.values.assign(c.u.begin(), c.u.end());
        g.random.fallback = 0.99;  // a draw too many would show in the count
        f.Tmr7_Timer();
        EXPECT_EQ(g.random.draws, static_cast<int>(c.u.size()));
        EXPECT_EQ(f.gs.exitroll, c.picked);
        EXPECT_EQ(f.gs.exitwho, c.picked);
        EXPECT_EQ(f.gs.exiting, 1);
        EXPECT_EQ(f.gs.exitphase, 0);
        EXPECT_TRUE(f.Tmr8.enabled);
    }
}

TEST(PenRelease, ABrokenSourceCannotHangThePick) {
    // Always 0.0 names monster 1, who roams: after kPickDraws misses the pick takes the next
    // monster still in the pen, counting round from monster 1.
    struct Case {
        std::array<int, 4> alive;
        int picked;
    };
    for (const Case& c : {Case{{1, 0, 0, 0}, 2}, Case{{1, 1, 1, 0}, 4}}) {
        SCOPED_TRACE("picked " + std::to_string(c.picked));
        Game g;
        startWithRoaming(g, c.alive);
        Frmhw& f = g.frm;
        g.random.fallback = 0.0;
        f.Tmr7_Timer();
        EXPECT_EQ(g.random.draws, kPickDraws);
        EXPECT_EQ(f.gs.exitwho, c.picked);
        EXPECT_TRUE(f.Tmr8.enabled);
    }
    // All four roaming (only by hand, with fewer counted out): nothing is drawn, nobody walks.
    QuietGame g;
    for (int m = 0; m < 4; ++m) g.monsterOut(m, 360, 1680);
    g.frm.gs.outcount = 3;
    g.frm.Tmr7_Timer();
    EXPECT_EQ(g.random.draws, 0);
    EXPECT_EQ(g.frm.gs.exiting, 0);
    EXPECT_FALSE(g.frm.Tmr8.enabled);
}

TEST(PenRelease, Tmr7StepsAWalkUnderWayAndDoesNothingWithFourCounted) {
    {
        QuietGame g;
        Frmhw& f = g.frm;
        g.random.push({pickFor(2)});
        f.Tmr7_Timer();
        for (int i = 0; i < 5; ++i) f.Tmr8_Timer();
        const int draws = g.random.draws;
        f.Tmr7_Timer();  // inside the walk: one more step, no pick
        EXPECT_EQ(g.random.draws, draws);
        EXPECT_EQ(f.Imgvih2.top, kPenY - 6 * 60);
        EXPECT_EQ(f.gs.exitwho, 2);
    }
    {
        // Three roaming and monster 4 dying: all four are counted, so nobody is picked.
        QuietGame g;
        Frmhw& f = g.frm;
        for (int m = 0; m < 4; ++m) g.monsterOut(m, 360 + 600 * m, 1680);
        f.viholliskuolema4();
        ASSERT_EQ(f.gs.outcount, 4);
        f.Tmr7_Timer();
        EXPECT_EQ(g.random.draws, 0);
        EXPECT_EQ(f.gs.exiting, 0);
        EXPECT_FALSE(f.Tmr8.enabled);
    }
}

TEST(PenRelease, DyingMonsterPickedForTheWalkStillEndsOnTheExitCell) {
    // Monster 1 dies at (5160, 5280), left of the pen, and is picked at some moment of its death
    // animation. The walk starts where it lies; the animation puts it on its pen spot and the walk
    // goes on from there in the leg it has reached.
    for (int delay : {0, 400, 900, 1400, 2000}) {
        SCOPED_TRACE("picked " + std::to_string(delay) + " ms after the death");
        QuietGame g;
        Frmhw& f = g.frm;
        f.Tmr3.enabled = false;
        g.monsterOut(0, 5160, 5280);
        f.viholliskuolema1();
        f.advance(delay);
        g.random.push({pickFor(1)});
        f.Tmr7_Timer();
        ASSERT_EQ(f.gs.exitwho, 1);
        for (int i = 0; i < 100 && f.gs.exitwho != 5; ++i) f.advance(100);
        f.advance(1000);  // and the animation, should it still run
        EXPECT_EQ(f.gs.exitwho, 5);
        EXPECT_EQ(f.gs.entalive[0], 1);
        EXPECT_EQ(at(f.gs.entx[0], f.gs.enty[0]), at(6960, 4080));
        EXPECT_EQ(at(f.Imgvih1.left, f.Imgvih1.top), at(6960, 4080));
        EXPECT_TRUE(f.Imgvih1.visible);
        EXPECT_TRUE(f.Imgvih1.picture == f.Imgpallo1.picture);
        EXPECT_FALSE(f.Tmrkuolo1.enabled);
        EXPECT_EQ(f.gs.outcount, 1);
    }
}

// ---- Roaming -----------------------------------------------------------------------------------

// Put entity e (0..10) on the board at (x, y), active. Movers show on Imgmover.
void entityOut(Game& g, int e, int x, int y) {
    if (e < 4) {
        g.monsterOut(e, x, y);
        return;
    }
    Frmhw& f = g.frm;
    f.gs.entalive[e] = 1;
    f.gs.entx[e] = static_cast<std::int16_t>(x);
    f.gs.enty[e] = static_cast<std::int16_t>(y);
    f.Imgmover.left = x;
    f.Imgmover.top = y;
    f.Imgmover.visible = true;
}

TEST(Roaming, JunctionDrawTakesTheOpenDirectionsInCodeOrder) {
    struct Case {
        int entity;
        int x, y;
        double u;
        int dir;
    };
    const Case cases[] = {
        // Top-left corner: right and down, halves.
        {0, 360, 1680, 0.0, 1},
        {0, 360, 1680, 0.49, 1},
        {0, 360, 1680, 0.5, 2},
        {0, 360, 1680, 0.99, 2},
        // The exit cell: right, left and up, thirds; never down into the pen.
        {1, 6960, 4080, 0.0, 1},
        {1, 6960, 4080, 0.3333, 1},
        {1, 6960, 4080, 0.3334, 3},
        {1, 6960, 4080, 0.6666, 3},
        {1, 6960, 4080, 0.6667, 4},
        {1, 6960, 4080, 0.99, 4},
        // A crossing: all four, quarters.
        {2, 1560, 4080, 0.0, 1},
        {2, 1560, 4080, 0.25, 2},
        {2, 1560, 4080, 0.5, 3},
        {2, 1560, 4080, 0.75, 4},
        // The other corners, for monsters and movers alike.
        {3, 13560, 1680, 0.2, 2},
        {3, 13560, 1680, 0.7, 3},
        {4, 13560, 8280, 0.49, 3},
        {10, 13560, 8280, 0.5, 4},
        {7, 360, 8280, 0.1, 1},
        {7, 360, 8280, 0.9, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("entity " + std::to_string(c.entity) + " at " + at(c.x, c.y) + " u " +
                     std::to_string(c.u));
        QuietGame g;
        Frmhw& f = g.frm;
        entityOut(g, c.entity, c.x, c.y);
        f.gs.entdir[c.entity] = 0;
        const int step = f.gs.entspeed[c.entity];
        g.random.push({c.u});
        f.vliike();
        EXPECT_EQ(g.random.draws, 1);
        EXPECT_EQ(f.gs.entdir[c.entity], c.dir);
        const int dx[] = {0, step, 0, -step, 0}, dy[] = {0, 0, step, 0, -step};
        EXPECT_EQ(at(f.gs.entx[c.entity], f.gs.enty[c.entity]),
                  at(c.x + dx[c.dir], c.y + dy[c.dir]));
    }
}

TEST(Roaming, LongRoamDrawsOnceAtEachJunctionAndStaysOnTheCorridors) {
    // Four monsters at three speeds and the Dog's mover roam for 3000 calls on random draws.
    QuietGame g;
    Frmhw& f = g.frm;
    g.monsterOut(0, 6960, 4080);
    g.monsterOut(1, 360, 1680);
    g.monsterOut(2, 13560, 8280);
    g.monsterOut(3, 1200, 1680);
    f.gs.entdir[3] = 1;
    entityOut(g, 10, 360, 8280);
    f.gs.score = 500;  // monster 1 at 30, monsters 2 to 4 at 120 once they reach a candy place
    std::mt19937 gen(7);
    std::uniform_real_distribution<double> uniform(0.0, 1.0);
    for (int i = 0; i < 20000; ++i) g.random.values.push_back(uniform(gen));
    int expected = 0;
    for (int call = 0; call < 3000; ++call) {
        std::array<std::int16_t, 11> dirBefore = f.gs.entdir;
        std::array<bool, 11> onJunction{};
        for (int e = 0; e <= 10; ++e) {
            if (f.gs.entalive[e] != 1) continue;
            onJunction[e] = board::junctionAt(f.gs.entx[e], f.gs.enty[e]) != 0;
            expected += onJunction[e] ? 1 : 0;
        }
        const std::array<std::int16_t, 11> xBefore = f.gs.entx, yBefore = f.gs.enty;
        f.vliike();
        ASSERT_EQ(g.random.draws, expected) << "call " << call;
        for (int e = 0; e <= 10; ++e) {
            if (f.gs.entalive[e] != 1) continue;
            SCOPED_TRACE("call " + std::to_string(call) + " entity " + std::to_string(e));
            if (onJunction[e]) {
                EXPECT_TRUE(board::junctionAt(xBefore[e], yBefore[e]) &
                            board::dirBit(f.gs.entdir[e]));
            } else {
                ASSERT_EQ(f.gs.entdir[e], dirBefore[e]);
            }
            ASSERT_TRUE(rules::lookup(f.gs.entx[e], f.gs.enty[e]).covered)
                << at(f.gs.entx[e], f.gs.enty[e]);
            if (e < 4) {
                ASSERT_EQ(monsterSprite(f, e).left, f.gs.entx[e]);
                ASSERT_EQ(monsterSprite(f, e).top, f.gs.enty[e]);
            }
        }
        ASSERT_EQ(at(f.Imgmover.left, f.Imgmover.top), at(f.gs.entx[10], f.gs.enty[10]));
    }
    EXPECT_GT(expected, 500);  // the roam went through many junctions
}

TEST(Roaming, InactiveEntitiesNeitherTurnNorMoveButMonsterSpritesAreRedrawn) {
    QuietGame g;
    Frmhw& f = g.frm;
    // Monster 2 not active, on a junction, with its sprite somewhere else.
    f.gs.entx[1] = 360;
    f.gs.enty[1] = 1680;
    f.gs.entdir[1] = 1;
    f.Imgvih2.left = 100;
    f.Imgvih2.top = 200;
    // The Knife's mover not active, on a corner.
    f.gs.entx[5] = 13560;
    f.gs.enty[5] = 1680;
    f.gs.entdir[5] = 3;
    f.Imgmover.left = 5000;
    f.Imgmover.top = 6000;
    f.vliike();
    EXPECT_EQ(g.random.draws, 0);
    EXPECT_EQ(f.gs.entdir[1], 1);
    EXPECT_EQ(at(f.gs.entx[1], f.gs.enty[1]), at(360, 1680));
    EXPECT_EQ(at(f.Imgvih2.left, f.Imgvih2.top), at(360, 1680));
    EXPECT_EQ(f.gs.entdir[5], 3);
    EXPECT_EQ(at(f.gs.entx[5], f.gs.enty[5]), at(13560, 1680));
    EXPECT_EQ(at(f.Imgmover.left, f.Imgmover.top), at(5000, 6000));
    // Every monster sprite stands where its entry says, in the pen too.
    for (int m : {0, 2, 3})
        EXPECT_EQ(at(monsterSprite(f, m).left, monsterSprite(f, m).top), at(kPenX[m], kPenY));
}

TEST(Roaming, NothingRoamsAndNoSlowDownCountsWhileNoMonsterIsOut) {
    QuietGame g;
    Frmhw& f = g.frm;
    entityOut(g, 4, 360, 1680);
    f.gs.slowtick[1] = 500;
    ASSERT_EQ(f.gs.outcount, 0);
    g.ticks(10);
    EXPECT_EQ(g.random.draws, 0);
    EXPECT_EQ(at(f.gs.entx[4], f.gs.enty[4]), at(360, 1680));
    EXPECT_EQ(at(f.Imgmover.left, f.Imgmover.top), at(360, 1680));
    EXPECT_EQ(f.gs.slowtick[1], 500);
    // Once a monster is out, the mover leaves its corner.
    g.monsterOut(2, 1200, 1680);
    f.gs.entdir[2] = 1;
    g.ticks(1);
    EXPECT_EQ(g.random.draws, 1);
    EXPECT_EQ(at(f.gs.entx[4], f.gs.enty[4]), at(420, 1680));
    EXPECT_EQ(f.gs.slowtick[1], 501);
}

TEST(Roaming, SlowDownCounterAndTheStepOnCandyPlaces) {
    // The counter counts before the candy places are looked at: `slowBefore` is its value when
    // the call begins, one less than the value the candy place sees.
    struct Case {
        int monster;
        int slowBefore;
        int score;
        int stepBefore;
        bool
            candyPlace;  // lands on (1560, 1680), a candy place; else on (6360, 5880), which has none
        int stepAfter;
        int slowAfter;
    };
    const Case cases[] = {
        {1, 499, 0, 60, true, 30, 500},
        {4, 499, 900, 120, true, 30, 500},  // slowed, whatever the score
        {2, 1, 0, 60, true, 30, 2},
        {1, 997, 900, 60, true, 30, 998},
        {1, 998, 900, 60, true, 60, 999},
        {1, 999, 0, 60, true, 60, 1000},  // ending: unchanged
        {1, 1000, 700, 30, true, 60, 1001},
        {1, 1001, 700, 30, true, 60, 1001},  // not slowed: the ladder
        {1, 1001, 801, 60, true, 120, 1001},
        {2, 1001, 401, 60, true, 120, 1001},
        {3, 1001, 200, 120, true, 60, 1001},
        {4, 1001, 0, 120, true, 120, 1001},
        {1, 499, 0, 60, false, 60, 500},
        {1, 1001, 900, 30, false, 30, 1001},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("monster " + std::to_string(c.monster) + " slowtick " +
                     std::to_string(c.slowBefore) + " score " + std::to_string(c.score) +
                     (c.candyPlace ? " on a candy place" : ""));
        QuietGame g;
        Frmhw& f = g.frm;
        const int e = c.monster - 1;
        const int landX = c.candyPlace ? 1560 : 6360, landY = c.candyPlace ? 1680 : 5880;
        g.monsterOut(e, landX - c.stepBefore, landY);
        f.gs.entdir[e] = 1;
        f.gs.entspeed[e] = static_cast<std::int16_t>(c.stepBefore);
        f.gs.slowtick[e] = static_cast<std::int16_t>(c.slowBefore);
        f.gs.score = c.score;
        f.vliike();
        ASSERT_EQ(at(f.gs.entx[e], f.gs.enty[e]), at(landX, landY));
        EXPECT_EQ(f.gs.entspeed[e], c.stepAfter);
        EXPECT_EQ(f.gs.slowtick[e], c.slowAfter);
    }
}

TEST(Roaming, SpotLightZonesActOnMonstersOneThreeAndFourOnly) {
    enum Outcome { Nothing, Slowed, Weakened, Killed };
    struct Case {
        int monster;
        int x, y, dir;
        int itemno;
        Outcome outcome;
        int moved;  // the step the monster takes in the call
    };
    const Case cases[] = {
        {1, 11760, 3960, 2, 9, Slowed, 30},  // right column: the step drops to 30 at once
        {1, 2160, 3960, 4, 9, Slowed, 30},   // left column
        {1, 12000, 4080, 1, 9, Slowed, 30},  // right row
        {1, 1500, 4080, 3, 9, Slowed, 30},   // left row
        {1, 11760, 3900, 2, 9, Slowed, 60},  // steps into the zone: hit after its own step
        {1, 1440, 4080, 3, 9, Nothing, 60},  // row bounds are strict
        {1, 2880, 4080, 1, 9, Nothing, 60},
        {1, 11040, 4080, 3, 9, Nothing, 60},
        {1, 12480, 4080, 1, 9, Nothing, 60},
        {1, 11760, 3960, 2, 8, Nothing, 60},  // nothing unless the Spot light is in use
        {1, 11760, 3960, 2, 0, Nothing, 60},
        {1, 11760, 3960, 2, 1, Nothing, 60},
        {3, 2160, 3960, 2, 9, Weakened, 60},
        {3, 12060, 4080, 3, 9, Weakened, 60},
        {3, 2160, 3960, 2, 4, Nothing, 60},
        {4, 2160, 4080, 1, 9, Killed, 0},  // killed before its own turn: it neither draws nor moves
        {4, 11760, 3960, 2, 9, Killed, 0},
        {4, 2160, 3900, 2, 9, Killed, 60},   // steps into the zone and dies there
        {4, 2160, 4080, 1, 7, Nothing, 60},  // not lit: draws right at the junction and goes on
        {2, 2160, 3960, 2, 9, Nothing, 60},  // monster 2 is never touched by the light
        {2, 12000, 4080, 1, 9, Nothing, 60},
        {2, 11760, 3960, 4, 9, Nothing, 60},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("monster " + std::to_string(c.monster) + " at " + at(c.x, c.y) + " itemno " +
                     std::to_string(c.itemno));
        QuietGame g;
        Frmhw& f = g.frm;
        const int e = c.monster - 1;
        g.monsterOut(e, c.x, c.y);
        f.gs.entdir[e] = static_cast<std::int16_t>(c.dir);
        f.gs.entspeed[e] = 60;
        f.gs.itemno = static_cast<std::int16_t>(c.itemno);
        g.random.push({0.0});  // a junction draw, where there is one, goes right
        f.vliike();
        const int step = c.moved;
        const int dx[] = {0, step, 0, -step, 0}, dy[] = {0, 0, step, 0, -step};
        EXPECT_EQ(at(f.gs.entx[e], f.gs.enty[e]), at(c.x + dx[c.dir], c.y + dy[c.dir]));
        if (c.outcome != Killed) {  // a death on a candy place gets the ladder's step there
            EXPECT_EQ(f.gs.entspeed[e], c.outcome == Slowed ? 30 : 60);
        }
        // Set to 1 by the light, then counted once in the same call.
        EXPECT_EQ(f.gs.slowtick[e], c.outcome == Slowed ? 2 : 1001);
        EXPECT_EQ(f.Line5[e].visible, c.outcome == Weakened);
        EXPECT_EQ(f.gs.entalive[e], c.outcome == Killed ? 0 : 1);
        EXPECT_EQ(f.gs.score, c.outcome == Killed ? 5 : 0);
        if (c.outcome == Killed) {
            EXPECT_EQ(f.gs.deathstep[3], 1);
            EXPECT_TRUE(f.Tmrkuolo4.enabled);
            f.vliike();  // still in the zone: killed once only
            EXPECT_EQ(f.gs.score, 5);
        }
    }
}

// ---- Monster deaths ----------------------------------------------------------------------------

// Runs `test(g, monster, e)` for each monster 1..4 (entity e = 0..3), out on the top row between
// two junctions in a fresh game in play, with the monster's number in the trace.
void forEachMonsterOut(const std::function<void(QuietGame&, int, int)>& test) {
    for (int monster = 1; monster <= 4; ++monster) {
        SCOPED_TRACE("monster " + std::to_string(monster));
        QuietGame g;
        g.monsterOut(monster - 1, 1200, 1680);
        test(g, monster, monster - 1);
    }
}

TEST(MonsterDeath, ScoresAtOnceAndReturnsToThePenInThreeHalfSecondSteps) {
    forEachMonsterOut([](QuietGame& g, int monster, int e) {
        Frmhw& f = g.frm;
        const Sprite& s = monsterSprite(f, e);
        const testing::MonsterLooks looks = monsterLooks(f, e);
        f.gs.entdir[e] = 0;
        f.Line5[e].visible = true;
        f.gs.slowtick[e] = 5;
        f.gs.score = 10;
        g.player(1320, 1680);  // touching the monster all through its death
        testing::killMonster(f, monster);
        EXPECT_EQ(f.gs.score, 10 + monster + 1);
        EXPECT_EQ(f.Lblscore2.caption, numberCaption(10 + monster + 1));
        EXPECT_FALSE(f.Line5[e].visible);
        EXPECT_EQ(f.gs.slowtick[e], 1001);
        EXPECT_EQ(f.gs.entalive[e], 0);
        EXPECT_TRUE(testing::monsterDeathTimer(f, e).enabled);

        struct Step {
            int at;  // ms after the death
            int deathstep;
            const Picture* picture;
            bool visible;
            bool inPen;
            int outcount;
        };
        const Step steps[] = {
            {0, 1, &looks.dying1, true, false, 1},    {499, 1, &looks.dying1, true, false, 1},
            {500, 2, &looks.dying2, true, false, 1},  {999, 2, &looks.dying2, true, false, 1},
            {1000, 3, &looks.dying2, false, true, 1}, {1499, 3, &looks.dying2, false, true, 1},
            {1500, 3, &looks.normal, true, true, 0},  {4000, 3, &looks.normal, true, true, 0},
        };
        for (const Step& st : steps) {
            f.advance(static_cast<int>(st.at - (f.now() - 3000)));
            SCOPED_TRACE(std::to_string(st.at) + " ms");
            EXPECT_EQ(f.gs.deathstep[e], st.deathstep);
            EXPECT_TRUE(s.picture == *st.picture);
            EXPECT_EQ(s.visible, st.visible);
            const std::string place = st.inPen ? at(kPenX[e], kPenY) : at(1200, 1680);
            EXPECT_EQ(at(s.left, s.top), place);
            EXPECT_EQ(at(f.gs.entx[e], f.gs.enty[e]), place);
            EXPECT_EQ(f.gs.outcount, st.outcount);
            EXPECT_EQ(f.gs.entalive[e], 0);
            EXPECT_EQ(testing::monsterDeathTimer(f, e).enabled, st.outcount == 1);
            EXPECT_EQ(f.gs.lives, 3);  // a dying monster harms nobody
            EXPECT_EQ(f.gs.score, 10 + monster + 1);
        }
    });
}

TEST(MonsterDeath, TwoMonstersKilledInOneTickDieSideBySide) {
    QuietGame g;
    Frmhw& f = g.frm;
    f.Tmr3.enabled = false;
    g.monsterOut(0, 1200, 1680);
    g.monsterOut(1, 1500, 1680);
    testing::moverAt(f, f.Imgase.picture, 1200, 1680);  // the Gun kills monsters 1 and 2
    f.tormaykset();
    EXPECT_EQ(f.gs.score, 5);
    EXPECT_EQ(f.Lblscore2.caption, " 5");
    EXPECT_EQ(f.gs.deathstep[0], 1);
    EXPECT_EQ(f.gs.deathstep[1], 1);
    f.advance(1000);
    EXPECT_EQ(f.gs.deathstep[0], 3);
    EXPECT_EQ(f.gs.deathstep[1], 3);
    EXPECT_EQ(f.gs.outcount, 2);
    f.advance(500);
    EXPECT_EQ(f.gs.outcount, 0);
    EXPECT_FALSE(f.Tmrkuolo1.enabled || f.Tmrkuolo2.enabled);
    EXPECT_EQ(at(f.Imgvih1.left, f.Imgvih1.top), at(kPenX[0], kPenY));
    EXPECT_EQ(at(f.Imgvih2.left, f.Imgvih2.top), at(kPenX[1], kPenY));
}

TEST(MonsterDeath, WeakeningTwiceOnlyShowsTheOwnMarkerAndTheDeathHidesIt) {
    forEachMonsterOut([](QuietGame& g, int monster, int e) {
        Frmhw& f = g.frm;
        const GameState before = f.gs;
        testing::weakenMonster(f, monster);
        testing::weakenMonster(f, monster);
        for (int m = 0; m < 4; ++m) EXPECT_EQ(f.Line5[m].visible, m == e);
        EXPECT_EQ(testing::stateDifference(before, f.gs), "");
        testing::killMonster(f, monster);
        EXPECT_FALSE(f.Line5[e].visible);
    });
}

}  // namespace
}  // namespace spookwick
