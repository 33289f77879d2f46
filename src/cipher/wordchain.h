#pragma once

// The word routine's remainder sequence (segmentinverse.h) on x86 with LZCNT and BMI2, one term at a time:
// the value of higher degree (u on equal degrees) loses its leading term to the other, and the
// coefficients follow.

#if defined(__x86_64__)

#include <cstdint>
#include <immintrin.h>

namespace tireon::wordchain {

using Word = std::uint64_t;

#define TIREON_WORDCHAIN_TARGET __attribute__((target("lzcnt,bmi2")))

// u, v the remainders (u the one reduced last), cu, cv their coefficients, lu, lv their leading zeros.
struct Chain
{
    Word u, v, cu, cv, lu, lv;
};

// a non-zero, deg a < deg m.
TIREON_WORDCHAIN_TARGET inline Chain start(Word a, Word m)
{
    return {m, a, 0, 1, _lzcnt_u64(m), _lzcnt_u64(a)};
}

// One term; false once u has reached zero, when cv is the result.
//
// The compiler turns a plain conditional into a branch here, which mispredicts about every other step;
// conditional moves on the flags of one compare keep the dependency chain of a step to lzcnt, cmp, cmov,
// shift, xor.
TIREON_WORDCHAIN_TARGET inline bool step(Chain &c)
{
    Word hi = c.u, lo = c.v, j = c.lv - c.lu, llo = c.lv, cu = c.cu, cv = c.cv;
    const Word nj = c.lu - c.lv;
    asm("cmp %[lu], %[lv]\n\t"
        "cmovb %[v], %[hi]\n\t"
        "cmovb %[u], %[lo]\n\t"
        "cmovb %[nj], %[j]\n\t"
        "cmovb %[lu], %[llo]\n\t"
        "cmovb %[ocv], %[cu]\n\t"
        "cmovb %[ocu], %[cv]"
        : [hi] "+&r"(hi), [lo] "+&r"(lo), [j] "+&r"(j), [llo] "+&r"(llo), [cu] "+&r"(cu), [cv] "+&r"(cv)
        : [lu] "r"(c.lu), [lv] "r"(c.lv), [u] "r"(c.u), [v] "r"(c.v), [nj] "r"(nj), [ocu] "r"(c.cu), [ocv] "r"(c.cv)
        : "cc");
    c.u = hi ^ (lo << j);
    c.cu = cu ^ (cv << j);
    c.cv = cv;
    c.v = lo;
    c.lv = llo;
    c.lu = _lzcnt_u64(c.u);
    return c.lu != 64;
}

} // namespace tireon::wordchain

#endif
