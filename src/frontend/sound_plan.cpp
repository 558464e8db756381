/*
 * Turns cues into start and fade orders while tracking by the clock which voices still sound.
 * Ended voices are dropped first, then the shared voice rules choose what fades, and each fade
 * comes back through a callback that shortens the voice and records the order. Without a positive
 * rate, play and stopAll do nothing.
 */
#include "frontend/sound_plan.h"

#include <algorithm>
#include <utility>

namespace spookwick {

void SoundPlan::setSounds(std::vector<std::int32_t> lengths, int rate) {
    lengths_ = std::move(lengths);
    rate_ = rate;
    count_ = 0;
}

void SoundPlan::retire(std::int64_t now) {
    // The index stays put after a removal, because the voice moved into the slot has yet to be
    // checked.
    for (int v = 0; v < count_;) {
        if (voices_[v].endsAt <= static_cast<double>(now)) {
            voices_[v] = voices_[--count_];  // done; the last voice takes its place, as the mixer's
        } else {
            ++v;
        }
    }
}

int SoundPlan::playing(std::int64_t now) {
    retire(now);
    return count_;
}

void SoundPlan::faded(Voice& v, std::int64_t now, std::vector<SoundOrder>& orders) {
    const double ends = static_cast<double>(now) + 1000.0 * v.state.fade / rate_;
    // A fade may only bring the end nearer: 441 frames at a rate of 44100 give 10 ms, but a voice
    // with 4 ms left keeps its 4.
    v.endsAt = std::min(v.endsAt, ends);
    orders.push_back({SoundOrder::Kind::Fade, v.id, 0, v.state.fade});
}

void SoundPlan::play(const std::vector<CueSound>& sounds, std::int64_t now,
                     std::vector<SoundOrder>& orders) {
    if (!ready()) return;
    retire(now);
    auto fade = [&](Voice& v) { faded(v, now, orders); };
    for (const CueSound& s : sounds) {
        // Silencing precedes the check of the sound, so a cue without a playable sound still fades
        // the others.
        if (s.silenceFirst) fadeAllSounds(voices_.data(), count_, fade);
        if (s.sound < 0 || s.sound >= static_cast<int>(lengths_.size()) || lengths_[s.sound] <= 0) {
            continue;
        }
        if (!admitSound(voices_.data(), count_, s.group, fade)) continue;
        Voice& v = voices_[count_++];
        v.state = VoiceState{s.group, 0, ++serial_};
        v.id = static_cast<std::int32_t>(serial_ & 0x7fffffff);
        v.endsAt = static_cast<double>(now) + 1000.0 * lengths_[s.sound] / rate_;
        orders.push_back({SoundOrder::Kind::Start, v.id, s.sound, 0});
    }
}

void SoundPlan::stopAll(std::int64_t now, std::vector<SoundOrder>& orders) {
    if (!ready()) return;
    retire(now);
    fadeAllSounds(voices_.data(), count_, [&](Voice& v) { faded(v, now, orders); });
}

}  // namespace spookwick
