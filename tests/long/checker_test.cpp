// The invariant checker that soak, fuzzing and long play rely on: it finds each kind of broken
// rule it is meant to find, and it stays quiet in the situations of ordinary play. Each case
// builds a legal situation, checks that nothing is reported, breaks one rule and checks that the
// report names it.

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>

#include "test_support.h"
#include "kit/invariants.h"

namespace spookwick {
namespace {

using testing::Game;

std::string report(testkit::InvariantChecker& checker, const Frmhw& f) {
    return testkit::joined(checker.check(f));
}

// A started game: a monster roaming at (2160, 1680), Gun mover on its corner. Every rule holds.
struct Situation {
    Game game;
    testkit::InvariantChecker checker{false};  // the test model runs without the noise timer
    Situation() {
        game.started();
        game.monsterOut(0, 2160, 1680);
        testing::offer(game.frm, 1);
        game.frm.esinekayttoon();
    }
};

struct Fault {
    const char* name;
    std::function<void(Frmhw&)> breakIt;
    const char* reported;  // a piece of the report
};
void PrintTo(const Fault& f, std::ostream* os) { *os << f.name; }

class CheckerFinds : public ::testing::TestWithParam<Fault> {};

TEST_P(CheckerFinds, TheBrokenRule) {
    Situation s;
    Frmhw& f = s.game.frm;
    ASSERT_EQ(report(s.checker, f), "");
    GetParam().breakIt(f);
    EXPECT_NE(report(s.checker, f).find(GetParam().reported), std::string::npos)
        << report(s.checker, f);
}

const Fault kFaults[] = {
    {"CandyCountBehind", [](Frmhw& f) { f.Imgcandy[17].visible = false; },
     "candycount 258 with 257 shown"},
    {"SecondMover", [](Frmhw& f) { f.gs.entalive[5] = 1; }, "2 movers active"},
    {"MoverSpriteLeftShown", [](Frmhw& f) { f.gs.entalive[4] = 0; },
     "mover sprite shown with 0 movers"},
    {"MoverAway", [](Frmhw& f) { f.Imgmover.left += 60; }, "mover sprite at"},
    {"FourLives", [](Frmhw& f) { f.gs.lives = 4; }, "lives is 4"},
    {"MonsterInAWall",
     [](Frmhw& f) {
         f.gs.entx[0] = 2190;
         f.gs.enty[0] = 1710;
         f.Imgvih1.left = 2190;
         f.Imgvih1.top = 1710;
     },
     "monster 1 off the corridors"},
    {"MonsterSpriteLagging", [](Frmhw& f) { f.Imgvih1.left += 30; }, "monster 1 sprite at"},
    {"BoyInAWall",
     [](Frmhw& f) {
         f.Imgplayer.left += 30;
         f.Imgplayer.top += 30;
     },
     "boy off the corridors"},
    {"OutcountTooHigh", [](Frmhw& f) { f.gs.outcount = 2; }, "outcount 2 with 1 monsters"},
    {"DeadMonsterNotCounted",
     [](Frmhw& f) {
         f.viholliskuolema1();
         f.gs.outcount = 0;
     },
     "outcount 0 with 1 monsters"},
    {"RoamingWhileDying",
     [](Frmhw& f) {
         f.viholliskuolema1();
         f.gs.entalive[0] = 1;
     },
     "roams during its death animation"},
    {"WeakInThePen", [](Frmhw& f) { f.Line5[2].visible = true; }, "monster 3 weak but not roaming"},
    {"ScoreLabelStale", [](Frmhw& f) { f.gs.score += 1; }, "score label ' 0' for score 1"},
    {"LivesLabelStale", [](Frmhw& f) { f.gs.lives = 2; }, "lives label ' 3' for lives 2"},
    {"ScoreFalls",
     [](Frmhw& f) {
         f.gs.score = -1;
         f.Lblscore2.caption = numberCaption(-1);
     },
     "score fell from 0 to -1"},
    {"ExitwhoOutOfRange", [](Frmhw& f) { f.gs.exitwho = 7; }, "exitwho is 7"},
    {"ItemnoOutOfRange", [](Frmhw& f) { f.gs.itemno = 10; }, "itemno is 10"},
    {"DeathStepOutOfRange", [](Frmhw& f) { f.gs.deathstep[2] = 4; }, "deathstep(2) is 4"},
    {"PdirOutOfRange", [](Frmhw& f) { f.gs.pdir = 5; }, "pdir is 5"},
    {"TimerRunsWhilePaused",
     [](Frmhw& f) {
         f.paussi();
         f.Tmr7.enabled = true;
     },
     "1 game timers run while paused"},
    {"CountStoppedInUse", [](Frmhw& f) { f.Tmre[0].enabled = false; }, "count of object 1 stopped"},
    {"BarTooLong", [](Frmhw& f) { f.gs.itemtime[0] = 14; },
     "bar of object 1 ends at 15120 with 14 s left"},
    {"OfferAndObjectAtOnce", [](Frmhw& f) { f.Imgesine.visible = true; },
     "offer shown with itemno 1 itemactive 1"},
    {"OfferLoopRunsInUse", [](Frmhw& f) { f.Tmr5.enabled = true; },
     "1 offer timers run with itemactive 1"},
    {"KeysOffInPlay", [](Frmhw& f) { f.Pic1.enabled = false; }, "keys off"},
    {"TwoButtons", [](Frmhw& f) { f.Cmdnew.visible = true; }, "buttons shown"},
    {"MonsterAboveItsLadder", [](Frmhw& f) { f.gs.entspeed[0] = 60; },
     "monster 1 steps 60, above 30 for score 0"},
    {"WalkTimerStopped", [](Frmhw& f) { f.gs.exitwho = 5; }, "walk timer stopped with exitwho 5"},
    {"DeathTimerNeverStarted",
     [](Frmhw& f) {
         f.gs.lives = 2;
         f.Lbllives2.caption = " 2";
     },
     "boy's death timer stopped with lives 2"},
    {"WalkOfARoamer",
     [](Frmhw& f) {
         f.gs.exiting = 1;
         f.gs.exitwho = 1;
         f.gs.exitphase = 0;
         f.Tmr8.enabled = true;
     },
     "monster 1 walks out while roaming"},
};

INSTANTIATE_TEST_SUITE_P(Faults, CheckerFinds, ::testing::ValuesIn(kFaults),
                         [](const ::testing::TestParamInfo<Fault>& info) {
                             return std::string(info.param.name);
                         });

// The checker stays quiet through every state of a game's life and what play brings, with the
// rules that hold only from the end of the countdown switched on and off at the right moments.
TEST(Checker, QuietThroughAGamesLife) {
    Game g;
    testkit::InvariantChecker checker(false);
    Frmhw& f = g.frm;
    auto quiet = [&](const char* when) { EXPECT_EQ(report(checker, f), "") << when; };
    quiet("ready");
    f.Cmdstart_Click();
    quiet("countdown begins");
    f.advance(1000);
    quiet("countdown ticked");
    f.advance(2000);
    quiet("play");
    EXPECT_TRUE(checker.playBegan());
    g.monsterOut(1, 2160, 1680);
    f.viholliskuolema2();
    quiet("monster 2 dying");
    f.paussi();
    quiet("paused in its death");
    f.paussi();
    f.advance(1500);
    quiet("monster 2 back in the pen");
    f.pelaajakuolema();
    quiet("boy dying");
    f.advance(1500);
    quiet("boy back on the start spot");
    f.Cmdquit_Click();
    quiet("game over");
    f.Cmdnew_Click();
    quiet("ready again");
    EXPECT_FALSE(checker.playBegan());
    f.Cmdstart_Click();
    quiet("second countdown, candy count not yet set");
}

}  // namespace
}  // namespace spookwick
