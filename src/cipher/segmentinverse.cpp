#include "cipher/segmentinverse.h"

#include "cipher/wordchain.h"

#include <algorithm>

#if defined(__x86_64__)
#include <cpuid.h>
#include <immintrin.h>
#define TIREON_X86_FAST 1
#endif

namespace tireon::segmentinverse {

namespace {

inline int wordDegree(Word w)
{
    return w ? 63 - __builtin_clzll(w) : -1;
}

inline int degree4(const Word *p)
{
    for (int i = 3; i >= 0; --i)
        if (p[i])
            return 64 * i + 63 - __builtin_clzll(p[i]);
    return -1;
}

// Swaps a and b when mask is all ones, keeps them when it is zero.
template <typename T> inline void swapIf(T mask, T &a, T &b)
{
    const T t = (a ^ b) & mask;
    a ^= t;
    b ^= t;
}

// dst ^= src << shift, truncated to four words.
inline void shiftXor4(Word *dst, const Word *src, int shift)
{
    const int ws = shift >> 6;
    const int bs = shift & 63;
    if (bs == 0) {
        for (int i = 3; i >= ws; --i)
            dst[i] ^= src[i - ws];
    } else {
        for (int i = 3; i > ws; --i)
            dst[i] ^= (src[i - ws] << bs) | (src[i - ws - 1] >> (64 - bs));
        dst[ws] ^= src[0] << bs;
    }
}

// One term of the long division on four words, the dividend being the one of higher degree.
inline void wideStep(Word *u, Word *v, Word *cu, Word *cv, int &du, int &dv)
{
    if (du < dv) {
        std::swap_ranges(u, u + 4, v);
        std::swap_ranges(cu, cu + 4, cv);
        std::swap(du, dv);
    }
    const int j = du - dv;
    shiftXor4(u, v, j);
    shiftXor4(cu, cv, j);
    du = degree4(u);
}

Word wordInversePortable(Word a, Word m)
{
    if (a == 0)
        return 0;
    Word u = m, v = a, cu = 0, cv = 1;
    int du = wordDegree(u), dv = wordDegree(v);
    while (u != 0) {
        const Word mask = Word{0} - static_cast<Word>(du < dv);
        swapIf(mask, u, v);
        swapIf(mask, cu, cv);
        swapIf(static_cast<int>(mask), du, dv);
        const int j = du - dv;
        u ^= v << j;
        cu ^= cv << j;
        du = wordDegree(u);
    }
    return cv;
}

void wideInversePortable(const Word *a, const Word *m, Word *x)
{
    Word u[4], v[4], cu[4] = {0, 0, 0, 0}, cv[4] = {1, 0, 0, 0};
    std::copy(m, m + 4, u);
    std::copy(a, a + 4, v);
    int du = degree4(u), dv = degree4(v);
    if (dv < 0) {
        std::fill(x, x + 4, Word{0});
        return;
    }
    while (du >= 0)
        wideStep(u, v, cu, cv, du, dv);
    std::copy(cv, cv + 4, x);
}

#ifdef TIREON_X86_FAST

#define TIREON_FAST_TARGET __attribute__((target("lzcnt,bmi,bmi2,pclmul,sse4.1")))

// The selections of one step. The compiler turns a plain conditional into a branch here, which
// mispredicts about every other step; conditional moves on the flags of one compare keep the
// dependency chain of a step to lzcnt, cmp, cmov, shift, xor.
// Afterwards: hi = the dividend, lo = the divisor, j = the degree difference, llo = lo's leading zeros.
struct Selection
{
    Word hi, lo, j, llo;
};

TIREON_FAST_TARGET inline Selection select(Word u, Word v, Word lu, Word lv)
{
    Selection s{u, v, lv - lu, lv};
    const Word nj = lu - lv;
    asm("cmp %[lu], %[lv]\n\t"
        "cmovb %[v], %[hi]\n\t"
        "cmovb %[u], %[lo]\n\t"
        "cmovb %[nj], %[j]\n\t"
        "cmovb %[lu], %[llo]"
        : [hi] "+&r"(s.hi), [lo] "+&r"(s.lo), [j] "+&r"(s.j), [llo] "+&r"(s.llo)
        : [lu] "r"(lu), [lv] "r"(lv), [u] "r"(u), [v] "r"(v), [nj] "r"(nj)
        : "cc");
    return s;
}

// The word routine: wordchain's.
TIREON_FAST_TARGET Word wordInverseFast(Word a, Word m)
{
    return wordchain::invert(a, m);
}

// The 64 bits of p starting at bit s (0 <= s < 256), zeros above the fourth word.
inline Word window(const Word *p, int s)
{
    const int i = s >> 6;
    const int o = s & 63;
    Word w = p[i] >> o;
    if (o != 0 && i < 3)
        w |= p[i + 1] << (64 - o);
    return w;
}

// A 2x2 matrix of polynomials of degree below 64: new u = uu*u + uv*v, new v = vu*u + vv*v.
struct StepMatrix
{
    Word uu, uv, vu, vv;
};

// Runs the term steps on the windows U, V (the bits from s up of u and v, the higher of degree 63) for as
// long as they decide exactly what the full values would. The bits cut off below s reach a window only
// through its matrix row, so a window is exact from its row's degree up. In the remainder sequence the
// rows of dividend and divisor both have degree at most 63 - deg(divisor), so both leading terms are
// exact while dU + dV >= 63. With s = 0 nothing was cut and the steps run until the dividend vanishes.
// Row degrees stay below 64, so the entries fit a word.
TIREON_FAST_TARGET inline int collectSteps(Word U, Word V, bool exact, StepMatrix &mat)
{
    Word uu = 1, uv = 0, vu = 0, vv = 1;
    // In leading zeros: continue while lU + lV <= limit, and (exact case) while U is not zero.
    const Word limit = exact ? 126 : 63;
    Word lU = _lzcnt_u64(U), lV = _lzcnt_u64(V);
    int steps = 0;
    while (lU + lV <= limit && lU != 64) {
        const Word mask = Word{0} - static_cast<Word>(lV < lU);
        const Selection s = select(U, V, lU, lV);
        swapIf(mask, uu, vu);
        swapIf(mask, uv, vv);
        U = s.hi ^ (s.lo << s.j);
        uu ^= vu << s.j;
        uv ^= vv << s.j;
        V = s.lo;
        lV = s.llo;
        lU = _lzcnt_u64(U);
        ++steps;
    }
    mat = {uu, uv, vu, vv};
    return steps;
}

TIREON_FAST_TARGET inline __m128i clmul(Word a, Word b)
{
    return _mm_clmulepi64_si128(_mm_cvtsi64_si128(static_cast<long long>(a)),
                                _mm_cvtsi64_si128(static_cast<long long>(b)), 0x00);
}

// out = f*p + g*q, truncated to four words (the true result always fits: it is a remainder or a cofactor
// of the Euclid sequence, of degree at most 255). p and q have `words` live words; out gets one more (up
// to four) and zeros above.
TIREON_FAST_TARGET inline void combine(Word f, const Word *p, Word g, const Word *q, int words, Word *out)
{
    Word carry = 0;
    int i = 0;
    for (; i < words; ++i) {
        const __m128i r = _mm_xor_si128(clmul(f, p[i]), clmul(g, q[i]));
        out[i] = static_cast<Word>(_mm_cvtsi128_si64(r)) ^ carry;
        carry = static_cast<Word>(_mm_extract_epi64(r, 1));
    }
    if (i < 4)
        out[i++] = carry;
    for (; i < 4; ++i)
        out[i] = 0;
}

TIREON_FAST_TARGET void wideInverseFast(const Word *a, const Word *m, Word *x)
{
    Word u[4], v[4], cu[4] = {0, 0, 0, 0}, cv[4] = {1, 0, 0, 0};
    std::copy(m, m + 4, u);
    std::copy(a, a + 4, v);
    int du = degree4(u), dv = degree4(v);
    if (dv < 0) {
        std::fill(x, x + 4, Word{0});
        return;
    }
    int cofactorWords = 1;
    while (du >= 0) {
        const int n = std::max(du, dv);
        const int s = std::max(n - 63, 0);
        StepMatrix mat;
        if (collectSteps(window(u, s), window(v, s), s == 0, mat) == 0) {
            // The divisor starts too far below the dividend for the window (a long quotient).
            wideStep(u, v, cu, cv, du, dv);
            cofactorWords = (std::max(degree4(cu), degree4(cv)) >> 6) + 1;
            continue;
        }
        const int valueWords = (n >> 6) + 1;
        Word nu[4], nv[4];
        combine(mat.uu, u, mat.uv, v, valueWords, nu);
        combine(mat.vu, u, mat.vv, v, valueWords, nv);
        std::copy(nu, nu + 4, u);
        std::copy(nv, nv + 4, v);
        combine(mat.uu, cu, mat.uv, cv, cofactorWords, nu);
        combine(mat.vu, cu, mat.vv, cv, cofactorWords, nv);
        std::copy(nu, nu + 4, cu);
        std::copy(nv, nv + 4, cv);
        cofactorWords = std::min(cofactorWords + 1, 4);
        du = degree4(u);
        dv = degree4(v);
    }
    std::copy(cv, cv + 4, x);
}

#endif

} // namespace

Routines portableRoutines()
{
    return {&wordInversePortable, &wideInversePortable};
}

bool fastRoutinesAvailable()
{
#ifdef TIREON_X86_FAST
    static const bool available = [] {
        unsigned a, b, c, d;
        if (!__get_cpuid(1, &a, &b, &c, &d))
            return false;
        const bool pclmul = c & (1u << 1), sse41 = c & (1u << 19);
        if (__get_cpuid_max(0, nullptr) < 7)
            return false;
        __cpuid_count(7, 0, a, b, c, d);
        const bool bmi1 = b & (1u << 3), bmi2 = b & (1u << 8);
        if (!__get_cpuid(0x80000001u, &a, &b, &c, &d))
            return false;
        const bool lzcnt = c & (1u << 5);
        return pclmul && sse41 && bmi1 && bmi2 && lzcnt;
    }();
    return available;
#else
    return false;
#endif
}

Routines fastRoutines()
{
#ifdef TIREON_X86_FAST
    return {&wordInverseFast, &wideInverseFast};
#else
    return portableRoutines();
#endif
}

Routines bestRoutines()
{
    return fastRoutinesAvailable() ? fastRoutines() : portableRoutines();
}

} // namespace tireon::segmentinverse
