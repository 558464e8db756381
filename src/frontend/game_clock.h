#pragma once
// How the window's wall clock drives the game's virtual clock. No Qt here, so it can be tested
// with made-up times.
//
// The game runs on virtual milliseconds (Frmhw::now()); the window reads real milliseconds from a
// monotonic clock. Virtual time follows real time at a fixed offset: the game is due to be at
// `real - offset`. After every event the window asks how far to advance the game and when to wake
// next. Two rules keep a stall (debugger, suspend, an overloaded machine) from replaying seconds
// of play in one burst:
//  - while a tick that can change the screen is pending, at most kStallBound ms beyond that tick
//    are caught up;
//  - while none is pending (only the noise timer runs), at most kIdleCatchUp ms are caught up.
// Time beyond the bound is dropped by moving the offset, so the game then runs on from the moment
// it was caught up as if the stall had not happened.
//
// Example: the game is at 1000 with its next visible tick at 1030; real time says 6000 (a 5 s
// stall). catchUp() returns 130 (30 to the tick plus the 100 ms bound) and drops 4870 ms; with a
// 30 ms game tick the next visible tick is at 1150, and wakeDelay() says to wake 20 ms later.

#include <cstdint>

namespace spookwick {

class GameClock {
public:
    static constexpr std::int64_t kStallBound = 100;
    static constexpr std::int64_t kIdleCatchUp = 60'000;

    // How many ms the game at `virtualNow` is to advance at real time `realNow`, given its next
    // visible tick (-1 for none). Drops the time beyond the bounds above.
    std::int64_t catchUp(std::int64_t realNow, std::int64_t virtualNow, std::int64_t nextVisible);

    // Real ms from `realNow` until the game reaches `nextVisible`, at least 0; -1 (do not wake)
    // when no visible tick is pending.
    std::int64_t wakeDelay(std::int64_t realNow, std::int64_t nextVisible) const;

    // The real time that has been dropped so far.
    std::int64_t offset() const { return offset_; }

private:
    std::int64_t offset_ = 0;  // virtual = real - offset
};

}  // namespace spookwick
