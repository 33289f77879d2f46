// The two ways of drawing large pictures by region, against drawing each
// point at once.
#include "criteria/regionbuckets.h"
#include "criteria/scatterpicture.h"
#include "criteria/splitdrawer.h"

#include <QRandomGenerator>
#include <QtTest>

#include <vector>

using namespace tireon::criteria;
using namespace tireon::criteria::detail;

namespace {

using Bitmap = std::vector<quint64>;

// Packs one bit per pixel into 64-bit words, lowest bit first: index 70 goes to word 70 >> 6 = 1,
// bit 70 & 63 = 6. A repeated index sets the same bit again, so duplicates change nothing.
Bitmap plainDrawing(const std::vector<quint32> &indices, int log2Side)
{
    Bitmap bits((std::size_t(1) << (2 * log2Side)) / 64, 0);
    for (quint32 index : indices)
        bits[index >> 6] |= quint64(1) << (index & 63);
    return bits;
}

} // namespace

class TestRegionDrawing : public QObject
{
    Q_OBJECT
private slots:
    void drawsWhatPlainDrawingDraws_data();
    void drawsWhatPlainDrawingDraws();
};

void TestRegionDrawing::drawsWhatPlainDrawingDraws_data()
{
    QTest::addColumn<int>("log2Side");
    QTest::addColumn<int>("points");
    QTest::addColumn<QString>("spread");

    QTest::newRow("k = 12, many full blocks") << 12 << 3000000 << "uniform";
    QTest::newRow("k = 12, few points: partly filled blocks only") << 12 << 500 << "uniform";
    QTest::newRow("k = 13, all in the first region") << 13 << 400000 << "first";
    QTest::newRow("k = 13, all in the last region") << 13 << 400000 << "last";
    QTest::newRow("k = 14, around the helper's first region") << 14 << 700000 << "border";
    QTest::newRow("k = 12, no points") << 12 << 0 << "uniform";
}

void TestRegionDrawing::drawsWhatPlainDrawingDraws()
{
    QFETCH(int, log2Side);
    QFETCH(int, points);
    QFETCH(QString, spread);

    const quint32 pixels = quint32(1) << (2 * log2Side);
    const quint32 regions = pixels >> RegionBuckets::kRegionBits;
    const quint32 regionPixels = quint32(1) << RegionBuckets::kRegionBits;
    // The division by 8 comes before the last multiplication, so border is the first pixel of a
    // region. The "border" points then spread over that region and the one below it.
    const quint32 border = regions * 3 / 8 * regionPixels;
    // The seed depends on the row's numbers alone, so a failure can be repeated. The "first" and
    // "last" rows share a seed, which makes their points mirror images of each other.
    QRandomGenerator rng{quint32(log2Side * 7919 + points)};
    std::vector<quint32> indices(static_cast<std::size_t>(points));
    for (quint32 &index : indices) {
        if (spread == "first")
            index = rng.bounded(regionPixels);
        else if (spread == "last")
            index = pixels - 1 - rng.bounded(regionPixels);
        else if (spread == "border")
            index = border - regionPixels + rng.bounded(2 * regionPixels);
        else
            index = rng.bounded(pixels);
    }
    const Bitmap expected = plainDrawing(indices, log2Side);

    Bitmap one(expected.size(), 0);
    // The comparison waits for drawAll, because added points may be held in the buckets until
    // then.
    RegionBuckets buckets(one.data(), 0, regions);
    buckets.addAll(indices.data(), indices.size());
    buckets.drawAll();
    QVERIFY(one == expected);

    // Two instances sharing one bitmap, each with its own range of regions.
    Bitmap halves(expected.size(), 0);
    // Both instances get the address of the whole bitmap, not of their own half. The loop below
    // hands a point to the instance whose range holds its region, index >> kRegionBits.
    RegionBuckets low(halves.data(), 0, regions / 2);
    RegionBuckets high(halves.data(), regions / 2, regions - regions / 2);
    for (quint32 index : indices)
        (index >> RegionBuckets::kRegionBits < regions / 2 ? low : high).add(index);
    low.drawAll();
    high.drawAll();
    QVERIFY(halves == expected);

    Bitmap split(expected.size(), 0);
    {
        // The comparison stands inside the block, before the destructor runs, so drawAll itself
        // must have finished the picture.
        SplitDrawer drawer(split.data(), regions);
        for (quint32 index : indices)
            drawer.stage(index);
        drawer.drawAll();
        QVERIFY(split == expected);
    }

    // Destroyed with work staged and handed over but not drawn: it must stop
    // cleanly (an aborted file test), whatever it leaves in the bitmap.
    Bitmap abandoned(expected.size(), 0);
    {
        // The bitmap is declared outside the block so that it outlives the drawer, which may still
        // have work in hand when it is destroyed.
        SplitDrawer drawer(abandoned.data(), regions);
        for (quint32 index : indices)
            drawer.stage(index);
    }
}

QTEST_GUILESS_MAIN(TestRegionDrawing)
#include "tst_regiondrawing.moc"
