// The window on Qt's offscreen platform: what a grab of it shows, how it repaints, and how its
// buttons, keys and clock reach the game.

#include <gtest/gtest.h>

#include <QEventLoop>
#include <QImage>
#include <QKeyEvent>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <functional>
#include <memory>

#include "qt_app.h"
#include "qt/art_image.h"
#include "qt/board_view.h"
#include "frontend/display_diff.h"
#include "qt/game_window.h"
#include "vocab/key_codes.h"
#include "kit/moments.h"

namespace spookwick {
namespace {

// The mask drops the alpha byte, which is 0xFF in an RGB32 image, so comparing the whole value
// with 0 would never find black.
bool isBlack(QRgb c) { return (c & 0xFFFFFF) == 0; }
// The match is exact: a blended pixel at the edge of a letter or line does not count as orange.
bool isOrange(QRgb c) { return qRed(c) == 255 && qGreen(c) == 128 && qBlue(c) == 0; }

QRect toQRect(const PixelBox& b) { return QRect(b.x, b.y, b.width, b.height); }

// Pixels of `image` inside `box` for which `test` holds.
int count(const QImage& image, const QRect& box, const std::function<bool(QRgb)>& test) {
    int n = 0;
    // QRect's bottom() and right() name the last row and column inside the box, hence <=. A 25 by
    // 25 box gives 625 pixels.
    for (int y = box.top(); y <= box.bottom(); ++y)
        for (int x = box.left(); x <= box.right(); ++x) n += test(image.pixel(x, y)) ? 1 : 0;
    return n;
}

// Waits inside a nested event loop, so that timers and repaints are still delivered meanwhile. A
// plain sleep would hold them all back.
void waitMs(int ms) {
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

// Each test gets a fresh window on the manual clock with the same seed, so game time moves only by
// frm.advance() and runs repeat exactly.
class WindowTest : public ::testing::Test {
protected:
    // A QApplication must exist before any QWidget is made. The fixture holds a window as a
    // member, so this has to happen before the first fixture object, not in SetUp().
    static void SetUpTestSuite() { testing::qtApp(); }

    // Converting to one fixed format lets images be compared and pixels be read without regard to
    // the format the grab came in.
    QImage grab() { return window.grab().toImage().convertToFormat(QImage::Format_RGB32); }
    void startAndCountDown() {
        testkit::startAndCountDown(frm);
        window.refresh();
    }
    // The sprite's box in `image` shows exactly its picture, pixel for pixel.
    void expectPicture(const QImage& image, const Sprite& s, const char* what) {
        // Image equality covers the size too, so a box larger or smaller than the picture fails as
        // well.
        const QImage shown = image.copy(toQRect(spriteBox(s)));
        EXPECT_TRUE(shown == artImage(s.picture.art()))
            << what << " at " << s.left << "," << s.top << " does not show its picture";
    }
    // Gives null when no button has that object name. Most callers use the result unchecked, so
    // renaming a button crashes these tests rather than failing them neatly.
    QPushButton* button(const char* name) { return window.findChild<QPushButton*>(name); }

    // Must stay declared before frm: members are initialised in order of declaration, and frm is
    // bound to this window's model.
    GameWindow window{GameWindow::Clock::Manual, 1};
    // Tests change the game directly through this reference, so they call window.refresh() before
    // looking at the buttons or the picture.
    Frmhw& frm = window.model();
};

TEST_F(WindowTest, TitleScreenShowsWallsAndLegendOnBlack) {
    ASSERT_EQ(window.size(), QSize(1224, 632));
    EXPECT_EQ(window.windowTitle(), "Spookwick");
    const QImage img = grab();

    // Every wall through its middle; the top wall is 5 pixels thick around row 104.
    for (int i = 0; i < 149; ++i) {
        // Entries 78 to 146 are left out, so 80 walls are checked: 0 to 77, 147 and 148.
        if (i >= 78 && i <= 146) continue;
        const Line& w = frm.Line1[i];
        // The model counts 15 units to a pixel. The midpoint is taken in units first and then
        // scaled: a wall lying at y 1560 is looked for in row 104.
        const int x = (w.x1 + w.x2) / 2 / 15, y = (w.y1 + w.y2) / 2 / 15;
        EXPECT_TRUE(isOrange(img.pixel(x, y))) << "wall Line1(" << i << ") at " << x << "," << y;
    }
    for (int y = 102; y <= 106; ++y) EXPECT_TRUE(isOrange(img.pixel(300, y))) << y;
    // Rows 101 and 107, right beside the wall, are left unchecked; black is asked for one row
    // further out.
    EXPECT_TRUE(isBlack(img.pixel(300, 100)));
    EXPECT_TRUE(isBlack(img.pixel(300, 108)));

    // Corridors are clear: the middle of every cell is black unless a sprite or button is there.
    const QRect start = button("Cmdstart")->geometry();
    for (int r = 0; r < 12; ++r) {
        for (int c = 0; c < 23; ++c) {
            // A cell is 600 units, or 40 pixels, wide and high. The middle of cell 0,0 is (540 /
            // 15, 1860 / 15), which is pixel (36, 124).
            const QPoint p((240 + 600 * c + 300) / 15, (1560 + 600 * r + 300) / 15);
            // With the button at 384,312 and 185 by 33 pixels, this skips five cells of row 5,
            // those with middles at x 396 to 556.
            if (start.contains(p)) continue;
            if (toQRect(spriteBox(frm.Imgkytkina)).contains(p) ||
                toQRect(spriteBox(frm.Imgkytkinb)).contains(p))
                continue;
            EXPECT_TRUE(isBlack(img.pixel(p))) << "cell " << c << "," << r;
        }
    }
    // Nothing hidden is drawn: no candy, no boy yet.
    EXPECT_EQ(count(img, toQRect(spriteBox(frm.Imgplayer)), isBlack), 25 * 25);
    EXPECT_EQ(count(img, toQRect(spriteBox(frm.Imgcandy[0])), isBlack), 25 * 25);
    // Outside the maze and legend, the window is black.
    EXPECT_TRUE(isBlack(img.pixel(4, 4)));
    EXPECT_TRUE(isBlack(img.pixel(600, 625)));

    // The legend: its grid, the effect digits in their colours, the pictures as drawn.
    EXPECT_TRUE(isOrange(img.pixel(15720 / 15, 4000 / 15)));
    EXPECT_TRUE(isOrange(img.pixel(16500 / 15, 1320 / 15)));
    // Ranges instead of one exact colour, because smoothed letter edges mix the text colour with
    // the background.
    const auto red = [](QRgb c) { return qRed(c) > 200 && qGreen(c) < 60 && qBlue(c) < 60; };
    EXPECT_GT(count(img, toQRect(labelBox(frm.Lblnum1[0].style)), red), 10);  // Gun kills monster 1
    EXPECT_EQ(count(img, toQRect(labelBox(frm.Lblnum1[2].style)), red), 0);   // ... not monster 3
    EXPECT_GT(count(img, toQRect(labelBox(frm.Lbltaul1.style)), red), 20);
    for (const Sprite* s : {&frm.Imgpallo1, &frm.Imgkurp1, &frm.Imgpiraatti1, &frm.Imghaamu1,
                            &frm.Imgase, &frm.Imgpuuk, &frm.Imgkynt, &frm.Imgtask, &frm.Imgtuul,
                            &frm.Imgkark, &frm.Imgkoir, &frm.Imgener, &frm.Imgkytkina}) {
        expectPicture(img, *s, "legend or switch picture");
        // Without this, a picture that is itself empty would pass the comparison above, black
        // matching black.
        EXPECT_GT(count(img, toQRect(spriteBox(*s)), [](QRgb c) { return !isBlack(c); }), 20);
    }

    // "Gun" stands at the right end of its box.
    const QRect gun = toQRect(labelBox(frm.Lblots[0].style));
    // Both start just outside the opposite edge, so the first lit pixel sets them both. If no text
    // is drawn, rightmost stays left of the box and the check below fails.
    int leftmost = gun.right() + 1, rightmost = gun.left() - 1;
    for (int y = gun.top(); y <= gun.bottom(); ++y) {
        for (int x = gun.left(); x <= gun.right(); ++x) {
            if (isBlack(img.pixel(x, y))) continue;
            leftmost = std::min(leftmost, x);
            rightmost = std::max(rightmost, x);
        }
    }
    EXPECT_GE(rightmost, gun.right() - 3);
    // Text that began at the left edge or stood centred would have a pixel at or before the
    // middle.
    EXPECT_GT(leftmost, gun.center().x());
}

TEST_F(WindowTest, StartButtonHasItsFacePlaceAndCaption) {
    const QImage img = grab();
    QPushButton* start = button("Cmdstart");
    ASSERT_NE(start, nullptr);
    EXPECT_FALSE(start->isHidden());
    EXPECT_EQ(start->geometry(), QRect(384, 312, 185, 33));
    EXPECT_EQ(start->text(), "&Start");
    // Taken 8 pixels in from the left edge at half height, to read the face colour rather than the
    // border or the caption.
    const QRgb face = img.pixel(start->x() + 8, start->y() + start->height() / 2);
    EXPECT_TRUE(qGreen(face) > 200 && qRed(face) < 60 && qBlue(face) < 60) << std::hex << face;
    EXPECT_TRUE(button("Cmdquit")->isHidden());
    EXPECT_TRUE(button("Cmdnew")->isHidden());
}

TEST_F(WindowTest, PlayShowsCandiesBoyAndMonstersInTheirPlaces) {
    frm.Cmdstart_Click();
    frm.advance(1000);
    window.refresh();
    const auto green = [](QRgb c) { return qGreen(c) > 200 && qRed(c) < 60 && qBlue(c) < 60; };
    EXPECT_GT(count(grab(), toQRect(labelBox(frm.Lblready.style)), green), 10);  // "2"

    // Together with the first second this makes 3000 ms, the whole countdown, so the digit is gone
    // and play has begun.
    frm.advance(2000);
    window.refresh();
    const QImage img = grab();
    EXPECT_EQ(count(img, toQRect(labelBox(frm.Lblready.style)), green), 0);
    ASSERT_TRUE(frm.Imgplayer.visible);
    // The middle of this box is pixel (476, 484). By the cell formula of the title screen test, 36
    // + 40 * 11 and 124 + 40 * 9, that is the centre of column 11, row 9.
    EXPECT_EQ(toQRect(spriteBox(frm.Imgplayer)), QRect(464, 472, 25, 25));
    expectPicture(img, frm.Imgplayer, "the boy");
    const Sprite* monsters[] = {&frm.Imgvih1, &frm.Imgvih2, &frm.Imgvih3, &frm.Imgvih4};
    for (const Sprite* m : monsters) expectPicture(img, *m, "a monster");
    for (const Sprite& c : frm.Imgcandy) {
        ASSERT_TRUE(c.visible);
        expectPicture(img, c, "a candy");
    }
    const auto orange = [](QRgb c) { return isOrange(c); };
    EXPECT_GT(count(img, toQRect(labelBox(frm.Lblscore1.style)), orange), 20);
    EXPECT_TRUE(button("Cmdstart")->isHidden());
    EXPECT_FALSE(button("Cmdquit")->isHidden());
    const QRect quit = button("Cmdquit")->geometry();
    const QRgb face = img.pixel(quit.x() + 4, quit.center().y());
    EXPECT_TRUE(qRed(face) > 200 && qGreen(face) < 60 && qBlue(face) > 200) << std::hex << face;
}

// Painting only the invalidated boxes, frame after frame, must leave the same picture as painting
// everything afresh: a change the diff misses would leave stale pixels behind.
TEST_F(WindowTest, PaintingOnlyWhatChangedMatchesAFullRepaint) {
    BoardView& board = window.board();
    auto full = [&] {
        QImage image(board.size(), QImage::Format_RGB32);
        board.render(&image);
        return image;
    };
    // Painted in full only this once. From here on it is patched, never refreshed, so a missed
    // change stays visible until something repaints that spot.
    QImage screen = full();
    SeededRandom keys{5};
    const int arrows[] = {37, 38, 39, 40};
    int repainted = 0;
    // 2400 steps of 30 ms are 72 seconds of game time, covering the title, play, pause, quitting,
    // a new game and a second start.
    for (int step = 0; step < 2400; ++step) {
        if (step == 10 || step == 1700) frm.Cmdstart_Click();
        if (step == 600 || step == 640) frm.Pic1_KeyDown(key::f12, 0);  // pause and resume
        // The game may have ended by itself before this step, so the buttons are used only if they
        // are showing.
        if (step == 1500 && frm.Cmdquit.visible) frm.Cmdquit_Click();
        if (step == 1600 && frm.Cmdnew.visible) frm.Cmdnew_Click();
        // A key comes on about one step in 25. The index stays within the four arrows only as long
        // as next() returns less than 1.
        if (keys.next() < 0.04) frm.Pic1_KeyDown(arrows[static_cast<int>(keys.next() * 4)], 0);
        frm.advance(30);
        // Call this once per step and keep the result: refresh() reports what changed since the
        // last call, so a region dropped here would never be painted.
        const QRegion dirty = window.refresh();
        if (!dirty.isEmpty()) {
            // render() puts the top left of the region's bounding box at the given offset. Passing
            // that same corner keeps the patch in its own place; the default offset would move it
            // to 0,0.
            board.render(&screen, dirty.boundingRect().topLeft(), dirty);
            ++repainted;
        }
        // Compares after steps 149, 299 and so on up to 2399, 16 times in all.
        if (step % 150 == 149) {
            const QImage expected = full();
            if (screen == expected) continue;
            QPoint first;
            // Scanning backwards makes the last assignment the topmost, leftmost difference, which
            // is the one reported.
            for (int y = expected.height() - 1; y >= 0; --y)
                for (int x = expected.width() - 1; x >= 0; --x)
                    if (screen.pixel(x, y) != expected.pixel(x, y)) first = {x, y};
            FAIL() << "step " << step << ": stale pixels, the first at " << first.x() << ","
                   << first.y();
        }
    }
    // Guards against passing for nothing: if the regions were nearly always empty, little would
    // have been tested.
    EXPECT_GT(repainted, 1000);
}

TEST_F(WindowTest, NothingIsInvalidatedWhileNothingVisibleChanges) {
    frm.advance(5000);  // the title screen: only the noise timer runs
    EXPECT_TRUE(window.refresh().isEmpty());

    startAndCountDown();
    frm.Pic1_KeyDown(key::left, 0);
    frm.advance(30);
    EXPECT_FALSE(window.refresh().isEmpty());  // the boy's first step
    frm.Pic1_KeyDown(key::f12, 0);
    EXPECT_TRUE(window.refresh().intersects(toQRect(labelBox(frm.Lblpause2.style))));
    // Five seconds in pause must leave nothing to repaint.
    frm.advance(5000);
    EXPECT_TRUE(window.refresh().isEmpty());
}

// No refresh() is called here: a click on a real button must by itself change the game and bring
// the shown buttons up to date.
TEST_F(WindowTest, ButtonsDriveTheGameAndFollowItsButtons) {
    button("Cmdstart")->click();
    EXPECT_TRUE(frm.Lblready.visible);
    EXPECT_TRUE(button("Cmdstart")->isHidden());
    EXPECT_FALSE(button("Cmdquit")->isHidden());
    button("Cmdquit")->click();
    EXPECT_TRUE(frm.Lblgameover.visible);
    EXPECT_TRUE(button("Cmdquit")->isHidden());
    EXPECT_FALSE(button("Cmdnew")->isHidden());
    button("Cmdnew")->click();
    EXPECT_TRUE(button("Cmdnew")->isHidden());
    EXPECT_FALSE(button("Cmdstart")->isHidden());
    EXPECT_TRUE(frm.Imgplayer.visible);
}

TEST_F(WindowTest, FocusGoesStartQuitKeyTargetNewGame) {
    QWidget* pic1 = window.findChild<QWidget*>("Pic1");
    ASSERT_NE(pic1, nullptr);
    EXPECT_EQ(pic1->geometry(), QRect(1056, 568, 17, 17));
    std::vector<QString> order;
    QWidget* w = button("Cmdstart");
    // The focus chain is a ring, so the walk ends on coming back to Start. It is a do loop because
    // it also begins there.
    do {
        // Drops widgets that Tab does not stop at. Hidden buttons stay in the list, since the
        // policy does not depend on visibility; that is why Quit and New game appear on the title
        // screen.
        if (w->focusPolicy() & Qt::TabFocus) order.push_back(w->objectName());
        w = w->nextInFocusChain();
    } while (w != button("Cmdstart"));
    EXPECT_EQ(order, (std::vector<QString>{"Cmdstart", "Cmdquit", "Pic1", "Cmdnew"}));
}

// Which key presses reach the game, wherever the focus is.
TEST(WindowKeys, ArrowsAndF12AlwaysReachTheGameOtherKeysUnlessQtNeedsThem) {
    testing::qtApp();
    struct Case {
        const char* what;
        const char* focus;
        int key;
        Qt::KeyboardModifiers modifiers;
        bool autoRepeat;
        bool delivered;
        std::int32_t pwant;  // the boy's wish afterwards (he stands still at first)
    };
    // The wishes are 1 right, 2 down, 3 left, 4 up and 0 none. The '%' case matters because its Qt
    // code is 37, a number the game takes for an arrow key: passed on untranslated, it would turn
    // the boy.
    const Case cases[] = {
        {"Left on a button", "Cmdquit", Qt::Key_Left, Qt::NoModifier, false, true, 3},
        {"Up on the key target", "Pic1", Qt::Key_Up, Qt::NoModifier, false, true, 4},
        {"held Right repeats", "Cmdquit", Qt::Key_Right, Qt::NoModifier, true, true, 1},
        {"Alt+Down", "Cmdquit", Qt::Key_Down, Qt::AltModifier, false, true, 2},
        {"a letter on the key target", "Pic1", Qt::Key_X, Qt::NoModifier, false, true, 0},
        {"a letter on a button", "Cmdquit", Qt::Key_X, Qt::NoModifier, false, true, 0},
        {"Space on the key target", "Pic1", Qt::Key_Space, Qt::NoModifier, false, true, 0},
        // In play no button presses and the focus stays: these are keys for the game too.
        {"Space on a button in play", "Cmdquit", Qt::Key_Space, Qt::NoModifier, false, true, 0},
        {"Return on a button in play", "Cmdquit", Qt::Key_Return, Qt::NoModifier, false, true, 0},
        {"Tab in play", "Pic1", Qt::Key_Tab, Qt::NoModifier, false, true, 0},
        {"Alt with a letter that is no access key", "Pic1", Qt::Key_X, Qt::AltModifier, false, true,
         0},
        {"M, after muting", "Pic1", Qt::Key_M, Qt::NoModifier, false, true, 0},
        {"F11, after full screen", "Pic1", Qt::Key_F11, Qt::NoModifier, false, true, 0},
        {"held M does nothing", "Pic1", Qt::Key_M, Qt::NoModifier, true, false, 0},
        {"'%' is not Left", "Pic1", Qt::Key_Percent, Qt::ShiftModifier, false, true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new window for each case, so that no wish, mute or full screen from an earlier key
        // carries over.
        GameWindow window(GameWindow::Clock::Manual, 3);
        Frmhw& frm = window.model();
        window.show();
        testkit::startAndCountDown(frm);
        window.refresh();
        ASSERT_TRUE(frm.Pic1.enabled);
        frm.Imgplayer.picture = frm.Imgpelaaja4.picture;  // any key-down puts back Imgpelaaja1
        QWidget* target = window.findChild<QWidget*>(c.focus);
        ASSERT_NE(target, nullptr);
        target->setFocus();
        QKeyEvent press(QEvent::KeyPress, c.key, c.modifiers, QString(), c.autoRepeat);
        // Sent straight to the widget, so the outcome does not hang on whether the platform has
        // made the window active.
        QApplication::sendEvent(target, &press);
        // One comparison serves both ways: the picture must be put back when the key is delivered,
        // and must stay changed when it is not.
        EXPECT_EQ(frm.Imgplayer.picture == frm.Imgpelaaja1.picture, c.delivered);
        EXPECT_EQ(frm.gs.pwant, c.pwant);
    }
}

TEST(WindowKeys, F12PausesFromAButton) {
    testing::qtApp();
    GameWindow window(GameWindow::Clock::Manual, 4);
    Frmhw& frm = window.model();
    window.show();
    testkit::startAndCountDown(frm);
    window.refresh();
    QWidget* quit = window.findChild<QWidget*>("Cmdquit");
    quit->setFocus();
    QKeyEvent f12(QEvent::KeyPress, Qt::Key_F12, Qt::NoModifier);
    QApplication::sendEvent(quit, &f12);
    EXPECT_TRUE(frm.Lblpause2.visible);
    // The label alone would not show that play has stopped; the timer must be off as well.
    EXPECT_FALSE(frm.Tmr3.enabled);
}

// The live clock: the window sleeps on the title screen, wakes for the countdown, sleeps again
// after game over.
TEST(WindowClock, WakesOnlyForTicksThatChangeTheScreen) {
    testing::qtApp();
    // Without the Manual argument the window runs on the live clock, so this test waits in real
    // time.
    GameWindow window;
    Frmhw& frm = window.model();
    QTimer* wake = window.findChild<QTimer*>("wake");
    ASSERT_NE(wake, nullptr);
    EXPECT_FALSE(wake->isActive());
    waitMs(100);
    EXPECT_FALSE(wake->isActive());

    window.findChild<QPushButton*>("Cmdstart")->click();
    ASSERT_TRUE(wake->isActive());
    EXPECT_LE(wake->remainingTime(), 1000);
    // The first tick is due 1000 ms after the click. The lower bound is loose, to allow for a slow
    // machine.
    EXPECT_GT(wake->remainingTime(), 500);
    // Leaves 300 ms to spare after the tick at 1000 ms.
    waitMs(1300);
    EXPECT_GE(frm.now(), 1000);
    // Asks only that the caption has moved on from "3", so a slow run that has already passed "2"
    // does not fail.
    EXPECT_NE(frm.Lblready.caption, "3");
    EXPECT_TRUE(wake->isActive());

    window.findChild<QPushButton*>("Cmdquit")->click();
    EXPECT_TRUE(frm.Lblgameover.visible);
    EXPECT_FALSE(wake->isActive());
}

// Closing the window mid-game, with the wake armed, stops everything: no tick or repaint reaches
// the destroyed game afterwards (run under the sanitizer build, a stray one is an error).
TEST(WindowClock, ClosingMidGameLeavesNothingBehind) {
    testing::qtApp();
    // A QPointer turns null when its object is destroyed, which lets the test see after the block
    // that the timer went with the window.
    QPointer<QTimer> wake;
    {
        auto window = std::make_unique<GameWindow>();
        window->show();
        window->findChild<QPushButton*>("Cmdstart")->click();
        wake = window->findChild<QTimer*>("wake");
        waitMs(50);
        ASSERT_TRUE(wake && wake->isActive());
        // Closing only hides the window here; it is destroyed at the end of the block, when the
        // unique_ptr lets go.
        window->close();
        EXPECT_FALSE(window->isVisible());
    }
    EXPECT_TRUE(wake.isNull());
    // Events keep running until at least 1150 ms after the click, so a tick still pending from the
    // 1000 ms countdown step would fire within this wait.
    waitMs(1100);  // past the countdown's first tick
}

}  // namespace
}  // namespace spookwick
