// The cost of the game's work: one game tick in the situations of play, beside the cost of testing
// every position rule in order and of scanning every candy, and whole games run headless.

#include <benchmark/benchmark.h>

#include "core/frmhw.h"
#include "board/board.h"
#include "board/rules.h"
#include "kit/moments.h"

namespace spookwick {
namespace {

constexpr int kArrows[4] = {39, 38, 37, 40};

// A game just past its countdown, with the noise timer off so each benchmark times its own work.
struct Bench {
    SeededRandom random{12345};
    Frmhw frm{random};
    int turn = 0;
    Bench() {
        testkit::startAndCountDown(frm);
        frm.Tmr1.enabled = false;
    }
    // Keeps the boy walking: a new arrow whenever he stands still or now and then.
    void steer(int tick) {
        if (tick % 17 == 0 || (frm.gs.pdir == 0) || (frm.gs.pdir == 1 && !frm.gs.canright) ||
            (frm.gs.pdir == 2 && !frm.gs.candown) || (frm.gs.pdir == 3 && !frm.gs.canleft) ||
            (frm.gs.pdir == 4 && !frm.gs.canup))
            frm.Pic1_KeyDown(kArrows[turn++ % 4], 0);
    }
    // Each iteration steers, then does `work`, the part the benchmark is about.
    template <typename Work>
    void play(benchmark::State& state, Work&& work) {
        int tick = 0;
        for (auto _ : state) {
            steer(tick++);
            work();
        }
    }
    // Four monsters roaming, a Candy Bowl mover (it weakens and slows, so nobody dies), and a boy
    // monsters pass through (the respawn look), so the situation holds for the whole run.
    void crowd() {
        const int starts[4][2] = {{360, 1680}, {13560, 1680}, {360, 8280}, {13560, 8280}};
        Sprite* s[] = {&frm.Imgvih1, &frm.Imgvih2, &frm.Imgvih3, &frm.Imgvih4};
        for (int m = 0; m < 4; ++m) {
            frm.gs.entalive[m] = 1;
            frm.gs.entx[m] = static_cast<std::int16_t>(starts[m][0]);
            frm.gs.enty[m] = static_cast<std::int16_t>(starts[m][1]);
            s[m]->left = starts[m][0];
            s[m]->top = starts[m][1];
        }
        frm.gs.outcount = 4;
        frm.Tmr7.enabled = false;
        frm.gs.itemno = 6;
        frm.gs.itemactive = 1;
        frm.liikkuja();
        frm.Imgplayer.picture = frm.Imgpelaaja4.picture;
    }
};

void BM_TickBoyMoving(benchmark::State& state) {
    Bench b;
    b.play(state, [&] { b.frm.tarkliike1(); });
    benchmark::DoNotOptimize(b.frm.gs.score);
}
BENCHMARK(BM_TickBoyMoving);

void BM_TickFourMonstersAndMover(benchmark::State& state) {
    Bench b;
    b.crowd();
    b.play(state, [&] { b.frm.tarkliike1(); });
    benchmark::DoNotOptimize(b.frm.gs.score);
}
BENCHMARK(BM_TickFourMonstersAndMover);

// Walks the boy through the maze, timing `find` (given his place) at every step.
template <typename Find>
void atEveryStep(benchmark::State& state, Find&& find) {
    Bench b;
    b.play(state, [&] {
        benchmark::DoNotOptimize(find(b.frm, b.frm.Imgplayer.left, b.frm.Imgplayer.top));
        b.frm.pliike();
    });
}

// For comparison: the rule pass as 264 tests in table order, each reading the boy's position.
void BM_LiteralRulePass(benchmark::State& state) {
    atEveryStep(state, [&table = rules::ruleTable()](const Frmhw&, int x, int y) {
        std::uint8_t flags = 0;
        for (const rules::Rule& r : table)
            if (r.matches(x, y)) flags = r.flags;
        return flags;
    });
}
BENCHMARK(BM_LiteralRulePass);

void BM_RuleLookup(benchmark::State& state) {
    atEveryStep(state, [](const Frmhw&, int x, int y) { return rules::lookup(x, y); });
}
BENCHMARK(BM_RuleLookup);

// For comparison: finding the eaten candy by comparing the boy with all 258 candy sprites.
void BM_CandyScan(benchmark::State& state) {
    atEveryStep(state, [](const Frmhw& frm, int x, int y) {
        int found = -1;
        for (int i = 0; i < board::kCandies; ++i) {
            const Sprite& c = frm.Imgcandy[i];
            if (x == c.left && y == c.top && c.visible) found = i;
        }
        return found;
    });
}
BENCHMARK(BM_CandyScan);

void BM_CandyLookup(benchmark::State& state) {
    atEveryStep(state, [](const Frmhw&, int x, int y) { return board::candyAt(x, y); });
}
BENCHMARK(BM_CandyLookup);

// One advance(30) of a running game with the noise timer on: 15 noise draws, the trigger timer
// and one game tick.
void BM_Advance30(benchmark::State& state) {
    Bench b;
    b.frm.Tmr1.enabled = true;
    b.crowd();
    b.play(state, [&] { b.frm.advance(30); });
}
BENCHMARK(BM_Advance30);

// Whole games, headless: Start, play with arrow keys until the last life is lost, New game.
void BM_HeadlessGames(benchmark::State& state) {
    SeededRandom script(99);
    SeededRandom random(7);
    Frmhw frm(random);
    std::int64_t gameTicks = 0;
    for (auto _ : state) {
        if (frm.Cmdnew.visible) frm.Cmdnew_Click();
        if (frm.Cmdstart.visible) frm.Cmdstart_Click();
        const bool playing = frm.Tmr3.enabled;
        if (static_cast<int>(script.next() * 8) == 0)
            frm.Pic1_KeyDown(kArrows[static_cast<int>(script.next() * 4)], 0);
        frm.advance(30);
        gameTicks += playing ? 1 : 0;
    }
    state.counters["game_ticks_per_s"] =
        benchmark::Counter(static_cast<double>(gameTicks), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_HeadlessGames);

}  // namespace
}  // namespace spookwick

BENCHMARK_MAIN();
