// The game's key codes for the keys Qt reports.

#include <gtest/gtest.h>

#include <QtCore/qnamespace.h>

#include "qt/key_codes.h"

namespace spookwick {
namespace {

TEST(KeyCodes, GameKeysLettersDigitsAndOthers) {
    struct Case {
        int qt;
        int code;
    };
    const Case cases[] = {
        {Qt::Key_Left, 37},  {Qt::Key_Up, 38},     {Qt::Key_Right, 39}, {Qt::Key_Down, 40},
        {Qt::Key_F12, 123},  {Qt::Key_F1, 112},    {Qt::Key_A, 65},     {Qt::Key_Z, 90},
        {Qt::Key_0, 48},     {Qt::Key_9, 57},      {Qt::Key_Space, 32}, {Qt::Key_Return, 13},
        {Qt::Key_Enter, 13}, {Qt::Key_Escape, 27}, {Qt::Key_Shift, 16}, {Qt::Key_Delete, 46},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.qt);
        EXPECT_EQ(gameKeyCode(c.qt), c.code);
    }
}

// Qt reports typed punctuation by its character: '%', '&', '\'' and '(' are 37..40 in ASCII and
// '{' is 123. None of them may steer the boy or pause, and no key gives a code outside 1..255.
TEST(KeyCodes, NoOtherKeyPosesAsAnArrowOrF12) {
    const int arrowsAndF12[] = {37, 38, 39, 40, 123};
    const int notGameKeys[] = {
        Qt::Key_Percent,   Qt::Key_Ampersand,  Qt::Key_Apostrophe, Qt::Key_ParenLeft,
        Qt::Key_BraceLeft, Qt::Key_Home,       Qt::Key_End,        Qt::Key_PageUp,
        Qt::Key_F11,       Qt::Key_Adiaeresis, Qt::Key_VolumeUp,   Qt::Key_unknown,
    };
    for (int qt : notGameKeys) {
        SCOPED_TRACE(qt);
        const int code = gameKeyCode(qt);
        EXPECT_GE(code, 1);
        EXPECT_LE(code, 255);
        for (int k : arrowsAndF12) EXPECT_NE(code, k);
    }
}

}  // namespace
}  // namespace spookwick
