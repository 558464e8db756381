#pragma once
// Mixes the sounds that are playing into one stream of 16-bit mono samples. Overlapping sounds add
// up; a soft limiter bends the sum down before it could reach full scale, so nothing clips. A
// sound cut short (a candy blip replaced by the next, everything at a pause or a mute) fades out
// over a few milliseconds instead of stopping dead, which would click.

#include <array>
#include <cstdint>
#include <vector>

namespace spookwick {

class Mixer {
public:
    static constexpr int kVoices = 8;
    static constexpr int kFadeFrames = 160;  // a cut sound fades out over this many samples

    // Starts `samples` (which must outlive its playing). A sound of the same non-zero `group`
    // still playing fades out; with every voice busy, the oldest sound fades out.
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
        int group = 0;
        int fade = 0;  // samples left of a fade-out, or 0 while playing on
        std::uint64_t serial = 0;
    };
    void fadeOut(Playing& p);

    std::array<Playing, kVoices> voices_{};
    int count_ = 0;
    std::uint64_t serial_ = 0;
    std::vector<float> sum_;
};

// The limiter: the identity up to 60 % of full scale, then a curve that approaches but never
// reaches full scale. Input and output in units of full scale.
float softLimit(float x);

}  // namespace spookwick
