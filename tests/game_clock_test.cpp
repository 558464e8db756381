// How the window's wall clock drives the game: catch-up, the stall bound and the idle wake.

#include <gtest/gtest.h>

#include "frontend/game_clock.h"

namespace spookwick {
namespace {

TEST(GameClock, CatchUpFollowsRealTimeUpToTheStallBound) {
    struct Case {
        const char* what;
        std::int64_t real, virtualNow, nextVisible;
        std::int64_t advance, dropped;
    };
    const Case cases[] = {
        {"on time for the next tick", 1030, 1000, 1030, 30, 0},
        {"a little late", 1045, 1000, 1030, 45, 0},
        {"late by exactly the bound", 1130, 1000, 1030, 130, 0},
        {"a five second stall", 6000, 1000, 1030, 130, 4870},
        {"early wake", 1020, 1000, 1030, 20, 0},
        {"game ahead of the clock", 900, 1000, 1030, 0, 0},
        {"tick already overdue", 1500, 1000, 990, 100, 400},
        // A tick due at time 0 is pending like any other: the bound counts from it.
        {"a visible tick due at 0, after a stall", 5000, 0, 0, 100, 4900},
        {"idle: only noise pending", 40'000, 1000, -1, 39'000, 0},
        {"idle for ten minutes", 601'000, 1000, -1, 60'000, 540'000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GameClock clock;
        EXPECT_EQ(clock.catchUp(c.real, c.virtualNow, c.nextVisible), c.advance);
        EXPECT_EQ(clock.offset(), c.dropped);
    }
}

TEST(GameClock, AfterAStallTheGameRunsOnFromWhereItWasCaughtUp) {
    GameClock clock;
    std::int64_t game = 990;  // a 30 ms tick is due at 1020, 1050, ...
    auto nextTick = [&] { return (game / 30 + 1) * 30; };

    game += clock.catchUp(5990, game, nextTick());  // five seconds late
    EXPECT_EQ(game, 1120);
    // The next tick, 1140, is 20 ms away in game time and so 20 ms away in real time.
    EXPECT_EQ(clock.wakeDelay(5990, nextTick()), 20);
    // Waking then delivers just that tick's worth.
    EXPECT_EQ(clock.catchUp(6010, game, nextTick()), 20);
    game += 20;
    // Steady play afterwards: one tick per 30 ms, nothing more dropped.
    for (std::int64_t real = 6040; real <= 9010; real += 30) {
        game += clock.catchUp(real, game, nextTick());
        ASSERT_EQ(game, real - 4870);
    }
    EXPECT_EQ(clock.offset(), 4870);
}

TEST(GameClock, WakesForTheNextVisibleTickAndNeverWhenNoneIsPending) {
    GameClock clock;
    EXPECT_EQ(clock.wakeDelay(500, -1), -1);
    EXPECT_EQ(clock.wakeDelay(500, 1500), 1000);
    EXPECT_EQ(clock.wakeDelay(1600, 1500), 0);  // overdue: wake at once
    EXPECT_EQ(clock.wakeDelay(0, 0), 0);        // a tick due at time 0 is a tick
    clock.catchUp(10'000, 0, 30);               // drops 9870
    EXPECT_EQ(clock.wakeDelay(10'000, 1000), 870);
    EXPECT_EQ(clock.wakeDelay(10'000, -1), -1);
}

}  // namespace
}  // namespace spookwick
