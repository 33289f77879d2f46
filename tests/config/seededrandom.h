#pragma once

#include "config/randomsource.h"

#include <QByteArray>
#include <QtGlobal>

#include <deque>
#include <memory>
#include <random>

namespace tireon::config::testing {

// Iterations of the random-property tests: TIREON_ITERATIONS, or a small
// default that keeps the suite fast.
inline int iterations(int fallback)
{
    bool ok = false;
    const int n = qEnvironmentVariableIntValue("TIREON_ITERATIONS", &ok);
    return ok && n > 0 ? n : fallback;
}

inline RandomSource seeded(quint64 seed)
{
    auto engine = std::make_shared<std::mt19937_64>(seed);
    return [engine] { return (*engine)(); };
}

// Hands out the scripted draws first, then continues with a seeded engine.
inline RandomSource scripted(std::deque<quint64> draws, quint64 seed = 1)
{
    auto queue = std::make_shared<std::deque<quint64>>(std::move(draws));
    auto engine = std::make_shared<std::mt19937_64>(seed);
    return [queue, engine] {
        if (queue->empty())
            return quint64((*engine)());
        const quint64 v = queue->front();
        queue->pop_front();
        return v;
    };
}

// Counts the draws a source has handed out.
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
};

} // namespace tireon::config::testing
