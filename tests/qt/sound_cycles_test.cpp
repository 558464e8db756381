// A thousand Start / Quit / New game cycles in one window with the sound on: each cycle's cues go
// to the audio output, and nothing piles up. Run with PULSE_SERVER pointing at a server (the
// real-window sound test does) the cues reach it; with none, the game plays silently.

#include <gtest/gtest.h>

#include <QKeyEvent>
#include <QPushButton>
#include <QThread>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <malloc.h>
#include <memory>
#include <string>

#include "qt_app.h"
#include "memory_check.h"
#include "audio/audio_out.h"
#include "qt/game_window.h"

namespace spookwick {
namespace {

using testing::residentKb;

void click(GameWindow& w, const char* name) {
    w.findChild<QPushButton*>(name)->click();
    QCoreApplication::processEvents();
}

TEST(SoundCycles, AThousandGamesWithSoundLeaveNothingBehind) {
    testing::qtApp();
    GameWindow window(GameWindow::Clock::Live, 7);
    window.sound().setOutput(std::make_unique<AudioOut>());
    window.show();
    // The sound starts in the turn of the event loop after the first frame.
    for (int i = 0; i < 20; ++i) QCoreApplication::processEvents();
    ASSERT_FALSE(window.sound().muted());
    ASSERT_NE(window.sound().output(), nullptr);

    const auto cycle = [&] {
        click(window, "Cmdstart");
        click(window, "Cmdquit");
        click(window, "Cmdnew");
    };
    // Warm up: the output connects (when there is a server) and plays its first sounds, which
    // is when libpulse fills its memory pool.
    const bool expectSound = qEnvironmentVariableIsSet("SPOOKWICK_EXPECT_SOUND");
    for (int i = 0; i < 20; ++i) cycle();
    for (int i = 0; i < 200 && expectSound && !window.sound().output()->connected(); ++i) {
        QThread::msleep(10);
    }
    for (int i = 0; i < 20; ++i) cycle();
    QThread::msleep(1500);
    const long cuesBefore = window.sound().cuesSoFar();
    const long before = residentKb();
    double slowestMs = 0;
    for (int i = 0; i < 1000; ++i) {
        const auto t0 = std::chrono::steady_clock::now();
        cycle();
        const std::chrono::duration<double, std::milli> took =
            std::chrono::steady_clock::now() - t0;
        slowestMs = std::max(slowestMs, took.count());
    }
    const long after = residentKb();
    const bool connected = window.sound().output()->connected();
    std::printf("sound %s; cues %ld; VmRSS %ld kB -> %ld kB; slowest cycle %.2f ms\n",
                connected ? "connected" : "not connected", window.sound().cuesSoFar() - cuesBefore,
                before, after, slowestMs);
    RecordProperty("slowest_cycle_ms", std::to_string(slowestMs));
    // Every cycle is heard: the countdown's first number and the game over.
    EXPECT_EQ(window.sound().cuesSoFar() - cuesBefore, 2000);
#if defined(SPOOKWICK_SANITIZED)
    EXPECT_EQ(__lsan_do_recoverable_leak_check(), 0) << "the cycles leaked (see the report above)";
#else
    EXPECT_LE(after - before, 1024) << "resident memory grew over 1000 cycles with sound";
#endif
    if (expectSound) {
        EXPECT_TRUE(connected) << "a server was given, but the sound never connected";
    }
}

// M a thousand times: the title follows, the game never sees the key.
TEST(SoundCycles, MuteAThousandTimes) {
    testing::qtApp();
    GameWindow window(GameWindow::Clock::Manual, 7);
    window.show();
    click(window, "Cmdstart");
    window.model().advance(3000);
    window.refresh();
    const GameState before = window.model().gs;
    QWidget* keys = window.findChild<QWidget*>("Pic1");
    for (int i = 1; i <= 1000; ++i) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_M, Qt::NoModifier, QStringLiteral("m"));
        QCoreApplication::sendEvent(keys, &press);
        ASSERT_EQ(window.sound().muted(), i % 2 == 1);
        ASSERT_EQ(window.windowTitle(),
                  i % 2 ? QStringLiteral("Spookwick (muted)") : QStringLiteral("Spookwick"));
    }
    EXPECT_EQ(window.model().gs.pwant, before.pwant);
    EXPECT_EQ(window.model().gs.gamestarted, before.gamestarted);
    EXPECT_EQ(window.model().now(), 3000);
}

}  // namespace
}  // namespace spookwick
