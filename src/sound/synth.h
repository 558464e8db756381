#pragma once
// The program's own sounds, made from simple voices in the spirit of 8-bit game music: a square
// wave, a narrow pulse, a triangle and noise, each note shaped by an envelope. A sound is a row of
// the cue table (sound/cue_sounds.cpp) turned into 16-bit mono samples.

#include <cstdint>
#include <string_view>
#include <vector>

namespace spookwick {

inline constexpr int kSampleRate = 44100;

enum class Voice : std::uint8_t {
    Square,    // half high, half low: bright
    Pulse,     // a quarter high: thinner, nasal
    Triangle,  // soft and round
    Noise,     // a shift-register hiss, stepped four times a cycle of the note: higher is brighter
};

// One sound: the voice, its loudness (1 is full scale), the envelope of every note in milliseconds,
// and the notes. Notes are written "pitch/ms", separated by blanks: "C5/80" is C in octave 5 for
// 80 ms (A4 is 440 Hz), "C5>C6/120" glides from C5 to C6, "-/40" is 40 ms of silence.
struct SoundSpec {
    const char* name;
    Voice voice;
    float volume;
    int attackMs;   // from silence to full loudness
    int decayMs;    // full loudness falls by e every decayMs; 0 holds it
    int releaseMs;  // the end of each note falls to silence
    const char* notes;
};

// One note as parsed from the notes text; frequencies in Hz, 0 for a rest.
struct NoteSpec {
    double from = 0;
    double to = 0;
    int ms = 0;
};

// The notes of `text`, or an empty list if any of it does not read as a note.
std::vector<NoteSpec> parseNotes(std::string_view text);

// The samples of `sound` at `rate` samples a second: exactly as long as its notes, starting and
// ending at silence.
std::vector<std::int16_t> synthesise(const SoundSpec& sound, int rate = kSampleRate);

}  // namespace spookwick
