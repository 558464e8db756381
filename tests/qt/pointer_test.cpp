// The mouse pointer in full screen: hidden after 2 s without motion in play, shown by any
// motion, and never hidden on the title, paused, or game-over screens, nor out of full screen.

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <QWindow>
#include <string>

#include "qt/game_window.h"
#include "qt_app.h"
#include "vocab/key_codes.h"
#include "kit/moments.h"

namespace spookwick {
namespace {

using testing::screenNamed;
using testkit::momentNamed;
using testkit::toPlay;

class PointerTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { testing::qtApp(); }
    void SetUp() override {
        if (screenNamed("full-hd") == nullptr)
            GTEST_SKIP() << "needs the screens of offscreen_screens.json";
    }

    static void fullScreen(GameWindow& window) {
        window.setScreen(screenNamed("full-hd"));
        window.move(screenNamed("full-hd")->geometry().topLeft());
        window.showFullScreen();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        ASSERT_TRUE(window.isFullScreen());
    }
    static QTimer* still(GameWindow& window) {
        return window.findChild<QTimer*>(QStringLiteral("pointer still"));
    }
    static bool blank(GameWindow& window) { return window.cursor().shape() == Qt::BlankCursor; }
};

TEST_F(PointerTest, InPlayStillnessHidesThePointerAndMotionShowsIt) {
    GameWindow window(GameWindow::Clock::Manual, 61);
    Frmhw& frm = window.model();
    fullScreen(window);
    toPlay(frm);
    window.refresh();
    ASSERT_NE(still(window), nullptr);
    EXPECT_TRUE(still(window)->isActive());
    EXPECT_EQ(still(window)->interval(), 2000);
    QTest::mouseMove(window.windowHandle(), QPoint(300, 300));
    QTest::qWait(1200);
    EXPECT_FALSE(blank(window)) << "hidden before 2 s";
    QTest::qWait(1100);
    EXPECT_TRUE(blank(window)) << "not hidden after 2 s";
    EXPECT_TRUE(window.pointer().hidden());
    // The game goes on while it is hidden: refreshing does not bring it back.
    frm.advance(300);
    window.refresh();
    EXPECT_TRUE(blank(window));
    // A small motion brings it back, and 2 s more of stillness hides it again.
    QTest::mouseMove(window.windowHandle(), QPoint(301, 300));
    EXPECT_FALSE(blank(window)) << "motion did not show it";
    EXPECT_TRUE(still(window)->isActive());
    QTest::qWait(2200);
    EXPECT_TRUE(blank(window));
    // Pause shows it at once and keeps it.
    frm.Pic1_KeyDown(key::f12, 0);
    window.refresh();
    EXPECT_FALSE(blank(window)) << "paused";
    EXPECT_FALSE(still(window)->isActive());
    // Play again, then leaving full screen shows it.
    frm.Pic1_KeyDown(key::f12, 0);
    window.refresh();
    EXPECT_TRUE(still(window)->isActive());
    window.showNormal();
    QCoreApplication::processEvents();
    EXPECT_FALSE(still(window)->isActive());
    EXPECT_FALSE(blank(window));
}

// Off play, or out of full screen, nothing counts the pointer's stillness.
TEST_F(PointerTest, ThePointerStaysOnTheStillScreensAndInAWindow) {
    struct Case {
        const char* moment;
        bool full;
    };
    const Case cases[] = {{"title", true}, {"paused", true}, {"game over", true}, {"play", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.moment) + (c.full ? ", full screen" : ", in a window"));
        GameWindow window(GameWindow::Clock::Manual, 62);
        if (c.full) {
            fullScreen(window);
        } else {
            window.show();
            ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        }
        momentNamed(c.moment).reach(window.model());
        window.refresh();
        QTest::mouseMove(window.windowHandle(), QPoint(200, 200));
        EXPECT_FALSE(still(window)->isActive());
        EXPECT_FALSE(blank(window));
    }
}

}  // namespace
}  // namespace spookwick
