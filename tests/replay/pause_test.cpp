// Pause at every moment. A recorded session is played once; right after each of its game ticks a
// copy of the game is paused with F12, left paused for 1 s and then 60 s more, and resumed. While
// paused nothing may change but the noise timer's draws from the random source, 500 a second; the
// resume must give back exactly the game of the moment of the pause, with the timers that ran
// then running again, each with a fresh interval. Where the keys are off (the boy dying, the tick
// that ends the game) F12 must do nothing at all.
//
// Each pause is tried on a copy of the game, which shares its random source: the source is saved
// before and put back after, so the session goes on with the stream it had. The ticks are split
// over a few shards that CTest may run side by side.

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "core/display_objects.h"
#include "replay/replay_run.h"
#include "kit/state_hash.h"
#include "vocab/key_codes.h"

namespace spookwick::replay {
namespace {

constexpr const char* kPauseReplay = "play-01-08min.replay";  // 8 simulated minutes
constexpr int kShards = 8;
// The game's source, counting its draws.
class CountingRandom final : public RandomSource {
public:
    explicit CountingRandom(std::uint64_t seed) : stream(seed) {}
    SeededRandom stream;
    std::int64_t draws = 0;
    double next() override {
        ++draws;
        return stream.next();
    }
};

// The next tick of every running timer (-1 for the stopped ones).
std::array<std::int64_t, Scheduler::kTimers> nextTicks(const Frmhw& frm) {
    std::array<std::int64_t, Scheduler::kTimers> due;
    for (int slot = 0; slot < Scheduler::kTimers; ++slot)
        due[static_cast<std::size_t>(slot)] = frm.nextTickOf(slot);
    return due;
}

std::array<bool, Scheduler::kTimers> running(Frmhw& frm) {
    std::array<bool, Scheduler::kTimers> on{};
    for (int slot = 0; slot < Scheduler::kTimers; ++slot)
        on[static_cast<std::size_t>(slot)] = frm.timerAt(slot).enabled;
    return on;
}

// Every field but the clock, which a pause lets run.
struct Fields {
    std::vector<std::string> names;
    std::vector<std::uint64_t> hashes;
};
Fields fields(const Frmhw& frm) {
    Fields f;
    testkit::visitFields(frm, [&](std::string_view name, std::uint64_t h) {
        if (name == "now") return;
        f.names.emplace_back(name);
        f.hashes.push_back(h);
    });
    return f;
}

std::string changed(const Fields& was, const Fields& is) {
    std::string out;
    for (std::size_t i = 0; i < was.hashes.size(); ++i)
        if (was.hashes[i] != is.hashes[i]) out += (out.empty() ? "" : ", ") + was.names[i];
    return out;
}

ReplayFile loadPauseReplay() {
    ReplayFile file;
    std::string error;
    EXPECT_TRUE(load(std::filesystem::path(SPOOKWICK_REPLAY_DIR) / kPauseReplay, file, error))
        << error;
    return file;
}

struct Tally {
    std::int64_t paused = 0;   // ticks where the pause was tried
    std::int64_t keysOff = 0;  // ticks where F12 cannot pause
    std::int64_t failures = 0;
};

// Pauses `game` (a copy of the replayed session, just after a game tick) and checks the pause, the
// time in pause and the resume. Empty when all is well.
std::string pauseAndResume(Frmhw& game, CountingRandom& random) {
    // Any key-down shows the boy's normal picture (so F12 ends the start picture he comes back
    // with after a death); apart from that, pause and resume must leave the game as it was.
    game.Imgplayer.picture = game.Imgpelaaja1.picture;
    const Fields before = fields(game);
    const std::array<bool, Scheduler::kTimers> ran = running(game);
    game.Pic1_KeyDown(key::f12, 0);
    if (game.gs.gamestarted != 0 || !game.Lblpause2.visible) return "F12 did not pause";
    if (!game.Tmr1.enabled) return "the pause stopped the noise timer";
    for (int slot = 1; slot < Scheduler::kTimers; ++slot) {
        const auto s = static_cast<std::size_t>(slot);
        if (game.timerAt(slot).enabled)
            return "timer slot " + std::to_string(slot) + " runs in the pause";
        if ((game.gs.pausemask[s - 1] == 1) != ran[s])
            return "pause-mask entry " + std::to_string(slot - 1) + " is " +
                   std::to_string(game.gs.pausemask[s - 1]) + " for a timer that " +
                   (ran[s] ? "ran" : "was stopped");
    }
    const Fields paused = fields(game);
    const std::int64_t draws = random.draws;
    game.advance(1000);
    if (const std::string c = changed(paused, fields(game)); !c.empty())
        return "1 s of pause changed " + c;
    if (random.draws - draws != 500)
        return std::to_string(random.draws - draws) + " draws in 1 s of pause, not 500";
    game.advance(60000);
    if (const std::string c = changed(paused, fields(game)); !c.empty())
        return "61 s of pause changed " + c;
    if (random.draws - draws != 30500)
        return std::to_string(random.draws - draws) + " draws in 61 s of pause, not 30500";

    game.Pic1_KeyDown(key::f12, 0);
    if (const std::string c = changed(before, fields(game)); !c.empty())
        return "the resume did not give back " + c;
    const std::array<std::int64_t, Scheduler::kTimers> due = nextTicks(game);
    for (int slot = 1; slot < Scheduler::kTimers; ++slot) {
        const auto s = static_cast<std::size_t>(slot);
        const std::int64_t expected = ran[s] ? game.now() + game.timerAt(slot).interval : -1;
        if (due[s] != expected)
            return "after the resume timer slot " + std::to_string(slot) + " ticks next at " +
                   std::to_string(due[s]) + ", not " + std::to_string(expected) + " (resumed at " +
                   std::to_string(game.now()) + ")";
    }
    return {};
}

// F12 with the keys off: nothing happens.
std::string pauseRefused(Frmhw& game) {
    const Fields before = fields(game);
    game.Pic1_KeyDown(key::f12, 0);
    if (const std::string c = changed(before, fields(game)); !c.empty())
        return "F12 with the keys off changed " + c;
    return {};
}

class PauseEveryTick : public ::testing::TestWithParam<int> {};

TEST_P(PauseEveryTick, LeavesTheGameAsItWasAndResumesItsTimers) {
    const int shard = GetParam();
    const ReplayFile file = loadPauseReplay();
    ASSERT_FALSE(file.events.empty());
    CountingRandom random(file.seed);
    Frmhw game(random);
    Tally tally;
    std::int64_t tick = 0;
    std::int64_t strayed = 0;  // ticks where the session itself no longer played as recorded
    auto onTick = [&] {
        ++tick;
        const auto recorded = static_cast<std::size_t>(tick - 1);
        if (recorded >= file.tickHashes.size() ||
            testkit::stateHash(game) != file.tickHashes[recorded])
            ++strayed;
        if (tick % kShards != shard) return;
        const CountingRandom saved = random;
        Frmhw copy = game;
        const bool keysOn = copy.Pic1.enabled && copy.gs.gamestarted == 1;
        const std::string failure = keysOn ? pauseAndResume(copy, random) : pauseRefused(copy);
        random = saved;
        ++(keysOn ? tally.paused : tally.keysOff);
        if (failure.empty()) return;
        if (++tally.failures <= 10)
            ADD_FAILURE() << "tick " << tick << " (t = " << game.now() << " ms, "
                          << lifeStateName(lifeState(game)) << "): " << failure;
    };
    for (const Event& e : file.events) {
        advanceTo(game, e.at, onTick);
        apply(game, e);
    }
    // The session itself played as recorded: the copies left the game and its stream untouched.
    EXPECT_EQ(strayed, 0);
    EXPECT_EQ(tick, static_cast<std::int64_t>(file.tickHashes.size()));
    EXPECT_EQ(tally.failures, 0) << "ticks that failed";
    // Each shard must have tried both kinds of moment, or it tested less than it claims.
    EXPECT_GT(tally.paused, 0);
    EXPECT_GT(tally.keysOff, 0);
    std::printf("[  pause   ] shard %d: paused at %lld ticks, %lld ticks with the keys off\n",
                shard, static_cast<long long>(tally.paused), static_cast<long long>(tally.keysOff));
}

INSTANTIATE_TEST_SUITE_P(Replay, PauseEveryTick, ::testing::Range(0, kShards),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return "shard" + std::to_string(info.param);
                         });

}  // namespace
}  // namespace spookwick::replay
