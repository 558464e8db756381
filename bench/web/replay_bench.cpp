// Game ticks per second: the replay corpus played with every tick's hash checked, timed on a
// steady clock. Built for node by the web build and natively by the same CMake folder, so the two
// figures come from the same code.
//   spookwick_replay_bench [REPLAY_FILE...]      (default: the whole corpus)

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "replay/replay_run.h"

int main(int argc, char** argv) {
    namespace fs = std::filesystem;
    std::vector<fs::path> files;
    for (int i = 1; i < argc; ++i) files.emplace_back(argv[i]);
    if (files.empty()) {
        for (const fs::directory_entry& e : fs::directory_iterator(SPOOKWICK_REPLAY_DIR))
            if (e.path().extension() == ".replay") files.push_back(e.path());
    }
    std::int64_t ticks = 0;
    double seconds = 0;
    bool allMatch = true;
    for (const fs::path& path : files) {
        spookwick::replay::ReplayFile file;
        std::string error;
        if (!spookwick::replay::load(path, file, error)) {
            std::fprintf(stderr, "%s\n", error.c_str());
            return 1;
        }
        const auto start = std::chrono::steady_clock::now();
        const spookwick::replay::ReplayResult r = spookwick::replay::replay(file);
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        ticks += r.ticks;
        allMatch = allMatch && r.matches;
    }
    std::printf("replays %zu ticks %lld seconds %.3f ticks_per_second %.0f hashes %s\n",
                files.size(), static_cast<long long>(ticks), seconds, ticks / seconds,
                allMatch ? "match" : "DIFFER");
    return allMatch ? 0 : 1;
}
