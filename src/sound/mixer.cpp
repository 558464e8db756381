/*
 * Adds the playing sounds into a float buffer and bends the total into 16-bit range. start fills
 * the first count_ slots of voices_, and mix moves them on, applies their fades and drops the
 * finished ones. Nothing here locks, so calls from different threads must not overlap.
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
    // Full scale, 1.0, comes out near 0.90. The curve leaves the knee with slope 1, so there is no
    // corner to hear.
    const float bent = kKnee + kRoom * std::tanh((a - kKnee) / kRoom);
    return x < 0 ? -bent : bent;
}

void Mixer::fadeOut(Playing& p) {
    // A fade already running is not restarted, or repeated stops would keep the sound alive.
    if (p.fade == 0) p.fade = kFadeFrames;
}

void Mixer::start(const std::vector<std::int16_t>& samples, int group) {
    if (samples.empty()) return;
    if (group != 0) {
        for (int i = 0; i < count_; ++i) {
            if (voices_[i].group == group) fadeOut(voices_[i]);
        }
    }
    if (count_ == kVoices) {
        // Every voice is busy: the oldest sound that still plays on starts a short fade to make
        // room, and the newcomer is dropped; only a flood of cues gets here.
        Playing* oldest = nullptr;
        for (int i = 0; i < count_; ++i) {
            Playing& p = voices_[i];
            // Age comes from serial, since mix reorders the slots.
            if (p.fade == 0 && (!oldest || p.serial < oldest->serial)) oldest = &p;
        }
        if (oldest) oldest->fade = kFadeFrames / 4;
        return;
    }
    voices_[count_++] = Playing{&samples, 0, group, 0, ++serial_};
}

void Mixer::stopAll() {
    for (int i = 0; i < count_; ++i) fadeOut(voices_[i]);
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
            if (p.fade == 0) {
                sum_[i] += s[p.pos];
                continue;
            }
            sum_[i] += s[p.pos] * (static_cast<float>(p.fade) / kFadeFrames);
            if (--p.fade == 0) {
                p.pos = s.size();  // faded to silence: done
                break;
            }
        }
        if (p.pos >= s.size()) {
            // v stays put here, so the voice moved into this slot is mixed next and not skipped.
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
