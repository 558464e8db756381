#include "core/frmhw.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <utility>

#include "core/timer_table.h"

namespace spookwick {

namespace {

// A fault in the program itself, not in play: the game cannot go on, so it stops at once with a
// message rather than loop for ever or read outside an array.
[[noreturn]] void fault(const char* format, ...) {
    std::va_list args;
    va_start(args, format);
    std::fputs("spookwick: ", stderr);
    std::vfprintf(stderr, format, args);
    std::fputc('\n', stderr);
    va_end(args);
    std::abort();
}

const TimerRow& rowAt(int slot) {
    if (slot < 0 || slot >= Scheduler::kTimers)
        fault("there is no timer in slot %d; the timer table has slots 0..%d", slot,
              Scheduler::kTimers - 1);
    return kTimerTable[static_cast<std::size_t>(slot)];
}

// Timer I of the table in `f`, resolved when the program is built: a fixed offset into the model.
template <std::size_t I>
const Timer* timerIn(const Frmhw& f) {
    constexpr TimerRow row = kTimerTable[I];
    if constexpr (row.timer != nullptr) {
        return &(f.*row.timer);
    } else {
        return &f.Tmre[static_cast<std::size_t>(row.tmre)];
    }
}
template <std::size_t... I>
Scheduler::Timers timersIn(const Frmhw& f, std::index_sequence<I...>) {
    return {timerIn<I>(f)...};
}
template <std::size_t... I>
void observeIn(Scheduler& clock, const Frmhw& f, std::int64_t at, std::index_sequence<I...>) {
    (clock.observe(static_cast<int>(I), *timerIn<I>(f), at), ...);
}

}  // namespace

Frmhw::Frmhw(RandomSource& r) : random(r) {
    buildLayout();
    Form_Load();
    noteTimers();
}

const Timer& Frmhw::timerAt(int slot) const {
    const TimerRow& row = rowAt(slot);
    return row.timer != nullptr ? this->*row.timer : Tmre[static_cast<std::size_t>(row.tmre)];
}

Timer& Frmhw::timerAt(int slot) { return const_cast<Timer&>(std::as_const(*this).timerAt(slot)); }

// The clock's look at every timer, unrolled over the table: it runs after every tick.
void Frmhw::noteTimers() {
    observeIn(clock, *this, clock.now(), std::make_index_sequence<Scheduler::kTimers>{});
}

Scheduler::Timers Frmhw::timers() const {
    return timersIn(*this, std::make_index_sequence<Scheduler::kTimers>{});
}

void Frmhw::takeTick(const Scheduler::Timers& ts, int slot) {
    const int interval = ts[static_cast<std::size_t>(slot)]->interval;
    if (interval <= 0)
        fault(
            "timer %s runs with an interval of %d ms; its ticks would never let the clock move on",
            kTimerTable[static_cast<std::size_t>(slot)].name, interval);
    clock.take(slot, interval);
}

void Frmhw::advance(int ms) {
    const Scheduler::Timers ts = timers();
    const std::int64_t target = clock.now() + (ms > 0 ? ms : 0);
    noteTimers();
    std::int64_t until = target;  // the next tick of any other timer
    for (int slot; (slot = clock.nextDue(ts, target, until)) >= 0;) {
        if (slot == Scheduler::kNoise) {
            // The noise ticks up to the next tick of another timer only draw: deliver them in a run.
            // The run holds at least the tick just picked; one that delivered nothing would pick
            // the same tick again for ever.
            const std::int64_t from = clock.dueOf(Scheduler::kNoise);
            while (Tmr1.enabled && clock.dueOf(Scheduler::kNoise) <= until) {
                takeTick(ts, Scheduler::kNoise);
                kTimerTable[Scheduler::kNoise].tick(*this);
            }
            if (clock.dueOf(Scheduler::kNoise) == from)
                fault(
                    "the clock stands still at %lld ms: the noise tick due then was not delivered",
                    static_cast<long long>(from));
            continue;
        }
        takeTick(ts, slot);
        kTimerTable[static_cast<std::size_t>(slot)].tick(*this);
        noteTimers();
    }
    clock.setNow(target);
}

std::int64_t Frmhw::nextTickOf(int slot) const { return clock.nextTickOf(slot, timerAt(slot)); }

std::int64_t Frmhw::nextVisibleTick() {
    // A running timer wakes the view only when its tick can change what is seen right now.
    std::uint32_t idle = 0;
    for (int slot = 0; slot < Scheduler::kTimers; ++slot) {
        bool seen = true;
        switch (kTimerTable[static_cast<std::size_t>(slot)].seen) {
            case Seen::Always: break;
            case Seen::Never: seen = false; break;
            case Seen::WhileWalking: seen = gs.exitwho >= 1 && gs.exitwho <= 4; break;
            case Seen::WhileDying:
                seen = gs.deathstep[4] != 0 || gs.lives == 0 || !Pic1.enabled;
                break;
        }
        if (!seen) idle |= 1u << slot;
    }
    return clock.nextVisibleTick(timers(), idle);
}

void Frmhw::Tmr1_Timer() { (void)random.next(); }

void Frmhw::Tmr3_Timer() { tarkliike1(); }

void Frmhw::showScore() { Lblscore2.caption = numberCaption(gs.score); }

}  // namespace spookwick
