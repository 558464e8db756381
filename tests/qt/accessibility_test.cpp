// What a screen reader finds in the window, read through Qt's accessible interfaces: the window is
// a window named by its title, the key target that holds the focus in play is named, the board's
// texts read the figures with their names and the messages, each present exactly while the board
// shows it, and the one notification the announcements are spoken through is there, hidden until
// the first.

#include <gtest/gtest.h>

#include <QAccessible>
#include <QTest>
#include <string>

#include "qt/accessibility.h"
#include "qt/game_window.h"
#include "qt_app.h"
#include "kit/moments.h"
#include "vocab/key_codes.h"

namespace spookwick {
namespace {

using testkit::toPlay;

struct Moment {
    const char* name;
    void (*reach)(Frmhw&);
};

const Moment kMoments[] = {
    {"title", [](Frmhw&) {}},
    {"countdown",
     [](Frmhw& f) {
         f.Cmdstart_Click();
         f.advance(1500);
     }},
    {"play", toPlay},
    {"paused",
     [](Frmhw& f) {
         toPlay(f);
         f.Pic1_KeyDown(key::f12, 0);
     }},
    {"death",
     [](Frmhw& f) {
         toPlay(f);
         f.pelaajakuolema();
         f.advance(300);
     }},
    {"game over",
     [](Frmhw& f) {
         toPlay(f);
         f.gs.score = 37;
         f.Lblscore2.caption = " 37";
         f.Cmdquit_Click();
     }},
};

QString trimmed(const std::string& s) { return QString::fromStdString(s).trimmed(); }

class AccessibilityTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { testing::qtApp(); }
};

TEST_F(AccessibilityTest, TheWindowIsAWindowAndTheKeyTargetIsNamed) {
    GameWindow window(GameWindow::Clock::Manual, 61);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    QAccessibleInterface* w = QAccessible::queryAccessibleInterface(&window);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->role(), QAccessible::Window);
    EXPECT_EQ(w->text(QAccessible::Name), QStringLiteral("Spookwick"));
    QWidget* keyTarget = window.findChild<QWidget*>(QStringLiteral("Pic1"));
    ASSERT_NE(keyTarget, nullptr);
    EXPECT_EQ(QAccessible::queryAccessibleInterface(keyTarget)->text(QAccessible::Name),
              QStringLiteral("Maze"));
    auto* notice = window.findChild<SpokenText*>(QStringLiteral("Announcement"));
    ASSERT_NE(notice, nullptr);
    EXPECT_EQ(QAccessible::queryAccessibleInterface(notice)->role(), QAccessible::Notification);
    EXPECT_TRUE(notice->isHidden()) << "a notification before anything was said";
}

// In every moment each text is shown exactly while the board shows what it reads, and reads it:
// the figures with their names, as the board's label pairs give them ("Score: 37"), the messages
// as the board has them.
TEST_F(AccessibilityTest, EachTextReadsWhatTheBoardShowsWhileItShowsIt) {
    for (const Moment& m : kMoments) {
        SCOPED_TRACE(m.name);
        GameWindow window(GameWindow::Clock::Manual, 62);
        Frmhw& frm = window.model();
        m.reach(frm);
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        window.refresh();
        struct Read {
            const char* name;
            const Label* label;
            const Label* value;
        };
        const Read reads[] = {
            {"Score", &frm.Lblscore1, &frm.Lblscore2},  {"Lives", &frm.Lbllives1, &frm.Lbllives2},
            {"Hi-score", &frm.Lblhigh1, &frm.Lblhigh2}, {"Countdown", nullptr, &frm.Lblready},
            {"Pause", nullptr, &frm.Lblpause2},         {"Game over", nullptr, &frm.Lblgameover}};
        for (const Read& r : reads) {
            auto* text = window.findChild<SpokenText*>(QLatin1String(r.name));
            ASSERT_NE(text, nullptr) << r.name;
            EXPECT_EQ(text->isVisible(), r.value->visible) << r.name;
            if (!r.value->visible) continue;
            const QString expected =
                r.label == nullptr
                    ? trimmed(r.value->caption)
                    : trimmed(r.label->caption) + QLatin1Char(' ') + trimmed(r.value->caption);
            EXPECT_EQ(text->value(), expected) << r.name;
            QAccessibleInterface* a = QAccessible::queryAccessibleInterface(text);
            ASSERT_NE(a, nullptr);
            EXPECT_EQ(a->role(), QAccessible::StaticText);
            EXPECT_EQ(a->text(QAccessible::Name), QLatin1String(r.name));
            EXPECT_EQ(a->textInterface()->text(0, -1), expected) << r.name;
        }
        if (std::string(m.name) == "game over") {
            EXPECT_EQ(window.findChild<SpokenText*>(QStringLiteral("Score"))->value(),
                      QStringLiteral("Score: 37"));
            EXPECT_EQ(window.findChild<SpokenText*>(QStringLiteral("Hi-score"))->value(),
                      QStringLiteral("Hi-Score: 37"));
        }
    }
}

}  // namespace
}  // namespace spookwick
