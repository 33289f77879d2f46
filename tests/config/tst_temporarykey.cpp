// The temporary key's bits, the round keys taken from them, random digit
// strings, and the configuration key model's bookkeeping.
#include "config/configkey.h"
#include "config/temporarykey.h"
#include "seededsource.h"

#include <QtTest>

Q_DECLARE_METATYPE(std::vector<std::uint8_t>)

using namespace tireon::config;
using tireon::testing::scripted;
using tireon::testing::seeded;

namespace {

QString bitsText(const std::vector<bool> &bits)
{
    QString s;
    for (bool b : bits)
        s += b ? QLatin1Char('1') : QLatin1Char('0');
    return s;
}

QString bitsText(const RoundKey &key)
{
    return bitsText(std::vector<bool>(key.begin(), key.end()));
}

// The same n and seed give the same text again, so a table row can cut its expected bits out of
// the key it passes in.
QString randomBinary(int n, quint64 seed)
{
    return randomDigits(n, seeded(seed));
}

} // namespace

class TestTemporaryKey : public QObject
{
    Q_OBJECT

private slots:
    void keyBits_data();
    void keyBits();
    void roundKey_data();
    void roundKey();
    void everyRoundOfAShortKeyIsTheSame();
    void randomDigitsTakeLowestBitOfEachDraw();
    void modelConvertsPolynomialText_data();
    void modelConvertsPolynomialText();
    void modelKeepsFirstRoundsWhenResized();
    void modelBalance();
    void snapshotCopiesTheKey();
};

// Text shorter than 240 digits is repeated until it fills 240 bits, while 300 digits stay 300 bits
// and are not extended to a multiple of 240. The digits 2 and 9 read as 1 and the letter a as 0,
// so 29a0 becomes 1100.
void TestTemporaryKey::keyBits_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");
    QTest::newRow("empty gives 240 zeros") << QString() << QString(240, QLatin1Char('0'));
    QTest::newRow("01 repeats to 240") << QStringLiteral("01") << QStringLiteral("01").repeated(120);
    QTest::newRow("three digits repeat, last round partial")
        << QStringLiteral("110") << QStringLiteral("110").repeated(80);
    QTest::newRow("digits 2..9 count as 1, letters as 0")
        << QStringLiteral("29a0").repeated(60) << QStringLiteral("1100").repeated(60);
    const QString long300 = randomBinary(300, 3);
    QTest::newRow("300 digits stay 300 bits") << long300 << long300;
}

void TestTemporaryKey::keyBits()
{
    QFETCH(QString, text);
    QFETCH(QString, expected);
    QCOMPARE(bitsText(keyBitsFromText(text)), expected);
}

// Round r starts at bit 240 * r modulo the key length and wraps at the end. With 300 bits, round 2
// starts at 480 mod 300 = 180, takes the 120 bits left there and then 120 more from the front.
void TestTemporaryKey::roundKey_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<int>("round");
    QTest::addColumn<QString>("expected");
    const QString k720 = randomBinary(720, 11);
    QTest::newRow("exact key, round 0 takes the first 240") << k720 << 0 << k720.left(240);
    QTest::newRow("exact key, round 2 takes the last 240") << k720 << 2 << k720.mid(480);
    const QString k300 = randomBinary(300, 12);
    QTest::newRow("300 digits, round 1 wraps to the start") << k300 << 1 << k300.mid(240) + k300.left(180);
    QTest::newRow("300 digits, round 2 starts at 180") << k300 << 2 << k300.mid(180, 120) + k300.left(120);
    const QString k480 = randomBinary(480, 13);
    QTest::newRow("480 digits, one round: tail unused") << k480 << 0 << k480.left(240);
    // keyBitsFromText turns the empty text into 240 zeros, so deriveRoundKey does not get an empty
    // key here.
    QTest::newRow("empty key gives zeros") << QString() << 3 << QString(240, QLatin1Char('0'));
}

void TestTemporaryKey::roundKey()
{
    QFETCH(QString, key);
    QFETCH(int, round);
    QFETCH(QString, expected);
    QCOMPARE(bitsText(deriveRoundKey(keyBitsFromText(key), round)), expected);
}

// The two digits have already been repeated to 240 bits, so the start of each round, 240 * r,
// wraps back to position 0.
void TestTemporaryKey::everyRoundOfAShortKeyIsTheSame()
{
    const std::vector<bool> bits = keyBitsFromText(u"01");
    for (int r = 0; r < kMaxRounds; ++r)
        QCOMPARE(bitsText(deriveRoundKey(bits, r)), QStringLiteral("01").repeated(120));
}

void TestTemporaryKey::randomDigitsTakeLowestBitOfEachDraw()
{
    // One draw makes one digit and only its parity counts: 2, 3, the even value ending in E, the
    // odd value ending in 1, and 7 give 0, 1, 0, 1, 1.
    QCOMPARE(randomDigits(5, scripted({2, 3, 0xFFFFFFFFFFFFFFFEull, 0x8000000000000001ull, 7})),
             QStringLiteral("01011"));
    QCOMPARE(randomDigits(0, seeded(1)), QString());
    const QString many = randomDigits(5040, seeded(5));
    QCOMPARE(many.size(), 5040);
    // The two counts add up to the full length only if no other character is present.
    QCOMPARE(many.count(QLatin1Char('0')) + many.count(QLatin1Char('1')), 5040);
    // For fair bits the number of ones has a standard deviation of about 35 around 2520, so the
    // margin of 200 is more than five deviations wide.
    QVERIFY(qAbs(many.count(QLatin1Char('1')) - 2520) < 200);
}

// Each character gives one coefficient, and nothing is padded or repeated as it is in
// keyBitsFromText. The marker has nine characters, none of them a digit, hence nine zeros.
void TestTemporaryKey::modelConvertsPolynomialText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<std::vector<std::uint8_t>>("expected");
    QTest::newRow("leading zeros kept") << QStringLiteral("0011") << std::vector<std::uint8_t>{0, 0, 1, 1};
    QTest::newRow("single digit of a 1-bit segment") << QStringLiteral("1") << std::vector<std::uint8_t>{1};
    QTest::newRow("reducible marker gives nine zeros")
        << QStringLiteral("Приводим!") << std::vector<std::uint8_t>(9, 0);
    QTest::newRow("other digits count as 1") << QStringLiteral("1x9") << std::vector<std::uint8_t>{1, 0, 1};
    QTest::newRow("empty text") << QString() << std::vector<std::uint8_t>{};
}

void TestTemporaryKey::modelConvertsPolynomialText()
{
    QFETCH(QString, text);
    QFETCH(std::vector<std::uint8_t>, expected);
    ConfigKey key;
    // This creates round 0 with its single 240-bit segment, which setText then addresses. The
    // short texts must be stored as they are, not fitted to the segment's length.
    key.resizeRounds(1);
    key.setText(0, 0, text);
    QCOMPARE(key.round(0).segments[0].text, text);
    QCOMPARE(key.round(0).segments[0].polynomial, expected);
}

void TestTemporaryKey::modelKeepsFirstRoundsWhenResized()
{
    ConfigKey key;
    key.resizeRounds(3);
    QCOMPARE(key.roundCount(), 3);
    QCOMPARE(key.round(2).segmentCount(), 1);
    QCOMPARE(key.round(2).segments[0].length, 240);
    key.resetSegments(1, {100, 140});
    key.setText(1, 1, QStringLiteral("101"));
    // Shrinking to 2 drops round 2, and growing to 4 adds default rounds at the end. Round 1 lies
    // below both sizes, so its segments and texts must come through unchanged.
    key.resizeRounds(2);
    key.resizeRounds(4);
    QCOMPARE(key.round(1).segmentCount(), 2);
    QCOMPARE(key.round(1).segments[1].text, QStringLiteral("101"));
    // The extra parentheses keep the commas inside the braces from being read as separators of
    // macro arguments.
    QCOMPARE(key.round(1).segments[1].polynomial, (std::vector<std::uint8_t>{1, 0, 1}));
    QCOMPARE(key.round(1).segments[0].text, QStringLiteral("0"));
    QCOMPARE(key.round(3).segmentCount(), 1);
}

// The balance is the sum of the lengths minus 240: eight segments of 30 give 0, and one of them
// raised to 31 gives 1. setLength does not adjust the neighbours, so the round stays off balance
// until a length is corrected, and one such round makes the whole key unbalanced.
void TestTemporaryKey::modelBalance()
{
    ConfigKey key;
    key.resizeRounds(2);
    QVERIFY(key.isBalanced());
    key.resetSegments(0, {30, 30, 30, 30, 30, 30, 30, 30});
    QCOMPARE(key.round(0).balance(), 0);
    key.setLength(0, 3, 31);
    QCOMPARE(key.round(0).balance(), 1);
    QVERIFY(!key.isBalanced());
    key.setLength(0, 3, 29);
    QCOMPARE(key.round(0).balance(), -1);
    key.setLength(0, 3, 30);
    QVERIFY(key.isBalanced());
}

void TestTemporaryKey::snapshotCopiesTheKey()
{
    ConfigKey key;
    key.resizeRounds(2);
    key.resetSegments(1, {238, 1, 1});
    // A polynomial of degree 238 has 239 coefficients, hence 1 + 236 + 2 digits for a segment of
    // 238 bits.
    key.setText(1, 0, QStringLiteral("1") + QString(236, QLatin1Char('0')) + QStringLiteral("11"));
    key.setText(1, 1, QStringLiteral("1"));
    key.setText(1, 2, QStringLiteral("Приводим!"));
    // With 480 digits the two rounds take separate halves, so swapped round keys would show up in
    // the comparisons below.
    const std::vector<bool> bits = keyBitsFromText(randomDigits(480, seeded(4)));
    key.setRoundKey(0, deriveRoundKey(bits, 0));
    key.setRoundKey(1, deriveRoundKey(bits, 1));

    const tireon::KeySnapshot snapshot = key.snapshot();
    QCOMPARE(int(snapshot.rounds.size()), 2);
    for (int r = 0; r < 2; ++r) {
        QCOMPARE(snapshot.rounds[r].roundKey, key.round(r).roundKey);
        QCOMPARE(int(snapshot.rounds[r].segments.size()), key.round(r).segmentCount());
        for (int j = 0; j < key.round(r).segmentCount(); ++j) {
            QCOMPARE(snapshot.rounds[r].segments[j].length, key.round(r).segments[j].length);
            QCOMPARE(snapshot.rounds[r].segments[j].polynomial, key.round(r).segments[j].polynomial);
        }
    }
    QCOMPARE(snapshot.rounds[1].segments[0].polynomial.size(), std::size_t(239));
    QCOMPARE(snapshot.rounds[1].segments[2].polynomial, std::vector<std::uint8_t>(9, 0));
    // The snapshot is a copy: later edits leave it alone.
    key.setText(1, 1, QStringLiteral("0"));
    QCOMPARE(snapshot.rounds[1].segments[1].polynomial, std::vector<std::uint8_t>{1});
}

QTEST_APPLESS_MAIN(TestTemporaryKey)
#include "tst_temporarykey.moc"
