/*
 * Polynomial arithmetic over GF(2) on one byte per coefficient, highest power first, with
 * Berlekamp's irreducibility test and a search built on it. Addition, multiplication, division and
 * remainder are the base; the Euclid functions and buildMatrix work through them. A verdict needs
 * two facts: the polynomial has gcd 1 with its derivative, and its reduced matrix has no zero last
 * row. Digit counts matter as much as values, because results are compared digit by digit: some
 * functions cut leading zeros and others keep them.
 */
#include "reference_poly.h"

#include <algorithm>
#include <utility>

namespace reference {

namespace {

Bytes zero()
{
    return Bytes{0};
}

// Returns the single digit 0 for an empty or all-zero input, so the result has at least one
// coefficient.
Bytes cutToFirstOne(const Bytes &c)
{
    for (std::size_t i = 0; i < c.size(); ++i) {
        if (c[i])
            return Bytes(c.begin() + static_cast<std::ptrdiff_t>(i), c.end());
    }
    return zero();
}

bool isOne(const Bytes &c)
{
    return c.size() == 1 && c[0] == 1;
}

} // namespace

Poly fromText(const std::string &digits)
{
    Poly p;
    // Drops the default single 0, so an empty text gives an empty coefficient list.
    p.c.clear();
    for (char ch : digits)
        p.c.push_back(ch == '0' ? 0 : 1);
    return p;
}

std::string toText(const Bytes &c)
{
    std::string s;
    for (std::uint8_t b : c)
        s += b ? '1' : '0';
    return s;
}

bool isZero(const Bytes &c)
{
    // True for an empty list as well, which lets the callers treat it as zero before they subtract
    // from its size.
    return std::all_of(c.begin(), c.end(), [](std::uint8_t b) { return b == 0; });
}

Bytes fromMasBit(const Bytes &bits)
{
    if (bits.empty())
        return zero();
    if (bits[0] || bits.size() == 1)
        return bits;
    return cutToFirstOne(bits);
}

Bytes minuspol(const Bytes &a, const Bytes &b)
{
    if (a == b)
        return zero();
    if (a.size() == b.size()) {
        Bytes r = b;
        for (std::size_t i = 0; i < r.size(); ++i)
            r[i] = b[i] ^ a[i];
        std::size_t first = 0;
        // Stops inside the arrays because the equal case has already returned. 1011 and 1001 first
        // differ at index 2, and the result is 10.
        while (a[first] == b[first])
            ++first;
        return Bytes(r.begin() + static_cast<std::ptrdiff_t>(first), r.end());
    }
    const Bytes &longer = a.size() > b.size() ? a : b;
    const Bytes &shorter = a.size() > b.size() ? b : a;
    Bytes r = longer;
    const std::size_t L = longer.size(), S = shorter.size();
    // Aligns the lowest powers. Nothing is cut here: 011 and 11 give 000, not 0.
    for (std::size_t i = 0; i < S; ++i)
        r[i + L - S] ^= shorter[i];
    return r;
}

Bytes ymnojpol(const Bytes &a, const Bytes &b)
{
    if (isZero(a) || isZero(b))
        return zero();
    Bytes work(a.size() + b.size() - 1, 0);
    // The shorter operand drives the outer loop; the product is the same either way.
    const bool overA = a.size() < b.size();
    const Bytes &outer = overA ? a : b;
    const Bytes &other = overA ? b : a;
    for (std::size_t i = 0; i < outer.size(); ++i) {
        if (!outer[i])
            continue;
        for (std::size_t j = 0; j < other.size(); ++j)
            work[i + j] ^= other[j];
    }
    return work;
}

Bytes razdelpol(const Bytes &a, const Bytes &b, const Bytes &previous)
{
    if (a.size() < b.size())
        return zero();
    if (isZero(b))
        return previous;
    Bytes work = a;
    const std::size_t k = a.size() - b.size();
    Bytes quotient(k + 1, 0);
    for (std::size_t i = 0; i <= k; ++i) {
        if (work[i]) {
            quotient[i] = 1;
            // The last step would change only the remainder, which is not returned. The quotient
            // keeps all k + 1 digits.
            if (i != k) {
                for (std::size_t j = 0; j < b.size(); ++j)
                    work[i + j] ^= b[j];
            }
        } else {
            quotient[i] = 0;
        }
    }
    return quotient;
}

Bytes ostatokdelpol(const Bytes &a, const Bytes &b, const Bytes &previous)
{
    if (a.size() < b.size())
        return a;
    if (isZero(b))
        return previous;
    Bytes r = a;
    // With b[0] equal to 1 each xor clears r[i]. For 10011 by 111: 10011, 01111, 00001, which is
    // cut to 1.
    for (std::size_t i = 0; i <= a.size() - b.size(); ++i) {
        if (r[i]) {
            for (std::size_t j = 0; j < b.size(); ++j)
                r[i + j] ^= b[j];
        }
    }
    return cutToFirstOne(r);
}

void sdvigVPravo(Bytes &c, unsigned n)
{
    const std::size_t size = c.size();
    const std::size_t shift = std::min<std::size_t>(n, size);
    if (shift == 0)
        return;
    // Runs from the end down, so that a coefficient is read before its place is overwritten.
    for (std::size_t i = size; i-- > shift;)
        c[i] = c[i - shift];
    for (std::size_t i = 0; i < shift; ++i)
        c[i] = 0;
}

void sdvigVLevo(Bytes &c, unsigned n)
{
    const std::size_t size = c.size();
    const std::size_t shift = std::min<std::size_t>(n, size);
    for (std::size_t i = 0; i + shift < size; ++i)
        c[i] = c[i + shift];
    for (std::size_t i = size - shift; i < size; ++i)
        c[i] = 0;
}

Bytes setProizvod(const Bytes &p)
{
    Bytes d(p.size(), 0);
    for (std::size_t i = 0; i < p.size(); ++i) {
        const std::size_t power = p.size() - 1 - i;
        // Modulo 2 only odd powers survive differentiation. They are kept in place here and the
        // shift lowers them by one power: 1011 becomes 1010, then 0101, then 101.
        d[i] = (power % 2 == 1) ? p[i] : 0;
    }
    sdvigVPravo(d, 1);
    return cutToFirstOne(d);
}

void shortEvklid(Bytes &a, Bytes &b)
{
    if (isZero(b))
        return;
    a = cutToFirstOne(a);
    b = cutToFirstOne(b);
    // Leaves the gcd in a and zero in b. Each remainder is shorter than b or zero, so the loop
    // ends; if a starts shorter, the first pass swaps the two.
    while (!isZero(b)) {
        Bytes t = ostatokdelpol(a, b, zero());
        a = std::move(b);
        b = std::move(t);
    }
}

namespace {

void evklidRecursive(const Bytes &a, const Bytes &b, Bytes &x, Bytes &y)
{
    if (isZero(a)) {
        x = zero();
        y = Bytes{1};
        return;
    }
    Bytes x1 = zero(), y1 = zero(), r = zero();
    r = ostatokdelpol(b, a, r);
    // From x1*(b mod a) + y1*a = g follow x = y1 - q*x1 and y = x1, where q is b / a. For a = 111
    // and b = 1011 this gives x = 100 and y = 11.
    evklidRecursive(r, a, x1, y1);
    x = razdelpol(b, a, x);
    Bytes t = ymnojpol(x, x1);
    x = std::move(t);
    Bytes s = minuspol(y1, x);
    x = std::move(s);
    y = std::move(x1);
}

} // namespace

void Evklid(const Bytes &a, const Bytes &b, Bytes &x, Bytes &y)
{
    evklidRecursive(cutToFirstOne(a), cutToFirstOne(b), x, y);
}

Matrix buildMatrix(const Bytes &f)
{
    const std::size_t d = f.size() - 1;
    Matrix m(d - 1, Bytes(d, 0));
    // Row d-1-k holds (x^2k + x^k) mod f; k = 0 would give only zeros and is left out. For 10011
    // the rows are 0100, 0111, 0110. f needs at least two coefficients, or the sizes wrap.
    for (std::size_t k = 1; k <= d - 1; ++k) {
        Bytes t(2 * k + 1, 0);
        t[0] = 1;
        t[k] = 1;
        const Bytes r = ostatokdelpol(t, f, zero());
        Bytes &row = m[d - 1 - k];
        const std::size_t n = std::min(r.size(), d);
        for (std::size_t j = 0; j < n; ++j)
            row[d - 1 - j] = r[r.size() - 1 - j];
    }
    return m;
}

void reduceMatrix(Matrix &m)
{
    if (m.empty())
        return;
    const std::size_t rows = m.size(), columns = m[0].size();
    std::size_t e = 0;
    for (std::size_t col = 0; col < columns; ++col) {
        if (e >= rows)
            continue;
        std::vector<std::size_t> L;
        for (std::size_t i = e; i < rows; ++i) {
            if (m[i][col])
                L.push_back(i);
        }
        if (L.empty())
            continue;
        if (L[0] != e)
            std::swap(m[L[0]], m[e]);
        for (std::size_t o = 1; o < L.size(); ++o) {
            // Starting at column e is enough: the pivot row is zero left of col, and e never
            // exceeds col.
            for (std::size_t j = e; j < columns; ++j)
                m[L[o]][j] ^= m[e][j];
            // Moves the cleared row up behind the pivot. L is ascending, so rows still waiting in
            // it are not displaced. The row order is part of the compared result.
            if (e + o != L[o] && e + o < rows)
                std::swap(m[L[o]], m[e + o]);
        }
        ++e;
    }
}

bool lastRowNonZero(const Matrix &m)
{
    return !m.empty() && !isZero(m.back());
}

namespace {

bool gcdWithDerivativeIsOne(const Bytes &f)
{
    Bytes a = f;
    Bytes b = setProizvod(f);
    shortEvklid(a, b);
    return isOne(a);
}

} // namespace

void testNePrivodim(Poly &f)
{
    if (f.c.size() < 3) {
        f.privodim = !(f.c.size() == 2 && f.c[0] == 1);
        f.matrix.clear();
        return;
    }
    f.privodim = true;
    f.matrix = buildMatrix(f.c);
    reduceMatrix(f.matrix);
    // Both conditions are needed: 101 is (x+1)^2, yet its only row is 11.
    if (gcdWithDerivativeIsOne(f.c) && lastRowNonZero(f.matrix))
        f.privodim = false;
}

void generateNePrivodim(Poly &object, unsigned n, unsigned attempts, const std::function<std::uint64_t()> &draw)
{
    // Takes one draw and changes only the leading coefficient; the verdict and matrix stay as they
    // were.
    if (n <= 2) {
        const std::uint8_t b = draw() & 1u;
        if (object.c.empty())
            object.c.push_back(b);
        else
            object.c[0] = b;
        return;
    }
    const std::size_t d = n - 1;
    Bytes p(n);
    for (std::size_t i = 0; i < n; ++i)
        p[i] = draw() & 1u;

    // Adds one to the number formed by digits 1 to d, with d as the lowest. The leading digit is
    // not touched, and all ones wrap to all zeros.
    auto advance = [&p, d] {
        for (std::size_t i = d; i >= 1; --i) {
            if (p[i] == 1) {
                p[i] = 0;
            } else {
                p[i] = 1;
                return;
            }
        }
    };

    bool verdict = true;
    Matrix matrix;
    for (unsigned attempt = 0; attempt < attempts; ++attempt) {
        p[0] = 1;
        p[d] = 1;
        // The constant term is not set again inside this loop, so a candidate ending in 0 can
        // reach the matrix test.
        while (!gcdWithDerivativeIsOne(p))
            advance();
        matrix = buildMatrix(p);
        reduceMatrix(matrix);
        if (lastRowNonZero(matrix)) {
            verdict = false;
            break;
        }
        // After the last failed attempt p is already the next candidate, while matrix still
        // belongs to the one before it.
        advance();
    }
    object.c = p;
    object.matrix = matrix;
    object.privodim = verdict;
}

} // namespace reference
