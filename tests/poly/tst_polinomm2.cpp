// PolinomM2 arithmetic: worked examples, object semantics, and the packed code against the reference
// model on random operands (with leading zeros and zeros among them).

#include "poly/polinomm2.h"
#include "polytestutil.h"
#include "reference_poly.h"

#include <QTest>

#include <memory>
#include <string>

namespace {

// The text's characters as bits ('0' is 0, anything else 1), normalized like the calculator's input.
PolinomM2 normalized(const std::string &text)
{
    // The spare element keeps the array from having zero length when the text is empty; the length
    // passed on below is still text.size().
    auto bits = std::make_unique<bool[]>(text.size() + 1);
    for (std::size_t i = 0; i < text.size(); ++i)
        bits[i] = text[i] != '0';
    PolinomM2 p;
    p.fromMasBitToPolinomM2(bits.get(), static_cast<unsigned>(text.size()));
    return p;
}

// The coefficients exactly as given, leading zeros kept.
PolinomM2 raw(const reference::Bytes &c)
{
    // As above, an empty input still gets a real array, and the separate length argument carries
    // the true count of 0.
    auto bits = std::make_unique<bool[]>(c.size() + 1);
    for (std::size_t i = 0; i < c.size(); ++i)
        bits[i] = c[i] != 0;
    PolinomM2 p;
    // Ownership of the array moves into the polynomial, so bits must not be used after this call.
    // The size travels separately because the array doesn't know its own length.
    p.movepolFromMasBit(std::move(bits), static_cast<unsigned>(c.size()));
    return p;
}

// Lets the worked examples be written as digit strings; the reference parser turns the text into
// coefficients and the overload above keeps them unchanged.
PolinomM2 raw(const std::string &text)
{
    return raw(reference::fromText(text).c);
}

// Writes coefficients in index order, and index 0 is the highest power, so x^3+x^2+1 reads "1101".
// Leading zeros show up in the string, and a polynomial of size 0 gives an empty one.
QByteArray text(const PolinomM2 &p)
{
    QByteArray s;
    for (unsigned i = 0; i < p.getPolinomSize(); ++i)
        s += p.getPolinom(i) ? '1' : '0';
    return s;
}

// Same order as text(), but in the reference model's own type, so that one comparison covers both
// the size and each coefficient.
reference::Bytes bytes(const PolinomM2 &p)
{
    reference::Bytes c;
    for (unsigned i = 0; i < p.getPolinomSize(); ++i)
        c.push_back(static_cast<std::uint8_t>(p.getPolinom(i)));
    return c;
}

// The leading digit is 1, so normalizing keeps the whole length; the low end 101 stands for x^2+1.
const char *const modulus36 = "100000000000000000000000000000000101";

} // namespace

// Qt Test runs the private slots as test functions. A slot with a _data partner runs once for each
// row that partner adds, so the two must agree on column names and types.
class TestPolinomM2 : public QObject
{
    Q_OBJECT

private slots:
    void newObjectIsZero();
    void fromMasBit_data();
    void fromMasBit();
    void movepolFromMasBitKeepsLeadingZeros();
    void movepolAndCopypol();
    void binaryOperations_data();
    void binaryOperations();
    void derivative_data();
    void derivative();
    void shifts_data();
    void shifts();
    void evklid_data();
    void evklid();
    void evklidInverseOfTheDefaultSource();
    void operandsMayAliasTheResult();
    void arithmeticLeavesVerdictAndMatrix();
    void bolsheOrdersBySizeThenValue();
    void matchesReferenceOnRandomOperands();
};

// A default object is the zero polynomial with one coefficient, not an empty one. The
// irreducibility matrix has size 0, yet reading element (0, 0) must still give 0.
void TestPolinomM2::newObjectIsZero()
{
    PolinomM2 p;
    QCOMPARE(p.getPolinomSize(), 1u);
    QCOMPARE(p.getPolinom(0), 0);
    QCOMPARE(p.getPrivodim(), false);
    QCOMPARE(p.getMatricaSize(), 0u);
    QCOMPARE(p.getMatricaBerlekempa(0, 0), 0);
}

void TestPolinomM2::fromMasBit_data()
{
    QTest::addColumn<QByteArray>("bits");
    QTest::addColumn<QByteArray>("expected");
    QTest::newRow("all zeros give the one-coefficient zero") << QByteArray("0000") << QByteArray("0");
    QTest::newRow("leading zeros dropped") << QByteArray("0011") << QByteArray("11");
    QTest::newRow("single one") << QByteArray("1") << QByteArray("1");
    QTest::newRow("single zero") << QByteArray("0") << QByteArray("0");
    QTest::newRow("leading one keeps all") << QByteArray("1000") << QByteArray("1000");
    // Length 0 gives the one-coefficient zero here, whereas the raw() route keeps a size of 0.
    QTest::newRow("empty array reads as zero") << QByteArray("") << QByteArray("0");
    // The first set coefficient is at index 200, so the search for it has to pass several whole
    // machine words of zeros.
    QTest::newRow("long input") << QByteArray(200, '0') + QByteArray("101") << QByteArray("101");
}

void TestPolinomM2::fromMasBit()
{
    QFETCH(QByteArray, bits);
    QFETCH(QByteArray, expected);
    QCOMPARE(text(normalized(bits.toStdString())), expected);
}

// The moving route takes the coefficients as they come. The size stays 4 for "0011",
// isNormalized() reports the leading zero, and empty input really has no coefficients.
void TestPolinomM2::movepolFromMasBitKeepsLeadingZeros()
{
    const PolinomM2 p = raw("0011");
    QCOMPARE(p.getPolinomSize(), 4u);
    QCOMPARE(text(p), QByteArray("0011"));
    QVERIFY(!p.isNormalized());
    QCOMPARE(raw("").getPolinomSize(), 0u);
}

void TestPolinomM2::movepolAndCopypol()
{
    PolinomM2 src = normalized("1101"), dst;
    // movepol empties its source, which is left with size 0, while copypol further down leaves its
    // source intact; the later comparison with dst depends on that.
    dst.movepol(src);
    QCOMPARE(text(dst), QByteArray("1101"));
    QCOMPARE(src.getPolinomSize(), 0u);

    PolinomM2 copy;
    copy.copypol(dst);
    QCOMPARE(text(copy), QByteArray("1101"));
    QVERIFY(PolinomM2::sravnenie(copy, dst));
    // refilling the moved-from object works as on any other
    src.fromMasBitToPolinomM2(nullptr, 0);
    // A null pointer is accepted with length 0, and the result is again the one-coefficient zero.
    QCOMPARE(text(src), QByteArray("0"));
}

// The operation column selects the branch in binaryOperations(), where anything but the four names
// tested there runs as gcd. Operands are built raw, so leading zeros in a row count and the
// expected size is part of the check.
void TestPolinomM2::binaryOperations_data()
{
    QTest::addColumn<QString>("operation");
    QTest::addColumn<QByteArray>("a");
    QTest::addColumn<QByteArray>("b");
    QTest::addColumn<QByteArray>("expected");
    QTest::newRow("sum of equal polynomials is zero")
        << "minus" << QByteArray("1101") << QByteArray("1101") << QByteArray("0");
    // With equal sizes the result is trimmed: 1101 xor 1100 is 0001, which becomes "1".
    QTest::newRow("sum of same size drops equal leading part")
        << "minus" << QByteArray("1101") << QByteArray("1100") << QByteArray("1");
    QTest::newRow("sum of different sizes aligned at constant")
        << "minus" << QByteArray("1101") << QByteArray("11") << QByteArray("1110");
    // With different sizes nothing is trimmed: 0011 xor 0001 is 0010, and the result keeps the
    // longer operand's four coefficients.
    QTest::newRow("sum keeps a longer operand's leading zero")
        << "minus" << QByteArray("0011") << QByteArray("1") << QByteArray("0010");
    // The middle term 2x vanishes modulo 2, which leaves x^2+1.
    QTest::newRow("product (x+1)^2") << "times" << QByteArray("11") << QByteArray("11") << QByteArray("101");
    QTest::newRow("product with zero") << "times" << QByteArray("11") << QByteArray("0") << QByteArray("0");
    // The size follows the factors' sizes, 3 + 2 - 1 = 4, so the leading zero is carried over. A
    // zero product, as in the row before, shrinks to one coefficient instead.
    QTest::newRow("product keeps leading zeros of a factor")
        << "times" << QByteArray("011") << QByteArray("11") << QByteArray("0101");
    QTest::newRow("quotient x^2+1 by x+1") << "div" << QByteArray("101") << QByteArray("11") << QByteArray("11");
    QTest::newRow("quotient of a shorter dividend is zero")
        << "div" << QByteArray("11") << QByteArray("101") << QByteArray("0");
    // The quotient has 4 - 2 + 1 = 3 coefficients, the first of them zero because the dividend's
    // was.
    QTest::newRow("quotient of a dividend with leading zero")
        << "div" << QByteArray("0101") << QByteArray("11") << QByteArray("011");
    QTest::newRow("remainder zero") << "mod" << QByteArray("101") << QByteArray("11") << QByteArray("0");
    QTest::newRow("remainder of a shorter dividend is itself")
        << "mod" << QByteArray("11") << QByteArray("101") << QByteArray("11");
    // A dividend shorter than the divisor is copied without trimming, unlike a remainder that was
    // really computed.
    QTest::newRow("remainder of a shorter dividend keeps its leading zero")
        << "mod" << QByteArray("011") << QByteArray("1011") << QByteArray("011");
    // x^3 modulo x^3+x+1 is 1000 xor 1011 = 0011, trimmed to "11".
    QTest::newRow("remainder is normalized") << "mod" << QByteArray("1000") << QByteArray("1011") << QByteArray("11");
    // The expected 111 is the value binaryOperations() puts in the result beforehand, so the row
    // proves that a zero divisor leaves it untouched. The next row does the same with a zero of
    // two coefficients.
    QTest::newRow("division by zero leaves the quotient")
        << "div" << QByteArray("101") << QByteArray("0") << QByteArray("111");
    QTest::newRow("division by zero leaves the remainder")
        << "mod" << QByteArray("101") << QByteArray("00") << QByteArray("111");
    QTest::newRow("gcd") << "gcd" << QByteArray("101") << QByteArray("11") << QByteArray("11");
    // x^4+x+1 is 1 at x = 1, so x+1 does not divide it and the gcd is 1.
    QTest::newRow("gcd of coprime") << "gcd" << QByteArray("10011") << QByteArray("11") << QByteArray("1");
    QTest::newRow("gcd with zero second operand leaves a")
        << "gcd" << QByteArray("0101") << QByteArray("0") << QByteArray("0101");
}

void TestPolinomM2::binaryOperations()
{
    QFETCH(QString, operation);
    QFETCH(QByteArray, a);
    QFETCH(QByteArray, b);
    QFETCH(QByteArray, expected);
    // The result starts as 111 so that an operation that writes nothing can be told from one that
    // writes zero.
    PolinomM2 pa = raw(a.toStdString()), pb = raw(b.toStdString()), r = raw("111");
    if (operation == "minus") {
        r.minuspol(pa, pb, r);
    } else if (operation == "times") {
        r.ymnojpol(pa, pb, r);
    } else if (operation == "div") {
        r.razdelpol(pa, pb, r);
    } else if (operation == "mod") {
        r.ostatokdelpol(pa, pb, r);
    } else {
        // shortEvklid overwrites both operands, leaving the gcd in the first and zero in the
        // second, so the state of b has to be noted before the call. A b that was zero already
        // keeps its original form.
        const bool bWasZero = pb.isZero();
        PolinomM2::shortEvklid(pa, pb);
        r.copypol(pa);
        QCOMPARE(text(pb), bWasZero ? b : QByteArray("0"));
    }
    QCOMPARE(text(r), expected);
}

void TestPolinomM2::derivative_data()
{
    QTest::addColumn<QByteArray>("p");
    QTest::addColumn<QByteArray>("expected");
    // Modulo 2 only odd powers survive differentiation: x^3 gives x^2, x gives 1, and x^2 gives 2x
    // = 0, hence 101.
    QTest::newRow("x^3+x^2+x+1") << QByteArray("1111") << QByteArray("101");
    QTest::newRow("x^2+1 has zero derivative") << QByteArray("101") << QByteArray("0");
    QTest::newRow("constant") << QByteArray("1") << QByteArray("0");
    // Powers are counted from the constant term: 01011 is x^3+x+1 despite its five coefficients,
    // and its derivative is x^2+1.
    QTest::newRow("leading zero does not shift the powers") << QByteArray("01011") << QByteArray("101");
}

void TestPolinomM2::derivative()
{
    QFETCH(QByteArray, p);
    QFETCH(QByteArray, expected);
    PolinomM2 d;
    d.setProizvod(raw(p.toStdString()));
    QCOMPARE(text(d), expected);
}

// Both shifts keep the size: coefficients pushed past an end are lost and zeros come in at the
// other. Right moves towards the constant term, left towards the highest power.
void TestPolinomM2::shifts_data()
{
    QTest::addColumn<bool>("right");
    QTest::addColumn<QByteArray>("p");
    QTest::addColumn<uint>("n");
    QTest::addColumn<QByteArray>("expected");
    QTest::newRow("right by one keeps the size") << true << QByteArray("1011") << 1u << QByteArray("0101");
    QTest::newRow("right by zero") << true << QByteArray("1011") << 0u << QByteArray("1011");
    QTest::newRow("right beyond the size") << true << QByteArray("1011") << 9u << QByteArray("0000");
    // Of 70 coefficients only index 0 is set; shifting by 66 puts it at index 66, with three zeros
    // after it.
    QTest::newRow("right across a word") << true << QByteArray("1") + QByteArray(69, '0') << 66u
                                         << QByteArray(66, '0') + QByteArray("1000");
    QTest::newRow("left by one") << false << QByteArray("1011") << 1u << QByteArray("0110");
    QTest::newRow("left beyond the size") << false << QByteArray("1011") << 5u << QByteArray("0000");
    // Of 71 coefficients the first and last are set. Shifting by 65 drops the first and brings the
    // last from index 70 to index 5.
    QTest::newRow("left across a word") << false << QByteArray("1") + QByteArray(69, '0') + QByteArray("1") << 65u
                                        << QByteArray(5, '0') + QByteArray("1") + QByteArray(65, '0');
}

void TestPolinomM2::shifts()
{
    QFETCH(bool, right);
    QFETCH(QByteArray, p);
    QFETCH(uint, n);
    QFETCH(QByteArray, expected);
    PolinomM2 q = raw(p.toStdString());
    if (right)
        q.sdvigVPravo(n);
    else
        q.sdvigVLevo(n);
    QCOMPARE(text(q), expected);
}

// The expected x and y satisfy a*x + b*y = gcd(a, b). Several pairs would satisfy that, so the
// degenerate rows also fix which one is returned; equal operands, for example, give 1 and 0.
void TestPolinomM2::evklid_data()
{
    QTest::addColumn<QByteArray>("a");
    QTest::addColumn<QByteArray>("b");
    QTest::addColumn<QByteArray>("x");
    QTest::addColumn<QByteArray>("y");
    QTest::newRow("inverse of one") << QByteArray("1") << QByteArray(modulus36) << QByteArray("1") << QByteArray("0");
    QTest::newRow("zero source") << QByteArray("0") << QByteArray(modulus36) << QByteArray("0") << QByteArray("1");
    QTest::newRow("zero modulus") << QByteArray("1101") << QByteArray("0") << QByteArray("1") << QByteArray("0");
    QTest::newRow("equal operands") << QByteArray("1101") << QByteArray("1101") << QByteArray("1") << QByteArray("0");
    QTest::newRow("modulus divides the source")
        << QByteArray("1111") << QByteArray("11") << QByteArray("0") << QByteArray("1");
    // 110 is x(x+1) and 1010 is x(x+1)^2, so the gcd is the source itself, reached with x = 1 and
    // y = 0.
    QTest::newRow("not coprime: the Bezout coefficient")
        << QByteArray("110") << QByteArray("1010") << QByteArray("1") << QByteArray("0");
    // Dividing 10011 by 111 gives quotient 110 and remainder 1, so 1 = a*1 + b*110.
    QTest::newRow("source longer than the modulus")
        << QByteArray("10011") << QByteArray("111") << QByteArray("1") << QByteArray("110");
}

void TestPolinomM2::evklid()
{
    QFETCH(QByteArray, a);
    QFETCH(QByteArray, b);
    QFETCH(QByteArray, x);
    QFETCH(QByteArray, y);
    PolinomM2 rx, ry;
    QCOMPARE(PolinomM2::Evklid(normalized(a.toStdString()), normalized(b.toStdString()), rx, ry), 0);
    QCOMPARE(text(rx), x);
    QCOMPARE(text(ry), y);
    // the reference recursion agrees on every row
    reference::Bytes ex, ey;
    reference::Evklid(reference::fromText(a.toStdString()).c, reference::fromText(b.toStdString()).c, ex, ey);
    QCOMPARE(text(rx), polytest::text(ex));
    QCOMPARE(text(ry), polytest::text(ey));
}

void TestPolinomM2::evklidInverseOfTheDefaultSource()
{
    const PolinomM2 a = normalized("11010101"), b = normalized(modulus36);
    PolinomM2 x, y;
    PolinomM2::Evklid(a, b, x, y);
    QCOMPARE(text(x), QByteArray("111011011111001111111010010010101"));
    // The inverse comes back already reduced, shorter than the modulus.
    QVERIFY(x.getPolinomSize() < b.getPolinomSize());
    PolinomM2 product, rest;
    // Multiplying back checks the inverse independently of the expected string: x*a differs from 1
    // by a multiple of b, so the remainder must be 1.
    product.ymnojpol(x, a, product);
    rest.ostatokdelpol(product, b, rest);
    QCOMPARE(text(rest), QByteArray("1"));
}

void TestPolinomM2::operandsMayAliasTheResult()
{
    PolinomM2 a = normalized("1101"), b = normalized("111");
    a.minuspol(a, b, a);
    QCOMPARE(text(a), QByteArray("1010"));
    // Here one object is both factors and the result. Squaring modulo 2 only doubles the powers:
    // 1010 is x^3+x, and its square x^6+x^2 is 1000100.
    a.ymnojpol(a, a, a);
    QCOMPARE(text(a), QByteArray("1000100"));
    PolinomM2 x = normalized("11010101"), y;
    // The source is overwritten by its own inverse, which must equal the one found with separate
    // objects above.
    PolinomM2::Evklid(x, normalized(modulus36), x, y);
    QCOMPARE(text(x), QByteArray("111011011111001111111010010010101"));
}

void TestPolinomM2::arithmeticLeavesVerdictAndMatrix()
{
    // 11011 is (x+1)^2(x^2+x+1), so the test finds it reducible and getPrivodim() turns true.
    PolinomM2 p = normalized("11011");
    PolinomM2::testNePrivodim(p);
    QVERIFY(p.getPrivodim());
    const unsigned rows = p.getMatricaSize();
    QCOMPARE(rows, 3u);
    p.minuspol(normalized("1"), normalized("11"), p);
    // 111 is irreducible, yet the verdict must stay true: it belongs to the last testNePrivodim()
    // call, not to the coefficients now held.
    p.copypol(normalized("111"));
    QVERIFY(p.getPrivodim());
    QCOMPARE(p.getMatricaSize(), rows);
}

void TestPolinomM2::bolsheOrdersBySizeThenValue()
{
    QVERIFY(PolinomM2::bolshe(normalized("100"), normalized("11")));
    QVERIFY(!PolinomM2::bolshe(normalized("11"), normalized("100")));
    QVERIFY(PolinomM2::bolshe(normalized("110"), normalized("101")));
    // The order is strict, so equal polynomials are not greater than each other.
    QVERIFY(!PolinomM2::bolshe(normalized("101"), normalized("101")));
    QVERIFY(PolinomM2::bolshe(raw("0110"), raw("0101")));
}

void TestPolinomM2::matchesReferenceOnRandomOperands()
{
    std::mt19937_64 rng(11);
    const int rounds = polytest::iterations(1500);
    // One draw in six is all zeros, one in six asks for leading zeros and the rest are normalized.
    // The generator is captured by reference, so each call advances the same fixed-seed sequence.
    auto operand = [&rng](unsigned size) {
        switch (rng() % 6) {
        case 0:
            return reference::Bytes(size, 0); // a zero, maybe long
        case 1:
            return polytest::randomBytes(rng, size, 1 + static_cast<unsigned>(rng() % 4)); // leading zeros
        default:
            return polytest::randomBytes(rng, size); // normalized
        }
    };
    for (int round = 0; round < rounds; ++round) {
        const unsigned sa = 1 + static_cast<unsigned>(rng() % 300), sb = 1 + static_cast<unsigned>(rng() % 300);
        // Each seventh round repeats a as b, since independent draws would rarely reach the
        // equal-operand paths.
        const reference::Bytes a = operand(sa), b = round % 7 == 0 ? a : operand(sb);
        const reference::Bytes previous{1, 0, 1};
        const PolinomM2 pa = raw(a), pb = raw(b);
        PolinomM2 r;

        r.minuspol(pa, pb, r);
        QCOMPARE(bytes(r), reference::minuspol(a, b));
        r.ymnojpol(pa, pb, r);
        QCOMPARE(bytes(r), reference::ymnojpol(a, b));
        // Zero divisors occur among the operands and leave the result as it was, so both sides
        // start from the same known value; it is set again before the remainder.
        r = raw(previous);
        r.razdelpol(pa, pb, r);
        QCOMPARE(bytes(r), reference::razdelpol(a, b, previous));
        r = raw(previous);
        r.ostatokdelpol(pa, pb, r);
        QCOMPARE(bytes(r), reference::ostatokdelpol(a, b, previous));
        r.setProizvod(pa);
        QCOMPARE(bytes(r), reference::setProizvod(a));
        QCOMPARE(PolinomM2::sravnenie(pa, pb), a == b);

        // shortEvklid works in place, so it gets fresh copies and pa and pb stay usable for Evklid
        // below.
        PolinomM2 ga = raw(a), gb = raw(b);
        reference::Bytes ra = a, rb = b;
        PolinomM2::shortEvklid(ga, gb);
        reference::shortEvklid(ra, rb);
        QCOMPARE(bytes(ga), ra);
        QCOMPARE(bytes(gb), rb);

        PolinomM2 x, y;
        reference::Bytes ex, ey;
        PolinomM2::Evklid(pa, pb, x, y);
        reference::Evklid(a, b, ex, ey);
        QCOMPARE(bytes(x), ex);
        QCOMPARE(bytes(y), ey);

        // The range 0 to sa + 1 takes in no shift, a shift by the full size and one beyond it.
        const unsigned n = static_cast<unsigned>(rng() % (sa + 2));
        PolinomM2 shifted = raw(a);
        reference::Bytes expected = a;
        if (round % 2) {
            shifted.sdvigVPravo(n);
            reference::sdvigVPravo(expected, n);
        } else {
            shifted.sdvigVLevo(n);
            reference::sdvigVLevo(expected, n);
        }
        QCOMPARE(bytes(shifted), expected);
    }
}

// Runs without a GUI application, so no display is needed. The moc output is included after it
// because the Q_OBJECT class is defined in this source file.
QTEST_GUILESS_MAIN(TestPolinomM2)
#include "tst_polinomm2.moc"
