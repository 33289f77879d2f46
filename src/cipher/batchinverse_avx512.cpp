// Simultaneous inversion with VPCLMULQDQ on 512-bit registers (this file alone is built with AVX-512 and
// VPCLMULQDQ enabled): each 128-bit lane carries one chain, so one instruction multiplies four values.

#include "cipher/batchinverse.h"
#include "cipher/fieldinverse.h"

#if defined(__VPCLMULQDQ__) && defined(__AVX512F__) && defined(__AVX512VL__)

#include <immintrin.h>
#include <type_traits>

namespace tireon::batchinverse::avx512 {
namespace {

#include "cipher/batchinverse_clmul.inc"

constexpr __mmask8 kLowWords = 0x55; // the low word of every lane

// Carries four values, word w of each in the low half of a lane of r[w]. Unlike the AVX2 version,
// load leaves a copy of that word in the high half instead of zero; clmul, zeros, store and lane
// therefore look at low halves alone.
struct Lanes
{
    static constexpr int kLanes = 4;
    using Reg = __m512i;
    using Mask = __mmask8;

    static Reg zero() { return _mm512_setzero_si512(); }
    static Reg broadcast(Word w) { return _mm512_set_epi64(0, ll(w), 0, ll(w), 0, ll(w), 0, ll(w)); }
    static Reg clmul(Reg a, Reg b) { return _mm512_clmulepi64_epi128(a, b, 0x00); }
    static Reg xorr(Reg a, Reg b) { return _mm512_xor_si512(a, b); }
    static Reg andr(Reg a, Reg b) { return _mm512_and_si512(a, b); }
    static Reg high(Reg a) { return _mm512_bsrli_epi128(a, 8); }

    // Word w of value l comes from position l * K + w of the 4K words.
    template <int K> static Reg index(int w)
    {
        // Both halves of a lane get the same index: K = 3 and w = 1 give 1, 1, 4, 4, 7, 7, 10, 10
        // from the lowest word up.
        return _mm512_set_epi64(3 * K + w, 3 * K + w, 2 * K + w, 2 * K + w, K + w, K + w, w, w);
    }
    template <int K> static void load(const Word *e, Reg *r)
    {
        // The masks keep the loads inside the 4K words: K = 3 reads eight words into lo and, with
        // mask 0x0f, four into hi; K = 1 reads four and leaves hi zero.
        constexpr int total = 4 * K;
        const Reg lo = _mm512_maskz_loadu_epi64(static_cast<__mmask8>((1u << (total < 8 ? total : 8)) - 1), e);
        const Reg hi =
            total > 8 ? _mm512_maskz_loadu_epi64(static_cast<__mmask8>((1u << (total - 8)) - 1), e + 8) : zero();
        // Indices 0 to 7 pick from lo and 8 to 15 from hi, so a value may straddle the two.
        for (int w = 0; w < K; ++w)
            r[w] = _mm512_permutex2var_epi64(lo, index<K>(w), hi);
    }
    template <int K> static void store(const Reg *r, Word *e)
    {
        // Since the indices come in pairs, the mask makes each word be written once, from the low
        // half; the scale of 8 turns word positions into byte offsets.
        for (int w = 0; w < K; ++w)
            _mm512_mask_i64scatter_epi64(e, kLowWords, index<K>(w), r[w], 8);
    }
    template <int K> static Mask zeros(const Reg *r)
    {
        Reg any = r[0];
        for (int w = 1; w < K; ++w)
            any = _mm512_or_si512(any, r[w]);
        // Lane l reports in bit 2 * l, so a result of 0x04 means that the second value alone is
        // zero.
        return _mm512_mask_testn_epi64_mask(kLowWords, any, any);
    }
    // A mask from zeros has no bits for the high halves, which thus come from ifClear.
    static Reg select(Mask m, Reg ifSet, Reg ifClear) { return _mm512_mask_blend_epi64(m, ifClear, ifSet); }
    static Word lane(Reg r, int l)
    {
        // Going through memory allows a lane number known only at run time; the aligned store
        // needs the 64-byte alignment.
        alignas(64) Word words[8];
        _mm512_store_si512(words, r);
        return words[2 * l];
    }
    static Reg fromLanes(const Word *w, int stride)
    {
        return _mm512_set_epi64(0, ll(w[3 * stride]), 0, ll(w[2 * stride]), 0, ll(w[stride]), 0, ll(w[0]));
    }
};

constexpr bool kScalarKaratsuba = false;

#include "cipher/batchinverse.inc"

using FieldLanes = XmmLanes;
inline Word extractBits(Word v, Word mask)
{
    return _pext_u64(v, mask);
}
#define TIREON_FIELD_VECTOR_TABLES
#include "cipher/fieldinverse.inc"

} // namespace

void invert(const Modulus &mod, Word *values, std::size_t n, Word *scratch, const segmentinverse::Routines &single)
{
    // Two registers of four lanes give eight chains, as many as the AVX2 build runs.
    invertWith<Lanes, 2>(mod, values, n, scratch, single);
}

} // namespace tireon::batchinverse::avx512

namespace tireon::fieldinverse::avx512 {

void invert(const Field &field, const Word *a, Word *x)
{
    batchinverse::avx512::fieldInvert(field, a, x);
}

void multiply(const batchinverse::Modulus &mod, const Word *a, const Word *b, Word *r)
{
    batchinverse::avx512::fieldMultiply(mod, a, b, r);
}

void encryptChain(const WholeRound *rounds, int roundCount, unsigned char *data, bool bytes, std::size_t count,
                  Word *chain)
{
    // Chooses the instantiation once per call: true for packed big-endian bytes, false for Block
    // words in memory order.
    if (bytes)
        batchinverse::avx512::encryptWholeChain<true>(rounds, roundCount, data, count, chain);
    else
        batchinverse::avx512::encryptWholeChain<false>(rounds, roundCount, data, count, chain);
}

} // namespace tireon::fieldinverse::avx512

#endif
