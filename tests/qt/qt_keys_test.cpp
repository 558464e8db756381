// The game's key codes for the keys Qt reports.

#include <gtest/gtest.h>

#include <QtCore/qnamespace.h>

#include <map>

#include <QKeyEvent>

#include "frontend/controls.h"
#include "qt/qt_keys.h"
#include "qt_app.h"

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
    const int arrowsAndF12[] = {key::left, key::up, key::right, key::down, key::f12};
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

// A Latin letter is itself whatever its key's place; a letter of another script is the Latin letter
// of its place: a Latin native virtual key first, else the xkb key code of a US keyboard. Keys
// that are no letter never become one.
TEST(KeyCodes, LatinLetterOfAKeyWhateverTheLayout) {
    struct Case {
        const char* what;
        int qt;
        std::uint32_t scanCode, virtualKey;
        int letter;
    };
    const Case cases[] = {
        {"S", Qt::Key_S, 39, 's', 'S'},
        {"Q typed where A sits (AZERTY)", Qt::Key_Q, 38, 'q', 'Q'},
        {"Cyrillic at S", 0x042B, 39, 0x06F9, 'S'},
        {"Cyrillic at Q", 0x0419, 24, 0x06EA, 'Q'},
        {"Cyrillic at P", 0x0417, 33, 0x06DA, 'P'},
        {"Cyrillic at N", 0x0422, 57, 0x06D4, 'N'},
        {"Cyrillic at M", 0x042C, 58, 0x06D8, 'M'},
        {"Cyrillic at L", 0x0414, 46, 0x06E4, 'L'},
        {"Cyrillic with a Latin virtual key", 0x042B, 0, 'S', 'S'},
        {"Cyrillic with a lower-case Latin keysym", 0x042B, 0, 's', 'S'},
        {"Cyrillic beside the letter rows", 0x0425, 34, 0x06E8, 0},
        {"Cyrillic below the first row", 0x0401, 23, 0x06B3, 0},
        {"Greek at S", 0x03A3, 39, 0x07F2, 'S'},
        {"a digit", Qt::Key_1, 10, '1', 0},
        {"F11 on a key code of the letter rows", Qt::Key_F11, 39, 0xFFC8, 0},
        {"Tab", Qt::Key_Tab, 23, 0xFF09, 0},
        {"unknown", Qt::Key_unknown, 39, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(latinLetter(c.qt, c.scanCode, c.virtualKey), c.letter);
    }
}

// Every binding of the list of controls, as Qt reports the key, reaches the session as the key
// the policy acts on: the same code, the shift state and the repeat.
TEST(KeyCodes, EveryControlReachesTheSessionAsItsKey) {
    testing::qtApp();  // a key event needs the application's keyboard
    const std::map<int, int> qtKeyOf = {
        {key::left, Qt::Key_Left}, {key::up, Qt::Key_Up},   {key::right, Qt::Key_Right},
        {key::down, Qt::Key_Down}, {key::f12, Qt::Key_F12}, {key::pause, Qt::Key_Pause},
        {key::f1, Qt::Key_F1},     {key::f11, Qt::Key_F11},
    };
    int checked = 0;
    for (const Control& c : kControls) {
        for (const KeyBinding& b : c.bindings) {
            if (b.code == 0) continue;
            const bool letter = b.code >= 'A' && b.code <= 'Z';
            const int qtKey = letter ? Qt::Key_A + (b.code - 'A') : qtKeyOf.at(b.code);
            const Qt::KeyboardModifiers m = b.mods == Mods::Alt ? Qt::AltModifier : Qt::NoModifier;
            for (bool repeat : {false, true}) {
                const QKeyEvent e(QEvent::KeyPress, qtKey, m, QString(), repeat);
                const KeyPress k = keyPressOf(e);
                EXPECT_EQ(k.code, b.code) << c.keys;
                EXPECT_EQ(k.shift, b.mods == Mods::Alt ? key::altKey : 0) << c.keys;
                EXPECT_EQ(k.repeat, repeat) << c.keys;
                EXPECT_EQ(controlFor(k.code, k.shift), &c) << c.keys;
            }
            ++checked;
        }
    }
    EXPECT_GT(checked, 0);
}

}  // namespace
}  // namespace spookwick
