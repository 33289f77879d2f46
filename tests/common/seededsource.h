#pragma once
// Repeatable random sources for tests, benchmarks and fuzz targets. Every source is a RandomSource whose
// copies share one engine, so a copy handed to the code under test advances the same sequence.
#include "poly/randomsource.h"

#include <QtGlobal>

#include <cstdint>
#include <deque>
#include <memory>
#include <random>

namespace tireon::testing {

// Iterations of the random-property tests: TIREON_ITERATIONS, or the given default that keeps the suite
// fast.
inline int iterations(int byDefault)
{
    bool ok = false;
    const int n = qEnvironmentVariableIntValue("TIREON_ITERATIONS", &ok);
    return ok && n > 0 ? n : byDefault;
}

inline RandomSource seeded(std::uint64_t seed)
{
    return seededRandom(seed);
}

// Hands out the scripted draws first, then continues with a seeded engine.
inline RandomSource scripted(std::deque<std::uint64_t> draws, std::uint64_t seed = 1)
{
    auto queue = std::make_shared<std::deque<std::uint64_t>>(std::move(draws));
    auto engine = std::make_shared<std::mt19937_64>(seed);
    return [queue, engine] {
        if (queue->empty())
            return std::uint64_t((*engine)());
        const std::uint64_t v = queue->front();
        queue->pop_front();
        return v;
    };
}

// Counts the draws a source hands out.
struct CountingSource
{
    RandomSource inner;
    std::shared_ptr<int> count = std::make_shared<int>(0);
    RandomSource source() const
    {
        return [inner = inner, count = count] {
            ++*count;
            return inner();
        };
    }
    int taken() const { return *count; }
};

} // namespace tireon::testing
