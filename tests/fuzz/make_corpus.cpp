// Writes the fuzzer's seed corpus: a few hand-made scripts for the edges of a game's life, and
// scripts recorded from person-like play (the test kit's player bot) on seeded games, each as long as the
// fuzzer plays one input. Run it as `spookwick_fuzz_corpus tests/fuzz/corpus` after changing the
// script's byte format or the person.

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include "core/frmhw.h"
#include "fuzz/event_script.h"
#include "kit/player_bot.h"
#include "vocab/key_codes.h"
#include "vocab/random_source.h"

namespace {

using spookwick::fuzz::ScriptWriter;
namespace key = spookwick::key;

void save(const std::filesystem::path& dir, const std::string& name, const ScriptWriter& w) {
    std::ofstream out(dir / name, std::ios::binary);
    out.write(reinterpret_cast<const char*>(w.bytes().data()),
              static_cast<std::streamsize>(w.bytes().size()));
}

// A hand-made script in words: "start", "quit", "new", an arrow ("left", "up", "right", "down"),
// "f12", or a number of ms to wait.
ScriptWriter written(std::uint32_t seed, const std::string& words) {
    ScriptWriter w(seed);
    std::istringstream in(words);
    const std::map<std::string, int> keys = {{"left", key::left},
                                             {"up", key::up},
                                             {"right", key::right},
                                             {"down", key::down},
                                             {"f12", key::f12}};
    for (std::string word; in >> word;) {
        if (word == "start") w.start();
        else if (word == "quit") w.quit();
        else if (word == "new") w.newGame();
        else if (keys.count(word)) w.key(keys.at(word));
        else w.wait(std::stoll(word));
    }
    return w;
}

// Person-like play on the game of `seed`, written down event by event until the fuzzer's limit.
ScriptWriter recorded(std::uint32_t seed) {
    using namespace spookwick;
    SeededRandom random(seed);
    Frmhw frm(random);
    frm.Tmr1.enabled = false;  // as the fuzzer plays, which also starts the game at once
    if (!(seed & 0x8000'0000u)) frm.Cmdstart_Click();
    testkit::PlayerBot person(seed * 7919ULL + 1);
    ScriptWriter w(seed);
    while (frm.now() < fuzz::kMaxMs) {
        const testkit::Action e = person.next(frm);
        switch (e.kind) {
            case testkit::Action::Kind::Key: w.key(e.value); break;
            case testkit::Action::Kind::Start: w.start(); break;
            case testkit::Action::Kind::Quit: w.quit(); break;
            case testkit::Action::Kind::NewGame: w.newGame(); break;
            case testkit::Action::Kind::Wait: w.wait(e.value); break;
        }
        if (e.kind == testkit::Action::Kind::Wait) frm.advance(e.value);
        else testkit::deliver(frm, e);
    }
    return w;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUTDIR\n", argv[0]);
        return 2;
    }
    const std::filesystem::path dir = argv[1];
    std::filesystem::create_directories(dir);
    int files = 0;
    auto put = [&](const std::string& name, const ScriptWriter& w) {
        save(dir, name, w);
        ++files;
    };

    constexpr std::uint32_t kBeforeStart = 0x8000'0000u;  // the seed bit: the window before Start
    // Nothing but a seed: the window before Start.
    put("edge-before-start", written(kBeforeStart | 1, "5000"));
    // Keys and a Quit before Start do nothing; Start, Quit in the countdown, New game, Start.
    put("edge-quit-in-countdown",
        written(kBeforeStart | 2, "right f12 quit start 1500 quit new start 3000 left 2000"));
    // Quit in the countdown, New game and Start at one instant; then play.
    put("edge-restart-at-once", written(6, "start 500 quit new start 3500 up 4000"));
    {  // Pause and resume again and again, with keys in between.
        ScriptWriter w(3);
        w.start();
        w.wait(3'000);
        for (int i = 0; i < 12; ++i) {
            w.key(key::up + i % 3);
            w.wait(400 + 137 * i);
            w.key(key::f12);
            w.wait(50 * i);
            w.key(key::down);
            w.key(key::f12);
        }
        w.wait(5'000);
        put("edge-pause-spam", w);
    }
    // The boy stands on the start spot while the monsters come out.
    put("edge-standing", written(4, "start 14000"));
    // Two short games back to back.
    put("edge-two-games", written(5,
                                  "start 3000 right 4000 down 4000 quit 500 new "
                                  "start 3010 right 4000 down 4000 quit 500 new"));
    for (std::uint32_t seed = 100; seed < 132; ++seed)
        put("play-" + std::to_string(seed), recorded(seed));
    std::printf("%d scripts written to %s\n", files, dir.string().c_str());
    return 0;
}
