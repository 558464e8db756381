// Candies: eaten only on exactly their place, one point each, and refilled once 100 are left.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "board/board.h"
#include "test_support.h"
#include "vocab/key_codes.h"

namespace spookwick {
namespace {

using testing::Game;
using testing::QuietGame;
using testing::visibleCandies;

TEST(Candies, EatenOnlyOnExactlyTheirVisiblePlace) {
    struct Case {
        const char* name;
        int x, y;
        bool hidden;  // the candy there is already eaten
        bool eats;
    };
    const Case cases[] = {
        {"exact place", 7560, 7080, false, true},
        {"30 short on the left", 7530, 7080, false, false},
        {"30 short on the right", 7590, 7080, false, false},
        {"30 short above", 7560, 7050, false, false},
        {"hidden candy", 7560, 7080, true, false},
        {"start spot holds none", 6960, 7080, false, false},
        {"centre spot holds none", 6960, 5880, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QuietGame g;
        Frmhw& f = g.frm;
        if (c.hidden) {
            f.Imgcandy[201].visible = false;
            f.gs.candycount = 257;
        }
        const std::int16_t count = f.gs.candycount;
        g.player(c.x, c.y);
        f.jattikarkit();
        EXPECT_EQ(f.gs.score, c.eats ? 1 : 0);
        EXPECT_EQ(f.Lblscore2.caption, c.eats ? " 1" : " 0");
        EXPECT_EQ(f.gs.candycount, count - (c.eats ? 1 : 0));
        EXPECT_EQ(f.Imgcandy[201].visible, !c.eats && !c.hidden);
        EXPECT_EQ(visibleCandies(f), f.gs.candycount);
    }
}

TEST(Candies, BoardIsRefilledOnceOnlyAHundredAreLeft) {
    struct Case {
        int before;  // candies on the board before the boy eats one
        bool refilled;
    };
    for (Case c : {Case{101, false}, Case{100, true}}) {
        SCOPED_TRACE(c.before);
        QuietGame g;
        Frmhw& f = g.frm;
        // Leave `before` candies: the first ones in reading order, with the boy's candy among them.
        for (int i = 0; i < board::kCandies; ++i)
            f.Imgcandy[i].visible = i < c.before - 1 || i == 201;
        f.gs.candycount = static_cast<std::int16_t>(c.before);
        ASSERT_EQ(visibleCandies(f), c.before);
        // The refill draws until it finds a hidden candy: 0.0 hits candy 0 (shown), then 0.9 hits
        // candy Int(0.9 x 258) = 232 (hidden).
        g.random.push({0.0, 0.9});
        g.player(7560, 7080);
        f.jattikarkit();
        EXPECT_EQ(f.gs.score, 1);
        EXPECT_EQ(f.gs.candycount, 100);
        EXPECT_EQ(visibleCandies(f), f.gs.candycount);
        EXPECT_EQ(f.Imgcandy[232].visible, c.refilled);
        EXPECT_EQ(g.random.draws, c.refilled ? 2 : 0);
        if (c.refilled) {
            EXPECT_EQ(f.gs.candyroll, 232);
        }
    }
}

TEST(Candies, ABrokenSourceCannotHangTheRefill) {
    // A source that always gives 0.0 names candy 0, which stays shown. After kPickDraws misses the
    // refill takes the next hidden place after it; with every place shown (the count and the board
    // set apart by hand) nothing comes back and the game goes on.
    struct Case {
        const char* name;
        int firstHidden;  // -1: none
    };
    for (const Case& c :
         {Case{"candy 1 hidden", 1}, Case{"only candy 257 hidden", 257}, Case{"none hidden", -1}}) {
        SCOPED_TRACE(c.name);
        QuietGame g;
        Frmhw& f = g.frm;
        for (int i = 0; i < board::kCandies; ++i)
            f.Imgcandy[i].visible = c.firstHidden < 0 || i < c.firstHidden;
        f.gs.candycount = 99;
        f.gs.candyroll = -1;
        g.random.fallback = 0.0;
        g.player(board::kPlayerStart.x, board::kPlayerStart.y);  // no candy place under him
        f.jattikarkit();
        EXPECT_EQ(g.random.draws, kPickDraws);
        EXPECT_EQ(f.gs.candyroll, c.firstHidden);
        EXPECT_EQ(f.gs.candycount, c.firstHidden < 0 ? 99 : 100);
        if (c.firstHidden >= 0) {
            EXPECT_TRUE(f.Imgcandy[static_cast<std::size_t>(c.firstHidden)].visible);
        }
    }
}

TEST(Candies, RefillTakesTheFirstHiddenPlaceItDrawsBeforeTheBound) {
    // One miss short of the bound, the draw still decides: 255 draws of candy 0 (shown), then 0.9.
    QuietGame g;
    Frmhw& f = g.frm;
    for (int i = 0; i < board::kCandies; ++i) f.Imgcandy[i].visible = i < 99;
    f.gs.candycount = 99;
    for (int i = 0; i < kPickDraws - 1; ++i) g.random.push({0.0});
    g.random.push({0.9});
    g.player(board::kPlayerStart.x, board::kPlayerStart.y);
    f.jattikarkit();
    EXPECT_EQ(g.random.draws, kPickDraws);
    EXPECT_EQ(f.gs.candyroll, 232);
    EXPECT_TRUE(f.Imgcandy[232].visible);
    EXPECT_FALSE(f.Imgcandy[99].visible);
}

TEST(Candies, RefillMayPutTheCandyBackUnderTheBoy) {
    QuietGame g;
    Frmhw& f = g.frm;
    for (int i = 0; i < board::kCandies; ++i) f.Imgcandy[i].visible = i < 99 || i == 201;
    f.gs.candycount = 100;
    g.random.push({201.5 / 258});  // candy 201, the one just eaten
    g.random.fallback = 0.9;       // later refills: candy 232, hidden
    g.player(7560, 7080);
    f.jattikarkit();
    EXPECT_TRUE(f.Imgcandy[201].visible);
    f.jattikarkit();  // he still stands there: another point
    EXPECT_EQ(f.gs.score, 2);
    EXPECT_EQ(f.Lblscore2.caption, " 2");
}

TEST(Candies, WalkingRowNineEatsEveryCandyOnIt) {
    QuietGame g;
    Frmhw& f = g.frm;
    f.Pic1_KeyDown(key::right, 0);
    g.ticks(100);  // right along row 9 to its end at (12960, 7080); a wall closes column 22 off
    // The candies of row 9 right of the start are gone, one point each; none left of it.
    EXPECT_EQ(f.Imgplayer.left, 12960);
    for (int i = 190; i <= 211; ++i) EXPECT_EQ(f.Imgcandy[i].visible, i <= 200 || i == 211) << i;
    EXPECT_EQ(f.gs.score, 10);
    EXPECT_EQ(f.Lblscore2.caption, numberCaption(f.gs.score));
}

TEST(Draw, ClampsTheValueBeforeItBecomesAnInteger) {
    // Int(u x n) inside 0..n-1 for any double a source may return, NaN and infinities included.
    struct Case {
        double u;
        int n;
        int expected;
    };
    constexpr double kInf = std::numeric_limits<double>::infinity();
    const Case cases[] = {
        {0.0, 258, 0},    {0.5, 4, 2},
        {0.999999, 4, 3}, {std::nextafter(1.0, 0.0), 258, 257},
        {1.0, 4, 3},      {7.5, 15, 14},
        {1e300, 8, 7},    {kInf, 8, 7},
        {-0.1, 4, 0},     {-1e300, 4, 0},
        {-kInf, 4, 0},    {std::numeric_limits<double>::quiet_NaN(), 4, 0},
        {-0.0, 4, 0},     {1e-300, 4, 0},
    };
    for (const Case& c : cases) {
        testing::ScriptedRandom random;
        random.push({c.u});
        EXPECT_EQ(draw(random, c.n), c.expected) << c.u << " x " << c.n;
    }
}

TEST(NumberCaption, LeadingBlankAndSign) {
    EXPECT_EQ(numberCaption(0), " 0");
    EXPECT_EQ(numberCaption(3), " 3");
    EXPECT_EQ(numberCaption(125), " 125");
    EXPECT_EQ(numberCaption(-1), "-1");
}

}  // namespace
}  // namespace spookwick
