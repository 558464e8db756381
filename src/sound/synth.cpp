#include "sound/synth.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace spookwick {

namespace {

// Hz of a pitch name such as "A4", "C#5" or "Bb3", or 0 when it is not one.
double pitchHz(std::string_view name) {
    static constexpr int kSemitone[7] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G from C
    if (name.size() < 2 || name[0] < 'A' || name[0] > 'G') return 0;
    int semitone = kSemitone[name[0] - 'A'];
    std::size_t i = 1;
    if (name[i] == '#') {
        ++semitone;
        ++i;
    } else if (name[i] == 'b') {
        --semitone;
        ++i;
    }
    if (i + 1 != name.size() || name[i] < '0' || name[i] > '8') return 0;
    const int octave = name[i] - '0';
    const int fromA4 = (octave - 4) * 12 + semitone - 9;
    return 440.0 * std::pow(2.0, fromA4 / 12.0);
}

bool readNote(std::string_view token, NoteSpec& note) {
    const std::size_t slash = token.find('/');
    if (slash == std::string_view::npos) return false;
    const std::string_view pitch = token.substr(0, slash);
    const std::string_view length = token.substr(slash + 1);
    if (length.empty() || length.size() > 5) return false;
    int ms = 0;
    for (char c : length) {
        if (c < '0' || c > '9') return false;
        ms = ms * 10 + (c - '0');
    }
    if (ms <= 0) return false;
    note.ms = ms;
    if (pitch == "-") return true;
    const std::size_t glide = pitch.find('>');
    note.from = pitchHz(pitch.substr(0, glide));
    note.to = glide == std::string_view::npos ? note.from : pitchHz(pitch.substr(glide + 1));
    return note.from > 0 && note.to > 0;
}

}  // namespace

std::vector<NoteSpec> parseNotes(std::string_view text) {
    std::vector<NoteSpec> notes;
    while (!text.empty()) {
        const std::size_t start = text.find_first_not_of(' ');
        if (start == std::string_view::npos) break;
        text.remove_prefix(start);
        const std::size_t end = std::min(text.find(' '), text.size());
        NoteSpec note;
        if (!readNote(text.substr(0, end), note)) return {};
        notes.push_back(note);
        text.remove_prefix(end);
    }
    return notes;
}

std::vector<std::int16_t> synthesise(const SoundSpec& sound, int rate) {
    const std::vector<NoteSpec> notes = parseNotes(sound.notes);
    std::size_t total = 0;
    for (const NoteSpec& n : notes) total += static_cast<std::size_t>(n.ms) * rate / 1000;
    std::vector<std::int16_t> out(total, 0);

    const double peak = std::clamp(sound.volume, 0.0f, 0.95f) * 32767.0;
    const double attack = std::max(1, sound.attackMs) * rate / 1000.0;
    const double release = std::max(1, sound.releaseMs) * rate / 1000.0;
    const double decay = sound.decayMs * rate / 1000.0;
    double phase = 0;  // of the wave, in cycles; runs on across notes
    // A 15-bit shift register, as old sound chips had, started from a mixed state: from all ones
    // it would first put out a long run of ones.
    std::uint16_t noise = 0x5a5a;
    double noiseClock = 0;
    std::size_t at = 0;
    for (const NoteSpec& n : notes) {
        const std::size_t length = static_cast<std::size_t>(n.ms) * rate / 1000;
        if (n.from <= 0) {  // a rest
            at += length;
            continue;
        }
        // A glide goes in equal steps of pitch, as a player hears them: the same factor a sample.
        const double glide = std::pow(n.to / n.from, 1.0 / static_cast<double>(length));
        const double fall = decay > 0 ? std::exp(-1.0 / decay) : 1.0;
        double hz = n.from;
        double decayed = 1.0;
        for (std::size_t i = 0; i < length; ++i, ++at, hz *= glide, decayed *= fall) {
            const double t = static_cast<double>(i);
            phase += hz / rate;
            phase -= std::floor(phase);
            double wave = 0;
            switch (sound.voice) {
                case Voice::Square: wave = phase < 0.5 ? 1.0 : -1.0; break;
                case Voice::Pulse: wave = phase < 0.25 ? 1.0 : -1.0 / 3.0; break;
                case Voice::Triangle: wave = 4.0 * std::abs(phase - 0.5) - 1.0; break;
                case Voice::Noise:
                    noiseClock += 4.0 * hz / rate;
                    while (noiseClock >= 1.0) {
                        noiseClock -= 1.0;
                        const int bit = (noise ^ (noise >> 1)) & 1;
                        noise = static_cast<std::uint16_t>((noise >> 1) | (bit << 14));
                    }
                    wave = (noise & 1) ? 1.0 : -1.0;
                    break;
            }
            // The envelope: a ramp up, an optional fall, and a ramp down to silence at the note's
            // end, so that no note starts or stops with a click.
            double level = std::min(1.0, t / attack) * decayed;
            level *= std::min(1.0, static_cast<double>(length - 1 - i) / release);
            out[at] = static_cast<std::int16_t>(std::lround(wave * level * peak));
        }
    }
    return out;
}

}  // namespace spookwick
