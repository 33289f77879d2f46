#pragma once

// Where random draws come from: one 64-bit value per call. Every random bit or choice takes exactly one
// draw: a bit is the draw's lowest bit, a choice below m its remainder modulo m. The program uses the
// system's cryptographically secure generator; tests hand in a seeded one to replay a run.

#include <cstdint>
#include <functional>

namespace tireon {

using RandomSource = std::function<std::uint64_t()>;

// QRandomGenerator64::system(), safe to call from any thread.
const RandomSource &systemRandom();

// The same draws every time for the same seed (a 64-bit Mersenne twister), for runs that must be repeated.
// Copies share one engine.
RandomSource seededRandom(std::uint64_t seed);

// A choice below m (m > 0) from one draw.
inline int drawBelow(const RandomSource &random, int m)
{
    return static_cast<int>(random() % static_cast<std::uint64_t>(m));
}

} // namespace tireon
