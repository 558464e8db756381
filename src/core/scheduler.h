#pragma once
// The game's one logical clock and its 22 timers.
//
// Time is virtual milliseconds, owned by the model. advance(ms) repeatedly takes the enabled timer
// whose next tick is earliest, moves the clock to that tick and runs its handler to the end; two
// timers due at the same millisecond tick in timer-table order (Tmr1, Tmr2, ..., Tmr8, Tmre(0..8),
// Tmrkuolo1..5; core/timer_table.h). A timer that is switched on while stopped ticks first one
// interval after the moment it was switched on; switching it off drops every pending tick at once.
// The scheduler notices such changes by looking at the enabled flags before it picks each tick and
// at the start and the end of every click and key, so a handler, a click or a test may simply set
// `enabled`. A timer whose interval is not positive would never let the clock move on: the model
// stops the program with a message instead (core/frmhw.cpp).
//
// Example: at t = 0 Start enables Tmr2 (1000 ms). advance(2500) delivers the Tmr1 ticks at 2, 4,
// ... and Tmr2 at 1000 and 2000, after the Tmr1 tick of the same millisecond. If the Tmr2 tick at
// 2000 enables Tmr3 (30 ms), Tmr3 ticks first at 2030, then at 2060, ...; if a handler at 2040
// disables Tmr3 again, the tick due at 2060 is never delivered.
//
// The scheduler keeps only numbers: when each timer is next due and whether it ran at the last
// look. The timers themselves are members of the model; each call is handed them by slot, so a copy
// of the model carries a copy of its clock that looks at the copy's own timers.

#include <array>
#include <cstdint>

#include "vocab/display.h"

namespace spookwick {

class Scheduler {
public:
    static constexpr int kTimers = 22;
    static constexpr int kNoise = 0;  // Tmr1: its ticks only draw a random value

    // The model's timers by slot, resolved afresh for each call (core/timer_table.h).
    using Timers = std::array<const Timer*, kTimers>;

    std::int64_t now() const { return now_; }

    // Note timers switched on or off since the last look, as happening at `at`.
    void observe(const Timers& timers, std::int64_t at) {
        for (int i = 0; i < kTimers; ++i) observe(i, *timers[static_cast<std::size_t>(i)], at);
    }
    // The same for the one timer in `slot`.
    void observe(int slot, const Timer& timer, std::int64_t at) {
        const bool on = timer.enabled;
        if (on && !running_[slot]) due_[slot] = at + timer.interval;
        running_[slot] = on;
    }

    // The earliest pending tick at or before `limit`: its slot, or -1. Ties go to the lower slot.
    // `otherDue` gets the earliest pending tick of any timer but the noise timer, or `limit` when
    // none is due by then (the same look serves both, as the clock asks them one after the other).
    int nextDue(const Timers& timers, std::int64_t limit, std::int64_t& otherDue) const;
    std::int64_t dueOf(int slot) const { return due_[slot]; }

    // When `timer` (in `slot`) ticks next as the next advance would see it: -1 while it is off; for
    // a timer switched on since the last look, one interval from now.
    std::int64_t nextTickOf(int slot, const Timer& timer) const {
        if (!timer.enabled) return -1;
        return running_[slot] ? due_[slot] : now_ + timer.interval;
    }

    // Move the clock to the tick of `slot` and schedule the one after it, `interval` later. The
    // caller makes sure the interval is positive, so that the clock always moves on.
    void take(int slot, int interval) {
        now_ = due_[slot];
        due_[slot] += interval;
    }
    void setNow(std::int64_t t) { now_ = t; }

    // The next tick of a running timer outside `idle` (a mask of slots whose ticks cannot change
    // what is seen at the moment); -1 when none runs.
    std::int64_t nextVisibleTick(const Timers& timers, std::uint32_t idle);

private:
    std::array<std::int64_t, kTimers> due_{};
    std::array<bool, kTimers> running_{};
    std::int64_t now_ = 0;
};

}  // namespace spookwick
