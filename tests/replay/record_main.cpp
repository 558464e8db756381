// spookwick_record: writes a replay of a seeded session played by the scripted player, or checks
// replays already written.
//
//   spookwick_record --seed 7 --minutes 15 [--skilled] tests/replays/session-07.replay
//       records 15 simulated minutes, writes the file, prints what the session went through;
//       --skilled plays as a careful, attentive player who reaches high scores
//   spookwick_record --check tests/replays/*.replay
//       replays each file tick for tick and prints what they went through together; fails when a
//       file does not replay or when the files together miss a state or an object

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "replay/replay_run.h"

namespace {

using namespace spookwick::replay;

int usage() {
    std::fprintf(stderr,
                 "usage: spookwick_record --seed <n> --minutes <m> [--skilled] <out.replay>\n"
                 "       spookwick_record --check <file.replay>...\n");
    return 2;
}

void printMissing(const Coverage& c) {
    const std::vector<std::string> missing = c.missing();
    if (missing.empty()) {
        std::printf("every state and object covered\n");
        return;
    }
    std::printf("not covered:");
    for (const std::string& m : missing) std::printf(" [%s]", m.c_str());
    std::printf("\n");
}

int recordOne(std::uint64_t seed, int minutes, bool skilled, const std::string& path) {
    const Recording r = record(seed, minutes, skilled);
    std::string error;
    if (!save(path, r.file, error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 1;
    }
    std::printf("%s: seed %llu, %d min, %zu events, %zu ticks\n", path.c_str(),
                static_cast<unsigned long long>(seed), minutes, r.file.events.size(),
                r.file.tickHashes.size());
    std::printf("%s", r.coverage.table().c_str());
    printMissing(r.coverage);
    // The file must replay as it was recorded, or it is no use.
    ReplayFile back;
    if (!load(path, back, error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 1;
    }
    const ReplayResult check = replay(back);
    if (!check.matches) {
        std::fprintf(stderr, "%s does not replay: %s\n", path.c_str(), check.problem.c_str());
        return 1;
    }
    return 0;
}

int checkAll(const std::vector<std::string>& paths) {
    Coverage all;
    std::int64_t ticks = 0, ms = 0;
    int failed = 0;
    for (const std::string& path : paths) {
        ReplayFile file;
        std::string error;
        if (!load(path, file, error)) {
            std::fprintf(stderr, "%s\n", error.c_str());
            ++failed;
            continue;
        }
        const ReplayResult r = replay(file);
        std::printf("%s: %lld ticks, %.1f min: %s\n", path.c_str(), static_cast<long long>(r.ticks),
                    static_cast<double>(file.events.back().at) / 60000.0,
                    r.matches ? "replays" : r.problem.c_str());
        failed += r.matches ? 0 : 1;
        all.merge(r.coverage);
        ticks += r.ticks;
        ms += file.events.back().at;
    }
    std::printf("%zu files, %lld ticks, %.2f simulated hours\n%s", paths.size(),
                static_cast<long long>(ticks), static_cast<double>(ms) / 3.6e6,
                all.table().c_str());
    printMissing(all);
    return failed == 0 && all.missing().empty() ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    if (!args.empty() && args[0] == "--check") {
        if (args.size() < 2) return usage();
        return checkAll({args.begin() + 1, args.end()});
    }
    std::uint64_t seed = 1;
    int minutes = 10;
    bool skilled = false;
    std::string out;
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--seed" && i + 1 < args.size()) {
            seed = std::strtoull(args[++i].c_str(), nullptr, 0);
        } else if (args[i] == "--minutes" && i + 1 < args.size()) {
            minutes = std::atoi(args[++i].c_str());
        } else if (args[i] == "--skilled") {
            skilled = true;
        } else if (!args[i].starts_with("--") && out.empty()) {
            out = args[i];
        } else {
            return usage();
        }
    }
    if (out.empty() || minutes <= 0) return usage();
    return recordOne(seed, minutes, skilled, out);
}
