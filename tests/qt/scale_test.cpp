// The window at any size, on Qt's offscreen platform with large screens: the board scaled as one
// picture between black bars, drawn sharp, painting only what changed leaving the same picture as
// painting everything, the size and place the window opens at, full screen and resizing.

#include <gtest/gtest.h>

#include <QCursor>
#include <QEvent>
#include <QGuiApplication>
#include <QImage>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QWindow>
#include <cmath>
#include <functional>
#include <set>
#include <string>

#include "qt_app.h"
#include "frontend/display_diff.h"
#include "qt/art_image.h"
#include "qt/board_fit.h"
#include "qt/board_view.h"
#include "qt/game_window.h"
#include "vocab/key_codes.h"
#include "kit/moments.h"

namespace spookwick {
namespace {

using testing::screenNamed;

// The screens of tests/qt/offscreen_screens.json; a test that needs them skips without them.
bool haveTestScreens() {
    return screenNamed("large") && screenNamed("full-hd") && screenNamed("laptop-200");
}

QImage rgb(const QImage& image) { return image.convertToFormat(QImage::Format_RGB32); }

// What the window shows on its screen: the backing store as the partial repaints left it.
QImage onScreen(GameWindow& window) {
    QCoreApplication::processEvents();
    return rgb(window.screen()->grabWindow(window.winId()).toImage());
}

// The same state painted afresh, every pixel of the window.
QImage paintedAfresh(GameWindow& window) { return rgb(window.grab().toImage()); }

// Where two images first differ, or "" when they are the same.
std::string firstDifference(const QImage& a, const QImage& b) {
    if (a.size() != b.size()) {
        return "sizes " + std::to_string(a.width()) + "x" + std::to_string(a.height()) + " and " +
               std::to_string(b.width()) + "x" + std::to_string(b.height());
    }
    int n = 0, fx = -1, fy = -1;
    for (int y = 0; y < a.height(); ++y) {
        const auto* ra = reinterpret_cast<const QRgb*>(a.constScanLine(y));
        const auto* rb = reinterpret_cast<const QRgb*>(b.constScanLine(y));
        for (int x = 0; x < a.width(); ++x) {
            if (ra[x] == rb[x]) continue;
            if (n++ == 0) fx = x, fy = y;
        }
    }
    if (n == 0) return "";
    return std::to_string(n) + " pixels differ, the first at " + std::to_string(fx) + "," +
           std::to_string(fy);
}

void showAndWait(GameWindow& window) {
    window.show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(&window));
    QCoreApplication::processEvents();
}

// A game with every kind of thing that changes on the board: the countdown, steps in every
// direction, each object in use with its bar shrinking, the Spot light's beams, weak markers,
// monsters' and the boy's deaths, pause, quit and a new game. `each` runs after every 30 ms step.
void playEverything(Frmhw& frm, int steps, const std::function<void(int)>& each) {
    SeededRandom keys{5};
    const int arrows[] = {37, 38, 39, 40};
    int object = 0;
    for (int step = 0; step < steps; ++step) {
        if (frm.Cmdstart.visible && step % 500 > 20) frm.Cmdstart_Click();
        if (frm.Pic1.enabled && frm.gs.gamestarted == 1) {
            if (keys.next() < 0.05) frm.Pic1_KeyDown(arrows[static_cast<int>(keys.next() * 4)], 0);
            if (frm.gs.itemactive == 0 && step % 90 == 0) {
                frm.gs.itemno = static_cast<std::int16_t>(1 + object++ % 8);
                frm.esinekayttoon();
            }
            if (step % 310 == 100) frm.spotlightStart();
            if (step % 230 == 50) frm.vihollinenheikoksi2();
            if (step % 270 == 60) frm.vihollinenheikoksi3();
            if (step % 410 == 200) frm.viholliskuolema1();
            if (step % 700 == 400) frm.pelaajakuolema();
            if (step % 600 == 300) frm.Pic1_KeyDown(key::f12, 0);
        } else if (frm.Lblpause2.visible && step % 600 == 320) {
            frm.Pic1_KeyDown(key::f12, 0);
        }
        if (step % 1500 == 1400 && frm.Cmdquit.visible) frm.Cmdquit_Click();
        if (step % 1500 == 1450 && frm.Cmdnew.visible) frm.Cmdnew_Click();
        frm.advance(30);
        each(step);
    }
}

class ScaleTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { testing::qtApp(); }
    void SetUp() override {
        if (!haveTestScreens()) GTEST_SKIP() << "needs the screens of offscreen_screens.json";
        QCursor::setPos(screenNamed("large")->geometry().center());
    }
};

// Painting only the boxes that changed, frame after frame, must leave on the screen exactly what
// painting the whole window afresh gives, at every size: a box mapped to too few device pixels
// would leave stale pixels behind.
TEST_F(ScaleTest, PaintingOnlyWhatChangedMatchesAFullRepaintAtEverySize) {
    struct Case {
        const char* what;
        QSize size;  // empty: full screen on the 1920 x 1080 screen
    };
    const Case cases[] = {
        {"1x", {1224, 632}},
        {"1.37x", {1677, 866}},
        {"2x", {2448, 1264}},
        {"full screen 1920 x 1080", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GameWindow window(GameWindow::Clock::Manual, 8);
        if (c.size.isEmpty()) {
            window.setScreen(screenNamed("full-hd"));
            window.move(screenNamed("full-hd")->geometry().topLeft());
            window.showFullScreen();
            ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
            ASSERT_EQ(window.size(), QSize(1920, 1080));
        } else {
            window.resize(c.size);
            showAndWait(window);
            ASSERT_EQ(window.size(), c.size);
        }
        QCoreApplication::processEvents();
        int repainted = 0, compared = 0;
        std::set<std::string> seen;
        playEverything(window.model(), 2400, [&](int step) {
            const Frmhw& frm = window.model();
            if (!window.refresh().isEmpty()) ++repainted;
            for (const Line& l : frm.Linetime)
                if (l.visible) seen.insert("bar");
            for (const Line& l : frm.Line5)
                if (l.visible) seen.insert("weak marker");
            for (const Line& l : frm.Line2)
                if (l.visible) seen.insert("beam");
            if (frm.Imgmover.visible) seen.insert("mover");
            if (step % 100 != 99) return;
            const QImage shownNow = onScreen(window), afresh = paintedAfresh(window);
            const std::string diff = firstDifference(shownNow, afresh);
            ++compared;
            EXPECT_EQ(diff, "") << "after step " << step;
        });
        EXPECT_GT(repainted, 1000);
        EXPECT_EQ(compared, 24);
        EXPECT_EQ(seen, (std::set<std::string>{"bar", "beam", "mover", "weak marker"}));
    }
}

// A wide window and a tall one: the board keeps its shape, centred between black bars; its
// pictures are the pixel art scaled by repeating pixels, its walls only wall colour and black.
TEST_F(ScaleTest, TheBoardScalesAsOnePictureBetweenBlackBars) {
    struct Case {
        const char* what;
        QSize size;
        double scale;  // device pixels per board pixel
        QPoint origin;
    };
    const Case cases[] = {
        {"2x, bars above and below", {2448, 1400}, 2.0, {0, 68}},
        {"1.37x, bars left and right", {1900, 866}, 866.0 / 632, {111, 0}},
        {"half size", {612, 316}, 0.5, {0, 0}},
        {"2.05x snaps to 2x", {2510, 1296}, 2.0, {31, 16}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GameWindow window(GameWindow::Clock::Manual, 9);
        window.resize(c.size);
        showAndWait(window);
        Frmhw& frm = window.model();
        testkit::startAndCountDown(frm);
        window.refresh();
        const QImage img = paintedAfresh(window);
        const BoardFit fit = window.board().fit();
        EXPECT_NEAR(fit.scale(), c.scale, 1e-9);
        EXPECT_EQ(QPoint(fit.originX(), fit.originY()), c.origin);
        const QRect board = fit.board();
        EXPECT_EQ(board.center().x(), QRect(QPoint(), c.size).center().x());
        EXPECT_NEAR(board.width() / double(board.height()), 1224.0 / 632, 0.01);

        // Bars: everything outside the board is black.
        int lit = 0;
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x)
                if (!board.contains(x, y) && (img.pixel(x, y) & 0xFFFFFF)) ++lit;
        EXPECT_EQ(lit, 0) << "pixels lit in the bars";

        // Pictures: each sprite's device box shows its art, nearest neighbour, and at a whole
        // scale every art pixel is a square of scale x scale pixels.
        for (const Sprite* s : {&frm.Imgplayer, &frm.Imgvih1, &frm.Imgcandy[0], &frm.Imgcandy[257],
                                &frm.Imgpallo1, &frm.Imgener}) {
            const QRect r = fit.deviceFromTwips(s->left, s->top, s->width, s->height);
            const QImage expected =
                artImage(s->picture.art())
                    .scaled(r.size(), Qt::IgnoreAspectRatio, Qt::FastTransformation);
            EXPECT_TRUE(img.copy(r) == rgb(expected)) << "sprite at " << s->left << "," << s->top;
            if (fit.wholeScale()) {
                const int k = static_cast<int>(fit.scale());
                EXPECT_EQ(r.size(), QSize(25 * k, 25 * k));
            }
        }

        // Walls: the top wall's rows hold only its orange and black, no blended colour.
        const Line& top = frm.Line1[0];
        const QRect wall = fit.device(lineBox(top));
        std::set<QRgb> colours;
        for (int y = wall.top(); y <= wall.bottom(); ++y)
            for (int x = wall.left() + wall.width() / 4; x < wall.left() + wall.width() / 2; ++x)
                colours.insert(img.pixel(x, y) & 0xFFFFFF);
        EXPECT_EQ(colours, (std::set<QRgb>{0x000000, 0xFF8000}));

        // The Quit button sits on its place on the board, scaled.
        const QPushButton* quit = window.findChild<QPushButton*>("Cmdquit");
        const QRect expectedQuit = fit.deviceFromTwips(frm.Cmdquit.left, frm.Cmdquit.top,
                                                       frm.Cmdquit.width, frm.Cmdquit.height);
        EXPECT_EQ(quit->geometry(), expectedQuit);
        EXPECT_EQ(quit->font().pixelSize(), std::max(1, int(std::lround(11 * fit.scale()))));
    }
}

// The window opens at 1224 x 632 where that fits, else at the largest size of its shape that
// does, centred on the screen that holds the mouse pointer, else on the primary screen.
TEST_F(ScaleTest, OpensAtItsSizeWhereItFitsCentredOnThePointersScreen) {
    struct Case {
        const char* pointerOn;  // nullptr: outside every screen
        const char* screen;
        QSize size;
    };
    const QString primary = QGuiApplication::primaryScreen()->name();
    const Case cases[] = {
        {"large", "large", {1224, 632}},
        {"full-hd", "full-hd", {1224, 632}},
        // 1128 x 752 logical pixels less room for the frame: 1112 wide.
        {"laptop-200", "laptop-200", {1112, 574}},
        {nullptr, nullptr, {1224, 632}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pointerOn ? c.pointerOn : "no screen");
        QCursor::setPos(c.pointerOn ? screenNamed(c.pointerOn)->geometry().center()
                                    : QPoint(-20000, -20000));
        GameWindow window(GameWindow::Clock::Manual, 10);
        showAndWait(window);
        QScreen* expected = c.screen ? screenNamed(c.screen) : QGuiApplication::primaryScreen();
        EXPECT_EQ(window.screen(), expected);
        EXPECT_EQ(window.size(), c.size);
        const QRect area = expected->availableGeometry();
        EXPECT_TRUE(area.contains(window.geometry())) << "the window is not inside the screen";
        EXPECT_LE((window.geometry().center() - area.center()).manhattanLength(), 2);
    }
    EXPECT_EQ(GameWindow::startSize(QRect(0, 0, 1240, 696)), QSize(1224, 632));
    EXPECT_EQ(GameWindow::startSize(QRect(0, 0, 1240, 695)), QSize(1222, 631));
}

// F11 switches to full screen and back to the size and place before; a resize repaints the board
// once, the whole of it.
TEST_F(ScaleTest, F11TogglesFullScreenAndAResizeRepaintsOnce) {
    class PaintCounter : public QObject {
    public:
        int paints = 0;
        QRegion painted;

    protected:
        bool eventFilter(QObject*, QEvent* event) override {
            if (event->type() == QEvent::Paint) {
                ++paints;
                painted += static_cast<QPaintEvent*>(event)->region();
            }
            return false;
        }
    };
    GameWindow window(GameWindow::Clock::Manual, 12);
    showAndWait(window);
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    const QRect normal = window.geometry();
    QTest::keyClick(window.windowHandle(), Qt::Key_F11);
    QCoreApplication::processEvents();
    EXPECT_TRUE(window.isFullScreen());
    EXPECT_EQ(window.geometry(), window.screen()->geometry());
    QTest::keyClick(window.windowHandle(), Qt::Key_F11);
    QCoreApplication::processEvents();
    EXPECT_FALSE(window.isFullScreen());
    EXPECT_EQ(window.geometry(), normal);

    PaintCounter counter;
    window.board().installEventFilter(&counter);
    for (const QSize size : {QSize(1500, 800), QSize(900, 700), QSize(1224, 632)}) {
        counter.paints = 0;
        counter.painted = QRegion();
        window.resize(size);
        QCoreApplication::processEvents();
        EXPECT_EQ(counter.paints, 1) << size.width() << "x" << size.height();
        // The board repaints all but what its shown children cover.
        QRegion covered = counter.painted;
        for (const QWidget* child : window.findChildren<QWidget*>())
            if (child->isVisible() && child != &window.board()) covered += child->geometry();
        EXPECT_EQ(covered, QRegion(window.rect()));
    }
}

}  // namespace
}  // namespace spookwick
