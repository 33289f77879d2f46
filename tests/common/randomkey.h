#pragma once

// Random balanced keys for the cipher tests and benchmarks, from a seeded generator (NTL supplies the
// irreducible polynomials).

#include "cipher/keysnapshot.h"
#include "config/segmentation.h"

#include <cstdint>
#include <random>
#include <vector>

namespace cipherfixture {

using Coefficients = std::vector<std::uint8_t>; // highest power first

// k lengths adding up to 240 from the round pages' own random segmentation, fed from `rng`: no 1-bit
// segment when k <= 120, lengths of at least 1 when k > 120.
std::vector<int> randomSegmentation(std::mt19937_64 &rng, int k);

// A segment count drawn like the whole-key generation's defaults: 70 % from 1..19, 25 % from 20..39,
// 5 % from 40..80.
int defaultSegmentCount(std::mt19937_64 &rng);

Coefficients randomIrreducible(std::mt19937_64 &rng, int degree);
Coefficients irreducible(int degree);                           // always the same one of each degree
bool isIrreducible(const Coefficients &p);                      // NTL's test
Coefficients randomReducible(std::mt19937_64 &rng, int degree); // degree >= 2, leading coefficient 1

struct KeyOptions
{
    int rounds = 1;
    enum class Counts
    {
        Default,
        Uniform
    } counts = Counts::Default; // Uniform: 1..maxSegments segments
    int maxSegments = 240;
    // Share of segments of 2 bits or more with a reducible polynomial: such a key is refused at compile.
    double reducibleShare = 0.0;
};

tireon::KeySnapshot randomKey(std::mt19937_64 &rng, const KeyOptions &options);

// One round from the given lengths, irreducible polynomials, a random round key.
tireon::KeySnapshot::Round randomRound(std::mt19937_64 &rng, const std::vector<int> &lengths,
                                       double reducibleShare = 0.0);

} // namespace cipherfixture
