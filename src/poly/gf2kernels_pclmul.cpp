// Kernels built with PCLMULQDQ (this file alone is compiled with -mpclmul); used only after the
// processor has been checked for it.

#include "poly/gf2kernels.h"

#if defined(__PCLMUL__)

#include <algorithm>
#include <utility>
#include <vector>

#include <wmmintrin.h>
#include <x86intrin.h>

namespace tireon::gf2::pclmul {

inline void clmul(Word a, Word b, Word &lo, Word &hi)
{
    const __m128i r = _mm_clmulepi64_si128(_mm_cvtsi64_si128(static_cast<long long>(a)),
                                           _mm_cvtsi64_si128(static_cast<long long>(b)), 0x00);
    lo = static_cast<Word>(_mm_cvtsi128_si64(r));
    hi = static_cast<Word>(_mm_cvtsi128_si64(_mm_unpackhi_epi64(r, r)));
}

inline int highBit(Word w) { return __bsrq(static_cast<long long>(w)); }

#include "poly/gf2kernels.inc"

const KernelTable &kernels() { return makeTable(); }

} // namespace tireon::gf2::pclmul

#endif
