#pragma once
// Which cue sounds how: one row of the table in cue_sounds.cpp per cue, and the bank of samples
// made from the table once, when the sound starts up.

#include <array>
#include <cstdint>
#include <vector>

#include "sound/cues.h"
#include "sound/synth.h"

namespace spookwick {

// The table's rows in cue order, then the second candy blip: eaten candies alternate between two
// pitches, a walk through a row of them ticks like footsteps rather than buzzing on one note.
inline constexpr int kCandyAlternate = kCueCount;
inline constexpr int kSoundCount = kCueCount + 1;

const std::array<SoundSpec, kSoundCount>& soundTable();

struct SoundBank {
    std::array<std::vector<std::int16_t>, kSoundCount> sounds;
};

// Every sound of the table, synthesised; a few milliseconds of work.
SoundBank buildSoundBank(int rate = kSampleRate);

}  // namespace spookwick
