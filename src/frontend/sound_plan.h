#pragma once
// The page's sounds, planned by the mixing rules (sound/voice_rules.h) that the desktop's mixer
// applies to its samples: which sound starts, which fades and over how long, as orders the page's
// Web Audio nodes carry out. The plan follows each voice by the real clock of the events (a sound
// of n samples at the output's rate ends n / rate seconds after it started, a fade after its
// frames), so a rule changed in voice_rules.h is heard alike on both front-ends.

#include <array>
#include <cstdint>
#include <vector>

#include "sound/cue_sounds.h"
#include "sound/voice_rules.h"

namespace spookwick {

struct SoundOrder {
    enum class Kind : std::int32_t { Start = 1, Fade = 2 };
    Kind kind = Kind::Start;
    std::int32_t voice = 0;   // the voice's id, the same in its start and its fades
    std::int32_t sound = 0;   // Start: the sound of the bank to play
    std::int32_t frames = 0;  // Fade: samples at the output's rate until silence
};

class SoundPlan {
public:
    // The lengths in samples of the bank's sounds at `rate`; until given, nothing is planned.
    void setSounds(std::vector<std::int32_t> lengths, int rate);
    bool ready() const { return rate_ > 0; }

    // The sounds of one event, at real ms `now`.
    void play(const std::vector<CueSound>& sounds, std::int64_t now,
              std::vector<SoundOrder>& orders);
    // Everything that plays fades out.
    void stopAll(std::int64_t now, std::vector<SoundOrder>& orders);
    int playing(std::int64_t now);

private:
    struct Voice {
        VoiceState state;
        std::int32_t id = 0;
        double endsAt = 0;  // real ms
    };
    void retire(std::int64_t now);
    void faded(Voice& v, std::int64_t now, std::vector<SoundOrder>& orders);

    std::array<Voice, VoiceRules::kVoices> voices_{};
    int count_ = 0;
    std::uint64_t serial_ = 0;
    std::vector<std::int32_t> lengths_;
    int rate_ = 0;
};

}  // namespace spookwick
