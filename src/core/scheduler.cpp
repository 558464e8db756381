/*
 * Picks ticks by scanning the timer slots in order: once for the tick to run next, once for the
 * tick a view has to wake for.
 */
#include "core/scheduler.h"

namespace spookwick {

int Scheduler::nextDue(const Timers& timers, std::int64_t limit, std::int64_t& otherDue) const {
    static_assert(kNoise == 0, "the noise timer is looked at before the loop over the others");
    int best = -1;
    std::int64_t bestDue = limit;
    if (running_[kNoise] && timers[kNoise]->enabled && due_[kNoise] <= limit) {
        best = kNoise;
        bestDue = due_[kNoise];
    }
    otherDue = limit;
    for (int i = 1; i < kTimers; ++i) {
        if (!running_[i] || !timers[i]->enabled) continue;
        if (due_[i] < otherDue) otherDue = due_[i];
        // Before anything is chosen, a tick exactly at the limit counts; afterwards only a
        // strictly earlier one wins. With limit 50 and slots 2 and 5 both due at 50, slot 2 stays
        // chosen.
        if (due_[i] <= bestDue && (best < 0 || due_[i] < bestDue)) {
            best = i;
            bestDue = due_[i];
        }
    }
    return best;
}

std::int64_t Scheduler::nextVisibleTick(const Timers& timers, std::uint32_t idle) {
    observe(timers, now_);
    std::int64_t best = -1;
    for (int i = 0; i < kTimers; ++i) {
        if (!running_[i] || (idle >> i & 1u)) continue;
        if (best < 0 || due_[i] < best) best = due_[i];
    }
    return best;
}

}  // namespace spookwick
