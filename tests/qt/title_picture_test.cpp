// The title screen, drawn by the offscreen view, pixel for pixel against a reference picture kept in
// tests/reference/title.png: walls, banner, legend grid and pictures, the switches, the Spot
// light's picture, the colours of everything that is not text.
//
// Text is masked out, in the reference and in the grab alike: every label's box and every shown
// button is painted over in one grey before comparing. The glyphs come from whatever font
// fontconfig gives for "Arial" and "Arial Black" on the machine (Liberation on Debian 12, or a
// bundled font), and a change of font package or hinting would move them by a pixel without the
// game changing; the labels' captions, colours, fonts, sizes and weights are pinned by the layout
// reference instead (tests/layout_reference_test.cpp), through the same registry of objects.
//
// When the look is changed on purpose, re-make the picture and commit it with the change:
//
//   SPOOKWICK_REMAKE_REFERENCES=1 build/test/tests/qt/spookwick_title_picture_tests

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <type_traits>

#include "core/display_objects.h"
#include "frontend/display_diff.h"
#include "qt/game_window.h"
#include "qt/help_window.h"
#include "large_screen.h"
#include "qt_app.h"

namespace spookwick {
namespace {

const std::filesystem::path kReference =
    std::filesystem::path(__FILE__).parent_path().parent_path() / "reference" / "title.png";
const QColor kMask(128, 128, 128);

QRect toQRect(const PixelBox& b) { return QRect(b.x, b.y, b.width, b.height); }

// The title screen as drawn, its text painted over.
QImage maskedTitle(GameWindow& window) {
    QImage image = window.grab().toImage().convertToFormat(QImage::Format_RGB32);
    QPainter p(&image);
    const Frmhw& frm = window.model();
    forEachDisplayEntry([&](const auto& entry) {
        forEachItem(frm.*entry.member, [&](const auto& item) {
            using Item = std::remove_cvref_t<decltype(item)>;
            if constexpr (std::is_same_v<Item, Label>) {
                if (item.visible) p.fillRect(toQRect(labelBox(item.style)), kMask);
            } else if constexpr (std::is_same_v<Item, Button>) {
                const auto* button = window.findChild<QPushButton*>(
                    QString::fromUtf8(entry.name.data(), entry.name.size()));
                if (item.visible && button != nullptr) p.fillRect(button->geometry(), kMask);
            }
        });
    });
    // The view's own caption "F1 = Help", drawn as a label is.
    p.fillRect(toQRect(labelBox(helpCaption(frm).style)), kMask);
    return image;
}

// The display objects whose boxes hold the pixel, to name what moved.
std::string objectsAt(const Frmhw& frm, QPoint at) {
    std::string names;
    forEachDisplayEntry([&](const auto& entry) {
        bool here = false;
        forEachItem(frm.*entry.member, [&](const auto& item) {
            using Item = std::remove_cvref_t<decltype(item)>;
            if constexpr (std::is_same_v<Item, Sprite>) {
                here = here || (item.visible && toQRect(spriteBox(item)).contains(at));
            } else if constexpr (std::is_same_v<Item, Line>) {
                here = here || (item.visible && toQRect(lineBox(item)).contains(at));
            }
        });
        if (here) names += (names.empty() ? "" : ", ") + std::string(entry.name);
    });
    return names.empty() ? "no object" : names;
}

TEST(TitlePicture, TheTitleScreenIsDrawnAsTheReferenceShows) {
    testing::useLargeOffscreenScreen();
    testing::qtApp();
    GameWindow window{GameWindow::Clock::Manual, 1};
    window.resize(kClientWidth, kClientHeight);  // the size it is laid out for
    const QImage now = maskedTitle(window);
    ASSERT_EQ(now.size(), QSize(kClientWidth, kClientHeight));

    const QString path = QString::fromStdString(kReference.string());
    const char* remake = std::getenv("SPOOKWICK_REMAKE_REFERENCES");
    if (remake != nullptr && *remake != '\0' && *remake != '0') {
        ASSERT_TRUE(now.save(path));
        GTEST_SKIP() << "re-made " << kReference;
    }

    const QImage reference = QImage(path).convertToFormat(QImage::Format_RGB32);
    ASSERT_FALSE(reference.isNull()) << "no reference picture at " << kReference;
    ASSERT_EQ(reference.size(), now.size());
    int differ = 0;
    QPoint first;
    for (int y = 0; y < now.height(); ++y) {
        for (int x = 0; x < now.width(); ++x) {
            if (now.pixel(x, y) != reference.pixel(x, y) && differ++ == 0) first = {x, y};
        }
    }
    if (differ == 0) return;
    const std::filesystem::path drawn = std::filesystem::current_path() / "title-drawn.png";
    now.save(QString::fromStdString(drawn.string()));
    ADD_FAILURE() << differ << " pixels differ from the reference, the first at " << first.x()
                  << "," << first.y() << " (" << objectsAt(window.model(), first)
                  << "); drawn now: " << drawn;
}

}  // namespace
}  // namespace spookwick
