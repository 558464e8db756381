#pragma once
// Mixes the sounds that are playing into one stream of 16-bit mono samples. Overlapping sounds add
// up; a soft limiter bends the sum down before it could reach full scale, so nothing clips. Which
// sounds play and which give way are the mixing rules of sound/voice_rules.h; a sound cut short
// (a candy blip replaced by the next, everything at a pause or a mute) fades out over a few
// milliseconds instead of stopping dead, which would click.

#include <array>
#include <cstdint>
#include <vector>

#include "sound/voice_rules.h"

namespace spookwick {

class Mixer {
public:
    static constexpr int kVoices = VoiceRules::kVoices;
    static constexpr int kFadeFrames = VoiceRules::kFadeFrames;

    // Starts `samples` (which must outlive its playing), as the mixing rules allow.
    void start(const std::vector<std::int16_t>& samples, int group = 0);
    void stopAll();  // every sound fades out
    void clear();    // every sound stops at once; for when nothing is being heard anyway
    bool idle() const { return count_ == 0; }
    int playing() const { return count_; }

    // Writes the next `frames` samples; silence once nothing plays.
    void mix(std::int16_t* out, int frames);

private:
    struct Playing {
        const std::vector<std::int16_t>* samples = nullptr;
        std::size_t pos = 0;
        VoiceState state;
    };

    std::array<Playing, kVoices> voices_{};
    int count_ = 0;
    std::uint64_t serial_ = 0;
    std::vector<float> sum_;
};

// The limiter: the identity up to 60 % of full scale, then a curve that approaches but never
// reaches full scale. Input and output in units of full scale.
float softLimit(float x);

}  // namespace spookwick
