#pragma once
// The key codes the game knows: the arrows steer the boy and F12 pauses and resumes. Every other key
// is some other code; a front-end that cannot name a key gives it `other`. The model, both
// front-ends (the page reads them from its module) and the tests use these and no number of their own.

namespace spookwick::key {

inline constexpr int left = 37, up = 38, right = 39, down = 40;
inline constexpr int f12 = 123;
inline constexpr int other = 255;  // a key with no code of its own

}  // namespace spookwick::key
