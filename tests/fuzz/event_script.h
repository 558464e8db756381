#pragma once
// The fuzzer's event script: how a string of bytes becomes a game.
//
// Bytes 0..3 seed the game's random source (little-endian; missing bytes count as 0). Unless the
// seed's top bit is set, Start is clicked at once, so that nearly every script plays a game. Then
// every pair of bytes (op, arg) is one event, chosen by the low four bits of op:
//
//   0..5   an arrow key, code 37 + (arg & 3), with shift state op >> 6
//   6..9   a wait: arg < 128 waits 10 * arg ms, arg >= 128 waits 1280 + 40 * (arg - 128) ms (to 6.3 s)
//   10     F12
//   11     any other key-down, code arg
//   12     a click on Start          13  a click on New game
//   14     a click on Quit when arg >= 0xF0, otherwise a wait of arg ms (so games seldom end early)
//   15     a wait of arg ms (0..255), for exact timing
//
// Clicks on a hidden button and keys while the keys are off are delivered all the same: the game
// ignores them. A script stops at its last whole pair or when the game's clock passes kMaxMs, so
// every input, however long, is a bounded amount of play.
//
// The game runs with its noise timer Tmr1 off. That timer only draws a value from the random
// source every 2 ms and throws it away; it changes which values the game's own draws get, which a
// seeded source makes arbitrary anyway, and it is two thirds of the cost of a simulated second. A
// fuzzer run is worth most with many inputs, each reaching play (monsters out, an offer shown)
// within kMaxMs. Long play (tests/long) runs the noise timer as the game does.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace spookwick::fuzz {

inline constexpr std::int64_t kMaxMs = 20'000;

struct Outcome {
    std::uint64_t hash = 0;      // the game's state hash at the end
    std::uint64_t timeline = 0;  // a hash of the clock at every check: when the ticks came
    std::size_t events = 0;      // events delivered
    std::int64_t endMs = 0;      // the game's clock at the end
    std::string failure;         // the first broken rule, with the event it followed; empty if none
};

enum class Checks { EveryTick, EveryEvent, None };

// Plays the script on a fresh game, checking every rule after every event, and within a wait
// after every tick that can change what is seen, as `checks` says. With `looks`, the clock is also
// advanced by 0 ms after every click and key, as a view does before each event: that delivers no
// tick, so it must leave the game exactly as without it.
Outcome play(const std::uint8_t* data, std::size_t size, Checks checks, bool looks = false);

// Building scripts (the seed corpus): each call appends one event.
class ScriptWriter {
public:
    explicit ScriptWriter(std::uint32_t seed);
    void key(int code, int shift = 0);  // arrows, F12 and any other code 0..255
    void start() { pair(12, 0); }
    void newGame() { pair(13, 0); }
    void quit() { pair(14, 0xFF); }
    void wait(std::int64_t ms);  // split into as many wait events as it takes, exactly
    const std::vector<std::uint8_t>& bytes() const { return bytes_; }

private:
    void pair(int op, int arg);
    std::vector<std::uint8_t> bytes_;
};

}  // namespace spookwick::fuzz
