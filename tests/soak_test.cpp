// Soak: seeded restless play (the test kit's player bot hammering keys, pausing and quitting),
// game after game, with the test kit's invariants checked after every event. The game draws from a
// seeded source with the noise timer running; the player has a separate generator of its own. A
// failure names the seed, the event and the game, and setting SPOOKWICK_SOAK_SEED to that seed
// replays only that session.

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "kit/invariants.h"
#include "kit/player_bot.h"
#include "kit/state_hash.h"
#include "vocab/random_source.h"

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

struct Figures {
    int games = 0;
    std::int64_t events = 0;
    std::int64_t simulatedMs = 0;
    // What the play went through, counted between two checks.
    std::int64_t boyDeaths = 0, monsterDeaths = 0, objectsTaken = 0, spotLights = 0, pauses = 0,
                 gameOvers = 0;
};

class Session {
public:
    explicit Session(std::uint64_t seed)
        : seed_(seed),
          gameRandom_(seed),
          player_(~seed * 0x9e3779b97f4a7c15ULL, testkit::Temperament::restless()),
          frm_(gameRandom_) {}

    // Plays `games` games from Start to New game, checking after every event. Stops at the first
    // broken rule.
    ::testing::AssertionResult play(int games, Figures& figures) {
        Frmhw& f = frm_;
        int started = 0;
        for (std::int64_t event = 0;; ++event) {
            const testkit::Action action = player_.next(f);
            if (action.kind == testkit::Action::Kind::Start) {
                if (started == games) break;
                ++started;
            }
            if (action.kind == testkit::Action::Kind::Wait) f.advance(action.value);
            else testkit::deliver(f, action);
            const std::string broken = testkit::joined(checker_.check(f));
            ++figures.events;
            count(figures);
            if (!broken.empty()) {
                return ::testing::AssertionFailure()
                       << "seed " << seed_ << ", event " << event << " (" << testkit::toText(action)
                       << ", game " << started << ", t = " << f.now() << " ms): " << broken;
            }
        }
        figures.games += started;
        figures.simulatedMs += f.now();
        return ::testing::AssertionSuccess();
    }

    Frmhw& frm() { return frm_; }

private:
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

    std::uint64_t seed_;
    SeededRandom gameRandom_;
    testkit::PlayerBot player_;
    Frmhw frm_;
    testkit::InvariantChecker checker_;
    GameState before_;
    bool gameOver_ = false;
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
                static_cast<long long>(figures.events),
                static_cast<double>(figures.simulatedMs) / 3.6e6);
    // Seen at the events: a monster's death that starts and ends inside one wait is not counted.
    std::printf(
        "[   soak   ] %lld games over, %lld deaths of the boy, %lld monsters seen dying, %lld "
        "objects "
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
