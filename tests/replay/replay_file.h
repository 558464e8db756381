#pragma once
// A replay: the seed of a session's random source, the timed script of what the player did, and a
// fingerprint of the whole game after every game tick, so that a later build can play the script
// again and say at which tick, and in which fields, it stopped doing what the recorded build did.
//
// The file is plain text, one item a line, in four sections:
//
//     spookwick-replay 1                      format name and version (this reader knows 1)
//     # recorded by spookwick_record ...      any number of comment lines, kept, never read
//     seed 000000000000002a                   the SeededRandom seed, 16 hex digits
//     fields g.score g.lives ... now          the names of testkit::visitFields, in its order
//     events 1432                             then that many lines "<ms> <event>":
//     0 click start                             click start | click quit | click new
//     3417 key 39                               key <code>, delivered as Pic1_KeyDown(code, 0)
//     ...
//     960000 end                                the last event, and the only end
//     ticks 27904                             then the ticks: one line per game tick,
//     9f1c0a33d2b44e17                          testkit::stateHash after tick 1, 2, ...: 16 hex digits
//     ...
//     @500 0b5d... 77a0... ...                  a checkpoint: after tick 500, the hash of every
//     ...                                       field named by "fields", in that order
//     @end 0b5d... 77a0... ...                  the last line: every field once the end is reached
//
// Times are virtual milliseconds since the model was built; they never decrease. An event at time
// t comes after every timer tick due at t, as it does in the window, which brings the clock up to
// date before it hands on a key or a click. A game tick is a tick of Tmr3; its hash is taken once
// every tick due in the same millisecond has run, before anything of a later millisecond. The
// recorder writes a checkpoint after every 500th tick. Hex digits are lower case.

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace spookwick::replay {

inline constexpr int kFormatVersion = 1;
inline constexpr std::int64_t kCheckpointEvery = 500;

struct Event {
    // In the order of the player's actions (testkit::Action::Kind), End where a wait stands.
    enum class Kind : std::uint8_t { End, Key, ClickStart, ClickQuit, ClickNew };
    std::int64_t at = 0;  // virtual ms
    Kind kind = Kind::End;
    int code = 0;  // the key code of a Key
    friend bool operator==(const Event&, const Event&) = default;
};

struct Checkpoint {
    static constexpr std::int64_t kEnd = -1;  // the checkpoint at the end of the script
    std::int64_t tick = kEnd;                 // taken after this tick (1-based), or kEnd
    std::vector<std::uint64_t> fields;
    friend bool operator==(const Checkpoint&, const Checkpoint&) = default;
};

struct ReplayFile {
    std::uint64_t seed = 0;
    std::vector<std::string> comments;  // without the leading "# "
    std::vector<std::string> fieldNames;
    std::vector<Event> events;              // the last one is the End
    std::vector<std::uint64_t> tickHashes;  // [k] is the hash after tick k + 1
    std::vector<Checkpoint> checkpoints;    // in tick order, the end checkpoint last
    friend bool operator==(const ReplayFile&, const ReplayFile&) = default;
};

std::string toText(const ReplayFile& file);

// Parses `text`; on a malformed file returns false and says which line is wrong and why.
bool fromText(std::string_view text, ReplayFile& file, std::string& error);

bool load(const std::filesystem::path& path, ReplayFile& file, std::string& error);
bool save(const std::filesystem::path& path, const ReplayFile& file, std::string& error);

// "key 39", "click start", "end".
std::string describe(const Event& event);

}  // namespace spookwick::replay
