// The avalanche analysis against a plain computation with the reference transform, known answers on a
// key that changes nothing, the relations between its figures, and the reading of block files.

#include "cipher/avalanche.h"
#include "ciphertestutil.h"
#include "randomkey.h"
#include "reference_transform.h"

#include <QTest>

#include <cmath>

using namespace tireon;
using ciphertest::Bits;

namespace {

// Round r's key, bit j = key bit (240 r + j) mod n, written out plainly.
KeySnapshot withRoundKeys(KeySnapshot key, const std::vector<bool> &keyBits)
{
    // keyBits must not be empty, as n is the divisor. With n = 300, round 1 reads key bits
    // 240..299 into its bits 0..59 and then wraps, so its bit 60 is key bit 0 again.
    const std::size_t n = keyBits.size();
    for (std::size_t r = 0; r < key.rounds.size(); ++r)
        for (std::size_t j = 0; j < 240; ++j)
            key.rounds[r].roundKey[j] = keyBits[(240 * r + j) % n];
    return key;
}

Bits bitsOf(const Block &block)
{
    Bits bits(240);
    blockToBits(block, bits.data());
    return bits;
}

// The block comes by value because the reference transform works in place; the caller's copy stays
// as the plaintext to flip bits in. With chaining off the register is never read, so null will do.
Bits encrypted(const KeySnapshot &key, Bits block)
{
    reference::shivrovanie(key, block.data(), 240, false, nullptr);
    return block;
}

int differing(const Bits &a, const Bits &b)
{
    int n = 0;
    for (int j = 0; j < 240; ++j)
        n += a[j] != b[j];
    return n;
}

// Every figure of the analysis, computed the long way: the reference transform on one block at a time,
// the whole key truncated to r rounds for the rounds curve, and the round keys derived again for every
// flipped key bit.
struct Plain
{
    // flips[i][j] counts the samples in which flipping input bit i changed output bit j, after all
    // rounds.
    std::vector<std::array<std::uint32_t, 240>> flips = std::vector<std::array<std::uint32_t, 240>>(240);
    // Entry r - 1 is the mean number of output bits changed by one flipped input bit after r
    // rounds.
    std::vector<double> perRound;
    // Entry t is the mean number of output bits changed by flipping key bit t; it stays empty
    // without key samples.
    std::vector<double> keyFlips;
};

// Costs 241 transforms per sample for each round count and two per key bit and key sample, so
// callers keep the samples few. The first keySamples entries of samples serve the key part, hence
// keySamples must not exceed their number.
Plain plainAnalysis(const KeySnapshot &segments, const std::vector<bool> &keyBits, const std::vector<Block> &samples,
                    int keySamples)
{
    Plain plain;
    const KeySnapshot key = withRoundKeys(segments, keyBits);
    const int rounds = static_cast<int>(key.rounds.size());
    for (int r = 1; r <= rounds; ++r) {
        // Cutting the rounds after the round keys are set leaves the first r keys as they are in
        // the full transform, so the curve follows one and the same key.
        KeySnapshot first = key;
        first.rounds.resize(static_cast<std::size_t>(r));
        long long total = 0;
        for (const Block &sample : samples) {
            const Bits x = bitsOf(sample);
            const Bits y = encrypted(first, x);
            for (int i = 0; i < 240; ++i) {
                Bits flipped = x;
                flipped[i] = !flipped[i];
                const Bits z = encrypted(first, flipped);
                total += differing(y, z);
                // Only the untruncated key fills the matrix; adding the shorter runs would mix
                // counts from different round numbers.
                if (r == rounds)
                    for (int j = 0; j < 240; ++j)
                        plain.flips[static_cast<std::size_t>(i)][static_cast<std::size_t>(j)] += y[j] != z[j];
            }
        }
        // The total covers samples * 240 flips. It is a whole number divided once at the end, so
        // no rounding builds up along the way.
        plain.perRound.push_back(static_cast<double>(total) / (static_cast<double>(samples.size()) * 240));
    }
    if (keySamples == 0)
        return plain;
    for (std::size_t t = 0; t < keyBits.size(); ++t) {
        std::vector<bool> changed = keyBits;
        changed[t] = !changed[t];
        // The round keys are derived afresh because one key bit can reach several rounds: with 300
        // bits and two rounds, key bit 0 is bit 0 of round 0 and bit 60 of round 1.
        const KeySnapshot other = withRoundKeys(segments, changed);
        long long total = 0;
        for (int m = 0; m < keySamples; ++m) {
            const Bits x = bitsOf(samples[static_cast<std::size_t>(m)]);
            total += differing(encrypted(key, x), encrypted(other, x));
        }
        plain.keyFlips.push_back(static_cast<double>(total) / keySamples);
    }
    return plain;
}

std::vector<bool> randomKeyBits(std::mt19937_64 &rng, int count)
{
    std::vector<bool> bits(static_cast<std::size_t>(count));
    for (std::size_t i = 0; i < bits.size(); ++i)
        bits[i] = rng() & 1;
    return bits;
}

std::vector<Block> randomSamples(std::mt19937_64 &rng, int count)
{
    std::vector<Block> samples;
    for (int i = 0; i < count; ++i)
        samples.push_back(ciphertest::randomBlock(rng));
    return samples;
}

// For inputs that have to be accepted: a refusal or a cancelled run ends the whole test program.
// Tests that expect either call analyse themselves.
avalanche::Report analysed(const avalanche::Input &input)
{
    const avalanche::Result result = avalanche::analyse(input);
    if (!result.ok())
        qFatal("refused: %s", qPrintable(result.error));
    return result.report;
}

// One round of 240 one-bit segments that are left alone, round key zero: the transform is the identity.
KeySnapshot identitySegments()
{
    KeySnapshot key;
    KeySnapshot::Round round;
    // A one-bit segment is inverted only when its polynomial entry is 1, so 0 passes the bit
    // through.
    for (int i = 0; i < 240; ++i)
        round.segments.push_back({1, {0}});
    key.rounds.push_back(round);
    return key;
}

Block blockOf(bool bit)
{
    BlockBits bits;
    bits.fill(bit);
    return blockFromBits(bits);
}

} // namespace

// Each test builds an avalanche::Input and checks the report or the refusal. Random cases seed
// their own generator, so every run sees the same keys and samples, and a test does not depend on
// those before it.
class TestAvalanche : public QObject
{
    Q_OBJECT

private slots:
    void matchesPlainComputation_data();
    void matchesPlainComputation();
    void identityKnownAnswers();
    void relationsBetweenFigures();
    void unusedKeyBitsChangeNothing();
    void refusals();
    void blocksFromText_data();
    void blocksFromText();
    void seededSamplesRepeat();
    void cancelStopsBetweenTasks();
};

void TestAvalanche::matchesPlainComputation_data()
{
    QTest::addColumn<int>("rounds");
    QTest::addColumn<int>("keyBitCount");
    QTest::addColumn<int>("samples");
    QTest::addColumn<int>("keySamples");
    QTest::addColumn<int>("threads");
    QTest::addColumn<quint64>("seed");
    QTest::newRow("one round, one thread") << 1 << 240 << 3 << 2 << 1 << quint64{1};
    QTest::newRow("two rounds, key of exactly two round keys") << 2 << 480 << 3 << 3 << 2 << quint64{2};
    // With 300 key bits, bits 0..179 serve both rounds and bits 180..299 only the first or the
    // second, so both kinds of key bit are covered.
    QTest::newRow("two rounds, short key wraps round") << 2 << 300 << 2 << 1 << 3 << quint64{3};
    QTest::newRow("three rounds, more threads than work") << 3 << 720 << 1 << 1 << 8 << quint64{4};
    // With no key samples both keyFlips lists must be empty, which the comparison of the lists
    // checks.
    QTest::newRow("five samples across tasks, no key samples") << 2 << 480 << 5 << 0 << 2 << quint64{5};
}

void TestAvalanche::matchesPlainComputation()
{
    QFETCH(int, rounds);
    QFETCH(int, keyBitCount);
    QFETCH(int, samples);
    QFETCH(int, keySamples);
    QFETCH(int, threads);
    QFETCH(quint64, seed);
    // Key, key bits and samples are drawn from one generator in this order; changing the order
    // changes the data behind every seed.
    std::mt19937_64 rng(seed);
    avalanche::Input input;
    input.key = cipherfixture::randomKey(rng, {rounds});
    input.keyBits = randomKeyBits(rng, keyBitCount);
    input.samples = randomSamples(rng, samples);
    input.keySamples = keySamples;
    input.threads = threads;
    const avalanche::Report report = analysed(input);
    const Plain plain = plainAnalysis(input.key, input.keyBits, input.samples, keySamples);

    QCOMPARE(report.rounds, rounds);
    QCOMPARE(report.samples, samples);
    QCOMPARE(report.keySamples, keySamples);
    QVERIFY(report.flips == plain.flips);
    // Vectors compare element by element with ==, so the analysis has to arrive at the very same
    // doubles, not merely close ones.
    QCOMPARE(report.perRound, plain.perRound);
    QCOMPARE(report.keyFlips, plain.keyFlips);
}

void TestAvalanche::identityKnownAnswers()
{
    // x + key with the zero key: input bit i flips output bit i alone. Flipping key bit t adds 2^(239 - t):
    // to zero that sets one bit; to 240 ones it carries out of the top, clearing bits 0..t.
    avalanche::Input input;
    input.key = identitySegments();
    input.keyBits.assign(240, false);
    for (const bool ones : {false, true}) {
        // The second sample is the complement of the first. Only the first one is used for the key
        // flips, so the order of the two decides which of the two key answers applies.
        input.samples = {blockOf(ones), blockOf(!ones)};
        input.keySamples = 1;
        const avalanche::Report report = analysed(input);
        // Both samples flip the matching output bit, giving 2 on the diagonal and 0 elsewhere.
        for (int i = 0; i < 240; ++i)
            for (int j = 0; j < 240; ++j)
                QCOMPARE(report.flips[static_cast<std::size_t>(i)][static_cast<std::size_t>(j)], i == j ? 2u : 0u);
        QCOMPARE(report.perRound, std::vector<double>{1.0});
        QCOMPARE(report.meanFlipped, 1.0);
        // The rates are 2 / 2 = 1 and 0 / 2 = 0, both 0.5 away from the ideal one half.
        QCOMPARE(report.sacMaxDeviation, 0.5);
        QCOMPARE(report.perInputBit[17], 1.0);
        // For the block of ones, t = 0 clears one bit, while t = 239 adds 1 and clears all 240.
        for (int t = 0; t < 240; ++t)
            QCOMPARE(report.keyFlips[static_cast<std::size_t>(t)], ones ? t + 1.0 : 1.0);
        // For ones, bit 0 has the smallest figure, 1. For zeros all the figures are 1, so this
        // also fixes that a tie goes to the lowest index.
        QCOMPARE(report.weakestKeyBit(), 0);
    }
}

void TestAvalanche::relationsBetweenFigures()
{
    std::mt19937_64 rng(11);
    avalanche::Input input;
    input.key = cipherfixture::randomKey(rng, {6});
    // 6 * 240 bits give every round key bits of its own, with no wrapping and none left over.
    input.keyBits = randomKeyBits(rng, 6 * 240);
    input.samples = randomSamples(rng, 37);
    input.keySamples = 5;
    std::vector<int> seen;
    input.progress = [&seen](int percent) { seen.push_back(percent); };
    const avalanche::Report report = analysed(input);

    // A double, so that the divisions below are not whole-number ones.
    const double n = report.samples;
    std::uint64_t total = 0;
    double deviation = 0, perInputBitSum = 0;
    for (int i = 0; i < 240; ++i) {
        std::uint64_t row = 0;
        for (const std::uint32_t count : report.flips[static_cast<std::size_t>(i)]) {
            QVERIFY(count <= 37u);
            row += count;
            deviation = std::max(deviation, std::abs(count / n - 0.5));
        }
        QCOMPARE(report.perInputBit[static_cast<std::size_t>(i)], row / n);
        perInputBitSum += report.perInputBit[static_cast<std::size_t>(i)];
        total += row;
    }
    QCOMPARE(report.sacMaxDeviation, deviation);
    // Several cells may share the largest deviation, so the reported pair is checked by its value
    // and not by its position.
    QCOMPARE(std::abs(report.flips[static_cast<std::size_t>(report.sacWorstInput)]
                                  [static_cast<std::size_t>(report.sacWorstOutput)] /
                          n -
                      0.5),
             deviation);
    QCOMPARE(report.perRound.size(), std::size_t{6});
    // The last point of the curve covers all the rounds, so it must equal the mean taken from the
    // matrix.
    QCOMPARE(report.perRound.back(), report.meanFlipped);
    QCOMPARE(report.meanFlipped, total / (n * 240));
    // Each input bit is flipped equally often, so the plain mean of the 240 row figures is the
    // overall mean.
    QCOMPARE(perInputBitSum / 240, report.meanFlipped);
    const int weakest = report.weakestInputBit();
    for (const double value : report.perInputBit)
        QVERIFY(value >= report.perInputBit[static_cast<std::size_t>(weakest)]);
    QCOMPARE(report.keyFlips.size(), input.keyBits.size());
    for (const double value : report.keyFlips)
        QVERIFY(value >= 0 && value <= 240);

    // Progress rises to 100 and never repeats itself.
    QVERIFY(!seen.empty());
    QCOMPARE(seen.back(), 100);
    QVERIFY(std::is_sorted(seen.begin(), seen.end()));
    // Sorted and without equal neighbours together mean strictly rising.
    QVERIFY(std::adjacent_find(seen.begin(), seen.end()) == seen.end());
}

void TestAvalanche::unusedKeyBitsChangeNothing()
{
    // Two rounds read key bits 0..479; the tail of a longer key reaches no round.
    std::mt19937_64 rng(12);
    avalanche::Input input;
    input.key = cipherfixture::randomKey(rng, {2});
    input.keyBits = randomKeyBits(rng, 600);
    input.samples = randomSamples(rng, 4);
    input.keySamples = 4;
    const avalanche::Report report = analysed(input);
    for (std::size_t t = 480; t < 600; ++t)
        QCOMPARE(report.keyFlips[t], 0.0);
    // Flipping one bit of a round key changes the sum at that round for every block, and the steps
    // after it can be undone, so two different states cannot meet again. At least one output bit
    // therefore differs in every sample.
    for (std::size_t t = 0; t < 480; ++t)
        QVERIFY(report.keyFlips[t] > 0);
}

void TestAvalanche::refusals()
{
    avalanche::Input input;
    input.key = identitySegments();
    input.keyBits.assign(240, false);
    QVERIFY(!avalanche::analyse(input).ok()); // no samples
    input.samples = {blockOf(false)};
    input.keySamples = 2;
    QVERIFY(!avalanche::analyse(input).ok()); // more key samples than samples
    input.keySamples = 1;
    // As many key samples as samples is the limit and still accepted. This also shows that the
    // input is good before the key is spoiled below.
    QVERIFY(avalanche::analyse(input).ok());
    // The segments now cover 239 + 2 = 241 bits instead of 240.
    input.key.rounds[0].segments[3].length = 2; // unbalanced
    QVERIFY(!avalanche::analyse(input).ok());
    input.key.rounds.clear();
    QVERIFY(!avalanche::analyse(input).ok());
}

void TestAvalanche::blocksFromText_data()
{
    // a has only bit 239 set and b only bit 0, so swapped lines or a reversed bit order would
    // show.
    const QByteArray a = QByteArray(239, '0') + '1';
    const QByteArray b = '1' + QByteArray(239, '0');
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<int>("blocks"); // -1: refused
    QTest::addColumn<QString>("error");
    QTest::newRow("two lines") << a + '\n' + b + '\n' << 2 << QString();
    QTest::newRow("no final line end") << a + '\n' + b << 2 << QString();
    QTest::newRow("CRLF") << a + "\r\n" + b + "\r\n" << 2 << QString();
    QTest::newRow("empty") << QByteArray() << -1 << QStringLiteral("нет ни одного блока");
    QTest::newRow("short second line") << a + '\n' + b.left(200) + '\n'
                                       << -1 << QStringLiteral("строка 2: цифр 200, а в блоке 240");
    QTest::newRow("long line") << a + "0\n" << -1 << QStringLiteral("строка 1: цифр 241, а в блоке 240");
    QTest::newRow("letters and blanks between digits skipped")
        << a.left(4) + " x\t" + a.mid(4) + " # note\n" + b << 2 << QString();
    QTest::newRow("a letter in place of a digit") << a + '\n' + a + '\n' + a.left(4) + 'x' + a.mid(5) << -1
                                                  << QStringLiteral("строка 3: цифр 239, а в блоке 240");
    QTest::newRow("digit 2 is no digit") << QByteArray(9, '0') + '2' + QByteArray(230, '0') << -1
                                         << QStringLiteral("строка 1: цифр 239, а в блоке 240");
    // An empty line between blocks counts as a line with no digits, unlike the end of the text
    // after a final line end.
    QTest::newRow("blank line between") << a + "\n\n" + b << -1 << QStringLiteral("строка 2: цифр 0, а в блоке 240");
}

void TestAvalanche::blocksFromText()
{
    QFETCH(QByteArray, text);
    QFETCH(int, blocks);
    QFETCH(QString, error);
    const avalanche::BlocksResult result = avalanche::blocksFromText(text);
    QCOMPARE(result.error, error);
    // A refused text has no blocks to look at, and the checks below index the first two.
    if (blocks < 0)
        return;
    QCOMPARE(static_cast<int>(result.blocks.size()), blocks);
    // Digit i of the line is bit i of the block.
    QVERIFY(avalanche::blockBit(result.blocks[0], 239) && !avalanche::blockBit(result.blocks[0], 0));
    QVERIFY(avalanche::blockBit(result.blocks[1], 0) && !avalanche::blockBit(result.blocks[1], 239));
    // The second line is plain b in every accepted case, so its 240 characters can be compared
    // directly with the digits of the block.
    QCOMPARE(bitsOf(result.blocks[1]).digits(), QString::fromLatin1(text.mid(text.indexOf('\n') + 1, 240)));
}

// A flag raised before the start stops the analysis at its first task; one raised from the progress
// report, part way through, stops it before the end.
void TestAvalanche::cancelStopsBetweenTasks()
{
    std::mt19937_64 rng(77);
    avalanche::Input input;
    input.key = cipherfixture::randomKey(rng, {4});
    input.keyBits = randomKeyBits(rng, 300);
    input.samples = randomSamples(rng, 400);
    input.keySamples = 50;
    std::atomic<bool> cancel{true};
    input.cancel = &cancel;
    avalanche::Result result = avalanche::analyse(input);
    QVERIFY(result.cancelled);
    QVERIFY(!result.ok());
    // A cancelled run is not ok, yet carries no error text; the cancelled flag is what tells it
    // from a refusal.
    QVERIFY(result.error.isEmpty());

    // The flag is only lowered here, input still points to it, and the same input is analysed
    // again.
    cancel = false;
    int lastPercent = 0;
    input.progress = [&](int percent) {
        lastPercent = percent;
        if (percent >= 10)
            cancel = true;
    };
    result = avalanche::analyse(input);
    QVERIFY(result.cancelled);
    // 100 would mean that the run had finished despite the flag raised at 10 or more.
    QVERIFY(lastPercent < 100);

    // Without flag and callback the same input must run to its end, so the two stops above came
    // from the flag and not from the data.
    input.cancel = nullptr;
    input.progress = nullptr;
    QVERIFY(avalanche::analyse(input).ok());
}

void TestAvalanche::seededSamplesRepeat()
{
    // Two sources from one seed must give equal blocks, and a neighbouring seed different ones.
    const RandomSource first = seededRandom(99), second = seededRandom(99), other = seededRandom(100);
    const std::vector<Block> a = avalanche::randomBlocks(50, first);
    QVERIFY(a == avalanche::randomBlocks(50, second));
    QVERIFY(a != avalanche::randomBlocks(50, other));
    for (const Block &block : a)
        QCOMPARE(block.w[3] & ~kTopWordMask, std::uint64_t{0});
}

// Runs without a GUI application. The .moc include is needed because the Q_OBJECT class is defined
// in this source file and not in a header.
QTEST_GUILESS_MAIN(TestAvalanche)
#include "tst_avalanche.moc"
