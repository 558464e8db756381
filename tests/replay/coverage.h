#pragma once
// What a session went through: the states of a game's life, the objects put into use, and the
// moments worth having in a corpus (deaths, withdrawn offers, pauses over a running animation).
// Seen from outside, by looking at the model after every game tick and around every event.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "core/frmhw.h"
#include "replay/replay_file.h"
#include "kit/invariants.h"

namespace spookwick::replay {

// The states of a game's life are the test kit's phases.
using LifeState = testkit::Phase;
inline constexpr int kLifeStates = testkit::kPhases;
inline const char* lifeStateName(LifeState state) { return testkit::phaseName(state); }
inline LifeState lifeState(const Frmhw& frm) { return testkit::phaseOf(frm); }

// The score ladder's speed-ups: above `points` the monster `monster` (0..3) gets `step`.
struct LadderRung {
    int monster, points, step;
    const char* name;
};
inline constexpr std::array<LadderRung, 4> kLadderRungs{{
    {2, 200, 120, "skull"},
    {1, 400, 120, "pumpkin"},
    {0, 600, 60, "balloon"},
    {0, 800, 120, "balloon"},
}};

struct Coverage {
    std::array<std::int64_t, kLifeStates> seen{};  // looks that found the game in each state
    std::int64_t newGames = 0;                     // New game clicked while shown
    std::array<std::int64_t, 9> objectsTaken{};    // objects 1..9, 9 the Spot light
    std::array<std::int64_t, 4> monsterDeaths{};
    std::int64_t boyCaught = 0;
    std::int64_t gamesLost = 0;  // game over with the last life
    std::int64_t gamesQuit = 0;  // Quit, from the countdown, play or pause
    std::int64_t quitsInCountdown = 0;
    std::int64_t quitsWhilePaused = 0;
    std::int64_t offersWithdrawn = 0;
    std::int64_t candyRefills = 0;      // a candy eaten with 100 left, so one comes back
    std::int64_t pausesOverObject = 0;  // F12 while an object's count runs
    std::int64_t pausesOverMonsterDeath = 0;
    std::int64_t pausesOverPenWalk = 0;
    std::int64_t pausesOverOffer = 0;  // F12 while an offer waits on the centre spot
    std::int32_t bestScore = 0;
    // Per rung of the ladder: how often the monster took the rung's step above its points, and
    // the lowest score at which it did (0 never).
    std::array<std::int64_t, kLadderRungs.size()> speedUps{};
    std::array<std::int32_t, kLadderRungs.size()> firstSpeedUpScore{};

    void merge(const Coverage& other);
    // Everything a corpus must have seen at least once and this did not; empty when complete.
    std::vector<std::string> missing() const;
    std::string table() const;  // one line per item, with its count
};

// Keeps the last look, to see what changed since.
class CoverageObserver {
public:
    void look(const Frmhw& frm);                        // after a tick or an event
    void before(const Frmhw& frm, const Event& event);  // an event is about to be delivered
    const Coverage& coverage() const { return c_; }

private:
    Coverage c_;
    bool first_ = true;
    GameState last_;
    bool offerShown_ = false;
    bool gameOver_ = false;
};

}  // namespace spookwick::replay
