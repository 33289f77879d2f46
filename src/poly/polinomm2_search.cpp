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
#include "poly/stepcontrol.h"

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

// How often the candidate loops poll a control: a candidate's test is short next to a poll.
constexpr unsigned kCandidatesPerPoll = 16;

// False when the control asks to stop; at every kCandidatesPerPoll-th step reports `fraction`.
bool goOn(const tireon::StepControl *control, std::uint64_t step, double fraction)
{
    if (!control || step % kCandidatesPerPoll != 0)
        return true;
    if (control->cancelled())
        return false;
    control->report(fraction);
    return true;
}

enum class Outcome
{
    Found,
    Exhausted,
    Cancelled,
};

// The candidate loops report their own progress; a test inside them is only asked to stop.
struct SearchControl
{
    const tireon::StepControl *control;
    tireon::StepControl test;
};

bool irreducible(const Poly &c, const SearchControl &control)
{
    return gf2::isIrreducible(c.data(), static_cast<int>(c.size()), control.control ? &control.test : nullptr);
}

bool cancelled(const tireon::StepControl *control)
{
    return control && control->cancelled();
}

// The candidates visited from a start S are S, S + 1, ... (advance), except that the step after a failed
// test that leaves the constant term 0 is skipped by forcing it back to 1; so every candidate with
// constant term 1 is visited, in order, and only those can be irreducible. Each attempt visits at least
// one candidate, so when the first irreducible odd candidate W lies at most `attempts` candidates from S,
// the search ends at W whatever the square-free filter did in between. Checking only the odd candidates
// saves the gcd of every candidate. Exhausted (p unchanged) when that bound does not settle it.
Outcome firstIrreducibleWithin(Poly &p, unsigned int d, unsigned int attempts, const SearchControl &control)
{
    Poly c = p;
    for (std::uint64_t visited = 1; visited <= attempts; visited += 2) {
        // The odd candidates first; when they do not settle it, exactSearch goes over the same range.
        if (!goOn(control.control, visited / 2, 0.5 * static_cast<double>(visited) / attempts))
            return Outcome::Cancelled;
        const bool found = irreducible(c, control);
        if (cancelled(control.control))
            return Outcome::Cancelled;
        if (found) {
            p = std::move(c);
            return Outcome::Found;
        }
        advance(c, d);
        advance(c, d);
    }
    return Outcome::Exhausted;
}

// The search step by step, candidate by candidate: the square-free filter decides which candidates use up an
// attempt. p is the start with leading coefficient and constant term set. p ends on the found polynomial or
// the candidate after the last one tested, `tested` holds the last tested.
Outcome exactSearch(Poly &p, unsigned int d, unsigned int attempts, Poly &tested, const SearchControl &control)
{
    SquareFreeCheck squareFree(static_cast<int>(p.size()));
    for (unsigned int attempt = 0; attempt < attempts; ++attempt) {
        if (!goOn(control.control, attempt, 0.5 + 0.5 * attempt / attempts))
            return Outcome::Cancelled;
        gf2::setBit(p.data(), d);
        gf2::setBit(p.data(), 0);
        while (!squareFree(p))
            advance(p, d);
        tested = p;
        const bool found = irreducible(p, control);
        if (cancelled(control.control))
            return Outcome::Cancelled;
        if (found)
            return Outcome::Found;
        advance(p, d);
    }
    return Outcome::Exhausted;
}

} // namespace

void PolinomM2::generateNePrivodim(unsigned int n, unsigned int attempts)
{
    generateNePrivodim(n, attempts, [] { return QRandomGenerator64::system()->generate(); });
}

void PolinomM2::generateNePrivodim(unsigned int n, unsigned int attempts, const RandomSource &draw)
{
    generateNePrivodim(n, attempts, draw, nullptr, nullptr);
}

bool PolinomM2::generateNePrivodim(unsigned int n, unsigned int attempts, const RandomSource &draw,
                                   const tireon::StepControl *control, PolinomM2 *lastTested)
{
    if (n <= 2) {
        // One random bit into the leading coefficient; size, verdict and matrix stay.
        const bool b = draw() & 1u;
        if (polinomSize == 0) {
            assignValue(Poly(1, b ? 1 : 0), 1);
            return true;
        }
        const unsigned int power = polinomSize - 1;
        polinom[power / 64u] &= ~(Word{1} << (power % 64u));
        if (b)
            gf2::setBit(polinom.data(), power);
        return true;
    }

    const unsigned int d = n - 1;
    const int w = gf2::wordsFor(n);
    Poly p(w);
    for (unsigned int i = 0; i < n; ++i) {
        if (draw() & 1u)
            gf2::setBit(p.data(), d - i);
        if (i % 65536 == 65535 && cancelled(control))
            return false;
    }

    // attempts = 0 tests nothing: the object gets the random start as drawn, marked reducible, no matrix.
    bool reducible = true;
    Poly tested;
    if (attempts > 0) {
        gf2::setBit(p.data(), d);
        gf2::setBit(p.data(), 0);
        const SearchControl searchControl{control, control ? control->withoutProgress() : tireon::StepControl()};
        Outcome outcome = firstIrreducibleWithin(p, d, attempts, searchControl);
        if (outcome == Outcome::Found) {
            tested = p;
        } else if (outcome == Outcome::Exhausted) {
            outcome = exactSearch(p, d, attempts, tested, searchControl);
        }
        if (outcome == Outcome::Cancelled)
            return false;
        reducible = outcome != Outcome::Found;
    }
    if (lastTested && !tested.empty()) {
        lastTested->assignValue(tested, n);
        lastTested->privodim = reducible;
        lastTested->setMatrix(Matrix::pending(tested, static_cast<int>(d)), d - 1);
    }
    assignValue(std::move(p), n);
    privodim = reducible;
    if (tested.empty())
        setMatrix(nullptr, 0);
    else
        setMatrix(Matrix::pending(std::move(tested), static_cast<int>(d)), d - 1);
    return true;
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
