// Soak: seeded random play, game after game, with the rules that must hold between any two events
// checked after every event. The game draws from a seeded source with the noise timer running; a
// second, separate generator writes the event script. A failure names the seed, the event and the
// game, and setting SPOOKWICK_SOAK_SEED to that seed replays only that session.

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "board/board.h"
#include "board/rules.h"
#include "vocab/random_source.h"
#include "test_support.h"
#include "tools/state_hash.h"
#include "tools/steering.h"

#if defined(__SANITIZE_ADDRESS__)
#define SPOOKWICK_SOAK_SANITIZED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define SPOOKWICK_SOAK_SANITIZED 1
#endif
#endif

namespace spookwick {
namespace {

#ifdef SPOOKWICK_SOAK_SANITIZED
constexpr int kSessions = 50;  // about 15 ms a game under the sanitizers
#else
constexpr int kSessions = 100;
#endif
constexpr int kGamesPerSession = 10;
constexpr std::int64_t kLongestGameMs = 5 * 60 * 1000;  // then the script quits

struct Figures {
    int games = 0;
    std::int64_t events = 0;
    std::int64_t simulatedMs = 0;
    // What the play went through, counted between two checks.
    std::int64_t boyDeaths = 0, monsterDeaths = 0, objectsTaken = 0, spotLights = 0, pauses = 0, gameOvers = 0;
};

class Session {
public:
    explicit Session(std::uint64_t seed)
        : seed_(seed), gameRandom_(seed), script_(~seed * 0x9e3779b97f4a7c15ULL), frm_(gameRandom_) {}

    // Plays `games` games from Start to New game, checking after every event. Stops at the first
    // broken rule.
    ::testing::AssertionResult play(int games, Figures& figures) {
        Frmhw& f = frm_;
        int started = 0;
        std::int64_t gameStart = 0;
        for (std::int64_t event = 0;; ++event) {
            if (f.Cmdstart.visible) {
                if (started == games) break;
                if (pick(5) != 0) {
                    f.Cmdstart_Click();
                    ++started;
                    style_ = pick(3);
                    played_ = false;
                    lastScore_ = 0;
                    gameStart = f.now();
                } else {
                    f.advance(pick(1000));
                }
            } else if (f.Cmdnew.visible) {
                if (pick(5) != 0) {
                    f.Cmdnew_Click();  // shows every candy; the count follows at the next countdown
                    played_ = false;
                } else {
                    f.advance(pick(1000));
                }
            } else if (f.now() - gameStart > kLongestGameMs && f.Cmdquit.visible) {
                f.Cmdquit_Click();
            } else {
                playEvent();
            }
            if (f.Tmr3.enabled) played_ = true;
            const std::string broken = check();
            ++figures.events;
            count(figures);
            if (!broken.empty()) {
                return ::testing::AssertionFailure()
                       << "seed " << seed_ << ", event " << event << " (game " << started << ", t = " << f.now()
                       << " ms): " << broken;
            }
        }
        figures.games += started;
        figures.simulatedMs += f.now();
        return ::testing::AssertionSuccess();
    }

    Frmhw& frm() { return frm_; }

private:
    int pick(int n) { return static_cast<int>(script_.nextBits() % static_cast<std::uint64_t>(n)); }

    // One event of play: mostly arrows and waits, now and then F12, another key or Quit. In
    // some games the boy heads for the offered object, or for a switch, as a player would.
    void playEvent() {
        Frmhw& f = frm_;
        const int r = pick(1000);
        const bool paused = f.Lblpause2.visible;
        const bool chaseOffer = style_ >= 1 && f.Imgesine.visible;
        const bool chaseSwitch = style_ == 2 && f.gs.itemactive == 0 && !f.Imgesine.visible;
        if (!paused && (chaseOffer || chaseSwitch) && r >= 100) {
            homing_ = !homing_;
            if (!homing_) {
                f.advance(pick(200));
                return;
            }
            const board::Point target = chaseOffer ? board::kCentreSpot : (seed_ & 1) ? board::kLeftSwitch
                                                                                      : board::kRightSwitch;
            if (const int key = keyTowards(target)) f.Pic1_KeyDown(key, 0);
            return;
        }
        if (r < 2 && f.Cmdquit.visible) {
            f.Cmdquit_Click();
        } else if (r < (paused ? 300 : 25)) {
            f.Pic1_KeyDown(123, 0);
        } else if (r < 340) {
            f.Pic1_KeyDown(65 + pick(26), 0);
        } else if (r < 600) {
            f.Pic1_KeyDown(37 + pick(4), 0);
        } else {
            f.advance(pick(5001));
        }
    }

    void count(Figures& figures) {
        const GameState& s = frm_.gs;
        if (s.lives < before_.lives) figures.boyDeaths += before_.lives - s.lives;
        for (int m = 0; m < 4; ++m)
            if (s.deathstep[m] == 1 && before_.deathstep[m] != 1) ++figures.monsterDeaths;
        if (s.itemactive == 1 && (before_.itemactive == 0 || s.itemno != before_.itemno))
            ++(s.itemno == 9 ? figures.spotLights : figures.objectsTaken);
        if (s.gamestarted == 0 && before_.gamestarted == 1) ++figures.pauses;
        if (frm_.Lblgameover.visible && !gameOver_) ++figures.gameOvers;
        gameOver_ = frm_.Lblgameover.visible;
        before_ = s;
    }

    int keyTowards(board::Point target) const { return testkit::keyTowards(frm_, target); }

    static std::string where(int x, int y) { return "(" + std::to_string(x) + ", " + std::to_string(y) + ")"; }
    static bool onCorridors(int x, int y) { return rules::lookup(x, y).covered; }

    // The rules that tie the game state and the display together; empty when all hold.
    std::string check() {
        Frmhw& f = frm_;
        const GameState& s = f.gs;
        const bool live = played_ && !f.Lblgameover.visible;
        if (s.lives < 0 || s.lives > 3) return "lives " + std::to_string(s.lives);
        if (f.Lblscore2.visible && f.Lblscore2.caption != numberCaption(s.score))
            return "score label '" + f.Lblscore2.caption + "' for score " + std::to_string(s.score);
        if (f.Lbllives2.visible && f.Lbllives2.caption != numberCaption(s.lives))
            return "lives label '" + f.Lbllives2.caption + "' for lives " + std::to_string(s.lives);

        int movers = 0;
        for (int e = 4; e <= 10; ++e) {
            if (s.entalive[e] != 1) continue;
            ++movers;
            if (e != s.itemno + 3) return "mover " + std::to_string(e) + " active with itemno " + std::to_string(s.itemno);
            if (!onCorridors(s.entx[e], s.enty[e])) return "mover off the corridors at " + where(s.entx[e], s.enty[e]);
            if (f.Imgmover.left != s.entx[e] || f.Imgmover.top != s.enty[e])
                return "mover sprite at " + where(f.Imgmover.left, f.Imgmover.top) + ", entity at " +
                       where(s.entx[e], s.enty[e]);
        }
        if (movers > 1) return std::to_string(movers) + " movers active";
        if (f.Imgmover.visible != (movers == 1))
            return std::string("mover sprite ") + (f.Imgmover.visible ? "shown" : "hidden") + " with " +
                   std::to_string(movers) + " movers active";

        for (int m = 0; m < 4; ++m) {
            if (s.entalive[m] != 1) continue;
            const Sprite& sprite = testing::monsterSprite(f, m);
            if (!onCorridors(s.entx[m], s.enty[m]))
                return "monster " + std::to_string(m + 1) + " off the corridors at " + where(s.entx[m], s.enty[m]);
            if (sprite.left != s.entx[m] || sprite.top != s.enty[m])
                return "monster " + std::to_string(m + 1) + " sprite at " + where(sprite.left, sprite.top) +
                       ", entity at " + where(s.entx[m], s.enty[m]);
        }

        if (played_) {
            const int shown = testing::visibleCandies(f);
            if (s.candycount != shown)
                return "candycount " + std::to_string(s.candycount) + " with " + std::to_string(shown) + " shown";
            if (shown < 100) return std::to_string(shown) + " candies on the board";
        }

        if (!live) return {};
        if (f.Imgplayer.visible && !onCorridors(f.Imgplayer.left, f.Imgplayer.top))
            return "boy off the corridors at " + where(f.Imgplayer.left, f.Imgplayer.top);
        if (s.score < lastScore_) return "score fell from " + std::to_string(lastScore_) + " to " + std::to_string(s.score);
        lastScore_ = s.score;

        // Counted out: roaming, or dying with the death animation still to run.
        int counted = 0;
        for (int m = 0; m < 4; ++m) {
            const bool animating = testing::monsterDeathTimer(f, m).enabled || s.pausemask[16 + m] == 1;
            const bool dying = s.deathstep[m] >= 1 && s.deathstep[m] <= 3 && animating;
            if (s.entalive[m] == 1 || dying) ++counted;
        }
        if (s.outcount != counted)
            return "outcount " + std::to_string(s.outcount) + " with " + std::to_string(counted) + " monsters out";

        if (s.deathstep[4] != 0 && f.Pic1.enabled) return "keys on while the boy dies";
        if (f.Imgesine.visible && (s.itemactive != 0 || s.itemno < 1 || s.itemno > 8))
            return "offer shown with itemno " + std::to_string(s.itemno) + " itemactive " + std::to_string(s.itemactive);
        for (int i = 0; i < 9; ++i) {
            const bool counting = f.Tmre[i].enabled || s.pausemask[7 + i] == 1;
            const bool expected = s.itemactive == 1 && s.itemno == i + 1;
            if (counting != expected)
                return "count of object " + std::to_string(i + 1) + (counting ? " runs" : " stopped") +
                       " with itemno " + std::to_string(s.itemno) + " itemactive " + std::to_string(s.itemactive);
        }
        return {};
    }

    std::uint64_t seed_;
    SeededRandom gameRandom_;
    SeededRandom script_;
    Frmhw frm_;
    bool played_ = false;  // the countdown of the current game has ended, and no New game since
    std::int32_t lastScore_ = 0;
    GameState before_;
    bool gameOver_ = false;
    int style_ = 0;        // this game's script: 0 wanders, 1 also fetches offers, 2 also lights the Spot light
    bool homing_ = false;  // the last event of a chase was a key; the next one waits a little
};

TEST(Soak, ThousandGamesOfRandomPlayKeepTheRules) {
    Figures figures;
    int first = 1, last = kSessions;
    if (const char* replay = std::getenv("SPOOKWICK_SOAK_SEED")) first = last = std::atoi(replay);
    for (int seed = first; seed <= last; ++seed) {
        Session session(static_cast<std::uint64_t>(seed));
        ASSERT_TRUE(session.play(kGamesPerSession, figures));
    }
    std::printf("[   soak   ] %d games, %lld events, %.1f simulated hours\n", figures.games,
                static_cast<long long>(figures.events), static_cast<double>(figures.simulatedMs) / 3.6e6);
    // Seen at the events: a monster's death that starts and ends inside one wait is not counted.
    std::printf("[   soak   ] %lld games over, %lld deaths of the boy, %lld monsters seen dying, %lld objects "
                "taken, %lld Spot lights, %lld pauses\n",
                static_cast<long long>(figures.gameOvers), static_cast<long long>(figures.boyDeaths),
                static_cast<long long>(figures.monsterDeaths), static_cast<long long>(figures.objectsTaken),
                static_cast<long long>(figures.spotLights), static_cast<long long>(figures.pauses));
    EXPECT_EQ(figures.games, (last - first + 1) * kGamesPerSession);
}

TEST(Soak, SameSeedAndScriptReplayExactly) {
    auto finalHash = [](std::uint64_t seed, Figures& figures) {
        Session session(seed);
        EXPECT_TRUE(session.play(3, figures));
        return testkit::stateHash(session.frm());
    };
    Figures a, b, c;
    const std::uint64_t first = finalHash(4242, a);
    const std::uint64_t second = finalHash(4242, b);
    EXPECT_EQ(first, second);
    EXPECT_EQ(a.events, b.events);
    EXPECT_EQ(a.simulatedMs, b.simulatedMs);
    EXPECT_NE(finalHash(4243, c), first);  // the hash does tell games apart
}

}  // namespace
}  // namespace spookwick
