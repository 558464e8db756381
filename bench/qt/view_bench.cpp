// The view's costs, offscreen: a full frame, and one game tick with its display diff and the
// repaint of what changed.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>

#include "qt/board_view.h"
#include "qt/game_window.h"
#include "vocab/key_codes.h"
#include "kit/moments.h"

namespace spookwick {
namespace {

constexpr int kArrows[] = {key::left, key::down, key::right, key::up};

// A game in full swing: the countdown over and all four monsters out of the pen, the boy running.
void playUntilAllMonstersAreOut(Frmhw& frm) {
    testkit::startAndCountDown(frm);
    for (int t = 0; t < 30'000 && frm.gs.outcount < 4; t += 30) {
        if (t % 900 == 0) frm.Pic1_KeyDown(kArrows[(t / 900) % 4], 0);
        frm.advance(30);
    }
}

// One 30 ms step of play, a turn every 30 steps; when a game ends, a new one in full swing, set
// up outside the timing.
void playStep(benchmark::State& state, Frmhw& frm, int& step) {
    if (++step % 30 == 0) frm.Pic1_KeyDown(kArrows[(step / 30) % 4], 0);
    if (frm.Cmdnew.visible) {
        state.PauseTiming();
        frm.Cmdnew_Click();
        playUntilAllMonstersAreOut(frm);
        state.ResumeTiming();
    }
    frm.advance(30);
}

void BM_PaintFullFrame(benchmark::State& state) {
    GameWindow window(GameWindow::Clock::Manual, 11);
    playUntilAllMonstersAreOut(window.model());
    window.refresh();
    QImage frame(window.size(), QImage::Format_RGB32);
    window.render(&frame);  // builds the cache of what never changes
    for (auto _ : state) {
        window.render(&frame);
        benchmark::DoNotOptimize(frame.constBits());
    }
}
BENCHMARK(BM_PaintFullFrame)->Unit(benchmark::kMicrosecond);

// What a step of a live resize costs: the window laid out at a new size, the cache of what never
// changes made again at it, and the whole window painted once.
void BM_ResizeAndRepaint(benchmark::State& state) {
    GameWindow window(GameWindow::Clock::Manual, 14);
    window.show();
    playUntilAllMonstersAreOut(window.model());
    window.refresh();
    const QSize sizes[] = {{1677, 866}, {1920, 1080}};
    int i = 0;
    for (auto _ : state) {
        const QSize size = sizes[i++ % 2];
        window.resize(size);
        QCoreApplication::processEvents();
        QImage frame(size, QImage::Format_RGB32);
        window.render(&frame);
        benchmark::DoNotOptimize(frame.constBits());
    }
}
BENCHMARK(BM_ResizeAndRepaint)->Unit(benchmark::kMicrosecond);

// One 30 ms step of the game and the comparison of the display with what was last painted.
void BM_AdvanceAndDiff(benchmark::State& state) {
    GameWindow window(GameWindow::Clock::Manual, 12);
    Frmhw& frm = window.model();
    playUntilAllMonstersAreOut(frm);
    window.refresh();
    int step = 0;
    for (auto _ : state) {
        playStep(state, frm, step);
        benchmark::DoNotOptimize(window.refresh());
    }
}
BENCHMARK(BM_AdvanceAndDiff)->Unit(benchmark::kMicrosecond);

// The same, with the repaint of the invalidated region into an image, as a frame on screen, with
// the window at the size given: 1224 x 632 (1x), 1920 x 1080 (full screen, 1.57x) and
// 2448 x 1264 (2x).
void BM_AdvanceDiffAndRepaint(benchmark::State& state) {
    GameWindow window(GameWindow::Clock::Manual, 13);
    window.resize(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    // Shown once to lay the board out at the window's size, then hidden, so that the updates the
    // refresh asks for do not pile up unpainted.
    window.show();
    QCoreApplication::processEvents();
    window.hide();
    Frmhw& frm = window.model();
    playUntilAllMonstersAreOut(frm);
    window.refresh();
    BoardView& board = window.board();
    QImage screen(board.size(), QImage::Format_RGB32);
    board.render(&screen);
    int step = 0;
    std::int64_t pixels = 0, rects = 0;
    for (auto _ : state) {
        playStep(state, frm, step);
        const QRegion dirty = window.refresh();
        if (!dirty.isEmpty()) board.render(&screen, dirty.boundingRect().topLeft(), dirty);
        for (const QRect& r : dirty) pixels += std::int64_t{r.width()} * r.height();
        rects += dirty.rectCount();
    }
    const double frames = static_cast<double>(state.iterations());
    state.counters["pixels/frame"] = benchmark::Counter(static_cast<double>(pixels) / frames);
    state.counters["rects/frame"] = benchmark::Counter(static_cast<double>(rects) / frames);
}
BENCHMARK(BM_AdvanceDiffAndRepaint)
    ->Args({1224, 632})
    ->Args({1920, 1080})
    ->Args({2448, 1264})
    ->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace spookwick

int main(int argc, char** argv) {
    // Offscreen, on a screen large enough for the window at every size benchmarked.
    const QByteArray config = QByteArray(SPOOKWICK_OFFSCREEN_SCREENS);
    qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + config);
    int qtArgc = 1;
    QApplication app(qtArgc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
