// Simultaneous inversion with VPCLMULQDQ on 256-bit registers (this file alone is built with AVX2 and
// VPCLMULQDQ enabled): each 128-bit lane carries one chain, so one instruction multiplies two values.

#include "cipher/batchinverse.h"
#include "cipher/fieldinverse.h"

#if defined(__VPCLMULQDQ__) && defined(__AVX2__)

#include <immintrin.h>
#include <type_traits>

namespace tireon::batchinverse::avx2 {
namespace {

#include "cipher/batchinverse_clmul.inc"

// Carries two values side by side: r[w] holds word w of both, each in the low half of its own
// 128-bit lane with the high half clear after load. That leaves room for the 128-bit product of
// two words.
struct Lanes
{
    static constexpr int kLanes = 2;
    using Reg = __m256i;
    using Mask = __m256i; // all ones in the low word of a lane that holds zero

    static Reg zero() { return _mm256_setzero_si256(); }
    static Reg broadcast(Word w) { return _mm256_set_epi64x(0, ll(w), 0, ll(w)); }
    static Reg clmul(Reg a, Reg b) { return _mm256_clmulepi64_epi128(a, b, 0x00); }
    static Reg xorr(Reg a, Reg b) { return _mm256_xor_si256(a, b); }
    static Reg andr(Reg a, Reg b) { return _mm256_and_si256(a, b); }
    // The shift works within each lane, so the upper half of one chain's product never reaches its
    // neighbour.
    static Reg high(Reg a) { return _mm256_bsrli_epi128(a, 8); }

    template <int K> static void load(const Word *e, Reg *r)
    {
        // With K = 2, r[0] receives e[0] and e[2], and r[1] receives e[1] and e[3].
        for (int w = 0; w < K; ++w)
            r[w] = _mm256_set_epi64x(0, ll(e[K + w]), 0, ll(e[w]));
    }
    template <int K> static void store(const Reg *r, Word *e)
    {
        for (int w = 0; w < K; ++w) {
            e[w] = static_cast<Word>(_mm256_extract_epi64(r[w], 0));
            e[K + w] = static_cast<Word>(_mm256_extract_epi64(r[w], 2));
        }
    }
    template <int K> static Mask zeros(const Reg *r)
    {
        // A value is zero when the OR of its words is. High halves that are clear also compare
        // equal, so select takes them from ifSet in both lanes, which is harmless while both
        // choices have clear high halves.
        Reg any = r[0];
        for (int w = 1; w < K; ++w)
            any = _mm256_or_si256(any, r[w]);
        return _mm256_cmpeq_epi64(any, zero());
    }
    static Reg select(Mask m, Reg ifSet, Reg ifClear) { return _mm256_blendv_epi8(ifClear, ifSet, m); }
    static Word lane(Reg r, int l)
    {
        // The extract intrinsic needs a constant index, hence one call per lane.
        return static_cast<Word>(l == 0 ? _mm256_extract_epi64(r, 0) : _mm256_extract_epi64(r, 2));
    }
    static Reg fromLanes(const Word *w, int stride) { return _mm256_set_epi64x(0, ll(w[stride]), 0, ll(w[0])); }
};

constexpr bool kScalarKaratsuba = false;

#include "cipher/batchinverse.inc"

using FieldLanes = XmmLanes;
inline Word extractBits(Word v, Word mask)
{
    // Gives the same result as the portable bit loop in one instruction: v = 0b1000 with mask =
    // 0b1010 yields 0b10.
    return _pext_u64(v, mask);
}
#define TIREON_FIELD_VECTOR_TABLES
#include "cipher/fieldinverse.inc"

} // namespace

void invert(const Modulus &mod, Word *values, std::size_t n, Word *scratch, const segmentinverse::Routines &single)
{
    // Four registers of two lanes make eight chains, a divisor of kMaxChains, so rounding n up to
    // kMaxChains leaves room for the padding.
    invertWith<Lanes, 4>(mod, values, n, scratch, single);
}

} // namespace tireon::batchinverse::avx2

namespace tireon::fieldinverse::avx2 {

void invert(const Field &field, const Word *a, Word *x)
{
    // The kernel has internal linkage, so the linker cannot merge this AVX2 copy with one built
    // for another level.
    batchinverse::avx2::fieldInvert(field, a, x);
}

void multiply(const batchinverse::Modulus &mod, const Word *a, const Word *b, Word *r)
{
    batchinverse::avx2::fieldMultiply(mod, a, b, r);
}

void encryptChain(const WholeRound *rounds, int roundCount, unsigned char *data, bool bytes, std::size_t count,
                  Word *chain)
{
    // The flag becomes a template argument, giving packed bytes and arrays of Block words an
    // instantiation each.
    if (bytes)
        batchinverse::avx2::encryptWholeChain<true>(rounds, roundCount, data, count, chain);
    else
        batchinverse::avx2::encryptWholeChain<false>(rounds, roundCount, data, count, chain);
}

} // namespace tireon::fieldinverse::avx2

#endif
