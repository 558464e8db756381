// Encounters: the mover against the monsters first, then the boy against the monsters.

#include "core/effects.h"
#include "core/frmhw.h"
#include "core/monsters.h"

namespace spookwick {

// The mover's pass comes first so that a monster it kills, whose entalive is then 0, can no longer
// catch the boy in the same call.
void Frmhw::tormaykset() {
    if (Imgmover.visible) {
        for (int object = 1; object <= kMoverObjects; ++object) {
            // The mover's object is known here by its picture alone, so the pictures of objects
            // that send a mover must differ from each other.
            if (!(Imgmover.picture == (this->*kObjectPictures[object - 1]).picture)) continue;
            for (int m = 0; m < 4; ++m) {
                const Effect effect = effectOf(object, m + 1);
                const Sprite& monster = this->*kMonsters[m].sprite;
                if (effect == Effect::None || gs.entalive[m] != 1 ||
                    !touches(Imgmover.left, Imgmover.top, monster.left, monster.top))
                    continue;
                switch (effect) {
                    case Effect::Kill: monsterDeath(m); break;
                    case Effect::KillWhenWeak:
                        if (Line5[m].visible) monsterDeath(m);
                        break;
                    case Effect::Weaken: monsterWeaken(m); break;
                    case Effect::Slow: gs.slowtick[m] = 1; break;
                    case Effect::Faster:  // the Energy Drink's, which sends no mover
                    case Effect::None: break;
                }
            }
        }
    }
    // The first catch sets deathstep[4] to 1, which fails this test for the remaining monsters:
    // two monsters touching the boy at once cost him one life, not two.
    for (int m = 0; m < 4; ++m) {
        const Sprite& monster = this->*kMonsters[m].sprite;
        if (Imgplayer.picture == Imgpelaaja1.picture && gs.deathstep[4] == 0 &&
            gs.entalive[m] == 1 &&
            touches(Imgplayer.left, Imgplayer.top, monster.left, monster.top))
            pelaajakuolema();
    }
}

}  // namespace spookwick
