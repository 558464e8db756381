#pragma once
// The cues: the moments a player hears, named from what the game shows, with their names, and the
// watcher that finds them. After every event (a tick, a key, a click) the shared session
// (src/frontend) has the watcher take a small snapshot of the model and compare it with the one
// taken after the event before; which sound each cue makes is sound/cue_sounds.h's. Nothing here
// changes the game; a game plays the same with or without it.

#include <array>
#include <cstdint>
#include <vector>

#include "core/frmhw.h"

namespace spookwick {

// clang-format off
enum class Cue : std::uint8_t {
    Count3, Count2, Count1,  // the countdown's numbers
    Go,                      // play begins
    Candy,
    Offer,                   // an object shows on the centre spot
    TakeMover,               // an offered object taken: its mover is sent out
    TakeEnergy,              // the Energy Drink taken
    TakeSpotlight,           // a switch lights the Spot light
    ObjectTick,              // one of the last three seconds of the object in use
    ObjectEnd,
    MonsterOut,              // a monster steps out of the pen door
    MonsterWeak,
    KillBalloon, KillPumpkin, KillSkull, KillGhost,
    Caught,                  // the boy is caught; his death animation starts
    Respawn,
    GameOver,
    HiScore,                 // game over with a new best score, in place of GameOver
    Pause, Resume,
    Count
};
// clang-format on
inline constexpr int kCueCount = static_cast<int>(Cue::Count);

// Every cue's name, in cue order: for test output and logs, and the names of the sound table's
// rows (sound/cue_sounds.cpp).
inline constexpr std::array<const char*, kCueCount> kCueNames{
    "count3",       "count2",       "count1",         "go",          "candy",      "offer",
    "take-mover",   "take-energy",  "take-spotlight", "object-tick", "object-end", "monster-out",
    "monster-weak", "kill-balloon", "kill-pumpkin",   "kill-skull",  "kill-ghost", "caught",
    "respawn",      "game-over",    "hi-score",       "pause",       "resume"};

// What the comparison needs of the model, and nothing more: small enough to take after every tick.
struct CueSnapshot {
    std::int32_t score = 0;
    std::int32_t best = 0;     // the best final score so far
    char ready = 0;            // the countdown label's digit while it shows, else 0
    bool gameOver = false;     // the game-over label shows
    bool paused = false;       // the pause label shows
    std::uint16_t player = 0;  // the boy's picture
    bool playerVisible = false;
    std::array<std::uint16_t, 4> monster{};  // the monsters' pictures
    std::array<bool, 4> roaming{};           // out of the pen
    std::array<bool, 4> weak{};              // the weak markers show
    bool offer = false;                      // an object shows on the centre spot
    std::int16_t itemactive = 0;
    std::int16_t itemno = 0;
    std::int16_t secondsLeft = 0;  // of the object in use
    bool beams = false;            // the Spot light's beams show
};

// Takes snapshots of one game and names the cues between two of them.
class CueWatcher {
public:
    // Remembers the pictures that mean something to a cue (death pictures, the boy's looks).
    explicit CueWatcher(const Frmhw& frm);

    CueSnapshot snapshot(const Frmhw& frm) const;

    // Appends to `out` the cues between `before` and `after`, in the order of this list: pause and
    // resume, the countdown, play starting, monsters leaving the pen, candies, an offer, an object
    // taken, weakening, kills, the object's last seconds and its end, the boy caught, his return,
    // game over. One event rarely holds more than two of them.
    void compare(const CueSnapshot& before, const CueSnapshot& after, std::vector<Cue>& out) const;

    // Snapshot and compare with the snapshot of the previous call; the first call only remembers.
    void afterEvent(const Frmhw& frm, std::vector<Cue>& out);

private:
    // The parts of compare(), in its order: pause, countdown and the pen; candies, objects,
    // weakening and kills; the boy and the end of the game.
    static void lifeCues(const CueSnapshot& before, const CueSnapshot& after,
                         std::vector<Cue>& out);
    void playCues(const CueSnapshot& before, const CueSnapshot& after, std::vector<Cue>& out) const;
    void boyCues(const CueSnapshot& before, const CueSnapshot& after, std::vector<Cue>& out) const;

    std::array<std::uint16_t, 4> dying_{};  // each monster's first death picture
    std::uint16_t caught_ = 0;              // the boy's first death picture
    std::uint16_t back_ = 0;                // the boy's picture when he comes back
    std::array<int, 4> points_{};           // a kill's points, by monster
    CueSnapshot last_;
    bool haveLast_ = false;
};

// A cue's name from kCueNames ("count3", "candy", ...); "?" for a value that names no cue.
const char* cueName(Cue cue);

}  // namespace spookwick
