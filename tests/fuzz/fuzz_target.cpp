// The fuzzer's entry: the input is an event script (fuzz/event_script.h). It is played twice on
// fresh games, the first time with every rule checked after every event; any broken rule, or two
// different end states from the same script, aborts with the reason, so the fuzzer keeps the
// input as a crash.

#include <cinttypes>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "fuzz/event_script.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using spookwick::fuzz::Outcome;
    const Outcome first = spookwick::fuzz::play(data, size, spookwick::fuzz::Checks::EveryEvent);
    if (!first.failure.empty()) {
        std::fprintf(stderr, "broken rule: %s\n", first.failure.c_str());
        std::abort();
    }
    const Outcome second = spookwick::fuzz::play(data, size, spookwick::fuzz::Checks::None);
    if (second.hash != first.hash || second.events != first.events || second.endMs != first.endMs) {
        std::fprintf(stderr,
                     "the same script gave two games: hash %016" PRIx64 " then %016" PRIx64
                     ", %zu then %zu events, %" PRId64 " then %" PRId64 " ms\n",
                     first.hash, second.hash, first.events, second.events, first.endMs,
                     second.endMs);
        std::abort();
    }
    return 0;
}
