#pragma once
// What each mover does to each monster it touches.

#include <array>

namespace spookwick {

enum class Effect { None, Kill, KillWhenWeak, Weaken, Slow };

// Objects 1..7 (rows) against monsters 1..4 (columns).
inline constexpr std::array<std::array<Effect, 4>, 7> kMoverEffects{{
    {Effect::Kill, Effect::Kill, Effect::KillWhenWeak, Effect::Weaken},          // Gun
    {Effect::Kill, Effect::Kill, Effect::None, Effect::None},                    // Knife
    {Effect::Kill, Effect::Slow, Effect::Weaken, Effect::Weaken},                // Candle
    {Effect::KillWhenWeak, Effect::Weaken, Effect::Weaken, Effect::KillWhenWeak},  // Flash light
    {Effect::Kill, Effect::KillWhenWeak, Effect::None, Effect::None},            // Fan
    {Effect::Weaken, Effect::Slow, Effect::Slow, Effect::Slow},                  // Candy Bowl
    {Effect::Slow, Effect::Weaken, Effect::Kill, Effect::None},                  // Dog
}};

// Two sprites touch when their corners are less than 360 twips apart both ways.
constexpr bool touches(int ax, int ay, int bx, int by) {
    return ax - 360 < bx && ax + 360 > bx && ay - 360 < by && ay + 360 > by;
}

}  // namespace spookwick
