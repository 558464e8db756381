// The window as a player at ease meets it, on Qt's offscreen platform: no button holds the
// keyboard focus while a game runs, the game pauses when the player looks away, P and Pause are
// F12, the access keys work whatever the keyboard layout, and what the window goes through
// (resizing, full screen, minimising, losing the focus) never reaches the game but as a pause.

#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QPushButton>
#include <QTest>
#include <algorithm>
#include <QWindow>
#include <functional>
#include <string>
#include <vector>

#include "qt_app.h"
#include "qt/game_window.h"
#include "kit/state_hash.h"
#include "vocab/key_codes.h"
#include "kit/moments.h"

namespace spookwick {
namespace {

using testkit::kMoments;
using testkit::Moment;
using testkit::momentNamed;
using testkit::toPlay;

using testkit::stateHash;

QPushButton* button(GameWindow& w, const char* name) { return w.findChild<QPushButton*>(name); }

bool runUntil(const std::function<bool()>& done, int limitMs) {
    QElapsedTimer spent;
    spent.start();
    while (!done() && spent.elapsed() < limitMs) QTest::qWait(5);
    return done();
}

void showActive(QWidget& window) {
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
}

void key(GameWindow& w, Qt::Key k, Qt::KeyboardModifiers m = Qt::NoModifier) {
    QTest::keyClick(w.windowHandle(), k, m);
}

// Every key the game receives puts back the boy's first picture: with another one on him, a key
// that reaches the game shows in the state.
void markKeys(Frmhw& frm) { frm.Imgplayer.picture = frm.Imgpelaaja4.picture; }

// The moments of a game, reached with the window's clock stopped.
class ComfortTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { testing::qtApp(); }
};

// Start by mouse or by Alt+S; then, in the countdown, in play, in pause and while the boy dies,
// Space, Return and Tab then Space press nothing: the game goes on. The keyboard focus is on no
// button, and the Quit button still works by mouse and by Alt+Q.
TEST_F(ComfortTest, NoButtonHoldsTheFocusWhileAGameRuns) {
    enum class Start { Mouse, AccessKey, Enter };
    for (Start route : {Start::Mouse, Start::AccessKey, Start::Enter}) {
        SCOPED_TRACE(route == Start::Mouse       ? "Start clicked"
                     : route == Start::AccessKey ? "Alt+S"
                                                 : "Enter on Start");
        GameWindow window(GameWindow::Clock::Manual, 41);
        Frmhw& frm = window.model();
        showActive(window);
        ASSERT_EQ(QApplication::focusWidget(), button(window, "Cmdstart"));
        if (route == Start::Mouse) {
            QTest::mouseClick(button(window, "Cmdstart"), Qt::LeftButton);
        } else {
            key(window, route == Start::Enter ? Qt::Key_Return : Qt::Key_S,
                route == Start::Enter ? Qt::NoModifier : Qt::AltModifier);
            ASSERT_TRUE(runUntil([&] { return frm.Lblready.visible; }, 2000));
        }
        ASSERT_TRUE(frm.Cmdquit.visible);

        const std::pair<const char*, std::function<void()>> stages[] = {
            {"countdown", [&] { frm.advance(1000); }},
            {"play", [&] { frm.advance(2100); }},
            {"pause", [&] { frm.Pic1_KeyDown(key::f12, 0); }},
            {"death",
             [&] {
                 frm.Pic1_KeyDown(key::f12, 0);
                 frm.pelaajakuolema();
                 frm.advance(100);
             }},
        };
        for (const auto& [stage, reach] : stages) {
            SCOPED_TRACE(stage);
            reach();
            window.refresh();
            EXPECT_EQ(qobject_cast<QPushButton*>(QApplication::focusWidget()), nullptr)
                << "a button holds the focus";
            // Space and Return reach the game as keys without meaning, which only put back the
            // boy's picture.
            frm.Imgplayer.picture = frm.Imgpelaaja1.picture;
            const std::uint64_t before = stateHash(frm);
            key(window, Qt::Key_Space);
            key(window, Qt::Key_Return);
            key(window, Qt::Key_Enter);
            key(window, Qt::Key_Tab);
            key(window, Qt::Key_Space);
            key(window, Qt::Key_Backtab);
            key(window, Qt::Key_Return);
            QTest::qWait(150);  // a button pressed by a key clicks a moment later
            EXPECT_TRUE(frm.Cmdquit.visible) << "the game ended";
            EXPECT_FALSE(frm.Lblgameover.visible);
            EXPECT_EQ(stateHash(frm), before);
        }
        // The Quit button still works: by mouse in one run, by its access key in the others.
        if (route != Start::AccessKey) {
            key(window, Qt::Key_Q, Qt::AltModifier);
        } else {
            QTest::mouseClick(button(window, "Cmdquit"), Qt::LeftButton);
        }
        EXPECT_TRUE(runUntil([&] { return frm.Lblgameover.visible; }, 2000));
        EXPECT_NE(QApplication::focusWidget(), button(window, "Cmdquit"));
    }
}

// On the title and game-over screens the buttons take the focus again, in their order: Tab from
// the key target reaches New game, whose Space sets up the next game; Start holds the focus on
// the title screen, as when the window opened.
TEST_F(ComfortTest, TabReachesTheShownButtonsOnTheTitleAndGameOverScreens) {
    GameWindow window(GameWindow::Clock::Manual, 42);
    Frmhw& frm = window.model();
    showActive(window);
    toPlay(frm);
    window.refresh();
    QTest::mouseClick(button(window, "Cmdquit"), Qt::LeftButton);
    ASSERT_TRUE(frm.Cmdnew.visible);
    QWidget* pic1 = window.findChild<QWidget*>("Pic1");
    EXPECT_EQ(QApplication::focusWidget(), pic1);
    key(window, Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), button(window, "Cmdnew"));
    key(window, Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), pic1);  // Start and Quit are hidden
    key(window, Qt::Key_Backtab);
    key(window, Qt::Key_Space);
    ASSERT_TRUE(runUntil([&] { return frm.Cmdstart.visible; }, 2000));
    EXPECT_EQ(QApplication::focusWidget(), button(window, "Cmdstart"));
    key(window, Qt::Key_Space);
    EXPECT_TRUE(runUntil([&] { return frm.Lblready.visible; }, 2000));
}

// The window minimised, or another window taking the focus, pauses play exactly as F12 does, and
// nothing else at any other moment; coming back does not resume.
TEST_F(ComfortTest, LookingAwayPausesPlayAsF12Does) {
    enum class Away { OtherWindow, Minimised };
    for (const Moment& m : kMoments) {
        for (Away away : {Away::OtherWindow, Away::Minimised}) {
            SCOPED_TRACE(std::string(m.name) +
                         (away == Away::OtherWindow ? ", focus to another window" : ", minimised"));
            // The same game twice: one gets F12, the other is left by the player.
            GameWindow pressed(GameWindow::Clock::Manual, 43);
            m.reach(pressed.model());
            markKeys(pressed.model());
            showActive(pressed);
            pressed.refresh();
            const std::uint64_t untouched = stateHash(pressed.model());
            key(pressed, Qt::Key_F12);
            const std::uint64_t afterF12 = stateHash(pressed.model());
            pressed.hide();

            GameWindow window(GameWindow::Clock::Manual, 43);
            Frmhw& frm = window.model();
            m.reach(frm);
            markKeys(frm);
            showActive(window);
            window.refresh();
            ASSERT_EQ(stateHash(frm), untouched);
            QWidget other;
            if (away == Away::OtherWindow) {
                showActive(other);
                ASSERT_FALSE(window.isActiveWindow());
            } else {
                window.showMinimized();
                QCoreApplication::processEvents();
            }
            EXPECT_EQ(stateHash(frm), m.pauses ? afterF12 : untouched);
            EXPECT_EQ(frm.Lblpause2.visible, m.pauses || std::string(m.name) == "paused");

            // Back again: still as it was.
            const std::uint64_t away_ = stateHash(frm);
            window.showNormal();
            showActive(window);
            EXPECT_EQ(stateHash(frm), away_);
        }
    }
}

// F1 or another window at a moment with no pause to take (the countdown, the boy's death): the
// game pauses as soon as play is possible and stays paused; the help closed or the window back
// before then, play runs on.
TEST_F(ComfortTest, APauseAskedForTooEarlyWaitsForPlay) {
    enum class Way { Help, OtherWindow };
    for (Way way : {Way::Help, Way::OtherWindow}) {
        for (const char* name : {"countdown", "death"}) {
            for (bool comeBack : {false, true}) {
                SCOPED_TRACE(std::string(name) + (way == Way::Help ? ", F1" : ", another window") +
                             (comeBack ? ", back in time" : ", left alone"));
                const Moment& m = momentNamed(name);
                GameWindow window(GameWindow::Clock::Manual, 48);
                Frmhw& frm = window.model();
                m.reach(frm);
                showActive(window);
                window.refresh();
                QWidget other;
                if (way == Way::Help) {
                    key(window, Qt::Key_F1);
                    ASSERT_NE(window.help(), nullptr);
                    EXPECT_TRUE(runUntil([&] { return window.help()->isVisible(); }, 2000));
                } else {
                    showActive(other);
                }
                EXPECT_FALSE(frm.Lblpause2.visible);
                if (comeBack) {
                    if (way == Way::Help) {
                        window.help()->close();
                    } else {
                        other.hide();
                    }
                    showActive(window);
                }
                frm.advance(1600);  // the countdown's end, or the respawn
                window.refresh();
                EXPECT_EQ(frm.Lblpause2.visible, !comeBack);
                frm.advance(5000);
                window.refresh();
                EXPECT_EQ(frm.Lblpause2.visible, !comeBack);
                EXPECT_EQ(frm.Tmr3.enabled, comeBack);
            }
        }
    }
}

// P and Pause pause and resume as F12 does, P also where the layout types another letter there.
TEST_F(ComfortTest, PAndPauseActAsF12) {
    struct Case {
        const char* what;
        int key;
        QString text;
        quint32 scanCode;
    };
    const Case cases[] = {
        {"F12", Qt::Key_F12, {}, 0},
        {"P", Qt::Key_P, "p", 33},
        {"Pause", Qt::Key_Pause, {}, 127},
        {"P on a Russian layout", 0x0417, QString(QChar(0x0437)), 33},  // З, з
    };
    std::vector<std::uint64_t> paused, resumed;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GameWindow window(GameWindow::Clock::Manual, 44);
        Frmhw& frm = window.model();
        toPlay(frm);
        showActive(window);
        window.refresh();
        for (int press = 0; press < 2; ++press) {
            QKeyEvent e(QEvent::KeyPress, c.key, Qt::NoModifier, c.scanCode, 0, 0, c.text);
            QApplication::sendEvent(QApplication::focusWidget(), &e);
            (press == 0 ? paused : resumed).push_back(stateHash(frm));
            EXPECT_EQ(frm.Lblpause2.visible, press == 0);
        }
    }
    for (std::size_t i = 1; i < paused.size(); ++i) {
        EXPECT_EQ(paused[i], paused[0]) << cases[i].what << " did not pause as F12 does";
        EXPECT_EQ(resumed[i], resumed[0]) << cases[i].what << " did not resume as F12 does";
    }
}

// With a layout without Latin letters, Alt and the key where S, Q or N sits press Start, Quit or
// New game: by the key's xkb code (X11, Wayland) or by a Latin native virtual key. A key at
// another place, or a hidden button's place, presses nothing.
TEST_F(ComfortTest, AccessKeysWorkWhateverTheLayout) {
    struct Case {
        const char* what;
        const Moment* at;
        int key;  // Qt's code for the Cyrillic letter: its capital's Unicode point
        quint32 scanCode, virtualKey;
        const char* pressed;  // nullptr: none
    };
    const Moment& title = momentNamed("title");
    const Moment& play = momentNamed("play");
    const Moment& over = momentNamed("game over");
    const Case cases[] = {
        {"Ы at S's place", &title, 0x042B, 39, 0x06F9, "Cmdstart"},
        {"Ы with the virtual key S", &title, 0x042B, 0, 'S', "Cmdstart"},
        {"Й at Q's place in play", &play, 0x0419, 24, 0x06EA, "Cmdquit"},
        {"Т at N's place after game over", &over, 0x0422, 57, 0x06D4, "Cmdnew"},
        {"В at D's place", &title, 0x0412, 40, 0x06D7, nullptr},
        {"Й at Q's place on the title screen", &title, 0x0419, 24, 0x06EA, nullptr},
        {"Ы at S's place in play", &play, 0x042B, 39, 0x06F9, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GameWindow window(GameWindow::Clock::Manual, 45);
        Frmhw& frm = window.model();
        c.at->reach(frm);
        markKeys(frm);
        showActive(window);
        window.refresh();
        const std::uint64_t before = stateHash(frm);
        const QString text(QChar(c.key + 0x20));
        QKeyEvent press(QEvent::KeyPress, c.key, Qt::AltModifier, c.scanCode, c.virtualKey,
                        Qt::AltModifier, text);
        QApplication::sendEvent(QApplication::focusWidget(), &press);
        QTest::qWait(200);  // an access key presses the button for a moment, then clicks
        if (c.pressed) {
            QPushButton* b = button(window, c.pressed);
            EXPECT_TRUE(b->isHidden()) << c.pressed << " was not pressed";
        } else {
            // The key reaches the model as every key does (the boy's picture), and presses nothing.
            markKeys(frm);
            EXPECT_EQ(stateHash(frm), before) << "the key changed the game";
        }
    }
}

// A scripted game in the window, and the same game with the window resized, switched to full
// screen and back, minimised and restored and losing the focus at every moment of it: the game
// ends in the same state, apart from the pauses the window caused, which the plain run gets by
// F12 at the same moments. No tick is lost or doubled.
TEST_F(ComfortTest, WindowEventsNeverReachTheGameButAsPauses) {
    enum Event { Resize, FullScreen, Minimise, FocusAway, Count };
    auto play = [](GameWindow& window, bool withEvents, std::vector<std::string>& log) {
        Frmhw& frm = window.model();
        QWidget other;
        SeededRandom keys{46};
        const int arrows[] = {37, 38, 39, 40};
        for (int step = 0; step < 1400; ++step) {
            if (frm.Cmdstart.visible && step % 700 > 10) frm.Cmdstart_Click();
            if (step == 650 && frm.Cmdquit.visible) frm.Cmdquit_Click();
            if (step == 690 && frm.Cmdnew.visible) frm.Cmdnew_Click();
            if (frm.Pic1.enabled && keys.next() < 0.05)
                frm.Pic1_KeyDown(arrows[static_cast<int>(keys.next() * 4)], 0);
            if (step % 200 == 150 && frm.Pic1.enabled && frm.gs.gamestarted == 1)
                frm.pelaajakuolema();
            if (frm.Lblpause2.visible && step % 37 == 0) frm.Pic1_KeyDown(key::f12, 0);
            window.refresh();
            if (step % 7 == 0) {
                const bool pauses = frm.Pic1.enabled && frm.gs.gamestarted == 1;
                const Event e = static_cast<Event>((step / 7) % Count);
                const bool away = e == Minimise || e == FocusAway;
                if (withEvents) {
                    switch (e) {
                        case Resize:
                            window.resize(900 + (step * 37) % 1200, 500 + (step * 53) % 700);
                            break;
                        case FullScreen:
                            window.setWindowState(window.windowState() ^ Qt::WindowFullScreen);
                            break;
                        case Minimise:
                            window.showMinimized();
                            QCoreApplication::processEvents();
                            window.showNormal();
                            break;
                        case FocusAway:
                            other.show();
                            other.activateWindow();
                            break;
                        case Count: break;
                    }
                    QCoreApplication::processEvents();
                    if (e == FocusAway || e == Minimise) {
                        window.activateWindow();
                        EXPECT_TRUE(QTest::qWaitForWindowActive(&window));
                    }
                } else if (away && pauses) {
                    frm.Pic1_KeyDown(key::f12, 0);
                }
                if (away && pauses) log.push_back("paused at " + std::to_string(frm.now()));
            }
            frm.advance(30);
        }
        window.refresh();
    };
    std::vector<std::string> plainLog, eventLog;
    GameWindow plain(GameWindow::Clock::Manual, 47);
    showActive(plain);
    play(plain, false, plainLog);
    const std::uint64_t expected = stateHash(plain.model());
    const std::int64_t expectedNow = plain.model().now();
    plain.hide();

    GameWindow window(GameWindow::Clock::Manual, 47);
    showActive(window);
    play(window, true, eventLog);
    EXPECT_EQ(window.model().now(), expectedNow);
    EXPECT_EQ(stateHash(window.model()), expected);
    EXPECT_EQ(eventLog, plainLog);
    EXPECT_GE(plainLog.size(), 5u) << "too few pauses to say anything";
}

}  // namespace
}  // namespace spookwick
