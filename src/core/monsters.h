#pragma once
// What tells the four monsters apart: one row per monster, read by the routines that all four share.
// Their places in the pen are board data (board::kPenSpots), in the same order.

#include <array>

#include "core/frmhw.h"

namespace spookwick {

struct MonsterConstants {
    Sprite Frmhw::*sprite;
    Sprite Frmhw::*normal;  // also the legend's column picture
    Sprite Frmhw::*dying1;  // shown at the death
    Sprite Frmhw::*dying2;  // shown at the first step of the death
    Timer Frmhw::*deathTimer;
    int sideways;  // the walk out of the pen: +60 right, -60 left
    int points;    // for a kill
};

inline constexpr std::array<MonsterConstants, 4> kMonsters{{
    {&Frmhw::Imgvih1, &Frmhw::Imgpallo1, &Frmhw::Imgpallo2, &Frmhw::Imgpallo3, &Frmhw::Tmrkuolo1,
     60, 2},
    {&Frmhw::Imgvih2, &Frmhw::Imgkurp1, &Frmhw::Imgkurp2, &Frmhw::Imgkurp3, &Frmhw::Tmrkuolo2, 60,
     3},
    {&Frmhw::Imgvih3, &Frmhw::Imgpiraatti1, &Frmhw::Imgpiraatti2, &Frmhw::Imgpiraatti3,
     &Frmhw::Tmrkuolo3, -60, 4},
    {&Frmhw::Imgvih4, &Frmhw::Imghaamu1, &Frmhw::Imghaamu2, &Frmhw::Imghaamu3, &Frmhw::Tmrkuolo4,
     -60, 5},
}};

// The legend pictures of objects 1..8, which are also the pictures of the offer and the movers.
inline constexpr std::array<Sprite Frmhw::*, 8> kObjectPictures{
    &Frmhw::Imgase,  &Frmhw::Imgpuuk, &Frmhw::Imgkynt, &Frmhw::Imgtask,
    &Frmhw::Imgtuul, &Frmhw::Imgkark, &Frmhw::Imgkoir, &Frmhw::Imgener};

// Monster m's (0..3) roaming step by the score: monster 1 speeds up last, monster 4 is always fast.
constexpr std::int16_t ladderStep(int m, std::int32_t score) {
    switch (m) {
        case 0: return score > 800 ? 120 : score > 600 ? 60 : 30;
        case 1: return score > 400 ? 120 : 60;
        case 2: return score > 200 ? 120 : 60;
        default: return 120;
    }
}

}  // namespace spookwick
