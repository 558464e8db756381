// The boy: arrow keys set a request, the tick turns him where the maze permits and steps him.

#include <gtest/gtest.h>

#include <ostream>
#include <vector>

#include "test_support.h"
#include "vocab/key_codes.h"

namespace spookwick {
namespace {

using testing::Game;
using testing::QuietGame;

constexpr int kLeft = key::left, kUp = key::up, kRight = key::right, kDown = key::down;

struct Press {
    int beforeTick;  // the key goes down just before this tick (0 = before the first)
    int key;
};

struct Walk {
    const char* name;
    int x, y;  // where the boy starts
    int step;  // his step: 60, or 120 with the Energy Drink
    std::vector<Press> keys;
    int ticks;
    int endX, endY, endDir;
};

void PrintTo(const Walk& w, std::ostream* os) { *os << w.name; }

class PlayerWalk : public ::testing::TestWithParam<Walk> {};

TEST_P(PlayerWalk, EndsWhereTheMazeLeadsHim) {
    const Walk& w = GetParam();
    QuietGame g;
    g.player(w.x, w.y);
    g.frm.gs.entspeed[11] = static_cast<std::int16_t>(w.step);
    for (int t = 0; t < w.ticks; ++t) {
        for (const Press& p : w.keys)
            if (p.beforeTick == t) g.frm.Pic1_KeyDown(p.key, 0);
        g.frm.tarkliike1();
    }
    EXPECT_EQ(g.frm.Imgplayer.left, w.endX);
    EXPECT_EQ(g.frm.Imgplayer.top, w.endY);
    EXPECT_EQ(g.frm.gs.pdir, w.endDir);
}

const Walk kWalks[] = {
    {"StandsStillWithoutAKey", 6960, 7080, 60, {}, 10, 6960, 7080, 0},
    {"RightAlongRowNine", 6960, 7080, 60, {{0, kRight}}, 5, 7260, 7080, 1},
    // Up pressed early: he goes on right and turns at the first junction that permits up.
    {"UpRequestTurnsAtTheFirstJunction",
     6960,
     7080,
     60,
     {{0, kRight}, {3, kUp}},
     21,
     8160,
     7020,
     4},
    {"UpIsNotHonouredBeforeTheJunction",
     6960,
     7080,
     60,
     {{0, kRight}, {3, kUp}},
     20,
     8160,
     7080,
     1},
    {"ReversesAtOnceMidCorridor", 6960, 7080, 60, {{0, kRight}, {5, kLeft}}, 6, 7200, 7080, 3},
    {"DownAtTheStartIsNotPermitted", 6960, 7080, 60, {{0, kDown}}, 5, 6960, 7080, 0},
    // (3960, 1680) permits only down and left: moving right he stops there, still facing right.
    {"StopsOnTheJunctionInFrontOfAWall", 3360, 1680, 60, {{0, kRight}}, 20, 3960, 1680, 1},
    {"UpAndRightDoNothingAtTheStop",
     3360,
     1680,
     60,
     {{0, kRight}, {12, kUp}, {15, kRight}},
     25,
     3960,
     1680,
     1},
    {"DownLeavesTheStop", 3360, 1680, 60, {{0, kRight}, {12, kDown}}, 14, 3960, 1800, 2},
    {"APendingTurnTakesTheCornerWithoutStopping",
     3360,
     1680,
     60,
     {{0, kRight}, {1, kDown}},
     11,
     3960,
     1740,
     2},
    {"HoldingAKeyIsPressingItOnce",
     6960,
     7080,
     60,
     {{0, kRight}, {1, kRight}, {2, kRight}, {3, kRight}},
     5,
     7260,
     7080,
     1},
    {"NeverDownIntoThePenDoor", 6960, 4080, 60, {{0, kDown}}, 5, 6960, 4080, 0},
    {"NeverPastTheMazesEdge", 960, 1680, 60, {{0, kLeft}, {2, kUp}}, 30, 360, 1680, 3},
    {"DoubleStepReachesTheNextJunctionInFifteen",
     6960,
     5880,
     120,
     {{0, kRight}},
     15,
     8760,
     5880,
     1},
    {"DoubleStepStillStopsOnTheJunction",
     6960,
     5880,
     120,
     {{0, kRight}, {1, kUp}},
     16,
     8760,
     5760,
     4},
};

INSTANTIATE_TEST_SUITE_P(Walks, PlayerWalk, ::testing::ValuesIn(kWalks),
                         [](const ::testing::TestParamInfo<Walk>& info) {
                             return info.param.name;
                         });

TEST(PlayerKeys, ArrowsNeedAStartedGameAndALivingBoy) {
    struct Case {
        std::int16_t gamestarted;
        std::int16_t dying;
        bool steers;
    };
    for (Case c : {Case{1, 0, true}, Case{0, 0, false}, Case{1, 2, false}}) {
        QuietGame g;
        g.frm.gs.gamestarted = c.gamestarted;
        g.frm.gs.deathstep[4] = c.dying;
        g.frm.Pic1_KeyDown(kLeft, 0);
        EXPECT_EQ(g.frm.gs.pwant, c.steers ? 3 : 0);
    }
}

TEST(PlayerKeys, EveryKeyRestoresTheNormalPictureButOnlyArrowsSteer) {
    QuietGame g;
    Frmhw& f = g.frm;
    for (int code : {65, 16, key::f12, kUp}) {
        f.Imgplayer.picture = f.Imgpelaaja4.picture;
        f.Pic1_KeyDown(code, 0);
        EXPECT_TRUE(f.Imgplayer.picture == f.Imgpelaaja1.picture) << code;
        if (code == key::f12) f.Pic1_KeyDown(key::f12, 0);  // resume again
    }
    EXPECT_EQ(f.gs.pwant, 4);
    f.Pic1.enabled = false;  // no key reaches the game while the key target is off
    f.Imgplayer.picture = f.Imgpelaaja4.picture;
    f.Pic1_KeyDown(kRight, 0);
    EXPECT_TRUE(f.Imgplayer.picture == f.Imgpelaaja4.picture);
    EXPECT_EQ(f.gs.pwant, 4);
}

TEST(PlayerMovement, DyingBoyDoesNotStep) {
    QuietGame g;
    g.frm.gs.pdir = 1;
    g.frm.gs.deathstep[4] = 1;
    g.ticks(5);
    EXPECT_EQ(g.frm.Imgplayer.left, 6960);
}

TEST(PlayerMovement, FlagsFollowThePositionAndStayWhereNoRuleCovers) {
    struct Case {
        int x, y;
        int right, down, left, up;
    };
    const Case cases[] = {
        {6960, 7080, 1, 0, 1, 0},                            // the start lies inside a corridor
        {5160, 5880, 1, 1, 1, 1}, {8760, 5880, 1, 1, 1, 1},  // four-way crossings
        {6960, 4080, 1, 0, 1, 1},  // the exit cell: never down into the pen
        {660, 1680, 1, 0, 1, 0},  {1560, 1680, 1, 0, 1, 0},
        {6360, 2280, 1, 0, 1, 0},  // column 10 has no junction
        {2160, 2880, 1, 1, 1, 0},  // a switch cell
    };
    for (const Case& c : cases) {
        QuietGame g;
        g.frm.gs.itemactive = 1;  // keep the switches quiet
        g.player(c.x, c.y);
        g.frm.tarkliike1();
        SCOPED_TRACE(std::to_string(c.x) + "," + std::to_string(c.y));
        EXPECT_EQ(g.frm.gs.canright, c.right);
        EXPECT_EQ(g.frm.gs.candown, c.down);
        EXPECT_EQ(g.frm.gs.canleft, c.left);
        EXPECT_EQ(g.frm.gs.canup, c.up);
    }
    // Inside the pen no rule covers the position: the flags keep what they were.
    QuietGame g;
    g.player(6360, 5280);
    g.frm.gs.canright = 0;
    g.frm.gs.candown = 1;
    g.frm.gs.canleft = 0;
    g.frm.gs.canup = 1;
    g.frm.tarkliike1();
    EXPECT_EQ(g.frm.gs.canright, 0);
    EXPECT_EQ(g.frm.gs.candown, 1);
    EXPECT_EQ(g.frm.gs.canup, 1);
}

}  // namespace
}  // namespace spookwick
