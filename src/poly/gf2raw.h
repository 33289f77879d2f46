#pragma once

// Raw arithmetic on packed polynomials over GF(2).
//
// A polynomial of `words` 64-bit words is packed little-endian by power: bit i of word i / 64 is the
// coefficient of x^i. Every routine here works on caller-owned buffers of a stated width; unless a
// comment says otherwise, outputs must not alias inputs, and bits above the stated width are neither
// read nor written. The kernels use PCLMULQDQ (and BMI2 shifts) when the processor has them, chosen once
// at run time, and a portable table method otherwise; all give identical results.
//
// The extended Euclid routines follow the plain remainder sequence: the quotients are those of long
// division, so the Bezout coefficients are exactly those of the textbook recursion
//     E(0, b) = (0, 1);  E(a, b) = (y1 + (b div a) * x1, x1)  with (x1, y1) = E(b mod a, a),
// also when a and b are not coprime, when either is zero, and when deg a > deg b.

#include <cstdint>
#include <vector>

namespace tireon {
class StepControl;
}

namespace tireon::gf2 {

using Word = std::uint64_t;
using Poly = std::vector<Word>; // packed as above; may carry zero words at the top

// x = the Bezout coefficient of a in x*a + y*m = gcd(a, m), exactly as the recursion above computes it
// (so the inverse of a modulo m when they are coprime); a and m arbitrary (either may be zero,
// deg a may exceed deg m); words = number of 64-bit words of a, m and x (1 to 4).
void invModSmall(const Word *a, const Word *m, Word *x, int words);

// The same for any width: g = gcd(a, b), x and y with x*a + y*b = g. Any of g, x, y may be null when
// not wanted. All buffers have `words` words.
void extendedEuclid(const Word *a, const Word *b, int words, Word *g, Word *x, Word *y);

// g = gcd(a, b), all of `words` words.
void gcd(const Word *a, const Word *b, int words, Word *g);

// r (2 * words words) = a * b (words words each).
void multiply(const Word *a, const Word *b, int words, Word *r);

// Degree of a packed polynomial (-1 for zero).
int degree(const Word *p, int words);
inline int degree(const Poly &p)
{
    return degree(p.data(), static_cast<int>(p.size()));
}

// Words needed for a polynomial of degree below `bits`.
inline int wordsFor(unsigned bits)
{
    return static_cast<int>((bits + 63u) / 64u);
}

inline bool bit(const Word *p, unsigned i)
{
    return (p[i >> 6] >> (i & 63u)) & 1u;
}
inline void setBit(Word *p, unsigned i)
{
    p[i >> 6] |= Word{1} << (i & 63u);
}
inline void flipBit(Word *p, unsigned i)
{
    p[i >> 6] ^= Word{1} << (i & 63u);
}

// Vector conveniences over the routines above; results are trimmed to their degree (zero is {0}).
Poly trimmed(Poly p);
Poly extendedEuclid(const Poly &a, const Poly &b, Poly *y = nullptr, Poly *g = nullptr); // returns x
Poly gcd(const Poly &a, const Poly &b);
Poly multiply(const Poly &a, const Poly &b);

// Irreducibility of f (exact, any degree): Ben-Or's test, which finds small factors first and so
// rejects most reducible polynomials after a few squarings. Constants and zero are not irreducible.
// A control (may be null) is polled between squarings; once it is cancelled the answer is false and
// means nothing.
bool isIrreducible(const Word *f, int words, const StepControl *control = nullptr);
inline bool isIrreducible(const Poly &f, const StepControl *control = nullptr)
{
    return isIrreducible(f.data(), static_cast<int>(f.size()), control);
}

// True exactly when gcd(f, f') is the polynomial 1, i.e. f is non-zero and has no repeated factor.
bool isSquareFree(const Word *f, int words);
inline bool isSquareFree(const Poly &f)
{
    return isSquareFree(f.data(), static_cast<int>(f.size()));
}

} // namespace tireon::gf2
