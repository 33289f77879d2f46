#pragma once

#include <cstdint>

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

} // namespace tireon
