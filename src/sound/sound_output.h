#pragma once
// Where the cues' sounds go: the front-end's side of a sound output. The desktop's PulseAudio
// output (audio/audio_out.h) is one; the window only sees this, so the view needs no sound system.

namespace spookwick {

class SoundOutput {
public:
    virtual ~SoundOutput() = default;
    // Makes the sounds and connects; until then requests are dropped. Later calls do nothing.
    virtual void start() = 0;
    // Plays a sound of the bank (sound/cue_sounds.h), replacing the one of the same group (0:
    // none). Never waits.
    virtual void play(int sound, int group) = 0;
    virtual void stopAll() = 0;
    // Whether the output last had a working link to its sound system, for tests.
    virtual bool connected() const = 0;
};

}  // namespace spookwick
