// The cost of the sound's work: making the whole bank at start-up (on the audio thread), mixing
// one request's worth of samples with sounds overlapping, and the cue watcher's snapshot and
// comparison, which runs on the game's thread after every event.

#include <benchmark/benchmark.h>

#include <vector>

#include "core/frmhw.h"
#include "sound/cue_sounds.h"
#include "sound/cues.h"
#include "sound/mixer.h"
#include "vocab/key_codes.h"
#include "kit/moments.h"

namespace spookwick {
namespace {

void BM_BuildSoundBank(benchmark::State& state) {
    for (auto _ : state) {
        SoundBank bank = buildSoundBank();
        benchmark::DoNotOptimize(bank.sounds[0].data());
    }
}
BENCHMARK(BM_BuildSoundBank)->Unit(benchmark::kMillisecond);

// 10 ms of output (one server request) with `range(0)` long sounds playing at once.
void BM_MixTenMilliseconds(benchmark::State& state) {
    const SoundBank bank = buildSoundBank();
    const auto& longest = bank.sounds[static_cast<int>(Cue::GameOver)];
    std::vector<std::int16_t> out(kSampleRate / 100);
    Mixer m;
    for (auto _ : state) {
        if (m.playing() < state.range(0)) {
            state.PauseTiming();
            while (m.playing() < state.range(0)) m.start(longest);
            state.ResumeTiming();
        }
        m.mix(out.data(), static_cast<int>(out.size()));
        benchmark::DoNotOptimize(out.data());
    }
}
BENCHMARK(BM_MixTenMilliseconds)->Arg(1)->Arg(3)->Arg(8);

void BM_CueWatcherAfterEvent(benchmark::State& state) {
    SeededRandom random(7);
    Frmhw frm(random);
    testkit::startAndCountDown(frm);
    CueWatcher watcher(frm);
    std::vector<Cue> cues;
    cues.reserve(16);
    int tick = 0;
    for (auto _ : state) {
        state.PauseTiming();
        frm.advance(30);
        if (++tick % 20 == 0) frm.Pic1_KeyDown(key::left + tick / 20 % 4, 0);
        cues.clear();
        state.ResumeTiming();
        watcher.afterEvent(frm, cues);
        benchmark::DoNotOptimize(cues.data());
    }
}
BENCHMARK(BM_CueWatcherAfterEvent);

}  // namespace
}  // namespace spookwick

BENCHMARK_MAIN();
