/*
 * Supplies 64-bit random draws, either from Qt's system generator or from a seeded engine that
 * lives as long as some copy of the returned function.
 */
#include "poly/randomsource.h"

#include <QRandomGenerator64>

#include <memory>
#include <random>

namespace tireon {

const RandomSource &systemRandom()
{
    static const RandomSource source = [] { return QRandomGenerator64::system()->generate(); };
    return source;
}

RandomSource seededRandom(std::uint64_t seed)
{
    auto engine = std::make_shared<std::mt19937_64>(seed);
    return [engine] { return (*engine)(); };
}

} // namespace tireon
