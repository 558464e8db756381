// Replays: every recorded session of the corpus plays again tick for tick in this build, the corpus
// covers every state of a game's life and every object, the step stops exactly after each game
// tick, and a replay that goes wrong names the first tick and the fields that differ.

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <ostream>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "replay/replay_run.h"
#include "kit/state_hash.h"

namespace spookwick::replay {
namespace {

namespace fs = std::filesystem;

// With the error code passed in, a directory that cannot be opened gives an empty list instead of
// an exception while the tests are being registered. The file count asserted in the ReplayCorpus
// test then reports it.
std::vector<fs::path> corpus() {
    std::vector<fs::path> files;
    std::error_code ec;
    for (const fs::directory_entry& e : fs::directory_iterator(SPOOKWICK_REPLAY_DIR, ec))
        if (e.path().extension() == ".replay") files.push_back(e.path());
    // The order of a directory listing is unspecified; sorting keeps the order of the tests the
    // same from one machine to the next.
    std::sort(files.begin(), files.end());
    return files;
}

// GoogleTest takes only letters, digits and underscores in a parameter's name, so
// "long-game.1.replay" becomes "long_game_1". The names must also be unique: "a-b.replay" and
// "a_b.replay" in one corpus would clash.
std::string testName(const ::testing::TestParamInfo<fs::path>& info) {
    std::string name = info.param.stem().string();
    for (char& c : name)
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
    return name;
}

class Corpus : public ::testing::TestWithParam<fs::path> {};

// A file that cannot be loaded ends the test at once, because replaying a half-filled ReplayFile
// would only report a misleading difference.
TEST_P(Corpus, ReplaysTickForTick) {
    ReplayFile file;
    std::string error;
    ASSERT_TRUE(load(GetParam(), file, error)) << error;
    const ReplayResult r = replay(file);
    EXPECT_TRUE(r.matches) << GetParam().filename().string() << ": " << r.problem;
}

// Each file becomes a test of its own, so one failing recording does not keep the others from
// being played.
INSTANTIATE_TEST_SUITE_P(Replay, Corpus, ::testing::ValuesIn(corpus()), testName);

// Adds up the coverage of the whole corpus, so no single recording has to reach everything. Hashes
// are off: a recording whose ticks no longer match still counts here and is reported by the Corpus
// tests instead.
TEST(ReplayCorpus, CoversEveryStateAndObjectInTwoHoursOfPlay) {
    Coverage all;
    std::int64_t ms = 0;
    const std::vector<fs::path> files = corpus();
    ASSERT_GE(files.size(), 2u) << "no corpus in " << SPOOKWICK_REPLAY_DIR;
    for (const fs::path& path : files) {
        ReplayFile file;
        std::string error;
        ASSERT_TRUE(load(path, file, error)) << error;
        ReplayOptions coverageOnly;
        coverageOnly.hashes = false;
        all.merge(replay(file, coverageOnly).coverage);
        // The last event is the End, whose time is the length of the session.
        ms += file.events.back().at;
    }
    EXPECT_TRUE(all.missing().empty()) << "the corpus never reaches:\n" << all.table();
    // The bound is 7,200,000 ms, which is, for example, forty recordings of three minutes.
    EXPECT_GE(ms, 2 * 3600 * 1000) << "simulated ms in the corpus";
}

// --- A session recorded here, and replays of it with faults planted ------------------------

constexpr std::uint64_t kSeed = 20240611;

// Makes one three-minute recording per suite and shares it between the tests. It is handed out as
// const; a test that needs a changed file copies it first. PlantedFault inherits the set-up, so
// the recording is made again for that suite.
class Recorded : public ::testing::Test {
protected:
    static void SetUpTestSuite() { recording_ = std::make_unique<Recording>(record(kSeed, 3)); }
    static void TearDownTestSuite() { recording_.reset(); }
    static const ReplayFile& file() { return recording_->file; }

private:
    static std::unique_ptr<Recording> recording_;
};
std::unique_ptr<Recording> Recorded::recording_;

TEST_F(Recorded, ReplaysThroughItsTextAndRecordsTheSameAgain) {
    // More than two intervals of ticks guarantee at least two numbered checkpoints besides the one
    // at the end, so the round trip below covers both forms.
    ASSERT_GT(file().tickHashes.size(), 2 * kCheckpointEvery);
    ReplayFile back;
    std::string error;
    ASSERT_TRUE(fromText(toText(file()), back, error)) << error;
    EXPECT_EQ(back, file());
    const ReplayResult r = replay(back);
    EXPECT_TRUE(r.matches) << r.problem;
    EXPECT_EQ(r.ticks, static_cast<std::int64_t>(file().tickHashes.size()));

    // The same seed must give the whole file again, comments included. The line after it guards
    // against a seed that has no effect, with which the first check would pass as well.
    EXPECT_EQ(record(kSeed, 3).file, file());
    EXPECT_NE(record(kSeed + 1, 3).file.tickHashes, file().tickHashes);
}

// The step of advanceTo against a plain one: one millisecond at a time, with Tmr3's ticks found
// from the rule that a timer switched on ticks every interval from that moment, and that a tick
// in the same millisecond as a switch-off (game over at the end of the boy's death) still ran.
TEST_F(Recorded, StepStopsRightAfterEveryGameTick) {
    struct Stop {
        std::int64_t at;
        std::uint64_t hash;
        bool operator==(const Stop&) const = default;
    };
    std::vector<Stop> stepped, plain;
    {
        // The stepped side: each stop is noted with its time and hash inside the callback, when
        // advanceTo has just finished the tick's millisecond.
        SeededGame s(file().seed);
        for (const Event& e : file().events) {
            advanceTo(s.frm, e.at, [&] {
                stepped.push_back({s.frm.now(), testkit::stateHash(s.frm)});
            });
            apply(s.frm, e);
        }
    }
    {
        // The plain side must start from a fresh game with the same seed, since both the clock and
        // the random stream have moved on in the first one.
        SeededGame s(file().seed);
        Frmhw& f = s.frm;
        bool on = false;
        std::int64_t since = 0;
        // Remembers when Tmr3 last went from off to on. While it stays on, `since` must not move,
        // or the count of 30 ms would start anew at each call.
        auto noteSwitch = [&] {
            if (f.Tmr3.enabled && !on) since = f.now();
            on = f.Tmr3.enabled;
        };
        for (const Event& e : file().events) {
            while (f.now() < e.at) {
                // Read before the step, for two reasons: a tick that switches the timer off still
                // counts, and a timer switched on within this millisecond does not, although now -
                // since is then 0 and would pass the test for a multiple of 30.
                const bool ranBefore = on;
                f.advance(1);
                // Switched on at 3000, the timer ticks at 3030, 3060 and so on.
                if (ranBefore && (f.now() - since) % 30 == 0)
                    plain.push_back({f.now(), testkit::stateHash(f)});
                noteSwitch();
            }
            apply(f, e);
            // A key or a click can switch the timer as well, without the clock moving, so the
            // switch is noted here too and not only after a step.
            noteSwitch();
        }
    }
    ASSERT_EQ(stepped.size(), file().tickHashes.size());
    // Compares times and hashes together but prints just the two counts; the loop below names the
    // first stop that differs.
    EXPECT_TRUE(stepped == plain) << stepped.size() << " stops against " << plain.size();
    for (std::size_t k = 0; k < std::min(stepped.size(), plain.size()); ++k) {
        if (stepped[k] == plain[k]) continue;
        ADD_FAILURE() << "first differing stop: tick " << k + 1 << " at t = " << stepped[k].at
                      << " ms, by 1 ms steps at " << plain[k].at << " ms";
        break;
    }
    // Ties the stops to the recording itself: hash k of the file belongs to tick k + 1. The equal
    // sizes asserted above keep the index in range.
    for (std::size_t k = 0; k < stepped.size(); ++k)
        ASSERT_EQ(stepped[k].hash, file().tickHashes[k]) << "tick " << k + 1;
}

// A fault planted in the game or in the file, and what the replay must say about it.
struct Planted {
    // Also serves as the test's name, so it must be unique and hold only letters, digits and
    // underscores.
    const char* name;
    std::int64_t tick;     // -1: the last tick of the recording
    void (*game)(Frmhw&);  // changes the game right after the tick, or null
    void (*damage)(ReplayFile&, std::int64_t tick);  // changes the file, or null
    const char* checkpoint;           // "@500", "@end" or "" for the one after the tick
    std::vector<std::string> fields;  // the fields that must be named
    bool onlyThose;                   // and no others
};

// GoogleTest finds this by argument-dependent lookup and prints the name for a parameter instead
// of its raw bytes.
void PrintTo(const Planted& p, std::ostream* os) { *os << p.name; }

// Recorded is already a ::testing::Test, so the parameter comes in through WithParamInterface;
// TestWithParam would bring in a second Test base.
class PlantedFault : public Recorded, public ::testing::WithParamInterface<Planted> {};

// Plants one fault, either in a copy of the file before the replay or in the running game after
// the chosen tick, and checks each part of the report: the tick, the checkpoint and the fields.
TEST_P(PlantedFault, IsReportedAtItsTickWithItsFields) {
    const Planted& p = GetParam();
    ReplayFile damaged = file();
    const auto ticks = static_cast<std::int64_t>(file().tickHashes.size());
    // For -1 the number comes from the undamaged recording, so it still means the original last
    // tick when the damage removes a hash.
    const std::int64_t tick = p.tick == -1 ? ticks : p.tick;
    if (p.damage) p.damage(damaged, tick);
    ReplayOptions options;
    if (p.game)
        options.afterTick = [&](Frmhw& frm, std::int64_t k) {
            // The replay calls this before it hashes the tick, so the change shows up in the hash
            // of this very tick and not the next.
            if (k == tick) p.game(frm);
        };
    const ReplayResult r = replay(damaged, options);
    ASSERT_FALSE(r.matches);
    EXPECT_EQ(r.firstBadTick, tick) << r.problem;
    // Rounds up to a multiple of the interval, leaving a multiple as it is. Were the interval 500,
    // tick 777 would give 1276 / 500 * 500 = 1000, tick 1000 would give 1000 and tick 42 would
    // give 500.
    const std::int64_t following =
        (tick + kCheckpointEvery - 1) / kCheckpointEvery * kCheckpointEvery;
    const std::string checkpoint = *p.checkpoint ? p.checkpoint : "@" + std::to_string(following);
    EXPECT_EQ(r.checkpoint, checkpoint) << r.problem;
    for (const std::string& field : p.fields)
        EXPECT_NE(std::find(r.differingFields.begin(), r.differingFields.end(), field),
                  r.differingFields.end())
            << field << " not named: " << r.problem;
    if (p.onlyThose) {
        // Compares order as well as content, so a row with several fields must list them in the
        // order of visitFields. An empty list demands that no field differs.
        EXPECT_EQ(r.differingFields, p.fields) << r.problem;
    }
    EXPECT_NE(r.problem.find(std::to_string(tick)), std::string::npos) << r.problem;
}

// The rows cover a fault on a checkpoint's own tick, between two checkpoints and after the last
// numbered one, then damage to the file alone. Those expecting "@end" need a recording whose last
// tick is not itself a checkpoint tick; keep that in mind when changing kSeed or the length. The
// score row allows further fields, since play goes on from the changed score until the checkpoint.
INSTANTIATE_TEST_SUITE_P(
    Replay, PlantedFault,
    ::testing::Values(Planted{"LabelNobodyReadsAtACheckpointsOwnTick",
                              1000,
                              [](Frmhw& f) { f.Lblpause.caption = "PAUSE = F11"; },
                              nullptr,
                              "",
                              {"Lblpause"},
                              true},
                      Planted{"ScoreThatPlayGoesOnFrom",
                              777,
                              [](Frmhw& f) { f.gs.score += 1000; },
                              nullptr,
                              "",
                              {"g.score"},
                              false},
                      Planted{"FaultAfterTheLastFullCheckpoint",
                              -1,
                              [](Frmhw& f) { f.Lblpause.caption = "PAUSE = F11"; },
                              nullptr,
                              "@end",
                              {"Lblpause"},
                              true},
                      Planted{"DamagedTickHashInTheFile",
                              42,
                              nullptr,
                              [](ReplayFile& f, std::int64_t k) {
                                  // Tick 42 is stored at index 41. Flipping one bit of the hash
                                  // leaves the game as recorded, so the tick is reported but no
                                  // field differs at the checkpoint that follows.
                                  f.tickHashes[static_cast<std::size_t>(k - 1)] ^= 1;
                              },
                              "",
                              {},
                              true},
                      Planted{"RecordingOneTickShort",
                              -1,
                              nullptr,
                              [](ReplayFile& f, std::int64_t) { f.tickHashes.pop_back(); },
                              "@end",
                              {},
                              true},
                      Planted{"AnotherSeed",
                              1,
                              nullptr,
                              [](ReplayFile& f, std::int64_t) { f.seed += 1; },
                              "",
                              {},
                              false}),
    [](const ::testing::TestParamInfo<Planted>& info) { return std::string(info.param.name); });

// --- The text format ---------------------------------------------------------------------

constexpr const char* kSmall =
    "spookwick-replay 1\n"
    "# two fields, three ticks\n"
    "seed 00000000000000ff\n"
    "fields g.score now\n"
    "events 3\n"
    "0 click start\n"
    "3010 key 39\n"
    "3100 end\n"
    "ticks 3\n"
    "0123456789abcdef\n"
    "1123456789abcdef\n"
    "@2 0000000000000001 0000000000000002\n"
    "2123456789abcdef\n"
    "@end 0000000000000003 0000000000000004\n";

// Checks the parsed values first and the written text last, so a mistake made alike in reading and
// writing cannot cancel itself out.
TEST(ReplayText, ReadsWhatItWrites) {
    ReplayFile f;
    std::string error;
    ASSERT_TRUE(fromText(kSmall, f, error)) << error;
    EXPECT_EQ(f.seed, 0xffu);
    EXPECT_EQ(f.fieldNames, (std::vector<std::string>{"g.score", "now"}));
    // A click has no code in the text and reads as 0. The End line is an event like the others and
    // is included in the count of 3.
    const std::vector<Event> events{
        {0, Event::Kind::ClickStart, 0}, {3010, Event::Kind::Key, 39}, {3100, Event::Kind::End, 0}};
    EXPECT_EQ(f.events, events);
    EXPECT_EQ(f.tickHashes, (std::vector<std::uint64_t>{0x0123456789abcdefu, 0x1123456789abcdefu,
                                                        0x2123456789abcdefu}));
    // A checkpoint line stands right after the hash of its tick, so "@2" comes between the second
    // and the third hash.
    EXPECT_EQ(f.checkpoints, (std::vector<Checkpoint>{{2, {1, 2}}, {Checkpoint::kEnd, {3, 4}}}));
    // The text must come back byte for byte, which includes the "#" line: comments are kept, not
    // skipped.
    EXPECT_EQ(toText(f), kSmall);
}

TEST(ReplayText, RejectsADamagedFileNamingTheLine) {
    struct Damage {
        const char* from;
        const char* to;
        const char* says;  // "line N: ..." starts with this
    };
    const Damage cases[] = {
        {"spookwick-replay 1", "spookwick-replay 2", "line 1: format version 2"},
        {"spookwick-replay 1", "spookwalk-replay 1", "line 1: not a replay"},
        {"seed 00000000000000ff", "seed 0xff", "line 3: the seed"},
        {"events 3", "events 4", "line 9: expected \"<ms> <event>\""},
        {"3010 key 39", "3010 jump 39", "line 7: unknown event"},
        {"3010 key 39", "3010 key 300", "line 7: a key code"},
        {"3100 end", "3000 end", "line 8: an event earlier"},
        {"3010 key 39", "3010 end", "line 8: an event after the end"},
        {"3100 end", "3100 key 40", "line 8: the events do not finish"},
        {"ticks 3", "ticks 4", "line 14: the file holds 3 tick hashes"},
        {"1123456789abcdef", "1123456789ABCDEF", "line 11: a tick hash"},
        {"1123456789abcdef", "1123456789abcde", "line 11: a tick hash"},
        {"@2 ", "@1 ", "line 12: a checkpoint must name the tick it follows, here @2"},
        {"@2 0000000000000001 0000000000000002", "@2 0000000000000001",
         "line 12: a checkpoint holds 2"},
        {"@end 0000000000000003 0000000000000004\n", "",
         "line 13: the file does not finish with the \"@end\""},
    };
    for (const Damage& d : cases) {
        std::string text = kSmall;
        const std::size_t at = text.find(d.from);
        // Stops a row from passing or failing for the wrong reason when kSmall is edited and the
        // text to replace is no longer in it.
        ASSERT_NE(at, std::string::npos) << d.from;
        text.replace(at, std::string(d.from).size(), d.to);
        ReplayFile f;
        std::string error;
        EXPECT_FALSE(fromText(text, f, error)) << d.to;
        // rfind with position 0 can match only at the very start, so this is a prefix test; the
        // rest of the message may change freely.
        EXPECT_EQ(error.rfind(d.says, 0), 0u) << "for \"" << d.to << "\": " << error;
    }
}

}  // namespace
}  // namespace spookwick::replay
