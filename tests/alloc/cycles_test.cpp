// Games allocate nothing that outlives them: the heap after 10,000 Start / Quit / New game cycles
// holds what it held after the first round of them. Its own binary, because it counts every
// allocation. Built with AddressSanitizer, it also asks LeakSanitizer for leaks before it returns,
// so a leak fails the test by name instead of only the process at exit.

#include <gtest/gtest.h>
#include <malloc.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "core/frmhw.h"
#include "vocab/key_codes.h"

#if defined(__SANITIZE_ADDRESS__)
#define SPOOKWICK_LEAK_CHECK 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define SPOOKWICK_LEAK_CHECK 1
#endif
#endif
#ifdef SPOOKWICK_LEAK_CHECK
#include <sanitizer/lsan_interface.h>
#endif

namespace {
std::atomic<long long> liveBytes{0};
std::atomic<long long> liveBlocks{0};
}  // namespace

void* operator new(std::size_t n) {
    void* p = std::malloc(n ? n : 1);
    if (!p) throw std::bad_alloc();
    liveBytes += static_cast<long long>(malloc_usable_size(p));
    ++liveBlocks;
    return p;
}
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"  // this operator new is malloc
void operator delete(void* p) noexcept {
    if (!p) return;
    liveBytes -= static_cast<long long>(malloc_usable_size(p));
    --liveBlocks;
    std::free(p);
}
#pragma GCC diagnostic pop
void operator delete(void* p, std::size_t) noexcept { operator delete(p); }

namespace spookwick {
namespace {

// How a game of the cycle ends.
enum class Ending { QuitInCountdown, QuitInPlay, QuitWhilePaused, QuitWhileDying, LastDeath };
constexpr Ending kEndings[] = {Ending::QuitInCountdown, Ending::QuitInPlay, Ending::QuitWhilePaused,
                               Ending::QuitWhileDying, Ending::LastDeath};

void playOneGame(Frmhw& frm, SeededRandom& keys, Ending ending) {
    frm.Cmdstart_Click();
    if (ending == Ending::QuitInCountdown) {
        frm.advance(1500);
        frm.Cmdquit_Click();
        frm.Cmdnew_Click();
        return;
    }
    frm.advance(3000);
    for (int i = 0; i < 16; ++i) {
        frm.Pic1_KeyDown(key::left + static_cast<int>(keys.next() * 4), 0);
        frm.advance(250);
    }
    switch (ending) {
        case Ending::QuitWhilePaused: frm.Pic1_KeyDown(key::f12, 0); break;
        case Ending::QuitWhileDying:
            if (frm.gs.deathstep[4] == 0 && !frm.Lblgameover.visible) frm.pelaajakuolema();
            frm.advance(600);
            break;
        case Ending::LastDeath:
            // Whatever the monsters did so far, the next catch is the last.
            while (frm.gs.deathstep[4] != 0) frm.advance(500);
            if (frm.Lblgameover.visible) break;
            frm.gs.lives = 1;
            frm.pelaajakuolema();
            frm.advance(1500);
            break;
        default: break;
    }
    if (frm.Cmdquit.visible) frm.Cmdquit_Click();
    frm.Cmdnew_Click();
}

TEST(Resources, StartQuitNewGameCyclesLeaveTheHeapAsTheFirstLeftIt) {
    SeededRandom random(1), keys(2);
    Frmhw frm(random);
    for (Ending e : kEndings) playOneGame(frm, keys, e);
    const long long bytes = liveBytes, blocks = liveBlocks;
    for (int i = 0; i < 10000; ++i) {
        playOneGame(frm, keys, kEndings[i % 5]);
        ASSERT_TRUE(frm.Cmdstart.visible)
            << "cycle " << i << " did not end ready for the next game";
    }
    EXPECT_EQ(liveBlocks.load(), blocks);
    EXPECT_EQ(liveBytes.load(), bytes);
#ifdef SPOOKWICK_LEAK_CHECK
    EXPECT_EQ(__lsan_do_recoverable_leak_check(), 0)
        << "LeakSanitizer found leaks; see its report above";
#endif
}

}  // namespace
}  // namespace spookwick
