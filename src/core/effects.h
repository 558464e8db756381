#pragma once
// The table of effects: what each object does to each monster, one row per object 1..9, one column
// per monster 1..4. The movers carry out rows 1..7 when they touch a monster (encounters/), the
// Energy Drink's row is the boy's doubled step, the Spot light's row is what its beams do to a
// monster under them (maze/roaming.cpp). The legend (layout/layout.cpp) shows the table as digits.

#include <array>
#include <cstdint>

namespace spookwick {

// Numbered as the legend's key numbers them: "1 = Kills" .. "6 = No any action".
enum class Effect : std::uint8_t {
    Kill = 1,
    KillWhenWeak = 2,
    Slow = 3,
    Weaken = 4,
    Faster = 5,
    None = 6
};

inline constexpr int kObjects = 9;
inline constexpr int kMoverObjects = 7;  // objects 1..7 send a mover
inline constexpr int kDog = 7, kEnergyDrink = 8, kSpotLight = 9;

namespace effects_detail {
using E = Effect;
// clang-format off
inline constexpr std::array<std::array<Effect, 4>, kObjects> kTable{{
    {E::Kill,         E::Kill,         E::KillWhenWeak, E::Weaken},        // Gun
    {E::Kill,         E::Kill,         E::None,         E::None},          // Knife
    {E::Kill,         E::Slow,         E::Weaken,       E::Weaken},        // Candle
    {E::KillWhenWeak, E::Weaken,       E::Weaken,       E::KillWhenWeak},  // Flash light
    {E::Kill,         E::KillWhenWeak, E::None,         E::None},          // Fan
    {E::Weaken,       E::Slow,         E::Slow,         E::Slow},          // Candy Bowl
    {E::Slow,         E::Weaken,       E::Kill,         E::None},          // Dog
    {E::Faster,       E::Faster,       E::Faster,       E::Faster},        // Energy Drink: the boy
    {E::Slow,         E::None,         E::Weaken,       E::Kill},          // Spot light's beams
}};
// clang-format on
}  // namespace effects_detail
inline constexpr const std::array<std::array<Effect, 4>, kObjects>& kEffects =
    effects_detail::kTable;

// The effects of object `object` (1..9) on monster `monster` (1..4).
constexpr Effect effectOf(int object, int monster) {
    return kEffects[static_cast<std::size_t>(object - 1)][static_cast<std::size_t>(monster - 1)];
}

namespace effects_detail {
// Only the Energy Drink acts on the boy, and it acts on nothing else.
constexpr bool fasterOnlyForTheDrink() {
    for (int object = 1; object <= kObjects; ++object)
        for (int monster = 1; monster <= 4; ++monster)
            if ((effectOf(object, monster) == Effect::Faster) != (object == kEnergyDrink))
                return false;
    return true;
}
}  // namespace effects_detail
static_assert(effects_detail::fasterOnlyForTheDrink());

// Two sprites touch when their corners are less than 360 twips apart both ways.
constexpr bool touches(int ax, int ay, int bx, int by) {
    return ax - 360 < bx && ax + 360 > bx && ay - 360 < by && ay + 360 > by;
}

}  // namespace spookwick
