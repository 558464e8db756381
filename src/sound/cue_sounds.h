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

// Sounds of one group replace each other instead of piling up.
inline constexpr int kCandyGroup = 1;
inline constexpr int kTickGroup = 2;

// How a cue is played: which sound of the table, the group whose playing sound it replaces (0:
// none), and whether everything still playing fades out first (a pause is silent but for its
// click). The desktop window and the page both play cues through this.
struct CueSound {
    int sound = 0;
    int group = 0;
    bool silenceFirst = false;
};

class CueSoundPicker {
public:
    // The next cue's sound; eaten candies alternate between the two blips.
    CueSound pick(Cue cue);

private:
    bool otherFoot_ = false;
};

}  // namespace spookwick
