#pragma once
// The registry of the window's display objects: every sprite, label, line, button and the key
// target of Frmhw, once, with its name, its member, whether the game ever changes it after the
// layout, and for sprites the picture it is loaded with and what it covers. The layout loads the
// pictures by it, the display diff splits the window by it, and the state hash and the tests walk
// it, so a new display object is added here and nowhere else.
//
// The order is a contract. Within each kind the changing objects stand in the order the state hash
// has always taken them (recorded replays hold those hashes), and the sprites stand in the order
// their pictures are loaded (which numbers the picture handles). Paint order is the depth column.

#include <array>
#include <cstddef>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>

#include "core/frmhw.h"
#include "core/registry.h"

namespace spookwick {

// Fixed objects (walls, banner, legend) are never touched by a rule of the game, so a view may
// paint them once; changing ones are compared after every event.
enum class Change : bool { Fixed, Changing };

template <typename Member>
struct DisplayEntry {
    std::string_view name;
    Member Frmhw::*member;
    Change change;
    Art art = Art::None;  // sprites: the picture the layout loads for each of them
    int depth = 0;        // sprites: a deeper sprite is painted over a shallower one
};
template <typename Member>
DisplayEntry(std::string_view, Member Frmhw::*, Change, Art, int) -> DisplayEntry<Member>;
template <typename Member>
DisplayEntry(std::string_view, Member Frmhw::*, Change) -> DisplayEntry<Member>;

// What a member holds one or many of: Sprite for both `Sprite` and `std::array<Sprite, 258>`.
template <typename Member>
struct DisplayItemOf {
    using type = Member;
};
template <typename T, std::size_t N>
struct DisplayItemOf<std::array<T, N>> {
    using type = T;
};
template <typename Member>
using DisplayItem = typename DisplayItemOf<std::remove_cv_t<Member>>::type;

// How deep each changing sprite lies: candies under everything, the boy over everything.
namespace depth {
inline constexpr int candy = 0, furniture = 1, monster = 2, mover = 3, boy = 4;
}

#define SPOOKWICK_FIXED(m) \
    DisplayEntry { #m, &Frmhw::m, Change::Fixed }
#define SPOOKWICK_CHANGING(m) \
    DisplayEntry { #m, &Frmhw::m, Change::Changing }
#define SPOOKWICK_PICTURE(m, change, art, deep) \
    DisplayEntry { #m, &Frmhw::m, Change::change, Art::art, deep }
// clang-format off
inline constexpr std::tuple kDisplayObjects{
    // Sprites: the hidden picture holders, then the legend's pictures, then the maze.
    SPOOKWICK_PICTURE(Imgpelaaja1, Fixed, Pelaaja1, 0),
    SPOOKWICK_PICTURE(Imgpelaaja2, Fixed, Pelaaja2, 0),
    SPOOKWICK_PICTURE(Imgpelaaja3, Fixed, Pelaaja3, 0),
    SPOOKWICK_PICTURE(Imgpelaaja4, Fixed, Pelaaja4, 0),
    SPOOKWICK_PICTURE(Imgpallo2, Fixed, Pallo2, 0),
    SPOOKWICK_PICTURE(Imgpallo3, Fixed, Pallo3, 0),
    SPOOKWICK_PICTURE(Imgkurp2, Fixed, Kurp2, 0),
    SPOOKWICK_PICTURE(Imgkurp3, Fixed, Kurp3, 0),
    SPOOKWICK_PICTURE(Imgpiraatti2, Fixed, Piraatti2, 0),
    SPOOKWICK_PICTURE(Imgpiraatti3, Fixed, Piraatti3, 0),
    SPOOKWICK_PICTURE(Imghaamu2, Fixed, Haamu2, 0),
    SPOOKWICK_PICTURE(Imghaamu3, Fixed, Haamu3, 0),
    SPOOKWICK_PICTURE(Imgkytkin1, Fixed, Kytkin1, 0),
    SPOOKWICK_PICTURE(Imgkytkin2, Fixed, Kytkin2, 0),
    SPOOKWICK_PICTURE(Imgpallo1, Fixed, Pallo1, 0),
    SPOOKWICK_PICTURE(Imgkurp1, Fixed, Kurp1, 0),
    SPOOKWICK_PICTURE(Imgpiraatti1, Fixed, Piraatti1, 0),
    SPOOKWICK_PICTURE(Imghaamu1, Fixed, Haamu1, 0),
    SPOOKWICK_PICTURE(Imgase, Fixed, Ase, 0),
    SPOOKWICK_PICTURE(Imgpuuk, Fixed, Puuk, 0),
    SPOOKWICK_PICTURE(Imgkynt, Fixed, Kynt, 0),
    SPOOKWICK_PICTURE(Imgtask, Fixed, Task, 0),
    SPOOKWICK_PICTURE(Imgtuul, Fixed, Tuul, 0),
    SPOOKWICK_PICTURE(Imgkark, Fixed, Kark, 0),
    SPOOKWICK_PICTURE(Imgkoir, Fixed, Koir, 0),
    SPOOKWICK_PICTURE(Imgener, Fixed, Ener, 0),
    SPOOKWICK_PICTURE(Imgplayer, Changing, Pelaaja1, depth::boy),
    SPOOKWICK_PICTURE(Imgvih1, Changing, Pallo1, depth::monster),
    SPOOKWICK_PICTURE(Imgvih2, Changing, Kurp1, depth::monster),
    SPOOKWICK_PICTURE(Imgvih3, Changing, Piraatti1, depth::monster),
    SPOOKWICK_PICTURE(Imgvih4, Changing, Haamu1, depth::monster),
    SPOOKWICK_PICTURE(Imgesine, Changing, Ener, depth::furniture),
    SPOOKWICK_PICTURE(Imgmover, Changing, Koir, depth::mover),
    SPOOKWICK_PICTURE(Imgcandy, Changing, Candy, depth::candy),
    SPOOKWICK_PICTURE(Imgkytkina, Changing, Kytkin1, depth::furniture),
    SPOOKWICK_PICTURE(Imgkytkinb, Changing, Kytkin1, depth::furniture),
    // Labels.
    SPOOKWICK_FIXED(Lblver),
    SPOOKWICK_CHANGING(Lblready),
    SPOOKWICK_CHANGING(Lblgameover),
    SPOOKWICK_CHANGING(Lblscore1),
    SPOOKWICK_CHANGING(Lblscore2),
    SPOOKWICK_CHANGING(Lbllives1),
    SPOOKWICK_CHANGING(Lbllives2),
    SPOOKWICK_CHANGING(Lblhigh1),
    SPOOKWICK_CHANGING(Lblhigh2),
    SPOOKWICK_CHANGING(Lblpause),
    SPOOKWICK_CHANGING(Lblpause2),
    SPOOKWICK_FIXED(Lblobjects),
    SPOOKWICK_FIXED(Lblots),
    SPOOKWICK_FIXED(Lblnum1),
    SPOOKWICK_FIXED(Lbltaul1),
    SPOOKWICK_FIXED(Lbltaul2),
    SPOOKWICK_FIXED(Lbltaul3),
    SPOOKWICK_FIXED(Lbltaul4),
    SPOOKWICK_FIXED(Lbltaul5),
    SPOOKWICK_FIXED(Lbltaul6),
    // Lines: walls, banner and legend grid; beams; the legend's Spot light; weak markers; bars.
    SPOOKWICK_FIXED(Line1),
    SPOOKWICK_CHANGING(Line2),
    SPOOKWICK_FIXED(Line3),
    SPOOKWICK_CHANGING(Line5),
    SPOOKWICK_CHANGING(Linetime),
    // Buttons and the key target.
    SPOOKWICK_CHANGING(Cmdstart),
    SPOOKWICK_CHANGING(Cmdquit),
    SPOOKWICK_CHANGING(Cmdnew),
    SPOOKWICK_CHANGING(Pic1),
};
// clang-format on
#undef SPOOKWICK_FIXED
#undef SPOOKWICK_CHANGING
#undef SPOOKWICK_PICTURE

// Calls f(entry) for every entry, in registry order.
template <typename F>
constexpr void forEachDisplayEntry(F&& f) {
    forEachEntry(kDisplayObjects, f);
}

// Calls f(item) for the one object or for each object of an indexed group.
template <typename Member, typename F>
void forEachItem(Member& objects, F&& f) {
    if constexpr (std::is_same_v<std::remove_cv_t<Member>, DisplayItem<Member>>) {
        f(objects);
    } else {
        for (auto& item : objects) f(item);
    }
}

namespace display_registry {

template <typename Item>
constexpr std::size_t countItems() {
    std::size_t n = 0;
    forEachDisplayEntry([&](const auto& e) {
        using Member = std::remove_reference_t<decltype(std::declval<Frmhw&>().*e.member)>;
        if constexpr (std::is_same_v<DisplayItem<Member>, Item>) n += sizeof(Member) / sizeof(Item);
    });
    return n;
}

}  // namespace display_registry

// The window as it is laid out has this many display objects of each kind. A test
// (tests/display_objects_test.cpp) checks that the entries cover every display member of Frmhw,
// so one declared there but not entered here is found.
static_assert(display_registry::countItems<Sprite>() == 26 + 7 + 258 + 2);
static_assert(display_registry::countItems<Label>() == 12 + 9 + 36 + 6);
static_assert(display_registry::countItems<Line>() == 149 + 12 + 3 + 4 + 9);
static_assert(display_registry::countItems<Button>() == 3);
static_assert(display_registry::countItems<KeyTarget>() == 1);
static_assert(eachEntryOnce(kDisplayObjects), "every display object entered once");

}  // namespace spookwick
