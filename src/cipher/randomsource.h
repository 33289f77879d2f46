#pragma once

#include <cstdint>
#include <random>

namespace tireon {

// Where random draws come from: one 64-bit value per draw. The program uses the system's
// cryptographically secure generator; tests hand in a seeded one.
class RandomSource
{
public:
    virtual ~RandomSource() = default;
    virtual std::uint64_t draw() = 0;
};

// QRandomGenerator64::system(), shared by every thread.
RandomSource &systemRandom();

// The same draws every time for the same seed: for runs that must be repeated.
class SeededRandom : public RandomSource
{
public:
    explicit SeededRandom(std::uint64_t seed) : engine_(seed) {}
    std::uint64_t draw() override { return engine_(); }

private:
    std::mt19937_64 engine_;
};

} // namespace tireon
