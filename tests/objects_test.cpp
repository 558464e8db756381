// Objects: what each mover does to each monster, the offer loop on the centre spot, and the use of
// an object: movers from the corners, the countdown bar, the Energy Drink and the Spot light.

#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

#include "board/board.h"
#include "test_support.h"
#include "vocab/key_codes.h"
#include "kit/moments.h"

namespace spookwick {
namespace {

using testing::Game;
using testing::objectPicture;
using testing::QuietGame;

constexpr int kCorners[4][2] = {{360, 1680}, {13560, 1680}, {360, 8280}, {13560, 8280}};

using testing::at;

// The boy on the centre spot with object k offered there, or for the Spot light (9) on the left
// switch: the next game tick takes it.
void takeAtNextTick(Game& g, int k) {
    if (k == 9) {
        g.player(board::kLeftSwitch.x, board::kLeftSwitch.y);
        return;
    }
    g.player(6960, 5880);
    testing::offer(g.frm, k);
}

// Runs `test(g, object)` for each of `objects`, taken at the next game tick of a fresh game in
// play, with the object's number in the trace.
void forEachObjectTaken(std::initializer_list<int> objects,
                        const std::function<void(QuietGame&, int)>& test) {
    for (int object : objects) {
        SCOPED_TRACE("object " + std::to_string(object));
        QuietGame g;
        takeAtNextTick(g, object);
        test(g, object);
    }
}

// ---- What the movers do --------------------------------------------------------------------

TEST(MoverEffects, EveryObjectAgainstEveryMonsterWeakOrNot) {
    // Objects 1..7 in the rows, monsters 1..4 in the columns: K kills, k kills when weak,
    // W weakens, S slows down, - nothing. The Dog slows monster 1 down, though the legend shows
    // a 1 (kills) in that cell.
    const char* const kTable[7] = {"KKkW", "KK--", "KSWW", "kWWk", "Kk--", "WSSS", "SWK-"};
    enum Outcome { Nothing, Killed, Weakened, Slowed };
    for (int object = 1; object <= 7; ++object) {
        for (int monster = 1; monster <= 4; ++monster) {
            for (bool weak : {false, true}) {
                const char cell = kTable[object - 1][monster - 1];
                const Outcome expected = cell == 'K'   ? Killed
                                         : cell == 'k' ? (weak ? Killed : Nothing)
                                         : cell == 'W' ? Weakened
                                         : cell == 'S' ? Slowed
                                                       : Nothing;
                SCOPED_TRACE("object " + std::to_string(object) + " monster " +
                             std::to_string(monster) + (weak ? " weak" : ""));
                QuietGame g;
                Frmhw& f = g.frm;
                // The object taken the ordinary way, its mover sent to the top-left corner.
                testing::offer(f, object);
                g.random.push({0.0});
                f.esinekayttoon();
                ASSERT_TRUE(f.Imgmover.visible);
                const int e = monster - 1;
                g.monsterOut(e, 660, 1680);  // 300 twips right of the mover
                f.Line5[e].visible = weak;
                f.tormaykset();
                EXPECT_EQ(f.gs.entalive[e], expected == Killed ? 0 : 1);
                EXPECT_EQ(f.gs.deathstep[e], expected == Killed ? 1 : 0);
                EXPECT_EQ(f.gs.score, expected == Killed ? monster + 1 : 0);
                EXPECT_EQ(f.Line5[e].visible, expected == Weakened || (weak && expected != Killed));
                EXPECT_EQ(f.gs.slowtick[e], expected == Slowed ? 1 : 1001);
                EXPECT_EQ(f.gs.lives, 3);
                EXPECT_TRUE(f.Imgmover.visible);  // the mover goes on
            }
        }
    }
}

TEST(MoverEffects, OnlyAVisibleMoverShowingTheObjectsOwnPictureActs) {
    Game probe;
    const Picture lookAlikeDog = probe.frm.Imgmover.picture;  // loaded for the mover at load time
    const Picture lookAlikeGun(60000, Art::Ase);              // loaded apart from the legend's Gun
    ASSERT_EQ(lookAlikeDog.art(), probe.frm.Imgkoir.picture.art());
    struct Case {
        const char* name;
        int picture;  // 0 the legend's Gun, 1 a look-alike Gun, 2 the load-time look-alike Dog, 3 the legend's Dog
        bool visible;
        int monster;  // 1..4; 3 dies to both the Gun when weak and the Dog
        bool monsterActive;
        bool killed;
    };
    const Case cases[] = {
        {"hidden Gun", 0, false, 1, true, false},
        {"look-alike Gun", 1, true, 1, true, false},
        {"look-alike Dog", 2, true, 3, true, false},
        {"Gun against a monster out of play", 0, true, 2, false, false},
        {"Gun with no object in use", 0, true, 1, true, true},
        {"Dog with no object in use", 3, true, 3, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QuietGame g;
        Frmhw& f = g.frm;
        const Picture pictures[] = {f.Imgase.picture, lookAlikeGun, lookAlikeDog,
                                    f.Imgkoir.picture};
        ASSERT_EQ(f.gs.itemno, 0);
        testing::moverAt(f, pictures[c.picture], 3960, 1680);
        f.Imgmover.visible = c.visible;
        const int e = c.monster - 1;
        g.monsterOut(e, 3960, 1680);
        f.Line5[e].visible = true;
        if (!c.monsterActive) f.gs.entalive[e] = 0;  // walking out of the pen, or dying
        f.tormaykset();
        EXPECT_EQ(f.gs.score, c.killed ? c.monster + 1 : 0);
        EXPECT_EQ(f.gs.deathstep[e], c.killed ? 1 : 0);
        EXPECT_EQ(f.Line5[e].visible, !c.killed);
    }
}

TEST(MoverEffects, MonsterKilledByTheMoverCannotKillTheBoyInTheSameTick) {
    struct Case {
        int object;
        bool monsterDies;
        bool boyDies;
    };
    // The Gun kills monster 2; the Fan kills it only when weak, so there the boy is caught.
    for (const Case c : {Case{1, true, false}, Case{5, false, true}}) {
        SCOPED_TRACE("object " + std::to_string(c.object));
        QuietGame g;
        Frmhw& f = g.frm;
        g.monsterOut(1, 3960, 1680);
        testing::moverAt(f, objectPicture(f, c.object), 3780, 1680);
        g.player(4140, 1680);
        f.tormaykset();
        EXPECT_EQ(f.gs.entalive[1], c.monsterDies ? 0 : 1);
        EXPECT_EQ(f.gs.lives, c.boyDies ? 2 : 3);
        EXPECT_EQ(f.gs.deathstep[4], c.boyDies ? 1 : 0);
    }
}

// ---- The offer loop ----------------------------------------------------------------------------

TEST(Offer, TriggerStartsTheWaitOnlyOnEqualDraws) {
    auto u = [](int roll) { return (roll + 0.5) / 15; };
    struct Case {
        bool inUse;
        double u1, u2;
        int a, b;
        bool starts;
    };
    const Case cases[] = {
        {false, u(7), u(7), 7, 7, true},     {false, u(7), u(8), 7, 8, false},
        {false, 0.0, 0.999, 0, 14, false},   {false, 0.0, 0.0, 0, 0, true},
        {false, 0.999, u(14), 14, 14, true}, {true, u(7), u(7), 0, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.a) + ", " + std::to_string(c.b) + (c.inUse ? " in use" : ""));
        Game g;
        g.started();
        Frmhw& f = g.frm;
        f.Tmr7.enabled = false;
        ASSERT_TRUE(f.Tmr5.enabled);
        f.gs.itemactive = c.inUse ? 1 : 0;
        g.random.push({c.u1, c.u2});
        f.Tmr5_Timer();
        EXPECT_EQ(g.random.draws, c.inUse ? 0 : 2);
        EXPECT_EQ(f.gs.roll15a, c.a);
        EXPECT_EQ(f.gs.roll15b, c.b);
        EXPECT_EQ(f.Tmr5.enabled, !c.starts);
        EXPECT_EQ(f.Tmr4.enabled, c.starts);
        if (!c.starts && !c.inUse) {
            g.random.values.clear();
            g.random.push({u(3), u(3)});
            f.advance(20);  // the next tick draws again
            EXPECT_EQ(g.random.draws, 4);
            EXPECT_TRUE(f.Tmr4.enabled);
        }
    }
}

TEST(Offer, ShownTenSecondsAfterTheMatchAndWithdrawnTenSecondsLater) {
    struct Case {
        double u;
        int itemno;
    };
    const Case cases[] = {{0.0, 1}, {0.124, 1}, {0.125, 2}, {0.3, 3},   {0.4, 4},
                          {0.5, 5}, {0.7, 6},   {0.874, 7}, {0.875, 8}, {0.999, 8}};
    for (const Case& c : cases) {
        SCOPED_TRACE("u " + std::to_string(c.u));
        Game g;
        g.started();  // play from 3000 ms: the trigger's first tick comes at 3020
        Frmhw& f = g.frm;
        f.Tmr7.enabled = false;
        g.random.push({0.5, 0.5, c.u});
        f.Linetime[2].x2 = 14500;
        f.Linetime[2].visible = true;
        f.advance(20 + 9999);
        EXPECT_FALSE(f.Imgesine.visible);
        EXPECT_EQ(f.gs.itemno, 0);
        f.advance(1);
        EXPECT_TRUE(f.Imgesine.visible);
        EXPECT_EQ(f.gs.itemroll, c.itemno);
        EXPECT_EQ(f.gs.itemno, c.itemno);
        EXPECT_TRUE(f.Imgesine.picture == objectPicture(f, c.itemno));
        EXPECT_EQ(at(f.Imgesine.left, f.Imgesine.top), at(6960, 5880));
        EXPECT_FALSE(f.Tmr4.enabled || f.Tmr5.enabled);
        EXPECT_TRUE(f.Tmr6.enabled);
        EXPECT_EQ(f.gs.itemactive, 0);
        f.advance(9999);
        EXPECT_TRUE(f.Imgesine.visible);
        f.Imgkytkina.picture = f.Imgkytkin2.picture;
        f.advance(1);
        EXPECT_FALSE(f.Imgesine.visible);
        EXPECT_EQ(f.gs.itemno, 0);
        EXPECT_EQ(f.gs.itemactive, 0);
        EXPECT_FALSE(f.Tmr6.enabled);
        EXPECT_TRUE(f.Tmr5.enabled);
        for (const Line& bar : f.Linetime) {
            EXPECT_EQ(bar.x2, board::kBarFull);
            EXPECT_FALSE(bar.visible);
        }
        EXPECT_TRUE(f.Imgkytkina.picture == f.Imgkytkin1.picture);
        EXPECT_TRUE(f.Imgkytkinb.picture == f.Imgkytkin1.picture);
    }
}

TEST(Offer, PauseInEachStateStopsItsTimerAndResumeRestartsExactlyIt) {
    enum State { Trigger, Waiting, Offered, InUse };
    for (State state : {Trigger, Waiting, Offered, InUse}) {
        SCOPED_TRACE("state " + std::to_string(state));
        Game g;
        g.started();
        Frmhw& f = g.frm;
        f.Tmr7.enabled = false;
        g.random.push({0.5, 0.5, 0.3});  // a match at 3020, the Candle shown at 13020
        Timer* running = &f.Tmr5;
        int pauseAt = 3010;
        if (state == Waiting) running = &f.Tmr4, pauseAt = 7020;
        if (state == Offered) running = &f.Tmr6, pauseAt = 18020;
        if (state == InUse) {
            f.advance(10020);  // the Candle is shown
            g.player(6960, 5880);
            f.advance(30);  // and taken at the next game tick
            ASSERT_EQ(f.gs.itemactive, 1);
            running = &f.Tmre[2];
            pauseAt = 16550;  // its count ticks at 14050, 15050, 16050, ...
        }
        f.advance(static_cast<int>(pauseAt - f.now()));
        const GameState before = f.gs;
        const bool shown = f.Imgesine.visible;
        f.Pic1_KeyDown(key::f12, 0);
        std::vector<Timer*> loop{&f.Tmr4, &f.Tmr5, &f.Tmr6};
        for (Timer& t : f.Tmre) loop.push_back(&t);
        for (Timer* t : loop) EXPECT_FALSE(t->enabled);
        f.advance(60000);
        EXPECT_EQ(f.gs.itemno, before.itemno);
        EXPECT_EQ(f.gs.itemtime, before.itemtime);
        EXPECT_EQ(f.Imgesine.visible, shown);
        f.Pic1_KeyDown(key::f12, 0);
        for (Timer* t : loop) EXPECT_EQ(t->enabled, t == running);
        // The resumed timer starts a whole interval afresh.
        const int draws = g.random.draws;
        f.advance(running->interval - 1);
        EXPECT_EQ(g.random.draws, draws);
        EXPECT_EQ(f.Imgesine.visible, shown);
        EXPECT_EQ(f.gs.itemtime, before.itemtime);
        f.advance(1);
        switch (state) {
            case Trigger: EXPECT_EQ(g.random.draws, draws + 2); break;
            case Waiting: EXPECT_TRUE(f.Imgesine.visible); break;
            case Offered: EXPECT_FALSE(f.Imgesine.visible); break;
            case InUse: EXPECT_EQ(f.gs.itemtime[2], before.itemtime[2] - 1); break;
        }
    }
}

// ---- Objects in use ------------------------------------------------------------------------

TEST(ObjectUse, TakingAnObjectSendsItsMoverFromTheDrawnCorner) {
    for (int object = 1; object <= 7; ++object) {
        for (int corner = 0; corner < 4; ++corner) {
            SCOPED_TRACE("object " + std::to_string(object) + " corner " + std::to_string(corner));
            QuietGame g;
            Frmhw& f = g.frm;
            takeAtNextTick(g, object);
            f.Linetime[4].x2 = 14000;
            g.random.push({corner / 4.0 + 0.01});
            f.advance(30);  // one game tick; no monster is out, so the mover stays on its corner
            const int e = object + 3;
            EXPECT_EQ(g.random.draws, 1);
            EXPECT_EQ(f.gs.cornerroll, corner);
            EXPECT_EQ(at(f.Imgmover.left, f.Imgmover.top),
                      at(kCorners[corner][0], kCorners[corner][1]));
            EXPECT_EQ(at(f.gs.entx[e], f.gs.enty[e]), at(kCorners[corner][0], kCorners[corner][1]));
            EXPECT_TRUE(f.Imgmover.visible);
            EXPECT_TRUE(f.Imgmover.picture == objectPicture(f, object));
            for (int k = 4; k <= 10; ++k) EXPECT_EQ(f.gs.entalive[k], k == e ? 1 : 0) << k;
            EXPECT_EQ(f.gs.entspeed[e], object == 7 ? 120 : 60);
            EXPECT_EQ(f.gs.entspeed[11], 60);
            EXPECT_EQ(f.gs.itemactive, 1);
            EXPECT_EQ(f.gs.itemno, object);
            EXPECT_EQ(f.gs.itemtime[object - 1], 15);
            EXPECT_FALSE(f.Tmr4.enabled || f.Tmr5.enabled || f.Tmr6.enabled);
            EXPECT_FALSE(f.Imgesine.visible);
            EXPECT_FALSE(f.Imgkytkina.visible || f.Imgkytkinb.visible);
            for (int i = 0; i < 9; ++i) {
                EXPECT_EQ(f.Linetime[i].x2, board::kBarFull) << i;
                EXPECT_EQ(f.Linetime[i].visible, i == object - 1) << i;
                EXPECT_EQ(f.Tmre[i].enabled, i == object - 1) << i;
            }
        }
    }
}

TEST(ObjectUse, NoMoverIsSentForAnObjectWithoutOne) {
    // No object (itemno 0), the Energy Drink and the Spot light: the mover routine draws no
    // corner and changes nothing.
    for (int object : {0, 8, 9}) {
        SCOPED_TRACE("itemno " + std::to_string(object));
        QuietGame g;
        Frmhw& f = g.frm;
        f.gs.itemno = static_cast<std::int16_t>(object);
        const GameState before = f.gs;
        const Sprite mover = f.Imgmover;
        const int draws = g.random.draws;
        f.liikkuja();
        EXPECT_EQ(testing::stateDifference(before, f.gs), "");
        EXPECT_EQ(at(f.Imgmover.left, f.Imgmover.top), at(mover.left, mover.top));
        EXPECT_FALSE(f.Imgmover.visible);
        EXPECT_TRUE(f.Imgmover.picture == mover.picture);
        EXPECT_EQ(g.random.draws, draws);
    }
}

TEST(ObjectUse, TakingAnObjectStopsEveryStepOfTheOfferLoop) {
    // The object is taken while the offer loop's timers run (a game set up so): taking it stops
    // the trigger, a pending show and the withdrawal, so no other object is shown 10 s later and
    // the one in use is not withdrawn.
    QuietGame g;
    Frmhw& f = g.frm;
    testing::offer(f, 3);
    f.Tmr4.enabled = true;
    f.Tmr5.enabled = true;
    g.random.push({0.5});  // the Candle's mover from the bottom-left corner
    g.random.fallback = 0.99;
    f.esinekayttoon();
    EXPECT_FALSE(f.Tmr4.enabled);
    EXPECT_FALSE(f.Tmr5.enabled);
    EXPECT_FALSE(f.Tmr6.enabled);
    f.Tmre[2].enabled = false;  // hold the object's count, so only the offer loop could act
    f.advance(10000);
    EXPECT_FALSE(f.Imgesine.visible);
    EXPECT_EQ(f.gs.itemno, 3);
    EXPECT_EQ(f.gs.itemactive, 1);
}

TEST(ObjectUse, NewMoverLeavesItsCornerInTheSameTick) {
    struct Case {
        int object;
        double u;  // the corner's draw: left below one half, up above
        int x, y;
    };
    const Case cases[] = {
        {1, 0.2, 13500, 8280}, {1, 0.7, 13560, 8220}, {7, 0.2, 13440, 8280}, {7, 0.7, 13560, 8160}};
    for (const Case& c : cases) {
        SCOPED_TRACE("object " + std::to_string(c.object) + " u " + std::to_string(c.u));
        QuietGame g;
        Frmhw& f = g.frm;
        g.monsterOut(1, 1200, 1680);  // a monster out, between junctions
        f.gs.entdir[1] = 1;
        takeAtNextTick(g, c.object);
        g.random.push({0.99, c.u});  // the bottom-right corner, then its junction draw
        f.advance(30);
        const int e = c.object + 3;
        EXPECT_EQ(g.random.draws, 2);
        EXPECT_EQ(at(f.gs.entx[e], f.gs.enty[e]), at(c.x, c.y));
        EXPECT_EQ(at(f.Imgmover.left, f.Imgmover.top), at(c.x, c.y));
    }
}

TEST(ObjectUse, BarShrinksEverySecondAndTheFifteenthTickEndsTheObject) {
    for (int object = 1; object <= 8; ++object) {
        SCOPED_TRACE("object " + std::to_string(object));
        QuietGame g;
        Frmhw& f = g.frm;
        takeAtNextTick(g, object);
        f.advance(30);  // taken at 3030: the count ticks at 4030, 5030, ...
        ASSERT_EQ(f.gs.itemactive, 1);
        g.player(6960, 7080);
        const int i = object - 1;
        const int draws = g.random.draws;  // nothing is drawn while the object is in use
        for (int second = 1; second <= 14; ++second) {
            if (second == 7)
                f.Tmr5.enabled = true;  // whatever started it, the count stops it again
            f.advance(1000);
            SCOPED_TRACE("second " + std::to_string(second));
            EXPECT_EQ(f.gs.itemtime[i], 15 - second);
            EXPECT_EQ(f.gs.itemcopy, object);
            EXPECT_EQ(f.Linetime[i].x2, board::kBarFull - board::kBarStep * second);
            EXPECT_TRUE(f.Linetime[i].visible);
            EXPECT_FALSE(f.Tmr5.enabled);
            EXPECT_EQ(g.random.draws, draws);
            EXPECT_EQ(f.Imgmover.visible, object < 8);
            EXPECT_EQ(f.gs.entspeed[11], object == 8 ? 120 : 60);
        }
        EXPECT_EQ(f.Linetime[i].x2, board::kBarFull - 14 * board::kBarStep);  // one step left
        f.Linetime[(i + 4) % 9].visible =
            true;  // a stray bar: the end hides every bar, not its own only
        f.advance(1000);
        EXPECT_EQ(f.gs.itemtime[i], 0);
        EXPECT_EQ(f.gs.itemactive, 0);
        EXPECT_EQ(f.gs.itemno, 0);
        for (int b = 0; b < 9; ++b) {
            EXPECT_EQ(f.Linetime[b].x2, board::kBarFull) << b;
            EXPECT_FALSE(f.Linetime[b].visible) << b;
            EXPECT_FALSE(f.Tmre[b].enabled) << b;
        }
        EXPECT_FALSE(f.Imgmover.visible);
        for (int k = 4; k <= 10; ++k) EXPECT_EQ(f.gs.entalive[k], 0) << k;
        EXPECT_EQ(f.gs.entspeed[11], 60);
        EXPECT_TRUE(f.Imgkytkina.visible && f.Imgkytkinb.visible);
        EXPECT_TRUE(f.Imgkytkina.picture == f.Imgkytkin1.picture);
        EXPECT_TRUE(f.Imgkytkinb.picture == f.Imgkytkin1.picture);
        EXPECT_TRUE(f.Tmr5.enabled);  // the offer loop starts again
        for (const Line& beam : f.Line2) EXPECT_FALSE(beam.visible);
    }
}

TEST(ObjectUse, EnergyDrinkDoublesTheBoysStepFromTheCentreSpotAndNoMoverComes) {
    QuietGame g;
    Frmhw& f = g.frm;
    takeAtNextTick(g, 8);
    f.Pic1_KeyDown(key::right, 0);
    f.advance(30);  // taken on the centre spot, then the first step at 120
    EXPECT_EQ(f.gs.entspeed[11], 120);
    EXPECT_EQ(at(f.Imgplayer.left, f.Imgplayer.top), at(7080, 5880));
    f.advance(14 * 30);
    EXPECT_EQ(at(f.Imgplayer.left, f.Imgplayer.top), at(8760, 5880));  // 15 steps of 120
    EXPECT_EQ(g.random.draws, 0);                                      // no corner is drawn
    EXPECT_FALSE(f.Imgmover.visible);
    for (int k = 4; k <= 10; ++k) EXPECT_EQ(f.gs.entalive[k], 0) << k;
    EXPECT_TRUE(f.Linetime[7].visible);
    g.player(6960, 7080);
    f.gs.pwant = 0;
    f.gs.pdir = 0;
    f.advance(
        static_cast<int>(3030 + 15000 - 1 - f.now()));  // taken at 3030: 15 ticks of its count
    EXPECT_EQ(f.gs.entspeed[11], 120);
    f.advance(1);
    EXPECT_EQ(f.gs.entspeed[11], 60);
}

TEST(ObjectUse, SpotLightStartsAtEitherSwitchFromEveryStateOfTheOfferLoop) {
    enum State { Trigger, Waiting, Offered };
    const int switches[2][2] = {{2160, 2880}, {11760, 2880}};
    for (State state : {Trigger, Waiting, Offered}) {
        for (const auto& sw : switches) {
            SCOPED_TRACE("state " + std::to_string(state) + " switch " + at(sw[0], sw[1]));
            Game g;
            g.started();
            Frmhw& f = g.frm;
            f.Tmr7.enabled = false;
            g.random.push({0.1, 0.9});  // the trigger's tick at 3020 finds no match
            if (state == Waiting) {
                f.Tmr5.enabled = false;
                f.Tmr4.enabled = true;
            }
            if (state == Offered) testing::offer(f, 3);
            g.player(sw[0], sw[1]);
            f.advance(30);
            EXPECT_EQ(f.gs.itemno, 9);
            EXPECT_EQ(f.gs.itemactive, 1);
            EXPECT_EQ(f.gs.itemtime[8], 15);
            EXPECT_FALSE(f.Tmr4.enabled || f.Tmr5.enabled || f.Tmr6.enabled);
            for (int i = 0; i < 9; ++i) EXPECT_EQ(f.Tmre[i].enabled, i == 8) << i;
            EXPECT_FALSE(f.Imgesine.visible);
            EXPECT_TRUE(f.Imgkytkina.visible && f.Imgkytkinb.visible);
            EXPECT_TRUE(f.Imgkytkina.picture == f.Imgkytkin2.picture);
            EXPECT_TRUE(f.Imgkytkinb.picture == f.Imgkytkin2.picture);
            for (const Line& beam : f.Line2) EXPECT_TRUE(beam.visible);
            EXPECT_TRUE(f.Linetime[8].visible);
            EXPECT_EQ(f.Linetime[8].x2, board::kBarFull);
            EXPECT_FALSE(f.Imgmover.visible);
            // Its end, with the boy still on the switch but no tick to light it again.
            f.Tmr3.enabled = false;
            f.advance(14999);
            EXPECT_EQ(f.gs.itemtime[8], 1);
            EXPECT_EQ(f.Linetime[8].x2, board::kBarFull - 14 * board::kBarStep);
            f.advance(1);
            EXPECT_EQ(f.gs.itemno, 0);
            for (const Line& beam : f.Line2) EXPECT_FALSE(beam.visible);
            EXPECT_TRUE(f.Imgkytkina.visible && f.Imgkytkinb.visible);
            EXPECT_TRUE(f.Imgkytkina.picture == f.Imgkytkin1.picture);
            EXPECT_TRUE(f.Imgkytkinb.picture == f.Imgkytkin1.picture);
            EXPECT_FALSE(f.Linetime[8].visible);
            EXPECT_TRUE(f.Tmr5.enabled);
        }
    }
}

TEST(ObjectUse, SwitchWhileAnyObjectIsInUseChangesNothing) {
    forEachObjectTaken({1, 7, 8, 9}, [](QuietGame& g, int object) {
        Frmhw& f = g.frm;
        f.advance(30);
        ASSERT_EQ(f.gs.itemno, object);
        f.advance(2000);
        g.player(11760, 2880);
        const GameState before = f.gs;
        const bool beams = f.Line2[0].visible, switchShown = f.Imgkytkinb.visible;
        const Picture switchPicture = f.Imgkytkinb.picture;
        const int bar = f.Linetime[object - 1].x2;
        f.advance(30);
        EXPECT_EQ(f.gs.itemno, object);
        EXPECT_EQ(f.gs.itemactive, 1);
        EXPECT_EQ(f.gs.itemtime, before.itemtime);
        EXPECT_EQ(f.Line2[0].visible, beams);
        EXPECT_EQ(f.Imgkytkinb.visible, switchShown);
        EXPECT_TRUE(f.Imgkytkinb.picture == switchPicture);
        EXPECT_EQ(f.Linetime[object - 1].x2, bar);
        EXPECT_EQ(f.Linetime[8].visible, object == 9);
        for (int i = 0; i < 9; ++i) EXPECT_EQ(f.Tmre[i].enabled, i == object - 1) << i;
    });
}

TEST(ObjectUse, GameThatEndsWithAnObjectInUseLeavesNothingForTheNextGame) {
    forEachObjectTaken({3, 7, 8, 9}, [](QuietGame& g, int /*object*/) {
        Frmhw& f = g.frm;
        g.monsterOut(1, 1200, 1680);
        f.gs.entdir[1] = 1;
        f.advance(30);
        ASSERT_EQ(f.gs.itemactive, 1);
        f.advance(2500);
        f.Cmdquit_Click();
        const auto left = f.gs.itemtime;
        f.advance(20000);
        EXPECT_EQ(f.gs.itemtime, left);  // no count after game over
        for (const Timer& t : f.Tmre) EXPECT_FALSE(t.enabled);
        f.Cmdnew_Click();
        testkit::startAndCountDown(f);
        ASSERT_TRUE(f.Tmr3.enabled);
        for (int k = 4; k <= 10; ++k) EXPECT_EQ(f.gs.entalive[k], 0) << k;
        EXPECT_FALSE(f.Imgmover.visible);
        EXPECT_EQ(f.gs.entspeed[11], 60);
        EXPECT_EQ(f.gs.itemno, 0);
        EXPECT_EQ(f.gs.itemactive, 0);
        for (int i = 0; i < 9; ++i) {
            EXPECT_FALSE(f.Linetime[i].visible) << i;
            EXPECT_FALSE(f.Tmre[i].enabled) << i;
        }
        for (const Line& beam : f.Line2) EXPECT_FALSE(beam.visible);
        EXPECT_TRUE(f.Imgkytkina.visible && f.Imgkytkina.picture == f.Imgkytkin1.picture);
        // The boy walks off the start spot at the normal step.
        f.Pic1_KeyDown(key::right, 0);
        f.advance(30);
        EXPECT_EQ(at(f.Imgplayer.left, f.Imgplayer.top), at(7020, 7080));
    });
}

}  // namespace
}  // namespace spookwick
