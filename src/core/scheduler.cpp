#include "core/scheduler.h"

namespace spookwick {

void Scheduler::observe(std::int64_t at) {
    for (int i = 0; i < kTimers; ++i) {
        const bool on = timers_[i]->enabled;
        if (on && !running_[i]) due_[i] = at + timers_[i]->interval;
        running_[i] = on;
    }
}

int Scheduler::nextDue(std::int64_t limit) const {
    int best = -1;
    std::int64_t bestDue = limit;
    for (int i = 0; i < kTimers; ++i) {
        if (running_[i] && timers_[i]->enabled && due_[i] <= bestDue &&
            (best < 0 || due_[i] < bestDue)) {
            best = i;
            bestDue = due_[i];
        }
    }
    return best;
}

std::int64_t Scheduler::nextOtherDue(std::int64_t limit) const {
    std::int64_t best = limit;
    for (int i = 0; i < kTimers; ++i)
        if (i != kNoise && running_[i] && timers_[i]->enabled && due_[i] < best) best = due_[i];
    return best;
}

std::int64_t Scheduler::nextVisibleTick(std::uint32_t idle) {
    observe(now_);
    std::int64_t best = -1;
    for (int i = 0; i < kTimers; ++i) {
        if (i == kNoise || i == kOfferTrigger || !running_[i] || (idle >> i & 1u)) continue;
        if (best < 0 || due_[i] < best) best = due_[i];
    }
    return best;
}

}  // namespace spookwick
