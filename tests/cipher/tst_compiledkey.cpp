// The compiled key: what it refuses, block arithmetic, and hand-checked substitutions.

#include "cipher/compiledkey.h"
#include "ciphertestutil.h"
#include "randomkey.h"
#include "reference_transform.h"

#include <QStringList>
#include <QTest>

using namespace tireon;
using ciphertest::Bits;

using ciphertest::compiled;

namespace {

// A key written compactly: rounds separated by "|", segments by ",", each "length:polynomial text".
// The text "P" stands for an irreducible polynomial of the right size ("1" for a 1-bit segment).
KeySnapshot keyFrom(const QString &description)
{
    // An empty description must return before the split: splitting an empty string yields one
    // empty part, which would become a round with one segment of length 0 instead of a key with no
    // rounds.
    KeySnapshot key;
    if (description.isEmpty())
        return key;
    for (const QString &roundText : description.split('|')) {
        KeySnapshot::Round round;
        for (const QString &segmentText : roundText.split(',')) {
            // The length is parsed without any check, so "0:P" and "-1:P" arrive in the snapshot
            // as 0 and -1 and it is left to compile() to refuse them.
            const int colon = segmentText.indexOf(':');
            KeySnapshot::Segment segment;
            segment.length = segmentText.left(colon).toInt();
            const QString poly = segmentText.mid(colon + 1);
            // For "P" with a length of 0 or less no branch applies and the polynomial stays empty,
            // so the fixture is not asked for a polynomial of an impossible degree.
            if (poly != QLatin1String("P"))
                segment.polynomial = polynomialFromText(poly);
            else if (segment.length == 1)
                segment.polynomial = {1};
            else if (segment.length > 1)
                segment.polynomial = cipherfixture::irreducible(segment.length);
            round.segments.push_back(segment);
        }
        key.rounds.push_back(round);
    }
    return key;
}

// One round: 1-bit segments with polynomial 0 around a segment of `length` bits at `position`.
KeySnapshot keyWithSegmentAt(int position, int length, const QString &polynomial)
{
    // The round sums to 240 as long as position + length does not exceed 240. With position 170
    // and length 12 it has 170 + 1 + 58 segments, covering 170 + 12 + 58 = 240 bits. The
    // surrounding 1-bit segments have coefficient 0 and so pass their bits through unchanged,
    // which lets a test blame any other change on the segment under test.
    QStringList segments;
    for (int i = 0; i < position; ++i)
        segments << "1:0";
    segments << QString::number(length) + ":" + polynomial;
    for (int i = position + length; i < 240; ++i)
        segments << "1:0";
    return keyFrom(segments.join(','));
}

// The separator goes between parts and not after the last one, so keyFrom sees no empty trailing
// segment or round: "2:111" taken 120 times with commas is one round of 120 * 2 = 240 bits.
QString repeated(const QString &part, int times, QChar separator)
{
    QStringList parts;
    for (int i = 0; i < times; ++i)
        parts << part;
    return parts.join(separator);
}

// Tests that loop over this list demand identical results from both kernel choices.
const CompiledKey::Kernels kAllKernels[] = {CompiledKey::Kernels::Best, CompiledKey::Kernels::Portable};

} // namespace

// Qt Test runs each private slot as a test; a slot with the suffix _data runs before its namesake
// and supplies the rows that QFETCH reads.
class TestCompiledKey : public QObject
{
    Q_OBJECT

private slots:
    void validation_data();
    void validation();
    void reducibleKeysRefused();
    void blockArithmetic_data();
    void blockArithmetic();
    void blockArithmeticMatchesCarryChain();
    void inverseOfX_data();
    void inverseOfX();
    void zeroAndOneSegmentsStay();
    void oneBitSegments_data();
    void oneBitSegments();
    void partialBlocksStayUntouched();
    void polynomialTextConversion();
};

void TestCompiledKey::validation_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("error");

    // 233 digits, the right count for 232 bits. The "leading zero" row swaps its first digit for
    // 0, so the count still fits and the missing top coefficient is the one thing wrong.
    const QString p232 = "1" + QString(232, '0');
    QTest::newRow("no rounds") << "" << QStringLiteral("Ошибка: в ключе нет раундов!");
    QTest::newRow("239 bits") << "239:P" << QStringLiteral("Ошибка разбалансировки!");
    QTest::newRow("241 bits") << "120:P,121:P" << QStringLiteral("Ошибка разбалансировки!");
    // The second round sums to 200 while the first is correct, so the balance must be checked for
    // each round and not just the first.
    QTest::newRow("second round unbalanced") << "240:P|100:P,100:P" << QStringLiteral("Ошибка разбалансировки!");
    // 0 + 240 still balances, so the sum alone would let this key through.
    QTest::newRow("zero length") << "0:P,240:P" << QStringLiteral("Ошибка: недопустимая длина сегмента 1 раунда 1!");
    // The first round sums to 239 here, yet the length message is expected: a bad length has to be
    // reported ahead of the imbalance it causes.
    QTest::newRow("negative length") << "240:P,-1:P|240:P"
                                     << QStringLiteral("Ошибка: недопустимая длина сегмента 2 раунда 1!");
    // A segment of n bits, n > 1, needs n + 1 coefficients. This text gives one per character, 9
    // in all, where 17 bits need 18; in the next row 8 bits need exactly 9, so there the refusal
    // rests on the leading coefficient.
    QTest::newRow("Приводим! on 17 bits")
        << QStringLiteral("240:P|100:P,23:P,17:Приводим!,100:P")
        << QStringLiteral("Ошибка: многочлен сегмента 3 раунда 2 не подходит для длины 17!");
    QTest::newRow("Приводим! on 8 bits: nine coefficients, leading zero")
        << QStringLiteral("232:P,8:Приводим!")
        << QStringLiteral("Ошибка: многочлен сегмента 2 раунда 1 не подходит для длины 8!");
    QTest::newRow("one coefficient too many")
        << "8:P,232:1" + QString(233, '0')
        << QStringLiteral("Ошибка: многочлен сегмента 2 раунда 1 не подходит для длины 232!");
    QTest::newRow("one coefficient too few")
        << "232:1" + QString(231, '0') + ",8:P"
        << QStringLiteral("Ошибка: многочлен сегмента 1 раунда 1 не подходит для длины 232!");
    QTest::newRow("leading zero") << "232:0" + p232.mid(1) + ",8:P"
                                  << QStringLiteral("Ошибка: многочлен сегмента 1 раунда 1 не подходит для длины 232!");
    QTest::newRow("empty text, 2 bits") << "2:,238:P"
                                        << QStringLiteral(
                                               "Ошибка: многочлен сегмента 1 раунда 1 не подходит для длины 2!");
    // One bit needs at least one coefficient but no exact number: the longer text "0110" is
    // accepted further down.
    QTest::newRow("1-bit segment without coefficients")
        << "239:P,1:" << QStringLiteral("Ошибка: многочлен сегмента 2 раунда 1 не подходит для длины 1!");

    // Over two-element coefficients x^24 + 1 = (x^3 + 1)^8. The text has the correct 25 digits, so
    // the length check passes and the reducibility check has to catch it.
    QTest::newRow("reducible x^24 + 1") << "8:P,24:1" + QString(23, '0') + "1,208:P"
                                        << QStringLiteral("Ошибка: многочлен сегмента 2 раунда 1 приводим!");
    QTest::newRow("reducible square x^4 + x^2 + 1, second round")
        << "240:P|4:10101,236:P" << QStringLiteral("Ошибка: многочлен сегмента 1 раунда 2 приводим!");
    QTest::newRow("2 bits: x^2 + 1 is reducible, x^2 + x + 1 is not")
        << "2:111,2:101,236:P" << QStringLiteral("Ошибка: многочлен сегмента 2 раунда 1 приводим!");
    // Without a constant term the polynomial is divisible by x.
    QTest::newRow("240 bits without constant term")
        << "240:1" + QString(240, '0') << QStringLiteral("Ошибка: многочлен сегмента 1 раунда 1 приводим!");
    // Both segments are faulty in this row and the next, with the kinds swapped. The expected
    // answer is segment 1 in both, so each segment must be checked completely before the next one;
    // testing all lengths first would name segment 2 here.
    QTest::newRow("the first fault in order: reducible before a wrong length")
        << "4:10101,4:111,232:P" << QStringLiteral("Ошибка: многочлен сегмента 1 раунда 1 приводим!");
    QTest::newRow("the first fault in order: wrong length before reducible")
        << "4:111,4:10101,232:P" << QStringLiteral("Ошибка: многочлен сегмента 1 раунда 1 не подходит для длины 4!");
    QTest::newRow("repeated irreducible polynomial") << repeated("2:111", 120, ',') << QString();
    // 1 + 231 + 9 digits make 241, and the last nine, 100101001, are the coefficients of x^8 down
    // to x^0.
    QTest::newRow("x^240 + x^8 + x^5 + x^3 + 1") << "240:1" + QString(231, '0') + "100101001" << QString();
    QTest::newRow("1-bit polynomial 0") << "239:P,1:0" << QString();
    QTest::newRow("1-bit typed longer text") << "239:P,1:0110" << QString();
    QTest::newRow("1-bit Приводим! (no flip)") << QStringLiteral("239:P,1:Приводим!") << QString();
    QTest::newRow("240 one-bit segments") << repeated("1:1", 240, ',') << QString();
    QTest::newRow("21 rounds") << repeated("120:P,120:P", 21, '|') << QString();
}

void TestCompiledKey::validation()
{
    QFETCH(QString, key);
    QFETCH(QString, error);
    const CompileResult result = CompiledKey::compile(keyFrom(key));
    QCOMPARE(result.error, error);
    // Exactly one of the two results is present: a key without error text, or error text without a
    // key.
    QCOMPARE(result.key == nullptr, !error.isEmpty());
    if (result.key)
        QCOMPARE(result.key->roundCount(), int(keyFrom(key).rounds.size()));
}

// Random keys where some segments of 2 bits or more have a reducible polynomial: the key is refused
// by the first of them, as an independent test finds it; the same key with those polynomials
// replaced by irreducible ones compiles.
void TestCompiledKey::reducibleKeysRefused()
{
    std::mt19937_64 rng(45);
    int refused = 0;
    for (int round = 0; round < ciphertest::iterations(20); ++round) {
        cipherfixture::KeyOptions options;
        options.rounds = 1 + static_cast<int>(rng() % 4);
        options.counts =
            round % 2 ? cipherfixture::KeyOptions::Counts::Default : cipherfixture::KeyOptions::Counts::Uniform;
        // The share takes one of four values: 0.05, 0.15, 0.25 or 0.35.
        options.reducibleShare = 0.05 + 0.3 * (rng() % 4) / 3;
        KeySnapshot snapshot = cipherfixture::randomKey(rng, options);
        QString expected;
        for (std::size_t r = 0; r < snapshot.rounds.size(); ++r) {
            for (std::size_t s = 0; s < snapshot.rounds[r].segments.size(); ++s) {
                KeySnapshot::Segment &segment = snapshot.rounds[r].segments[s];
                // A 1-bit segment has no irreducibility rule, since its coefficient merely says
                // whether to flip the bit.
                if (segment.length == 1 || cipherfixture::isIrreducible(segment.polynomial))
                    continue;
                // Only the first hit in round order, then segment order, is kept, because that is
                // the one compile() has to name. Both numbers in the message count from 1.
                if (expected.isEmpty())
                    expected =
                        QStringLiteral("Ошибка: многочлен сегмента %1 раунда %2 приводим!").arg(s + 1).arg(r + 1);
                // Checks the fixture: a reducible polynomial with a wrong size or a leading 0
                // would draw the "does not fit the length" message, and the comparison below would
                // fail for the wrong reason.
                QVERIFY(segment.polynomial.front() == 1 &&
                        segment.polynomial.size() == std::size_t(segment.length) + 1);
            }
        }
        refused += !expected.isEmpty();
        for (auto kernels : kAllKernels) {
            const CompileResult result = CompiledKey::compile(snapshot, kernels);
            QCOMPARE(result.error, expected);
            QCOMPARE(result.key == nullptr, !expected.isEmpty());
        }
        // Lengths stay as they were, so the rounds remain balanced and the replaced polynomials
        // are the sole difference between the refused key and the accepted one.
        for (auto &r : snapshot.rounds)
            for (auto &segment : r.segments)
                if (segment.length > 1 && !cipherfixture::isIrreducible(segment.polynomial))
                    segment.polynomial = cipherfixture::randomIrreducible(rng, segment.length);
        QCOMPARE(CompiledKey::compile(snapshot).error, QString());
    }
    // Without this the test could pass on keys that happened to have no reducible segment.
    QVERIFY(refused > 0);
}

void TestCompiledKey::blockArithmetic_data()
{
    QTest::addColumn<QString>("a");
    QTest::addColumn<QString>("b");
    QTest::addColumn<QString>("sum");
    QTest::addColumn<QString>("difference");
    const QString one = QString(239, '0') + "1";
    // The first digit is the most significant and arithmetic is modulo 2^240: 2^240 - 1 plus 1
    // gives 0, and minus 1 gives 2^240 - 2, which is 239 ones and a 0.
    QTest::newRow("1 + all ones wraps to 0")
        << QString(240, '1') << one << QString(240, '0') << QString(239, '1') + "0";
    QTest::newRow("0 - 1 is all ones") << QString(240, '0') << one << one << QString(240, '1');
    // The low 64 bits are all ones, so a is 2^64 - 1: adding 1 must carry into digit 175, while
    // subtracting 1 clears just the last digit.
    QTest::newRow("carry across the lowest word")
        << QString(176, '0') + QString(64, '1') << one << QString(175, '0') + "1" + QString(64, '0')
        << QString(176, '0') + QString(63, '1') + "0";
    // With a = 2^239 the subtraction has to borrow from the top digit through all 239 zeros below
    // it.
    QTest::newRow("borrow across every word") << "1" + QString(239, '0') << one << "1" + QString(238, '0') + "1"
                                              << "0" + QString(239, '1');
}

void TestCompiledKey::blockArithmetic()
{
    QFETCH(QString, a);
    QFETCH(QString, b);
    QFETCH(QString, sum);
    QFETCH(QString, difference);
    const Block x = blockFromBits(Bits::of(a).data()), y = blockFromBits(Bits::of(b).data());
    // addBlock and subtractBlock work in place, so each gets its own copy of x.
    Block s = x, d = x;
    addBlock(s, y);
    subtractBlock(d, y);
    Bits out(240);
    blockToBits(s, out.data());
    QCOMPARE(out.digits(), sum);
    blockToBits(d, out.data());
    QCOMPARE(out.digits(), difference);
}

void TestCompiledKey::blockArithmeticMatchesCarryChain()
{
    std::mt19937_64 rng(46);
    for (int round = 0; round < ciphertest::iterations(500); ++round) {
        Bits a = Bits::random(rng, 240), b = Bits::random(rng, 240);
        // Digits 100 to 239 are the low 140 bits. With all of them 1, a carry started at the
        // lowest set bit of b travels on up to digit 99, crossing word boundaries that random data
        // rarely crosses in one run.
        if (round % 3 == 0) // long carry runs
            for (int i = 100; i < 240; ++i)
                a[i] = true;
        Block s = blockFromBits(a.data()), d = s;
        const Block y = blockFromBits(b.data());
        addBlock(s, y);
        subtractBlock(d, y);
        Bits refSum = a, refDifference = a, out(240);
        reference::add240(refSum.data(), b.data());
        reference::subtract240(refDifference.data(), b.data());
        blockToBits(s, out.data());
        QCOMPARE(out, refSum);
        blockToBits(d, out.data());
        QCOMPARE(out, refDifference);
    }
}

// x times (P - 1) / x is P - 1, which is 1 modulo P, for any P with constant term 1 (the rows take
// irreducible ones, the only ones a key accepts): so the segment
// value x turns into P's text without its last digit, for segments read through a table, one word and
// four words, at positions on both sides of the word boundaries.
void TestCompiledKey::inverseOfX_data()
{
    QTest::addColumn<int>("position");
    QTest::addColumn<QString>("polynomial");
    // Counted in 64-bit words from the last digit, boundaries lie at positions 176, 112 and 48. So
    // 12 bits at 170 cover 170 to 181, 33 bits at 100 cover 100 to 132, and 64 bits at 176 fill
    // the lowest word exactly.
    QTest::newRow("2 bits, x^2+x+1") << 0 << "111";
    QTest::newRow("4 bits, x^4+x+1") << 61 << "10011";
    QTest::newRow("12 bits, straddling a word boundary") << 170 << "1" + QString(8, '0') + "1001";
    QTest::newRow("13 bits") << 227 << "1" + QString(8, '0') + "11011";
    QTest::newRow("33 bits, straddling") << 100 << "1" + QString(19, '0') + "1" + QString(12, '0') + "1";
    QTest::newRow("63 bits") << 177 << "1" + QString(61, '0') + "11";
    QTest::newRow("64 bits") << 176 << "1" + QString(59, '0') + "11011";
    QTest::newRow("100 bits") << 7 << "1" + QString(62, '0') + "1" + QString(36, '0') + "1";
    QTest::newRow("240 bits, x^240+x^8+x^5+x^3+1") << 0 << "1" + QString(231, '0') + "100101001";
}

void TestCompiledKey::inverseOfX()
{
    QFETCH(int, position);
    QFETCH(QString, polynomial);
    const int length = polynomial.size() - 1;
    std::mt19937_64 rng(47);
    for (auto kernels : kAllKernels) {
        const auto key = compiled(keyWithSegmentAt(position, length, polynomial), kernels);
        Bits block = Bits::random(rng, 240);
        // Digit length - 1 is the constant term, so setting digit length - 2 alone stores the
        // value x. For "10011" the segment holds 0010 and must become 1001: x * (x^3 + 1) = x^4 +
        // x, which is 1 modulo x^4 + x + 1.
        for (int i = 0; i < length; ++i)
            block[position + i] = i == length - 2;
        Bits expected = block;
        for (int i = 0; i < length; ++i)
            expected[position + i] = polynomial[i] == '1';

        Bits work = block;
        key->encryptBits(work.data(), 240, nullptr);
        // The segment is compared by itself first so that a failure prints the few digits that
        // matter.
        QCOMPARE(work.digits(position, length), expected.digits(position, length));
        QCOMPARE(work, expected); // nothing outside the segment moved
        key->decryptBits(work.data(), 240, nullptr);
        QCOMPARE(work, block);
    }
}

// A segment of zeros stays zero and a segment holding 1 stays 1, whatever the polynomial of the key.
void TestCompiledKey::zeroAndOneSegmentsStay()
{
    std::mt19937_64 rng(48);
    for (int round = 0; round < ciphertest::iterations(6); ++round) {
        cipherfixture::KeyOptions options;
        options.counts = cipherfixture::KeyOptions::Counts::Uniform;
        const KeySnapshot snapshot = cipherfixture::randomKey(rng, options);
        for (auto kernels : kAllKernels) {
            const auto key = compiled(snapshot, kernels);
            Bits zeros(240), ones(240);
            int pos = 0;
            for (const auto &segment : snapshot.rounds[0].segments) {
                // 1-bit segments are left at 0 in both patterns, as their result depends on the
                // coefficient; the expected value below flips them where it is 1.
                if (segment.length > 1)
                    ones[pos + segment.length - 1] = true;
                pos += segment.length;
            }
            for (Bits *bits : {&zeros, &ones}) {
                Bits expected = *bits;
                pos = 0;
                for (const auto &segment : snapshot.rounds[0].segments) {
                    if (segment.length == 1 && segment.polynomial.front())
                        expected[pos] = !expected[pos];
                    pos += segment.length;
                }
                Block block = blockFromBits(bits->data());
                // Applies the substitution of round 0 directly, without going through encryptBits,
                // so that round's segments are the ones to walk for the expectation.
                key->substitute(0, block);
                Bits out(240);
                blockToBits(block, out.data());
                QCOMPARE(out, expected);
            }
        }
    }
}

void TestCompiledKey::oneBitSegments_data()
{
    QTest::addColumn<QString>("polynomial");
    QTest::addColumn<bool>("flips");
    QTest::newRow("0 leaves the bit") << "0" << false;
    QTest::newRow("1 flips it") << "1" << true;
    QTest::newRow("typed 10: the first coefficient counts") << "10" << true;
    QTest::newRow("typed 01") << "01" << false;
}

void TestCompiledKey::oneBitSegments()
{
    QFETCH(QString, polynomial);
    QFETCH(bool, flips);
    std::mt19937_64 rng(49);
    // Covers both ends of the block and both sides of the boundary between digits 175 and 176.
    for (int position : {0, 64, 175, 176, 239}) {
        const auto key = compiled(keyWithSegmentAt(position, 1, polynomial));
        const Bits block = Bits::random(rng, 240);
        Bits expected = block;
        // Comparing two bools with != is an exclusive or: the bit is inverted when flips is true
        // and kept otherwise.
        expected[position] = block[position] != flips;
        Bits work = block;
        key->encryptBits(work.data(), 240, nullptr);
        QCOMPARE(work, expected);
        // Decryption also starts from the original block. A flip is its own inverse, so both
        // directions must give the same result.
        work = block;
        key->decryptBits(work.data(), 240, nullptr);
        QCOMPARE(work, expected);
    }
}

// Fewer than 240 bits: nothing changes, the register included; past the last whole block: untouched.
void TestCompiledKey::partialBlocksStayUntouched()
{
    std::mt19937_64 rng(50);
    const KeySnapshot snapshot = cipherfixture::randomKey(rng, {3});
    const auto key = compiled(snapshot);
    const BlockBits vector = [&] {
        BlockBits v;
        for (bool &b : v)
            b = rng() & 1;
        return v;
    }();

    for (int size : {0, 1, 239}) {
        // The buffer has 239 bits whatever size is passed, so a write beyond a size of 0 or 1
        // shows up in the comparison.
        const Bits data = Bits::random(rng, 239);
        Bits work = data;
        BlockBits chain = vector;
        key->encryptBits(work.data(), size, &chain);
        key->decryptBits(work.data(), size, &chain);
        QCOMPARE(work, data);
        QVERIFY(chain == vector);
    }

    // 500 bits are two whole blocks and a tail of 20. Each side advances its own copy of the
    // register, and without chaining both copies must still equal the starting vector.
    for (bool chaining : {false, true}) {
        const Bits data = Bits::random(rng, 500);
        Bits work = data;
        BlockBits chain = vector, refChain = vector;
        key->encryptBits(work.data(), 500, chaining ? &chain : nullptr);
        Bits expected = data;
        reference::shivrovanie(snapshot, expected.data(), 500, chaining, refChain.data());
        QCOMPARE(work, expected);
        // Checked against the input as well, since agreement with the reference alone would not
        // show that the tail was left as it was.
        QCOMPARE(work.digits(480), data.digits(480));
        QVERIFY(chain == refChain);
    }
}

void TestCompiledKey::polynomialTextConversion()
{
    // Each character yields one coefficient, six here: the letter and the space count as 0, and
    // the digit 9 counts as 1.
    QVERIFY(polynomialFromText(u"10a9 1") == (std::vector<std::uint8_t>{1, 0, 0, 1, 0, 1}));
    QCOMPARE(polynomialFromText(QStringLiteral("Приводим!")).size(), std::size_t{9});
    QVERIFY(polynomialFromText(QString()).empty());
}

// No application object is created. The .moc include that follows is needed because the Q_OBJECT
// class is defined in this source file and not in a header.
QTEST_APPLESS_MAIN(TestCompiledKey)
#include "tst_compiledkey.moc"
