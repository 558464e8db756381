/*
 * Maps real time to virtual time through one offset, which catchUp() alone moves, and only
 * forward, when time is dropped.
 */
#include "frontend/game_clock.h"

#include <algorithm>

namespace spookwick {

std::int64_t GameClock::catchUp(std::int64_t realNow, std::int64_t virtualNow,
                                std::int64_t nextVisible) {
    const std::int64_t behind = realNow - offset_ - virtualNow;
    if (behind <= 0) return 0;
    // An overdue tick counts as zero distance, so the allowance never falls below kStallBound.
    const std::int64_t allowed =
        nextVisible < 0 ? kIdleCatchUp
                        : std::max<std::int64_t>(0, nextVisible - virtualNow) + kStallBound;
    if (behind <= allowed) return behind;
    offset_ += behind - allowed;
    return allowed;
}

std::int64_t GameClock::wakeDelay(std::int64_t realNow, std::int64_t nextVisible) const {
    if (nextVisible < 0) return -1;
    return std::max<std::int64_t>(0, nextVisible + offset_ - realNow);
}

}  // namespace spookwick
