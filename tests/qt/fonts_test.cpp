// The labels' text fits the labels' boxes when the system has neither Arial nor the Liberation
// fonts: this program runs with fontconfig pointed at a folder that holds only DejaVu (wider than
// Arial), so what keeps the layout is the Liberation Sans the program carries and, for Arial Black,
// a stand-in drawn a little smaller where it would overrun.

#include <gtest/gtest.h>

#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QPushButton>
#include <string>
#include <vector>

#include "frontend/display_diff.h"
#include "qt/fonts.h"
#include "qt/game_window.h"
#include "qt_app.h"
#include "vocab/key_codes.h"

namespace spookwick {
namespace {

class FontsTest : public ::testing::Test {
protected:
    // fontconfig reads its configuration once, as Qt's font database starts.
    static void SetUpTestSuite() {
        qputenv("FONTCONFIG_FILE", SPOOKWICK_DEJAVU_ONLY_CONF);
        testing::qtApp();
    }
};

TEST_F(FontsTest, SystemHasNoLiberationButTheProgramCarriesIt) {
    // The fixture itself: the system's fonts are DejaVu only.
    int systemLiberation = 0;
    for (const QString& family : QFontDatabase::families()) {
        if (family.startsWith(QLatin1String("Arial"))) ADD_FAILURE() << "Arial is installed";
        if (family.contains(QLatin1String("Liberation"))) ++systemLiberation;
    }
    ASSERT_TRUE(QFontDatabase::families().contains(QStringLiteral("DejaVu Sans")))
        << "the test's fontconfig folder holds no DejaVu";
    ASSERT_TRUE(carriedFontsLoaded());
    EXPECT_EQ(systemLiberation, 1) << "only the carried Liberation Sans should be known";

    LabelStyle arial;
    for (bool bold : {false, true}) {
        arial.bold = bold;
        EXPECT_EQ(QFontInfo(labelFont(arial)).family().toStdString(), "Liberation Sans")
            << (bold ? "bold" : "regular");
    }
}

// Every label's caption, at the title screen, in a game, paused and at game over, against its box;
// and the buttons' captions inside their borders.
TEST_F(FontsTest, EveryCaptionFitsItsBox) {
    GameWindow window{GameWindow::Clock::Manual, 1};
    Frmhw& frm = window.model();
    const DisplayParts parts = splitDisplay(frm);
    std::vector<const Label*> labels = parts.fixedLabels;
    labels.insert(labels.end(), parts.labels.begin(), parts.labels.end());
    ASSERT_GT(labels.size(), 40u);

    // An Arial label is drawn at its own size in the carried Liberation Sans; any label's text,
    // in the font it is drawn in, fits its box, and an Arial Black stand-in is at most 2 pixels
    // smaller than asked.
    auto checkLabels = [&](const char* when) {
        for (const Label* label : labels) {
            if (label->caption.empty()) continue;
            const LabelStyle& s = label->style;
            const QString text = QString::fromStdString(label->caption);
            const QFont asked = labelFont(s);
            const QFont drawn = fittedLabelFont(s, text);
            const QFontMetricsF metrics(drawn);
            const double width = metrics.horizontalAdvance(text);
            const std::string what = std::string(when) + ": \"" + label->caption + "\" in " +
                                     QFontInfo(drawn).family().toStdString() + " " +
                                     std::to_string(drawn.pixelSize()) + " px";
            EXPECT_LE(width, s.width / double(kTwipsPerPixel))
                << what << " is " << width << " px wide, its box " << s.width / kTwipsPerPixel;
            EXPECT_LE(metrics.height(), s.height / double(kTwipsPerPixel) + 1.0)
                << what << " is " << metrics.height() << " px high";
            if (std::string(s.font) == "Arial") {
                EXPECT_EQ(drawn.pixelSize(), asked.pixelSize()) << what << " was made smaller";
                EXPECT_EQ(QFontInfo(drawn).family().toStdString(), "Liberation Sans") << what;
            } else {
                EXPECT_GE(drawn.pixelSize(), asked.pixelSize() - 2) << what << " shrank too far";
            }
        }
        for (QPushButton* button : window.findChildren<QPushButton*>()) {
            const QString text = button->text().remove(QLatin1Char('&'));
            const double width = QFontMetricsF(button->font()).horizontalAdvance(text);
            EXPECT_LE(width, button->width() - 4)
                << when << ": button \"" << text.toStdString() << "\" is " << width << " px wide";
        }
    };

    checkLabels("title screen");
    frm.Cmdstart_Click();
    frm.advance(1000);
    window.refresh();
    checkLabels("countdown");
    frm.advance(3000);
    frm.Pic1_KeyDown(key::f12, 0);
    window.refresh();
    checkLabels("paused");
    frm.Lblscore2.caption = numberCaption(99999);
    frm.Lblhigh2.caption = numberCaption(99999);
    checkLabels("five-digit score");
    frm.Cmdquit_Click();
    window.refresh();
    checkLabels("game over");
}

}  // namespace
}  // namespace spookwick
