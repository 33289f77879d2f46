// Simultaneous inversion against one inversion at a time, for every kernel level this processor runs:
// moduli of every word count and of the degrees where the words change, batch sizes around the chain
// counts, zeros scattered or filling whole chains.

#include "cipher/batchinverse.h"
#include "cipher/kernelcap.h"
#include "ciphertestutil.h"
#include "randomkey.h"

#include <QTest>

#include <array>
#include <vector>

using namespace tireon;
using namespace tireon::batchinverse;

using ciphertest::randomBelow;

namespace {

using Packed = std::array<Word, 4>;

// Coefficients come highest degree first, so c[0] belongs to x^degree and the last entry is the
// constant term. Each set entry goes to bit degree - i, counted from the low end of word 0. For
// degree 65, c[0] lands in word 1, bit 1, and c[65] in word 0, bit 0. Four words hold degrees up
// to 255.
Packed packed(const cipherfixture::Coefficients &c)
{
    Packed p{};
    const int degree = static_cast<int>(c.size()) - 1;
    for (int i = 0; i <= degree; ++i)
        if (c[static_cast<std::size_t>(i)])
            p[static_cast<std::size_t>((degree - i) / 64)] |= Word{1} << ((degree - i) % 64);
    return p;
}

// The reference uses the portable single routines whatever level is under test. Degree 64 already
// takes the wide path, because the modulus has a bit at x^64 that one word cannot hold. On the
// one-word path the upper words of x stay zero, so callers can compare whole arrays. Zero is
// passed on like any other value, so the batch has to agree with the single routine there too.
Packed expectedInverse(const Packed &a, const Packed &m, int degree)
{
    const segmentinverse::Routines single = segmentinverse::portableRoutines();
    Packed x{};
    if (degree <= 63)
        x[0] = single.word(a[0], m[0]);
    else
        single.wide(a.data(), m.data(), x.data());
    return x;
}

// Eight 64-bit words fill the 64 bytes exactly, so consecutive lines form one unbroken run of
// words that starts on a 64-byte boundary.
struct alignas(64) Line
{
    Word w[8];
};

// Buffers as the callers lay them out: room for the padding and the four-lane kernel's scratch.
struct Buffers
{
    // Rounds n up to a multiple of kMaxChains, allows four words a value whatever the degree, then
    // rounds up to whole lines and adds one. If kMaxChains were 16, n = 17 would become 32 values,
    // 128 words and 16 + 1 lines. The extra line also means front() has an element to return.
    explicit Buffers(std::size_t n)
        : values((4 * ((n + kMaxChains - 1) / kMaxChains * kMaxChains) + 7) / 8 + 1),
          scratch(batchinverse::scratchWords(n) / 8 + 1)
    {
    }
    Word *valueWords() { return values.front().w; }
    Word *scratchWords() { return scratch.front().w; }
    std::vector<Line> values, scratch;
};

} // namespace

class TestBatchInverse : public QObject
{
    Q_OBJECT

private slots:
    void prepareConstants();
    void matchesSingleInverses_data();
    void matchesSingleInverses();
    void levelsListed();
    void capFromVariable_data();
    void capFromVariable();
};

// m^-1 mod x^64 and R mod m checked by their definitions.
void TestBatchInverse::prepareConstants()
{
    std::mt19937_64 rng(61);
    // The word count is that of the values, not of the modulus: degrees 63 and 64 both give 1
    // although a modulus of degree 64 has a bit in its second word, and 65 gives 2.
    for (int degree : {2, 13, 63, 64, 65, 128, 192, 240}) {
        const Packed m = packed(cipherfixture::randomIrreducible(rng, degree));
        const Modulus mod = prepare(m.data());
        QCOMPARE(mod.degree, degree);
        QCOMPARE(mod.words, (degree + 63) / 64);
        Word low = 0; // m * inverse mod x^64
        // Multiplication without carries: each set bit i of the inverse adds m shifted by i. Bits
        // pushed past 63 fall off, which is the reduction mod x^64, and the higher words of m
        // could only add terms from x^64 up, so m[0] is enough.
        for (int i = 0; i < 64; ++i)
            if ((mod.inverse >> i) & 1)
                low ^= m[0] << i;
        QCOMPARE(low, Word{1});
        // R mod m has degree below m, and R + (R mod m) is a multiple of m: dividing leaves no remainder.
        std::array<Word, 5> r{};
        // R is x^(64 * words). With four words that is x^256, the lowest bit of a fifth word,
        // hence the array of five.
        r[static_cast<std::size_t>(mod.words)] = 1;
        for (int w = 0; w < 4; ++w)
            r[static_cast<std::size_t>(w)] ^= mod.one[w];
        // Long division from the top: a set bit is cancelled by adding m shifted up by bit -
        // degree. For degree 240 the first step is at bit 256 with a shift of 16. The term i =
        // degree clears the bit itself, and the lower terms only change bits still to be visited
        // or the remainder.
        for (int bit = 64 * mod.words; bit >= degree; --bit) {
            if (!((r[static_cast<std::size_t>(bit / 64)] >> (bit % 64)) & 1))
                continue;
            for (int i = 0; i <= degree; ++i)
                if ((m[static_cast<std::size_t>(i / 64)] >> (i % 64)) & 1)
                    r[static_cast<std::size_t>((bit - degree + i) / 64)] ^= Word{1} << ((bit - degree + i) % 64);
        }
        // Comparing all five words also catches bits of mod.one above x^(64 * words), since the
        // division starts below them and leaves them set.
        QVERIFY(r == (std::array<Word, 5>{}));
        Packed one{};
        std::copy(mod.one, mod.one + 4, one.begin());
        QVERIFY(one != Packed{});
        // No bit may stand at x^degree or above within this word. For degree 64 that is the whole
        // of word 1, for 240 the top 16 bits of word 3.
        QVERIFY(one[static_cast<std::size_t>(degree / 64)] >> (degree % 64) == 0);
    }
}

void TestBatchInverse::matchesSingleInverses_data()
{
    QTest::addColumn<int>("level");
    for (Level level : availableLevels())
        QTest::newRow(levelName(level)) << static_cast<int>(level);
}

void TestBatchInverse::matchesSingleInverses()
{
    QFETCH(int, level);
    const Routine invert = routine(static_cast<Level>(level));
    // These routines are handed to the batch kernel, while expectedInverse uses the portable ones,
    // so the two sides need not share a single-inversion routine.
    const segmentinverse::Routines single = segmentinverse::bestRoutines();
    std::mt19937_64 rng(62);
    const int degrees[] = {2, 3, 13, 31, 32, 33, 62, 63, 64, 65, 100, 127, 128, 129, 191, 192, 193, 200, 239, 240};
    const std::size_t sizes[] = {1, 2, 3, 4, 5, 7, 8, 9, 15, 16, 17, 31, 33, 64, 127, 128, 129, 300};
    for (int round = 0; round < ciphertest::iterations(2); ++round) {
        for (int degree : degrees) {
            const Packed m = packed(cipherfixture::randomIrreducible(rng, degree));
            const Modulus mod = prepare(m.data());
            for (std::size_t n : sizes) {
                // Zeros: none, scattered, a whole run (so whole chains and lanes hold only zeros), all.
                const int zeroKind = static_cast<int>(rng() % 4);
                std::vector<Packed> a(n);
                for (std::size_t i = 0; i < n; ++i) {
                    // Kind 2 zeroes up to 20 neighbours from n / 4 on: indices 75 to 94 for n =
                    // 300, but every value for n = 3, where n / 4 is 0.
                    const bool zero = zeroKind == 3 || (zeroKind == 1 && rng() % 3 == 0) ||
                                      (zeroKind == 2 && i >= n / 4 && i < n / 4 + 20);
                    a[i] = zero ? Packed{} : randomBelow(rng, degree);
                    if (i == 1 && !zero) // the value 1 is its own inverse
                        a[i] = Packed{1, 0, 0, 0};
                }
                Buffers buffers(n);
                Word *values = buffers.valueWords();
                // Values lie mod.words apart, not four: at degree 100 each takes two words and
                // value 3 starts at word 6.
                for (std::size_t i = 0; i < n; ++i)
                    std::copy(a[i].begin(), a[i].begin() + mod.words, values + i * static_cast<std::size_t>(mod.words));
                // The inverses replace the values in place, so a keeps the inputs for the
                // comparison below.
                invert(mod, values, n, buffers.scratchWords(), single);
                for (std::size_t i = 0; i < n; ++i) {
                    Packed got{};
                    std::copy(values + i * static_cast<std::size_t>(mod.words),
                              values + (i + 1) * static_cast<std::size_t>(mod.words), got.begin());
                    if (got != expectedInverse(a[i], m, degree))
                        QFAIL(qPrintable(QStringLiteral("degree %1, n %2, value %3, zeros %4")
                                             .arg(degree)
                                             .arg(n)
                                             .arg(i)
                                             .arg(zeroKind)));
                }
            }
        }
    }
}

void TestBatchInverse::levelsListed()
{
    const std::vector<Level> levels = availableLevels();
    QVERIFY(!levels.empty());
    QCOMPARE(static_cast<int>(levels.back()), static_cast<int>(Level::Portable));
    // Best is the fastest unless the variable caps it.
    const Level capped = kernelcap::choose(qgetenv(kernelcap::kVariable).constData(), levels).level;
    // bestLevel has to make the same choice from the same list, so this holds whatever the
    // variable is set to when the test runs.
    QCOMPARE(static_cast<int>(bestLevel()), static_cast<int>(capped));
    if (qgetenv(kernelcap::kVariable).isEmpty())
        QCOMPARE(static_cast<int>(bestLevel()), static_cast<int>(levels.front()));
    for (Level level : levels)
        QVERIFY(available(level));
}

// The variable's text against the processor's levels (listed here, so every row runs on any machine).
void TestBatchInverse::capFromVariable_data()
{
    QTest::addColumn<QByteArray>("value"); // null: not set
    QTest::addColumn<QVector<int>>("available");
    QTest::addColumn<int>("expected");
    QTest::addColumn<bool>("warns");
    const QVector<int> all{int(Level::Avx512), int(Level::Avx2), int(Level::Pclmul), int(Level::Portable)};
    const QVector<int> noAvx512{int(Level::Avx2), int(Level::Pclmul), int(Level::Portable)};
    const QVector<int> portableOnly{int(Level::Portable)};
    QTest::newRow("unset") << QByteArray() << all << int(Level::Avx512) << false;
    QTest::newRow("empty") << QByteArray("") << all << int(Level::Avx512) << false;
    QTest::newRow("avx2 below avx512") << QByteArray("avx2") << all << int(Level::Avx2) << false;
    QTest::newRow("case and blanks") << QByteArray(" AVX2\n") << all << int(Level::Avx2) << false;
    QTest::newRow("pclmul") << QByteArray("pclmul") << all << int(Level::Pclmul) << false;
    QTest::newRow("portable") << QByteArray("portable") << noAvx512 << int(Level::Portable) << false;
    QTest::newRow("the fastest named") << QByteArray("avx512") << all << int(Level::Avx512) << false;
    // A known level that is missing falls to the fastest one listed below it, with a warning.
    QTest::newRow("level the processor lacks") << QByteArray("avx512") << noAvx512 << int(Level::Avx2) << true;
    QTest::newRow("lacks every vector level") << QByteArray("avx2") << portableOnly << int(Level::Portable) << true;
    // A name that is not recognised imposes no cap: the fastest listed level runs, and the warning
    // tells that the text was ignored.
    QTest::newRow("unknown name") << QByteArray("avx1024") << noAvx512 << int(Level::Avx2) << true;
    QTest::newRow("a number") << QByteArray("2") << all << int(Level::Avx512) << true;
}

void TestBatchInverse::capFromVariable()
{
    QFETCH(QByteArray, value);
    // QFETCH names the variable after its column, so within this function it hides the available()
    // that levelsListed calls.
    QFETCH(QVector<int>, available);
    QFETCH(int, expected);
    QFETCH(bool, warns);
    std::vector<Level> levels;
    for (int level : available)
        levels.push_back(static_cast<Level>(level));
    // A null QByteArray still returns a pointer to an empty string from constData(), so the unset
    // case has to be turned into nullptr here to differ from the empty one.
    const kernelcap::Choice choice = kernelcap::choose(value.isNull() ? nullptr : value.constData(), levels);
    QCOMPARE(static_cast<int>(choice.level), expected);
    QCOMPARE(!choice.warning.isEmpty(), warns);
    if (warns) {
        // The message names the variable, what it was given and the level that runs instead.
        QVERIFY(choice.warning.contains(QLatin1String(kernelcap::kVariable)));
        QVERIFY(choice.warning.contains(QString::fromLatin1(value.trimmed())));
        QVERIFY(choice.warning.contains(QLatin1String(levelName(choice.level))));
    }
}

QTEST_APPLESS_MAIN(TestBatchInverse)
#include "tst_batchinverse.moc"
