// Search and test of irreducible polynomials: worked examples, the exact matrix and candidate left by
// the long-hand algorithms (reference model), and NTL as an independent judge of the verdicts.

#include "poly/polinomm2.h"
#include "polytestutil.h"
#include "reference_poly.h"

#include "seededsource.h"

#include <QStringList>
#include <QTest>

#include <memory>
#include <thread>

namespace {

// Builds a polynomial from digits exactly as written, leading zeros included, which the tests of
// short and zero-padded inputs rely on.
PolinomM2 raw(const std::string &text)
{
    // The extra element keeps the array non-empty for an empty text; the size passed below is
    // still the real one. Ownership moves to the polynomial.
    auto bits = std::make_unique<bool[]>(text.size() + 1);
    for (std::size_t i = 0; i < text.size(); ++i)
        bits[i] = text[i] != '0';
    PolinomM2 p;
    p.movepolFromMasBit(std::move(bits), static_cast<unsigned>(text.size()));
    return p;
}

std::string text(const PolinomM2 &p)
{
    std::string s;
    for (unsigned i = 0; i < p.getPolinomSize(); ++i)
        s += p.getPolinom(i) ? '1' : '0';
    return s;
}

QStringList matrixRows(const PolinomM2 &p)
{
    QStringList rows;
    // A polynomial of d + 1 coefficients has rows of d columns. The value is used only when there
    // are rows, so short polynomials without a matrix are fine.
    const unsigned columns = p.getPolinomSize() - 1;
    for (unsigned r = 0; r < p.getMatricaSize(); ++r) {
        QString row;
        for (unsigned c = 0; c < columns; ++c)
            row += p.getMatricaBerlekempa(r, c) ? '1' : '0';
        rows << row;
    }
    return rows;
}

// Gives the model's matrix the same form as the overload above, so that a failed comparison shows
// readable rows.
QStringList matrixRows(const reference::Matrix &m)
{
    QStringList rows;
    for (const auto &row : m)
        rows << QString::fromStdString(reference::toText(row));
    return rows;
}

// Two sources with the same seed give the same start to both implementations.
using tireon::testing::seeded;

std::function<quint64()> fixedBits(std::vector<int> bits)
{
    // std::function copies its callable, so the position is shared: a copy goes on where the other
    // stopped. at() throws when more bits are drawn than listed, which also limits the number of
    // draws a test allows.
    auto index = std::make_shared<std::size_t>(0);
    return [bits, index] { return static_cast<quint64>(bits.at((*index)++)); };
}

// 1 + 231 + 9 = 241 digits: x^240 + x^8 + x^5 + x^3 + 1.
const std::string default241 = "1" + std::string(231, '0') + "100101001";

} // namespace

// Qt Test runs a slot once for each row of the slot with the same name and the suffix _data.
// QFETCH finds the columns by name and type, so both must match.
class TestIrreducible : public QObject
{
    Q_OBJECT

private slots:
    void testKnownAnswers_data();
    void testKnownAnswers();
    void testOfFewerThanThreeCoefficients_data();
    void testOfFewerThanThreeCoefficients();
    void testMatchesReference();
    void testWithLeadingZerosMatchesReference();
    void testVerdictAgreesWithNtl();
    void searchOfThreeCoefficients();
    void searchOfOneOrTwoCoefficients_data();
    void searchOfOneOrTwoCoefficients();
    void searchWithoutAttempts();
    void searchMatchesReferenceFromTheSameStart();
    void searchMatchesNtlCandidateOrder();
    void matrixIsBuiltOnceForConcurrentReaders();
};

void TestIrreducible::testKnownAnswers_data()
{
    QTest::addColumn<QString>("polynomial");
    QTest::addColumn<bool>("reducible");
    QTest::addColumn<QStringList>("rows"); // empty: checked against the reference only
    // Before reduction the rows are 0100, 0111, 0110. Adding the first to the other two gives 0011
    // and 0010, and adding the second to the third gives 0001.
    QTest::newRow("x^4+x+1") << "10011" << false << QStringList{"0100", "0011", "0001"};
    QTest::newRow("x^2+x+1") << "111" << false << QStringList{"01"};
    QTest::newRow("x^3+x+1") << "1011" << false << QStringList{};
    QTest::newRow("x^3+x^2+1") << "1101" << false << QStringList{};
    QTest::newRow("x^4+x^3+x+1 (last row zero)") << "11011" << true << QStringList{};
    QTest::newRow("x^4+x") << "10010" << true << QStringList{};
    QTest::newRow("square (x^2+x+1)^2") << "10101" << true << QStringList{};
    QTest::newRow("x^4") << "10000" << true << QStringList{};
    // The matrix alone would pass this one, since x^2 + x mod x^2 + 1 is x + 1, a nonzero last
    // row. The zero derivative is what reveals the square.
    QTest::newRow("x^2+1 = (x+1)^2") << "101" << true << QStringList{"11"};
    QTest::newRow("default 241 digits") << QString::fromStdString(default241) << false << QStringList{};
}

void TestIrreducible::testKnownAnswers()
{
    QFETCH(QString, polynomial);
    QFETCH(bool, reducible);
    QFETCH(QStringList, rows);
    PolinomM2 f = raw(polynomial.toStdString());
    PolinomM2::testNePrivodim(f);
    QCOMPARE(f.getPrivodim(), reducible);
    // Degree d gives d - 1 rows, two fewer than the number of coefficients: three rows for 10011.
    QCOMPARE(f.getMatricaSize(), static_cast<unsigned>(polynomial.size() - 2));
    if (!rows.isEmpty())
        QCOMPARE(matrixRows(f), rows);
    reference::Poly expected = reference::fromText(polynomial.toStdString());
    reference::testNePrivodim(expected);
    QCOMPARE(matrixRows(f), matrixRows(expected.matrix));
    QCOMPARE(f.getPrivodim(), expected.privodim);
}

void TestIrreducible::testOfFewerThanThreeCoefficients_data()
{
    QTest::addColumn<QString>("polynomial");
    QTest::addColumn<bool>("reducible");
    QTest::newRow("empty") << "" << true;
    QTest::newRow("zero") << "0" << true;
    QTest::newRow("one") << "1" << true;
    QTest::newRow("x") << "10" << false;
    QTest::newRow("x+1") << "11" << false;
    // Two coefficients are not enough to be irreducible: the first must be 1.
    QTest::newRow("leading zero, the constant 1") << "01" << true;
    QTest::newRow("two zeros") << "00" << true;
}

void TestIrreducible::testOfFewerThanThreeCoefficients()
{
    QFETCH(QString, polynomial);
    QFETCH(bool, reducible);
    PolinomM2 f = raw("10011");
    PolinomM2::testNePrivodim(f); // leaves a matrix that the short test must release
    f = raw(polynomial.toStdString());
    PolinomM2::testNePrivodim(f);
    QCOMPARE(f.getPrivodim(), reducible);
    QCOMPARE(f.getMatricaSize(), 0u);
    // Reading an entry when there is no matrix must give 0.
    QCOMPARE(f.getMatricaBerlekempa(0, 0), 0);
}

void TestIrreducible::testMatchesReference()
{
    std::mt19937_64 rng(21);
    const int rounds = polytest::iterations(300);
    for (int round = 0; round < rounds; ++round) {
        // 3 to 92 coefficients, so polynomials of one packed word and of two both occur.
        const unsigned size = 3 + static_cast<unsigned>(rng() % 90);
        reference::Poly expected;
        expected.c = polytest::randomBytes(rng, size);
        // Without a constant term the polynomial is divisible by x and the verdict is trivial, so
        // every third round forces one.
        if (round % 3 == 0)
            expected.c.back() = 1;
        PolinomM2 f = raw(reference::toText(expected.c));
        PolinomM2::testNePrivodim(f);
        reference::testNePrivodim(expected);
        QCOMPARE(f.getPrivodim(), expected.privodim);
        QCOMPARE(matrixRows(f), matrixRows(expected.matrix));
    }
}

void TestIrreducible::testWithLeadingZerosMatchesReference()
{
    std::mt19937_64 rng(22);
    const int rounds = polytest::iterations(300);
    for (int round = 0; round < rounds; ++round) {
        const unsigned size = 3 + static_cast<unsigned>(rng() % 40);
        reference::Poly expected;
        // One to three leading zeros. With size 3 all coefficients can be zero, which covers the
        // zero polynomial with a matrix.
        expected.c = polytest::randomBytes(rng, size, 1 + static_cast<unsigned>(rng() % 3));
        PolinomM2 f = raw(reference::toText(expected.c));
        PolinomM2::testNePrivodim(f);
        reference::testNePrivodim(expected);
        QCOMPARE(f.getPrivodim(), expected.privodim);
        QCOMPARE(matrixRows(f), matrixRows(expected.matrix));
    }
    PolinomM2 f = raw("010011");
    PolinomM2::testNePrivodim(f);
    // The leading zero counts: six coefficients give four rows, although the degree is only 4.
    QCOMPARE(f.getMatricaSize(), 4u);
}

void TestIrreducible::testVerdictAgreesWithNtl()
{
    std::mt19937_64 rng(23);
    const int rounds = polytest::iterations(1000);
    int irreducible = 0;
    for (int round = 0; round < rounds; ++round) {
        const int d = 2 + static_cast<int>(rng() % 299);
        polytest::Poly packed = polytest::randomOfDegree(rng, d, d / 64 + 1);
        // Sets the constant term, because a polynomial of degree 2 or more without one is
        // divisible by x.
        packed[0] |= 1;
        if (round % 4 == 0) {
            NTL::GF2X base, irr;
            NTL::BuildIrred(base, d);
            NTL::BuildRandomIrred(irr, base);
            packed = polytest::fromNtl(irr, d / 64 + 1);
        }
        PolinomM2 f;
        // The size is given separately because the packed words do not tell how many coefficients
        // are meant; d + 1 makes the leading one nonzero.
        f.setPacked(packed, static_cast<unsigned>(d + 1));
        PolinomM2::testNePrivodim(f);
        const bool expected = NTL::IterIrredTest(polytest::toNtl(packed));
        irreducible += expected;
        // getPrivodim() is true for reducible, the opposite sense of NTL's test, hence the
        // negation.
        QCOMPARE(f.getPrivodim(), !expected);
    }
    // Every fourth round supplies an irreducible polynomial, so at least this many must have been
    // seen.
    QVERIFY(irreducible >= rounds / 4);
}

void TestIrreducible::searchOfThreeCoefficients()
{
    // Two attempts always suffice. With both ends set the first candidate is 111 or 101; 101 is a
    // square and is skipped, 110 uses up the first attempt and 111 is found by the second.
    for (unsigned attempts : {2u, 5u, 1000u}) {
        for (std::uint64_t seed = 0; seed < 8; ++seed) {
            PolinomM2 p;
            p.generateNePrivodim(3, attempts, seeded(seed));
            QCOMPARE(text(p), std::string("111"));
            QCOMPARE(p.getPrivodim(), false);
            QCOMPARE(matrixRows(p), QStringList{"01"});
        }
    }
    // One attempt from a start with middle coefficient 0: "110" is tested and fails (x^2 + x), the object
    // holds the next candidate "111" with the matrix of "110".
    PolinomM2 p;
    // The start 100 becomes 101 when the ends are set. That is (x+1)^2, so the search steps on to
    // 110 without using up an attempt.
    p.generateNePrivodim(3, 1, fixedBits({1, 0, 0}));
    QCOMPARE(text(p), std::string("111"));
    QCOMPARE(p.getPrivodim(), true);
    QCOMPARE(p.getMatricaSize(), 1u);
    PolinomM2 x2x = raw("110");
    PolinomM2::testNePrivodim(x2x);
    QCOMPARE(matrixRows(p), matrixRows(x2x));
    // The default source works too.
    PolinomM2 q;
    // The start is not known here, but with two attempts the result is the same for each possible
    // one.
    q.generateNePrivodim(3, 2);
    QCOMPARE(text(q), std::string("111"));
}

void TestIrreducible::searchOfOneOrTwoCoefficients_data()
{
    QTest::addColumn<unsigned>("n");
    QTest::addColumn<int>("drawn");
    QTest::addColumn<QByteArray>("start");
    QTest::addColumn<QByteArray>("expected");
    QTest::newRow("n=2 draws 0") << 2u << 0 << QByteArray("0") << QByteArray("0");
    QTest::newRow("n=2 draws 1") << 2u << 1 << QByteArray("0") << QByteArray("1");
    QTest::newRow("n=1 draws 1") << 1u << 1 << QByteArray("0") << QByteArray("1");
    // The polynomial keeps its three coefficients although n is 2; only the digit at index 0 is
    // replaced.
    QTest::newRow("only the leading coefficient changes") << 2u << 0 << QByteArray("111") << QByteArray("011");
}

void TestIrreducible::searchOfOneOrTwoCoefficients()
{
    QFETCH(unsigned, n);
    QFETCH(int, drawn);
    QFETCH(QByteArray, start);
    QFETCH(QByteArray, expected);
    PolinomM2 p = raw(start.toStdString());
    // The list holds one bit, so a second draw would throw. The attempt limit plays no part at
    // this size.
    p.generateNePrivodim(n, 1000, fixedBits({drawn}));
    QCOMPARE(text(p), expected.toStdString());
    // The short search leaves the verdict and the matrix alone, so both are still those of a
    // polynomial that was never tested.
    QCOMPARE(p.getPrivodim(), false);
    QCOMPARE(p.getMatricaSize(), 0u);
}

void TestIrreducible::searchWithoutAttempts()
{
    PolinomM2 p;
    // The bits fill the polynomial from the highest power down. The ends are set to 1 only when an
    // attempt begins, so with none the start stays 01100, and the verdict is that nothing was
    // found.
    p.generateNePrivodim(5, 0, fixedBits({0, 1, 1, 0, 0}));
    QCOMPARE(text(p), std::string("01100"));
    QCOMPARE(p.getPrivodim(), true);
    QCOMPARE(p.getMatricaSize(), 0u);
}

void TestIrreducible::searchMatchesReferenceFromTheSameStart()
{
    std::mt19937_64 rng(24);
    const int rounds = std::max(1, polytest::iterations(300) / 3);
    int failures = 0;
    for (int round = 0; round < rounds; ++round) {
        const unsigned n = 3 + static_cast<unsigned>(rng() % 60);
        // Odd rounds allow one to four attempts so that some searches run out; even rounds allow
        // enough to find a polynomial as a rule.
        const unsigned attempts = round % 2 ? 1 + static_cast<unsigned>(rng() % 4) : 1000;
        const std::uint64_t seed = rng();
        PolinomM2 p;
        p.generateNePrivodim(n, attempts, seeded(seed));
        reference::Poly expected;
        reference::generateNePrivodim(expected, n, attempts, seeded(seed));
        QCOMPARE(text(p), reference::toText(expected.c));
        QCOMPARE(p.getPrivodim(), expected.privodim);
        // After a failed search the matrix belongs to the last tested candidate and the digits to
        // the next one. Both must match the model in that state too.
        QCOMPARE(matrixRows(p), matrixRows(expected.matrix));
        failures += expected.privodim;
    }
    QVERIFY(failures > 0); // the runs out of attempts were covered as well
}

void TestIrreducible::searchMatchesNtlCandidateOrder()
{
    std::mt19937_64 rng(25);
    // At least two rounds, so that both a random size and the size 241 are run.
    const int rounds = std::max(2, polytest::iterations(300) / 20);
    for (int round = 0; round < rounds; ++round) {
        const unsigned n = round % 2 ? 241 : 3 + static_cast<unsigned>(rng() % 400);
        const std::uint64_t seed = rng();
        PolinomM2 p;
        p.generateNePrivodim(n, 1000, seeded(seed));
        NTL::GF2X expected;
        // ntlSearch returns true when nothing was found, the same sense as getPrivodim().
        const bool reducible = polytest::ntlSearch(expected, n, 1000, seeded(seed));
        QCOMPARE(p.getPrivodim(), reducible);
        QCOMPARE(polytest::toNtl(p.packed()), expected);
        // An irreducible result of three or more coefficients needs a constant term, and the
        // leading one is fixed by the search.
        QCOMPARE(p.getPolinom(0), 1);
        QCOMPARE(p.getPolinom(n - 1), 1);
    }
}

void TestIrreducible::matrixIsBuiltOnceForConcurrentReaders()
{
    PolinomM2 p;
    p.generateNePrivodim(120, 1000, seeded(26));
    QStringList first, second;
    // Nothing has read the matrix before the threads start, so their first reads of the same
    // object can coincide.
    std::thread a([&] { first = matrixRows(p); });
    std::thread b([&] { second = matrixRows(p); });
    // Both threads must have ended before their lists are compared, as each writes to one of them.
    a.join();
    b.join();
    QCOMPARE(first, second);
    // A new object with the same digits, tested in this thread alone, supplies the expected
    // matrix. This relies on the search having succeeded, since a failed one would leave the
    // matrix of the previous candidate.
    PolinomM2 f = raw(text(p));
    PolinomM2::testNePrivodim(f);
    QCOMPARE(first, matrixRows(f));
}

QTEST_GUILESS_MAIN(TestIrreducible)
#include "tst_irreducible.moc"
