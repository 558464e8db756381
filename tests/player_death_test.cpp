// The boy caught: a monster's corner less than a cell from his, the death's steps with the
// keyboard dead, the respawn on the start spot, one life a catch, and game over after the third.

#include <gtest/gtest.h>

#include <string>

#include "test_support.h"
#include "vocab/key_codes.h"

namespace spookwick {
namespace {

using testing::at;
using testing::Game;
using testing::QuietGame;

TEST(PlayerDeath, AnimationStepsEveryHalfSecondWithTheKeyboardDead) {
    QuietGame g;
    Frmhw& f = g.frm;
    g.player(660, 1680);
    f.gs.pwant = 1;
    f.gs.pdir = 1;
    g.monsterOut(0, 360, 1680);  // on the corner, 300 twips from the boy, heading his way
    f.tormaykset();
    EXPECT_EQ(f.gs.lives, 2);
    EXPECT_EQ(f.Lbllives2.caption, " 2");
    EXPECT_EQ(f.gs.pwant, 0);
    EXPECT_EQ(f.gs.pdir, 0);
    EXPECT_TRUE(f.Tmrkuolo5.enabled);

    struct Step {
        int at;  // ms after the death
        int deathstep;
        const Sprite* picture;
        bool visible;
        bool atStart;
    };
    const Step steps[] = {
        {0, 1, &f.Imgpelaaja2, true, false},     {250, 1, &f.Imgpelaaja2, true, false},
        {500, 2, &f.Imgpelaaja3, true, false},   {999, 2, &f.Imgpelaaja3, true, false},
        {1000, 3, &f.Imgpelaaja3, false, false}, {1499, 3, &f.Imgpelaaja3, false, false},
        {1500, 0, &f.Imgpelaaja4, true, true},   {2500, 0, &f.Imgpelaaja4, true, true},
    };
    for (const Step& s : steps) {
        f.advance(static_cast<int>(s.at - (f.now() - 3000)));
        SCOPED_TRACE(std::to_string(s.at) + " ms");
        EXPECT_EQ(f.gs.deathstep[4], s.deathstep);
        EXPECT_TRUE(f.Imgplayer.picture == s.picture->picture);
        EXPECT_EQ(f.Imgplayer.visible, s.visible);
        EXPECT_EQ(at(f.Imgplayer.left, f.Imgplayer.top),
                  s.atStart ? at(6960, 7080) : at(660, 1680));
        EXPECT_EQ(f.gs.lives, 2);  // the monster runs over the dying boy without a second death
        EXPECT_EQ(f.Pic1.enabled, s.deathstep == 0);
        EXPECT_TRUE(f.Tmrkuolo5.enabled);
        if (s.deathstep != 0) {
            // The keyboard is dead: no steering, no pause, no picture change.
            for (int key : {key::left, key::up, key::right, key::down, key::f12})
                f.Pic1_KeyDown(key, 0);
            EXPECT_EQ(f.gs.pwant, 0);
            EXPECT_EQ(f.gs.gamestarted, 1);
            EXPECT_FALSE(f.Lblpause2.visible);
            EXPECT_TRUE(f.Tmr3.enabled);
            EXPECT_TRUE(f.Imgplayer.picture == s.picture->picture);
        }
    }
    EXPECT_NE(f.gs.entx[0], 360);  // the monster went on roaming
    // Keys work again after the respawn.
    f.Pic1_KeyDown(key::right, 0);
    EXPECT_EQ(f.gs.pwant, 1);
    EXPECT_TRUE(f.Imgplayer.picture == f.Imgpelaaja1.picture);
}

TEST(PlayerDeath, RespawnedBoyIsSafeAndStillUntilHePressesAKey) {
    QuietGame g;
    Frmhw& f = g.frm;
    g.player(660, 1680);
    g.monsterOut(0, 360, 1680);
    f.gs.entdir[0] = 0;
    f.tormaykset();
    f.advance(1500);
    ASSERT_TRUE(f.Imgplayer.picture == f.Imgpelaaja4.picture);
    // A standing monster right on the start spot.
    f.gs.entalive[0] = 0;
    g.monsterOut(1, 6960, 7080);
    f.gs.entdir[1] = 0;
    g.ticks(20);
    EXPECT_EQ(f.gs.lives, 2);
    EXPECT_EQ(at(f.Imgplayer.left, f.Imgplayer.top), at(6960, 7080));
    f.Pic1_KeyDown(65, 0);  // any key
    EXPECT_TRUE(f.Imgplayer.picture == f.Imgpelaaja1.picture);
    EXPECT_EQ(f.gs.pwant, 0);
    g.ticks(1);
    EXPECT_EQ(f.gs.lives, 1);
    EXPECT_EQ(f.gs.deathstep[4], 1);
}

TEST(PlayerDeath, ThirdDeathEndsTheGame) {
    QuietGame g;
    Frmhw& f = g.frm;
    f.Tmr3.enabled = false;
    g.monsterOut(2, 3960, 1680);
    f.gs.entdir[2] = 0;
    for (int death = 1; death <= 3; ++death) {
        SCOPED_TRACE("death " + std::to_string(death));
        g.player(3960 + 330, 1680);
        f.tormaykset();
        EXPECT_EQ(f.gs.lives, 3 - death);
        EXPECT_EQ(f.Lbllives2.caption, numberCaption(3 - death));
        f.advance(1500);
        if (death < 3) {
            EXPECT_FALSE(f.Lblgameover.visible);
            EXPECT_TRUE(f.Imgplayer.visible);
            EXPECT_TRUE(f.Pic1.enabled);
            f.Pic1_KeyDown(65, 0);
        }
    }
    EXPECT_EQ(f.gs.lives, 0);
    EXPECT_EQ(f.Lbllives2.caption, " 0");
    EXPECT_EQ(at(f.Imgplayer.left, f.Imgplayer.top), at(6960, 7080));
    EXPECT_FALSE(f.Imgplayer.visible);
    EXPECT_TRUE(f.Lblgameover.visible);
    EXPECT_EQ(f.Lblgameover.caption, "Game over!");
    EXPECT_TRUE(f.Cmdnew.visible);
    EXPECT_FALSE(f.Cmdquit.visible);
    EXPECT_FALSE(f.Pic1.enabled);
    for (int slot = 1; slot < Scheduler::kTimers; ++slot)
        EXPECT_FALSE(f.timerAt(slot).enabled) << slot;
}

TEST(PlayerDeath, SecondDeathStepsAtTheNextTickOfTheTimerThatKeptRunning) {
    QuietGame g;
    Frmhw& f = g.frm;
    f.Tmr3.enabled = false;
    g.monsterOut(0, 3960, 1680);
    g.player(3960, 1680);
    f.tormaykset();   // at 3000: the timer ticks at 3500, 4000, 4500, ...
    f.advance(1500);  // respawned at 4500
    ASSERT_EQ(f.gs.deathstep[4], 0);
    EXPECT_TRUE(f.Tmrkuolo5.enabled);
    f.advance(200);
    f.Pic1_KeyDown(65, 0);
    g.player(3960, 1680);
    f.tormaykset();  // at 4700
    ASSERT_EQ(f.gs.deathstep[4], 1);
    f.advance(299);
    EXPECT_EQ(f.gs.deathstep[4], 1);
    f.advance(1);  // 5000: the running timer's next tick, 300 ms after the death
    EXPECT_EQ(f.gs.deathstep[4], 2);
    EXPECT_TRUE(f.Imgplayer.picture == f.Imgpelaaja3.picture);
}

TEST(PlayerDeath, TouchingTwoMonstersAtOnceCostsOneLife) {
    QuietGame g;
    Frmhw& f = g.frm;
    g.player(3960, 1680);
    g.monsterOut(0, 3960 - 300, 1680);
    g.monsterOut(2, 3960 + 300, 1680);
    f.Line5[2].visible = true;  // a weak monster kills like any other
    f.tormaykset();
    EXPECT_EQ(f.gs.lives, 2);
    EXPECT_EQ(f.gs.deathstep[4], 1);
    f.tormaykset();
    EXPECT_EQ(f.gs.lives, 2);
}

TEST(Touch, CornersLessThan360ApartTouchBothWays) {
    struct Case {
        int dx, dy;
        bool touch;
    };
    const Case cases[] = {
        {0, 0, true},       {330, 0, true},   {-330, 0, true},   {0, 330, true},
        {0, -330, true},    {330, 330, true}, {-330, 330, true}, {330, -330, true},
        {-330, -330, true}, {359, 0, true},   {360, 0, false},   {-360, 0, false},
        {0, 360, false},    {0, -360, false}, {330, 360, false}, {-360, -330, false},
        {360, 360, false},  {600, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(at(c.dx, c.dy));
        {
            // The boy against a monster.
            QuietGame g;
            Frmhw& f = g.frm;
            g.player(6960, 5880);
            g.monsterOut(1, 6960 + c.dx, 5880 + c.dy);
            f.tormaykset();
            EXPECT_EQ(f.gs.lives, c.touch ? 2 : 3) << "boy";
        }
        {
            // The Gun's mover against monster 1; the boy far away.
            QuietGame g;
            Frmhw& f = g.frm;
            testing::moverAt(f, f.Imgase.picture, 6960, 5880);
            g.monsterOut(0, 6960 + c.dx, 5880 + c.dy);
            f.tormaykset();
            EXPECT_EQ(f.gs.score, c.touch ? 2 : 0) << "mover";
            EXPECT_EQ(f.gs.entalive[0], c.touch ? 0 : 1) << "mover";
            EXPECT_EQ(f.gs.lives, 3);
        }
    }
}

}  // namespace
}  // namespace spookwick
