#pragma once

// Inverses of segment values modulo segment polynomials, packed: bit i of word i / 64 is the
// coefficient of x^i.
//
// Every routine returns the Bezout coefficient x of a in x*a + y*m = gcd(a, m) exactly as the recursive
// extended Euclid computes it from the remainder sequence of long division:
//     E(0, m) = (0, 1);   E(a, m) = (y1 + (m div a) * x1, x1)  with (x1, y1) = E(m mod a, a).
// So x is the inverse of a when m is irreducible, x = 0 for a = 0, and for a reducible m x is still
// that same coefficient. Each step of a long division only cancels the leading term of the dividend, so
// the remainder sequence (and with it x) can be produced one term at a time: keep u = cu*a and
// v = cv*a (mod m), cancel the leading term of the one of higher degree (the dividend; on equal degrees
// the current dividend) with the other, and stop when the dividend reaches zero: then v is the gcd and cv
// the answer. deg x < deg m - deg gcd, so x always fits where a came from.

#include <cstdint>

namespace tireon::segmentinverse {

using Word = std::uint64_t;

// Moduli of degree at most 63 (one word); deg a < 64.
using WordInverse = Word (*)(Word a, Word m);

// Moduli of up to 256 bits: a, m, x of four words each; x must not alias a or m.
using WideInverse = void (*)(const Word *a, const Word *m, Word *x);

struct Routines
{
    WordInverse word;
    WideInverse wide;
};

// Plain C++ everywhere: one term per step, on four words for the wide one.
Routines portableRoutines();

// x86-64 with LZCNT, BMI2 and PCLMULQDQ: the step's selections are conditional moves, and the wide
// routine runs the steps on the top 64 bits of u and v, collecting them into a 2x2 matrix that is then
// applied to the full values with carry-less multiplication. False when the processor lacks them.
bool fastRoutinesAvailable();
Routines fastRoutines(); // only when available

// The fast routines when available, else the portable ones; chosen once.
Routines bestRoutines();

} // namespace tireon::segmentinverse
