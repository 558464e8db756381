// The window as a player meets it, on Qt's offscreen platform: the wall clock that drives the game,
// pause, a stalled event loop, buttons that are hidden, and closing the window whatever the game
// is doing. Clicks go through the real QPushButtons and keys through QtGui's entry for keys from
// the platform, so access keys are matched by Qt's own shortcut map.

#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QImage>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QWindow>
#include <algorithm>
#include <array>
#include <chrono>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "qt_app.h"
#include "qt/art_image.h"
#include "qt/board_view.h"
#include "frontend/display_diff.h"
#include "qt/game_window.h"
#include "kit/state_hash.h"
#include "vocab/key_codes.h"
#include "kit/moments.h"

namespace spookwick {
namespace {

using testkit::stateHash;

constexpr Qt::Key kF12 = Qt::Key_F12;

// Runs the event loop for `ms` of real time.
void runFor(int ms) {
    QEventLoop loop;
    QTimer::singleShot(ms, Qt::PreciseTimer, &loop, &QEventLoop::quit);
    loop.exec();
}

// Runs the event loop until `done` holds, for at most `limitMs`; returns done().
bool runUntil(const std::function<bool()>& done, int limitMs) {
    QElapsedTimer spent;
    spent.start();
    QEventLoop loop;
    QTimer poll;
    poll.setInterval(5);
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
        if (done() || spent.elapsed() >= limitMs) loop.quit();
    });
    poll.start();
    if (!done()) loop.exec();
    return done();
}

QPushButton* button(GameWindow& window, const char* name) {
    return window.findChild<QPushButton*>(name);
}

// Shows the window and waits until it is the active window, as the shortcut map requires.
void showActive(GameWindow& window) {
    window.show();
    window.activateWindow();
    runUntil([&] { return QApplication::activeWindow() == &window; }, 2000);
}

// Presses and releases a key as the platform would report it to the window: Qt tries it as a
// shortcut (an access key) first, then delivers it to the window's focus widget.
void pressKey(GameWindow& window, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QWindow* handle = window.windowHandle();
    ASSERT_NE(handle, nullptr) << "the window was never shown";
    QTest::keyClick(handle, key, modifiers);
}

// Which of the 22 timers are on, in timer-table order.
std::array<bool, Scheduler::kTimers> timersOn(Frmhw& frm) {
    std::array<bool, Scheduler::kTimers> on{};
    for (int slot = 0; slot < Scheduler::kTimers; ++slot) on[slot] = frm.timerAt(slot).enabled;
    return on;
}

// ---- The wall clock ---------------------------------------------------------------------------

// A window on the wall clock. Every time its wake fires, right after the window has caught the
// game up and armed the wake again, the real time, the game's time, its next visible tick and the
// wake's new delay are recorded. `real` starts before the window's own clock, so at any moment
// real - game >= the lag the window itself sees.
class LiveGame {
public:
    struct Sample {
        qint64 real;
        std::int64_t game;
        std::int64_t nextVisible;
        int armedMs;  // -1: the wake sleeps
    };

    explicit LiveGame(std::uint64_t seed) {
        testing::qtApp();
        real.start();
        window = std::make_unique<GameWindow>(GameWindow::Clock::Live, seed);
        wake = window->findChild<QTimer*>("wake");
        if (wake) {
            QObject::connect(wake, &QTimer::timeout, window.get(), [this] {
                wakes.push_back({real.elapsed(), frm().now(), frm().nextVisibleTick(),
                                 wake->isActive() ? wake->interval() : -1});
                if (onWake) onWake();
            });
        }
        showActive(*window);
    }

    Frmhw& frm() { return window->model(); }

    // Clicks Start and runs the event loop until play begins (Tmr3 on); false if it never does.
    bool startPlay() {
        button(*window, "Cmdstart")->click();
        return runUntil([this] { return frm().Tmr3.enabled; }, 10'000);
    }
    // Play begun, the boy sent left, and `ms` of play on the wall clock; false if play never began.
    bool startRunning(int ms) {
        if (!startPlay()) return false;
        pressKey(*window, Qt::Key_Left);
        runFor(ms);
        return true;
    }

    QElapsedTimer real;
    std::unique_ptr<GameWindow> window;
    QTimer* wake = nullptr;
    std::vector<Sample> wakes;
    std::function<void()> onWake;
};

TEST(WindowWallClock, StartButtonBeginsPlayAndGameTimeFollowsRealTime) {
    LiveGame g(11);
    ASSERT_NE(g.wake, nullptr);
    Frmhw& frm = g.frm();
    QPushButton* start = button(*g.window, "Cmdstart");
    ASSERT_TRUE(start->isVisible());
    runFor(200);  // the title screen: nothing visible is due, the game stands still
    EXPECT_EQ(frm.now(), 0);

    // The click catches the game up to the wall clock before it is delivered. The game's lag
    // behind `real` is then between these two bounds, and it is never to shrink below the first:
    // that would put the game ahead of the wall clock.
    const qint64 before = g.real.elapsed();
    start->click();
    const std::int64_t atClick = frm.now();
    const qint64 after = g.real.elapsed();
    const qint64 lagLow = before - atClick, lagHigh = after - atClick;
    EXPECT_GE(lagLow, -1);
    EXPECT_TRUE(frm.Tmr2.enabled);
    EXPECT_TRUE(g.wake->isActive());

    runFor(3500);
    EXPECT_TRUE(frm.Tmr3.enabled) << "play has not begun after 3.5 s; game time " << frm.now();
    EXPECT_TRUE(frm.Pic1.enabled);
    EXPECT_FALSE(frm.Lblready.visible);
    EXPECT_FALSE(start->isVisible());
    EXPECT_TRUE(button(*g.window, "Cmdquit")->isVisible());
    for (const Sprite& candy : frm.Imgcandy) ASSERT_TRUE(candy.visible);

    // What the wake painted: candies at both ends of the board.
    const QImage shown = g.window->grab().toImage().convertToFormat(QImage::Format_RGB32);
    for (const Sprite* candy : {&frm.Imgcandy.front(), &frm.Imgcandy.back()}) {
        const PixelBox b = spriteBox(*candy);
        EXPECT_TRUE(shown.copy(b.x, b.y, b.width, b.height) == artImage(candy->picture.art()))
            << "candy at " << candy->left << "," << candy->top << " is not painted";
    }

    ASSERT_GE(g.wakes.size(), 4u);  // three countdown steps and the first game tick at least
    qint64 maxLag = lagLow;
    for (const LiveGame::Sample& s : g.wakes) {
        EXPECT_GE(s.real - s.game, lagLow - 1)
            << "at real " << s.real << " the game is at " << s.game << ", ahead of the wall clock";
        maxLag = std::max(maxLag, s.real - s.game);
        // Having just caught up, the window wakes again no later than the next visible tick is due.
        ASSERT_GE(s.nextVisible, 0);
        EXPECT_GE(s.armedMs, 0) << "the wake sleeps with a tick pending";
        EXPECT_LE(s.armedMs, s.nextVisible - s.game + 1)
            << "at game time " << s.game << " the wake was set past the tick at " << s.nextVisible;
    }
    // Behind by no more than a busy machine explains (the clock drops time beyond its bound).
    const LiveGame::Sample& last = g.wakes.back();
    EXPECT_LE(last.real - last.game, lagHigh + 500)
        << "the game fell behind the wall clock; largest lag " << maxLag << " ms";
}

// F12 switches off exactly the timers that ran; while paused nothing is delivered, not even the
// noise timer's draws; F12 again switches the same timers on and the clock wakes again.
TEST(WindowWallClock, F12PausesAndResumesExactlyTheTimersThatRan) {
    LiveGame g(12);
    ASSERT_NE(g.wake, nullptr);
    Frmhw& frm = g.frm();
    ASSERT_TRUE(g.startRunning(300));

    // F12 from within a wake, right after the game was caught up, so that only a few ms pass
    // between the look at the timers and the pause. A tick of another timer due in those ms could
    // change which timers run (Tmr5 hands over to Tmr4, Tmr7 starts Tmr8); such a try is undone
    // and repeated at a later wake.
    std::array<bool, Scheduler::kTimers> ran{};
    bool paused = false;
    int tries = 0;
    qint64 pausedReal = 0;
    g.onWake = [&] {
        if (paused || tries >= 20) return;
        ++tries;
        ran = timersOn(frm);
        std::int64_t nextTick = std::numeric_limits<std::int64_t>::max();
        for (int slot = 1; slot < Scheduler::kTimers; ++slot)
            if (ran[slot]) nextTick = std::min(nextTick, frm.nextTickOf(slot));
        pressKey(*g.window, kF12);
        pausedReal = g.real.elapsed();
        if (frm.now() < nextTick) {
            paused = true;
        } else {
            pressKey(*g.window, kF12);
        }
    };
    ASSERT_TRUE(runUntil([&] { return paused || tries >= 20; }, 5000))
        << "no wake found a quiet moment to pause in " << tries << " tries";
    ASSERT_TRUE(paused) << "every one of " << tries << " tries met a tick";
    g.onWake = nullptr;
    ASSERT_TRUE(ran[Scheduler::kNoise]);
    ASSERT_TRUE(ran[2]) << "Tmr3 was not running when F12 was pressed";

    EXPECT_TRUE(frm.Lblpause2.visible);
    const std::array<bool, Scheduler::kTimers> onWhilePaused = timersOn(frm);
    for (int slot = 1; slot < Scheduler::kTimers; ++slot)
        EXPECT_FALSE(onWhilePaused[slot]) << "timer slot " << slot << " still runs while paused";
    EXPECT_TRUE(onWhilePaused[Scheduler::kNoise]);
    EXPECT_FALSE(g.wake->isActive()) << "the clock is to sleep while nothing visible can happen";

    const std::uint64_t pausedState = stateHash(frm);
    const std::size_t wakesBefore = g.wakes.size();
    runFor(700);
    EXPECT_EQ(stateHash(frm), pausedState) << "something was delivered while paused";
    EXPECT_EQ(g.wakes.size(), wakesBefore);

    // F12 is delivered at the wall clock's now: the paused time passes for the noise timer alone.
    const std::int64_t pausedGame = frm.now();
    const qint64 resumedReal = g.real.elapsed();
    pressKey(*g.window, kF12);
    EXPECT_GE(frm.now() - pausedGame, resumedReal - pausedReal - 1);
    EXPECT_FALSE(frm.Lblpause2.visible);
    EXPECT_EQ(timersOn(frm), ran) << "F12 did not switch on exactly the timers that ran";
    EXPECT_TRUE(g.wake->isActive());
    const std::int64_t resumedAt = frm.now();
    EXPECT_TRUE(runUntil([&] { return frm.now() >= resumedAt + 30; }, 3000))
        << "no game tick after the pause";
}

// Quit switches every timer but the noise timer off; the loop then runs past the countdown's
// next steps and delivers none of them.
TEST(WindowWallClock, NoTickAfterQuitSwitchedTheTimersOff) {
    LiveGame g(13);
    ASSERT_NE(g.wake, nullptr);
    Frmhw& frm = g.frm();
    button(*g.window, "Cmdstart")->click();
    ASSERT_TRUE(runUntil([&] { return frm.Lblready.caption == "2"; }, 5000));
    button(*g.window, "Cmdquit")->click();
    ASSERT_TRUE(frm.Lblgameover.visible);
    ASSERT_FALSE(frm.Tmr2.enabled);
    EXPECT_FALSE(g.wake->isActive());

    const std::uint64_t over = stateHash(frm);
    runFor(2300);  // past two more countdown steps and the start of play
    EXPECT_EQ(stateHash(frm), over);
    EXPECT_EQ(frm.Lblready.caption, "2");
    EXPECT_FALSE(frm.Tmr3.enabled);
}

// A stall of the event loop (the thread blocked for 300 ms) is not replayed as a burst: the next
// wake catches up at most the ms to the next game tick plus the clock's 100 ms bound, i.e. at most
// five 30 ms game ticks where an unbounded clock would deliver ten or more; the rest of the stall
// is dropped for good, and play goes on at the wall clock's pace.
TEST(WindowWallClock, AStalledLoopIsNotReplayedInABurst) {
    constexpr std::int64_t kTick = 30;  // Tmr3's interval
    constexpr std::int64_t kBound = GameClock::kStallBound;
    constexpr int kStallMs = 300;

    LiveGame g(14);
    ASSERT_NE(g.wake, nullptr);
    Frmhw& frm = g.frm();
    ASSERT_TRUE(g.startRunning(200));
    g.wakes.clear();

    std::int64_t stalledAt = -1;
    std::size_t wakesBeforeStall = 0;
    qint64 stallMs = 0;
    QTimer::singleShot(100, g.window.get(), [&] {
        stalledAt = frm.now();
        wakesBeforeStall = g.wakes.size();
        QElapsedTimer blocked;
        blocked.start();
        std::this_thread::sleep_for(std::chrono::milliseconds(kStallMs));
        stallMs = blocked.elapsed();
    });
    runFor(800);

    ASSERT_GE(stalledAt, 0) << "the stall never ran";
    ASSERT_GE(stallMs, kStallMs);
    ASSERT_GE(wakesBeforeStall, 1u);
    ASSERT_GE(g.wakes.size(), wakesBeforeStall + 2) << "the game did not go on after the stall";
    ASSERT_TRUE(frm.Tmr3.enabled);

    // Nothing but the wakes moved the game, so each wake's step is the time it caught up.
    const LiveGame::Sample& lastBefore = g.wakes[wakesBeforeStall - 1];
    ASSERT_EQ(lastBefore.game, stalledAt);
    const std::int64_t firstStep = g.wakes[wakesBeforeStall].game - stalledAt;
    EXPECT_LE(firstStep, kTick + kBound)
        << "the stall was replayed: " << firstStep / kTick << " game ticks in one wake";
    EXPECT_GE(firstStep, kBound) << "the catch-up up to the bound was not delivered";
    for (std::size_t i = 1; i < g.wakes.size(); ++i) {
        EXPECT_LE(g.wakes[i].game - g.wakes[i - 1].game, kTick + kBound) << "wake " << i;
    }
    // The dropped time stays dropped: the lag grew by the stall less what was caught up.
    const LiveGame::Sample& last = g.wakes.back();
    const qint64 lagGrowth = (last.real - last.game) - (lastBefore.real - lastBefore.game);
    EXPECT_GE(lagGrowth, kStallMs - (kTick + kBound) - 20)
        << "the stalled time was made up later instead of dropped";
}

// ---- Hidden buttons ----------------------------------------------------------------------------

// Every key the game receives puts back Imgpelaaja1: with another picture on the boy, a key that
// leaks through to the game changes the state.
void showKeysLeaking(Frmhw& frm) { frm.Imgplayer.picture = frm.Imgpelaaja4.picture; }

struct ButtonUnderTest {
    const char* name;
    Button Frmhw::*model;
    Qt::Key accessKey;
};

const ButtonUnderTest kButtons[] = {
    {"Cmdstart", &Frmhw::Cmdstart, Qt::Key_S},
    {"Cmdquit", &Frmhw::Cmdquit, Qt::Key_Q},
    {"Cmdnew", &Frmhw::Cmdnew, Qt::Key_N},
};

// In every situation, a button the game has hidden is hidden in Qt too, and neither a click on it
// nor its access key changes anything; a shown button does what it says, by either route.
TEST(WindowButtons, HiddenButtonsDoNothingShownButtonsWork) {
    testing::qtApp();
    enum class Route { Click, AccessKey };
    int shownWorked = 0;
    for (const testkit::Moment& s : testkit::kMoments) {
        for (const ButtonUnderTest& b : kButtons) {
            for (Route route : {Route::Click, Route::AccessKey}) {
                SCOPED_TRACE(std::string(s.name) + ", " + b.name +
                             (route == Route::Click ? ", click" : ", access key"));
                GameWindow window(GameWindow::Clock::Manual, 21);
                Frmhw& frm = window.model();
                showActive(window);
                ASSERT_EQ(QApplication::activeWindow(), &window);
                s.reach(frm);
                if (s.name != std::string("title") && s.name != std::string("countdown") &&
                    s.name != std::string("death"))
                    showKeysLeaking(frm);
                window.refresh();
                QPushButton* qb = button(window, b.name);
                const bool shown = (frm.*b.model).visible;
                ASSERT_EQ(qb->isVisible(), shown);

                const std::uint64_t before = stateHash(frm);
                if (route == Route::Click) {
                    qb->click();
                } else {
                    pressKey(window, b.accessKey, Qt::AltModifier);
                }
                if (shown) {
                    // An access key presses the button for a moment; the click comes after.
                    EXPECT_TRUE(runUntil([&] { return !(frm.*b.model).visible; }, 2000))
                        << "the shown button did not work";
                    EXPECT_NE(stateHash(frm), before);
                    EXPECT_FALSE(qb->isVisible());
                    ++shownWorked;
                } else {
                    EXPECT_FALSE(qb->isDown());
                    if (route == Route::AccessKey) runFor(150);  // a click would have come by now
                    // The access key's letter reaches the model as every key does: the boy's
                    // picture; nothing else may change.
                    if (frm.Pic1.enabled) showKeysLeaking(frm);
                    EXPECT_EQ(stateHash(frm), before) << "a hidden button changed the game";
                    EXPECT_FALSE(qb->isVisible());
                }
            }
        }
    }
    // Start when ready; Quit in the countdown, play, pause and dying; New game after game over.
    EXPECT_EQ(shownWorked, 2 * 6);
}

// ---- Closing -----------------------------------------------------------------------------------

// Counts the timer events Qt delivers to any object but `own`.
class ForeignTimerEvents : public QObject {
public:
    explicit ForeignTimerEvents(const QObject* own) : own_(own) { qApp->installEventFilter(this); }
    ~ForeignTimerEvents() override { qApp->removeEventFilter(this); }
    int count = 0;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Timer && watched != own_) ++count;
        return false;
    }

private:
    const QObject* own_;
};

// Closing and deleting the window while the loop runs, in every situation the game can be in,
// leaves nothing behind: the window, its clock's wake and its board are gone, and in the second
// that follows no timer fires anywhere (a stray wake or repaint would reach a dead game; the
// sanitizer build reports any such access).
TEST(WindowClosing, ClosingInEverySituationLeavesNothingBehind) {
    testing::qtApp();
    struct Case {
        const char* state;
        bool start;   // click Start when the window opens
        bool inPlay;  // the situation comes after the countdown
        std::function<void(GameWindow&)> arrange;
        std::function<bool(const Frmhw&)> reached;
    };
    const Case cases[] = {
        {"ready", false, false, nullptr, [](const Frmhw& f) { return f.Cmdstart.visible; }},
        {"countdown", true, false, nullptr,
         [](const Frmhw& f) { return f.Tmr2.enabled && f.Lblready.visible; }},
        {"game over", true, false, [](GameWindow& w) { button(w, "Cmdquit")->click(); },
         [](const Frmhw& f) { return f.Lblgameover.visible; }},
        {"playing", true, true, [](GameWindow& w) { pressKey(w, Qt::Key_Left); },
         [](const Frmhw& f) { return f.Tmr3.enabled && f.gs.pwant == 3; }},
        {"paused", true, true, [](GameWindow& w) { pressKey(w, kF12); },
         [](const Frmhw& f) { return f.Lblpause2.visible && !f.Tmr3.enabled; }},
        {"dying", true, true,
         [](GameWindow& w) {
             w.model().pelaajakuolema();  // as a monster's catch would
             w.refresh();
         },
         [](const Frmhw& f) { return f.gs.deathstep[4] != 0 && f.Tmrkuolo5.enabled; }},
    };
    constexpr std::size_t kCases = std::size(cases);

    struct Open {
        QPointer<GameWindow> window;
        QPointer<QTimer> wake;
        QPointer<BoardView> board;
    };
    std::array<Open, kCases> open;
    auto openWindows = [&](bool inPlay) {
        for (std::size_t i = 0; i < kCases; ++i) {
            if (cases[i].inPlay != inPlay) continue;
            auto* w = new GameWindow(GameWindow::Clock::Live, 31 + i);
            // A window that takes the focus from one in play would pause that game.
            if (!inPlay) w->setAttribute(Qt::WA_ShowWithoutActivating);
            open[i] = {w, w->findChild<QTimer*>("wake"), &w->board()};
            w->show();
            if (cases[i].start) button(*w, "Cmdstart")->click();
        }
    };
    // The windows that need play open first, the others once play has begun, so that all of
    // them close at about the same moment and the second that follows watches them all.
    openWindows(true);
    // Each window that opens takes the focus from the last, whose game then pauses as soon as
    // play begins; F12 resumes those.
    auto phaseOfCase = [&](std::size_t i) { return GameSession::phaseOf(open[i].window->model()); };
    ASSERT_TRUE(runUntil(
        [&] {
            for (std::size_t i = 0; i < kCases; ++i)
                if (cases[i].inPlay && phaseOfCase(i) == Phase::Countdown) return false;
            return true;
        },
        10'000))
        << "play did not begin";
    for (std::size_t i = 0; i < kCases; ++i)
        if (cases[i].inPlay && phaseOfCase(i) == Phase::Paused) pressKey(*open[i].window, kF12);
    for (std::size_t i = 0; i < kCases; ++i) {
        if (cases[i].inPlay) {
            ASSERT_EQ(phaseOfCase(i), Phase::Play) << cases[i].state;
        }
    }
    openWindows(false);
    runFor(400);
    for (std::size_t i = 0; i < kCases; ++i)
        if (cases[i].arrange) cases[i].arrange(*open[i].window);
    runFor(300);

    for (std::size_t i = 0; i < kCases; ++i) {
        SCOPED_TRACE(cases[i].state);
        GameWindow* w = open[i].window;
        ASSERT_NE(w, nullptr);
        EXPECT_TRUE(cases[i].reached(w->model())) << "the window never got there";
        QTimer::singleShot(0, qApp, [w] {
            w->close();
            delete w;
        });
        runFor(20);
        EXPECT_TRUE(open[i].window.isNull());
        EXPECT_TRUE(open[i].wake.isNull());
        EXPECT_TRUE(open[i].board.isNull());
    }

    QEventLoop loop;
    QTimer stop;
    stop.setSingleShot(true);
    QObject::connect(&stop, &QTimer::timeout, &loop, &QEventLoop::quit);
    ForeignTimerEvents foreign(&stop);
    stop.start(1200);  // past the next countdown step, game tick and death step of every window
    loop.exec();
    EXPECT_EQ(foreign.count, 0) << "timers still fire after every window was closed and deleted";
}

}  // namespace
}  // namespace spookwick
