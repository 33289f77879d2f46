#pragma once

// PolinomM2: a polynomial over GF(2) with a fixed number of coefficients, plus the verdict and the reduced
// Berlekamp matrix of its last irreducibility search or test.
//
// Coefficients are indexed highest power first: index 0 is the coefficient of x^(size - 1), the last
// index the constant term, and the text "11010101" is x^7 + x^6 + x^4 + x^2 + 1. A normalized polynomial
// has coefficient 1 at index 0 or is the zero polynomial, held as the single coefficient 0. The
// coefficients are stored packed (bit i of word i / 64 is the coefficient of x^i, see gf2raw.h), so the
// size may exceed the degree + 1 only by leading zero coefficients.
//
// The operations that take all their operands as arguments are static: callers often invoke them through
// the result object (r.minuspol(a, b, r)). Results are fresh values; operands may alias the result.
// With operands that carry leading zeros, sums, products, quotients, remainders and the derivative follow
// their long-hand definition exactly (a quotient by a divisor with a leading zero is meaningless, but
// well defined); shortEvklid and Evklid work on the values, since repeated division by a divisor with a
// leading zero need not end.

#include <QtGlobal>

#include "poly/randomsource.h"

namespace tireon {
class StepControl;
}

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class PolinomM2
{
public:
    // One 64-bit draw per random bit; the bit is the draw's lowest bit.
    using RandomSource = tireon::RandomSource;

    PolinomM2();
    ~PolinomM2();
    PolinomM2(PolinomM2 &&other) noexcept;
    PolinomM2 &operator=(PolinomM2 &&other) noexcept;
    PolinomM2(const PolinomM2 &) = delete; // copies are explicit: copypol
    PolinomM2 &operator=(const PolinomM2 &) = delete;

    int getPolinom(unsigned int i) const;
    unsigned int getPolinomSize() const { return polinomSize; }
    bool getPrivodim() const { return privodim; }
    // The matrix of the last search or test; 0 outside it. Built on first read.
    int getMatricaBerlekempa(unsigned int row, unsigned int column) const;
    unsigned int getMatricaSize() const { return matricaSize; }

    void movepol(PolinomM2 &src);
    void movepolFromMasBit(std::unique_ptr<bool[]> bits, unsigned int n);
    // n = 0 gives the zero polynomial.
    void fromMasBitToPolinomM2(const bool *bits, unsigned int n);
    void copypol(const PolinomM2 &src);

    static bool sravnenie(const PolinomM2 &a, const PolinomM2 &b);
    // More coefficients, or as many and a larger value read from the leading coefficient down.
    static bool bolshe(const PolinomM2 &a, const PolinomM2 &b);
    static void minuspol(const PolinomM2 &a, const PolinomM2 &b, PolinomM2 &r);
    static void ymnojpol(const PolinomM2 &a, const PolinomM2 &b, PolinomM2 &r);
    static void razdelpol(const PolinomM2 &a, const PolinomM2 &b, PolinomM2 &q);
    static void ostatokdelpol(const PolinomM2 &a, const PolinomM2 &b, PolinomM2 &r);
    void setProizvod(const PolinomM2 &p);
    static void shortEvklid(PolinomM2 &a, PolinomM2 &b);
    static int Evklid(const PolinomM2 &a, const PolinomM2 &b, PolinomM2 &x, PolinomM2 &y);

    void sdvigVPravo(unsigned int n);
    void sdvigVLevo(unsigned int n);

    void generateNePrivodim(unsigned int n, unsigned int attempts);
    void generateNePrivodim(unsigned int n, unsigned int attempts, const RandomSource &draw);
    // The same search polling `control` (may be null) between candidates and inside long tests. Returns
    // false when it was cancelled, the object then unchanged. `lastTested` (may be null) gets the last
    // candidate put to the test, with its own verdict and matrix: the polynomial found, or after a search
    // that ran out of attempts the candidate before the one the object holds. Nothing is tested when
    // n <= 2 or attempts = 0, and `lastTested` is then left as it was.
    bool generateNePrivodim(unsigned int n, unsigned int attempts, const RandomSource &draw,
                            const tireon::StepControl *control, PolinomM2 *lastTested);
    static void testNePrivodim(PolinomM2 &f);

    // Packed coefficients (bit i = coefficient of x^i), for callers that work on words.
    const std::vector<std::uint64_t> &packed() const { return polinom; }
    // Replaces the coefficients by `size` packed ones; bits at or above `size` are cleared.
    void setPacked(std::vector<std::uint64_t> words, unsigned int size);
    bool isZero() const;
    // Coefficient 1 at index 0, or the one-coefficient zero.
    bool isNormalized() const;

private:
    struct Matrix;

    void assignValue(std::vector<std::uint64_t> words, unsigned int size);
    void assignNormalized(std::vector<std::uint64_t> words);
    void setMatrix(std::unique_ptr<Matrix> m, unsigned int rows);

    unsigned int polinomSize = 1;
    std::vector<std::uint64_t> polinom;
    bool privodim = false;
    unsigned int matricaSize = 0;
    std::unique_ptr<Matrix> matricaBerlekempa;
};
