// The figures of the segment substitution: against the full difference table, every Walsh value and the
// algebraic normal form of every coordinate for every irreducible polynomial up to degree 10; against the
// values proven for field inversion over the whole computed range and above it; the summary of a key.

#include "cipher/substitutionmetrics.h"
#include "ciphertestutil.h"
#include "randomkey.h"

#include <QTest>

#include <bitset>
#include <cmath>

using namespace tireon;

Q_DECLARE_METATYPE(std::vector<int>)

namespace {

// Plain arithmetic modulo a polynomial of degree `length`, bit i the coefficient of x^i.
std::uint32_t times(std::uint32_t a, std::uint32_t b, std::uint32_t modulus, int length)
{
    std::uint64_t product = 0;
    for (int i = 0; i < length; ++i)
        if ((b >> i) & 1u)
            product ^= std::uint64_t{a} << i;
    for (int i = 2 * length - 2; i >= length; --i)
        if ((product >> i) & 1u)
            product ^= std::uint64_t{modulus} << (i - length);
    return static_cast<std::uint32_t>(product);
}

bool irreducible(std::uint32_t modulus, int length)
{
    // No factor of degree 1 .. length / 2: the remainder of the modulus by every such polynomial.
    for (std::uint32_t f = 2; f < (std::uint32_t{1} << (length / 2 + 1)); ++f) {
        std::uint32_t r = modulus;
        const int degree = 31 - __builtin_clz(f);
        for (int i = length; i >= degree; --i)
            if ((r >> i) & 1u)
                r ^= f << (i - degree);
        if (r == 0)
            return false;
    }
    return true;
}

std::vector<std::uint32_t> irreduciblesOfDegree(int length)
{
    if (length == 1)
        return {3};
    std::vector<std::uint32_t> found;
    for (std::uint32_t p = (std::uint32_t{1} << length) | 1u; p < (std::uint32_t{2} << length); p += 2)
        if (irreducible(p, length))
            found.push_back(p);
    return found;
}

// x^-1 = x^(2^L - 2) = the product of x^2, x^4, ..., x^(2^(L-1)).
std::vector<std::uint32_t> inversionTable(std::uint32_t modulus, int length)
{
    std::vector<std::uint32_t> s(std::size_t{1} << length);
    for (std::uint32_t x = 0; x < s.size(); ++x) {
        std::uint32_t square = x, product = length == 1 ? x : 1;
        for (int i = 1; i < length; ++i) {
            square = times(square, square, modulus, length);
            product = times(product, square, modulus, length);
        }
        s[x] = product;
    }
    return s;
}

int parity(std::uint32_t v)
{
    return static_cast<int>(std::bitset<32>(v).count() & 1);
}

struct FullTables
{
    int uniformity = 0;
    int linearity = 0;
    int degree = 0;
    bool walshMultiplesOfFour = true;
};

FullTables fullTables(const std::vector<std::uint32_t> &s, int length)
{
    const std::size_t n = s.size();
    FullTables t;
    std::vector<int> counts(n);
    for (std::uint32_t a = 1; a < n; ++a) {
        std::fill(counts.begin(), counts.end(), 0);
        for (std::uint32_t x = 0; x < n; ++x)
            t.uniformity = std::max(t.uniformity, ++counts[s[x ^ a] ^ s[x]]);
    }
    // Every column b of the linear table by a plain transform of (-1)^(b.S(x)).
    std::vector<int> w(n);
    for (std::uint32_t b = 1; b < n; ++b) {
        for (std::uint32_t x = 0; x < n; ++x)
            w[x] = parity(b & s[x]) ? -1 : 1;
        for (std::size_t h = 1; h < n; h <<= 1)
            for (std::size_t i = 0; i < n; ++i)
                if (!(i & h)) {
                    const int u = w[i], v = w[i + h];
                    w[i] = u + v;
                    w[i + h] = u - v;
                }
        for (const int value : w) {
            t.linearity = std::max(t.linearity, std::abs(value));
            t.walshMultiplesOfFour = t.walshMultiplesOfFour && value % 4 == 0;
        }
    }
    // Each coordinate's normal form.
    std::vector<std::uint8_t> anf(n);
    for (int bit = 0; bit < length; ++bit) {
        for (std::uint32_t x = 0; x < n; ++x)
            anf[x] = (s[x] >> bit) & 1u;
        for (std::size_t h = 1; h < n; h <<= 1)
            for (std::size_t x = 0; x < n; ++x)
                if (x & h)
                    anf[x] ^= anf[x ^ h];
        for (std::uint32_t x = 0; x < n; ++x)
            if (anf[x])
                t.degree = std::max(t.degree, static_cast<int>(std::bitset<32>(x).count()));
    }
    return t;
}

// The linear table's largest entry by its definition, to hold the transform above to it.
int linearityByDefinition(const std::vector<std::uint32_t> &s)
{
    int largest = 0;
    for (std::uint32_t a = 0; a < s.size(); ++a)
        for (std::uint32_t b = 1; b < s.size(); ++b) {
            int sum = 0;
            for (std::uint32_t x = 0; x < s.size(); ++x)
                sum += parity((b & s[x]) ^ (a & x)) ? -1 : 1;
            largest = std::max(largest, std::abs(sum));
        }
    return largest;
}

std::uint32_t packed(const cipherfixture::Coefficients &coefficients)
{
    std::uint32_t p = 0;
    for (const std::uint8_t c : coefficients)
        p = (p << 1) | c;
    return p;
}

} // namespace

class TestSubstitutionMetrics : public QObject
{
    Q_OBJECT

private slots:
    void fullTablesForEveryPolynomial_data();
    void fullTablesForEveryPolynomial();
    void computedRangeHasTheProvenValues_data();
    void computedRangeHasTheProvenValues();
    void provenAboveTheComputedRange_data();
    void provenAboveTheComputedRange();
    void primitiveModuli();
    void keySummary();
    void weakestRound_data();
    void weakestRound();
    void progressAndCancel();
};

void TestSubstitutionMetrics::fullTablesForEveryPolynomial_data()
{
    QTest::addColumn<int>("length");
    for (int length = 1; length <= 10; ++length)
        QTest::addRow("L = %d", length) << length;
}

void TestSubstitutionMetrics::fullTablesForEveryPolynomial()
{
    QFETCH(int, length);
    const sbox::LengthMetrics byLength = sbox::lengthMetrics(length).metrics;
    const std::vector<std::uint32_t> moduli = irreduciblesOfDegree(length);
    const std::size_t expectedCount[] = {0, 1, 1, 2, 3, 6, 9, 18, 30, 56, 99};
    QCOMPARE(moduli.size(), expectedCount[length]);
    for (const std::uint32_t modulus : moduli) {
        const QByteArray what = QByteArray::number(modulus, 2);
        const std::vector<std::uint32_t> s = inversionTable(modulus, length);
        for (std::uint32_t x = 1; x < s.size(); ++x)
            QVERIFY2(times(x, s[x], modulus, length) == 1, what.constData());
        const FullTables full = fullTables(s, length);
        if (length <= 5)
            QCOMPARE(linearityByDefinition(s), full.linearity);

        const sbox::LengthResult measured = sbox::measureInversion(modulus, length);
        QVERIFY(!measured.cancelled);
        const sbox::LengthMetrics &m = measured.metrics;
        QVERIFY2(m.computed && !m.linearityIsBound, what.constData());
        QCOMPARE(m.uniformity, full.uniformity);
        QCOMPARE(m.linearity, static_cast<double>(full.linearity));
        QCOMPARE(m.nonlinearity, std::ldexp(1.0, length - 1) - full.linearity / 2.0);
        QCOMPARE(m.degree, full.degree);
        QCOMPARE(m.affine, full.degree <= 1);
        // Whatever the polynomial, the figures of the length.
        QCOMPARE(byLength.uniformity, full.uniformity);
        QCOMPARE(byLength.linearity, static_cast<double>(full.linearity));
        QCOMPARE(byLength.degree, full.degree);
        // What the bound above the computed range rests on.
        if (length >= 2)
            QVERIFY2(full.walshMultiplesOfFour, what.constData());
    }
    // Lengths 1 and 2 are affine (every difference certain, every form fixed), longer ones are not.
    QCOMPARE(byLength.affine, length <= 2);
    if (length <= 2) {
        QCOMPARE(byLength.differentialProbability(), 1.0);
        QCOMPARE(byLength.correlation(), 1.0);
        QCOMPARE(byLength.nonlinearity, 0.0);
    }
}

void TestSubstitutionMetrics::computedRangeHasTheProvenValues_data()
{
    QTest::addColumn<int>("length");
    for (int length = 3; length <= sbox::kMaxExactLength; ++length)
        QTest::addRow("L = %d", length) << length;
}

void TestSubstitutionMetrics::computedRangeHasTheProvenValues()
{
    QFETCH(int, length);
    const sbox::LengthMetrics m = sbox::lengthMetrics(length).metrics;
    const sbox::LengthMetrics proven = sbox::provenMetrics(length);
    QVERIFY(m.computed);
    QVERIFY(!proven.computed);
    QCOMPARE(m.uniformity, length % 2 ? 2 : 4);
    QCOMPARE(m.uniformity, proven.uniformity);
    QCOMPARE(m.degree, length - 1);
    QCOMPARE(m.degree, proven.degree);
    QVERIFY(!m.affine && !proven.affine);
    QVERIFY(proven.linearityIsBound);
    QCOMPARE(std::fmod(m.linearity, 4.0), 0.0);
    // Every computed length reaches the bound; above them only the bound is claimed. At even lengths that
    // is 2^(L/2+1), so the nonlinearity is 2^(L-1) - 2^(L/2).
    QCOMPARE(m.linearity, proven.linearity);
    if (length % 2 == 0)
        QCOMPARE(m.nonlinearity, std::ldexp(1.0, length - 1) - std::ldexp(1.0, length / 2));
    QCOMPARE(m.nonlinearity, proven.nonlinearity);
    // Another irreducible polynomial of the same degree gives the same figures.
    if (length <= 16) {
        std::mt19937_64 rng(static_cast<std::uint64_t>(length));
        const std::uint32_t modulus = packed(cipherfixture::randomIrreducible(rng, length));
        const sbox::LengthMetrics other = sbox::measureInversion(modulus, length).metrics;
        QCOMPARE(other.uniformity, m.uniformity);
        QCOMPARE(other.linearity, m.linearity);
        QCOMPARE(other.degree, m.degree);
    }
}

void TestSubstitutionMetrics::provenAboveTheComputedRange_data()
{
    QTest::addColumn<int>("length");
    QTest::addColumn<double>("linearity");
    // Even lengths: 2^(L/2+1). Odd: the largest multiple of 4 up to 2^(L/2+1) + 1.
    QTest::newRow("25") << 25 << 11584.0; // 2^13.5 = 11585.2
    QTest::newRow("26") << 26 << 16384.0;
    QTest::newRow("27") << 27 << 23168.0; // 2^14.5 = 23170.5
    QTest::newRow("64") << 64 << std::ldexp(1.0, 33);
    QTest::newRow("240") << 240 << std::ldexp(1.0, 121);
}

void TestSubstitutionMetrics::provenAboveTheComputedRange()
{
    QFETCH(int, length);
    QFETCH(double, linearity);
    const sbox::LengthMetrics m = sbox::lengthMetrics(length).metrics;
    QVERIFY(!m.computed);
    QVERIFY(m.linearityIsBound);
    QCOMPARE(m.length, length);
    QCOMPARE(m.uniformity, length % 2 ? 2 : 4);
    QCOMPARE(m.degree, length - 1);
    QVERIFY(!m.affine);
    QCOMPARE(m.linearity, linearity);
    QCOMPARE(sbox::linearityBound(length), linearity);
    QCOMPARE(m.nonlinearity, std::ldexp(1.0, length - 1) - linearity / 2);
    QCOMPARE(m.differentialProbability(), std::ldexp(m.uniformity, -length));
    QCOMPARE(m.correlation(), std::ldexp(linearity, -length));
}

void TestSubstitutionMetrics::primitiveModuli()
{
    // x + 1, x^2 + x + 1, x^3 + x + 1, x^4 + x + 1, x^5 + x^2 + 1, x^8 + x^4 + x^3 + x^2 + 1.
    QCOMPARE(sbox::primitiveModulus(1), 0b11u);
    QCOMPARE(sbox::primitiveModulus(2), 0b111u);
    QCOMPARE(sbox::primitiveModulus(3), 0b1011u);
    QCOMPARE(sbox::primitiveModulus(4), 0b10011u);
    QCOMPARE(sbox::primitiveModulus(5), 0b100101u);
    QCOMPARE(sbox::primitiveModulus(8), 0b100011101u);
    // x^6 + x^3 + 1 is irreducible but x has order 9 modulo it, not 63.
    QVERIFY(irreducible(0b1001001, 6));
    QVERIFY(sbox::primitiveModulus(6) != 0b1001001u);
    for (int length = 2; length <= sbox::kMaxExactLength; ++length)
        QVERIFY(irreducible(sbox::primitiveModulus(length), length));
}

void TestSubstitutionMetrics::keySummary()
{
    std::mt19937_64 rng(371);
    KeySnapshot key;
    key.rounds.push_back(cipherfixture::randomRound(rng, {1, 1, 2, 236}));
    key.rounds.push_back(cipherfixture::randomRound(rng, {3, 120, 117}));
    key.rounds.push_back(cipherfixture::randomRound(rng, {240}));
    key.rounds.push_back(cipherfixture::randomRound(rng, {8, 232}));
    const sbox::KeyResult result = sbox::analyseKey(key);
    QVERIFY(!result.cancelled);
    const sbox::KeyReport &report = result.report;
    std::vector<int> lengths;
    for (const sbox::LengthMetrics &m : report.lengths)
        lengths.push_back(m.length);
    QCOMPARE(lengths, (std::vector<int>{1, 2, 3, 8, 117, 120, 232, 236, 240}));
    QCOMPARE(report.rounds.size(), std::size_t{4});

    const sbox::RoundSummary &affine = report.rounds[0];
    QCOMPARE(affine.segments, 4);
    QCOMPARE(affine.affineBits, 4);
    QCOMPARE(affine.differentialProbability, 1.0);
    QCOMPARE(affine.differentialLength, 1);
    QCOMPARE(affine.correlation, 1.0);
    QCOMPARE(affine.correlationLength, 1);
    QVERIFY(!affine.correlationIsBound);

    const sbox::RoundSummary &three = report.rounds[1];
    QCOMPARE(three.affineBits, 0);
    QCOMPARE(three.differentialProbability, 2.0 / 8); // delta 2 on 3 bits
    QCOMPARE(three.differentialLength, 3);
    QCOMPARE(three.correlation, 4.0 / 8); // Lambda 4 on 3 bits
    QVERIFY(!three.correlationIsBound);

    const sbox::RoundSummary &whole = report.rounds[2];
    QCOMPARE(whole.differentialProbability, std::ldexp(1.0, -238));
    QCOMPARE(whole.correlation, std::ldexp(1.0, 121 - 240));
    QVERIFY(whole.correlationIsBound);
    QCOMPARE(whole.correlationLength, 240);

    const sbox::RoundSummary &aes = report.rounds[3];
    QCOMPARE(aes.differentialProbability, 4.0 / 256);
    QCOMPARE(aes.correlation, 32.0 / 256);
    QCOMPARE(aes.differentialLength, 8);

    QCOMPARE(report.weakestRound, 0);
}

void TestSubstitutionMetrics::weakestRound_data()
{
    QTest::addColumn<std::vector<int>>("first");
    QTest::addColumn<std::vector<int>>("second");
    QTest::addColumn<int>("weakest");
    QTest::newRow("a larger differential probability") << std::vector<int>{120, 120} << std::vector<int>{4, 236} << 1;
    QTest::newRow("equal: the first") << std::vector<int>{5, 235} << std::vector<int>{235, 5} << 0;
    QTest::newRow("equal figures, more affine bits") << std::vector<int>{1, 239} << std::vector<int>{1, 1, 238} << 1;
    QTest::newRow("1 bit weaker than 2") << std::vector<int>{2, 238} << std::vector<int>{1, 239} << 0;
}

void TestSubstitutionMetrics::weakestRound()
{
    QFETCH(std::vector<int>, first);
    QFETCH(std::vector<int>, second);
    QFETCH(int, weakest);
    std::mt19937_64 rng(372);
    KeySnapshot key;
    key.rounds.push_back(cipherfixture::randomRound(rng, first));
    key.rounds.push_back(cipherfixture::randomRound(rng, second));
    QCOMPARE(sbox::analyseKey(key).report.weakestRound, weakest);
}

void TestSubstitutionMetrics::progressAndCancel()
{
    std::vector<int> heard;
    sbox::Control control;
    control.progress = [&heard](int percent) { heard.push_back(percent); };
    QVERIFY(!sbox::measureInversion(sbox::primitiveModulus(20), 20, control).cancelled);
    QVERIFY(heard.size() > 3);
    QVERIFY(std::is_sorted(heard.begin(), heard.end()));
    QVERIFY(heard.back() <= 100);

    std::atomic<bool> cancel{true};
    control.cancel = &cancel;
    QVERIFY(sbox::measureInversion(sbox::primitiveModulus(20), 20, control).cancelled);
    // A key's analysis stops before its next length, remembered or not.
    std::mt19937_64 rng(373);
    KeySnapshot key;
    key.rounds.push_back(cipherfixture::randomRound(rng, {19, 221}));
    QVERIFY(sbox::analyseKey(key, control).cancelled);
    cancel = false;
    heard.clear();
    QVERIFY(!sbox::analyseKey(key, control).cancelled);
    QCOMPARE(heard.back(), 100);
    QVERIFY(std::is_sorted(heard.begin(), heard.end()));
}

QTEST_GUILESS_MAIN(TestSubstitutionMetrics)
#include "tst_substitutionmetrics.moc"
