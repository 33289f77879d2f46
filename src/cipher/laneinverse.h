#pragma once

// Inverses of several one-word values at once, each modulo its own polynomial: the middle segments of one
// round (13 to 63 bits), which are independent of each other, side by side in vector lanes.
//
// Every lane runs the remainder sequence one term at a time with its own leading-zero counts, and a lane
// whose remainder has reached zero stops changing; the selections are masks, so lanes of different lengths
// share every instruction and only the longest decides how many steps are run. Where that sequence ends in
// a gcd of 1 the lane's answer is the unique reduced inverse, which is the word routine's; any other lane
// (a reducible modulus) is redone by the word routine. So each result is that of the word routine
// (segmentinverse.h) bit for bit. Beside up to eight lanes, the last value runs the same steps on the
// scalar units in the same loop: callers put the longest last.

#include "cipher/batchinverse.h"

#include <cstdint>

namespace tireon::laneinverse {

using Word = std::uint64_t;

// The most values one call takes.
constexpr int kMaxLanes = 16;

// x[i] = the word routine's result for a[i] modulo m[i], i < n (1..kMaxLanes); deg m[i] in 1..63 and
// deg a[i] < deg m[i]; a zero a[i] gives 0. x may alias a.
using Routine = void (*)(const Word *a, const Word *m, Word *x, int n);

// Lanes where the processor has 64-bit leading-zero counts in vectors (AVX-512 CD); for every other level
// the values are inverted one after another by the word routine in `single`.
bool vectorAvailable(batchinverse::Level level);
Routine routine(batchinverse::Level level);

namespace portable {
void invert(const Word *a, const Word *m, Word *x, int n);
}
namespace fast {
void invert(const Word *a, const Word *m, Word *x, int n);
}
namespace avx512 {
void invert(const Word *a, const Word *m, Word *x, int n);
}

} // namespace tireon::laneinverse
