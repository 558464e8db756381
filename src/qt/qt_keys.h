#pragma once
// The game's vocabulary for the keys Qt reports: a key's code, its Latin letter whatever the
// layout, its shift state, and the whole key press as the game session takes it.

#include <cstdint>

#include "frontend/session.h"
#include "vocab/key_codes.h"

class QKeyEvent;

namespace spookwick {

// The game's code (1..255) for a Qt::Key value: arrows 37..40, F1..F12 112..123, letters 65..90,
// digits 48..57, the usual control and punctuation keys their own codes. A key typed as a
// punctuation character never takes the code of an arrow key.
int gameKeyCode(int qtKey);

// The game's shift state: 1 Shift, 2 Ctrl, 4 Alt.
constexpr int gameShiftState(bool shift, bool control, bool alt) {
    return (shift ? 1 : 0) | (control ? 2 : 0) | (alt ? 4 : 0);
}

// The Latin letter 'A'..'Z' that the key stands for, whatever keyboard layout is active; 0 for a
// key that is no letter. A Latin letter is taken as Qt reports it, so an access key follows the
// letter printed on the key. For a letter of another script (Qt's code for it is its Unicode
// point), the key's place decides: its native virtual key where that is a Latin letter (a Windows
// virtual key, or the keysym of a Latin layout beside it), else the letter at that place on a US
// keyboard, by the xkb key code that X11 and Wayland report as the native scan code.
int latinLetter(int qtKey, std::uint32_t nativeScanCode, std::uint32_t nativeVirtualKey);

// A key press for the game session: its code (the Latin letter, so that M, P and the access keys
// sit where the keyboard prints them whatever the layout), its shift state and whether it repeats.
// Everything else about the key is the session's to decide.
KeyPress keyPressOf(const QKeyEvent& key);

}  // namespace spookwick
