// The help window and the caption that names it: F1 opens it in every moment of a game, pausing
// play exactly as F12 would and touching nothing else; Esc, F1, Return and Enter close it, and
// none of them reaches the game. Its text holds every key of the one list of keys, the version
// and the licences, and its words for the legend's digits agree with what the movers do. The
// caption "F1 = Help" is painted, and nothing of the game ever stands on it.

#include <gtest/gtest.h>

#include <QLabel>
#include <QTest>
#include <QWindow>
#include <string>
#include <utility>

#include "frontend/controls.h"
#include "frontend/display_diff.h"
#include "core/effects.h"
#include "qt/board_fit.h"
#include "qt/game_window.h"
#include "qt/help_window.h"
#include "qt_app.h"
#include "kit/player_bot.h"
#include "kit/state_hash.h"
#include "vocab/key_codes.h"
#include "kit/moments.h"

namespace spookwick {
namespace {

using testkit::kMoments;
using testkit::Moment;

using testkit::Action;
using testkit::deliver;
using testkit::PlayerBot;
using testkit::stateHash;
using testkit::Temperament;

void showActive(QWidget& window) {
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
}

class HelpTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { testing::qtApp(); }
};

// In each moment, F1 leaves the game as F12 would where F12 pauses (in play), and untouched
// elsewhere (the window's pause rule: only play that is not paused is paused). Each closing key
// closes the window; the game is as the opening left it, and F1 opens the window again.
TEST_F(HelpTest, F1OpensPausingAsF12DoesAndEachClosingKeyClosesIt) {
    const std::pair<Qt::Key, const char*> closers[] = {{Qt::Key_Escape, "Esc"},
                                                       {Qt::Key_F1, "F1"},
                                                       {Qt::Key_Return, "Return"},
                                                       {Qt::Key_Enter, "Enter"}};
    for (const Moment& m : kMoments) {
        // What F12 makes of the moment, where the window's rule would send it: play only.
        SeededRandom twinRandom(51);
        Frmhw reference(twinRandom);
        m.reach(reference);
        const bool pauses = reference.Pic1.enabled && reference.gs.gamestarted == 1;
        if (pauses) reference.Pic1_KeyDown(key::f12, 0);
        const std::uint64_t expected = stateHash(reference);
        EXPECT_EQ(pauses, m.pauses);

        for (const auto& [closer, closerName] : closers) {
            SCOPED_TRACE(std::string(m.name) + ", closed by " + closerName);
            GameWindow window(GameWindow::Clock::Manual, 51);
            Frmhw& frm = window.model();
            m.reach(frm);
            showActive(window);
            window.refresh();
            ASSERT_EQ(window.help(), nullptr);
            QTest::keyClick(window.windowHandle(), Qt::Key_F1);
            HelpWindow* help = window.help();
            ASSERT_NE(help, nullptr);
            ASSERT_TRUE(QTest::qWaitForWindowExposed(help));
            EXPECT_TRUE(help->isVisible());
            EXPECT_EQ(stateHash(frm), expected);
            EXPECT_EQ(frm.Lblpause2.visible, pauses || std::string(m.name) == "paused");

            QTest::keyClick(help, closer);
            QCoreApplication::processEvents();
            EXPECT_FALSE(help->isVisible());
            EXPECT_EQ(stateHash(frm), expected) << "the closing key reached the game";

            showActive(window);
            QTest::keyClick(window.windowHandle(), Qt::Key_F1);
            EXPECT_EQ(window.help(), help) << "a second help window";
            EXPECT_TRUE(help->isVisible());
            EXPECT_EQ(stateHash(frm), expected) << "a second F1 resumed or changed the game";
            QTest::keyClick(help, Qt::Key_Escape);
            QCoreApplication::processEvents();
            EXPECT_FALSE(help->isVisible());
        }
    }
}

// The keys are those of the one list, every one with what it does; the About part gives the
// version and the licences.
TEST_F(HelpTest, TheTextHoldsEveryKeyTheVersionAndTheLicences) {
    const QString keys = HelpWindow::keysText();
    for (const Control& c : kControls) {
        const QString k =
            QString::fromUtf8(c.keys.data(), qsizetype(c.keys.size())).toHtmlEscaped();
        const QString d =
            QString::fromUtf8(c.does.data(), qsizetype(c.does.size())).toHtmlEscaped();
        EXPECT_TRUE(keys.contains(k)) << c.keys;
        EXPECT_TRUE(keys.contains(d)) << c.does;
    }
    const QString about = HelpWindow::aboutText();
    EXPECT_EQ(programVersion(), QStringLiteral("1.01"));
    EXPECT_TRUE(about.contains(QStringLiteral("version 1.01")));
    EXPECT_TRUE(about.contains(QStringLiteral("MIT licence")));
    EXPECT_TRUE(about.contains(QStringLiteral("Liberation Sans")));
    EXPECT_TRUE(about.contains(QStringLiteral("SIL Open Font License 1.1")));
}

// The legend shows the table of effects as digits but for one cell: the Dog's mover slows the
// balloon where its row says 1 (kills). The help names that cell, in play's words, and only it;
// its words for the digits follow the table's numbering.
TEST_F(HelpTest, TheLegendsDigitsMeanWhatTheMoversDo) {
    SeededRandom random(1);
    Frmhw frm(random);
    const QString legend = HelpWindow::legendText(frm);
    int differ = 0;
    for (int object = 1; object <= kObjects; ++object) {
        for (int monster = 1; monster <= 4; ++monster) {
            const std::string& digit = frm.Lblnum1[4 * (object - 1) + monster - 1].caption;
            if (digit == std::to_string(static_cast<int>(effectOf(object, monster)))) continue;
            ++differ;
            EXPECT_EQ(object, kDog) << "monster " << monster;
            EXPECT_EQ(monster, 1) << "object " << object;
        }
    }
    EXPECT_EQ(differ, 1);
    EXPECT_EQ(legend.count(QStringLiteral("One number is not what happens")), 1);
    EXPECT_TRUE(legend.contains(
        QStringLiteral("the Dog's mover slows the balloon down, where its row says it kills it.")));
    EXPECT_TRUE(legend.contains(QStringLiteral("So the Gun row")));
    EXPECT_TRUE(legend.contains(
        QStringLiteral("kills the balloon, kills the pumpkin lantern, kills the skull and "
                       "crossbones if it is weak and makes the ghost weak")));
    for (int digit = 1; digit <= 6; ++digit)
        EXPECT_TRUE(legend.contains(QStringLiteral("<b>%1</b>").arg(digit))) << digit;
}

// "F1 = Help" is painted in the style of "PAUSE = F12", on the title screen and in play, and
// through a played game nothing visible ever covers its box: no sprite, line or label, and no
// button or the key target.
TEST_F(HelpTest, TheCaptionIsPaintedWhereNothingElseEverStands) {
    GameWindow window(GameWindow::Clock::Manual, 52);
    Frmhw& frm = window.model();
    const Label caption = helpCaption(frm);
    EXPECT_EQ(caption.caption, "F1 = Help");
    EXPECT_EQ(caption.style.font, frm.Lblpause.style.font);
    EXPECT_EQ(caption.style.fore, frm.Lblpause.style.fore);
    const PixelBox box = labelBox(caption.style);
    const QRect mine(box.x, box.y, box.width, box.height);
    EXPECT_TRUE(QRect(0, 0, kClientWidth, kClientHeight).contains(mine));

    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    auto captionPainted = [&] {
        window.refresh();
        const QImage img = window.grab().toImage().convertToFormat(QImage::Format_RGB32);
        const QRect r = window.board().fit().device(box);
        int orange = 0;
        for (int y = r.top(); y <= r.bottom(); ++y)
            for (int x = r.left(); x <= r.right(); ++x)
                orange += (img.pixel(x, y) & 0xFFFFFF) == 0xFF8000;
        return orange;
    };
    EXPECT_GT(captionPainted(), 40) << "on the title screen";

    const DisplayParts parts = splitDisplay(frm);
    auto overlaps = [&](const PixelBox& b) {
        return QRect(b.x, b.y, b.width, b.height).intersects(mine);
    };
    auto boxOf = [](int left, int top, int width, int height) {
        return PixelBox{left / 15, top / 15, (left + width + 14) / 15 - left / 15,
                        (top + height + 14) / 15 - top / 15};
    };
    PlayerBot bot(7, Temperament::restless());
    int looked = 0;
    for (int step = 0; step < 20000; ++step) {
        const Action a = bot.next(frm);
        if (a.kind == Action::Kind::Wait) {
            frm.advance(a.value);
        } else {
            deliver(frm, a);
        }
        auto covered = [&]() -> std::string {
            for (const Sprite* s : parts.sprites)
                if (s->visible && overlaps(spriteBox(*s))) return "a sprite";
            for (const Line* l : parts.lines)
                if (l->visible && overlaps(lineBox(*l))) return "a line";
            for (const Label* l : parts.labels)
                if (l->visible && overlaps(labelBox(l->style))) return l->caption;
            for (const Button* b : {&frm.Cmdstart, &frm.Cmdquit, &frm.Cmdnew})
                if (b->visible && overlaps(boxOf(b->left, b->top, b->width, b->height)))
                    return b->caption;
            const KeyTarget& k = frm.Pic1;
            if (overlaps(boxOf(k.left, k.top, k.width, k.height))) return "the key target";
            return "";
        };
        ASSERT_EQ(covered(), "") << "at step " << step;
        if (step % 5000 == 4999 && frm.Cmdquit.visible) {
            EXPECT_GT(captionPainted(), 40) << "in a game, step " << step;
            ++looked;
        }
    }
    for (const Sprite* s : parts.fixedSprites) EXPECT_FALSE(overlaps(spriteBox(*s)));
    for (const Line* l : parts.fixedLines) EXPECT_FALSE(overlaps(lineBox(*l)));
    for (const Label* l : parts.fixedLabels)
        EXPECT_FALSE(overlaps(labelBox(l->style))) << l->caption;
    EXPECT_GT(looked, 0);
}

}  // namespace
}  // namespace spookwick
