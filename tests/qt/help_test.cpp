// The help and the caption that names it: F1 opens it in every moment of a game, pausing play
// exactly as F12 would and touching nothing else; Esc, F1, Return, Enter and its Close button
// close it, and no key pressed while it is open reaches the game. It stands where the board
// stands at every size, its text never smaller than it can be read, scrolled to every line the
// caret reaches. A screen reader gets its text line by line. Its text holds every key of the one
// list of keys, the version and the licences, and its words for the legend's digits agree with
// what the movers do. The caption "F1 = Help" is painted, and nothing of the game ever stands on
// it.

#include <gtest/gtest.h>

#include <QAccessible>
#include <QLabel>
#include <QPushButton>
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
    // Shows `window` and opens its help with F1: the help, or null when either failed.
    static HelpWindow* openHelp(GameWindow& window) {
        window.show();
        if (!QTest::qWaitForWindowExposed(&window)) return nullptr;
        QTest::keyClick(window.windowHandle(), Qt::Key_F1);
        return window.help();
    }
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

// While the help is open no key reaches the game, not even an access key of a button below it,
// and Tab goes between its text and its Close button only. F11 still switches to full screen
// and M still switches the sound off and on.
// The Close button and its Alt+C close it, and the focus goes back where it was: the key target
// in a game, which keeps the help's focus while the countdown runs on behind it.
TEST_F(HelpTest, KeysStayWithTheHelpAndClosingGivesTheFocusBack) {
    GameWindow window(GameWindow::Clock::Manual, 53);
    Frmhw& frm = window.model();
    testkit::toPlay(frm);
    showActive(window);
    window.refresh();
    QWidget* keyTarget = window.findChild<QWidget*>(QStringLiteral("Pic1"));
    ASSERT_NE(keyTarget, nullptr);
    ASSERT_EQ(QApplication::focusWidget(), keyTarget);
    QTest::keyClick(window.windowHandle(), Qt::Key_F1);
    HelpWindow* help = window.help();
    ASSERT_NE(help, nullptr);
    const std::uint64_t paused = stateHash(frm);
    ASSERT_TRUE(frm.Lblpause2.visible);

    const std::pair<Qt::Key, Qt::KeyboardModifiers> keys[] = {{Qt::Key_Left, {}},
                                                              {Qt::Key_Up, {}},
                                                              {Qt::Key_Right, {}},
                                                              {Qt::Key_Down, {}},
                                                              {Qt::Key_F12, {}},
                                                              {Qt::Key_P, {}},
                                                              {Qt::Key_Pause, {}},
                                                              {Qt::Key_Space, {}},
                                                              {Qt::Key_Q, Qt::AltModifier},
                                                              {Qt::Key_N, Qt::AltModifier},
                                                              {Qt::Key_S, Qt::AltModifier},
                                                              {Qt::Key_A, {}},
                                                              {Qt::Key_Tab, {}},
                                                              {Qt::Key_Tab, {}},
                                                              {Qt::Key_Backtab, Qt::ShiftModifier},
                                                              {Qt::Key_PageDown, {}},
                                                              {Qt::Key_End, {}},
                                                              {Qt::Key_Home, {}}};
    for (const auto& [k, m] : keys) {
        QWidget* focus = QApplication::focusWidget();
        ASSERT_NE(focus, nullptr);
        QTest::keyClick(focus, k, m);
        QCoreApplication::processEvents();
        EXPECT_TRUE(help->isVisible()) << "key " << k;
        EXPECT_EQ(stateHash(frm), paused) << "key " << k << " reached the game";
        focus = QApplication::focusWidget();
        EXPECT_TRUE(focus == &help->text() || focus == &help->closeButton()) << "key " << k;
    }
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F11);
    EXPECT_TRUE(window.windowState() & Qt::WindowFullScreen) << "F11 did not reach the window";
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F11);
    EXPECT_TRUE(help->isVisible());
    // M too: the sound goes off and on again with the help open.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_M);
    EXPECT_TRUE(window.sound().muted()) << "M did not reach the game's sound";
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_M);
    EXPECT_FALSE(window.sound().muted());
    EXPECT_TRUE(help->isVisible());

    QTest::mouseClick(&help->closeButton(), Qt::LeftButton);
    EXPECT_FALSE(help->isVisible());
    EXPECT_EQ(QApplication::focusWidget(), keyTarget);
    EXPECT_EQ(stateHash(frm), paused);

    QTest::keyClick(window.windowHandle(), Qt::Key_F1);
    ASSERT_TRUE(help->isVisible());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_C, Qt::AltModifier);
    EXPECT_FALSE(help->isVisible()) << "Alt+C";
    EXPECT_EQ(QApplication::focusWidget(), keyTarget);

    // The countdown runs on behind the help (the pause waits for play), and the focus stays in
    // the help.
    frm.Cmdquit_Click();
    window.refresh();
    frm.Cmdnew_Click();
    frm.Cmdstart_Click();
    window.refresh();
    QTest::keyClick(window.windowHandle(), Qt::Key_F1);
    ASSERT_TRUE(help->isVisible());
    for (int second = 0; second < 4; ++second) {
        frm.advance(1000);
        window.refresh();
        EXPECT_EQ(QApplication::focusWidget(), &help->text()) << "after " << second + 1 << " s";
    }
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    EXPECT_EQ(QApplication::focusWidget(), keyTarget);
}

// At every size the help stands exactly where the board stands, its text at the board's scale
// but never below the least readable size. Where the board is large enough, all of it shows in
// three columns; where not, it takes fewer and scrolls, and every line the caret reaches is
// scrolled into view, inside the help's text and the window.
TEST_F(HelpTest, TheHelpGrowsWithTheBoardAndEveryLineCanBeReached) {
    struct Size {
        const char* name;
        QSize size;
        int columns;
        bool scrolls;
    };
    const Size sizes[] = {{"half", {612, 316}, 1, true},
                          {"a third more", {1632, 843}, 3, false},
                          {"1x", {kClientWidth, kClientHeight}, 3, false},
                          {"2x", {2448, 1264}, 3, false},
                          {"4K", {3840, 2160}, 3, false}};
    GameWindow window(GameWindow::Clock::Manual, 54);
    HelpWindow* help = openHelp(window);
    ASSERT_NE(help, nullptr);
    QAccessibleInterface* text = QAccessible::queryAccessibleInterface(&help->text());
    ASSERT_NE(text, nullptr);
    QAccessibleTextInterface* lines = text->textInterface();
    ASSERT_NE(lines, nullptr);
    for (const Size& s : sizes) {
        SCOPED_TRACE(s.name);
        window.resize(s.size);
        QCoreApplication::processEvents();
        ASSERT_EQ(window.size(), s.size);
        const BoardFit fit = window.board().fit();
        EXPECT_EQ(help->geometry(), window.rect());
        EXPECT_EQ(help->pageRect(), fit.board());
        EXPECT_DOUBLE_EQ(help->textPixels(), std::max<double>(HelpWindow::kBodyText * fit.scale(),
                                                              HelpWindow::kSmallestText));
        EXPECT_EQ(help->columns(), s.columns);
        EXPECT_EQ(help->scrolls(), s.scrolls);
        const QRect close = help->closeButton().geometry();
        EXPECT_TRUE(fit.logical(fit.board()).contains(close)) << "the Close button is outside";
        EXPECT_GE(close.height(), 28 * std::max(fit.scale(), 11.0 / 13) - 1);

        const QRect shown = help->text().geometry();
        for (int line = 0; line < help->lines().size(); ++line) {
            int start = 0, end = 0;
            QTest::keyClick(&help->text(), line == 0 ? Qt::Key_Home : Qt::Key_Down);
            const int at = lines->cursorPosition();
            EXPECT_EQ(lines->textAtOffset(at, QAccessible::LineBoundary, &start, &end),
                      help->lines()[line] + QLatin1Char('\n'));
            const QRect r(help->mapFromGlobal(lines->characterRect(at).topLeft()),
                          lines->characterRect(at).size());
            EXPECT_TRUE(shown.adjusted(-1, -1, 1, 1).contains(r))
                << "line " << line << " at " << r.x() << "," << r.y() << " " << r.width() << "x"
                << r.height() << " outside the text's " << shown.width() << "x" << shown.height();
        }
    }
}

// What a screen reader gets: the help is a dialog named for itself, its text one read-only
// multi-line text whose lines are the headings, the paragraphs and the tables' rows (the keys
// with what they do), in reading order, with no picture's placeholder in them.
TEST_F(HelpTest, AScreenReaderGetsTheTextLineByLine) {
    GameWindow window(GameWindow::Clock::Manual, 55);
    HelpWindow* help = openHelp(window);
    ASSERT_NE(help, nullptr);
    QAccessibleInterface* page = QAccessible::queryAccessibleInterface(help);
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->role(), QAccessible::Dialog);
    EXPECT_EQ(page->text(QAccessible::Name), QStringLiteral("Spookwick help"));
    QAccessibleInterface* text = QAccessible::queryAccessibleInterface(&help->text());
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->role(), QAccessible::EditableText);
    EXPECT_TRUE(text->state().readOnly);
    EXPECT_TRUE(text->state().multiLine);
    EXPECT_TRUE(text->state().focused);
    EXPECT_EQ(text->parent()->object(), help);

    const QStringList& lines = help->lines();
    const QString whole = text->textInterface()->text(0, -1);
    EXPECT_EQ(whole, lines.join(QLatin1Char('\n')) + QLatin1Char('\n'));
    EXPECT_FALSE(whole.contains(QChar::ObjectReplacementCharacter));
    int before = -1;
    for (const char* heading : {"How to play", "Keys", "About", "The legend"}) {
        const int i = static_cast<int>(lines.indexOf(QLatin1String(heading)));
        EXPECT_GT(i, before) << heading;
        before = i;
    }
    for (const Control& c : kControls) {
        const QString row = QString::fromUtf8(c.keys.data(), qsizetype(c.keys.size())) +
                            QStringLiteral(": ") +
                            QString::fromUtf8(c.does.data(), qsizetype(c.does.size()));
        EXPECT_TRUE(lines.contains(row)) << row.toStdString();
    }
    EXPECT_TRUE(lines.contains(QStringLiteral(
        "You are the boy. Steer him through the maze with the arrow keys and eat the candies: "
        "each is worth 1 point.")));
    EXPECT_TRUE(lines.contains(QStringLiteral("1: kills it")));
}

// The keys are those of the one list, every one with what it does; How to play gives the goal,
// the scoring, why the maze is never cleared and what the objects do, with a picture of each
// thing from the game's art; the About part gives the version and the licences.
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
    SeededRandom random(2);
    Frmhw frm(random);
    const QString play = HelpWindow::howToPlayText(frm);
    for (const char* words :
         {"arrow keys", "1 point", "three lives", "never cleared", "only 100 candies",
          "2, 3, 4 or 5 points", "15 seconds", "Energy Drink makes the boy faster", "Spot light"})
        EXPECT_TRUE(play.contains(QLatin1String(words))) << words;
    for (const Label& object : std::array{frm.Lblots[0], frm.Lblots[7]})
        EXPECT_TRUE(play.contains(QString::fromStdString(object.caption))) << object.caption;
    EXPECT_EQ(play.count(QStringLiteral("<img src=\"art:")), 15) << "a picture of each thing";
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
