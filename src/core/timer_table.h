#pragma once
// The timer table: the 22 timers in slot order. The order is the one in which ticks due at the same
// millisecond run, and slot k + 1 is pause-mask entry k. Each row names its timer, says where the
// timer lives in the model, which handler its tick runs, its interval and whether it runs from the
// start, and when its tick can change what is seen. The layout, the clock, the pause, the end of a
// game, the view's wake-ups and the tests (state hash, invariants, odd input) all read it.

#include <array>
#include <cstdint>

#include "core/frmhw.h"

namespace spookwick {

// When a tick of a timer can change what is seen; the view need not wake for the others.
enum class Seen : std::uint8_t {
    Always,
    Never,         // the tick only draws random values and switches timers
    WhileWalking,  // Tmr8: between walks out of the pen its ticks do nothing
    WhileDying,    // Tmrkuolo5: between deaths, with lives left and keys on, its ticks do nothing
};

struct TimerRow {
    const char* name;
    Timer Frmhw::*timer;   // the timer when it is a member of its own, else null
    int tmre;              // else its index in Tmre
    void (*tick)(Frmhw&);  // its handler
    int interval;          // ms, as the layout sets it; no rule of the game changes it
    bool startsEnabled;    // as the layout leaves it: only the noise timer runs from the start
    Seen seen;
};

namespace timer_table_detail {
template <int I>
void tmreTick(Frmhw& f) {
    f.Tmre_Timer(I);
}
}  // namespace timer_table_detail

// clang-format off
inline constexpr std::array<TimerRow, Scheduler::kTimers> kTimerTable{{
    // name     member             Tmre handler                                     ms  runs   seen
    {"Tmr1",    &Frmhw::Tmr1,       -1, [](Frmhw& f) { f.Tmr1_Timer(); },              2, true,  Seen::Never},
    {"Tmr2",    &Frmhw::Tmr2,       -1, [](Frmhw& f) { f.Tmr2_Timer(); },           1000, false, Seen::Always},
    {"Tmr3",    &Frmhw::Tmr3,       -1, [](Frmhw& f) { f.Tmr3_Timer(); },             30, false, Seen::Always},
    {"Tmr4",    &Frmhw::Tmr4,       -1, [](Frmhw& f) { f.Tmr4_Timer(); },          10000, false, Seen::Always},
    {"Tmr5",    &Frmhw::Tmr5,       -1, [](Frmhw& f) { f.Tmr5_Timer(); },             20, false, Seen::Never},
    {"Tmr6",    &Frmhw::Tmr6,       -1, [](Frmhw& f) { f.Tmr6_Timer(); },          10000, false, Seen::Always},
    {"Tmr7",    &Frmhw::Tmr7,       -1, [](Frmhw& f) { f.Tmr7_Timer(); },           3000, false, Seen::Always},
    {"Tmr8",    &Frmhw::Tmr8,       -1, [](Frmhw& f) { f.Tmr8_Timer(); },            100, false, Seen::WhileWalking},
    {"Tmre(0)", nullptr,             0, &timer_table_detail::tmreTick<0>,           1000, false, Seen::Always},
    {"Tmre(1)", nullptr,             1, &timer_table_detail::tmreTick<1>,           1000, false, Seen::Always},
    {"Tmre(2)", nullptr,             2, &timer_table_detail::tmreTick<2>,           1000, false, Seen::Always},
    {"Tmre(3)", nullptr,             3, &timer_table_detail::tmreTick<3>,           1000, false, Seen::Always},
    {"Tmre(4)", nullptr,             4, &timer_table_detail::tmreTick<4>,           1000, false, Seen::Always},
    {"Tmre(5)", nullptr,             5, &timer_table_detail::tmreTick<5>,           1000, false, Seen::Always},
    {"Tmre(6)", nullptr,             6, &timer_table_detail::tmreTick<6>,           1000, false, Seen::Always},
    {"Tmre(7)", nullptr,             7, &timer_table_detail::tmreTick<7>,           1000, false, Seen::Always},
    {"Tmre(8)", nullptr,             8, &timer_table_detail::tmreTick<8>,           1000, false, Seen::Always},
    {"Tmrkuolo1",&Frmhw::Tmrkuolo1,  -1, [](Frmhw& f) { f.Tmrkuolo1_Timer(); },       500, false, Seen::Always},
    {"Tmrkuolo2",&Frmhw::Tmrkuolo2,  -1, [](Frmhw& f) { f.Tmrkuolo2_Timer(); },       500, false, Seen::Always},
    {"Tmrkuolo3",&Frmhw::Tmrkuolo3,  -1, [](Frmhw& f) { f.Tmrkuolo3_Timer(); },       500, false, Seen::Always},
    {"Tmrkuolo4",&Frmhw::Tmrkuolo4,  -1, [](Frmhw& f) { f.Tmrkuolo4_Timer(); },       500, false, Seen::Always},
    {"Tmrkuolo5",&Frmhw::Tmrkuolo5,  -1, [](Frmhw& f) { f.Tmrkuolo5_Timer(); },       500, false, Seen::WhileDying},
}};
// clang-format on

// The slot of a timer with a member of its own, or -1.
constexpr int slotOf(Timer Frmhw::*timer) {
    for (int slot = 0; slot < Scheduler::kTimers; ++slot)
        if (kTimerTable[static_cast<std::size_t>(slot)].timer == timer) return slot;
    return -1;
}

// The slot of Tmre(index), or -1.
constexpr int tmreSlot(int index) {
    for (int slot = 0; slot < Scheduler::kTimers; ++slot)
        if (kTimerTable[static_cast<std::size_t>(slot)].timer == nullptr &&
            kTimerTable[static_cast<std::size_t>(slot)].tmre == index)
            return slot;
    return -1;
}

namespace timer_table_detail {
// Every row filled in (a short initialiser list would leave rows empty), every timer once, every
// interval positive (a timer of 0 ms would never let the clock move on).
constexpr bool wellFormed() {
    int tmreRows = 0;
    for (const TimerRow& row : kTimerTable) {
        if (row.name == nullptr || row.interval <= 0) return false;
        if (row.timer == nullptr) {
            if (row.tmre < 0 || row.tmre >= 9 || tmreSlot(row.tmre) != &row - kTimerTable.data())
                return false;
            ++tmreRows;
        } else if (row.tmre != -1 || slotOf(row.timer) != &row - kTimerTable.data()) {
            return false;
        }
    }
    return tmreRows == 9;
}
}  // namespace timer_table_detail

static_assert(timer_table_detail::wellFormed(),
              "every timer in the table once, every row filled in");
static_assert(
    tmreSlot(8) == tmreSlot(0) + 8,
    "the Tmre rows stand together in index order: the state hash takes them as one field");
static_assert(kTimerTable[Scheduler::kNoise].timer == &Frmhw::Tmr1 &&
                  kTimerTable[Scheduler::kNoise].seen == Seen::Never,
              "the clock delivers the noise timer's ticks in runs: its slot and its ticks that "
              "change nothing");
static_assert(std::tuple_size_v<decltype(GameState::pausemask)> == Scheduler::kTimers - 1,
              "a pause-mask entry for every timer but the noise timer");

}  // namespace spookwick
