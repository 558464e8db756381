// Runs the fuzzer's entry on every file named on the command line, or found in a folder named
// there, without the fuzzer: the checked-in corpus replays in any build, under any compiler. Each
// input is then played once more with the rules checked after every tick as well, which the
// fuzzer leaves out for speed.
//
// With --looks first, each input is instead played twice more, once as the fuzzer plays it and once
// with the clock advanced by 0 ms after every click and key; the two games must end in the same
// state, with their ticks at the same moments, since advancing by 0 ms delivers nothing.

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "fuzz/event_script.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

int main(int argc, char** argv) {
    namespace fs = std::filesystem;
    std::vector<fs::path> files;
    const bool looks = argc > 1 && std::string(argv[1]) == "--looks";
    for (int i = looks ? 2 : 1; i < argc; ++i) {
        const fs::path p(argv[i]);
        if (fs::is_directory(p)) {
            for (const fs::directory_entry& e : fs::directory_iterator(p))
                if (e.is_regular_file()) files.push_back(e.path());
        } else {
            files.push_back(p);
        }
    }
    std::sort(files.begin(), files.end());
    if (files.empty()) {
        std::fprintf(stderr, "no inputs found\n");
        return 1;
    }
    int broken = 0;
    for (const fs::path& p : files) {
        std::ifstream in(p, std::ios::binary);
        if (!in) {
            std::fprintf(stderr, "cannot read %s\n", p.string().c_str());
            return 1;
        }
        const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                                              std::istreambuf_iterator<char>());
        std::printf("%s (%zu bytes)\n", p.filename().string().c_str(), bytes.size());
        std::fflush(stdout);
        using spookwick::fuzz::Checks;
        if (looks) {
            const auto plain = spookwick::fuzz::play(bytes.data(), bytes.size(), Checks::EveryTick);
            const auto looked =
                spookwick::fuzz::play(bytes.data(), bytes.size(), Checks::EveryTick, true);
            if (plain.hash != looked.hash || plain.timeline != looked.timeline) {
                std::fprintf(stderr,
                             "advancing the clock by 0 ms between events changed the game\n");
                ++broken;
            }
            continue;
        }
        LLVMFuzzerTestOneInput(bytes.data(), bytes.size());
        const spookwick::fuzz::Outcome o =
            spookwick::fuzz::play(bytes.data(), bytes.size(), spookwick::fuzz::Checks::EveryTick);
        if (!o.failure.empty()) {
            std::fprintf(stderr, "broken rule: %s\n", o.failure.c_str());
            ++broken;
        }
    }
    std::printf("%zu inputs replayed, %d %s\n", files.size(), broken,
                looks ? "changed by looks at the clock" : "with a broken rule");
    return broken == 0 ? 0 : 1;
}
