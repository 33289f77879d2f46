// Simultaneous inversion with PCLMULQDQ on one value at a time (this file alone is built with -mpclmul);
// four chains interleaved keep the multiplier busy while a product's reduction waits on the one before.

#include "cipher/batchinverse.h"
#include "cipher/fieldinverse.h"

#if defined(__PCLMUL__)

#include <immintrin.h>

namespace tireon::batchinverse::pclmul {
namespace {

#include "cipher/batchinverse_clmul.inc"

constexpr bool kScalarKaratsuba = false;

#include "cipher/batchinverse.inc"

using FieldLanes = XmmLanes;
inline Word extractBits(Word v, Word mask)
{
    Word out = 0;
    for (int at = 0; mask; mask &= mask - 1, ++at)
        out |= ((v >> __builtin_ctzll(mask)) & 1) << at;
    return out;
}
#include "cipher/fieldinverse.inc"

} // namespace

void invert(const Modulus &mod, Word *values, std::size_t n, Word *scratch, const segmentinverse::Routines &single)
{
    invertWith<ScalarLanes, 4>(mod, values, n, scratch, single);
}

} // namespace tireon::batchinverse::pclmul

namespace tireon::fieldinverse::pclmul {

void invert(const Field &field, const Word *a, Word *x)
{
    batchinverse::pclmul::fieldInvert(field, a, x);
}

void multiply(const batchinverse::Modulus &mod, const Word *a, const Word *b, Word *r)
{
    batchinverse::pclmul::fieldMultiply(mod, a, b, r);
}

void encryptChain(const WholeRound *rounds, int roundCount, unsigned char *data, bool bytes, std::size_t count,
                  Word *chain)
{
    if (bytes)
        batchinverse::pclmul::encryptWholeChain<true>(rounds, roundCount, data, count, chain);
    else
        batchinverse::pclmul::encryptWholeChain<false>(rounds, roundCount, data, count, chain);
}

} // namespace tireon::fieldinverse::pclmul

#endif
