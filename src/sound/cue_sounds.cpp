/*
 * Describes each sound as a row of constants, synthesises the rows into a bank of samples, and
 * chooses which sample a cue plays. One number ties these together: a cue's value is its row in
 * the table, its place in the bank and the sound that pick() returns. The extra last row is the
 * second candy blip, which no cue names directly. The bank has to be built before a picked number
 * can be played from it.
 */
#include "sound/cue_sounds.h"

#include <string_view>

namespace spookwick {

namespace {

using V = Voice;

// Volume 1 is full scale; cues stay at 0.3 or below, so that three at once still fit before the
// mixer's limiter has to bend them. Envelope times in ms: attack, decay (0 holds), release.
// Notes: "pitch/ms", "A>B/ms" glides, "-/ms" rests (sound/synth.h). A row takes its cue's name.
constexpr SoundSpec row(Cue cue, Voice voice, float volume, int attackMs, int decayMs,
                        int releaseMs, const char* notes) {
    // The name is looked up from the cue and not typed in the row, which is what lets
    // rowsInCueOrder tell which cue a row was written for.
    return {kCueNames[static_cast<std::size_t>(cue)],
            voice,
            volume,
            attackMs,
            decayMs,
            releaseMs,
            notes};
}

// clang-format off
constexpr std::array<SoundSpec, kSoundCount> kTable{{
    // cue                 voice        vol   att dec rel  notes
    row(Cue::Count3,       V::Square,   0.20f, 3,  0, 40, "A4/180"),
    row(Cue::Count2,       V::Square,   0.20f, 3,  0, 40, "A4/180"),
    row(Cue::Count1,       V::Square,   0.20f, 3,  0, 40, "A4/180"),
    row(Cue::Go,           V::Square,   0.22f, 3,  0, 80, "A5/360"),
    row(Cue::Candy,        V::Triangle, 0.28f, 2, 20, 12, "E6/45"),
    row(Cue::Offer,        V::Pulse,    0.14f, 2,  0, 15, "C6/50 E6/50 G6/90"),
    row(Cue::TakeMover,    V::Square,   0.16f, 3,  0, 30, "C5>C6/140"),
    row(Cue::TakeEnergy,   V::Pulse,    0.16f, 2,  0, 20, "G5/50 C6/50 E6/50 G6/120"),
    row(Cue::TakeSpotlight,V::Triangle, 0.30f, 2,  0, 30, "C6/60 G6/60 C7/160"),
    row(Cue::ObjectTick,   V::Square,   0.12f, 1, 12,  6, "C7/40"),
    row(Cue::ObjectEnd,    V::Triangle, 0.28f, 2,  0, 40, "G5/80 C5/160"),
    row(Cue::MonsterOut,   V::Pulse,    0.12f, 4,  0, 30, "D4>A4/160"),
    row(Cue::MonsterWeak,  V::Triangle, 0.28f, 3,  0, 50, "A5>A4/220"),
    row(Cue::KillBalloon,  V::Square,   0.18f, 2,  0, 40, "E5/50 E6/120"),
    row(Cue::KillPumpkin,  V::Square,   0.18f, 2,  0, 40, "G5/50 G6/120"),
    row(Cue::KillSkull,    V::Square,   0.18f, 2,  0, 40, "B5/50 B6/120"),
    row(Cue::KillGhost,    V::Square,   0.18f, 2,  0, 40, "D6/50 D7/120"),
    row(Cue::Caught,       V::Square,   0.18f, 3,  0, 40, "B5/180 F#5/180 D5/180 B4>B3/600"),
    row(Cue::Respawn,      V::Triangle, 0.28f, 2,  0, 30, "C5/60 E5/60 G5/60 C6/140"),
    row(Cue::GameOver,     V::Square,   0.18f, 3,  0, 80, "G4/260 E4/260 C4>C3/700"),
    row(Cue::HiScore,      V::Pulse,    0.18f, 2,  0, 40, "C5/100 E5/100 G5/100 C6/200 G5/100 C6/450"),
    row(Cue::Pause,        V::Noise,    0.16f, 1,  8,  4, "A7/30"),
    row(Cue::Resume,       V::Noise,    0.16f, 1,  8,  4, "E7/30"),
    {"candy, 2nd",         V::Triangle, 0.28f, 2, 20, 12, "B5/45"},
}};
// clang-format on

constexpr bool rowsInCueOrder() {
    // Stops at kCueCount, leaving out the second candy blip, which has no cue name. Were the Go
    // and Candy rows swapped, the names would differ at i = 3.
    for (int i = 0; i < kCueCount; ++i)
        if (std::string_view(kTable[i].name) != kCueNames[static_cast<std::size_t>(i)])
            return false;
    return true;
}
// A misplaced row stops the build; otherwise pick() would return the number of another cue's
// sound.
static_assert(rowsInCueOrder(), "one row per cue, in cue order");

}  // namespace

const std::array<SoundSpec, kSoundCount>& soundTable() { return kTable; }

SoundBank buildSoundBank(int rate) {
    SoundBank bank;
    // Sample i comes from row i, so picked numbers index the bank directly.
    for (int i = 0; i < kSoundCount; ++i) bank.sounds[i] = synthesise(kTable[i], rate);
    return bank;
}

// Call it once for each cue played, since a candy changes the state: the first gives its own row,
// the second kCandyAlternate, the third its own row again. Other cues in between leave the
// alternation as it is. Both blips share a group, so a new one cuts off the last.
CueSound CueSoundPicker::pick(Cue cue) {
    CueSound s{static_cast<int>(cue), 0, cue == Cue::Pause};
    if (cue == Cue::Candy) {
        if (otherFoot_) s.sound = kCandyAlternate;
        otherFoot_ = !otherFoot_;
        s.group = kCandyGroup;
    }
    // Cues other than candies and ticks keep group 0 and may overlap.
    if (cue == Cue::ObjectTick) s.group = kTickGroup;
    return s;
}

}  // namespace spookwick
