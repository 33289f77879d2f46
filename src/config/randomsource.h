#pragma once

#include <QtGlobal>

#include <functional>

namespace tireon::config {

// One 64-bit draw per call. Every random bit or choice of the configuration
// takes exactly one draw: a bit is the draw's lowest bit, a choice below m its
// remainder modulo m. Tests hand in a seeded source to replay a run.
using RandomSource = std::function<quint64()>;

// The system's cryptographically secure generator.
RandomSource systemRandom();

// A choice below m (m > 0) from one draw.
inline int drawBelow(const RandomSource &random, int m)
{
    return static_cast<int>(random() % static_cast<quint64>(m));
}

} // namespace tireon::config
