// The lanes on 512-bit registers (this file alone is built with AVX-512 F, VL and CD, LZCNT and BMI2
// enabled): eight values per register, and beside them one value by the same steps on the scalar units,
// or, for more than nine values, two registers interleaved so that one's steps fill the other's latency.

#include "cipher/laneinverse.h"

#if defined(__AVX512F__) && defined(__AVX512CD__)

#include <immintrin.h>

#include <array>

// GCC 12's variable-shift intrinsics start from a deliberately undefined register, which its own
// uninitialized-use analysis then reports wherever they are inlined.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif

namespace tireon::laneinverse::avx512 {
namespace {

// One register of eight lanes. The two remainders (at the start the modulus and the value) are kept
// shifted up to bit 63, a and b, with la and lb how far: a remainder of degree d has l = 63 - d, and zero
// has l >= 64. ca and cb are their coefficients (ca·value = the remainder a stands for, modulo m). A lane
// has ended once either remainder is zero.
struct State
{
    __m512i a, b, ca, cb, la, lb;
};

inline State load(const Word *a, const Word *m, __mmask8 live)
{
    State s;
    const __m512i q = _mm512_maskz_loadu_epi64(live, a);
    // A zero value ends at once: its lane starts with both remainders zero, and its answer is then 0 too.
    const __mmask8 nonZero = _mm512_test_epi64_mask(q, q);
    const __m512i p = _mm512_maskz_loadu_epi64(nonZero, m);
    s.la = _mm512_lzcnt_epi64(p);
    s.lb = _mm512_lzcnt_epi64(q);
    s.a = _mm512_sllv_epi64(p, s.la);
    s.b = _mm512_sllv_epi64(q, s.lb);
    s.ca = _mm512_setzero_si512();
    s.cb = _mm512_maskz_set1_epi64(nonZero, 1);
    return s;
}

// One term of the long division in every lane: the remainder of higher degree (a on equal degrees) loses
// its leading term to the other. With both shifted up to bit 63 that is a ^ b whatever the degrees, so
// the selection is off the chain, which is only xor, lzcnt, shift: the new remainder takes a's place and
// the other one b's. The coefficients follow, the lower one's shifted by the difference of degrees; that
// count is pushed past 63 when the lower remainder is zero, so an ended lane, where a ^ b is the gcd
// itself, keeps its answer from step to step. (A remainder that reaches zero gets l = its last l + 64,
// 64 to 127, so bit 6 tells; only a zero value's lane, whose coefficients are all zero, goes past that.)
inline void step(State &s)
{
    const __m512i sixtyFour = _mm512_set1_epi64(64);
    const __mmask8 aHigh = _mm512_cmple_epu64_mask(s.la, s.lb);
    const __m512i lHigh = _mm512_min_epu64(s.la, s.lb);
    const __m512i lLow = _mm512_max_epu64(s.la, s.lb);
    // (lLow - lHigh) | (lLow & 64)
    const __m512i shift = _mm512_ternarylogic_epi64(_mm512_sub_epi64(lLow, lHigh), lLow, sixtyFour, 0xF8);
    const __m512i cHigh = _mm512_mask_blend_epi64(aHigh, s.cb, s.ca);
    const __m512i cLow = _mm512_mask_blend_epi64(aHigh, s.ca, s.cb);
    const __m512i low = _mm512_mask_blend_epi64(aHigh, s.a, s.b);
    const __m512i r = _mm512_xor_si512(s.a, s.b);
    const __m512i z = _mm512_lzcnt_epi64(r);
    s.a = _mm512_sllv_epi64(r, z);
    s.la = _mm512_add_epi64(lHigh, z);
    s.ca = _mm512_xor_si512(cHigh, _mm512_sllv_epi64(cLow, shift));
    s.b = low;
    s.lb = lLow;
    s.cb = cLow;
}

inline __mmask8 running(const State &s)
{
    return _mm512_cmplt_epu64_mask(_mm512_or_si512(s.la, s.lb), _mm512_set1_epi64(64));
}

// Two steps, the lanes still running tested after the second: an ended lane stays as it is.
inline __mmask8 twoSteps(State &s)
{
    step(s);
    step(s);
    return running(s);
}

// Stores the lanes' answers. Where the remainder left (the gcd) is 1, the answer is its coefficient, the
// inverse: either the reduced one, as the word routine gives it, or that plus m, which has m's degree and
// is reduced here. Any other lane (a modulus sharing a factor with its value) is handed to the word
// routine, whose Bézout coefficient depends on its own order of steps. A zero value has the answer 0
// already.
inline void store(const State &s, const Word *a, const Word *m, Word *x, __mmask8 live)
{
    const __mmask8 aLeft = _mm512_cmple_epu64_mask(s.la, s.lb);
    const __m512i left = _mm512_min_epu64(s.la, s.lb);
    __m512i c = _mm512_mask_blend_epi64(aLeft, s.cb, s.ca);
    const __m512i mv = _mm512_maskz_loadu_epi64(live, m);
    const __mmask8 unreduced = _mm512_cmpeq_epi64_mask(_mm512_lzcnt_epi64(c), _mm512_lzcnt_epi64(mv));
    c = _mm512_mask_xor_epi64(c, unreduced, c, mv);
    const __mmask8 inverse = _mm512_cmpeq_epi64_mask(left, _mm512_set1_epi64(63));
    // Only a zero value's lane ends with both remainders zero.
    const __mmask8 zero = _mm512_cmpge_epu64_mask(left, _mm512_set1_epi64(64));
    // The values may share x's memory: keep the ones the word routine still needs.
    Word kept[8];
    unsigned others = live & ~inverse & ~zero;
    for (unsigned rest = others; rest; rest &= rest - 1)
        kept[__builtin_ctz(rest)] = a[__builtin_ctz(rest)];
    _mm512_mask_storeu_epi64(x, live, c);
    for (; others; others &= others - 1) {
        const int i = __builtin_ctz(others);
        fast::invert(kept + i, m + i, x + i, 1);
    }
}

// One value by the lanes' steps on the scalar units, where each instruction of the chain (xor, lzcnt,
// shift) takes a cycle. Shifts here count only to 63, so the loop stops at the first zero remainder
// instead of running on.
struct Single
{
    Word a, b, ca, cb, la, lb;
};

inline Single start(Word value, Word m)
{
    const Word lm = _lzcnt_u64(m), lv = _lzcnt_u64(value);
    return {m << lm, value << lv, 0, 1, lm, lv};
}

// One term; false once a remainder has reached zero, when b is the gcd and cb its coefficient.
//
// The compiler turns the selection into a branch, which mispredicts about every other step: conditional
// moves on the flags of one compare keep it off the chain.
inline bool step(Single &s)
{
    Word cHigh = s.ca, cLow = s.cb, low = s.b, lHigh = s.la, lLow = s.lb;
    asm("cmp %[la], %[lb]\n\t"
        "cmovb %[cb], %[cHigh]\n\t"
        "cmovb %[ca], %[cLow]\n\t"
        "cmovb %[a], %[low]\n\t"
        "cmovb %[lb], %[lHigh]\n\t"
        "cmovb %[la], %[lLow]"
        : [cHigh] "+&r"(cHigh), [cLow] "+&r"(cLow), [low] "+&r"(low), [lHigh] "+&r"(lHigh), [lLow] "+&r"(lLow)
        : [la] "r"(s.la), [lb] "r"(s.lb), [a] "r"(s.a), [ca] "r"(s.ca), [cb] "r"(s.cb)
        : "cc");
    const Word r = s.a ^ s.b;
    const Word z = _lzcnt_u64(r);
    s.a = r << (z & 63); // z is 64 only for r = 0, which stays 0
    s.la = lHigh + z;
    s.ca = cHigh ^ (cLow << (lLow - lHigh));
    s.b = low;
    s.lb = lLow;
    s.cb = cLow;
    return r != 0;
}

// The last `S` values by the scalar steps, in the same loop as the lanes of the others (n - S of them, 0 to
// 16).
template <int S> void mixed(const Word *a, const Word *m, Word *x, int n)
{
    const int lanes = n - S;
    std::array<Word, S> values{};
    std::array<Single, S> chains{};
    std::array<bool, S> runs{};
    for (int i = 0; i < S; ++i) {
        values[i] = a[lanes + i];
        runs[i] = values[i] != 0;
        if (runs[i])
            chains[i] = start(values[i], m[lanes + i]);
    }
    // Three scalar steps take about the time of two lane steps (measured on groups of sorted lengths).
    const auto scalarSteps = [&](int count) {
        bool any = false;
        for (int i = 0; i < S; ++i) {
            for (int k = 0; k < count && runs[i]; ++k)
                runs[i] = step(chains[i]);
            any |= runs[i];
        }
        return any;
    };
    const int low = lanes < 8 ? lanes : 8;
    const auto liveLow = static_cast<__mmask8>((1u << low) - 1);
    const auto liveHigh = static_cast<__mmask8>(lanes > 8 ? (1u << (lanes - 8)) - 1 : 0);
    State first{}, second{};
    __mmask8 run = 0;
    if (lanes > 0) {
        first = load(a, m, liveLow);
        run = running(first);
    }
    if (lanes > 8) {
        second = load(a + 8, m + 8, liveHigh);
        run |= running(second);
    }
    bool scalar = true;
    while (run && scalar) {
        run = twoSteps(first);
        if (lanes > 8)
            run |= twoSteps(second);
        scalar = scalarSteps(3);
    }
    while (run) {
        run = twoSteps(first);
        if (lanes > 8)
            run |= twoSteps(second);
    }
    while (scalarSteps(1)) {
    }
    if (lanes > 0)
        store(first, a, m, x, liveLow);
    if (lanes > 8)
        store(second, a + 8, m + 8, x + 8, liveHigh);
    for (int i = 0; i < S; ++i) {
        const Single &c = chains[i];
        const Word mi = m[lanes + i];
        if (values[i] == 0)
            x[lanes + i] = 0;
        else if (c.lb == 63) // the gcd is 1
            x[lanes + i] = _lzcnt_u64(c.cb) == _lzcnt_u64(mi) ? c.cb ^ mi : c.cb;
        else
            fast::invert(&values[i], &mi, x + lanes + i, 1);
    }
}

} // namespace

void invert(const Word *a, const Word *m, Word *x, int n)
{
    // A lane step's chain is longer than a scalar one (vector instructions take two cycles on some
    // processors), while the scalar units stand idle beside the lanes. So the last value, the longest (a
    // round's values come ordered by length), goes by the lanes' steps on the scalar units in the same
    // loop, and the loop ends with the second longest. With two registers of lanes the scalar steps only
    // crowd them (measured), and a single value goes alone.
    if (n == 1)
        fast::invert(a, m, x, n);
    else if (n <= 9)
        mixed<1>(a, m, x, n);
    else
        mixed<0>(a, m, x, n);
}

} // namespace tireon::laneinverse::avx512

#else

namespace tireon::laneinverse::avx512 {
void invert(const Word *a, const Word *m, Word *x, int n)
{
    fast::invert(a, m, x, n);
}
} // namespace tireon::laneinverse::avx512

#endif
