// Kernels for processors without carry-less multiplication.

#include "poly/gf2kernels.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace tireon::gf2::portable {

// 32 x 32 -> 64 bits with a 4-bit window: the table entries have at most 35 bits, so nothing is lost.
inline Word clmul32(Word a, Word b)
{
    Word table[16];
    table[0] = 0;
    for (int i = 1; i < 16; ++i)
        table[i] = (i & 1) ? table[i - 1] ^ a : table[i >> 1] << 1;
    Word r = 0;
    for (int s = 28; s >= 0; s -= 4)
        r = (r << 4) ^ table[(b >> s) & 15];
    return r;
}

inline void clmul(Word a, Word b, Word &lo, Word &hi)
{
    const Word a0 = a & 0xffffffffu, a1 = a >> 32, b0 = b & 0xffffffffu, b1 = b >> 32;
    const Word low = clmul32(a0, b0), high = clmul32(a1, b1);
    const Word mid = clmul32(a0 ^ a1, b0 ^ b1) ^ low ^ high;
    lo = low ^ (mid << 32);
    hi = high ^ (mid >> 32);
}

inline int highBit(Word w)
{
    return 63 - __builtin_clzll(w);
}

#include "poly/gf2kernels.inc"

const KernelTable &kernels()
{
    return makeTable();
}

} // namespace tireon::gf2::portable
