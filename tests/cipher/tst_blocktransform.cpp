// The compiled transform against the reference model on random balanced keys, round trips, chaining
// across calls and threads, and the byte form against the bit form.

#include "cipher/bitconv.h"
#include "cipher/compiledkey.h"
#include "ciphertestutil.h"
#include "randomkey.h"
#include "reference_transform.h"

#include <QTest>

#include <algorithm>
#include <thread>

using namespace tireon;
using ciphertest::Bits;

using ciphertest::compiled;

namespace {

// Every level this processor runs (each builds its own inversion tables), Portable last.
const std::vector<CompiledKey::Kernels> kAllKernels = CompiledKey::availableKernels();

BlockBits randomVector(std::mt19937_64 &rng)
{
    BlockBits v;
    for (bool &b : v)
        b = rng() & 1;
    return v;
}

// Rounds from 1 to 21 (both ends first), segment counts as the default generation draws them or
// anything from 1 to 240.
KeySnapshot keyForRound(std::mt19937_64 &rng, int round)
{
    cipherfixture::KeyOptions options;
    options.rounds = round == 0 ? 1 : round == 1 ? 21 : 1 + static_cast<int>(rng() % 21);
    options.counts =
        round % 2 ? cipherfixture::KeyOptions::Counts::Default : cipherfixture::KeyOptions::Counts::Uniform;
    return cipherfixture::randomKey(rng, options);
}

} // namespace

class TestBlockTransform : public QObject
{
    Q_OBJECT

private slots:
    void matchesReference();
    void manyMiddleSegmentsMatchReference_data();
    void manyMiddleSegmentsMatchReference();
    void neighbouringShortSegmentsMatchReference_data();
    void neighbouringShortSegmentsMatchReference();
    void longSegmentsPastTheTableBudget();
    void wholeBlockRoundsMatchReference_data();
    void wholeBlockRoundsMatchReference();
    void roundTrips();
    void chainingFollowsTheCiphertext();
    void bytesMatchBits();
    void splitBetweenThreads();
};

void TestBlockTransform::matchesReference()
{
    std::mt19937_64 rng(51);
    for (int round = 0; round < ciphertest::iterations(8); ++round) {
        const KeySnapshot snapshot = keyForRound(rng, round);
        const int size = 240 * (1 + static_cast<int>(rng() % 3)) + static_cast<int>(rng() % 240);
        const Bits message = Bits::random(rng, size);
        const BlockBits vector = randomVector(rng);

        for (bool chaining : {false, true}) {
            Bits refEncrypted = message, refDecrypted = message;
            BlockBits refChainE = vector, refChainD = vector;
            reference::shivrovanie(snapshot, refEncrypted.data(), size, chaining, refChainE.data());
            reference::rasshivrovanie(snapshot, refDecrypted.data(), size, chaining, refChainD.data());

            for (auto kernels : kAllKernels) {
                const auto key = compiled(snapshot, kernels);
                const QByteArray what = QStringLiteral("round %1, %2 rounds, chaining %3, kernels %4")
                                            .arg(round)
                                            .arg(snapshot.rounds.size())
                                            .arg(chaining)
                                            .arg(int(kernels))
                                            .toUtf8();

                Bits encrypted = message;
                BlockBits chain = vector;
                key->encryptBits(encrypted.data(), size, chaining ? &chain : nullptr);
                QVERIFY2(encrypted == refEncrypted, what.constData());
                QVERIFY2(chain == refChainE, what.constData());

                // The same message over several calls, one block at a time after the first cut.
                Bits pieces = message;
                chain = vector;
                const int cut = 240 * static_cast<int>(rng() % (size / 240 + 1));
                key->encryptBits(pieces.data(), cut, chaining ? &chain : nullptr);
                for (int at = cut; at < size; at += 240)
                    key->encryptBits(pieces.data() + at, std::min(240, size - at), chaining ? &chain : nullptr);
                QVERIFY2(pieces == refEncrypted, what.constData());
                QVERIFY2(chain == refChainE, what.constData());

                Bits decrypted = message;
                chain = vector;
                key->decryptBits(decrypted.data(), size, chaining ? &chain : nullptr);
                QVERIFY2(decrypted == refDecrypted, what.constData());
                QVERIFY2(chain == refChainD, what.constData());
            }
        }
    }
}

void TestBlockTransform::manyMiddleSegmentsMatchReference_data()
{
    QTest::addColumn<std::vector<int>>("lengths");
    // More middle segments than one pass of lanes takes, exactly one pass, and a mix of every kind.
    std::vector<int> eighteen(17, 13);
    eighteen.push_back(19);
    std::vector<int> sixteen(15, 14);
    sixteen.push_back(30);
    QTest::newRow("18 middle") << eighteen;
    QTest::newRow("16 middle") << sixteen;
    QTest::newRow("mixed kinds") << std::vector<int>{5, 13, 63, 64, 13, 20, 62};
    QTest::newRow("one 63-bit segment") << std::vector<int>{63, 177};
}

// Chained encryption goes one block at a time, the middle segments of a round through the lanes.
void TestBlockTransform::manyMiddleSegmentsMatchReference()
{
    QFETCH(std::vector<int>, lengths);
    std::mt19937_64 rng(52);
    KeySnapshot snapshot;
    for (int r = 0; r < 3; ++r) {
        std::shuffle(lengths.begin(), lengths.end(), rng);
        snapshot.rounds.push_back(cipherfixture::randomRound(rng, lengths));
    }
    const int size = 240 * 7;
    const Bits message = Bits::random(rng, size);
    const BlockBits vector = randomVector(rng);
    Bits refEncrypted = message;
    BlockBits refChain = vector;
    reference::shivrovanie(snapshot, refEncrypted.data(), size, true, refChain.data());
    for (auto kernels : kAllKernels) {
        const auto key = compiled(snapshot, kernels);
        Bits encrypted = message;
        BlockBits chain = vector;
        key->encryptBits(encrypted.data(), size, &chain);
        QVERIFY2(encrypted == refEncrypted, qPrintable(QStringLiteral("kernels %1").arg(int(kernels))));
        QVERIFY(chain == refChain);
        Bits chained = message;
        chain = vector;
        key->encryptBits(chained.data(), size, &chain);
        chain = vector;
        key->decryptBits(chained.data(), size, &chain);
        QVERIFY(chained == message);
    }
}

void TestBlockTransform::neighbouringShortSegmentsMatchReference_data()
{
    QTest::addColumn<std::vector<int>>("lengths");
    const auto filled = [](std::vector<int> lengths) {
        int sum = 0;
        for (int l : lengths)
            sum += l;
        for (; sum < 240; ++sum)
            lengths.push_back(1);
        return lengths;
    };
    // 1-bit segments inside runs and at both ends, runs cut by a longer segment, a 12-bit segment alone.
    QTest::newRow("1-bit inside and around") << filled(
        {1, 2, 1, 3, 1, 1, 4, 2, 1, 12, 11, 1, 1, 5, 40, 3, 1, 3, 2, 2, 1, 70, 2, 1, 1, 9, 3, 1, 30, 2, 2, 2, 1});
    // Runs across bits 192, 128 and 64 of the block, 48, 112 and 176 bits from its top.
    QTest::newRow("runs across words") << std::vector<int>{44, 3, 2, 3, 56, 2, 1, 3, 2, 58, 3, 4, 2, 57};
    QTest::newRow("120 of 2 bits") << std::vector<int>(120, 2);
    QTest::newRow("240 of 1 bit") << std::vector<int>(240, 1);
    QTest::newRow("12 and 1, alternating") << filled({12, 1, 12, 1, 12, 1, 12, 1, 12, 1, 12, 1, 12, 1, 12, 1});
}

// Neighbouring short segments are substituted through one table over all their bits; two rounds with the
// same lengths and (for 2 bits, the only irreducible) polynomials share those tables.
void TestBlockTransform::neighbouringShortSegmentsMatchReference()
{
    QFETCH(std::vector<int>, lengths);
    std::mt19937_64 rng(57);
    KeySnapshot snapshot;
    snapshot.rounds.push_back(cipherfixture::randomRound(rng, lengths));
    snapshot.rounds.push_back(cipherfixture::randomRound(rng, lengths));
    std::vector<int> shuffled = lengths;
    std::shuffle(shuffled.begin(), shuffled.end(), rng);
    snapshot.rounds.push_back(cipherfixture::randomRound(rng, shuffled));
    const int size = 240 * 40 + 17; // batches, and bits past the last block
    const Bits message = Bits::random(rng, size);
    const BlockBits vector = randomVector(rng);
    for (bool chaining : {false, true}) {
        Bits refEncrypted = message, refDecrypted = message;
        BlockBits refChainE = vector, refChainD = vector;
        reference::shivrovanie(snapshot, refEncrypted.data(), size, chaining, refChainE.data());
        reference::rasshivrovanie(snapshot, refDecrypted.data(), size, chaining, refChainD.data());
        for (auto kernels : kAllKernels) {
            const auto key = compiled(snapshot, kernels);
            const QByteArray what = QStringLiteral("chaining %1, kernels %2").arg(chaining).arg(int(kernels)).toUtf8();
            Bits bits = message;
            BlockBits chain = vector;
            key->encryptBits(bits.data(), size, chaining ? &chain : nullptr);
            QVERIFY2(bits == refEncrypted, what.constData());
            QVERIFY2(chain == refChainE, what.constData());
            bits = message;
            chain = vector;
            key->decryptBits(bits.data(), size, chaining ? &chain : nullptr);
            QVERIFY2(bits == refDecrypted, what.constData());
            QVERIFY2(chain == refChainD, what.constData());
        }
    }
    if (lengths == std::vector<int>(120, 2)) { // x^2 + x + 1 in every segment: one table for all
        KeySnapshot one, two;
        one.rounds = {snapshot.rounds[0]};
        two.rounds = {snapshot.rounds[0], snapshot.rounds[1]};
        const std::size_t bytes = compiled(one, CompiledKey::Kernels::Best)->tableBytes();
        QVERIFY(bytes > 0 && bytes <= 2 << 10);
        QCOMPARE(compiled(two, CompiledKey::Kernels::Best)->tableBytes(), bytes);
    }
}

// Eight rounds of one 239-bit segment each, every one its own modulus: the tables of all of them would
// take over 1.5 MiB, so some long segments take tables and the rest go by Euclid, within one key, and the
// chained and unchained results are still the reference's.
void TestBlockTransform::longSegmentsPastTheTableBudget()
{
    std::mt19937_64 rng(53);
    KeySnapshot snapshot;
    for (int r = 0; r < 8; ++r)
        snapshot.rounds.push_back(cipherfixture::randomRound(rng, {1, 239}));
    const int size = 240 * 5;
    const Bits message = Bits::random(rng, size);
    const BlockBits vector = randomVector(rng);
    KeySnapshot first;
    first.rounds.push_back(snapshot.rounds[0]);
    for (bool chaining : {false, true}) {
        Bits refEncrypted = message;
        BlockBits refChain = vector;
        reference::shivrovanie(snapshot, refEncrypted.data(), size, chaining, refChain.data());
        for (auto kernels : kAllKernels) {
            const auto key = compiled(snapshot, kernels);
            const std::size_t one = compiled(first, kernels)->tableBytes();
            QVERIFY(one > 0);
            QVERIFY2(
                key->tableBytes() > one && key->tableBytes() < 8 * one,
                qPrintable(QStringLiteral("%1 bytes of tables, %2 for one segment").arg(key->tableBytes()).arg(one)));
            Bits encrypted = message;
            BlockBits chain = vector;
            key->encryptBits(encrypted.data(), size, chaining ? &chain : nullptr);
            QVERIFY2(encrypted == refEncrypted, qPrintable(QStringLiteral("kernels %1").arg(int(kernels))));
            QVERIFY(chain == refChain || !chaining);
            chain = vector;
            key->decryptBits(encrypted.data(), size, chaining ? &chain : nullptr);
            QVERIFY(encrypted == message);
        }
    }
}

void TestBlockTransform::wholeBlockRoundsMatchReference_data()
{
    QTest::addColumn<std::vector<std::vector<int>>>("rounds");
    QTest::newRow("one round of 240 bits") << std::vector<std::vector<int>>{{240}};
    QTest::newRow("three rounds of 240 bits") << std::vector<std::vector<int>>{{240}, {240}, {240}};
    // Four distinct moduli of 240 bits pass the table budget, so one round goes by Euclid.
    QTest::newRow("four rounds, one without tables") << std::vector<std::vector<int>>{{240}, {240}, {240}, {240}};
    QTest::newRow("a whole round and a split one") << std::vector<std::vector<int>>{{240}, {17, 1, 222}};
}

// Chained encryption when every round is one segment spanning the block (the key the window starts
// with), against the reference model: bits, bytes and blocks, cut into two calls anywhere, and one block
// at a time, on every kernel level; the last two rows take the general path beside it.
void TestBlockTransform::wholeBlockRoundsMatchReference()
{
    QFETCH(std::vector<std::vector<int>>, rounds);
    std::mt19937_64 rng(56);
    KeySnapshot snapshot;
    for (const std::vector<int> &lengths : rounds)
        snapshot.rounds.push_back(cipherfixture::randomRound(rng, lengths));
    const int count = 11;
    Bits message = Bits::random(rng, 240 * count);
    for (int i = 0; i < 240; ++i) // a zero block, whose sum with the chain is the chain
        message.data()[240 * 3 + i] = false;
    const BlockBits vector = randomVector(rng);
    Bits expected = message;
    BlockBits refChain = vector;
    reference::shivrovanie(snapshot, expected.data(), expected.size(), true, refChain.data());
    std::vector<std::uint8_t> messageBytes(30 * count), expectedBytes(30 * count);
    FromBit2(message.data(), message.size(), messageBytes.data());
    FromBit2(expected.data(), expected.size(), expectedBytes.data());

    for (auto kernels : kAllKernels) {
        const auto key = compiled(snapshot, kernels);
        const QByteArray what = QStringLiteral("kernels %1").arg(int(kernels)).toUtf8();
        Bits bits = message;
        BlockBits bitChain = vector;
        key->encryptBits(bits.data(), bits.size(), &bitChain);
        QVERIFY2(bits == expected, what.constData());
        QVERIFY2(bitChain == refChain, what.constData());

        // Seven bytes past the last block, left as they are.
        const std::vector<std::uint8_t> tail{1, 2, 3, 4, 5, 6, 7};
        for (std::size_t cut : {std::size_t{0}, std::size_t{1}, std::size_t{4}, std::size_t{count}}) {
            std::vector<std::uint8_t> bytes = messageBytes;
            bytes.insert(bytes.end(), tail.begin(), tail.end());
            Block chain = blockFromBits(vector);
            key->encryptBytes(bytes.data(), 30 * cut, &chain);
            key->encryptBytes(bytes.data() + 30 * cut, bytes.size() - 30 * cut, &chain);
            QVERIFY2(std::equal(expectedBytes.begin(), expectedBytes.end(), bytes.begin()), what.constData());
            QVERIFY2(std::equal(tail.begin(), tail.end(), bytes.end() - 7), what.constData());
            QVERIFY2(chain == blockFromBits(refChain), what.constData());
        }

        std::vector<Block> blocks(count), single(count);
        for (int b = 0; b < count; ++b)
            blocks[static_cast<std::size_t>(b)] = blockFromBits(message.data() + 240 * b);
        single = blocks;
        Block chain = blockFromBits(vector), singleChain = chain;
        key->encryptBlocks(blocks.data(), blocks.size(), &chain);
        for (Block &b : single)
            key->encryptBlock(b, &singleChain);
        for (int b = 0; b < count; ++b)
            QVERIFY2(blocks[static_cast<std::size_t>(b)] == blockFromBits(expected.data() + 240 * b), what.constData());
        QVERIFY2(single == blocks && singleChain == chain, what.constData());
    }
}

void TestBlockTransform::roundTrips()
{
    std::mt19937_64 rng(52);
    for (int round = 0; round < ciphertest::iterations(30); ++round) {
        const KeySnapshot snapshot = keyForRound(rng, round);
        const auto key = compiled(snapshot);
        const int blocks = 1 + static_cast<int>(rng() % 5);
        const Bits message = Bits::random(rng, 240 * blocks);
        const BlockBits vector = randomVector(rng);
        for (bool chaining : {false, true}) {
            Bits work = message;
            BlockBits sender = vector, receiver = vector;
            key->encryptBits(work.data(), work.size(), chaining ? &sender : nullptr);
            QVERIFY(!(work == message));
            key->decryptBits(work.data(), work.size(), chaining ? &receiver : nullptr);
            QVERIFY(work == message);
            QVERIFY(sender == receiver);

            std::vector<Block> packed(static_cast<std::size_t>(blocks));
            for (int b = 0; b < blocks; ++b)
                packed[static_cast<std::size_t>(b)] = blockFromBits(message.data() + 240 * b);
            const std::vector<Block> original = packed;
            Block chainE = blockFromBits(vector), chainD = chainE;
            key->encryptBlocks(packed.data(), packed.size(), chaining ? &chainE : nullptr);
            key->decryptBlocks(packed.data(), packed.size(), chaining ? &chainD : nullptr);
            QVERIFY(packed == original);
            QVERIFY(chainE == chainD);
        }
    }
}

// The same block twice with chaining gives two different ciphertexts, both restored in one call or in
// two; the register ends on the last ciphertext block on both sides.
void TestBlockTransform::chainingFollowsTheCiphertext()
{
    std::mt19937_64 rng(53);
    const auto key = compiled(cipherfixture::randomKey(rng, {5}));
    const Bits block = Bits::random(rng, 240);
    Bits twice(480);
    std::copy(block.begin(), block.end(), twice.begin());
    std::copy(block.begin(), block.end(), twice.begin() + 240);
    const BlockBits vector = randomVector(rng);

    BlockBits chain = vector;
    Bits encrypted = twice;
    key->encryptBits(encrypted.data(), 480, &chain);
    QVERIFY(encrypted.digits(0, 240) != encrypted.digits(240, 240));
    for (int i = 0; i < 240; ++i)
        QCOMPARE(chain[static_cast<std::size_t>(i)], encrypted[240 + i]);

    Bits oneCall = encrypted, twoCalls = encrypted;
    BlockBits a = vector, b = vector;
    key->decryptBits(oneCall.data(), 480, &a);
    key->decryptBits(twoCalls.data(), 240, &b);
    key->decryptBits(twoCalls.data() + 240, 240, &b);
    QVERIFY(oneCall == twice);
    QVERIFY(twoCalls == twice);
    QVERIFY(a == chain && b == chain);

    // Without chaining the two blocks encrypt alike.
    Bits plain = twice;
    key->encryptBits(plain.data(), 480, nullptr);
    QCOMPARE(plain.digits(0, 240), plain.digits(240, 240));
}

void TestBlockTransform::bytesMatchBits()
{
    std::mt19937_64 rng(54);
    for (int round = 0; round < ciphertest::iterations(10); ++round) {
        const auto key = compiled(keyForRound(rng, round));
        const std::size_t byteCount = 30 * (1 + rng() % 6) + rng() % 30;
        std::vector<std::uint8_t> bytes(byteCount);
        for (auto &b : bytes)
            b = static_cast<std::uint8_t>(rng());
        const BlockBits vector = randomVector(rng);

        for (bool chaining : {false, true}) {
            for (bool decrypt : {false, true}) {
                Bits bits(static_cast<int>(8 * byteCount));
                ToBit2(bytes.data(), static_cast<int>(byteCount), bits.data());
                BlockBits bitChain = vector;
                Block byteChain = blockFromBits(vector);
                std::vector<std::uint8_t> work = bytes;
                if (decrypt) {
                    key->decryptBits(bits.data(), bits.size(), chaining ? &bitChain : nullptr);
                    key->decryptBytes(work.data(), work.size(), chaining ? &byteChain : nullptr);
                } else {
                    key->encryptBits(bits.data(), bits.size(), chaining ? &bitChain : nullptr);
                    key->encryptBytes(work.data(), work.size(), chaining ? &byteChain : nullptr);
                }
                std::vector<std::uint8_t> packed(byteCount);
                FromBit2(bits.data(), bits.size(), packed.data());
                QVERIFY(packed == work);
                QVERIFY(blockFromBits(bitChain) == byteChain);
            }
        }
    }
}

// Decryption (with or without chaining) and encryption without chaining cut into two halves on two
// threads give exactly what one call gives.
void TestBlockTransform::splitBetweenThreads()
{
    std::mt19937_64 rng(55);
    const auto key = compiled(cipherfixture::randomKey(rng, {4}));
    const std::size_t blocks = 64, half = 27;
    std::vector<std::uint8_t> data(30 * blocks);
    for (auto &b : data)
        b = static_cast<std::uint8_t>(rng());
    const Block vector = ciphertest::randomBlock(rng);

    for (bool chaining : {false, true}) {
        for (bool decrypt : {false, true}) {
            if (chaining && !decrypt)
                continue; // chained encryption is sequential by nature
            std::vector<std::uint8_t> whole = data, split = data;
            Block wholeChain = vector;
            Block *wholeRegister = chaining ? &wholeChain : nullptr;
            if (decrypt)
                key->decryptBytes(whole.data(), whole.size(), wholeRegister);
            else
                key->encryptBytes(whole.data(), whole.size(), wholeRegister);

            Block first = vector;
            Block second = blockFromBytes(split.data() + 30 * (half - 1)); // before anything is decrypted
            auto run = [&](std::uint8_t *at, std::size_t count, Block *chain) {
                if (decrypt)
                    key->decryptBytes(at, 30 * count, chaining ? chain : nullptr);
                else
                    key->encryptBytes(at, 30 * count, nullptr);
            };
            std::thread helper(run, split.data() + 30 * half, blocks - half, &second);
            run(split.data(), half, &first);
            helper.join();
            QVERIFY(split == whole);
            if (chaining)
                QVERIFY(second == wholeChain);
        }
    }
}

QTEST_APPLESS_MAIN(TestBlockTransform)
#include "tst_blocktransform.moc"
