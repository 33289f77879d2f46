// The data sets against a long-hand construction of each on the reference model of the block transform:
// the same draws, the same blocks, the same bits in the same order, cut at the same place.
#include "cipher/compiledkey.h"
#include "criteria/nist/datasetrun.h"
#include "criteria/nist/datasets.h"
#include "poly/randomsource.h"
#include "randomkey.h"
#include "reference_transform.h"

#include <QtTest>

#include <atomic>
#include <random>
#include <vector>

using nist::DataSet;
using Bits = std::vector<bool>;

// Lets QTest carry the enum through addColumn and QFETCH. Qt wants this macro outside any
// namespace, so it cannot move into the anonymous one below.
Q_DECLARE_METATYPE(nist::DataSet)

namespace {

// One block as 240 bools from four draws: word k holds the number's bits 64 k .. 64 k + 63 and bool j is the
// number's bit 239 - j.
Bits drawBlock(const tireon::RandomSource &random)
{
    // Four draws give 256 bits, of which the top 16 of the last word are dropped. They still have
    // to be drawn: taking a different number would shift the blocks that follow in the stream.
    std::uint64_t words[4];
    for (std::uint64_t &word : words)
        word = random();
    Bits block(240);
    for (int j = 0; j < 240; ++j) {
        // Bool 0 is bit 239, found in word 3 at position 47; bool 48 is bit 191, the top of word
        // 2; bool 239 is bit 0 of word 0.
        const int bit = 239 - j;
        block[static_cast<std::size_t>(j)] = (words[bit / 64] >> (bit % 64)) & 1u;
    }
    return block;
}

// Model of one stream: the key as given and a random source seeded for that stream. block and
// temporaryKey advance the source, so they must be called in the order in which the data set
// draws; encrypt and chained draw nothing. As the source cannot be rewound, a new object is needed
// for each stream compared.
class Reference
{
public:
    Reference(const tireon::KeySnapshot &key, std::uint64_t seed, std::size_t index)
        : key_(key), random_(tireon::seededRandom(nist::streamSeed(seed, index)))
    {
    }
    int rounds() const { return static_cast<int>(key_.rounds.size()); }
    Bits block() { return drawBlock(random_); }
    Bits temporaryKey()
    {
        Bits bits;
        // Round 0 is drawn first, four draws a round, so a key for two rounds takes eight draws
        // and gives 480 bools.
        for (int r = 0; r < rounds(); ++r) {
            const Bits roundKey = block();
            bits.insert(bits.end(), roundKey.begin(), roundKey.end());
        }
        return bits;
    }
    // E under a temporary key of 240 bits a round; the key file's own round keys when `temporary` is empty.
    Bits encrypt(Bits plain, const Bits &temporary = {}) const
    {
        // Works on a copy, so the temporary key of one call does not reach the next.
        tireon::KeySnapshot key = key_;
        if (!temporary.empty())
            for (int r = 0; r < rounds(); ++r)
                for (int j = 0; j < 240; ++j)
                    key.rounds[static_cast<std::size_t>(r)].roundKey[static_cast<std::size_t>(j)] =
                        temporary[static_cast<std::size_t>(240 * r + j)];
        // The transform works in place on an array of bool, and vector<bool> packs its bits and
        // has no such array to offer.
        bool data[240];
        std::copy(plain.begin(), plain.end(), data);
        reference::shivrovanie(key, data, 240, false, nullptr);
        return Bits(data, data + 240);
    }
    Bits chained(std::size_t blocks, const Bits &temporary) const
    {
        tireon::KeySnapshot key = key_;
        for (int r = 0; r < rounds(); ++r)
            for (int j = 0; j < 240; ++j)
                key.rounds[static_cast<std::size_t>(r)].roundKey[static_cast<std::size_t>(j)] =
                    temporary[static_cast<std::size_t>(240 * r + j)];
        // The register starts at zero and is declared outside the loop, so each call begins with
        // what the one before left in it. The block is declared inside, so each plaintext is zero.
        bool chain[240] = {};
        std::vector<bool> out;
        for (std::size_t b = 0; b < blocks; ++b) {
            bool block[240] = {};
            reference::shivrovanie(key, block, 240, true, chain);
            out.insert(out.end(), block, block + 240);
        }
        return out;
    }

private:
    tireon::KeySnapshot key_;
    tireon::RandomSource random_;
};

// Takes the length from a, so b must be at least as long.
Bits xorOf(const Bits &a, const Bits &b)
{
    Bits c(a.size());
    for (std::size_t i = 0; i < a.size(); ++i)
        c[i] = a[i] != b[i];
    return c;
}

// Takes the bits by value: callers flip the same key or plaintext again and again and need the
// original unchanged.
Bits flipped(Bits bits, const std::vector<int> &positions)
{
    for (const int p : positions)
        bits[static_cast<std::size_t>(p)] = !bits[static_cast<std::size_t>(p)];
    return bits;
}

// The positions of weight 0, 1 and 2 over `width` bits in lexicographic order, as far as `count` goes.
std::vector<std::vector<int>> lowWeights(int width, std::size_t count)
{
    // Weight 0 is the empty list and comes first, whatever the count. With a width of 240 the
    // single positions fill indices 1 to 240 and the pairs start at index 241 with {0, 1}, so a
    // count of 261 ends with {0, 20}.
    std::vector<std::vector<int>> all{{}};
    for (int i = 0; i < width && all.size() < count; ++i)
        all.push_back({i});
    // Nothing heavier than weight 2 is made. A width of 240 yields at most 1 + 240 + 28680 = 28921
    // patterns, and the lengths tested must stay within that.
    for (int i = 0; i < width && all.size() < count; ++i)
        for (int j = i + 1; j < width && all.size() < count; ++j)
            all.push_back({i, j});
    return all;
}

// The first `length` bits of the data set, built block by block the long way.
Bits expectedStream(DataSet set, Reference &ref, std::size_t length)
{
    // Rounds up to whole blocks: 260 * 240 + 37 bits need 261.
    const std::size_t blocks = (length + 239) / 240;
    const int keyBits = 240 * ref.rounds();
    Bits out;
    auto add = [&](const Bits &block) { out.insert(out.end(), block.begin(), block.end()); };
    switch (set) {
    case DataSet::KeyAvalanche:
        while (out.size() < length) {
            // One key serves 240 blocks for each of its rounds, then the next is drawn. The base
            // is computed once per key, with the zero block as plaintext.
            const Bits key = ref.temporaryKey();
            const Bits base = ref.encrypt(Bits(240), key);
            for (int i = 0; i < keyBits && out.size() < length; ++i)
                add(xorOf(base, ref.encrypt(Bits(240), flipped(key, {i}))));
        }
        break;
    case DataSet::PlaintextAvalanche:
        while (out.size() < length) {
            // No key is drawn here: the key file's own round keys are used, and the source gives
            // plaintexts alone.
            const Bits plain = ref.block();
            const Bits base = ref.encrypt(plain);
            for (int i = 0; i < 240 && out.size() < length; ++i)
                add(xorOf(base, ref.encrypt(flipped(plain, {i}))));
        }
        break;
    case DataSet::Correlation: {
        // The key is drawn before the first plaintext and kept for the whole stream. Drawing it
        // later would hand its words to a plaintext and change the stream from the start.
        const Bits key = ref.temporaryKey();
        while (out.size() < length) {
            const Bits plain = ref.block();
            add(xorOf(plain, ref.encrypt(plain, key)));
        }
        break;
    }
    case DataSet::Cbc:
        add(ref.chained(blocks, ref.temporaryKey()));
        break;
    case DataSet::Random: {
        const Bits key = ref.temporaryKey();
        while (out.size() < length)
            add(ref.encrypt(ref.block(), key));
        break;
    }
    case DataSet::LowDensityPlaintext:
    case DataSet::HighDensityPlaintext: {
        const Bits key = ref.temporaryKey();
        // Low density starts from zeros and sets the listed positions; high density starts from
        // ones and clears them.
        const Bits start(240, set == DataSet::HighDensityPlaintext);
        for (const auto &positions : lowWeights(240, blocks))
            add(ref.encrypt(flipped(start, positions), key));
        break;
    }
    case DataSet::LowDensityKey:
    case DataSet::HighDensityKey: {
        // The single draw is the plaintext. The keys are the patterns themselves, spread over the
        // bits of all rounds.
        const Bits plain = ref.block();
        const Bits start(static_cast<std::size_t>(keyBits), set == DataSet::HighDensityKey);
        for (const auto &positions : lowWeights(keyBits, blocks))
            add(ref.encrypt(plain, flipped(start, positions)));
        break;
    }
    }
    // Blocks are added whole, so up to 239 bits too many are cut off here. The resize would also
    // pad a short stream with zeros rather than report it.
    out.resize(length);
    return out;
}

Bits unpack(const nist::StreamBits &words, std::size_t length)
{
    Bits bits(length);
    // The first bit of the stream is the highest of word 0. Bit 70 is in word 1 at position 63 - 6
    // = 57.
    for (std::size_t i = 0; i < length; ++i)
        bits[i] = (words[i / 64] >> (63 - i % 64)) & 1u;
    return bits;
}

} // namespace

// Checks the streams at three levels: the bits of one stream against Reference, the provider
// against direct calls, and the runner against the battery run by hand on the same streams. Keys
// and seeds come from fixed generators, so a mismatch can be repeated, except where the system's
// generator is the subject.
class TestNistDataSets : public QObject
{
    Q_OBJECT

private slots:
    void matchesLongHandConstruction_data()
    {
        QTest::addColumn<DataSet>("set");
        QTest::addColumn<int>("rounds");
        QTest::addColumn<int>("length");
        // 260 blocks and a part: past the 240 blocks of one plaintext's or one 1-round key's avalanche, and
        // into the plaintexts or keys of weight 2.
        const int past240 = 260 * 240 + 37;
        for (int i = 0; i < nist::kDataSetCount; ++i) {
            // The enum's values must run from 0 to kDataSetCount - 1 without gaps for this cast to
            // reach each set.
            const auto set = static_cast<DataSet>(i);
            QTest::newRow(nist::dataSetName(set)) << set << 1 << past240;
        }
        // Two rounds: key bits 240 .. 479 reach the second round's key; past 480 blocks the next key starts.
        QTest::newRow("key-avalanche, 2 rounds") << DataSet::KeyAvalanche << 2 << 500 * 240 + 1;
        QTest::newRow("low-density-key, 2 rounds") << DataSet::LowDensityKey << 2 << 490 * 240 + 239;
        // 24000 bits fill 375 words exactly, the one row here with no unused bits at the end.
        QTest::newRow("high-density-key, 3 rounds") << DataSet::HighDensityKey << 3 << 100 * 240;
        QTest::newRow("cbc, 3 rounds") << DataSet::Cbc << 3 << 50 * 240 + 5;
        QTest::newRow("plaintext-avalanche, 2 rounds, 1 bit") << DataSet::PlaintextAvalanche << 2 << 1;
    }
    void matchesLongHandConstruction()
    {
        QFETCH(DataSet, set);
        QFETCH(int, rounds);
        QFETCH(int, length);
        // Mixing rounds and set into the seed gives the rows different keys and stream seeds.
        std::mt19937_64 rng(0x5eed0000u + static_cast<unsigned>(rounds) * 31u + static_cast<unsigned>(set));
        cipherfixture::KeyOptions options;
        options.rounds = rounds;
        const tireon::KeySnapshot key = cipherfixture::randomKey(rng, options);
        const std::uint64_t seed = rng();
        std::string error;
        const auto streams = nist::DataSetStreams::create(set, key, static_cast<std::size_t>(length), seed, error);
        QVERIFY2(streams, error.c_str());
        // Stream 3 before stream 0: what a stream holds does not depend on the order they are asked for.
        for (const std::size_t index : {std::size_t{3}, std::size_t{0}}) {
            nist::StreamBits words;
            streams->stream(index, words);
            QCOMPARE(words.size(), (static_cast<std::size_t>(length) + 63) / 64);
            // Shifting out the used bits must leave zero, so the tail of the last word is clear.
            // For 62437 bits, 37 are used and 27 must be 0. With a full last word the shift would
            // be 0 and compare real data, hence the condition.
            if (length % 64 != 0)
                QCOMPARE(words.back() << (length % 64), std::uint64_t{0});
            Reference ref(key, seed, index);
            const Bits expected = expectedStream(set, ref, static_cast<std::size_t>(length));
            const Bits got = unpack(words, static_cast<std::size_t>(length));
            // Compared bit by bit so that the message can name the first difference and its block,
            // which tells a wrong draw at the start from a wrong step further on.
            for (std::size_t i = 0; i < expected.size(); ++i)
                if (got[i] != expected[i])
                    QFAIL(qPrintable(
                        QStringLiteral("stream %1 differs first at bit %2 (block %3)").arg(index).arg(i).arg(i / 240)));
        }
    }

    void streamsDifferAndRepeat()
    {
        std::mt19937_64 rng(77);
        const tireon::KeySnapshot key = cipherfixture::randomKey(rng, {});
        std::string error;
        const auto seeded = nist::DataSetStreams::create(DataSet::Random, key, 4096, 5, error);
        const auto again = nist::DataSetStreams::create(DataSet::Random, key, 4096, 5, error);
        // Without a seed the streams come from the system's generator, so nothing can be said
        // about them beyond being different.
        const auto system = nist::DataSetStreams::create(DataSet::Random, key, 4096, std::nullopt, error);
        QVERIFY(seeded && again && system);
        nist::StreamBits a, b, c, d, e;
        seeded->stream(1, a);
        again->stream(1, b);
        seeded->stream(2, c);
        system->stream(1, d);
        system->stream(1, e);
        QCOMPARE(a, b);
        QVERIFY(a != c);
        QVERIFY(d != e); // the system's generator draws afresh for every stream
    }

    void providerGivesTheAskedStream()
    {
        std::mt19937_64 rng(78);
        const tireon::KeySnapshot key = cipherfixture::randomKey(rng, {});
        std::string error;
        const auto streams = nist::DataSetStreams::create(DataSet::Correlation, key, 3000, 9, error);
        QVERIFY(streams);
        const nist::StreamProvider provider = streams->provider(5);
        // In order (every second stream comes from the look-ahead) and out of order.
        for (const std::size_t index : {0, 1, 2, 3, 4, 2, 0, 1, 4, 3, 3}) {
            nist::StreamBits got, expected;
            QVERIFY(provider(index, got, error));
            streams->stream(index, expected);
            QCOMPARE(got, expected);
        }
    }

    void refusesWhatTheTransformRefuses()
    {
        tireon::KeySnapshot key;
        key.rounds.resize(1);
        key.rounds[0].segments.push_back({200, std::vector<std::uint8_t>(201, 1)});
        std::string error;
        const auto streams = nist::DataSetStreams::create(DataSet::Cbc, key, 1000, 1, error);
        QVERIFY(!streams);
        // The expected message is taken from the compiler of keys itself, so the test holds when
        // its wording changes, as long as both give the same one.
        QCOMPARE(QString::fromStdString(error), tireon::CompiledKey::compile(key).error);
        QVERIFY(!error.empty());
    }

    // The runner gives each data set the battery's own result on its streams, stops between and inside data
    // sets once cancelled, and names the key's refusal apart from the battery's failures.
    void runnerRunsEachDataSet()
    {
        std::mt19937_64 rng(79);
        const tireon::KeySnapshot key = cipherfixture::randomKey(rng, {});
        nist::DataSetRunOptions options;
        options.battery.length = 3000;
        options.battery.streams = 3;
        options.seed = 4;
        const std::vector<DataSet> sets{DataSet::Random, DataSet::Cbc};
        const nist::DataSetRun run = nist::runDataSets(sets, key, options);
        QVERIFY(run.ok());
        QCOMPARE(run.results.size(), sets.size());
        for (std::size_t i = 0; i < sets.size(); ++i) {
            std::string error;
            const auto streams = nist::DataSetStreams::create(sets[i], key, 3000, 4, error);
            nist::BatteryResult expected;
            // Repeats by hand what the runner should do with the same length, seed and stream
            // count. The p-values can then be compared exactly, without a tolerance.
            QVERIFY(nist::runBattery(options.battery, streams->provider(3), expected, error));
            QCOMPARE(run.results[i].first, sets[i]);
            for (std::size_t t = 0; t < expected.tests.size(); ++t)
                QCOMPARE(run.results[i].second.tests[t].pValues, expected.tests[t].pValues);
        }

        std::atomic<bool> cancel{false};
        options.battery.cancel = &cancel;
        options.progress = [&cancel](std::size_t set, std::size_t, std::size_t) {
            // The first report from the second set raises the flag, when the first set is already
            // finished. That is why exactly one result is kept below.
            if (set == 1)
                cancel = true;
        };
        const nist::DataSetRun stopped = nist::runDataSets(nist::allDataSets(), key, options);
        QVERIFY(stopped.cancelled && !stopped.ok());
        QVERIFY(stopped.error.empty());
        QCOMPARE(stopped.results.size(), std::size_t{1});
        QVERIFY(!nist::runDataSets(sets, key, options).ok()); // the flag still up: nothing runs

        tireon::KeySnapshot refused;
        refused.rounds.resize(1);
        refused.rounds[0].segments.push_back({200, std::vector<std::uint8_t>(201, 1)});
        // The flag must come down first, or the run would end as cancelled and the refusal of the
        // key would not be seen.
        cancel = false;
        const nist::DataSetRun failed = nist::runDataSets(sets, refused, options);
        QVERIFY(failed.keyRefused && !failed.cancelled);
        QCOMPARE(QString::fromStdString(failed.error), tireon::CompiledKey::compile(refused).error);
        QVERIFY(failed.results.empty());
    }

    void namesRoundTrip()
    {
        for (int i = 0; i < nist::kDataSetCount; ++i) {
            const auto set = static_cast<DataSet>(i);
            // The way back also proves the names distinct: two sets with one name could not both
            // be returned for it.
            QCOMPARE(nist::dataSetFromName(nist::dataSetName(set)), std::optional<DataSet>(set));
        }
        QVERIFY(!nist::dataSetFromName("Random"));
        QVERIFY(!nist::dataSetFromName("all"));
        QVERIFY(!nist::dataSetFromName(""));
    }
};

// The guiless form creates a QCoreApplication, so these tests run without a display.
QTEST_GUILESS_MAIN(TestNistDataSets)
#include "tst_nistdatasets.moc"
