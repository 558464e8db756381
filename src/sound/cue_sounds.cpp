#include "sound/cue_sounds.h"

namespace spookwick {

namespace {

using V = Voice;

// Volume 1 is full scale; cues stay at 0.3 or below, so that three at once still fit before the
// mixer's limiter has to bend them. Envelope times in ms: attack, decay (0 holds), release.
// Notes: "pitch/ms", "A>B/ms" glides, "-/ms" rests (sound/synth.h).
// clang-format off
constexpr std::array<SoundSpec, kSoundCount> kTable{{
    // name             voice        vol   att dec rel  notes
    {"count3",          V::Square,   0.20f, 3,  0, 40, "A4/180"},
    {"count2",          V::Square,   0.20f, 3,  0, 40, "A4/180"},
    {"count1",          V::Square,   0.20f, 3,  0, 40, "A4/180"},
    {"go",              V::Square,   0.22f, 3,  0, 80, "A5/360"},
    {"candy",           V::Triangle, 0.28f, 2, 20, 12, "E6/45"},
    {"offer",           V::Pulse,    0.14f, 2,  0, 15, "C6/50 E6/50 G6/90"},
    {"take-mover",      V::Square,   0.16f, 3,  0, 30, "C5>C6/140"},
    {"take-energy",     V::Pulse,    0.16f, 2,  0, 20, "G5/50 C6/50 E6/50 G6/120"},
    {"take-spotlight",  V::Triangle, 0.30f, 2,  0, 30, "C6/60 G6/60 C7/160"},
    {"object-tick",     V::Square,   0.12f, 1, 12,  6, "C7/40"},
    {"object-end",      V::Triangle, 0.28f, 2,  0, 40, "G5/80 C5/160"},
    {"monster-out",     V::Pulse,    0.12f, 4,  0, 30, "D4>A4/160"},
    {"monster-weak",    V::Triangle, 0.28f, 3,  0, 50, "A5>A4/220"},
    {"kill-balloon",    V::Square,   0.18f, 2,  0, 40, "E5/50 E6/120"},
    {"kill-pumpkin",    V::Square,   0.18f, 2,  0, 40, "G5/50 G6/120"},
    {"kill-skull",      V::Square,   0.18f, 2,  0, 40, "B5/50 B6/120"},
    {"kill-ghost",      V::Square,   0.18f, 2,  0, 40, "D6/50 D7/120"},
    {"caught",          V::Square,   0.18f, 3,  0, 40, "B5/180 F#5/180 D5/180 B4>B3/600"},
    {"respawn",         V::Triangle, 0.28f, 2,  0, 30, "C5/60 E5/60 G5/60 C6/140"},
    {"game-over",       V::Square,   0.18f, 3,  0, 80, "G4/260 E4/260 C4>C3/700"},
    {"hi-score",        V::Pulse,    0.18f, 2,  0, 40, "C5/100 E5/100 G5/100 C6/200 G5/100 C6/450"},
    {"pause",           V::Noise,    0.16f, 1,  8,  4, "A7/30"},
    {"resume",          V::Noise,    0.16f, 1,  8,  4, "E7/30"},
    {"candy, 2nd",      V::Triangle, 0.28f, 2, 20, 12, "B5/45"},
}};
// clang-format on

}  // namespace

const std::array<SoundSpec, kSoundCount>& soundTable() { return kTable; }

SoundBank buildSoundBank(int rate) {
    SoundBank bank;
    for (int i = 0; i < kSoundCount; ++i) bank.sounds[i] = synthesise(kTable[i], rate);
    return bank;
}

CueSound CueSoundPicker::pick(Cue cue) {
    CueSound s{static_cast<int>(cue), 0, cue == Cue::Pause};
    if (cue == Cue::Candy) {
        if (otherFoot_) s.sound = kCandyAlternate;
        otherFoot_ = !otherFoot_;
        s.group = kCandyGroup;
    }
    if (cue == Cue::ObjectTick) s.group = kTickGroup;
    return s;
}

}  // namespace spookwick
