// A game's life: Start, the countdown, pause, Quit, game over with the hi-score, New game.

#include <gtest/gtest.h>

#include "board/board.h"
#include "test_support.h"
#include "vocab/key_codes.h"

namespace spookwick {
namespace {

using testing::Game;

// Every timer but Tmr1 that runs, by its slot in the timer table.
std::vector<int> runningTimers(Frmhw& frm) {
    std::vector<int> on;
    // Starting at slot 1 leaves Tmr1 out. The slots come out in ascending order, so two results
    // can be compared directly.
    for (int slot = 1; slot < Scheduler::kTimers; ++slot)
        if (frm.timerAt(slot).enabled) on.push_back(slot);
    return on;
}

// Lives are 0 here, not 3: the countdown's first tick is where the tests below first see a game's
// values in place.
TEST(GameFlow, AtLoadOnlyTheStartButtonAndTheNoiseTimerAreLive) {
    Game g;
    Frmhw& f = g.frm;
    EXPECT_EQ(f.BackColor, colour::black);
    EXPECT_TRUE(f.Cmdstart.visible);
    EXPECT_FALSE(f.Cmdquit.visible || f.Cmdnew.visible || f.Pic1.enabled);
    EXPECT_FALSE(f.Imgplayer.visible || f.Imgvih1.visible || f.Imgesine.visible ||
                 f.Imgmover.visible);
    EXPECT_FALSE(f.Lblscore1.visible || f.Lbllives1.visible || f.Lblhigh1.visible ||
                 f.Lblready.visible);
    for (const Sprite& c : f.Imgcandy) EXPECT_FALSE(c.visible);
    EXPECT_TRUE(f.Imgkytkina.visible && f.Imgkytkinb.visible);
    EXPECT_TRUE(runningTimers(f).empty());
    EXPECT_EQ(f.gs.score, 0);
    EXPECT_EQ(f.gs.lives, 0);
}

// The countdown has three ticks, at 1000, 2000 and 3000 ms. The first also shows the score and
// lives; the third hides the number and switches on the keys, the boy, the candies and the game's
// timers.
TEST(GameFlow, CountdownStepsOneASecondAndPlayBeginsWithTheThird) {
    Game g;
    Frmhw& f = g.frm;
    f.Cmdstart_Click();
    EXPECT_FALSE(f.Cmdstart.visible);
    EXPECT_TRUE(f.Lblready.visible && f.Lblpause.visible && f.Cmdquit.visible);
    EXPECT_EQ(f.Lblready.caption, "3");
    EXPECT_FALSE(f.Lblscore1.visible);

    struct Step {
        int at;
        const char* caption;
        bool readyShown;
        bool playing;
    };
    // Times count from the click on Start and must ascend, since the loop advances by the
    // difference from now(). The rows at 999 and 2999 show that nothing happens a millisecond
    // early. In the last row the caption is still "1": the label is hidden, not rewritten.
    const Step steps[] = {{999, "3", true, false},
                          {1000, "2", true, false},
                          {2000, "1", true, false},
                          {2999, "1", true, false},
                          {3000, "1", false, true}};
    for (const Step& s : steps) {
        f.advance(static_cast<int>(s.at - f.now()));
        SCOPED_TRACE(s.at);
        EXPECT_EQ(f.Lblready.caption, s.caption);
        EXPECT_EQ(f.Lblready.visible, s.readyShown);
        EXPECT_EQ(f.Tmr3.enabled, s.playing);
        EXPECT_EQ(f.Pic1.enabled, s.playing);
        EXPECT_EQ(f.Imgplayer.visible, s.playing);
        EXPECT_EQ(f.Imgcandy[0].visible, s.playing);
        EXPECT_EQ(f.Lblscore1.visible, s.at >= 1000);
        // gamestarted is already 1 from the first tick, two seconds before play begins, so it does
        // not by itself mean that the boy can move.
        if (s.at >= 1000) {
            EXPECT_EQ(f.Lblscore2.caption, " 0");
            EXPECT_EQ(f.Lbllives2.caption, " 3");
            EXPECT_EQ(f.gs.gamestarted, 1);
        }
    }
    // The third tick must also stop the countdown's own timer, or it would go on ticking during
    // play.
    EXPECT_FALSE(f.Tmr2.enabled);
    EXPECT_TRUE(f.Tmr5.enabled && f.Tmr7.enabled);
    EXPECT_EQ(f.gs.candycount, 258);
    EXPECT_TRUE(f.Imgplayer.picture == f.Imgpelaaja1.picture);
    EXPECT_TRUE(f.Imgvih1.picture == f.Imgpallo1.picture && f.Imgvih1.visible);
    EXPECT_TRUE(f.Imgvih4.picture == f.Imghaamu1.picture && f.Imgvih4.visible);
    EXPECT_EQ(f.Imgvih3.left, 7560);
    EXPECT_EQ(f.Imgplayer.left, 6960);
    EXPECT_EQ(f.Imgplayer.top, 7080);
    const std::array<std::int16_t, 12> speeds{30, 60, 60, 120, 60, 60, 60, 60, 60, 60, 120, 60};
    EXPECT_EQ(f.gs.entspeed, speeds);
    for (int m = 0; m < 4; ++m) EXPECT_EQ(f.gs.entdir[m], 4);
    EXPECT_EQ(f.gs.itemtime[8], 30);
}

TEST(GameFlow, StartAndTheCountdownSetUpTheirPartsWhateverTheGameShowedBefore) {
    // Each step sets what it owns, not only what play could have changed: a game set up with the
    // boy's sprite off the start spot, the boy heading somewhere, a stale score shown and the
    // countdown number hidden.
    Game g;
    Frmhw& f = g.frm;
    // Moved before Start, so the click alone, with no tick yet, has to bring the sprite back to
    // its start spot.
    g.player(360, 1680);
    f.Cmdstart_Click();
    EXPECT_EQ(f.Imgplayer.left, board::kPlayerStart.x);
    EXPECT_EQ(f.Imgplayer.top, board::kPlayerStart.y);
    // Each entry is the caption expected after one more tick; the null one stands for the third
    // tick, when the label is hidden and play begins.
    for (const char* shown : std::initializer_list<const char*>{"2", "1", nullptr}) {
        SCOPED_TRACE(shown ? shown : "play");
        // Spoilt again before each tick, so every one of the three must reset these values itself
        // and cannot lean on the tick before it.
        f.gs.pdir = 3;
        f.gs.score = 57;
        f.Lblscore2.caption = " 57";
        f.Lblready.visible = false;
        f.advance(1000);
        EXPECT_EQ(f.gs.pdir, 0);
        EXPECT_EQ(f.gs.score, 0);
        EXPECT_EQ(f.Lblscore2.caption, " 0");
        EXPECT_EQ(f.Lblready.visible, shown != nullptr);
        if (shown) {
            EXPECT_EQ(f.Lblready.caption, shown);
        }
    }
}

TEST(GameFlow, PauseDuringTheCountdownStopsItToo) {
    // The keys are off for the whole countdown in play; a game set up with them on shows that F12
    // pauses the countdown's own timer like every other.
    Game g;
    Frmhw& f = g.frm;
    f.Cmdstart_Click();
    f.advance(1000);
    ASSERT_EQ(f.Lblready.caption, "2");
    f.Pic1.enabled = true;
    f.Pic1_KeyDown(key::f12, 0);
    EXPECT_TRUE(f.Lblpause2.visible);
    EXPECT_FALSE(f.Tmr2.enabled);
    // Entry 0 of the mask belongs to Tmr2, the countdown; it remembers that this timer was
    // running, for the resume to read.
    EXPECT_EQ(f.gs.pausemask[0], 1);
    f.advance(5000);
    EXPECT_EQ(f.Lblready.caption, "2");
    f.Pic1_KeyDown(key::f12, 0);
    EXPECT_TRUE(f.Tmr2.enabled);
    // The pause fell exactly on a tick, so a whole second is still to run after the resume: "2"
    // holds at 999 ms and turns to "1" at 1000.
    f.advance(999);
    EXPECT_EQ(f.Lblready.caption, "2");
    f.advance(1);
    EXPECT_EQ(f.Lblready.caption, "1");
}

TEST(GameFlow, QuitDuringTheCountdownEndsTheGameBeforeAnyTick) {
    Game g;
    Frmhw& f = g.frm;
    f.Cmdstart_Click();
    f.advance(1500);
    f.Cmdquit_Click();
    EXPECT_FALSE(f.Lblready.visible || f.Lblpause.visible || f.Cmdquit.visible);
    EXPECT_TRUE(f.Lblgameover.visible && f.Cmdnew.visible);
    EXPECT_TRUE(runningTimers(f).empty());
    // Far longer than the rest of the countdown, so a timer that survived Quit would have shown
    // itself by now.
    f.advance(10000);
    EXPECT_EQ(f.gs.candown,
              1);  // set by the countdown; a game tick at the start spot would clear it
    EXPECT_FALSE(f.Imgplayer.visible);
    EXPECT_FALSE(f.Lblhigh1.visible);  // a score of 0 sets no hi-score
}

// Pause must note which timers it stopped, and resume must start those and no others. The set is
// therefore made unusual first: some timers on that a fresh game need not have running, and Tmr5
// off, so that switching on a fixed list would fail.
TEST(GameFlow, PauseStopsExactlyTheRunningTimersAndResumeRestartsThem) {
    Game g;
    g.started();
    Frmhw& f = g.frm;
    // A monster's death, an object's count and a pen walk all under way.
    f.Tmrkuolo2.enabled = true;
    f.Tmre[3].enabled = true;
    f.Tmr8.enabled = true;
    f.Tmr5.enabled = false;
    f.Tmr1.enabled = true;
    const std::vector<int> before = runningTimers(f);
    f.Pic1_KeyDown(key::f12, 0);
    EXPECT_TRUE(runningTimers(f).empty());
    EXPECT_TRUE(f.Lblpause2.visible);
    EXPECT_EQ(f.gs.gamestarted, 0);
    EXPECT_TRUE(f.Tmr1.enabled);
    // A copy, not a reference, so it keeps the values from the moment of the pause while the
    // game's clock goes on.
    const GameState frozen = f.gs;
    f.Pic1_KeyDown(key::right, 0);  // arrows do nothing while paused
    f.advance(60000);
    EXPECT_EQ(f.gs.pwant, frozen.pwant);
    EXPECT_EQ(f.gs.score, frozen.score);
    f.Pic1_KeyDown(key::f12, 0);
    EXPECT_EQ(runningTimers(f), before);
    EXPECT_FALSE(f.Lblpause2.visible);
    EXPECT_EQ(f.gs.gamestarted, 1);
    // The mask has to be empty after a resume, so that nothing from this pause is left over for a
    // later one.
    for (std::int16_t m : f.gs.pausemask) EXPECT_EQ(m, 0);
}

// Quit comes here while the mask still holds the timers to bring back. It must clear the mask as
// well as hide the pause label, since no second F12 will do so.
TEST(GameFlow, QuitWhilePausedLeavesNoTimerForTheNextGame) {
    Game g;
    g.started();
    Frmhw& f = g.frm;
    f.Pic1_KeyDown(key::f12, 0);
    f.Cmdquit_Click();
    EXPECT_FALSE(f.Lblpause2.visible);
    EXPECT_TRUE(f.Lblgameover.visible);
    for (std::int16_t m : f.gs.pausemask) EXPECT_EQ(m, 0);
    f.Cmdnew_Click();
    f.Cmdstart_Click();
    // Compares the whole list, so any timer left from the paused game would show up next to slot
    // 1.
    EXPECT_EQ(runningTimers(f), std::vector<int>{1});  // only the countdown
    f.advance(3000);
    EXPECT_EQ(f.gs.gamestarted, 1);
    EXPECT_TRUE(f.Tmr3.enabled);
}

TEST(GameFlow, GameOverRaisesTheHiScoreOnlyWhenBeaten) {
    struct Case {
        std::int32_t previous;  // best so far, 0 for none
        std::int32_t score;
        bool shown;
        const char* caption;
        std::int16_t field;
    };
    // The last three rows go past 32767, where the field stays at its maximum and only the caption
    // has the full number. The row 40000 then 35000 fails if the comparison uses the field,
    // because 35000 beats 32767 but not the real best.
    const Case cases[] = {
        {0, 0, false, " 0", 0},
        {0, 125, true, " 125", 125},
        {125, 125, true, " 125", 125},
        {125, 90, true, " 125", 125},
        {125, 126, true, " 126", 126},
        {0, 32767, true, " 32767", 32767},
        // Beyond the 16-bit field: shown in full, never wrapped, and still compared in full.
        {0, 40000, true, " 40000", 32767},
        {40000, 35000, true, " 40000", 32767},
        {40000, 40001, true, " 40001", 32767},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.score);
        Game g;
        Frmhw& f = g.frm;
        // The earlier best is earned by finishing a whole game with that score, not written into
        // gs.hiscore, which is 16 bits wide and could not hold 40000.
        if (c.previous > 0) {
            g.started();
            f.gs.score = c.previous;
            f.Cmdquit_Click();
            f.Cmdnew_Click();
        }
        g.started();
        f.gs.score = c.score;
        f.Cmdquit_Click();
        EXPECT_EQ(f.Lblhigh2.visible, c.shown);
        EXPECT_EQ(f.Lblhigh1.visible, c.shown);
        EXPECT_EQ(f.Lblhigh2.caption, c.caption);
        EXPECT_EQ(f.gs.hiscore, c.field);
        EXPECT_EQ(f.gs.score, c.score);  // the final score stays until the next countdown
    }
}

TEST(GameFlow, NewGameSetsTheBoardUpAgainAndKeepsTheHiScore) {
    Game g;
    g.started();
    Frmhw& f = g.frm;
    // A messy game: candies eaten, a monster out and weak, an object in use, the boy elsewhere.
    f.Imgcandy[7].visible = false;
    // Index 2 is the monster drawn by Imgvih3, the one whose sprite and entx and enty are checked
    // after New game.
    g.monsterOut(2, 960, 1680);
    f.Line5[2].visible = true;
    f.gs.itemno = 4;
    f.gs.itemactive = 1;
    f.Imgmover.visible = true;
    f.gs.entalive[7] = 1;
    f.Linetime[3].visible = true;
    f.Line2[5].visible = true;
    f.Imgkytkina.visible = false;
    f.Imgkytkinb.picture = f.Imgkytkin2.picture;
    f.gs.deathstep = {3, 0, 2, 0, 1, 0};
    g.player(360, 1680);
    f.gs.score = 12;
    // Quit has to come first: the New game button is hidden during play and a click on it would be
    // ignored. Quit is also what turns the score of 12 into the hi-score checked at the end.
    f.Cmdquit_Click();
    f.Cmdnew_Click();
    EXPECT_FALSE(f.Cmdnew.visible || f.Lblgameover.visible || f.Lblready.visible ||
                 f.Imgesine.visible);
    EXPECT_TRUE(f.Cmdstart.visible);
    EXPECT_EQ(f.Lblready.caption, "3");
    EXPECT_EQ(f.Imgplayer.left, 6960);
    EXPECT_EQ(f.Imgplayer.top, 7080);
    // Unlike at load, where the boy is hidden, New game shows him on the start spot before Start
    // is clicked.
    EXPECT_TRUE(f.Imgplayer.visible && f.Imgplayer.picture == f.Imgpelaaja1.picture);
    EXPECT_EQ(f.Imgvih3.left, 7560);
    // The position is kept twice, in the sprite and in the game state, and both must go home or
    // the two would disagree.
    EXPECT_EQ(f.gs.entx[2], 7560);
    EXPECT_EQ(f.gs.enty[2], 5280);
    for (std::int16_t a : f.gs.entalive) EXPECT_EQ(a, 0);
    for (std::int16_t d : f.gs.deathstep) EXPECT_EQ(d, 0);
    for (const Line& l : f.Line5) EXPECT_FALSE(l.visible);
    for (const Line& l : f.Linetime) EXPECT_FALSE(l.visible);
    for (const Line& l : f.Line2) EXPECT_FALSE(l.visible);
    for (const Sprite& c : f.Imgcandy) EXPECT_TRUE(c.visible);
    EXPECT_FALSE(f.Imgmover.visible);
    EXPECT_TRUE(f.Imgkytkina.visible && f.Imgkytkina.picture == f.Imgkytkin1.picture);
    EXPECT_TRUE(f.Imgkytkinb.picture == f.Imgkytkin1.picture);
    EXPECT_EQ(f.gs.itemno, 0);
    EXPECT_EQ(f.gs.itemactive, 0);
    EXPECT_EQ(f.gs.score, 0);
    EXPECT_EQ(f.gs.lives, 3);
    EXPECT_EQ(f.Lblscore2.caption, " 0");
    EXPECT_EQ(f.gs.hiscore, 12);
    EXPECT_TRUE(f.Lblhigh2.visible);
}

// The click handlers can be called whether or not their button is shown, so each has to check for
// itself that its button is visible.
TEST(GameFlow, HiddenButtonsCannotBeClicked) {
    Game g;
    Frmhw& f = g.frm;
    f.Cmdquit_Click();
    f.Cmdnew_Click();
    EXPECT_FALSE(f.Lblgameover.visible);
    EXPECT_TRUE(f.Cmdstart.visible);
    f.Cmdstart_Click();
    f.advance(500);
    // A restart here would put the first tick at 1500 ms, and the caption at 1000 ms would still
    // be "3".
    f.Cmdstart_Click();  // hidden now: the countdown is not restarted
    f.advance(500);
    EXPECT_EQ(f.Lblready.caption, "2");
}

TEST(GameFlow, KeysAfterGameOverDoNothing) {
    Game g;
    g.started();
    Frmhw& f = g.frm;
    f.Cmdquit_Click();
    // Taken after Quit, so it holds the finished game's values, which the arrows, F12 and an
    // ordinary key (65) must all leave alone.
    const GameState before = f.gs;
    for (int key : {key::left, key::up, key::right, key::down, key::f12, 65})
        f.Pic1_KeyDown(key, 0);
    EXPECT_EQ(f.gs.pwant, before.pwant);
    EXPECT_EQ(f.gs.gamestarted, before.gamestarted);
    EXPECT_FALSE(f.Lblpause2.visible);
}

}  // namespace
}  // namespace spookwick
