#pragma once
// Repeatable draws for filler bits and markers, where a test or fuzz target needs the same bytes every run.
#include "cipher/randomsource.h"

#include <cstdint>
#include <random>

namespace tireon::testing {

class SeededRandom : public RandomSource
{
public:
    explicit SeededRandom(std::uint64_t seed) : engine_(seed) {}
    std::uint64_t draw() override { return engine_(); }

private:
    std::mt19937_64 engine_;
};

} // namespace tireon::testing
