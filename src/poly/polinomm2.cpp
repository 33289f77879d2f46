/*
 * Does arithmetic on polynomials over GF(2) packed into 64-bit words, with bit i of the words
 * holding the coefficient of x^i. Results pass through assignValue, which keeps the size it is
 * given, or assignNormalized, which first trims leading zeros. Both clear the bits above the size,
 * and the comparisons depend on that. The static operations work in local words before writing
 * their result, so an operand may also be the result. Arithmetic leaves the verdict and the matrix
 * alone.
 */
#include "poly/polinomm2.h"

#include "poly/berlekamp.h"
#include "poly/gf2raw.h"
#include "poly/polinomm2_matrix.h"

#include <algorithm>
#include <utility>

using tireon::gf2::Poly;
using tireon::gf2::Word;

namespace {

std::size_t storageWords(unsigned int size)
{
    return static_cast<std::size_t>((size + 63u) / 64u);
}

void clearFrom(Poly &p, unsigned int size)
{
    p.resize(storageWords(size));
    // A multiple of 64 must skip the mask: it would come out as 0 and wipe a full last word.
    if (size % 64u)
        p.back() &= (Word{1} << (size % 64u)) - 1;
}

Poly xorOf(const Poly &a, const Poly &b)
{
    Poly r(std::max(a.size(), b.size()));
    for (std::size_t i = 0; i < r.size(); ++i)
        r[i] = (i < a.size() ? a[i] : 0) ^ (i < b.size() ? b[i] : 0);
    return r;
}

// r ^= s * x^shift, within r's words.
void addShifted(Poly &r, const Poly &s, unsigned int shift)
{
    const std::size_t ws = shift / 64u;
    const unsigned int bs = shift % 64u;
    for (std::size_t k = 0; k < s.size() && k + ws < r.size(); ++k) {
        r[k + ws] ^= s[k] << bs;
        // Without the test on bs, a whole-word shift would shift by 64, which is undefined.
        if (bs && k + ws + 1 < r.size())
            r[k + ws + 1] ^= s[k] >> (64u - bs);
    }
}

// The long-hand division loop shared by quotient and remainder: for every position i from 0 to
// size(a) - size(b) (highest power first) holding a 1, b is added there. Returns the quotient bits.
Poly divisionLoop(Poly &work, unsigned int sa, const Poly &b, unsigned int sb)
{
    // Needs sa >= sb, or the subtraction wraps; both callers return early otherwise.
    const unsigned int k = sa - sb;
    Poly quotient(storageWords(k + 1));
    for (unsigned int i = 0; i <= k; ++i) {
        const unsigned int power = sa - 1 - i;
        if (!tireon::gf2::bit(work.data(), power))
            continue;
        tireon::gf2::setBit(quotient.data(), k - i);
        // Puts b's top coefficient on `power`, since sb - 1 + k - i = sa - 1 - i. For 1001 by 11,
        // work goes 0101, 0011, 0000 and the quotient is 111; what stays in work is the remainder.
        addShifted(work, b, k - i);
    }
    return quotient;
}

} // namespace

PolinomM2::PolinomM2() : polinom(1, 0) {}

// Defaulted here and not in the header because unique_ptr needs the complete Matrix to delete it.
PolinomM2::~PolinomM2() = default;
PolinomM2::PolinomM2(PolinomM2 &&other) noexcept = default;
PolinomM2 &PolinomM2::operator=(PolinomM2 &&other) noexcept = default;

int PolinomM2::getPolinom(unsigned int i) const
{
    if (i >= polinomSize)
        return 0;
    return tireon::gf2::bit(polinom.data(), polinomSize - 1 - i) ? 1 : 0;
}

int PolinomM2::getMatricaBerlekempa(unsigned int row, unsigned int column) const
{
    if (!matricaBerlekempa)
        return 0;
    // The unique_ptr is const but its Matrix is not, so this const read may run the deferred
    // build.
    return matricaBerlekempa->get().at(row, column) ? 1 : 0;
}

void PolinomM2::setMatrix(std::unique_ptr<Matrix> m, unsigned int rows)
{
    matricaBerlekempa = std::move(m);
    matricaSize = matricaBerlekempa ? rows : 0;
}

void PolinomM2::assignValue(Poly words, unsigned int size)
{
    clearFrom(words, size);
    polinom = std::move(words);
    polinomSize = size;
}

void PolinomM2::assignNormalized(Poly words)
{
    // The degree must be taken before the words are moved away. Words 0101 have degree 2 and get
    // size 3; zero has a negative degree and gets size 1.
    const int d = tireon::gf2::degree(words);
    assignValue(std::move(words), d < 0 ? 1u : static_cast<unsigned int>(d) + 1u);
}

void PolinomM2::setPacked(std::vector<std::uint64_t> words, unsigned int size)
{
    assignValue(std::move(words), size);
}

bool PolinomM2::isZero() const
{
    return std::all_of(polinom.begin(), polinom.end(), [](Word w) { return w == 0; });
}

bool PolinomM2::isNormalized() const
{
    return polinomSize == 1 || getPolinom(0) == 1;
}

void PolinomM2::movepol(PolinomM2 &src)
{
    // Moving onto itself would end with the coefficients cleared below.
    if (&src == this)
        return;
    polinom = std::move(src.polinom);
    polinomSize = src.polinomSize;
    src.polinom.clear();
    src.polinomSize = 0;
}

// Takes ownership of the array and keeps leading zeros as coefficients, unlike
// fromMasBitToPolinomM2.
void PolinomM2::movepolFromMasBit(std::unique_ptr<bool[]> bits, unsigned int n)
{
    Poly words(storageWords(n));
    for (unsigned int i = 0; i < n; ++i) {
        if (bits[i])
            tireon::gf2::setBit(words.data(), n - 1 - i);
    }
    assignValue(std::move(words), n);
}

void PolinomM2::fromMasBitToPolinomM2(const bool *bits, unsigned int n)
{
    // Skips leading zeros: 0,0,1,1 gives start = 2 and x + 1 with size 2. If no 1 turns up, start
    // reaches n, as it does at once for n = 0.
    unsigned int start = 0;
    if (n > 1 && !bits[0]) {
        start = 1;
        while (start < n && !bits[start])
            ++start;
    }
    if (start == n) {
        assignValue(Poly(1, 0), 1);
        return;
    }
    const unsigned int size = n - start;
    Poly words(storageWords(size));
    for (unsigned int i = 0; i < size; ++i) {
        if (bits[start + i])
            tireon::gf2::setBit(words.data(), size - 1 - i);
    }
    assignValue(std::move(words), size);
}

void PolinomM2::copypol(const PolinomM2 &src)
{
    if (&src == this)
        return;
    polinom = src.polinom;
    polinomSize = src.polinomSize;
}

// Sizes count too, so "01" and "1" differ although their values are equal.
bool PolinomM2::sravnenie(const PolinomM2 &a, const PolinomM2 &b)
{
    return a.polinomSize == b.polinomSize && a.polinom == b.polinom;
}

bool PolinomM2::bolshe(const PolinomM2 &a, const PolinomM2 &b)
{
    if (a.polinomSize != b.polinomSize)
        return a.polinomSize > b.polinomSize;
    for (std::size_t i = a.polinom.size(); i-- > 0;) {
        if (a.polinom[i] != b.polinom[i])
            return a.polinom[i] > b.polinom[i];
    }
    return false;
}

void PolinomM2::minuspol(const PolinomM2 &a, const PolinomM2 &b, PolinomM2 &r)
{
    if (sravnenie(a, b)) {
        r.assignValue(Poly(1, 0), 1);
        return;
    }
    Poly sum = xorOf(a.polinom, b.polinom);
    // Only equal sizes can cancel the leading coefficients: 1011 and 1001 give 0010, trimmed to
    // "10". Otherwise the longer size stands, leading zeros included.
    if (a.polinomSize == b.polinomSize)
        r.assignNormalized(std::move(sum));
    else
        r.assignValue(std::move(sum), std::max(a.polinomSize, b.polinomSize));
}

void PolinomM2::ymnojpol(const PolinomM2 &a, const PolinomM2 &b, PolinomM2 &r)
{
    if (a.isZero() || b.isZero()) {
        r.assignValue(Poly(1, 0), 1);
        return;
    }
    // Sizes 3 and 2 give size 4, as the top powers 2 and 1 add up to 3.
    r.assignValue(tireon::gf2::multiply(a.polinom, b.polinom), a.polinomSize + b.polinomSize - 1);
}

void PolinomM2::razdelpol(const PolinomM2 &a, const PolinomM2 &b, PolinomM2 &q)
{
    if (a.polinomSize < b.polinomSize) {
        q.assignValue(Poly(1, 0), 1);
        return;
    }
    // A zero divisor leaves q as it was.
    if (b.isZero())
        return;
    Poly work = a.polinom;
    Poly quotient = divisionLoop(work, a.polinomSize, b.polinom, b.polinomSize);
    q.assignValue(std::move(quotient), a.polinomSize - b.polinomSize + 1);
}

void PolinomM2::ostatokdelpol(const PolinomM2 &a, const PolinomM2 &b, PolinomM2 &r)
{
    if (a.polinomSize < b.polinomSize) {
        // A shorter dividend is its own remainder and keeps its leading zeros; a computed
        // remainder is trimmed.
        r.copypol(a);
        return;
    }
    if (b.isZero())
        return;
    Poly work = a.polinom;
    divisionLoop(work, a.polinomSize, b.polinom, b.polinomSize);
    r.assignNormalized(std::move(work));
}

void PolinomM2::setProizvod(const PolinomM2 &p)
{
    // Over GF(2) the derivative keeps the odd powers, each lowered by one.
    Poly d(p.polinom.size());
    for (std::size_t i = 0; i < d.size(); ++i) {
        const Word next = i + 1 < d.size() ? p.polinom[i + 1] : 0;
        // Bit 0 of the next word moves into bit 63; the mask then keeps the even positions, where
        // the odd powers land. 1101 shifts to 110 and leaves 100, which is x^2.
        d[i] = ((p.polinom[i] >> 1) | (next << 63)) & 0x5555555555555555u;
    }
    assignNormalized(std::move(d));
}

void PolinomM2::shortEvklid(PolinomM2 &a, PolinomM2 &b)
{
    // With b zero, a already is the gcd and stays untouched, even untrimmed.
    if (b.isZero())
        return;
    a.assignNormalized(tireon::gf2::gcd(a.polinom, b.polinom));
    b.assignValue(Poly(1, 0), 1);
}

int PolinomM2::Evklid(const PolinomM2 &a, const PolinomM2 &b, PolinomM2 &x, PolinomM2 &y)
{
    Poly yv;
    Poly xv = tireon::gf2::extendedEuclid(a.polinom, b.polinom, &yv);
    x.assignNormalized(std::move(xv));
    y.assignNormalized(std::move(yv));
    return 0;
}

void PolinomM2::sdvigVPravo(unsigned int n)
{
    // Larger shifts act like a shift by the full size, which clears every coefficient. The size
    // itself never changes: "1101" shifted by 1 becomes "0110".
    n = std::min(n, polinomSize);
    const std::size_t ws = n / 64u;
    const unsigned int bs = n % 64u;
    // Goes upward because each word is built from words at its own index or higher, which must
    // still hold their old values.
    for (std::size_t i = 0; i < polinom.size(); ++i) {
        const std::size_t src = i + ws;
        Word v = src < polinom.size() ? polinom[src] >> bs : 0;
        if (bs && src + 1 < polinom.size())
            v |= polinom[src + 1] << (64u - bs);
        polinom[i] = v;
    }
}

void PolinomM2::sdvigVLevo(unsigned int n)
{
    n = std::min(n, polinomSize);
    const std::size_t ws = n / 64u;
    const unsigned int bs = n % 64u;
    // Goes downward for the mirrored reason: the sources lie at the same index or lower.
    for (std::size_t i = polinom.size(); i-- > 0;) {
        Word v = i >= ws ? polinom[i - ws] << bs : 0;
        if (bs && i >= ws + 1)
            v |= polinom[i - ws - 1] >> (64u - bs);
        polinom[i] = v;
    }
    // Drops what was pushed past the top coefficient: "1101" shifted by 1 is 11010, cut to "1010".
    clearFrom(polinom, polinomSize);
}
