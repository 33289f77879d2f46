// The trace of one block against the reference model, round by round, at every kernel level; its hex form
// and the comparison of two traces.

#include "cipher/blocktrace.h"
#include "ciphertestutil.h"
#include "randomkey.h"
#include "reference_transform.h"

#include <QTest>

using namespace tireon;
using ciphertest::randomBlock;

namespace {

// The list is filled once at start-up and decides what the first test covers: its inner loop makes
// one tracer per entry, so a kernel level missing here goes untested.
const std::vector<CompiledKey::Kernels> kAllKernels = CompiledKey::availableKernels();

// Unpacks a block to one bool per bit, the form in which the reference model and the snapshot's
// round keys are held, so packed states can be compared with them directly.
BlockBits bitsOf(const Block &block)
{
    BlockBits bits{};
    blockToBits(block, bits);
    return bits;
}

} // namespace

// The first test rebuilds every intermediate state with the reference model and holds the tracer
// to it. The next two look at what the trace says about a round's segments and at keys that cannot
// be compiled. The rest cover the helpers on blocks and traces: hex text, bit flips and difference
// counts. Each randomised test seeds its own generator, so the order in which they run does not
// matter.
class TestBlockTrace : public QObject
{
    Q_OBJECT

private slots:
    void followsTheReferenceRoundByRound();
    void segmentsOfTheRound();
    void refusesWhatTheCompilerRefuses();
    // Qt Test pairs this slot with hexForm by the _data suffix and runs hexForm once per row, so
    // the two names must change together.
    void hexForm_data();
    void hexForm();
    void hexRefusals_data();
    void hexRefusals();
    void flippedBitsAndDifferences();
};

// Every state of the trace is the reference's state after the same steps, and the last one is what the
// whole transform encrypts the block to, with and without chaining, on keys of 1 to 21 rounds.
void TestBlockTrace::followsTheReferenceRoundByRound()
{
    // A fixed seed makes a failing iteration repeatable, as long as the order of the draws below
    // stays the same.
    std::mt19937_64 rng(361);
    for (int iteration = 0; iteration < ciphertest::iterations(6); ++iteration) {
        cipherfixture::KeyOptions options;
        // The two extremes come first, so even a short run meets them; later a draw of 43 gives 43
        // % 21 = 1, hence 2 rounds.
        options.rounds = iteration == 0 ? 21 : iteration == 1 ? 1 : 1 + static_cast<int>(rng() % 21);
        options.counts =
            iteration % 2 ? cipherfixture::KeyOptions::Counts::Uniform : cipherfixture::KeyOptions::Counts::Default;
        const KeySnapshot snapshot = cipherfixture::randomKey(rng, options);
        const Block plaintext = randomBlock(rng), vector = randomBlock(rng);
        for (const bool chaining : {false, true}) {
            // The reference, one step at a time.
            BlockBits w = bitsOf(plaintext);
            const BlockBits chainBits = bitsOf(vector);
            if (chaining)
                reference::add240(w.data(), chainBits.data());
            // The state is kept twice per round, so a mismatch points either at the substitution
            // or at the key addition.
            std::vector<BlockBits> substituted, outputs;
            for (const KeySnapshot::Round &round : snapshot.rounds) {
                reference::substitute(round, w.data());
                // Must be copied before the key is added, because add240 changes w in place.
                substituted.push_back(w);
                reference::add240(w.data(), round.roundKey.data());
                outputs.push_back(w);
            }
            BlockBits whole = bitsOf(plaintext), register_ = chainBits;
            reference::shivrovanie(snapshot, whole.data(), kBlockBits, chaining, register_.data());
            // Checks the stepwise loop above against the model's own whole transform first, so
            // that a slip in the loop is not taken for a tracer error.
            QCOMPARE(outputs.back(), whole);

            for (const CompiledKey::Kernels kernels : kAllKernels) {
                const QByteArray what = QStringLiteral("iteration %1, %2 rounds, chaining %3, kernels %4")
                                            .arg(iteration)
                                            .arg(snapshot.rounds.size())
                                            .arg(chaining)
                                            .arg(static_cast<int>(kernels))
                                            .toUtf8();
                const blocktrace::TracerResult made = blocktrace::Tracer::create(snapshot, kernels);
                QVERIFY2(made.tracer, qPrintable(made.error));
                const blocktrace::Trace trace = made.tracer->trace(plaintext, chaining ? &vector : nullptr);
                QCOMPARE(trace.chained, chaining);
                QCOMPARE(trace.plaintext, plaintext);
                QCOMPARE(trace.rounds.size(), snapshot.rounds.size());
                // The expected state entering round 0: the plaintext itself, or its sum with the
                // vector when chaining.
                Block start = plaintext;
                if (chaining)
                    addBlock(start, vector);
                QVERIFY2(trace.start == start, what.constData());
                for (std::size_t r = 0; r < trace.rounds.size(); ++r) {
                    const blocktrace::RoundStep &step = trace.rounds[r];
                    // The states must link up: round 0 takes the start and each later round takes
                    // the output of the one before.
                    QVERIFY2(step.input == (r == 0 ? start : trace.rounds[r - 1].output), what.constData());
                    QVERIFY2(bitsOf(step.substituted) == substituted[r], what.constData());
                    QVERIFY2(bitsOf(step.key) == snapshot.rounds[r].roundKey, what.constData());
                    QVERIFY2(bitsOf(step.output) == outputs[r], what.constData());
                }
                QVERIFY2(bitsOf(trace.ciphertext()) == whole, what.constData());
                // Encryption works in place and the chain is passed by non-const pointer, so both
                // are copies; plaintext and vector are needed again below.
                Block encrypted = plaintext, chain = vector;
                made.tracer->compiled().encryptBlock(encrypted, chaining ? &chain : nullptr);
                QVERIFY2(trace.ciphertext() == encrypted, what.constData());
                // Over a key compiled elsewhere the trace is the same.
                const blocktrace::Trace over =
                    blocktrace::Tracer::over(ciphertest::compiled(snapshot, kernels), snapshot)
                        ->trace(plaintext, chaining ? &vector : nullptr);
                for (std::size_t r = 0; r < trace.rounds.size(); ++r) {
                    QVERIFY2(over.rounds[r].substituted == trace.rounds[r].substituted, what.constData());
                    QVERIFY2(over.rounds[r].output == trace.rounds[r].output, what.constData());
                    QVERIFY(over.rounds[r].segmentStarts == trace.rounds[r].segmentStarts);
                }
            }
        }
    }
}

void TestBlockTrace::segmentsOfTheRound()
{
    std::mt19937_64 rng(362);
    KeySnapshot snapshot;
    // The lengths add up to the 240 bits of a block: 1 + 2 + 13 + 64 + 160.
    snapshot.rounds.push_back(cipherfixture::randomRound(rng, {1, 2, 13, 64, 160}));
    snapshot.rounds.push_back(cipherfixture::randomRound(rng, {240}));
    const blocktrace::TracerResult made = blocktrace::Tracer::create(snapshot);
    QVERIFY(made.tracer);
    // With a zero block and no chaining, round 0 starts from zero, so its substituted state shows
    // the effect of the substitution alone.
    const blocktrace::Trace trace = made.tracer->trace(Block{}, nullptr);
    // Starts are running sums of the lengths: 0, 0 + 1, 1 + 2, 3 + 13, 16 + 64.
    QCOMPARE(trace.rounds[0].segmentStarts, (std::vector<int>{0, 1, 3, 16, 80}));
    QCOMPARE(trace.rounds[0].segmentLengths, (std::vector<int>{1, 2, 13, 64, 160}));
    QCOMPARE(trace.rounds[1].segmentStarts, std::vector<int>{0});
    QCOMPARE(trace.rounds[1].segmentLengths, std::vector<int>{240});
    // The zero block stays zero through every inversion; only a 1-bit segment that flips changes it.
    Block flips;
    // For the 1-bit segment the first polynomial element tells whether it flips; the segment lies
    // at block bit 0, so that is the one bit expected to be set.
    if (snapshot.rounds[0].segments[0].polynomial.front())
        flips = blocktrace::withFlippedBits(flips, {0});
    QCOMPARE(trace.rounds[0].substituted, flips);
}

void TestBlockTrace::refusesWhatTheCompilerRefuses()
{
    std::mt19937_64 rng(363);
    KeySnapshot snapshot;
    // The two segments cover only 200 of the 240 bits, so the key must be refused.
    snapshot.rounds.push_back(cipherfixture::randomRound(rng, {100, 100}));
    const blocktrace::TracerResult made = blocktrace::Tracer::create(snapshot);
    QVERIFY(!made.tracer);
    QCOMPARE(made.error, CompiledKey::compile(snapshot).error);
    // Without this, two empty messages would pass the comparison above.
    QVERIFY(!made.error.isEmpty());
}

// Bit i belongs to digit i / 4 with weight 8 >> (i % 4): bit 47 is the 1 of digit 11, and bit 48
// the 8 of digit 12.
void TestBlockTrace::hexForm_data()
{
    QTest::addColumn<std::vector<int>>("bits");
    QTest::addColumn<QString>("hex");
    QTest::newRow("zero") << std::vector<int>{} << QString(60, QLatin1Char('0'));
    QTest::newRow("block bit 0 is the first digit's top bit")
        << std::vector<int>{0} << QStringLiteral("8") + QString(59, QLatin1Char('0'));
    QTest::newRow("block bit 239 is the last digit's low bit")
        << std::vector<int>{239} << QString(59, QLatin1Char('0')) + QStringLiteral("1");
    // Block bits 47 | 48 and 175 | 176 lie on both sides of the boundaries between the number's words.
    QTest::newRow("across a word boundary")
        << std::vector<int>{47, 48, 175, 176}
        << QStringLiteral("000000000001") + QStringLiteral("8") + QString(30, QLatin1Char('0')) + QStringLiteral("18") +
               QString(15, QLatin1Char('0'));
}

void TestBlockTrace::hexForm()
{
    QFETCH(std::vector<int>, bits);
    QFETCH(QString, hex);
    QCOMPARE(hex.size(), 60);
    const Block block = blocktrace::withFlippedBits(Block{}, bits);
    QCOMPARE(blocktrace::toHex(block), hex);
    Block back;
    QVERIFY(blocktrace::fromHex(hex.toUpper(), back));
    QCOMPARE(back, block);
}

// The first two rows miss the 60-digit length by one either way; the last two have the right
// length, so only the bad character can cause the refusal.
void TestBlockTrace::hexRefusals_data()
{
    QTest::addColumn<QString>("hex");
    QTest::newRow("59 digits") << QString(59, QLatin1Char('f'));
    QTest::newRow("61 digits") << QString(61, QLatin1Char('f'));
    QTest::newRow("a g") << QStringLiteral("g") + QString(59, QLatin1Char('0'));
    QTest::newRow("a space") << QStringLiteral(" ") + QString(59, QLatin1Char('0'));
}

void TestBlockTrace::hexRefusals()
{
    QFETCH(QString, hex);
    // Starts from a non-zero block, so that a refused parse which cleared or partly filled it
    // would be noticed.
    Block block = blocktrace::withFlippedBits(Block{}, {5});
    QVERIFY(!blocktrace::fromHex(hex, block));
    QCOMPARE(block, blocktrace::withFlippedBits(Block{}, {5}));
}

// Two traces of one key from blocks one bit apart: the differences counted are those of the states.
void TestBlockTrace::flippedBitsAndDifferences()
{
    std::mt19937_64 rng(364);
    cipherfixture::KeyOptions options;
    options.rounds = 5;
    const KeySnapshot snapshot = cipherfixture::randomKey(rng, options);
    const blocktrace::TracerResult made = blocktrace::Tracer::create(snapshot);
    QVERIFY(made.tracer);
    const Block a = randomBlock(rng), vector = randomBlock(rng);
    // Bit 3 is listed twice and its flips cancel out, leaving a and b different in bits 200 and 17
    // only.
    const Block b = blocktrace::withFlippedBits(a, {3, 200, 3, 17});
    QCOMPARE(blocktrace::differingBits(a, b), 2);
    QCOMPARE(blocktrace::withFlippedBits(b, {200, 17}), a);
    const blocktrace::Trace ta = made.tracer->trace(a, &vector), tb = made.tracer->trace(b, &vector);
    const blocktrace::Difference difference = blocktrace::compare(ta, tb);
    QCOMPARE(difference.start, blocktrace::differingBits(ta.start, tb.start));
    QCOMPARE(difference.output.size(), std::size_t{5});
    for (std::size_t r = 0; r < 5; ++r) {
        BlockBits x = bitsOf(ta.rounds[r].output), y = bitsOf(tb.rounds[r].output);
        // Counted bit by bit here rather than with differingBits, so the output counts are checked
        // independently of that helper.
        int count = 0;
        for (int i = 0; i < kBlockBits; ++i)
            count += x[static_cast<std::size_t>(i)] != y[static_cast<std::size_t>(i)];
        QCOMPARE(difference.output[r], count);
        QCOMPARE(difference.substituted[r],
                 blocktrace::differingBits(ta.rounds[r].substituted, tb.rounds[r].substituted));
    }
    // Encryption can be undone, so two different blocks under the same key and vector cannot end
    // in the same ciphertext.
    QVERIFY(difference.output.back() > 0);
    QCOMPARE(blocktrace::compare(ta, ta).output, std::vector<int>(5, 0));
}

// Runs the tests with a QCoreApplication and no GUI. The .moc include that follows is needed
// because the Q_OBJECT class is declared in a .cpp.
QTEST_GUILESS_MAIN(TestBlockTrace)
#include "tst_blocktrace.moc"
