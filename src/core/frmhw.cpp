#include "core/frmhw.h"

namespace spookwick {

Frmhw::Frmhw(RandomSource& r) : random(r) {
    buildLayout();
    clock.attach({&Tmr1, &Tmr2, &Tmr3, &Tmr4, &Tmr5, &Tmr6, &Tmr7, &Tmr8,
                  &Tmre[0], &Tmre[1], &Tmre[2], &Tmre[3], &Tmre[4], &Tmre[5], &Tmre[6], &Tmre[7], &Tmre[8],
                  &Tmrkuolo1, &Tmrkuolo2, &Tmrkuolo3, &Tmrkuolo4, &Tmrkuolo5});
    Form_Load();
    clock.observe(0);
}

Timer& Frmhw::timerAt(int slot) {
    switch (slot) {
        case 0: return Tmr1;
        case 1: return Tmr2;
        case 2: return Tmr3;
        case 3: return Tmr4;
        case 4: return Tmr5;
        case 5: return Tmr6;
        case 6: return Tmr7;
        case 7: return Tmr8;
        case 17: return Tmrkuolo1;
        case 18: return Tmrkuolo2;
        case 19: return Tmrkuolo3;
        case 20: return Tmrkuolo4;
        case 21: return Tmrkuolo5;
        default: return Tmre[static_cast<std::size_t>(slot >= 8 && slot <= 16 ? slot - 8 : 0)];
    }
}

void Frmhw::dispatch(int slot) {
    switch (slot) {
        case 0: Tmr1_Timer(); break;
        case 1: Tmr2_Timer(); break;
        case 2: Tmr3_Timer(); break;
        case 3: Tmr4_Timer(); break;
        case 4: Tmr5_Timer(); break;
        case 5: Tmr6_Timer(); break;
        case 6: Tmr7_Timer(); break;
        case 7: Tmr8_Timer(); break;
        case 17: Tmrkuolo1_Timer(); break;
        case 18: Tmrkuolo2_Timer(); break;
        case 19: Tmrkuolo3_Timer(); break;
        case 20: Tmrkuolo4_Timer(); break;
        case 21: Tmrkuolo5_Timer(); break;
        default: Tmre_Timer(slot - 8); break;
    }
}

void Frmhw::advance(int ms) {
    const std::int64_t target = clock.now() + (ms > 0 ? ms : 0);
    clock.observe(clock.now());
    for (int slot; (slot = clock.nextDue(target)) >= 0;) {
        if (slot == Scheduler::kNoise) {
            // The noise ticks up to the next tick of another timer only draw: deliver them in a run.
            const std::int64_t until = clock.nextOtherDue(target);
            while (Tmr1.enabled && clock.dueOf(Scheduler::kNoise) <= until) {
                clock.take(Scheduler::kNoise);
                Tmr1_Timer();
            }
            continue;
        }
        clock.take(slot);
        dispatch(slot);
        clock.observe(clock.now());
    }
    clock.setNow(target);
}

void Frmhw::noteTimers() { clock.observe(clock.now()); }

std::int64_t Frmhw::nextVisibleTick() {
    // Between walks out of the pen Tmr8 ticks for nothing, and so does Tmrkuolo5 between deaths
    // while lives are left: their ticks need not wake the view.
    std::uint32_t idle = 0;
    if (gs.exitwho < 1 || gs.exitwho > 4) idle |= 1u << 7;
    if (gs.deathstep[4] == 0 && gs.lives != 0 && Pic1.enabled) idle |= 1u << 21;
    return clock.nextVisibleTick(idle);
}

void Frmhw::Tmr1_Timer() { (void)random.next(); }

void Frmhw::Tmr3_Timer() { tarkliike1(); }

void Frmhw::showScore() { Lblscore2.caption = numberCaption(gs.score); }

}  // namespace spookwick
