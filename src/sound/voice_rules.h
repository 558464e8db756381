#pragma once
// Which sounds play at once, and which one gives way: the mixing rules, written once for both
// front-ends. The desktop's mixer (sound/mixer.h) applies them sample by sample; the game session
// applies them for the page (frontend/sound_plan.h), whose Web Audio nodes then only carry out
// what they decided.
//   - A sound of a non-zero group fades out the sound of that group that still plays: candy blips
//     and object ticks replace each other instead of piling up.
//   - At most kVoices sounds play at once. With every voice busy, the oldest sound that still
//     plays on (the first started, not already fading) starts a short fade to make room, and the
//     newcomer is dropped: only a flood of cues gets there.
//   - A cut sound fades out over kFadeFrames samples instead of stopping dead, which would click.

#include <cstdint>

namespace spookwick {

struct VoiceRules {
    static constexpr int kVoices = 8;
    static constexpr int kFadeFrames = 160;  // a cut sound fades out over this many samples
    static constexpr int kMakeRoomFrames = kFadeFrames / 4;  // the oldest sound's fade in a flood
};

// What the rules read and write of a sound that plays.
struct VoiceState {
    int group = 0;
    int fade = 0;              // samples left of a fade-out, or 0 while playing on
    std::uint64_t serial = 0;  // the order the sounds started in
};

// A newcomer of `group` asks for a voice among the `count` busy ones of `voices` (anything with a
// VoiceState `state`): fades out what the rules say, calling faded(voice) for each voice that
// starts a fade, and returns whether the newcomer may start.
template <class Voice, class Faded>
bool admitSound(Voice* voices, int count, int group, Faded&& faded) {
    if (group != 0) {
        for (int i = 0; i < count; ++i) {
            VoiceState& v = voices[i].state;
            if (v.group == group && v.fade == 0) {
                v.fade = VoiceRules::kFadeFrames;
                faded(voices[i]);
            }
        }
    }
    if (count < VoiceRules::kVoices) return true;
    Voice* oldest = nullptr;
    for (int i = 0; i < count; ++i) {
        const VoiceState& v = voices[i].state;
        if (v.fade == 0 && (oldest == nullptr || v.serial < oldest->state.serial)) {
            oldest = &voices[i];
        }
    }
    if (oldest != nullptr) {
        oldest->state.fade = VoiceRules::kMakeRoomFrames;
        faded(*oldest);
    }
    return false;
}

// Every sound that plays on fades out (a pause, the sound switched off).
template <class Voice, class Faded>
void fadeAllSounds(Voice* voices, int count, Faded&& faded) {
    for (int i = 0; i < count; ++i) {
        VoiceState& v = voices[i].state;
        if (v.fade == 0) {
            v.fade = VoiceRules::kFadeFrames;
            faded(voices[i]);
        }
    }
}

}  // namespace spookwick
