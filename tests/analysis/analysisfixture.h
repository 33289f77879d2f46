#pragma once

// A random key as the analysis window receives it: the configuration key and the temporary key's bits.
#include "analysis/analysiswindow.h"
#include "cipher/compiledkey.h"
#include "randomkey.h"

#include <cstdint>
#include <random>
#include <vector>

namespace analysisfixture {

struct Key
{
    tireon::KeySnapshot snapshot;
    std::vector<bool> bits;
};

inline Key makeKey(int rounds, std::uint64_t seed)
{
    std::mt19937_64 rng(seed);
    cipherfixture::KeyOptions options;
    options.rounds = rounds;
    Key key{cipherfixture::randomKey(rng, options), {}};
    for (int i = 0; i < 240 + 7 * rounds; ++i)
        key.bits.push_back(rng() & 1);
    return key;
}

inline void giveKey(AnalysisWindow &area, const Key &key)
{
    area.setKey(tireon::CompiledKey::compile(key.snapshot).key, key.snapshot, key.bits);
}

} // namespace analysisfixture
