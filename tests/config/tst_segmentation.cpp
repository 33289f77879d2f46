// Segmentations of the block: equal lengths, the length ranges, the random
// segmentation against its step-by-step model, the segment-count draw of
// whole-key generation and the row layout of a page.
#include "config/segmentation.h"
#include "reference_segmentation.h"
#include "seededsource.h"

#include <QtTest>

#include <numeric>

using namespace tireon::config;
using tireon::testing::iterations;
using tireon::testing::scripted;
using tireon::testing::seeded;

Q_DECLARE_METATYPE(std::vector<int>)

namespace {

// Expands runs of (value, count) into one flat list: {{36, 1}, {34, 6}} becomes 36 followed by six
// 34s, 240 bits in total.
std::vector<int> repeated(std::initializer_list<std::pair<int, int>> runs)
{
    std::vector<int> v;
    for (auto [value, count] : runs)
        v.insert(v.end(), count, value);
    return v;
}

// The test is l <= 1, not l == 1, so a zero or negative length also raises the count and fails the
// comparisons made with it.
int oneBitCount(const std::vector<int> &lengths)
{
    return static_cast<int>(std::count_if(lengths.begin(), lengths.end(), [](int l) { return l <= 1; }));
}

} // namespace

// Qt Test runs a slot once per row of the slot with the same name plus _data, and slots without
// such a partner run once. Rename both halves of a pair together.
class TestSegmentation : public QObject
{
    Q_OBJECT

private slots:
    void equalLengths_data();
    void equalLengths();
    void lengthRange_data();
    void lengthRange();
    void randomInvariants_data();
    void randomInvariants();
    void randomMatchesStepByStepModel();
    void fillUpWhenEveryFirstDrawIsTiny_data();
    void fillUpWhenEveryFirstDrawIsTiny();
    void segmentCountDraw_data();
    void segmentCountDraw();
    void segmentCountShares();
    void pageRows_data();
    void pageRows();
};

// The expected lists follow from integer division: 240 / 7 is 34, seven of those cover 238 bits,
// and the first segment takes the 2 left over to become 36. For 121 the quotient is 1 and the
// remainder 119, so the first segment reaches 120.
void TestSegmentation::equalLengths_data()
{
    QTest::addColumn<int>("k");
    QTest::addColumn<std::vector<int>>("expected");
    QTest::newRow("one segment covers the block") << 1 << std::vector<int>{240};
    QTest::newRow("two halves") << 2 << std::vector<int>{120, 120};
    QTest::newRow("seven: first takes the remainder") << 7 << repeated({{36, 1}, {34, 6}});
    QTest::newRow("nine") << 9 << repeated({{32, 1}, {26, 8}});
    QTest::newRow("121: first takes 120") << 121 << repeated({{120, 1}, {1, 120}});
    QTest::newRow("240 one-bit segments") << 240 << repeated({{1, 240}});
}

void TestSegmentation::equalLengths()
{
    QFETCH(int, k);
    QFETCH(std::vector<int>, expected);
    // The qualified name is needed because the slot of the same name hides the namespace function
    // inside this class.
    const std::vector<int> lengths = tireon::config::equalLengths(k);
    QCOMPARE(lengths, expected);
    const LengthRange range = tireon::config::lengthRange(k);
    for (int l : lengths)
        QVERIFY(l >= range.min && l <= range.max);
}

// When every segment has at least 1 bit, the longest can take 240 - (k - 1) bits: 239 for two
// segments, 120 for 121. A single segment has to cover the block, so its minimum is 240 as well.
void TestSegmentation::lengthRange_data()
{
    QTest::addColumn<int>("k");
    QTest::addColumn<int>("min");
    QTest::addColumn<int>("max");
    QTest::newRow("single segment fixed at 240") << 1 << 240 << 240;
    QTest::newRow("two") << 2 << 1 << 239;
    QTest::newRow("121") << 121 << 1 << 120;
    QTest::newRow("240 fixed at 1") << 240 << 1 << 1;
}

void TestSegmentation::lengthRange()
{
    QFETCH(int, k);
    QFETCH(int, min);
    QFETCH(int, max);
    const LengthRange range = tireon::config::lengthRange(k);
    QCOMPARE(range.min, min);
    QCOMPARE(range.max, max);
}

void TestSegmentation::randomInvariants_data()
{
    QTest::addColumn<int>("k");
    for (int k : {1, 2, 3, 5, 19, 40, 80, 119, 120, 121, 122, 150, 200, 239, 240})
        QTest::addRow("k=%d", k) << k;
}

void TestSegmentation::randomInvariants()
{
    QFETCH(int, k);
    const int runs = iterations(40);
    const tireon::RandomSource random = seeded(0x5e9 + quint64(k));
    const LengthRange range = tireon::config::lengthRange(k);
    // If o segments have 1 bit and the rest at least 2, then o + 2 * (k - o) <= 240, so o is at
    // least 2k - 240. For k = 150 that is 60, and the other 90 segments must then be exactly 2
    // bits long.
    const int allowedOneBit = k <= 120 ? 0 : 2 * k - 240;
    for (int run = 0; run < runs; ++run) {
        const std::vector<int> lengths = randomSegmentation(k, random);
        QCOMPARE(int(lengths.size()), k);
        QCOMPARE(std::accumulate(lengths.begin(), lengths.end(), 0), 240);
        for (int l : lengths)
            QVERIFY2(l >= range.min && l <= range.max, qPrintable(QString::number(l)));
        // 2k - 240 one-bit segments are forced when k > 120; no more remain.
        QCOMPARE(oneBitCount(lengths), allowedOneBit);
    }
}

void TestSegmentation::randomMatchesStepByStepModel()
{
    const int runs = iterations(20);
    for (int k : {2, 4, 17, 60, 120, 121, 180, 239}) {
        for (int run = 0; run < runs; ++run) {
            const quint64 seed = quint64(k) * 1000 + quint64(run);
            // Each side gets its own source built from the same seed. Sharing one source would
            // feed the second call later draws, and the results would no longer be comparable.
            QCOMPARE(randomSegmentation(k, seeded(seed)), reference::randomSegmentation(k, seeded(seed)));
        }
    }
}

// No k exceeds 120, because above that some 1-bit segments are unavoidable. At 120 only one result
// can pass: every segment 2 bits long.
void TestSegmentation::fillUpWhenEveryFirstDrawIsTiny_data()
{
    QTest::addColumn<int>("k");
    QTest::addColumn<quint64>("firstDraw");
    QTest::newRow("two segments, draws 0") << 2 << quint64(0);
    QTest::newRow("two segments, draws 240 (0 mod 240)") << 2 << quint64(240);
    QTest::newRow("five segments, draws 1") << 5 << quint64(1);
    QTest::newRow("120 segments, draws 0") << 120 << quint64(0);
}

// Every first length is 1, so no segment qualifies for growth under the plain
// rule; the generation still ends with 240 bits and no 1-bit segment.
void TestSegmentation::fillUpWhenEveryFirstDrawIsTiny()
{
    QFETCH(int, k);
    QFETCH(quint64, firstDraw);
    // Parentheses select the count-and-value constructor, giving k copies of the draw; braces
    // would build a list of two elements.
    const std::deque<std::uint64_t> draws(static_cast<std::size_t>(k), firstDraw);
    const std::vector<int> lengths = randomSegmentation(k, scripted(draws, 7));
    QCOMPARE(std::accumulate(lengths.begin(), lengths.end(), 0), 240);
    QCOMPARE(oneBitCount(lengths), 0);
    QCOMPARE(lengths, reference::randomSegmentation(k, scripted(draws, 7)));
}

// The first draw modulo 100, plus one, is the share: up to 70 picks a count from 1 to 19, up to 95
// one from 20 to 39, the rest one from 40 to 80. The second draw, modulo the width of that range,
// is added to its start. So 169 and 19 give share 70, offset 0 and count 1.
void TestSegmentation::segmentCountDraw_data()
{
    QTest::addColumn<quint64>("shareDraw");
    QTest::addColumn<quint64>("countDraw");
    QTest::addColumn<int>("expected");
    QTest::newRow("share 1, small range start") << quint64(0) << quint64(0) << 1;
    QTest::newRow("share 70 still small") << quint64(69) << quint64(18) << 19;
    QTest::newRow("small range wraps modulo 19") << quint64(169) << quint64(19) << 1;
    QTest::newRow("share 71 is medium") << quint64(70) << quint64(0) << 20;
    QTest::newRow("share 95 still medium") << quint64(94) << quint64(19) << 39;
    QTest::newRow("share 96 is large") << quint64(95) << quint64(40) << 80;
    QTest::newRow("large range wraps modulo 41") << quint64(99) << quint64(41) << 40;
}

void TestSegmentation::segmentCountDraw()
{
    QFETCH(quint64, shareDraw);
    QFETCH(quint64, countDraw);
    QFETCH(int, expected);
    QCOMPARE(drawSegmentCount(GenerationParameters{}, scripted({shareDraw, countDraw})), expected);
}

void TestSegmentation::segmentCountShares()
{
    const int runs = iterations(20) * 500;
    const tireon::RandomSource random = seeded(99);
    // The small range holds just 3, since the medium one starts at 4, and limit is exclusive, so
    // 241 lets 240 come up. Shares of 50 and 50 leave nothing for the medium range, so no count
    // from 4 to 199 may appear.
    GenerationParameters p;
    p.smallMin = 3;
    p.mediumMin = 4;
    p.largeMin = 200;
    p.limit = 241;
    p.smallShare = 50;
    p.largeShare = 50;
    int small = 0;
    int large = 0;
    for (int i = 0; i < runs; ++i) {
        const int c = drawSegmentCount(p, random);
        QVERIFY(c == 3 || (c >= 200 && c <= 240));
        (c == 3 ? small : large) += 1;
    }
    QVERIFY(qAbs(small - large) < runs / 10);
}

// A row holds eight segments, so lastRow is (k - 1) / 8. Each row after the first adds 27 to the
// height, up to 162: 57 segments need eight rows, but 7 * 27 = 189 is capped.
void TestSegmentation::pageRows_data()
{
    QTest::addColumn<int>("k");
    QTest::addColumn<int>("lastRow");
    QTest::addColumn<int>("extraHeight");
    QTest::newRow("one segment") << 1 << 0 << 0;
    QTest::newRow("a full row of 8") << 8 << 0 << 0;
    QTest::newRow("9 needs two rows") << 9 << 1 << 27;
    QTest::newRow("56 fills seven rows") << 56 << 6 << 162;
    QTest::newRow("57: eight rows, height capped") << 57 << 7 << 162;
    QTest::newRow("240: thirty rows") << 240 << 29 << 162;
}

void TestSegmentation::pageRows()
{
    QFETCH(int, k);
    QFETCH(int, lastRow);
    QFETCH(int, extraHeight);
    const PageRows rows = tireon::config::pageRows(k);
    QCOMPARE(rows.lastRow, lastRow);
    QCOMPARE(rows.extraHeight, extraHeight);
    std::vector<int> perRow(30, 0);
    for (int j = 0; j < k; ++j)
        ++perRow[rows.rowOf(j)];
    // Comparing the two conditions checks both directions: rows up to lastRow must hold something,
    // and rows after it must be empty.
    for (int r = 0; r < 30; ++r)
        QVERIFY(perRow[r] <= 8 && (r <= lastRow) == (perRow[r] > 0));
}

QTEST_APPLESS_MAIN(TestSegmentation)
#include "tst_segmentation.moc"
