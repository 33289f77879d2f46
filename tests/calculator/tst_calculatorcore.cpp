// The calculator's computations with the worked examples of the calculator page and the cases a user
// can type: empty fields, letters, leading zeros, several lines.

#include "calculator/calculatorcore.h"
#include "poly/polinomm2.h"

#include <QTest>

#include <algorithm>
#include <atomic>
#include <memory>
#include <random>

using namespace tireon::calculator;

namespace {

// This is x^35 + x^2 + 1 with the highest power first, the digit order used throughout: the first
// 1 is x^35 and the closing 101 is x^2 + 1. An inverse modulo it has at most 35 digits.
const QString modulus36 = QStringLiteral("100000000000000000000000000000000101");

// Reads digits highest power first. Only '1' sets a coefficient, so a '2' would become 0 here
// although the calculator's fields may count it as 1; test() therefore reduces its text to plain 0
// and 1 before calling this.
PolinomM2 polynomial(const QString &digits)
{
    // The extra element keeps the array from having length zero for an empty text; the length
    // passed on below is still digits.size().
    auto bits = std::make_unique<bool[]>(static_cast<std::size_t>(digits.size()) + 1);
    for (int i = 0; i < digits.size(); ++i)
        bits[static_cast<std::size_t>(i)] = digits[i] == QLatin1Char('1');
    PolinomM2 p;
    p.fromMasBitToPolinomM2(bits.get(), static_cast<unsigned>(digits.size()));
    return p;
}

// (a * b) mod m as digits.
QString productModulo(const QString &a, const QString &b, const QString &m)
{
    // Each result object is also passed as the last argument of the call that fills it. The
    // product of two 5000-digit factors has 9999 digits, so it must be reduced by m before it can
    // be compared with 1.
    PolinomM2 product, rest;
    product.ymnojpol(polynomial(a), polynomial(b), product);
    rest.ostatokdelpol(product, polynomial(m), rest);
    return polynomialText(rest);
}

// A random source that replays the given values in order, so that a search starts from a known
// candidate. The list must hold at least as many values as the search draws: at() throws
// std::out_of_range on the first draw past its end.
PolinomM2::RandomSource fixedBits(std::vector<int> bits)
{
    // The position lives behind a shared pointer because the lambda is not mutable and may be
    // copied: copies go on from the same place instead of each starting again at the first value.
    auto index = std::make_shared<std::size_t>(0);
    return [bits, index] { return static_cast<quint64>(bits.at((*index)++)); };
}

} // namespace

// Checks the calculator's functions without widgets, in two ways. Tables with a _data function
// compare typed texts with digits worked out beforehand or with the refusal message. The tests of
// long or random inputs have no fixed answer and check a property instead: an inverse times its
// source leaves 1, a listed polynomial gets the same verdict when tested alone, progress does not
// fall. Random inputs mostly come from fixed seeds, so a failure there can be repeated.
class TestCalculatorCore : public QObject
{
    Q_OBJECT

private slots:
    void inverse_data();
    void inverse();
    void inverseOfLongInputs();
    void addition_data();
    void addition();
    void subtraction_data();
    void subtraction();
    void test_data();
    void test();
    void searchOfThreeCoefficients();
    void searchOutOfAttempts();
    void searchOfEightyCoefficients();
    void searchListsEachVerdict_data();
    void searchListsEachVerdict();
    void cancelStopsHalfway_data();
    void cancelStopsHalfway();
    void progressRises();
    void largeMatrixNotShown();
    void verdictDisplay();
};

// The expected column holds either the digits of the inverse or a refusal message, and inverse()
// derives the two flags from it. A new kind of refusal must therefore be added to the comparison
// there as well.
void TestCalculatorCore::inverse_data()
{
    QTest::addColumn<QString>("modulus");
    QTest::addColumn<QString>("source");
    QTest::addColumn<QString>("expected");
    QTest::newRow("default inputs") << modulus36 << "11010101"
                                    << "111011011111001111111010010010101";
    QTest::newRow("inverse of one") << modulus36 << "1"
                                    << "1";
    QTest::newRow("zero has no inverse") << modulus36 << "0000" << zeroSourceMessage();
    QTest::newRow("modulus 1 refused") << "1"
                                       << "1" << badModulusMessage();
    QTest::newRow("modulus of zeros refused") << "000"
                                              << "1" << badModulusMessage();
    // Both inputs are bad here, which fixes the order of the checks: the modulus "01" is the
    // constant 1 once its leading zero is dropped, and that is reported rather than the zero
    // source.
    QTest::newRow("modulus refused before a zero source") << "01"
                                                          << "0" << badModulusMessage();
    QTest::newRow("leading zeros of both dropped") << "000" + modulus36 << "0011010101"
                                                   << "111011011111001111111010010010101";
    const QString none = noInverseMessage();
    QTest::newRow("common factor x(x + 1): no inverse") << "1010"
                                                        << "110" << none;
    QTest::newRow("x^2 + x + 1 divides x^4 + x^2 + 1: no inverse") << "10101"
                                                                   << "111" << none;
    QTest::newRow("source equal to the modulus: no inverse") << "10011"
                                                             << "10011" << none;
    QTest::newRow("source a multiple of the modulus: no inverse") << "111"
                                                                  << "1001" << none;
    // An inverse needs coprime polynomials, not an irreducible modulus. Here x * (x^3 + x) = x^4 +
    // x^2, which leaves 1 modulo x^4 + x^2 + 1, so the answer is 1010.
    QTest::newRow("reducible modulus, coprime source: the inverse") << "10101"
                                                                    << "10"
                                                                    << "1010";
    QTest::newRow("empty modulus refused") << ""
                                           << "11010101" << badModulusMessage();
    // An empty source is not the same as a zero one: it gives an empty answer and no message, and
    // inverse() expects exists to be true for it.
    QTest::newRow("empty source") << modulus36 << ""
                                  << "";
    // 22010905 is read as 11010101, the source of the first row, so the answer is the same.
    QTest::newRow("digits 2 to 9 count as 1") << modulus36 << "22010905"
                                              << "111011011111001111111010010010101";
}

void TestCalculatorCore::inverse()
{
    QFETCH(QString, modulus);
    QFETCH(QString, source);
    QFETCH(QString, expected);
    const Inverse x = tireon::calculator::inverse(modulus, source);
    QCOMPARE(x.text, expected);
    // Compared with the messages and not with an empty text, because the empty source also gives
    // no digits yet is not a refusal.
    const bool refused =
        expected == zeroSourceMessage() || expected == noInverseMessage() || expected == badModulusMessage();
    QCOMPARE(x.exists, !refused);
    QCOMPARE(x.badModulus, expected == badModulusMessage());
}

void TestCalculatorCore::inverseOfLongInputs()
{
    // 5040 digits, the editors' limit: x^5039 + x^... (a random irreducible one would take long to find;
    // any modulus coprime to the source gives an inverse, the others none).
    std::mt19937_64 rng(31);
    for (int round = 0; round < 6; ++round) {
        QString m(5040, QLatin1Char('0')), a(5000, QLatin1Char('0'));
        // The leading ones fix the degrees at 5039 and 4999, whatever the random digits after them
        // are.
        m[0] = QLatin1Char('1');
        a[0] = QLatin1Char('1');
        for (int i = 1; i < m.size(); ++i)
            m[i] = (rng() & 1) ? QLatin1Char('1') : QLatin1Char('0');
        for (int i = 1; i < a.size(); ++i)
            a[i] = (rng() & 1) ? QLatin1Char('1') : QLatin1Char('0');
        // A constant term of 1 means that x does not divide the modulus, so a source ending in 0
        // does not by itself rule out an inverse.
        m[m.size() - 1] = QLatin1Char('1');
        // Works on separate polynomials because shortEvklid() changes its arguments: g is read
        // afterwards as the greatest common divisor, and an inverse must exist exactly when it is
        // 1.
        PolinomM2 g = polynomial(m), h = polynomial(a);
        PolinomM2::shortEvklid(g, h);
        const Inverse x = tireon::calculator::inverse(m, a);
        QCOMPARE(x.exists, polynomialText(g) == QLatin1String("1"));
        if (x.exists) {
            // The inverse has to be reduced already: a longer text could pass the product check
            // below and still not be the remainder modulo m.
            QVERIFY(x.text.size() < m.size());
            QCOMPARE(productModulo(x.text, a, m), QStringLiteral("1"));
        } else {
            QCOMPARE(x.text, noInverseMessage());
        }
    }
}

// Sums are taken modulo 2^n for n digits: 01101110 + 11010111 is 110 + 215 = 325, and 325 - 256 =
// 69 is 01000101. Fields of different lengths are refused instead of being padded with zeros.
void TestCalculatorCore::addition_data()
{
    QTest::addColumn<QString>("a");
    QTest::addColumn<QString>("b");
    QTest::addColumn<QString>("expected");
    QTest::newRow("default inputs") << "01101110"
                                    << "11010111"
                                    << "01000101";
    QTest::newRow("carry out of the top is dropped") << "1111"
                                                     << "0001"
                                                     << "0000";
    QTest::newRow("two empty fields") << ""
                                      << ""
                                      << "";
    QTest::newRow("different lengths") << "101"
                                       << "1010" << lengthMismatchMessage();
    QTest::newRow("a letter counts as 0") << "1a1"
                                          << "001"
                                          << "110";
    QTest::newRow("addend 2 counts as 1") << "2"
                                          << "0"
                                          << "1";
    QTest::newRow("space counts as 0") << "1 "
                                       << "01"
                                       << "11";
}

void TestCalculatorCore::addition()
{
    QFETCH(QString, a);
    QFETCH(QString, b);
    QFETCH(QString, expected);
    QCOMPARE(addText(a, b), expected);
}

// Differences wrap modulo 2^n: 110 - 215 = -105, and -105 + 256 = 151 is 10010111. The operands
// read digits differently: a 2 counts as 1 in the minuend but as 0 in the subtrahend, so the rows
// keep the two cases apart.
void TestCalculatorCore::subtraction_data()
{
    QTest::addColumn<QString>("a");
    QTest::addColumn<QString>("b");
    QTest::addColumn<QString>("expected");
    QTest::newRow("default inputs") << "01101110"
                                    << "11010111"
                                    << "10010111";
    QTest::newRow("borrow wraps around") << "0000"
                                         << "0001"
                                         << "1111";
    QTest::newRow("two empty fields") << ""
                                      << ""
                                      << "";
    QTest::newRow("different lengths") << "101"
                                       << "1010" << lengthMismatchMessage();
    QTest::newRow("subtrahend 2 counts as 0") << "1"
                                              << "2"
                                              << "1";
    QTest::newRow("minuend 2 counts as 1") << "2"
                                           << "1"
                                           << "0";
    QTest::newRow("a letter in the subtrahend counts as 0") << "100"
                                                            << "0x1"
                                                            << "011";
}

void TestCalculatorCore::subtraction()
{
    QFETCH(QString, a);
    QFETCH(QString, b);
    QFETCH(QString, expected);
    QCOMPARE(subtractText(a, b), expected);
}

// For s digits after the leading zeros are dropped, the matrix text has s - 2 rows of s - 1
// digits, each ended by a line feed: 10011 gives three rows of four. With two digits or fewer it
// is empty.
void TestCalculatorCore::test_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("reducible");
    QTest::addColumn<QString>("matrix"); // null: not checked here
    QTest::newRow("x^4+x+1") << "10011" << false << "0100\n0011\n0001\n";
    QTest::newRow("square") << "10101" << true << QString();
    QTest::newRow("leading zeros are dropped") << "0010011" << false << "0100\n0011\n0001\n";
    QTest::newRow("x^2+x+1") << "111" << false << "01\n";
    // The "" here is an empty but not a null string, so test() does compare it and requires an
    // empty matrix; QString() in other rows skips the comparison.
    QTest::newRow("x: no matrix, irreducible") << "10" << false << "";
    QTest::newRow("x+1 after a leading zero") << "011" << false << "";
    QTest::newRow("constant one") << "1" << true << "";
    QTest::newRow("empty text") << "" << true << "";
    QTest::newRow("only zeros") << "0000" << true << "";
    // The text is taken as the single polynomial 1110111 and not as two lines of 111. It has six
    // terms, an even number, so x + 1 divides it.
    QTest::newRow("line feeds read as zeros") << "111\n111" << true << QString();
}

void TestCalculatorCore::test()
{
    QFETCH(QString, text);
    QFETCH(bool, reducible);
    QFETCH(QString, matrix);
    const Verdict v = testText(text);
    QCOMPARE(v.reducible, reducible);
    if (!matrix.isNull())
        QCOMPARE(v.matrixText, matrix);
    // the display always matches the object's own matrix
    QString bits = text;
    // Repeats the way testText() reads its input, 1 to 9 as 1 and anything else as 0, since
    // polynomial() would take a 2 for 0.
    for (QChar &c : bits)
        c = (c >= QLatin1Char('1') && c <= QLatin1Char('9')) ? QLatin1Char('1') : QLatin1Char('0');
    PolinomM2 f = polynomial(bits);
    // The test leaves its verdict and matrix in f, so it must run before matrixText(f) and
    // getPrivodim() are read.
    PolinomM2::testNePrivodim(f);
    QCOMPARE(v.matrixText, matrixText(f));
    QCOMPARE(v.reducible, f.getPrivodim());
}

void TestCalculatorCore::searchOfThreeCoefficients()
{
    // The arguments are the number of digits, the attempts for one polynomial and how many
    // polynomials to list. Since 111 is the only irreducible polynomial of degree 2, both lines
    // must be equal whatever the random source gives: repeats are kept.
    const SearchResult r = search(3, 2, 2);
    QCOMPARE(r.polynomials, QStringLiteral("111\n111"));
    QCOMPARE(r.matrixText, QStringLiteral("01\n"));
    QCOMPARE(r.reducible, false);
}

void TestCalculatorCore::searchOutOfAttempts()
{
    // One attempt from "100": "110" = x(x + 1) is tested and fails; the list shows it, marked, with its own
    // matrix (not "111", the next candidate, which is irreducible).
    const SearchResult r = search(3, 1, 1, fixedBits({1, 0, 0}));
    QCOMPARE(r.polynomials, outOfAttemptsLine(QStringLiteral("110"), 1));
    QCOMPARE(r.listed.size(), std::size_t{1});
    QCOMPARE(r.listed[0].digits, QStringLiteral("110"));
    QVERIFY(r.listed[0].reducible);
    // anyReducible() looks at the list, while reducible below is the verdict of the last line;
    // with one entry they agree.
    QVERIFY(r.anyReducible());
    QCOMPARE(r.reducible, true);
    QCOMPARE(r.matrixText, QStringLiteral("00\n"));
    QCOMPARE(r.matrixText, testText(QStringLiteral("110")).matrixText);
}

void TestCalculatorCore::searchListsEachVerdict_data()
{
    QTest::addColumn<unsigned>("n");
    QTest::addColumn<unsigned>("attempts");
    // The first number counts digits, so 20 means degree 19. The u suffix is needed because Qt
    // Test requires the value's type to match the unsigned column.
    QTest::newRow("degree 19, one attempt") << 20u << 1u;
    QTest::newRow("degree 2, one attempt") << 3u << 1u;
    QTest::newRow("degree 40, three attempts") << 41u << 3u;
    QTest::newRow("degree 79, enough attempts") << 80u << 1000u;
}

// Every listed polynomial carries the verdict a test of it gives, earlier lines included, and the matrix
// shown is the last line's own.
void TestCalculatorCore::searchListsEachVerdict()
{
    QFETCH(unsigned, n);
    QFETCH(unsigned, attempts);
    for (std::uint64_t seed = 1; seed <= 8; ++seed) {
        // The seed makes each of the eight searches repeatable. With few attempts a run can mix
        // marked and bare lines, and five entries are expected either way: running out of attempts
        // still lists the last candidate.
        const SearchResult r = search(n, attempts, 5, tireon::seededRandom(seed));
        QCOMPARE(r.listed.size(), std::size_t{5});
        QStringList lines;
        for (const Listed &l : r.listed) {
            QCOMPARE(l.digits.size(), static_cast<int>(n));
            QCOMPARE(l.reducible, testText(l.digits).reducible);
            // The mark is added to the line only; digits stays bare, so it can be tested again as
            // it is.
            lines << (l.reducible ? outOfAttemptsLine(l.digits, attempts) : l.digits);
        }
        QCOMPARE(r.polynomials, lines.join(QLatin1Char('\n')));
        const Verdict last = testText(r.listed.back().digits);
        QCOMPARE(r.reducible, last.reducible);
        QCOMPARE(r.matrixText, last.matrixText);
        QVERIFY(!r.cancelled);
    }
}

void TestCalculatorCore::cancelStopsHalfway_data()
{
    QTest::addColumn<bool>("isSearch");
    QTest::addColumn<int>("reportsBeforeCancel"); // 0: cancelled before the start
    QTest::newRow("test, cancelled at once") << false << 0;
    QTest::newRow("test, cancelled halfway") << false << 3;
    QTest::newRow("search, cancelled at once") << true << 0;
    QTest::newRow("search, cancelled halfway") << true << 3;
}

// x^9689 + x^84 + 1 is irreducible: its test squares some 4800 times, a search of 2000 digits tests
// many candidates; both stop soon after the flag is set.
void TestCalculatorCore::cancelStopsHalfway()
{
    QFETCH(bool, isSearch);
    QFETCH(int, reportsBeforeCancel);
    // With 0 the flag is set before the work starts. The callback below cannot set it then, as its
    // count is already 1 at the first comparison.
    std::atomic<bool> cancel{reportsBeforeCancel == 0};
    int reports = 0;
    int reportsAfterCancel = 0;
    // The flag is looked at before it is set, so the report that cancels is not counted as late.
    // With 3, the third report sets the flag, a fourth is the one late report allowed, and a fifth
    // fails the test.
    const tireon::StepControl control(&cancel, [&](double) {
        if (cancel)
            ++reportsAfterCancel;
        if (++reports == reportsBeforeCancel)
            cancel = true;
    });
    if (isSearch) {
        const SearchResult r = search(2000, 100000, 50, tireon::seededRandom(5), control);
        QVERIFY(r.cancelled);
        QVERIFY(r.listed.size() < 50);
    } else {
        QString trinomial(9690, QLatin1Char('0'));
        // Index i holds the coefficient of x^(9689 - i), so index 9605 is x^84.
        trinomial[0] = trinomial[9689 - 84] = trinomial[9689] = QLatin1Char('1');
        const Verdict v = testText(trinomial, control);
        QVERIFY(v.cancelled);
    }
    QVERIFY(reportsAfterCancel <= 1);
}

void TestCalculatorCore::progressRises()
{
    std::atomic<bool> cancel{false};
    std::vector<double> seen;
    const tireon::StepControl control(&cancel, [&](double f) { seen.push_back(f); });
    // x^240 + x^8 + x^5 + x^3 + 1, 241 digits. It is irreducible, which the verdict below
    // confirms.
    const Verdict v =
        testText(QStringLiteral("1") + QString(231, QLatin1Char('0')) + QStringLiteral("100101001"), control);
    QVERIFY(!v.cancelled);
    QVERIFY(!v.reducible);
    QVERIFY(!seen.empty());
    // Equal neighbours pass: progress may stand still but must not go back.
    QVERIFY(std::is_sorted(seen.begin(), seen.end()));
    QVERIFY(seen.front() >= 0.0 && seen.back() <= 1.0);
    // The search reports from the beginning again, so values left from the test would break the
    // sorted check.
    seen.clear();
    const SearchResult r = search(300, 1000, 4, tireon::seededRandom(3), control);
    QVERIFY(!r.cancelled);
    QVERIFY(seen.size() > 4);
    QVERIFY(std::is_sorted(seen.begin(), seen.end()));
    QVERIFY(seen.front() >= 0.0 && seen.back() <= 1.0);
}

void TestCalculatorCore::largeMatrixNotShown()
{
    QString trinomial(1030, QLatin1Char('0')); // x^1029 + x^... + 1, whatever its verdict
    trinomial[0] = trinomial[1000] = trinomial[1029] = QLatin1Char('1');
    // The last argument is the largest size whose matrix is still written out. The 1030 digits
    // give degree 1029, so a limit of 1029 shows the 1028 rows and 1028 replaces them with a
    // message; the verdict must not depend on it.
    const Verdict shown = testText(trinomial, tireon::StepControl(), 1029);
    QCOMPARE(shown.matrixText.count(QLatin1Char('\n')), 1028);
    const Verdict hidden = testText(trinomial, tireon::StepControl(), 1028);
    QCOMPARE(hidden.matrixText, matrixNotShownMessage(1028));
    QCOMPARE(hidden.reducible, shown.reducible);
}

void TestCalculatorCore::searchOfEightyCoefficients()
{
    // No random source is given, so the polynomials differ from run to run and the checks hold for
    // any result. A last digit of 0 would mean a factor x, hence the test of both ends.
    const SearchResult r = search(80, 1000, 3);
    const QStringList lines = r.polynomials.split(QLatin1Char('\n'));
    QCOMPARE(lines.size(), 3);
    for (const QString &line : lines) {
        QCOMPARE(line.size(), 80);
        QVERIFY(line.startsWith(QLatin1Char('1')) && line.endsWith(QLatin1Char('1')));
        QCOMPARE(testText(line).reducible, false);
    }
    QCOMPARE(r.reducible, false);
    QCOMPARE(r.matrixText, testText(lines.last()).matrixText);
    QCOMPARE(r.matrixText.count(QLatin1Char('\n')), 78);
}

// The texts are spelled out because the tables above take their expected messages from the same
// functions and would not notice a changed wording.
void TestCalculatorCore::verdictDisplay()
{
    QCOMPARE(verdictText(true), QStringLiteral("Приводим"));
    QCOMPARE(verdictText(false), QStringLiteral("Неприводим"));
    QCOMPARE(verdictStyleSheet(true), QStringLiteral("background-color: rgba(255, 0, 0, 135)"));
    QCOMPARE(verdictStyleSheet(false), QStringLiteral("background-color: rgba(50, 200, 78, 135)"));
    QCOMPARE(lengthMismatchMessage(), QStringLiteral("Количество бит должно быть равным!"));
}

// Needs no display: this main creates a QCoreApplication, which is enough as no widget is used.
QTEST_GUILESS_MAIN(TestCalculatorCore)
#include "tst_calculatorcore.moc"
