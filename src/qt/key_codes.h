#pragma once
// The game's key codes for the keys Qt reports.

namespace spookwick {

namespace key {
inline constexpr int left = 37, up = 38, right = 39, down = 40, f12 = 123;
inline constexpr int other = 255;  // a key with no code of its own
}  // namespace key

// The game's code (1..255) for a Qt::Key value: arrows 37..40, F1..F12 112..123, letters 65..90,
// digits 48..57, the usual control and punctuation keys their own codes. A key typed as a
// punctuation character never takes the code of an arrow key.
int gameKeyCode(int qtKey);

// The game's shift state: 1 Shift, 2 Ctrl, 4 Alt.
constexpr int gameShiftState(bool shift, bool control, bool alt) {
    return (shift ? 1 : 0) | (control ? 2 : 0) | (alt ? 4 : 0);
}

}  // namespace spookwick
