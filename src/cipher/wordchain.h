#pragma once

// The word routine's remainder sequence (segmentinverse.h) on x86 with LZCNT and BMI2, one term at a time:
// the value of higher degree (the one reduced last on equal degrees) loses its leading term to the other,
// and the coefficients follow.
//
// Dividend and divisor are kept shifted up until their leading terms sit at bit 63, so cancelling a
// leading term is a plain XOR, whatever the degrees. The new remainder w = dividend ^ divisor, shifted up
// by its leading zeros lz, and the divisor are again the pair, in one order or the other (w is the
// divisor when lz is more than the degree difference j), so the next remainder is w << lz ^ divisor either
// way: the chain from one remainder to the next is lzcnt, shift, xor, and the choice of order (a compare
// and conditional moves) runs beside it. The coefficients follow the order: cw = cD ^ cd << j.

#if defined(__x86_64__)

#include <cstdint>
#include <immintrin.h>

namespace tireon::wordchain {

using Word = std::uint64_t;

#define TIREON_WORDCHAIN_TARGET __attribute__((target("lzcnt,bmi2")))

// The coefficient of a (a Bezout coefficient, the inverse when m is irreducible); m non-zero, 0 for a = 0.
TIREON_WORDCHAIN_TARGET inline Word invert(Word a, Word m)
{
    if (a == 0)
        return 0;
    const Word lm = _lzcnt_u64(m), la = _lzcnt_u64(a);
    // d: the divisor, cD and cd the coefficients of dividend and divisor, j = deg dividend - deg divisor.
    Word dividend = m << lm, d = a << la, cD = 0, cd = 1, j = la - lm;
    if (la < lm) { // deg a > deg m: a is the first dividend
        d = dividend;
        dividend = a << la;
        cD = 1;
        cd = 0;
        j = lm - la;
    }
    Word w = dividend ^ d;
    Word cw = cD ^ (cd << j);
    while (w != 0) {
        const Word lz = _lzcnt_u64(w);
        const Word shifted = w << lz;
        // Kept order: (w, d), j - lz. Swapped (deg w < deg d, lz > j): (d, w), lz - j. A plain conditional
        // becomes a branch that mispredicts about every other step.
        Word nj = j - lz, nd = d, ncD = cw, ncd = cd;
        const Word sj = lz - j;
        asm("cmp %[j], %[lz]\n\t"
            "cmova %[sj], %[nj]\n\t"
            "cmova %[shifted], %[nd]\n\t"
            "cmova %[cd], %[ncD]\n\t"
            "cmova %[cw], %[ncd]"
            : [nj] "+&r"(nj), [nd] "+&r"(nd), [ncD] "+&r"(ncD), [ncd] "+&r"(ncd)
            : [j] "r"(j), [lz] "r"(lz), [sj] "r"(sj), [shifted] "r"(shifted), [cd] "r"(cd), [cw] "r"(cw)
            : "cc");
        w = shifted ^ d;
        d = nd;
        j = nj;
        cd = ncd;
        cw = ncD ^ (ncd << nj);
    }
    return cd;
}

} // namespace tireon::wordchain

#endif
