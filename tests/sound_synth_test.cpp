// The program's own sounds: the cue table read as notes, the samples it makes, and the mixer that
// plays them over each other.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "sound/cue_sounds.h"
#include "sound/mixer.h"
#include "sound/synth.h"

namespace spookwick {
namespace {

int peakOf(const std::vector<std::int16_t>& s, std::size_t from = 0, std::size_t to = SIZE_MAX) {
    int peak = 0;
    for (std::size_t i = from; i < std::min(to, s.size()); ++i) {
        peak = std::max(peak, std::abs(s[i]));
    }
    return peak;
}

int largestStep(const std::vector<std::int16_t>& s) {
    int step = 0;
    for (std::size_t i = 1; i < s.size(); ++i) step = std::max(step, std::abs(s[i] - s[i - 1]));
    return step;
}

int totalMs(const SoundSpec& sound) {
    int ms = 0;
    for (const NoteSpec& n : parseNotes(sound.notes)) ms += n.ms;
    return ms;
}

TEST(SoundTable, EveryRowReadsAndStaysShortAndSoft) {
    for (const SoundSpec& row : soundTable()) {
        SCOPED_TRACE(row.name);
        EXPECT_FALSE(parseNotes(row.notes).empty()) << "notes that do not read: " << row.notes;
        EXPECT_GT(row.volume, 0.0f);
        EXPECT_LE(row.volume, 0.3f) << "louder than three cues at once can take";
        EXPECT_LE(totalMs(row), 1500) << "a cue should be over before the next moment";
    }
}

// How cues become sounds, for the desktop window and the page alike: a walk through candies
// alternates its two blips even with other cues between them, blips and object ticks each replace
// the one before, and only a pause silences what is playing.
TEST(SoundTable, CuesPickTheirSoundGroupAndWhetherToSilenceFirst) {
    struct Step {
        Cue cue;
        int sound;
        int group;
        bool silenceFirst;
    };
    const int candy = static_cast<int>(Cue::Candy);
    const Step steps[] = {
        {Cue::Candy, candy, kCandyGroup, false},
        {Cue::Candy, kCandyAlternate, kCandyGroup, false},
        {Cue::MonsterOut, static_cast<int>(Cue::MonsterOut), 0, false},
        {Cue::Candy, candy, kCandyGroup, false},
        {Cue::Pause, static_cast<int>(Cue::Pause), 0, true},
        {Cue::Resume, static_cast<int>(Cue::Resume), 0, false},
        {Cue::Candy, kCandyAlternate, kCandyGroup, false},
        {Cue::ObjectTick, static_cast<int>(Cue::ObjectTick), kTickGroup, false},
        {Cue::ObjectTick, static_cast<int>(Cue::ObjectTick), kTickGroup, false},
        {Cue::HiScore, static_cast<int>(Cue::HiScore), 0, false},
    };
    CueSoundPicker picker;
    int n = 0;
    for (const Step& step : steps) {
        SCOPED_TRACE(testing::Message() << "step " << n++ << " " << cueName(step.cue));
        const CueSound s = picker.pick(step.cue);
        EXPECT_EQ(s.sound, step.sound);
        EXPECT_EQ(s.group, step.group);
        EXPECT_EQ(s.silenceFirst, step.silenceFirst);
    }
}
TEST(SoundTable, NotesReadAsPitchesLengthsGlidesAndRests) {
    struct Row {
        const char* text;
        std::vector<NoteSpec> expected;
    };
    const Row rows[] = {
        {"A4/100", {{440.0, 440.0, 100}}},
        {"A5/20 -/40 A3/7", {{880.0, 880.0, 20}, {0, 0, 40}, {220.0, 220.0, 7}}},
        {"C4>C5/120", {{261.63, 523.25, 120}}},
        {"  F#4/10  Bb3/10 ", {{369.99, 369.99, 10}, {233.08, 233.08, 10}}},
        {"C4/1", {{261.63, 261.63, 1}}},  // the shortest note there is
        // What does not read leaves no notes at all, rather than a sound with a hole in it.
        {"H4/10", {}},
        {"A4", {}},
        {"A4/0", {}},
        {"A4/x", {}},
        {"A9/10", {}},
        {"A4/10 ?", {}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.text);
        const std::vector<NoteSpec> got = parseNotes(r.text);
        ASSERT_EQ(got.size(), r.expected.size());
        for (std::size_t i = 0; i < got.size(); ++i) {
            EXPECT_NEAR(got[i].from, r.expected[i].from, 0.01);
            EXPECT_NEAR(got[i].to, r.expected[i].to, 0.01);
            EXPECT_EQ(got[i].ms, r.expected[i].ms);
        }
    }
}

TEST(SoundSynthesis, EverySoundHasItsLengthStaysBelowFullScaleAndStartsAndEndsSilent) {
    const SoundBank bank = buildSoundBank();
    for (int i = 0; i < kSoundCount; ++i) {
        const SoundSpec& sound = soundTable()[i];
        const std::vector<std::int16_t>& s = bank.sounds[i];
        SCOPED_TRACE(sound.name);
        ASSERT_EQ(s.size(), static_cast<std::size_t>(totalMs(sound)) * kSampleRate / 1000);
        const int peak = peakOf(s);
        EXPECT_GT(peak, sound.volume * 32767 * 0.5) << "hardly audible";
        EXPECT_LE(peak, sound.volume * 32767 + 1);
        EXPECT_LT(peak, 32767);
        // No click: the first and last samples are silence and the first and last 0.1 ms stay
        // near it, however loud the middle.
        EXPECT_EQ(s.front(), 0);
        EXPECT_EQ(s.back(), 0);
        const std::size_t edge = kSampleRate / 10000;
        EXPECT_LE(peakOf(s, 0, edge), peak / 8) << "starts with a jump";
        EXPECT_LE(peakOf(s, s.size() - edge), peak / 8) << "ends with a jump";
    }
}

TEST(SoundSynthesis, VoicesSoundAtTheirPitch) {
    // Sign changes a second: two a cycle for the tone voices. The noise register steps four times
    // a cycle of its note and its output flips at about every other step.
    struct Row {
        Voice voice;
        int crossingsLow, crossingsHigh;
    };
    const Row rows[] = {{Voice::Square, 878, 882},
                        {Voice::Pulse, 878, 882},
                        {Voice::Triangle, 878, 882},
                        {Voice::Noise, 4 * 440 * 3 / 10, 4 * 440 * 7 / 10}};
    for (const Row& r : rows) {
        const SoundSpec sound{"test", r.voice, 0.3f, 2, 0, 2, "A4/1000"};
        const std::vector<std::int16_t> s = synthesise(sound);
        int crossings = 0;
        for (std::size_t i = 1; i < s.size(); ++i) {
            if ((s[i] > 0) != (s[i - 1] > 0) && s[i] != 0 && s[i - 1] != 0) ++crossings;
        }
        EXPECT_GE(crossings, r.crossingsLow) << static_cast<int>(r.voice);
        EXPECT_LE(crossings, r.crossingsHigh) << static_cast<int>(r.voice);
    }
}

TEST(SoundSynthesis, SilenceWhereTheEnvelopeHasEnded) {
    // A rest is silence, and so is a note whose decay has run out long before its end.
    const SoundSpec rest{"rest", Voice::Square, 0.3f, 2, 0, 5, "A4/50 -/50 A4/50"};
    const std::vector<std::int16_t> a = synthesise(rest);
    const auto at = [](int ms) { return static_cast<std::size_t>(ms) * kSampleRate / 1000; };
    EXPECT_GT(peakOf(a, 0, at(50)), 0);
    EXPECT_EQ(peakOf(a, at(50), at(100)), 0);
    EXPECT_GT(peakOf(a, at(100)), 0);

    const SoundSpec decaying{"decay", Voice::Triangle, 0.3f, 2, 20, 5, "A4/400"};
    const std::vector<std::int16_t> b = synthesise(decaying);
    EXPECT_GT(peakOf(b, 0, at(20)), 8000);
    EXPECT_EQ(peakOf(b, at(250)), 0) << "still sounding after twelve decay times";
}

// --- The mixer -------------------------------------------------------------------------------

std::vector<std::int16_t> mixFor(Mixer& m, int frames) {
    std::vector<std::int16_t> out(static_cast<std::size_t>(frames));
    m.mix(out.data(), frames);
    return out;
}

void append(std::vector<std::int16_t>& all, const std::vector<std::int16_t>& more) {
    all.insert(all.end(), more.begin(), more.end());
}

const std::vector<std::int16_t>& sound(const SoundBank& bank, Cue cue) {
    return bank.sounds[static_cast<int>(cue)];
}

TEST(SoundMixer, QuietSoundsAddUpExactlyAndTheMixEndsInSilence) {
    const SoundBank bank = buildSoundBank();
    const auto& a = sound(bank, Cue::Candy);
    const auto& b = sound(bank, Cue::ObjectTick);
    Mixer m;
    m.start(a);
    m.start(b);
    const std::vector<std::int16_t> out = mixFor(m, 4000);
    for (std::size_t i = 0; i < out.size(); ++i) {
        const int both = (i < a.size() ? a[i] : 0) + (i < b.size() ? b[i] : 0);
        ASSERT_NEAR(out[i], both, 1) << "sample " << i;
    }
    EXPECT_TRUE(m.idle());
    EXPECT_EQ(peakOf(mixFor(m, 100)), 0);
}

TEST(SoundMixer, LoudOverlapsBendBelowFullScaleWithoutClipping) {
    const SoundBank bank = buildSoundBank();
    Mixer m;
    for (int i = 0; i < Mixer::kVoices; ++i) m.start(sound(bank, Cue::Go));  // eight square waves
    const std::vector<std::int16_t> out = mixFor(m, 10000);
    EXPECT_LT(peakOf(out), 32767);
    EXPECT_GT(peakOf(out), 19000) << "the limiter flattened everything";
    // The limiter keeps the order of levels: louder in, louder out, never folded over.
    float last = 0;
    for (float x = 0; x < 8; x += 0.01f) {
        const float y = softLimit(x);
        ASSERT_GE(y, last);
        ASSERT_LT(y, 1.0f);
        last = y;
    }
    EXPECT_EQ(softLimit(0.5f), 0.5f);
    EXPECT_EQ(softLimit(-0.5f), -0.5f);
    // Bent the same way on both sides: a loud negative sum stays negative.
    for (float x = 0; x < 8; x += 0.05f) ASSERT_EQ(softLimit(-x), -softLimit(x)) << x;
}

TEST(SoundMixer, CuttingSoundsShortFadesInsteadOfClicking) {
    const SoundBank bank = buildSoundBank();
    const auto& blip = sound(bank, Cue::Candy);
    const int natural = largestStep(blip);

    // A hundred candies in a row, one every 30 ms tick (the Energy Drink's pace): each blip
    // replaces the one before, at most two sound at once, and no replacement jumps.
    Mixer m;
    std::vector<std::int16_t> all;
    for (int i = 0; i < 100; ++i) {
        m.start(i % 2 ? bank.sounds[kCandyAlternate] : blip, 1);
        EXPECT_LE(m.playing(), 2);
        append(all, mixFor(m, kSampleRate * 30 / 1000));
    }
    EXPECT_LE(largestStep(all), natural * 2) << "a replaced blip clicked";
    EXPECT_LE(peakOf(all), peakOf(blip) * 2);

    // Everything stopped at once (pause, mute): silent within the fade, without a jump.
    Mixer n;
    // Triangle voices, whose own steps are small: a cut would show as a jump.
    n.start(sound(bank, Cue::Respawn));
    n.start(sound(bank, Cue::ObjectEnd));
    std::vector<std::int16_t> cut = mixFor(n, 3000);
    n.stopAll();
    append(cut, mixFor(n, Mixer::kFadeFrames));
    EXPECT_TRUE(n.idle());
    const int steepest =
        largestStep(sound(bank, Cue::Respawn)) + largestStep(sound(bank, Cue::ObjectEnd));
    EXPECT_LE(largestStep(std::vector<std::int16_t>(cut.begin() + 2999, cut.end())), steepest);
    EXPECT_EQ(peakOf(mixFor(n, 100)), 0);
}

TEST(SoundMixer, AFloodOfCuesNeverTakesMoreThanItsVoices) {
    const SoundBank bank = buildSoundBank();
    Mixer m;
    for (int i = 0; i < 1000; ++i) {
        m.start(sound(bank, static_cast<Cue>(i % kCueCount)));
        ASSERT_LE(m.playing(), Mixer::kVoices);
        mixFor(m, 7);
    }
    for (int i = 0; i < 200 && !m.idle(); ++i) mixFor(m, kSampleRate / 10);
    EXPECT_TRUE(m.idle()) << "sounds still playing 20 s after the flood";
}

// A sound of one level throughout, so that the mix shows which sounds still play.
std::vector<std::int16_t> level(std::int16_t v, std::size_t frames = 20000) {
    return std::vector<std::int16_t>(frames, v);
}

TEST(SoundMixer, ANewSoundCutsTheSoundsOfItsOwnGroupAndNoOther) {
    const auto oldBlip = level(1000), tick = level(3000), plain = level(200), newBlip = level(10);
    Mixer m;
    m.start(oldBlip, kCandyGroup);
    m.start(tick, kTickGroup);
    m.start(plain);
    m.start(newBlip, kCandyGroup);  // cuts the old blip, not the tick nor the sound of no group
    m.start(plain);                 // a sound of no group cuts nothing
    mixFor(m, Mixer::kFadeFrames);
    EXPECT_EQ(m.playing(), 4);
    for (std::int16_t v : mixFor(m, 10)) ASSERT_NEAR(v, 3000 + 200 + 10 + 200, 1);
}

// With every voice busy a ninth sound is dropped and the sound started first fades to make room,
// wherever it stands among the voices.
TEST(SoundMixer, WithEveryVoiceBusyTheOldestSoundFades) {
    std::vector<std::vector<std::int16_t>> levels;
    for (int i = 0; i < Mixer::kVoices + 1; ++i)
        levels.push_back(level(static_cast<std::int16_t>(100 * (i + 1))));
    Mixer m;
    for (int i = 0; i < Mixer::kVoices; ++i) m.start(levels[i]);
    m.start(levels[Mixer::kVoices]);
    mixFor(m, Mixer::kFadeFrames);
    EXPECT_EQ(m.playing(), Mixer::kVoices - 1);
    const int allButFirst = 100 * (2 + 3 + 4 + 5 + 6 + 7 + 8);
    for (std::int16_t v : mixFor(m, 10)) ASSERT_NEAR(v, allButFirst, 1);
}

// Played as the picker says: an object's tick cuts the tick before it, and no candy blip.
TEST(SoundMixer, AnObjectTickCutsTheTickBeforeIt) {
    const auto blip = level(1000), firstTick = level(100), secondTick = level(10);
    CueSoundPicker picker;
    Mixer m;
    m.start(blip, picker.pick(Cue::Candy).group);
    m.start(firstTick, picker.pick(Cue::ObjectTick).group);
    m.start(secondTick, picker.pick(Cue::ObjectTick).group);
    mixFor(m, Mixer::kFadeFrames);
    for (std::int16_t v : mixFor(m, 10)) ASSERT_NEAR(v, 1000 + 10, 1);
}

TEST(SoundMixer, SilenceOverwritesWhateverTheBufferHeld) {
    // The sound server hands out buffers of old bytes: silence must be written, not assumed.
    Mixer m;
    std::vector<std::int16_t> buffer(512, 0x5a5a);
    m.mix(buffer.data(), 512);
    EXPECT_EQ(peakOf(buffer), 0) << "nothing playing";
    const auto shortSound = level(100, 50);
    m.start(shortSound);
    std::fill(buffer.begin(), buffer.end(), std::int16_t{0x5a5a});
    m.mix(buffer.data(), 512);
    EXPECT_NEAR(buffer[49], 100, 1);
    EXPECT_EQ(peakOf(buffer, 50), 0) << "after a sound that ended inside the buffer";
    std::fill(buffer.begin(), buffer.end(), std::int16_t{0x5a5a});
    m.mix(buffer.data(), 512);
    EXPECT_EQ(peakOf(buffer), 0) << "once the last sound has ended";
}

// The samples of every sound as rendered: any change to a note, a pitch, an envelope or a voice
// shows here. After a change made on purpose, the failure prints the new checksum to write in.
std::uint64_t checksum(const std::vector<std::int16_t>& samples) {
    std::uint64_t h = 0xcbf29ce484222325ULL;
    for (std::int16_t v : samples) {
        const auto u = static_cast<std::uint16_t>(v);
        for (int b = 0; b < 2; ++b) h = (h ^ ((u >> (8 * b)) & 0xffu)) * 0x100000001b3ULL;
    }
    return h;
}

TEST(SoundSynthesis, EveryRenderedSoundKeepsItsSamples) {
    struct Row {
        const char* name;
        std::uint64_t checksum;
    };
    // clang-format off
    const Row rows[kSoundCount] = {
        {"count3", 0xc6ac83d9d0a71b0bULL},           {"count2", 0xc6ac83d9d0a71b0bULL},
        {"count1", 0xc6ac83d9d0a71b0bULL},           {"go", 0x4b789828573b4939ULL},
        {"candy", 0x40b6749ac9422a57ULL},            {"offer", 0x5c79423c7cba07fdULL},
        {"take-mover", 0xb44a28986863d5f0ULL},       {"take-energy", 0x4faa68540f4702fULL},
        {"take-spotlight", 0x1f37681f0ca0db50ULL},   {"object-tick", 0xb2b91eaf22fea5dcULL},
        {"object-end", 0x496572f1484b26a7ULL},       {"monster-out", 0x2c93f50b223c6f27ULL},
        {"monster-weak", 0xca3218172c82a32fULL},     {"kill-balloon", 0x30ca309d1ac67696ULL},
        {"kill-pumpkin", 0x7f6e0ddd4e2a1834ULL},     {"kill-skull", 0x6bb46ddcf037837fULL},
        {"kill-ghost", 0x207a83360f5caf30ULL},       {"caught", 0x93c373c4a6086c7ULL},
        {"respawn", 0x3711f22cd8b69dc0ULL},          {"game-over", 0xd9342251bfb18e25ULL},
        {"hi-score", 0x486a3a7b74485283ULL},         {"pause", 0xa7e5cd4b0b31e9c7ULL},
        {"resume", 0x12bf4d83fab1258eULL},           {"candy, 2nd", 0x98e3d04a17d963bfULL},
    };
    // clang-format on
    const SoundBank bank = buildSoundBank();
    for (int i = 0; i < kSoundCount; ++i) {
        SCOPED_TRACE(soundTable()[i].name);
        EXPECT_STREQ(rows[i].name, soundTable()[i].name);
        EXPECT_EQ(checksum(bank.sounds[i]), rows[i].checksum)
            << "new checksum: 0x" << std::hex << checksum(bank.sounds[i]) << "ULL";
    }
}

TEST(SoundTable, EveryCueHasItsNameAndAValueOfNoCueHasNone) {
    EXPECT_STREQ(cueName(Cue::Count3), "count3");
    EXPECT_STREQ(cueName(Cue::Resume), "resume");
    EXPECT_STREQ(cueName(Cue::Count), "?");
    EXPECT_STREQ(cueName(static_cast<Cue>(200)), "?");
}

}  // namespace
}  // namespace spookwick
