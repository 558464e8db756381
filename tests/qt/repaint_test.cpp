// Partial repaints leave the same window as a full repaint, at the screen pixel ratios players
// have (1, 1.25, 1.5, 2) and at scale factors below 1 (0.5, 0.75): every kind of line is shown,
// shrunk and hidden (countdown bars, weak markers, beams) and sprites cross them; after each step
// the window as painted, box by box, is read back from the platform's backing store and compared,
// pixel for pixel, with the same window repainted whole. A dirty box too small for what it covers
// leaves stale pixels.
//
// One process per ratio (CTest runs it six times): SPOOKWICK_PIXEL_RATIO gives the ratio by which
// Qt scales the window, on an offscreen screen large enough for the whole window in device
// pixels. On a failure both pictures are written as PNGs to the current folder.

#include <gtest/gtest.h>

#include <QBackingStore>
#include <QDir>
#include <QEventLoop>
#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QWindow>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "qt/art_image.h"
#include "qt/board_fit.h"
#include "qt/game_window.h"
#include "large_screen.h"
#include "qt_app.h"

namespace spookwick {
namespace {

double pixelRatio() {
    const char* text = std::getenv("SPOOKWICK_PIXEL_RATIO");
    return text != nullptr && *text != '\0' ? std::atof(text) : 1.0;
}

class Repaint : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        testing::useLargeOffscreenScreen(pixelRatio());
        testing::qtApp();
    }

    void SetUp() override {
        window.move(0, 0);
        window.show();
        for (int i = 0; i < 100 && !(window.windowHandle() && window.windowHandle()->isExposed());
             ++i)
            settle();
        ASSERT_TRUE(window.windowHandle()->isExposed());
        ASSERT_DOUBLE_EQ(window.devicePixelRatioF(), pixelRatio());
        frm.Cmdstart_Click();  // candies, the boy and the countdown shown; no time passes here
        window.refresh();
        settle();
    }

    static void settle() {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents(QEventLoop::AllEvents);
    }

    // The window as the platform holds it, in device pixels: its backing store, read directly
    // (the offscreen platform's window grab cuts it to the window's size in logical pixels).
    QImage painted() {
        QPaintDevice* device = window.backingStore()->paintDevice();
        if (device == nullptr || device->devType() != QInternal::Image) return {};
        // A deep copy: the store paints on into the same pixels.
        QImage image = static_cast<QImage*>(device)->copy().convertToFormat(QImage::Format_RGB32);
        image.setDevicePixelRatio(1);
        return image;
    }

    // Every widget of the window painted whole. (A repaint of the window alone leaves its opaque
    // children as they were.)
    void repaintWhole() {
        for (QWidget* child : window.findChildren<QWidget*>()) child->update();
        window.update();
        settle();
    }

    // After the step, the boxes the view repaints; then the window so painted against the same
    // window repainted whole.
    void step(const std::string& what, const std::function<void()>& change) {
        change();
        window.refresh();
        settle();
        const QImage partial = painted();
        repaintWhole();
        const QImage full = painted();
        ++steps;
        ASSERT_EQ(partial.size(),
                  QSize(std::lround(1224 * pixelRatio()), std::lround(632 * pixelRatio())))
            << "the grab is not the whole window";
        if (partial == full) return;
        int stale = 0;
        QPoint first(-1, -1);
        for (int y = 0; y < full.height(); ++y) {
            for (int x = 0; x < full.width(); ++x) {
                if (partial.pixel(x, y) == full.pixel(x, y)) continue;
                if (stale++ == 0) first = {x, y};
            }
        }
        const QString base =
            QDir::current().filePath(QString("repaint-%1-step%2").arg(pixelRatio()).arg(steps));
        partial.save(base + "-partial.png");
        full.save(base + "-full.png");
        ADD_FAILURE() << what << " (step " << steps << ", ratio " << pixelRatio() << "): " << stale
                      << " stale device pixels, the first at " << first.x() << "," << first.y()
                      << "; pictures in " << base.toStdString() << "-*.png";
    }

    // Sweeps `s` in steps of `by` twips from (x0, y0) to (x1, y1), shown, and hides it after.
    void sweep(const std::string& what, Sprite& s, int x0, int y0, int x1, int y1, int by = 45) {
        const int n = std::max(std::abs(x1 - x0), std::abs(y1 - y0)) / by;
        for (int i = 0; i <= n; ++i) {
            step(what, [&] {
                s.visible = true;
                s.left = x0 + (x1 - x0) * i / std::max(n, 1);
                s.top = y0 + (y1 - y0) * i / std::max(n, 1);
            });
        }
        step(what + ", hidden", [&] { s.visible = false; });
    }

    GameWindow window{GameWindow::Clock::Manual, 3};
    Frmhw& frm = window.model();
    int steps = 0;
};

TEST_F(Repaint, CountdownBarsShownShrunkAndHidden) {
    for (int k = 0; k < 9; ++k) {
        Line& bar = frm.Linetime[k];
        const std::string name = "bar " + std::to_string(k);
        step(name + " shown", [&] { bar.visible = true; });
        // A second of the object's time shortens the bar by 64 twips, to nothing after 15.
        for (int s = 0; s < 15; ++s) step(name + " shrinks", [&] { bar.x2 -= 64; });
        step(name + " grown back", [&] { bar.x2 = 15120; });
        // The mover crosses it, up through and along it.
        frm.Imgmover.picture = frm.Imgkoir.picture;
        sweep(name + ", the mover crosses it", frm.Imgmover, bar.x1 + 300, bar.y1 - 500,
              bar.x1 + 300, bar.y1 + 200);
        sweep(name + ", the mover runs along it", frm.Imgmover, bar.x1 - 400, bar.y1 - 190,
              bar.x2 + 100, bar.y1 - 190);
        step(name + " hidden", [&] { bar.visible = false; });
    }
    EXPECT_GT(steps, 9 * 30);
}

TEST_F(Repaint, WeakMarkersShownAndHiddenUnderASprite) {
    for (int c = 0; c < 4; ++c) {
        Line& marker = frm.Line5[c];
        const std::string name = "weak marker " + std::to_string(c);
        step(name + " shown", [&] { marker.visible = true; });
        frm.Imgmover.picture = frm.Imgpallo2.picture;
        sweep(name + ", a sprite crosses it", frm.Imgmover, marker.x1 - 450, marker.y1 - 190,
              marker.x2 + 90, marker.y1 - 190);
        sweep(name + ", a sprite drops through it", frm.Imgmover, marker.x1 + 60, marker.y1 - 400,
              marker.x1 + 60, marker.y1 + 150);
        step(name + " hidden", [&] { marker.visible = false; });
        step(name + " shown again", [&] { marker.visible = true; });
    }
    step("all weak markers hidden", [&] {
        for (Line& m : frm.Line5) m.visible = false;
    });
}

TEST_F(Repaint, BeamsShownAndHiddenWhileTheBoyAndAMonsterPass) {
    for (int fan = 0; fan < 4; ++fan) {
        const std::string name = "fan " + std::to_string(fan);
        for (int k = 0; k < 3; ++k)
            step(name + " beam shown", [&] { frm.Line2[3 * fan + k].visible = true; });
        const Line& middle = frm.Line2[3 * fan + 1];
        sweep(name + ", the boy walks under it", frm.Imgplayer, middle.x1 - 600, 4200,
              middle.x1 + 450, 4200);
        frm.Imgvih3.picture = frm.Imgpiraatti1.picture;
        sweep(name + ", a monster walks down it", frm.Imgvih3, middle.x1 - 180, 3720,
              middle.x1 - 180, 4560);
    }
    // The Spot light goes out fan by fan, beam by beam, while the boy stands in its light.
    step("the boy under the first fan", [&] {
        frm.Imgplayer.visible = true;
        frm.Imgplayer.left = frm.Line2[0].x1 - 180;
        frm.Imgplayer.top = 4200;
    });
    for (int k = 0; k < 12; ++k)
        step("beam " + std::to_string(k) + " hidden", [&] { frm.Line2[k].visible = false; });
}

// The board is drawn whole, scaled to the window's device pixels, at every ratio: below 1 too,
// where Qt's painter does not scale logical pixels and a board drawn as at 1x would be cut to its
// top-left part. The boy, the last candy and the pen's corner sit where the fit puts them.
TEST_F(Repaint, TheWholeBoardIsDrawnAtTheRatio) {
    frm.advance(3000);  // the countdown over, the boy on the board
    window.refresh();
    repaintWhole();
    const QImage shown = painted();
    const BoardFit fit = window.board().fit();
    ASSERT_EQ(shown.size(), fit.deviceSize());
    EXPECT_EQ(fit.board(), QRect(QPoint(), fit.deviceSize()));
    for (const Sprite* s : {&frm.Imgplayer, &frm.Imgcandy[0], &frm.Imgcandy[257], &frm.Imgpallo1}) {
        ASSERT_TRUE(s->visible) << "sprite at " << s->left << "," << s->top;
        const QRect r = fit.deviceFromTwips(s->left, s->top, s->width, s->height);
        const QImage expected = artImage(s->picture.art())
                                    .scaled(r.size(), Qt::IgnoreAspectRatio, Qt::FastTransformation)
                                    .convertToFormat(QImage::Format_RGB32);
        EXPECT_TRUE(shown.copy(r) == expected) << "sprite at " << s->left << "," << s->top;
    }
    // The legend's last key line, bottom right, is drawn inside the window.
    const Label& last = frm.Lbltaul6;
    const QRect box =
        fit.deviceFromTwips(last.style.left, last.style.top, last.style.width, last.style.height);
    ASSERT_TRUE(QRect(QPoint(), shown.size()).contains(box));
    int lit = 0;
    for (int y = box.top(); y <= box.bottom(); ++y)
        for (int x = box.left(); x <= box.right(); ++x) lit += (shown.pixel(x, y) & 0xFFFFFF) != 0;
    EXPECT_GT(lit, 3) << "the legend's last line is not drawn";
}

}  // namespace
}  // namespace spookwick
