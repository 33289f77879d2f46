#pragma once

// The environment variable TIREON_KERNEL caps the kernel level that Best picks (portable, pclmul, avx2,
// avx512): one machine then measures and tests what a processor without the faster levels runs. It never
// raises the level above what the processor has.

#include "cipher/batchinverse.h"

#include <QString>

#include <vector>

namespace tireon::kernelcap {

constexpr const char *kVariable = "TIREON_KERNEL";

struct Choice
{
    batchinverse::Level level;
    QString warning; // for standard error, empty when the value was taken as it is
};

// value: the variable's text, null when it is not set; available: the processor's levels, the fastest
// first (batchinverse::availableLevels()). An unset or empty value keeps the fastest; a level's name
// (any case) gives the fastest available level not above it, with a warning when that is not the named
// one; any other value keeps the fastest, with a warning.
Choice choose(const char *value, const std::vector<batchinverse::Level> &available);

// choose() on the variable of this process, its warning printed on standard error, once per process.
batchinverse::Level fromEnvironment();

} // namespace tireon::kernelcap
