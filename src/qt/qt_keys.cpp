/*
 * Turns a Qt key event into the key press the game session takes. keyPressOf asks latinLetter
 * first and falls back on gameKeyCode when that gives 0, so a letter key of another script arrives
 * with a Latin letter's code instead of key::other. Both lookups test ranges of Qt codes before
 * they search a table, and neither keeps state between calls.
 */
#include "qt/qt_keys.h"

#include <QKeyEvent>
#include <QtCore/qnamespace.h>

#include <string_view>

namespace spookwick {

namespace {

// A row of the table that gameKeyCode searches from the top. Several Qt keys may share a game
// code, as Tab and Backtab share 9, but a second row for the same Qt key would not be reached.
struct KeyCode {
    int qt;
    int game;
};

// clang-format off
constexpr KeyCode kNamedKeys[] = {
    {Qt::Key_Backspace, 8},  {Qt::Key_Tab, 9},        {Qt::Key_Backtab, 9},
    {Qt::Key_Clear, 12},     {Qt::Key_Return, 13},    {Qt::Key_Enter, 13},
    {Qt::Key_Shift, 16},     {Qt::Key_Control, 17},   {Qt::Key_Alt, 18},
    {Qt::Key_AltGr, 18},     {Qt::Key_Pause, 19},     {Qt::Key_CapsLock, 20},
    {Qt::Key_Escape, 27},    {Qt::Key_Space, 32},     {Qt::Key_PageUp, 33},
    {Qt::Key_PageDown, 34},  {Qt::Key_End, 35},       {Qt::Key_Home, 36},
    {Qt::Key_Left, key::left}, {Qt::Key_Up, key::up}, {Qt::Key_Right, key::right},
    {Qt::Key_Down, key::down},      {Qt::Key_Print, 44},     {Qt::Key_Insert, 45},
    {Qt::Key_Delete, 46},    {Qt::Key_Help, 47},      {Qt::Key_Meta, 91},
    {Qt::Key_Super_L, 91},   {Qt::Key_Super_R, 92},   {Qt::Key_Menu, 93},
    {Qt::Key_NumLock, 144},  {Qt::Key_ScrollLock, 145},
    // Punctuation by the key that types it on a US keyboard.
    {Qt::Key_Semicolon, 186}, {Qt::Key_Colon, 186},     {Qt::Key_Equal, 187},
    {Qt::Key_Plus, 187},      {Qt::Key_Comma, 188},     {Qt::Key_Less, 188},
    {Qt::Key_Minus, 189},     {Qt::Key_Underscore, 189}, {Qt::Key_Period, 190},
    {Qt::Key_Greater, 190},   {Qt::Key_Slash, 191},     {Qt::Key_Question, 191},
    {Qt::Key_QuoteLeft, 192}, {Qt::Key_AsciiTilde, 192}, {Qt::Key_BracketLeft, 219},
    {Qt::Key_BraceLeft, 219}, {Qt::Key_Backslash, 220}, {Qt::Key_Bar, 220},
    {Qt::Key_BracketRight, 221}, {Qt::Key_BraceRight, 221}, {Qt::Key_Apostrophe, 222},
    {Qt::Key_QuoteDbl, 222},
    // Shifted digits type these; they keep the digit's code.
    {Qt::Key_Exclam, '1'},    {Qt::Key_At, '2'},        {Qt::Key_NumberSign, '3'},
    {Qt::Key_Dollar, '4'},    {Qt::Key_Percent, '5'},   {Qt::Key_AsciiCircum, '6'},
    {Qt::Key_Ampersand, '7'}, {Qt::Key_Asterisk, '8'},  {Qt::Key_ParenLeft, '9'},
    {Qt::Key_ParenRight, '0'},
};
// clang-format on

// The letters of a US keyboard's three rows, from the xkb key code of each row's first key.
struct LetterRow {
    std::uint32_t firstCode;
    const char* letters;
};
// The rows cover codes 24..33, 38..46 and 52..58. They do not overlap, so at most one row can
// match.
constexpr LetterRow kLetterRows[] = {{24, "QWERTYUIOP"}, {38, "ASDFGHJKL"}, {52, "ZXCVBNM"}};

bool isLatin(std::uint32_t c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

}  // namespace

int latinLetter(int qtKey, std::uint32_t nativeScanCode, std::uint32_t nativeVirtualKey) {
    if (qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z) return qtKey;
    // Qt gives a printable key of another script its Unicode point; special keys lie above.
    if (qtKey < 0x80 || qtKey >= Qt::Key_Escape) return 0;
    // The native key is tried before the key's place because it follows a Latin layout where there
    // is one. Clearing bit 0x20 makes ASCII upper case: 'q' (0x71) becomes 'Q' (0x51).
    if (isLatin(nativeVirtualKey)) return static_cast<int>(nativeVirtualKey & ~0x20u);
    // A Cyrillic letter on scan code 26 without a Latin native key gives index 26 - 24 = 2 in the
    // first row, 'E'.
    for (const LetterRow& row : kLetterRows) {
        const std::string_view letters(row.letters);
        if (nativeScanCode >= row.firstCode && nativeScanCode < row.firstCode + letters.size()) {
            return row.letters[nativeScanCode - row.firstCode];
        }
    }
    return 0;
}

int gameKeyCode(int qtKey) {
    if (qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z) return qtKey;  // Qt uses the ASCII codes
    if (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9) return qtKey;
    static_assert(key::f12 == 112 + 11, "F1 is 112, and the function keys follow in a row");
    // F12 gives 112 + 11 = 123; F13..F24 run on to 124..135, still below Num Lock's 144.
    if (qtKey >= Qt::Key_F1 && qtKey <= Qt::Key_F24) return 112 + (qtKey - Qt::Key_F1);
    for (const KeyCode& k : kNamedKeys) {
        if (k.qt == qtKey) return k.game;
    }
    // A key missing from the table still gets a nonzero code.
    return key::other;
}

KeyPress keyPressOf(const QKeyEvent& key) {
    const Qt::KeyboardModifiers m = key.modifiers();
    const int letter = latinLetter(key.key(), key.nativeScanCode(), key.nativeVirtualKey());
    return {letter != 0 ? letter : gameKeyCode(key.key()),
            gameShiftState(m & Qt::ShiftModifier, m & Qt::ControlModifier, m & Qt::AltModifier),
            key.isAutoRepeat()};
}

}  // namespace spookwick
