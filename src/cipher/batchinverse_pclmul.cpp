// Simultaneous inversion with PCLMULQDQ on one value at a time (this file alone is built with -mpclmul);
// four chains interleaved keep the multiplier busy while a product's reduction waits on the one before.

#include "cipher/batchinverse.h"

#if defined(__PCLMUL__)

#include <immintrin.h>

namespace tireon::batchinverse::pclmul {
namespace {

inline void clmulScalar(Word a, Word b, Word &lo, Word &hi)
{
    const __m128i r = _mm_clmulepi64_si128(_mm_cvtsi64_si128(static_cast<long long>(a)),
                                           _mm_cvtsi64_si128(static_cast<long long>(b)), 0x00);
    lo = static_cast<Word>(_mm_cvtsi128_si64(r));
    hi = static_cast<Word>(_mm_extract_epi64(r, 1));
}

#include "cipher/batchinverse.inc"

} // namespace

void invert(const Modulus &mod, Word *values, std::size_t n, Word *scratch, const segmentinverse::Routines &single)
{
    invertWith<ScalarLanes, 4>(mod, values, n, scratch, single);
}

} // namespace tireon::batchinverse::pclmul

#endif
