// A thousand game windows made, shown, started and destroyed in one process on Qt's offscreen
// platform: nothing may pile up. A process of its own, so that its memory figures and the leak
// check see only these windows.

#include <gtest/gtest.h>

#include <QEvent>
#include <QPushButton>
#include <cstdio>
#include <malloc.h>
#include <fstream>
#include <memory>
#include <string>

#include "qt_app.h"
#include "memory_check.h"
#include "qt/board_view.h"
#include "qt/game_window.h"
#include "vocab/key_codes.h"
#include "kit/moments.h"

namespace spookwick {
namespace {

// The process's resident memory in kB (VmRSS in /proc/self/status), or -1. Free memory that the
// allocator still holds is handed back first: glibc keeps big freed blocks (the board's cache and
// the window's backing store are 3 MB images each) in its heap once it has seen a few, and
// whether it holds one or two at the moment of a reading says nothing about the windows.
using testing::residentKb;

// Counts the paint events a widget receives.
class PaintCounter : public QObject {
public:
    int paints = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint) ++paints;
        return false;
    }
};

// One window's life: made, shown and painted, started (which arms its clock's wake), closed and
// destroyed, with every posted event and deferred delete handled before the next one. Returns the
// paint events its board received.
int windowLife(std::uint64_t seed) {
    PaintCounter counter;
    {
        GameWindow window(GameWindow::Clock::Live, seed);
        window.board().installEventFilter(&counter);
        window.show();
        QCoreApplication::processEvents();
        window.findChild<QPushButton*>("Cmdstart")->click();
        QCoreApplication::processEvents();
        window.close();
    }
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
    return counter.paints;
}

TEST(WindowCycles, AThousandWindowsLeaveNothingBehind) {
    testing::qtApp();
    constexpr int kWarmUp = 5;
    constexpr int kCycles = 1000;

    // The first windows fill what Qt keeps for the process (fonts, style, the platform's screen).
    for (int i = 0; i < kWarmUp; ++i) {
        ASSERT_GT(windowLife(100 + i), 0) << "the board was never painted";
    }

    ASSERT_GT(windowLife(1), 0);
    const long afterFirst = residentKb();
    ASSERT_GT(afterFirst, 0);
    for (int i = 2; i <= kCycles; ++i) windowLife(static_cast<std::uint64_t>(i));
    const long afterLast = residentKb();
    std::printf("VmRSS after cycle 1: %ld kB, after cycle %d: %ld kB, growth %ld kB\n", afterFirst,
                kCycles, afterLast, afterLast - afterFirst);
    RecordProperty("rss_after_first_kb", std::to_string(afterFirst));
    RecordProperty("rss_after_last_kb", std::to_string(afterLast));

#if defined(SPOOKWICK_SANITIZED)
    // Under AddressSanitizer, freed memory waits in its quarantine, so resident memory measures
    // the quarantine; the leak check speaks for the windows instead.
    EXPECT_EQ(__lsan_do_recoverable_leak_check(), 0) << "the windows leaked (see the report above)";
#else
    constexpr long kSlackKb = 1024;
    EXPECT_LE(afterLast - afterFirst, kSlackKb)
        << "resident memory grew by " << afterLast - afterFirst << " kB over " << kCycles - 1
        << " windows";
#endif
}

// One window in play through a hundred rounds of what a desktop does to it: resized, full screen
// and back, minimised and restored, the focus lost and won back (each pause resumed with F12).
// Memory after the hundredth round is as after the first: the caches of scaled pictures and the
// board's pixmap are made again at each size, never piled up.
TEST(WindowCycles, AHundredRoundsOfWindowEventsLeaveMemoryAsTheFirst) {
    testing::qtApp();
    GameWindow window(GameWindow::Clock::Manual, 7);
    Frmhw& frm = window.model();
    QWidget other;
    window.show();
    window.activateWindow();
    QCoreApplication::processEvents();
    testkit::startAndCountDown(frm);
    const QSize sizes[] = {{1224, 632}, {1677, 866}, {900, 700}, {2000, 1100}, {700, 400}};
    auto round = [&](int i) {
        for (const QSize& size : sizes) {
            window.resize(size);
            frm.advance(30);
            window.refresh();
            QCoreApplication::processEvents();
        }
        window.setWindowState(window.windowState() ^ Qt::WindowFullScreen);
        QCoreApplication::processEvents();
        window.setWindowState(window.windowState() ^ Qt::WindowFullScreen);
        window.showMinimized();
        QCoreApplication::processEvents();
        window.showNormal();
        other.show();
        other.activateWindow();
        QCoreApplication::processEvents();
        window.activateWindow();
        QCoreApplication::processEvents();
        if (frm.Lblpause2.visible) frm.Pic1_KeyDown(key::f12, 0);
        if (frm.Cmdnew.visible) frm.Cmdnew_Click();
        if (frm.Cmdstart.visible) testkit::startAndCountDown(frm);
        frm.Pic1_KeyDown(key::left + i % 4, 0);
        frm.advance(300);
        window.refresh();
        QCoreApplication::processEvents();
    };
    round(0);
    const long afterFirst = residentKb();
    int running = 0;
    for (int i = 1; i < 100; ++i) {
        round(i);
        running += frm.gs.gamestarted == 1 ? 1 : 0;
    }
    const long afterLast = residentKb();
    std::printf("VmRSS after round 1: %ld kB, after round 100: %ld kB, growth %ld kB\n", afterFirst,
                afterLast, afterLast - afterFirst);
    EXPECT_GT(running, 50) << "the game was not running between the rounds";
#if defined(SPOOKWICK_SANITIZED)
    EXPECT_EQ(__lsan_do_recoverable_leak_check(), 0) << "the rounds leaked (see the report above)";
#else
    EXPECT_LE(afterLast - afterFirst, 1024) << "resident memory grew over 99 rounds";
#endif
}

}  // namespace
}  // namespace spookwick
