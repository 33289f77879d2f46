// The lanes on 512-bit registers (this file alone is built with AVX-512 F, VL and CD, LZCNT and BMI2
// enabled): eight values per register, and beside them one value by the word routine's scalar steps, or,
// for more than nine values, two registers interleaved so that one's steps fill the other's latency.

#include "cipher/laneinverse.h"

#include "cipher/wordchain.h"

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

// One register of eight lanes: p, q the two remainders (at the start the modulus and the value), cp, cq
// their coefficients (cp·a = p and cq·a = q modulo m), lp, lq their leading-zero counts (64 for zero). A
// lane has ended once p or q is zero.
struct State
{
    __m512i p, q, cp, cq, lp, lq;
};

inline State load(const Word *a, const Word *m, __mmask8 live)
{
    State s;
    s.q = _mm512_maskz_loadu_epi64(live, a);
    // A zero value ends at once: its lane starts with p = 0, and its answer cq is then 0 too.
    const __mmask8 nonZero = _mm512_test_epi64_mask(s.q, s.q);
    s.p = _mm512_maskz_loadu_epi64(nonZero, m);
    s.cp = _mm512_setzero_si512();
    s.cq = _mm512_maskz_set1_epi64(nonZero, 1);
    s.lp = _mm512_lzcnt_epi64(s.p);
    s.lq = _mm512_lzcnt_epi64(s.q);
    return s;
}

// One term of the long division in every lane: the one of higher degree (p on equal degrees) loses its
// leading term to the other. Both reductions are computed and the one that does not apply shifts by a
// negative count, which vpsllvq turns into zero, so a step's chain is only lzcnt, sub, shift, xor: no
// selection waits between them. q's count is one less than its shift, applied to p·x (p has the lower
// degree there, so nothing is lost), which makes it negative on equal degrees. The coefficients shift by
// counts that are pushed past 63 once the other remainder is zero, so an ended lane keeps its answer.
// Returns the lanes still running.
inline __mmask8 step(State &s)
{
    const __m512i sixtyFour = _mm512_set1_epi64(64);
    const __m512i toP = _mm512_sub_epi64(s.lq, s.lp);
    const __m512i toQ = _mm512_sub_epi64(_mm512_sub_epi64(s.lp, s.lq), _mm512_set1_epi64(1));
    const __m512i px = _mm512_slli_epi64(s.p, 1);
    const __m512i cpx = _mm512_slli_epi64(s.cp, 1);
    const __m512i coefToP = _mm512_or_si512(toP, _mm512_and_si512(s.lq, sixtyFour));
    const __m512i coefToQ = _mm512_or_si512(toQ, _mm512_and_si512(s.lp, sixtyFour));
    const __m512i p = _mm512_xor_si512(s.p, _mm512_sllv_epi64(s.q, toP));
    s.q = _mm512_xor_si512(s.q, _mm512_sllv_epi64(px, toQ));
    s.p = p;
    const __m512i cp = _mm512_xor_si512(s.cp, _mm512_sllv_epi64(s.cq, coefToP));
    s.cq = _mm512_xor_si512(s.cq, _mm512_sllv_epi64(cpx, coefToQ));
    s.cp = cp;
    s.lp = _mm512_lzcnt_epi64(s.p);
    s.lq = _mm512_lzcnt_epi64(s.q);
    return _mm512_testn_epi64_mask(_mm512_or_si512(s.lp, s.lq), sixtyFour);
}

// Two steps, the lanes still running tested after the second: an ended lane stays as it is.
inline __mmask8 twoSteps(State &s)
{
    step(s);
    return step(s);
}

inline __mmask8 running(const State &s)
{
    return _mm512_test_epi64_mask(s.p, s.p) & _mm512_test_epi64_mask(s.q, s.q);
}

// Stores the lanes' answers. Where the remaining value (the gcd) is 1, the answer is the inverse: either
// the reduced one, as the word routine gives it, or that plus m, which has m's degree and is reduced here.
// Any other lane (a modulus sharing a factor with its value) is handed to the word routine, whose
// Bézout coefficient depends on its own order of steps. A zero value has the answer 0 already.
inline void store(const State &s, const Word *a, const Word *m, Word *x, __mmask8 live)
{
    const __mmask8 pZero = _mm512_testn_epi64_mask(s.p, s.p);
    const __m512i gcd = _mm512_or_si512(s.p, s.q);
    __m512i c = _mm512_mask_blend_epi64(pZero, s.cp, s.cq);
    const __m512i mv = _mm512_maskz_loadu_epi64(live, m);
    const __mmask8 unreduced = _mm512_cmpeq_epi64_mask(_mm512_lzcnt_epi64(c), _mm512_lzcnt_epi64(mv));
    c = _mm512_mask_xor_epi64(c, unreduced, c, mv);
    const __mmask8 inverse = _mm512_cmpeq_epi64_mask(gcd, _mm512_set1_epi64(1));
    // Only a zero value's lane ends with both remainders zero.
    const __mmask8 zero = _mm512_testn_epi64_mask(gcd, gcd);
    // The values may share x's memory: keep the ones the word routine still needs.
    Word left[8];
    unsigned others = live & ~inverse & ~zero;
    for (unsigned rest = others; rest; rest &= rest - 1)
        left[__builtin_ctz(rest)] = a[__builtin_ctz(rest)];
    _mm512_mask_storeu_epi64(x, live, c);
    for (; others; others &= others - 1) {
        const int i = __builtin_ctz(others);
        fast::invert(left + i, m + i, x + i, 1);
    }
}

// The last `S` values by the word routine's steps, in the same loop as the lanes of the others
// (n - S of them, 0 to 16).
template <int S> void mixed(const Word *a, const Word *m, Word *x, int n)
{
    const int lanes = n - S;
    std::array<Word, S> values{};
    std::array<wordchain::Chain, S> chains{};
    std::array<bool, S> runs{};
    for (int i = 0; i < S; ++i) {
        values[i] = a[lanes + i];
        runs[i] = values[i] != 0;
        if (runs[i])
            chains[i] = wordchain::start(values[i], m[lanes + i]);
    }
    // Three scalar steps take about the time of two lane steps.
    const auto scalarSteps = [&](int count) {
        bool any = false;
        for (int i = 0; i < S; ++i) {
            for (int k = 0; k < count && runs[i]; ++k)
                runs[i] = wordchain::step(chains[i]);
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
    for (int i = 0; i < S; ++i)
        x[lanes + i] = values[i] != 0 ? chains[i].cv : 0;
}

} // namespace

void invert(const Word *a, const Word *m, Word *x, int n)
{
    // A lane step's chain is longer than a scalar one (vector instructions take two cycles on some
    // processors), while the scalar units stand idle beside the lanes. So the last value, the longest (a
    // round's values come ordered by length), goes by the word routine's own steps in the same loop, and
    // the loop ends with the second longest. With two registers of lanes the scalar steps only crowd them
    // (measured), and a single value goes alone.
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
