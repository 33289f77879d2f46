// The normalization block: sizing, the count byte and its markers, filler draws, and stripping.

#include "cipher/normalization.h"
#include "ciphertestutil.h"

#include <QTest>

#include <deque>
#include <set>

using namespace tireon;
using ciphertest::Bits;

namespace {

// Hands out scripted draws (then a counter) and remembers how many were taken.
class ScriptedRandom : public RandomSource
{
public:
    // Without a script the draws come from the counter at once, which keeps a test repeatable
    // while it counts how many draws were taken.
    explicit ScriptedRandom(std::deque<std::uint64_t> script = {}) : script_(std::move(script)) {}
    std::uint64_t draw() override
    {
        ++taken;
        if (script_.empty())
            return next_++;
        const std::uint64_t v = script_.front();
        script_.pop_front();
        return v;
    }
    int taken = 0;

private:
    std::deque<std::uint64_t> script_;
    // The start value is odd and grows by one per draw, so the lowest bits of successive draws
    // alternate 1, 0, 1, 0.
    std::uint64_t next_ = 0x9E3779B97F4A7C15u;
};

// Reads the first eight bits, most significant first, so 00000101 gives 5. The message must hold
// at least 8 bits.
int countByte(const Bits &message)
{
    int c = 0;
    for (int i = 0; i < 8; ++i)
        c = (c << 1) | (message[i] ? 1 : 0);
    return c;
}

} // namespace

class TestNormalization : public QObject
{
    Q_OBJECT

private slots:
    void sizing_data();
    void sizing();
    void everyPayloadLengthBuildsAndStrips();
    void fillerBitsAreTheDrawsLowestBits();
    void markerFromDraw_data();
    void markerFromDraw();
    void markersCoverAllValues();
    void stripping_data();
    void stripping();
    void bothNamesBuildTheSame();
    void neverWritesPastLength();
};

void TestNormalization::sizing_data()
{
    QTest::addColumn<int>("payload");
    QTest::addColumn<int>("filler");
    QTest::addColumn<int>("length");
    // In each row 8 count bits + filler + payload = length, here 8 + 224 + 8 = 240.
    QTest::newRow("8 bits: d = 224, one block") << 8 << 224 << 240;
    QTest::newRow("32 bits (one character): d = 200") << 32 << 200 << 240;
    QTest::newRow("232 bits: d = 0") << 232 << 0 << 240;
    // A payload of exactly one block leaves no room for the count byte, so a second block is
    // added: 8 + 232 + 240 = 480.
    QTest::newRow("240 bits: d = 232, two blocks") << 240 << 232 << 480;
    QTest::newRow("472 bits: d = 0, two blocks") << 472 << 0 << 480;
    // 1529 * 32 = 48928 bits, which is 203 blocks and 208 bits. The filler is 232 - 208 = 24 and
    // the length 204 * 240 = 48960 = 8 + 24 + 48928.
    QTest::newRow("1529 characters") << 1529 * 32 << 232 - (1529 * 32) % 240 << 240 * (1529 * 32 / 240 + 1);
}

void TestNormalization::sizing()
{
    QFETCH(int, payload);
    QFETCH(int, filler);
    QFETCH(int, length);
    QCOMPARE(normalizationFiller(payload), filler);
    QCOMPARE(normalizedLength(payload), length);
}

// For every payload length that is a multiple of 8, over two blocks' worth of residues: the message
// ends on a block boundary, the count byte says d (or is a marker for d = 0), exactly the right number
// of draws is taken, and stripping gives the payload back.
void TestNormalization::everyPayloadLengthBuildsAndStrips()
{
    std::mt19937_64 rng(43);
    // Starts with the empty payload, which still takes a full block: 8 count bits and 232 filler
    // bits.
    for (int n = 0; n <= 2 * 240 + 232; n += 8) {
        const int d = normalizationFiller(n);
        const int len = normalizedLength(n);
        QVERIFY2(d >= 0 && d <= 232, qPrintable(QString::number(n)));
        QCOMPARE(len % 240, 0);
        QCOMPARE(len, 240 * (n / 240 + 1));
        QCOMPARE(len, n + d + 8);

        const Bits payload = Bits::random(rng, n);
        Bits message(len);
        ScriptedRandom random;
        SetNormirMas(message.data(), len, payload.data(), static_cast<unsigned char>(d), random);

        const int c = countByte(message);
        // With no filler the single draw selects the marker; otherwise each filler bit costs one
        // draw and the count byte costs none.
        if (d == 0) {
            QCOMPARE(random.taken, 1);
            QVERIFY(c == 0 || c >= 233);
        } else {
            QCOMPARE(random.taken, d);
            QCOMPARE(c, d);
        }
        // The offset is recovered from the message alone, and a marker must lead to 8 just as a
        // count of 0 filler bits would.
        QCOMPARE(payloadOffset(message.data()), 8 + d);
        QCOMPARE(message.digits(8 + d), payload.digits());
    }
}

void TestNormalization::fillerBitsAreTheDrawsLowestBits()
{
    // The lowest bits of these draws are 0, 1, 0, 1, 0, while their other bits differ widely and
    // must have no influence.
    ScriptedRandom random({0x2u, 0x3u, 0xFFFFFFFFFFFFFFFEu, 0x1u, 0x10u});
    const Bits payload = Bits::of("101");
    Bits message(8 + 5 + 3);
    SetNormirMas(message.data(), message.size(), payload.data(), 5, random);
    QCOMPARE(message.digits(), QStringLiteral("00000101") + "01010" + "101");
    QCOMPARE(random.taken, 5);
}

void TestNormalization::markerFromDraw_data()
{
    QTest::addColumn<quint64>("draw");
    QTest::addColumn<int>("marker");
    // With k = draw mod 24 the marker is 255 - k for k up to 22. For k = 23 that formula would
    // give 232, a genuine filler count, so 0 takes its place.
    QTest::newRow("k = 0 gives 255") << quint64{0} << 255;
    QTest::newRow("k = 22 gives 233") << quint64{22} << 233;
    QTest::newRow("k = 23 gives 0") << quint64{23} << 0;
    QTest::newRow("24 wraps to 255") << quint64{24} << 255;
    QTest::newRow("47 gives 0") << quint64{47} << 0;
    // 2^64 leaves 16 modulo 24, so the largest draw leaves 15 and the marker is 255 - 15 = 240.
    QTest::newRow("the largest draw is 15 mod 24") << quint64{0xFFFFFFFFFFFFFFFFu} << 240;
}

void TestNormalization::markerFromDraw()
{
    QFETCH(quint64, draw);
    QFETCH(int, marker);
    QCOMPARE(int(normalizationMarker(draw)), marker);

    ScriptedRandom random({draw});
    std::mt19937_64 rng(45);
    const Bits payload = Bits::random(rng, 232);
    Bits message(240);
    SetNormirMas(message.data(), 240, payload.data(), 0, random);
    QCOMPARE(countByte(message), marker);
    QCOMPARE(message.digits(8), payload.digits());
}

// The program's own generator: over many messages every one of the 24 count bytes occurs.
void TestNormalization::markersCoverAllValues()
{
    std::set<int> seen;
    const Bits payload(232);
    Bits message(240);
    // The loop ends as soon as all 24 values, 0 and 233 to 255, have been seen; the limit of 3000
    // keeps a generator that misses one from looping forever.
    for (int i = 0; i < 3000 && seen.size() < 24; ++i) {
        SetNormirMas(message.data(), 240, payload.data(), 0);
        const int c = countByte(message);
        QVERIFY(c == 0 || c >= 233);
        seen.insert(c);
    }
    QCOMPARE(int(seen.size()), 24);
}

void TestNormalization::stripping_data()
{
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("offset");
    QTest::newRow("233 means no filler") << 233 << 8;
    QTest::newRow("255 means no filler") << 255 << 8;
    QTest::newRow("0 means no filler") << 0 << 8;
    // 8 + 232 = 240, so the payload starts with the second block.
    QTest::newRow("232 fills the first block") << 232 << 240;
    QTest::newRow("1") << 1 << 9;
}

void TestNormalization::stripping()
{
    QFETCH(int, count);
    QFETCH(int, offset);
    // The count byte alone is enough to find the offset, so the message needs no more than 8 bits.
    Bits message(8);
    for (int i = 0; i < 8; ++i)
        message[i] = (count >> (7 - i)) & 1;
    QCOMPARE(fillerForCount(static_cast<unsigned char>(count)), offset - 8);
    QCOMPARE(payloadOffset(message.data()), offset);
}

void TestNormalization::bothNamesBuildTheSame()
{
    std::mt19937_64 rng(44);
    for (int d : {0, 8, 72, 200, 232}) {
        const Bits payload = Bits::random(rng, 232 - d);
        Bits a(240), b(240);
        // Two generators with the same seed supply equal draws, so a difference between a and b
        // must come from the builders. Sharing one generator would give the second builder later
        // draws.
        SeededRandom ra(7), rb(7);
        SetNormirMas(a.data(), 240, payload.data(), static_cast<unsigned char>(d), ra);
        SetNormirMas2(b.data(), 240, payload.data(), static_cast<unsigned char>(d), rb);
        QCOMPARE(a, b);
    }
}

// A length shorter than 8 + d, or a d above 232, must not make the builder write past len.
void TestNormalization::neverWritesPastLength()
{
    const Bits payload = Bits::of(QString(240, '1'));
    for (int len : {0, 5, 8, 20, 100}) {
        for (int d : {0, 100, 232, 255}) {
            // The 16 extra ones after len are sentinels that must survive; with len = 0 the
            // message consists of nothing else.
            Bits message = Bits::of(QString(len + 16, '1'));
            SeededRandom random(9);
            SetNormirMas(message.data(), len, payload.data(), static_cast<unsigned char>(d), random);
            QCOMPARE(message.digits(len), QString(16, '1'));
        }
    }
    // d above 232 counts as 232.
    Bits message(480);
    SeededRandom random(10);
    // Capped at 232, the parts fill the message exactly: 8 + 232 + 240 = 480, so the payload of
    // ones must occupy the whole second block.
    SetNormirMas(message.data(), 480, payload.data(), 250, random);
    QCOMPARE(countByte(message), 232);
    QCOMPARE(message.digits(240), QString(240, '1'));
}

QTEST_APPLESS_MAIN(TestNormalization)
#include "tst_normalization.moc"
