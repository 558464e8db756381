// Long play: seeded sessions of person-like play (the test kit's player bot), with every rule of
// kit/invariants.h checked after every event and after every tick that can change what is seen.
// Built with AddressSanitizer, UBSan and LeakSanitizer, so a memory fault, undefined behaviour or a
// leak anywhere in hours of play stops the run too.
//
//   spookwick_long_play [--first-seed N] [--sessions N] [--minutes M] [--scratch DIR] [--min-share P]
//   spookwick_long_play --replay FILE
//
// Each session plays M simulated minutes from its own seed. At the first broken rule the run
// prints the seed, the event and the rule, writes the session's events to DIR/long-seed-N.script
// and stops; --replay plays such a file again with the same checks. At the end the run prints how
// the simulated time was shared between the states of a game and the objects in use, and fails if
// a share is below P percent: the play must reach every state to test it.

#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "core/frmhw.h"
#include "kit/invariants.h"
#include "kit/player_bot.h"
#include "vocab/random_source.h"

namespace spookwick::longplay {

namespace {

using testkit::Phase;
using Event = testkit::Action;
using testkit::fromText;
using testkit::toText;

constexpr std::uint64_t kPersonSalt =
    0x9e3779b97f4a7c15ULL;  // the person's seed, apart from the game's

// Simulated milliseconds per state of a game, and per object in use.
struct Shares {
    std::array<std::int64_t, testkit::kPhases> phase{};
    std::array<std::int64_t, 10> object{};  // 1..9
    std::int64_t total = 0;
    std::int64_t events = 0;
    int games = 0;

    void add(const Shares& o) {
        for (int i = 0; i < testkit::kPhases; ++i) phase[i] += o.phase[i];
        for (int i = 0; i < 10; ++i) object[i] += o.object[i];
        total += o.total;
        events += o.events;
        games += o.games;
    }
};

// The object in use in a game under way (paused included), or 0.
int objectInUse(const Frmhw& f) {
    const GameState& s = f.gs;
    return f.Cmdquit.visible && s.itemactive == 1 && s.itemno >= 1 && s.itemno <= 9 ? s.itemno : 0;
}

// One session: a game model, its checker and the bookkeeping of time, fed one event at a time.
class Session {
public:
    explicit Session(std::uint64_t seed) : seed_(seed), random_(seed), frm_(random_) { look(); }

    // Delivers one event and checks after it (and, for a wait, after every tick in it). Returns
    // the broken rules, empty when all hold.
    std::string apply(const Event& e) {
        events_.push_back(e);
        ++shares_.events;
        const Phase before = phase_;
        bool ok = true;
        if (e.kind == Event::Kind::Wait)
            ok = testkit::advanceTickByTick(frm_, e.value, [&] { return look(); });
        else testkit::deliver(frm_, e);
        if (ok) look();
        if (before != Phase::Countdown && phase_ == Phase::Countdown) ++shares_.games;
        return broken_;
    }

    Frmhw& frm() { return frm_; }
    const Shares& shares() const { return shares_; }
    const std::vector<Event>& events() const { return events_; }
    std::uint64_t seed() const { return seed_; }

private:
    // Counts the time since the last look to the state seen then, checks, and notes the state now.
    bool look() {
        const std::int64_t now = frm_.now();
        shares_.phase[static_cast<int>(phase_)] += now - seen_;
        shares_.object[object_] += now - seen_;
        shares_.total += now - seen_;
        seen_ = now;
        phase_ = testkit::phaseOf(frm_);
        object_ = objectInUse(frm_);
        if (broken_.empty()) broken_ = testkit::joined(checker_.check(frm_));
        return broken_.empty();
    }

    std::uint64_t seed_;
    SeededRandom random_;
    Frmhw frm_;
    testkit::InvariantChecker checker_;
    std::vector<Event> events_;
    Shares shares_;
    std::string broken_;
    std::int64_t seen_ = 0;
    Phase phase_ = Phase::Ready;
    int object_ = 0;
};

void writeScript(const std::filesystem::path& file, const Session& s, const std::string& why) {
    std::ofstream out(file);
    out << "# spookwick long play; rerun with: spookwick_long_play --replay " << file.string()
        << "\n";
    out << "# broken after event " << s.events().size() - 1 << ": " << why << "\n";
    out << "seed " << s.seed() << "\n";
    for (const Event& e : s.events()) out << toText(e) << "\n";
}

std::string failureLine(const Session& s, const std::string& why) {
    const Event& last = s.events().back();
    Frmhw& f = const_cast<Session&>(s).frm();
    return "seed " + std::to_string(s.seed()) + ", event " + std::to_string(s.events().size() - 1) +
           " (" + toText(last) + "), t = " + std::to_string(f.now()) + " ms, " +
           testkit::phaseName(testkit::phaseOf(f)) + ": " + why;
}

int replay(const char* path) {
    std::ifstream in(path);
    if (!in) {
        std::fprintf(stderr, "cannot read %s\n", path);
        return 2;
    }
    std::optional<Session> session;
    std::string line;
    int lineNo = 0;
    while (std::getline(in, line)) {
        ++lineNo;
        if (line.empty() || line[0] == '#') continue;
        if (!session) {
            if (line.rfind("seed ", 0) != 0) {
                std::fprintf(stderr, "%s:%d: expected \"seed N\"\n", path, lineNo);
                return 2;
            }
            session.emplace(std::strtoull(line.c_str() + 5, nullptr, 10));
            continue;
        }
        Event e;
        if (!fromText(line, e)) {
            std::fprintf(stderr, "%s:%d: not an event: %s\n", path, lineNo, line.c_str());
            return 2;
        }
        const std::string why = session->apply(e);
        if (!why.empty()) {
            std::printf("BROKEN: %s\n", failureLine(*session, why).c_str());
            return 1;
        }
    }
    if (!session) {
        std::fprintf(stderr, "%s: no seed\n", path);
        return 2;
    }
    std::printf("replayed %zu events to t = %lld ms: every rule held\n", session->events().size(),
                static_cast<long long>(session->frm().now()));
    return 0;
}

double percent(std::int64_t ms, std::int64_t total) {
    return total > 0 ? 100.0 * static_cast<double>(ms) / static_cast<double>(total) : 0.0;
}

}  // namespace

int run(int argc, char** argv) {
    std::uint64_t firstSeed = 1;
    int sessions = 10;
    int minutes = 20;
    double minShare = 1.0;
    std::filesystem::path scratch = std::filesystem::temp_directory_path();
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        const char* value = i + 1 < argc ? argv[i + 1] : nullptr;
        if (arg == "--replay" && value) return replay(value);
        if (!value) {
            std::fprintf(stderr, "%s needs a value\n", arg.c_str());
            return 2;
        }
        ++i;
        if (arg == "--first-seed") firstSeed = std::strtoull(value, nullptr, 10);
        else if (arg == "--sessions") sessions = std::atoi(value);
        else if (arg == "--minutes") minutes = std::atoi(value);
        else if (arg == "--scratch") scratch = value;
        else if (arg == "--min-share") minShare = std::atof(value);
        else {
            std::fprintf(stderr, "unknown option %s\n", arg.c_str());
            return 2;
        }
    }

    const auto wallStart = std::chrono::steady_clock::now();
    const std::int64_t sessionMs = static_cast<std::int64_t>(minutes) * 60'000;
    Shares all;
    for (int n = 0; n < sessions; ++n) {
        const std::uint64_t seed = firstSeed + static_cast<std::uint64_t>(n);
        Session session(seed);
        testkit::PlayerBot person(seed ^ kPersonSalt);
        while (session.frm().now() < sessionMs) {
            const std::string why = session.apply(person.next(session.frm()));
            if (why.empty()) continue;
            std::filesystem::create_directories(scratch);
            const std::filesystem::path file =
                scratch / ("long-seed-" + std::to_string(seed) + ".script");
            writeScript(file, session, why);
            std::printf("BROKEN: %s\nscript: %s\n", failureLine(session, why).c_str(),
                        file.string().c_str());
            return 1;
        }
        all.add(session.shares());
    }
    const double wall =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();

    std::printf(
        "%d sessions (seeds %llu..%llu), %d games, %lld events, %.1f simulated hours in %.1f s\n",
        sessions, static_cast<unsigned long long>(firstSeed),
        static_cast<unsigned long long>(firstSeed + sessions - 1), all.games,
        static_cast<long long>(all.events), static_cast<double>(all.total) / 3.6e6, wall);
    bool covered = true;
    auto share = [&](const char* name, std::int64_t ms) {
        const double p = percent(ms, all.total);
        const bool low = p < minShare;
        covered = covered && !low;
        std::printf("  %-16s %6.2f %%%s\n", name, p, low ? "   <-- below the floor" : "");
    };
    for (int i = 0; i < testkit::kPhases; ++i)
        share(testkit::phaseName(static_cast<Phase>(i)), all.phase[i]);
    static constexpr const char* kObjects[10] = {
        "",    "Gun",        "Knife", "Candle",       "Flash light",
        "Fan", "Candy Bowl", "Dog",   "Energy Drink", "Spot light"};
    for (int k = 1; k <= 9; ++k) share(kObjects[k], all.object[k]);
    if (!covered) {
        std::printf("the play left a state below %.1f %% of the time\n", minShare);
        return 1;
    }
    return 0;
}

}  // namespace spookwick::longplay

int main(int argc, char** argv) { return spookwick::longplay::run(argc, argv); }
