// The batched transform (decryption with and without chaining, encryption without chaining) against the
// reference model and against the one-block-at-a-time path, for every kernel level: random keys of 1 to
// 21 rounds and 1 to 240 segments (irreducible polynomials: compile refuses any other), segments planted
// as zero or one where the first round processed sees them, and runs of blocks from 1 to past a batch with
// odd tails, as blocks and as bytes.

#include "cipher/compiledkey.h"
#include "ciphertestutil.h"
#include "randomkey.h"
#include "reference_transform.h"

#include <QTest>

using namespace tireon;
using ciphertest::Bits;

using ciphertest::compiled;

namespace {

KeySnapshot randomKey(std::mt19937_64 &rng, int round)
{
    cipherfixture::KeyOptions options;
    options.rounds = round == 0 ? 21 : round == 1 ? 1 : 1 + static_cast<int>(rng() % 21);
    options.counts =
        round % 2 ? cipherfixture::KeyOptions::Counts::Uniform : cipherfixture::KeyOptions::Counts::Default;
    return cipherfixture::randomKey(rng, options);
}

// Sets segments of `round` in the working block to zero (or, now and then, to the value 1) in about half
// of the blocks of the message.
void plantSegments(std::mt19937_64 &rng, const KeySnapshot::Round &round, bool *block)
{
    int pos = 0;
    for (const auto &segment : round.segments) {
        if (segment.length > 1 && rng() % 2 == 0) {
            const bool one = rng() % 4 == 0;
            for (int i = 0; i < segment.length; ++i)
                block[pos + i] = one && i == segment.length - 1;
        }
        pos += segment.length;
    }
}

// count blocks of which some carry planted segments where the encryption's first round (plaintext) or
// the decryption's first round (ciphertext minus the last round key) reads them.
Bits plantedMessage(std::mt19937_64 &rng, const KeySnapshot &key, int count, bool forDecryption)
{
    Bits message = Bits::random(rng, 240 * count);
    const KeySnapshot::Round &round = forDecryption ? key.rounds.back() : key.rounds.front();
    for (int b = 0; b < count; ++b) {
        if (rng() % 2)
            continue;
        bool *block = message.data() + 240 * b;
        plantSegments(rng, round, block);
        if (forDecryption)
            reference::add240(block, round.roundKey.data());
    }
    return message;
}

const char *kernelName(CompiledKey::Kernels kernels)
{
    switch (kernels) {
    case CompiledKey::Kernels::Avx512:
        return "avx512";
    case CompiledKey::Kernels::Avx2:
        return "avx2";
    case CompiledKey::Kernels::Pclmul:
        return "pclmul";
    default:
        return "portable";
    }
}

BlockBits randomVector(std::mt19937_64 &rng)
{
    BlockBits v;
    for (bool &b : v)
        b = rng() & 1;
    return v;
}

std::vector<Block> blocksOf(const Bits &bits)
{
    std::vector<Block> blocks(static_cast<std::size_t>(bits.size() / 240));
    for (std::size_t b = 0; b < blocks.size(); ++b)
        blocks[b] = blockFromBits(bits.data() + 240 * b);
    return blocks;
}

} // namespace

class TestBatchTransform : public QObject
{
    Q_OBJECT

private slots:
    void matchesReference_data();
    void matchesReference();
    void everyCountMatchesOneAtATime_data();
    void everyCountMatchesOneAtATime();
    void bytesMatchOneAtATime_data();
    void bytesMatchOneAtATime();
};

void TestBatchTransform::matchesReference_data()
{
    QTest::addColumn<int>("kernels");
    for (CompiledKey::Kernels kernels : CompiledKey::availableKernels())
        QTest::newRow(kernelName(kernels)) << static_cast<int>(kernels);
}

void TestBatchTransform::matchesReference()
{
    QFETCH(int, kernels);
    std::mt19937_64 rng(63);
    const int counts[] = {static_cast<int>(CompiledKey::kMinBatchBlocks),
                          static_cast<int>(CompiledKey::kBatchBlocks) + 3,
                          static_cast<int>(CompiledKey::kMinBatchBlocks) + 1 + static_cast<int>(rng() % 40)};
    for (int round = 0; round < ciphertest::iterations(6); ++round) {
        const KeySnapshot snapshot = randomKey(rng, round);
        const auto key = compiled(snapshot, static_cast<CompiledKey::Kernels>(kernels));
        // Long messages only with few rounds, so that the reference model keeps the test short.
        const int count = snapshot.rounds.size() > 4 ? counts[round % 2 == 0 ? 0 : 2] : counts[round % 3];
        const BlockBits vector = randomVector(rng);
        const QByteArray what =
            QStringLiteral("key %1: %2 rounds, %3 blocks").arg(round).arg(snapshot.rounds.size()).arg(count).toUtf8();

        const Bits plain = plantedMessage(rng, snapshot, count, false);
        Bits expected = plain, got = plain;
        reference::shivrovanie(snapshot, expected.data(), expected.size(), false, nullptr);
        key->encryptBits(got.data(), got.size(), nullptr);
        QVERIFY2(got == expected, what.constData());
        std::vector<Block> blocks = blocksOf(plain);
        key->encryptBlocks(blocks.data(), blocks.size(), nullptr);
        QVERIFY2(blocks == blocksOf(expected), what.constData());

        const Bits cipher = plantedMessage(rng, snapshot, count, true);
        for (bool chaining : {false, true}) {
            Bits expectedPlain = cipher, gotPlain = cipher;
            BlockBits refChain = vector, chain = vector;
            reference::rasshivrovanie(snapshot, expectedPlain.data(), expectedPlain.size(), chaining, refChain.data());
            key->decryptBits(gotPlain.data(), gotPlain.size(), chaining ? &chain : nullptr);
            QVERIFY2(gotPlain == expectedPlain, what.constData());
            QVERIFY2(chain == refChain, what.constData());

            std::vector<Block> cipherBlocks = blocksOf(cipher);
            Block packedChain = blockFromBits(vector);
            key->decryptBlocks(cipherBlocks.data(), cipherBlocks.size(), chaining ? &packedChain : nullptr);
            QVERIFY2(cipherBlocks == blocksOf(expectedPlain), what.constData());
            QVERIFY2(packedChain == blockFromBits(refChain), what.constData());
        }
    }
}

void TestBatchTransform::everyCountMatchesOneAtATime_data()
{
    matchesReference_data();
}

// Every count from 1 to past two batches, against encryptBlock and decryptBlock one block at a time,
// the message also split over two calls at a random block.
void TestBatchTransform::everyCountMatchesOneAtATime()
{
    QFETCH(int, kernels);
    std::mt19937_64 rng(64);
    cipherfixture::KeyOptions options;
    options.rounds = 3;
    options.counts = cipherfixture::KeyOptions::Counts::Uniform;
    const KeySnapshot snapshot = cipherfixture::randomKey(rng, options);
    const auto key = compiled(snapshot, static_cast<CompiledKey::Kernels>(kernels));
    const Block vector = ciphertest::randomBlock(rng);
    const std::size_t last = 2 * CompiledKey::kBatchBlocks + CompiledKey::kMinBatchBlocks + 1;
    for (std::size_t count = 1; count <= last; ++count) {
        std::vector<Block> blocks(count);
        for (Block &b : blocks)
            b = ciphertest::randomBlock(rng);
        const std::size_t cut = rng() % (count + 1);

        std::vector<Block> expected = blocks, got = blocks;
        for (Block &b : expected)
            key->encryptBlock(b, nullptr);
        key->encryptBlocks(got.data(), cut, nullptr);
        key->encryptBlocks(got.data() + cut, count - cut, nullptr);
        QVERIFY2(got == expected, qPrintable(QStringLiteral("encryption of %1 blocks").arg(count)));

        for (bool chaining : {false, true}) {
            Block oneChain = vector, batchChain = vector;
            expected = blocks;
            got = blocks;
            for (Block &b : expected)
                key->decryptBlock(b, chaining ? &oneChain : nullptr);
            key->decryptBlocks(got.data(), cut, chaining ? &batchChain : nullptr);
            key->decryptBlocks(got.data() + cut, count - cut, chaining ? &batchChain : nullptr);
            QVERIFY2(got == expected, qPrintable(QStringLiteral("decryption of %1 blocks").arg(count)));
            QVERIFY(oneChain == batchChain);
        }
    }
}

void TestBatchTransform::bytesMatchOneAtATime_data()
{
    QTest::addColumn<int>("kernels");
    QTest::addColumn<std::vector<std::vector<int>>>("rounds"); // the segment lengths of each round
    for (CompiledKey::Kernels kernels : CompiledKey::availableKernels()) {
        const int k = static_cast<int>(kernels);
        const char *name = kernelName(kernels);
        QTest::addRow("%s, one whole-block round", name) << k << std::vector<std::vector<int>>{{240}};
        QTest::addRow("%s, three whole-block rounds", name) << k << std::vector<std::vector<int>>{{240}, {240}, {240}};
        QTest::addRow("%s, every kind of segment", name)
            << k << std::vector<std::vector<int>>{{5, 13, 1, 64, 157}, {240}, {1, 29, 30, 60, 120}};
    }
}

// The byte forms, which batch straight from the bytes, against blockFromBytes, the one-block calls and
// blockToBytes: runs below a batch, of whole batches (where a segment over the whole block is inverted in
// the blocks themselves) and past them with odd tails, each cut into two calls at a random block, with a
// zero block inside and bytes past the last whole block left alone.
void TestBatchTransform::bytesMatchOneAtATime()
{
    QFETCH(int, kernels);
    QFETCH(std::vector<std::vector<int>>, rounds);
    std::mt19937_64 rng(65);
    KeySnapshot snapshot;
    for (const std::vector<int> &lengths : rounds)
        snapshot.rounds.push_back(cipherfixture::randomRound(rng, lengths));
    const auto key = compiled(snapshot, static_cast<CompiledKey::Kernels>(kernels));
    const std::size_t batch = CompiledKey::kBatchBlocks;
    for (const std::size_t count : {std::size_t{5}, CompiledKey::kMinBatchBlocks, std::size_t{16}, batch, batch + 3,
                                    2 * batch + 16 + CompiledKey::kMinBatchBlocks - 1}) {
        std::vector<std::uint8_t> data(30 * count + 11);
        for (std::uint8_t &b : data)
            b = static_cast<std::uint8_t>(rng());
        std::fill_n(data.begin() + static_cast<std::ptrdiff_t>(30 * (count / 2)), 30, std::uint8_t{0});
        const Block vector = ciphertest::randomBlock(rng);
        const std::size_t cut = rng() % (count + 1);
        for (const bool decrypt : {false, true}) {
            for (const bool chaining : {false, true}) {
                std::vector<std::uint8_t> expected = data, got = data;
                Block oneChain = vector, batchChain = vector;
                for (std::size_t i = 0; i < count; ++i) {
                    Block b = blockFromBytes(expected.data() + 30 * i);
                    if (decrypt)
                        key->decryptBlock(b, chaining ? &oneChain : nullptr);
                    else
                        key->encryptBlock(b, chaining ? &oneChain : nullptr);
                    blockToBytes(b, expected.data() + 30 * i);
                }
                const auto run = [&](std::uint8_t *at, std::size_t bytes) {
                    if (decrypt)
                        key->decryptBytes(at, bytes, chaining ? &batchChain : nullptr);
                    else
                        key->encryptBytes(at, bytes, chaining ? &batchChain : nullptr);
                };
                run(got.data(), 30 * cut);
                run(got.data() + 30 * cut, got.size() - 30 * cut);
                const QByteArray what = QStringLiteral("%1 blocks cut after %2, %3, chaining %4")
                                            .arg(count)
                                            .arg(cut)
                                            .arg(decrypt ? QStringLiteral("decryption") : QStringLiteral("encryption"))
                                            .arg(chaining ? QStringLiteral("on") : QStringLiteral("off"))
                                            .toUtf8();
                QVERIFY2(got == expected, what.constData());
                QVERIFY2(!std::equal(got.begin(), got.end() - 11, data.begin()), what.constData());
                QVERIFY2(!chaining || batchChain == oneChain, what.constData());
            }
        }
    }
}

QTEST_APPLESS_MAIN(TestBatchTransform)
#include "tst_batchtransform.moc"
