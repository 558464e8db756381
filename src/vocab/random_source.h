#pragma once
// The game's one random source: a stream of values uniform in [0, 1), shared by every draw.

#include <cstdint>

namespace spookwick {

class RandomSource {
public:
    virtual ~RandomSource() = default;
    virtual double next() = 0;  // uniform in [0, 1)
};

// A seeded 64-bit generator (splitmix64 seeding a xoshiro256** stream) whose values are the same on
// every compiler and build, so a seed and an event script replay exactly.
class SeededRandom final : public RandomSource {
public:
    explicit SeededRandom(std::uint64_t seed);
    double next() override;
    std::uint64_t nextBits();

private:
    std::uint64_t s_[4];
};

// The player's source: seeded once from the clock.
std::uint64_t clockSeed();

// Int(u x n): the integer part of a fresh random value times n, kept inside 0..n-1. The value is
// clamped before it becomes an integer: a NaN, an infinity or a value far outside [0, 1) from a
// broken source has no integer part that an int can hold.
inline int draw(RandomSource& random, int n) {
    const double scaled = random.next() * n;
    if (!(scaled > 0.0)) return 0;  // also NaN
    if (!(scaled < n)) return n - 1;
    return static_cast<int>(scaled);
}

// The game's picks draw Int(u x n) until the value names a free place (a hidden candy, a monster
// still in the pen). A broken source that keeps naming taken places would keep them drawing for
// ever, so after kPickDraws draws that all missed, the pick takes the first free place after the
// last one drawn, counting round; -1 when no place is free. A working source misses that often
// with a chance below 1e-31 even when three places in four are taken.
inline constexpr int kPickDraws = 256;

template <typename Taken>
int pickFree(RandomSource& random, int n, Taken taken) {
    int v = 0;
    for (int i = 0; i < kPickDraws; ++i) {
        v = draw(random, n);
        if (!taken(v)) return v;
    }
    for (int k = 1; k <= n; ++k)
        if (!taken((v + k) % n)) return (v + k) % n;
    return -1;
}

}  // namespace spookwick
