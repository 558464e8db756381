#include "core/scheduler.h"

namespace spookwick {

void Scheduler::observe(const Timers& timers, std::int64_t at) {
    for (int i = 0; i < kTimers; ++i) {
        const bool on = timers[i]->enabled;
        if (on && !running_[i]) due_[i] = at + timers[i]->interval;
        running_[i] = on;
    }
}

int Scheduler::nextDue(const Timers& timers, std::int64_t limit) const {
    int best = -1;
    std::int64_t bestDue = limit;
    for (int i = 0; i < kTimers; ++i) {
        if (running_[i] && timers[i]->enabled && due_[i] <= bestDue &&
            (best < 0 || due_[i] < bestDue)) {
            best = i;
            bestDue = due_[i];
        }
    }
    return best;
}

std::int64_t Scheduler::nextOtherDue(const Timers& timers, std::int64_t limit) const {
    std::int64_t best = limit;
    for (int i = 0; i < kTimers; ++i)
        if (i != kNoise && running_[i] && timers[i]->enabled && due_[i] < best) best = due_[i];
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
