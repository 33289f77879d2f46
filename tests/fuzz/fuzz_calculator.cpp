// Polynomial texts through the calculator's operations. The first byte picks the operation, the texts
// follow (see FuzzedDataProvider::ConsumeRandomLengthString for how they are split). Lengths are bounded
// so that one input stays fast: the irreducibility test is cubic in the degree.
//
// On short texts the results are compared with the plain reference model of the poly tests; on any text
// the algebra is checked: inverse * source = 1 modulo the modulus when the two are coprime, a - b + b = a,
// a found irreducible polynomial passes the test.

#include "calculator/calculatorcore.h"
#include "fuzzinput.h"
#include "reference_poly.h"

#include <QStringList>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <random>

namespace calc = tireon::calculator;

namespace {

constexpr std::size_t kMaxTextBytes = 4096;
constexpr std::size_t kMaxTestBytes = 600;
constexpr int kReferenceLength = 96;

bool countsAsOne(QChar c)
{
    return c >= QLatin1Char('1') && c <= QLatin1Char('9');
}

reference::Bytes bitsOf(const QString &text)
{
    reference::Bytes bits(std::size_t(text.size()));
    for (int i = 0; i < text.size(); ++i)
        bits[std::size_t(i)] = countsAsOne(text[i]);
    return bits;
}

QString textOf(const reference::Bytes &bits)
{
    return QString::fromStdString(reference::toText(bits));
}

PolinomM2 polynomialOf(const QString &digits)
{
    const reference::Bytes bits = bitsOf(digits);
    auto flags = std::make_unique<bool[]>(bits.size() + 1);
    std::copy(bits.begin(), bits.end(), flags.get());
    PolinomM2 p;
    p.fromMasBitToPolinomM2(flags.get(), unsigned(bits.size()));
    return p;
}

QString matrixTextOf(const reference::Poly &p)
{
    QString s;
    if (p.c.size() < 2)
        return s;
    for (const reference::Bytes &row : p.matrix) {
        s += textOf(row);
        s += QLatin1Char('\n');
    }
    return s;
}

// n-bit sum modulo 2^n of two bit vectors, first bit most significant.
reference::Bytes sumOf(const reference::Bytes &a, const reference::Bytes &b)
{
    reference::Bytes s(a.size());
    int carry = 0;
    for (std::size_t i = a.size(); i-- > 0;) {
        const int t = a[i] + b[i] + carry;
        s[i] = std::uint8_t(t & 1);
        carry = t >> 1;
    }
    return s;
}

void checkInverse(const QString &modulus, const QString &source)
{
    const calc::Inverse inverse = calc::inverse(modulus, source);
    FUZZ_CHECK(inverse.text == calc::inverseText(modulus, source));

    // A modulus of degree below 1 (nothing, zeros, a constant) is refused whatever the source.
    const PolinomM2 m = polynomialOf(modulus);
    if (m.getPolinomSize() < 2) {
        FUZZ_CHECK(!inverse.exists && inverse.badModulus && inverse.text == calc::badModulusMessage());
        return;
    }
    FUZZ_CHECK(!inverse.badModulus);
    if (source.isEmpty()) {
        FUZZ_CHECK(inverse.exists && inverse.text.isEmpty());
        return;
    }

    // Zero has no inverse, nor has a source that shares a factor with the modulus.
    const PolinomM2 a = polynomialOf(source);
    if (a.isZero()) {
        FUZZ_CHECK(!inverse.exists && inverse.text == calc::zeroSourceMessage());
        return;
    }
    PolinomM2 g, one;
    g.copypol(a);
    one.copypol(m);
    PolinomM2::shortEvklid(g, one);
    const bool coprime = g.getPolinomSize() == 1 && g.getPolinom(0) == 1;
    FUZZ_CHECK(inverse.exists == coprime);
    if (!inverse.exists) {
        FUZZ_CHECK(inverse.text == calc::noInverseMessage());
        return;
    }
    for (QChar c : inverse.text)
        FUZZ_CHECK(c == QLatin1Char('0') || c == QLatin1Char('1'));
    if (modulus.size() <= kReferenceLength && source.size() <= kReferenceLength) {
        reference::Bytes x, y;
        reference::Evklid(reference::fromMasBit(bitsOf(source)), reference::fromMasBit(bitsOf(modulus)), x, y);
        FUZZ_CHECK(inverse.text == textOf(x));
    }

    // inverse * source = 1 (mod modulus).
    PolinomM2 product, remainder;
    PolinomM2::ymnojpol(polynomialOf(inverse.text), a, product);
    PolinomM2::ostatokdelpol(product, m, remainder);
    FUZZ_CHECK(calc::polynomialText(remainder) == QLatin1String("1"));
}

void checkArithmetic(const QString &a, const QString &b)
{
    const QString sum = calc::addText(a, b), difference = calc::subtractText(a, b);
    if (a.size() != b.size()) {
        FUZZ_CHECK(sum == calc::lengthMismatchMessage() && difference == calc::lengthMismatchMessage());
        return;
    }
    const reference::Bytes x = bitsOf(a), y = bitsOf(b);
    FUZZ_CHECK(sum == textOf(sumOf(x, y)));
    // The subtrahend reads only "1" as 1: a - b = a + (not b) + 1.
    reference::Bytes negated(y.size()), one(y.size(), 0);
    for (int i = 0; i < b.size(); ++i)
        negated[std::size_t(i)] = b[i] != QLatin1Char('1');
    if (!one.empty())
        one.back() = 1;
    FUZZ_CHECK(difference == textOf(sumOf(x, sumOf(negated, one))));
    // (a - b) + b = a when b is a plain bit text.
    const QString plainB = textOf(bitsOf(b));
    FUZZ_CHECK(calc::addText(calc::subtractText(a, plainB), plainB) == textOf(x));
}

void checkTest(const QString &text)
{
    const calc::Verdict verdict = calc::testText(text);
    if (text.size() <= kReferenceLength) {
        reference::Poly p;
        p.c = reference::fromMasBit(bitsOf(text));
        reference::testNePrivodim(p);
        FUZZ_CHECK(verdict.reducible == p.privodim);
        FUZZ_CHECK(verdict.matrixText == matrixTextOf(p));
    }
}

// Attempts start at 1, as every caller passes at least one.
void checkSearch(FuzzedDataProvider &data)
{
    const unsigned n = data.ConsumeIntegralInRange<unsigned>(0, 48);
    const unsigned attempts = data.ConsumeIntegralInRange<unsigned>(1, 4);
    const unsigned count = data.ConsumeIntegralInRange<unsigned>(1, 2);
    const std::uint64_t seed = data.ConsumeIntegral<std::uint64_t>();
    std::mt19937_64 fast(seed), slow(seed);
    const calc::SearchResult found = calc::search(n, attempts, count, [&fast] { return quint64(fast()); });

    // Every line is the reference's polynomial with its own verdict. A search that ran out of attempts lists
    // the last candidate it tested, which the reference has already stepped past, with a note; its digits
    // must then test reducible, and the matrix shown is theirs.
    const QStringList lines = found.polynomials.split(QLatin1Char('\n'));
    FUZZ_CHECK(lines.size() == int(count));
    reference::Poly p;
    QString lastDigits;
    for (const QString &line : lines) {
        reference::generateNePrivodim(p, n, attempts, [&slow] { return std::uint64_t(slow()); });
        if (n <= 2) {
            lastDigits = textOf(p.c);
            FUZZ_CHECK(line == (p.privodim ? calc::outOfAttemptsLine(lastDigits, attempts) : lastDigits));
        } else if (!p.privodim) {
            lastDigits = textOf(p.c);
            FUZZ_CHECK(line == lastDigits);
        } else {
            lastDigits = line.left(int(n));
            FUZZ_CHECK(line == calc::outOfAttemptsLine(lastDigits, attempts));
            FUZZ_CHECK(calc::testText(lastDigits).reducible);
        }
    }
    FUZZ_CHECK(found.reducible == p.privodim);
    FUZZ_CHECK(found.matrixText == (n > 2 && p.privodim ? calc::testText(lastDigits).matrixText : matrixTextOf(p)));
    // Up to two coefficients the search draws one bit and leaves the verdict as it was.
    if (n > 2 && !found.reducible)
        FUZZ_CHECK(!calc::testText(lines.last()).reducible);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *bytes, std::size_t size)
{
    FuzzedDataProvider data(bytes, size);
    switch (data.ConsumeIntegralInRange<int>(0, 3)) {
    case 0: {
        const QString modulus = fuzzinput::nextText(data, kMaxTextBytes);
        checkInverse(modulus, fuzzinput::nextText(data, kMaxTextBytes));
        break;
    }
    case 1: {
        const QString a = fuzzinput::nextText(data, kMaxTextBytes);
        // Equal lengths are what the interesting paths need; the third text gives the mismatch.
        QString b = fuzzinput::nextText(data, kMaxTextBytes);
        if (data.ConsumeBool())
            b = b.leftJustified(a.size(), QLatin1Char('0'), true);
        checkArithmetic(a, b);
        break;
    }
    case 2:
        checkTest(fuzzinput::nextText(data, kMaxTestBytes));
        break;
    default:
        checkSearch(data);
        break;
    }
    return 0;
}
