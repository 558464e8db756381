// Games allocate nothing that outlives them: the heap after 1,000 Start / Quit / New game cycles
// holds what it held after the first. Its own binary, because it counts every allocation.

#include <gtest/gtest.h>
#include <malloc.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "core/frmhw.h"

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

void playOneGame(Frmhw& frm, SeededRandom& keys) {
    frm.Cmdstart_Click();
    frm.advance(3000);
    for (int i = 0; i < 40; ++i) {
        frm.Pic1_KeyDown(37 + static_cast<int>(keys.next() * 4), 0);
        frm.advance(250);
    }
    frm.Cmdquit_Click();
    frm.Cmdnew_Click();
}

TEST(Resources, StartQuitNewGameCyclesLeaveTheHeapAsTheFirstLeftIt) {
    SeededRandom random(1), keys(2);
    Frmhw frm(random);
    playOneGame(frm, keys);
    const long long bytes = liveBytes, blocks = liveBlocks;
    for (int i = 0; i < 1000; ++i) playOneGame(frm, keys);
    EXPECT_EQ(liveBlocks.load(), blocks);
    EXPECT_EQ(liveBytes.load(), bytes);
}

}  // namespace
}  // namespace spookwick
