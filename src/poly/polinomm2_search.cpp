// Search and test of irreducible polynomials.
//
// The verdict is that of Berlekamp's criterion: f is irreducible when gcd(f, f') = 1 and its matrix
// Q - I has full rank d - 1. For a polynomial with leading coefficient 1 that is the same as
// irreducibility, which is decided here by a faster exact test (gf2::isIrreducible); the matrix itself is
// built only when someone reads it.

#include "poly/polinomm2.h"

#include "poly/berlekamp.h"
#include "poly/gf2raw.h"
#include "poly/polinomm2_matrix.h"

#include <QRandomGenerator64>

#include <utility>

namespace gf2 = tireon::gf2;
using gf2::Poly;
using gf2::Word;

namespace {

// Adds 1 to the coefficients below the leading one (degree d), read as a binary number with the constant
// term as its lowest bit; the leading coefficient stays, an overflow wraps to all zeros.
void advance(Poly &p, unsigned int d)
{
    const std::size_t top = d / 64u;
    const Word leadMask = Word{1} << (d % 64u);
    const Word lead = p[top] & leadMask;
    p[top] &= leadMask - 1;
    for (Word &w : p) {
        if (++w != 0)
            break;
    }
    p[top] &= leadMask - 1;
    p[top] |= lead;
}

class SquareFreeCheck
{
public:
    explicit SquareFreeCheck(int words) : derivative(words), g(words) {}

    bool operator()(const Poly &p)
    {
        const int w = static_cast<int>(p.size());
        for (int i = 0; i < w; ++i) {
            const Word next = i + 1 < w ? p[i + 1] : 0;
            derivative[i] = ((p[i] >> 1) | (next << 63)) & 0x5555555555555555u;
        }
        gf2::gcd(p.data(), derivative.data(), w, g.data());
        return gf2::degree(g) == 0;
    }

private:
    Poly derivative, g;
};

// The candidates visited from a start S are S, S + 1, ... (advance), except that the step after a failed
// test that leaves the constant term 0 is skipped by forcing it back to 1; so every candidate with
// constant term 1 is visited, in order, and only those can be irreducible. Each attempt visits at least
// one candidate, so when the first irreducible odd candidate W lies at most `attempts` candidates from S,
// the search ends at W whatever the square-free filter did in between. Checking only the odd candidates
// saves the gcd of every candidate. Returns false (p unchanged) when that bound does not settle it.
bool firstIrreducibleWithin(Poly &p, unsigned int d, unsigned int attempts)
{
    Poly c = p;
    const int w = static_cast<int>(c.size());
    for (std::uint64_t visited = 1; visited <= attempts; visited += 2) {
        if (gf2::isIrreducible(c.data(), w)) {
            p = std::move(c);
            return true;
        }
        advance(c, d);
        advance(c, d);
    }
    return false;
}

// The search step by step, candidate by candidate: the square-free filter decides which candidates use up an
// attempt. p is the start with leading coefficient and constant term set. Returns the verdict; p ends
// on the found polynomial or the candidate after the last one tested, `tested` holds the last tested.
bool exactSearch(Poly &p, unsigned int d, unsigned int attempts, Poly &tested)
{
    SquareFreeCheck squareFree(static_cast<int>(p.size()));
    for (unsigned int attempt = 0; attempt < attempts; ++attempt) {
        gf2::setBit(p.data(), d);
        gf2::setBit(p.data(), 0);
        while (!squareFree(p))
            advance(p, d);
        tested = p;
        if (gf2::isIrreducible(p.data(), static_cast<int>(p.size())))
            return false;
        advance(p, d);
    }
    return true;
}

} // namespace

void PolinomM2::generateNePrivodim(unsigned int n, unsigned int attempts)
{
    generateNePrivodim(n, attempts, [] { return QRandomGenerator64::system()->generate(); });
}

void PolinomM2::generateNePrivodim(unsigned int n, unsigned int attempts, const RandomSource &draw)
{
    if (n <= 2) {
        // One random bit into the leading coefficient; size, verdict and matrix stay.
        const bool b = draw() & 1u;
        if (polinomSize == 0) {
            assignValue(Poly(1, b ? 1 : 0), 1);
            return;
        }
        const unsigned int power = polinomSize - 1;
        polinom[power / 64u] &= ~(Word{1} << (power % 64u));
        if (b)
            gf2::setBit(polinom.data(), power);
        return;
    }

    const unsigned int d = n - 1;
    const int w = gf2::wordsFor(n);
    Poly p(w);
    for (unsigned int i = 0; i < n; ++i) {
        if (draw() & 1u)
            gf2::setBit(p.data(), d - i);
    }

    // attempts = 0 tests nothing: the object gets the random start as drawn, marked reducible, no matrix.
    bool reducible = true;
    Poly tested;
    if (attempts > 0) {
        gf2::setBit(p.data(), d);
        gf2::setBit(p.data(), 0);
        if (firstIrreducibleWithin(p, d, attempts)) {
            reducible = false;
            tested = p;
        } else {
            reducible = exactSearch(p, d, attempts, tested);
        }
    }
    assignValue(std::move(p), n);
    privodim = reducible;
    if (tested.empty())
        setMatrix(nullptr, 0);
    else
        setMatrix(Matrix::pending(std::move(tested), static_cast<int>(d)), d - 1);
}

void PolinomM2::testNePrivodim(PolinomM2 &f)
{
    const unsigned int s = f.polinomSize;
    if (s < 3) {
        // No matrix rows exist. x and x + 1 are irreducible; constants, zero and "01" are not.
        f.privodim = !(s == 2 && f.getPolinom(0) == 1);
        f.setMatrix(nullptr, 0);
        return;
    }
    const unsigned int d = s - 1;
    if (f.getPolinom(0) == 1) {
        f.privodim = !gf2::isIrreducible(f.polinom.data(), static_cast<int>(f.polinom.size()));
        f.setMatrix(Matrix::pending(f.polinom, static_cast<int>(d)), d - 1);
        return;
    }

    // A leading zero: the rows are the long-hand remainders by f as it stands. Such a remainder can be
    // longer than a row; the row keeps its d lowest coefficients (right-aligned, as every row).
    const int stride = gf2::wordsFor(d);
    Poly rows(static_cast<std::size_t>(d - 1) * stride);
    for (unsigned int k = 1; k <= d - 1; ++k) {
        PolinomM2 t, r;
        Poly tk(static_cast<std::size_t>(gf2::wordsFor(2 * k + 1)));
        gf2::setBit(tk.data(), 2 * k);
        gf2::setBit(tk.data(), k);
        t.assignValue(std::move(tk), 2 * k + 1);
        ostatokdelpol(t, f, r);
        Word *row = rows.data() + static_cast<std::size_t>(d - 1 - k) * stride;
        for (int i = 0; i < stride && i < static_cast<int>(r.polinom.size()); ++i)
            row[i] = r.polinom[i];
        if (d % 64u)
            row[stride - 1] &= (Word{1} << (d % 64u)) - 1;
    }
    auto m = gf2::BerlekampMatrix::fromRows(d - 1, d, std::move(rows));
    m.reduce();

    PolinomM2 g, derivative;
    g.copypol(f);
    derivative.setProizvod(f);
    shortEvklid(g, derivative);
    const bool gcdIsOne = g.polinomSize == 1 && g.getPolinom(0) == 1;
    f.privodim = !(gcdIsOne && m.lastRowNonZero());
    f.setMatrix(Matrix::ready(std::move(m)), d - 1);
}
