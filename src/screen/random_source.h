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

}  // namespace spookwick
