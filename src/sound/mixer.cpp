/*
 * Keeps the playing sounds packed at the front of a fixed array and adds them up in floats, so a
 * sum beyond 16 bits survives until softLimit bends it back. Stopping all only sets fade counters;
 * mix counts them down and frees each voice that ends.
 */
#include "sound/mixer.h"

#include <algorithm>
#include <cmath>

namespace spookwick {

float softLimit(float x) {
    constexpr float kKnee = 0.6f;
    constexpr float kRoom = 0.999f - kKnee;
    const float a = std::abs(x);
    if (a <= kKnee) return x;
    // The slope is 1 at the knee, so the curve joins the straight part without a corner; an input
    // of 1.0 gives about 0.904.
    const float bent = kKnee + kRoom * std::tanh((a - kKnee) / kRoom);
    return x < 0 ? -bent : bent;
}

void Mixer::start(const std::vector<std::int16_t>& samples, int group) {
    if (samples.empty()) return;
    // Admission needs count_ below kVoices, which keeps the store below inside the array.
    if (!admitSound(voices_.data(), count_, group, [](Playing&) {})) return;
    voices_[count_++] = Playing{&samples, 0, VoiceState{group, 0, ++serial_}};
}

void Mixer::stopAll() {
    fadeAllSounds(voices_.data(), count_, [](Playing&) {});
}

void Mixer::clear() { count_ = 0; }

void Mixer::mix(std::int16_t* out, int frames) {
    if (frames <= 0) return;
    if (count_ == 0) {
        std::fill(out, out + frames, std::int16_t{0});
        return;
    }
    sum_.assign(static_cast<std::size_t>(frames), 0.0f);
    for (int v = 0; v < count_;) {
        Playing& p = voices_[v];
        const std::vector<std::int16_t>& s = *p.samples;
        int i = 0;
        for (; i < frames && p.pos < s.size(); ++i, ++p.pos) {
            int& fade = p.state.fade;
            if (fade == 0) {
                sum_[i] += s[p.pos];
                continue;
            }
            sum_[i] += s[p.pos] * (static_cast<float>(fade) / kFadeFrames);
            if (--fade == 0) {
                p.pos = s.size();  // faded to silence: done
                break;
            }
        }
        if (p.pos >= s.size()) {
            // v stays put, so the voice moved here is still mixed into this block.
            voices_[v] = voices_[--count_];  // done; the last voice takes its place
        } else {
            ++v;
        }
    }
    for (int i = 0; i < frames; ++i) {
        out[i] = static_cast<std::int16_t>(std::lround(softLimit(sum_[i] / 32767.0f) * 32767.0f));
    }
}

}  // namespace spookwick
