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

// Int(u x n): the integer part of a fresh random value times n, kept inside 0..n-1.
inline int draw(RandomSource& random, int n) {
    const int v = static_cast<int>(random.next() * n);
    return v < 0 ? 0 : v >= n ? n - 1 : v;
}

}  // namespace spookwick
