#pragma once
// The key codes the game knows. The arrows steer the boy and F12 pauses and resumes; the rest are
// the codes the front-ends give the keys that the game session acts on itself (the player's list
// of them is frontend/controls.h). Letters are their capitals' ASCII codes, digits theirs; a key
// a front-end cannot name is `other`. The model, both front-ends (the page reads them from its
// module) and the tests use these and no number of their own.

namespace spookwick::key {

inline constexpr int left = 37, up = 38, right = 39, down = 40;
inline constexpr int f12 = 123;
inline constexpr int other = 255;  // a key with no code of its own

inline constexpr int tab = 9, enter = 13, pause = 19, escape = 27, space = 32;
inline constexpr int f1 = 112, f11 = 122;
// The code of a Latin letter 'A'..'Z', whatever the keyboard's layout types on it.
constexpr int letter(char capital) { return capital; }

// The shift state handed with a key: any sum of these.
inline constexpr int shiftKey = 1, ctrlKey = 2, altKey = 4;

}  // namespace spookwick::key
