// The cues a player hears, named from the model after every event: scripted situations in virtual
// time, each with the cues it must give and when (ms from the start of the script).

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "board/board.h"
#include "sound/cues.h"
#include "test_support.h"
#include "vocab/key_codes.h"

namespace spookwick {
namespace {

using testing::Game;

// A game watched as the view watches it: a snapshot after every event, events of at most 10 ms of
// virtual time, cues written down as "ms name".
struct Script {
    // Declared before the watcher on purpose: members are built in this order, and the watcher's
    // initializer reads g.frm.
    Game g;
    CueWatcher watcher{g.frm};
    std::int64_t start = 0;
    std::string heard;
    std::vector<Cue> scratch;

    // Runs after a case's setUp. The watcher was built on the fresh game, so this look takes in
    // what setUp changed, and the cues it yields are thrown away. Times in heard count from here.
    void begin() {
        start = g.frm.now();
        watcher.afterEvent(g.frm, scratch);
        scratch.clear();
    }
    // Must follow each change to the game, since the watcher compares what it sees now with its
    // last look. Cues found in one look share one time, as in "0 candy, 0 candy, 0 candy".
    void note() {
        watcher.afterEvent(g.frm, scratch);
        for (Cue c : scratch) {
            if (!heard.empty()) heard += ", ";
            heard += std::to_string(g.frm.now() - start) + " " + cueName(c);
        }
        scratch.clear();
    }
    // A cue is stamped with the end of the step in which it showed, so steps longer than 10 ms
    // would blur the expected times. A run of 25 goes 10, 10, 5; zero or less does nothing.
    void run(int ms) {
        while (ms > 0) {
            const int step = std::min(ms, 10);
            g.frm.advance(step);
            ms -= step;
            note();
        }
    }
    // Makes a change without moving the clock itself, so its cues carry the time at which the last
    // run ended.
    void event(const std::function<void(Frmhw&)>& what) {
        what(g.frm);
        note();
    }
};

// The index counts from 0 and is not checked here; a negative one would turn into a huge unsigned
// value.
const board::Point& candy(int i) { return board::candyPlaces()[static_cast<std::size_t>(i)]; }

// Cues caused by setUp are discarded, those caused by play are recorded. The whole text is
// compared, so an extra, missing, reordered or shifted cue fails the case.
struct Case {
    const char* name;
    std::function<void(Script&)> setUp;  // before watching starts
    std::function<void(Script&)> play;
    const char* expected;
};

void none(Script&) {}
void started(Script& s) { s.g.started(); }
void startedQuiet(Script& s) { s.g.started().quiet(); }

const Case kCases[] = {
    {"countdown, one tone a number, then play", none,
     [](Script& s) {
         s.event([](Frmhw& f) { f.Cmdstart_Click(); });
         s.run(3000);
     },
     "0 count3, 1000 count2, 2000 count1, 3000 go"},
    {"quit during the countdown: game over, no start of play", none,
     [](Script& s) {
         // The quit at 1500 falls between the tone at 1000 and the one otherwise due at 2000.
         s.event([](Frmhw& f) { f.Cmdstart_Click(); });
         s.run(1500);
         s.event([](Frmhw& f) { f.Cmdquit_Click(); });
     },
     "0 count3, 1000 count2, 1500 game-over"},
    {"a candy a tick", startedQuiet,
     [](Script& s) {
         // Each round moves the player to the next candy and runs three steps of 10 ms; the blip
         // is heard at the end of the third.
         for (int i = 0; i < 3; ++i) {
             s.g.player(candy(100 + i).x, candy(100 + i).y);
             s.run(30);
         }
     },
     "30 candy, 60 candy, 90 candy"},
    {"a stalled event with many candies gives three blips, not a burst", startedQuiet,
     [](Script& s) { s.event([](Frmhw& f) { f.gs.score += 7; }); }, "0 candy, 0 candy, 0 candy"},
    {"a kill's points are not candies; each monster its own kill",
     [](Script& s) {
         s.g.started().quiet();
         for (int m = 0; m < 4; ++m) s.g.monsterOut(m, candy(m).x, candy(m).y);
     },
     [](Script& s) {
         s.event([](Frmhw& f) {
             // killMonster and weakenMonster number the monsters from 1, monsterOut from 0:
             // monsterOut(3, ...) goes with killMonster(f, 4). All four kills fall in one event,
             // so they share the time 0.
             for (int m = 1; m <= 4; ++m) testing::killMonster(f, m);
         });
     },
     "0 kill-balloon, 0 kill-pumpkin, 0 kill-skull, 0 kill-ghost"},
    {"a candy and a kill in the same tick",
     [](Script& s) { s.g.started().quiet().monsterOut(3, candy(0).x, candy(0).y); },
     [](Script& s) {
         // Both changes are made inside one event, so the watcher sees only their joint result.
         // The candy is named first although the kill is made before tarkliike1 runs.
         s.event([&](Frmhw& f) {
             s.g.player(candy(50).x, candy(50).y);
             testing::killMonster(f, 4);
             f.tarkliike1();
         });
     },
     "0 candy, 0 kill-ghost"},
    {"a monster weakened",
     [](Script& s) { s.g.started().quiet().monsterOut(2, candy(0).x, candy(0).y); },
     [](Script& s) { s.event([](Frmhw& f) { testing::weakenMonster(f, 3); }); }, "0 monster-weak"},
    {"an object offered and withdrawn unheard",
     [](Script& s) { s.g.started().frm.Tmr7.enabled = false; }, [](Script& s) { s.run(25000); },
     "10020 offer"},
    {"a mover taken, its last three seconds ticking, its end",
     [](Script& s) { testing::offer(s.g.started().quiet().frm, 1); },
     [](Script& s) {
         s.g.player(board::kCentreSpot.x, board::kCentreSpot.y);
         // Taken at 30 and ended at 15030, the object lasts 15000 ms. The run goes on to 16000, so
         // a tick or a second end after that would show up.
         s.run(16000);
     },
     "30 take-mover, 12030 object-tick, 13030 object-tick, 14030 object-tick, 15030 object-end"},
    {"the Energy Drink taken", [](Script& s) { testing::offer(s.g.started().quiet().frm, 8); },
     [](Script& s) {
         s.g.player(board::kCentreSpot.x, board::kCentreSpot.y);
         s.run(30);
     },
     "30 take-energy"},
    {"the Spot light switched on at a switch", startedQuiet,
     [](Script& s) {
         s.g.player(board::kLeftSwitch.x, board::kLeftSwitch.y);
         s.run(30);
     },
     "30 take-spotlight"},
    {"a monster leaves the pen", [](Script& s) { s.g.started().frm.Tmr5.enabled = false; },
     [](Script& s) { s.run(8000); }, "6900 monster-out"},
    {"the boy caught and back on the start spot",
     [](Script& s) {
         // The monster is put on the boy's own start spot, so he is caught at 30 without any
         // moves; he is back 1500 ms later.
         s.g.started().quiet().monsterOut(0, board::kPlayerStart.x, board::kPlayerStart.y);
     },
     [](Script& s) { s.run(2000); }, "30 caught, 1530 respawn"},
    {"the boy's caught look, shown, turns straight into his look on coming back", startedQuiet,
     [](Script& s) {
         // Only the picture changes here, not the lives or positions, and that alone must give
         // both cues. Two separate events are needed, or the watcher would never see the first
         // picture.
         s.event([](Frmhw& f) { f.Imgplayer.picture = f.Imgpelaaja2.picture; });
         s.event([](Frmhw& f) { f.Imgplayer.picture = f.Imgpelaaja4.picture; });
     },
     "0 caught, 0 respawn"},
    {"the last life lost: game over",
     [](Script& s) {
         s.g.started().quiet().monsterOut(0, board::kPlayerStart.x, board::kPlayerStart.y);
         // With one life left, the same catch ends in game-over at 1530, where the case above has
         // respawn.
         s.g.frm.gs.lives = 1;
     },
     [](Script& s) { s.run(2000); }, "30 caught, 1530 game-over"},
    {"the last life lost with a new best score: the fanfare instead",
     [](Script& s) {
         s.g.started().quiet().monsterOut(0, board::kPlayerStart.x, board::kPlayerStart.y);
         s.g.frm.gs.lives = 1;
         // Set before watching starts, so these points are not heard as candies.
         s.g.frm.gs.score = 50;
     },
     [](Script& s) { s.run(2000); }, "30 caught, 1530 hi-score"},
    {"a second game below the best ends plainly; New game is silent", started,
     [](Script& s) {
         // The first game sets the best score to beat. Its ten points arrive in one event and give
         // three blips, then the fanfare.
         s.event([](Frmhw& f) {
             f.gs.score = 10;
             f.Cmdquit_Click();
         });
         // Kept as an event of its own, so that a cue given by New game would appear in the text
         // and fail the case.
         s.event([](Frmhw& f) { f.Cmdnew_Click(); });
         s.event([](Frmhw& f) { f.Cmdstart_Click(); });
         s.run(3000);
         s.event([](Frmhw& f) { f.Cmdquit_Click(); });
     },
     "0 candy, 0 candy, 0 candy, 0 hi-score, 0 count3, 1000 count2, 2000 count1, 3000 go, "
     "3000 game-over"},
    {"pause and resume, silent between", started,
     [](Script& s) {
         s.event([](Frmhw& f) { f.Pic1_KeyDown(key::f12, 0); });
         // Script time goes on during the pause: 500 looks must find nothing before the resume at
         // 5000.
         s.run(5000);
         s.event([](Frmhw& f) { f.Pic1_KeyDown(key::f12, 0); });
     },
     "0 pause, 5000 resume"},
    {"quit while paused is game over, not resume", started,
     [](Script& s) {
         s.event([](Frmhw& f) { f.Pic1_KeyDown(key::f12, 0); });
         s.event([](Frmhw& f) { f.Cmdquit_Click(); });
     },
     "0 pause, 0 game-over"},
    {"New game clears an object in use without its end sound",
     [](Script& s) { testing::offer(s.g.started().quiet().frm, 2); },
     [](Script& s) {
         s.g.player(board::kCentreSpot.x, board::kCentreSpot.y);
         s.run(30);
         // The object taken at 30 is still in use at the quit. Quit and New game are looked at
         // separately, and neither may give object-end.
         s.event([](Frmhw& f) { f.Cmdquit_Click(); });
         s.event([](Frmhw& f) { f.Cmdnew_Click(); });
     },
     "30 take-mover, 30 game-over"},
};

// Each case gets a fresh game and watcher, so none depends on another. A mismatch does not stop
// the loop, and the trace names the case.
TEST(SoundCues, ScriptedSituationsGiveTheirCuesInOrder) {
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        Script s;
        c.setUp(s);
        s.begin();
        c.play(s);
        EXPECT_EQ(s.heard, c.expected);
    }
}

// A watcher's first look only remembers: made on a game in its countdown, paused, or over, it names
// nothing until something changes.
TEST(SoundCues, AWatchersFirstLookNamesNoCue) {
    const std::function<void(Game&)> moments[] = {
        [](Game& g) {
            g.frm.Cmdstart_Click();
            // Halfway between two tones, so the 10 ms added later, reaching 1510, cannot bring the
            // next number, due at 2000.
            g.frm.advance(1500);
        },
        [](Game& g) { g.started().frm.Pic1_KeyDown(key::f12, 0); },
        [](Game& g) {
            g.started().frm.gs.score = 20;
            g.frm.Cmdquit_Click();
        },
    };
    for (const auto& moment : moments) {
        Game g;
        moment(g);
        // Built after the moment is set up, unlike the watcher in Script, which starts on a fresh
        // game.
        CueWatcher watcher(g.frm);
        std::vector<Cue> cues;
        watcher.afterEvent(g.frm, cues);
        // The message is built only on failure, when cues has a front element to name.
        EXPECT_TRUE(cues.empty()) << cueName(cues.front());
        g.frm.advance(10);
        watcher.afterEvent(g.frm, cues);
        EXPECT_TRUE(cues.empty()) << cueName(cues.front());
    }
}

// The watcher only reads: a game watched after every event plays exactly as one not watched.
TEST(SoundCues, WatchingChangesNothingInTheGame) {
    Game watched, alone;
    // The same varied draws for both (a pick among monsters draws until it finds one in the pen).
    std::uint32_t seed = 12345;
    for (int i = 0; i < 200000; ++i) {
        // Unsigned arithmetic wraps at 32 bits, which keeps the sequence well defined and the same
        // on each run.
        seed = seed * 1664525u + 1013904223u;
        // Keeps the upper 24 bits and divides by 2 to the 24th, so the value lies from 0 up to,
        // but not including, 1; the largest is 16777215 / 16777216.
        const double v = (seed >> 8) / 16777216.0;
        watched.random.values.push_back(v);
        alone.random.values.push_back(v);
    }
    CueWatcher w(watched.frm);
    std::vector<Cue> cues;
    for (Game* g : {&watched, &alone}) g->frm.Cmdstart_Click();
    // 4000 steps of 10 ms make 40 seconds, of which the countdown takes the first 3.
    for (int i = 0; i < 4000; ++i) {
        for (Game* g : {&watched, &alone}) {
            // A key goes down every 970 ms, in both games alike. The four codes starting at
            // key::left are used in turn: i = 0 gives key::left, 97 the next code, 388 key::left
            // again.
            if (i % 97 == 0) g->frm.Pic1_KeyDown(key::left + (i / 97) % 4, 0);
            g->frm.advance(10);
        }
        w.afterEvent(watched.frm, cues);
    }
    EXPECT_EQ(testing::stateDifference(alone.frm.gs, watched.frm.gs), "");
    // Guards the comparison above: a watcher that had noticed nothing would prove little by
    // leaving the game unchanged.
    EXPECT_FALSE(cues.empty());
}

}  // namespace
}  // namespace spookwick
