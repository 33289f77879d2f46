/*
 * Checks the scatter criterion on digit texts: its geometry, the picture it draws, its labels and
 * progress steps, and the scaling and export of the picture. Expected values come from literal
 * tables or from the reference namespace, which compareWithReference sets against a ScatterResult
 * field by field. Recorder turns the progress callbacks into one list of strings, so their order
 * is checked along with their values. The picture helpers read a ScatterPicture through isBlack or
 * writeArgb32 and do not depend on how it stores its pixels.
 */
#include "criteria/scatter.h"

#include "referencecriteria.h"
#include "testinputs.h"

#include <QPoint>
#include <QtTest>

#include <cstring>

using namespace tireon::criteria;

namespace {

// The callbacks capture this, so a copied Recorder would go on writing to the events of the one it
// was copied from. Keep it in place and pass the address of its hooks.
struct Recorder
{
    QStringList events;
    ProgressHooks hooks{[this] { events << "started"; }, [this](int v) { events << QString::number(v); },
                        [this] { events << "finished"; }};
};

std::vector<quint32> argbPixels(const ScatterPicture &picture)
{
    std::vector<quint32> pixels(std::size_t(picture.side()) * std::size_t(picture.side()));
    picture.writeArgb32(reinterpret_cast<uchar *>(pixels.data()), qsizetype(picture.side()) * 4);
    return pixels;
}

// Goes row by row, so the expected points in a table must be ordered by y first and then by x, as
// in {1, 0}, {0, 1}.
QVector<QPoint> blackPixels(const ScatterPicture &picture)
{
    QVector<QPoint> points;
    for (int y = 0; y < picture.side(); ++y)
        for (int x = 0; x < picture.side(); ++x)
            if (picture.isBlack(x, y))
                points << QPoint(x, y);
    return points;
}

// A failed QCOMPARE returns from this helper, not from the test that called it, so a caller that
// goes on afterwards has to ask QTest::currentTestFailed(). When both sides agree that nothing was
// drawn, the remaining fields are not compared.
void compareWithReference(const QString &text, const ScatterResult &r)
{
    const reference::Scatter expected = reference::scatter(text);
    QCOMPARE(r.done, expected.done);
    if (!expected.done)
        return;
    QCOMPARE(r.geometry.k, expected.k);
    QCOMPARE(r.geometry.side, expected.side);
    QCOMPARE(r.geometry.pixels, expected.pixels);
    QCOMPARE(r.geometry.words, expected.words);
    QCOMPARE(r.geometry.surplus, expected.surplus);
    QCOMPARE(r.white, expected.white);
    QCOMPARE(r.black, expected.black);
    QCOMPARE(r.measure, expected.measure);
    QCOMPARE(r.labelHtml(), expected.label);
    QVERIFY(argbPixels(r.picture) == expected.image);
}

// Each picture pixel black when any pixel of its cell is, computed pixel by pixel.
ScatterPicture downscaledByCells(const ScatterPicture &picture, int outSide)
{
    int outLog = 0;
    // Finds the exponent of a side that is a power of two: 512 gives 9. With a side of 4096 the
    // cells below are then 8 pixels wide.
    while ((1 << outLog) < outSide)
        ++outLog;
    ScatterPicture out(outLog);
    const int cell = picture.side() / outSide;
    for (int y = 0; y < picture.side(); ++y)
        for (int x = 0; x < picture.side(); ++x)
            if (picture.isBlack(x, y))
                out.setBlack(quint32(x / cell), quint32(y / cell));
    return out;
}

} // namespace

class TestScatter : public QObject
{
    Q_OBJECT
private slots:
    void geometry_data();
    void geometry();
    void smallPictures_data();
    void smallPictures();
    void tooShortTextsChangeNothing();
    void matchesReferenceOnRandomTexts();
    void progressSteps_data();
    void progressSteps();
    void downscaleKeepsEveryBlackCell_data();
    void downscaleKeepsEveryBlackCell();
    void argbRowsRespectTheLineLength();
};

// The rows follow one rule: k is the smallest width for which round(n / k) words fit into 4^k
// pixels, and the surplus is the pixels left over. For n = 33, k = 2 would give round(16.5) = 17
// words for 16 pixels, so k becomes 3, with 11 words and 64 - 11 = 53 pixels over.
void TestScatter::geometry_data()
{
    QTest::addColumn<qint64>("n");
    QTest::addColumn<int>("k"); // 0: criterion 2 is not done
    QTest::addColumn<qint64>("side");
    QTest::addColumn<qint64>("words");
    QTest::addColumn<qint64>("surplus");

    QTest::newRow("empty") << qint64(0) << 0 << qint64(0) << qint64(0) << qint64(0);
    QTest::newRow("one character") << qint64(1) << 0 << qint64(0) << qint64(0) << qint64(0);
    QTest::newRow("2") << qint64(2) << 1 << qint64(2) << qint64(2) << qint64(2);
    QTest::newRow("4 fills k=1") << qint64(4) << 1 << qint64(2) << qint64(4) << qint64(0);
    QTest::newRow("5: round(2.5) = 3") << qint64(5) << 2 << qint64(4) << qint64(3) << qint64(13);
    QTest::newRow("32 fills k=2") << qint64(32) << 2 << qint64(4) << qint64(16) << qint64(0);
    QTest::newRow("33") << qint64(33) << 3 << qint64(8) << qint64(11) << qint64(53);
    QTest::newRow("96, a 12-byte file") << qint64(96) << 3 << qint64(8) << qint64(32) << qint64(32);
    QTest::newRow("240") << qint64(240) << 4 << qint64(16) << qint64(60) << qint64(196);
    QTest::newRow("960") << qint64(960) << 4 << qint64(16) << qint64(240) << qint64(16);
    QTest::newRow("1025 fills k=4") << qint64(1025) << 4 << qint64(16) << qint64(256) << qint64(0);
    QTest::newRow("1026: round(256.5) = 257") << qint64(1026) << 5 << qint64(32) << qint64(205) << qint64(819);
    QTest::newRow("5040") << qint64(5040) << 5 << qint64(32) << qint64(1008) << qint64(16);
    QTest::newRow("24480") << qint64(24480) << 6 << qint64(64) << qint64(4080) << qint64(16);
    QTest::newRow("1 MiB file") << qint64(8388608) << 10 << qint64(1024) << qint64(838861) << qint64(209715);
    QTest::newRow("100 MiB file") << qint64(838860800) << 13 << qint64(8192) << qint64(64527754) << qint64(2581110);
    QTest::newRow("1 GiB file") << qint64(8589934592) << 15 << qint64(32768) << qint64(572662306) << qint64(501079518);
    // 16106127367 / 15 is about 1073741824.47 and rounds to 2^30, exactly the pixels of a 32768 x
    // 32768 picture. One bit more makes it .53, which rounds up to one word too many, and no
    // larger k is expected to take over.
    QTest::newRow("longest input with a picture")
        << qint64(16106127367) << 15 << qint64(32768) << qint64(1073741824) << qint64(0);
    QTest::newRow("one bit more: no k") << qint64(16106127368) << 0 << qint64(0) << qint64(0) << qint64(0);
}

void TestScatter::geometry()
{
    QFETCH(qint64, n);
    QFETCH(int, k);
    QFETCH(qint64, side);
    QFETCH(qint64, words);
    QFETCH(qint64, surplus);

    const auto g = scatterGeometry(n);
    // A k of 0 in the table means that no geometry is returned, so the test has to leave before g
    // is dereferenced.
    QCOMPARE(bool(g), k != 0);
    if (!g)
        return;
    QCOMPARE(g->k, k);
    QCOMPARE(g->side, side);
    QCOMPARE(g->pixels, side * side);
    QCOMPARE(g->words, words);
    QCOMPARE(g->surplus, surplus);
}

void TestScatter::smallPictures_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("k");
    QTest::addColumn<qint64>("surplus");
    QTest::addColumn<QVector<QPoint>>("black");
    QTest::addColumn<QString>("percent");

    QTest::newRow("01 x 480: every word 0101")
        << testinputs::repeated("01", 480) << 4 << qint64(16) << QVector<QPoint>{{5, 5}} << "0.42";
    QTest::newRow("960 zeros") << QString(960, '0') << 4 << qint64(16) << QVector<QPoint>{{0, 0}} << "0.42";
    QTest::newRow("n = 2: the second point wraps")
        << "10" << 1 << qint64(2) << QVector<QPoint>{{1, 0}, {0, 1}} << "100.00";
    QTest::newRow("letters are worth 0") << "ab" << 1 << qint64(2) << QVector<QPoint>{{0, 0}} << "50.00";
    // The words are 3, 1, 0, 0, 0 and give the points (3, 1), (1, 0), (0, 0), (0, 0) and (0, 3).
    // Four different pixels for five words make 80.00 percent.
    QTest::newRow("n a multiple of k: last y is the first word")
        << "1101000000" << 2 << qint64(11) << QVector<QPoint>{{0, 0}, {1, 0}, {3, 1}, {0, 3}} << "80.00";
    // Eleven digits give round(5.5) = 6 words. The point at position 10 takes x from digits 10 and
    // 0, both 1, and y from digits 1 and 2, which are 1 and 0, so it lands on (3, 2). Five pixels
    // for six words make 83.33 percent.
    QTest::newRow("n not a multiple of k: words read across the end")
        << "11010000001" << 2 << qint64(10) << QVector<QPoint>{{0, 0}, {1, 0}, {3, 1}, {3, 2}, {0, 3}} << "83.33";
    QTest::newRow("a 2 is worth 2 in its word")
        << "0200000000" << 2 << qint64(11) << QVector<QPoint>{{0, 0}, {2, 0}, {0, 2}} << "60.00";
    // The word 90 is worth 9 * 2 + 0 = 18, beyond a side of 4, both as x of the first point and as
    // y of the last. Those two points are not drawn, but their words still count: 1 / 5 is 20.00
    // percent.
    QTest::newRow("a 9 throws its points out of the picture")
        << "9000000000" << 2 << qint64(11) << QVector<QPoint>{{0, 0}} << "20.00";
}

void TestScatter::smallPictures()
{
    QFETCH(QString, text);
    QFETCH(int, k);
    QFETCH(qint64, surplus);
    QFETCH(QVector<QPoint>, black);
    QFETCH(QString, percent);

    const ScatterResult r = judgeScatter(text);
    QVERIFY(r.done);
    QCOMPARE(r.geometry.k, k);
    QCOMPARE(r.geometry.surplus, surplus);
    QCOMPARE(blackPixels(r.picture), black);
    QCOMPARE(r.black, qint64(black.size()));
    QCOMPARE(r.white, r.geometry.pixels - r.black);
    QCOMPARE(r.labelHtml(), "<html><head/><body><p align='center'>" + percent + "%</p></body></html>");
    QCOMPARE(r.widthItem(), "XY: " + QString::number(k));
    QCOMPARE(r.surplusItem(), QStringLiteral("Лишние: ") + QString::number(surplus));
    compareWithReference(text, r);
}

void TestScatter::tooShortTextsChangeNothing()
{
    for (const QString &text : {QString(), QStringLiteral("1")}) {
        Recorder recorder;
        const ScatterResult r = judgeScatter(text, &recorder.hooks);
        QVERIFY(!r.done);
        QVERIFY(r.picture.isEmpty());
        QVERIFY2(recorder.events.isEmpty(), "no progress dialog when nothing is drawn");
    }
}

// Digit texts are tried besides bit texts because values above 1 can push a word past the side of
// the picture. The fixed lengths straddle the changes of k: 193 / 3 rounds to 64 words and still
// fits k = 3, while 194 / 3 rounds to 65 and needs k = 4.
void TestScatter::matchesReferenceOnRandomTexts()
{
    QRandomGenerator rng(7040);
    QVector<int> lengths;
    for (int n = 0; n <= 70; ++n)
        lengths << n;
    // Around the lengths where k changes.
    lengths << 192 << 193 << 194 << 1024 << 1025 << 1026 << 5121 << 5122 << 5123 << 24577 << 24578 << 24579 << 114691
            << 114692;
    const int rounds = testinputs::iterations(120);
    for (int i = 0; i < rounds; ++i)
        lengths << int(rng.bounded(40000));

    for (int n : lengths) {
        const QString bits = testinputs::randomBits(rng, n);
        const QString digits = testinputs::randomDigitText(rng, n);
        for (const QString &text : {bits, digits}) {
            compareWithReference(text, judgeScatter(text));
            if (QTest::currentTestFailed())
                qWarning() << "length" << n << "text starts" << text.left(40);
            QVERIFY(!QTest::currentTestFailed());
        }
    }
}

void TestScatter::progressSteps_data()
{
    QTest::addColumn<int>("n");
    QTest::addColumn<bool>("digits");
    QTest::newRow("2") << 2 << false;
    QTest::newRow("5") << 5 << false;
    QTest::newRow("33") << 33 << false;
    QTest::newRow("96 bits of a 12-byte file") << 96 << false;
    QTest::newRow("96 with digits above 1") << 96 << true;
    QTest::newRow("1000: step 2") << 1000 << false;
    QTest::newRow("24480: step 40, every 20th point") << 24480 << false;
    QTest::newRow("100003: step 250, k = 7") << 100003 << false;
    QTest::newRow("100003 with digits") << 100003 << true;
}

// The expected list is "started", the numbers from 1 up to the step count, then "finished". The
// reference count takes n and k but not the text, so digits above 1 must not change the steps even
// when their points fall outside the picture.
void TestScatter::progressSteps()
{
    QFETCH(int, n);
    QFETCH(bool, digits);
    // The braces matter: with parentheses this line would declare a function taking a quint32
    // named n.
    QRandomGenerator rng{quint32(n)};
    const QString text = digits ? testinputs::randomDigitText(rng, n) : testinputs::randomBits(rng, n);

    Recorder recorder;
    const ScatterResult withHooks = judgeScatter(text, &recorder.hooks);
    const int steps = reference::scatterSteps(n, withHooks.geometry.k);
    QStringList expected{"started"};
    for (int v = 1; v <= steps; ++v)
        expected << QString::number(v);
    expected << "finished";
    QCOMPARE(recorder.events, expected);

    // The second run has no hooks, which shows that reporting progress leaves the drawing
    // unchanged.
    const ScatterResult plain = judgeScatter(text);
    QCOMPARE(withHooks.black, plain.black);
    QVERIFY(withHooks.picture == plain.picture);
    if (n == 96)
        QCOMPARE(steps, 31); // k = 3: the points at p = 0, 3, ..., 90 need no wrap-round
}

// outSide is the largest power of two not above maxSide, so 1000 gives 512. A picture that already
// fits keeps its size.
void TestScatter::downscaleKeepsEveryBlackCell_data()
{
    QTest::addColumn<int>("log2Side");
    QTest::addColumn<int>("points");
    QTest::addColumn<int>("maxSide");
    QTest::addColumn<int>("outSide");

    QTest::newRow("fits: unchanged") << 6 << 300 << 64 << 64;
    QTest::newRow("8 to 2, pixel by pixel") << 3 << 5 << 2 << 2;
    QTest::newRow("32 to 4") << 5 << 40 << 4 << 4;
    QTest::newRow("64 to 8: cells of 8 within a word") << 6 << 100 << 8 << 8;
    QTest::newRow("256 to 2: cells wider than a word") << 8 << 3 << 2 << 2;
    QTest::newRow("256 to 64: dense") << 8 << 40000 << 64 << 64;
    QTest::newRow("4096 to 1000: largest power of two below") << 12 << 20000 << 1000 << 512;
    QTest::newRow("4096 to 32, sparse") << 12 << 50 << 32 << 32;
    QTest::newRow("to a single pixel") << 7 << 1 << 1 << 1;
    QTest::newRow("white stays white") << 10 << 0 << 16 << 16;
}

void TestScatter::downscaleKeepsEveryBlackCell()
{
    QFETCH(int, log2Side);
    QFETCH(int, points);
    QFETCH(int, maxSide);
    QFETCH(int, outSide);

    QRandomGenerator rng(uint(log2Side * 1000 + points));
    ScatterPicture picture(log2Side);
    for (int i = 0; i < points; ++i)
        picture.setBlack(rng.bounded(quint32(picture.side())), rng.bounded(quint32(picture.side())));

    const ScatterPicture small = picture.downscaled(maxSide);
    QCOMPARE(small.side(), outSide);
    QVERIFY(small == downscaledByCells(picture, outSide));
    // Random points may coincide, so the number of black pixels is not known in advance. What must
    // hold is that black pixels do not vanish in scaling and that a white picture stays white.
    QCOMPARE(small.blackCount() > 0, points > 0);
}

// This text gives k = 2 and a side of 4, so a row has 16 bytes of pixels and 12 of padding, 28 in
// total. The padding is filled with 0xAB beforehand and must come back untouched. Black is written
// as opaque black, white as 0, which is fully transparent.
void TestScatter::argbRowsRespectTheLineLength()
{
    const ScatterResult r = judgeScatter(QStringLiteral("11010000001"));
    const int side = r.picture.side();
    const int bytesPerLine = side * 4 + 12;
    std::vector<uchar> bits(std::size_t(bytesPerLine * side), 0xAB);
    r.picture.writeArgb32(bits.data(), bytesPerLine);
    for (int y = 0; y < side; ++y) {
        const uchar *line = bits.data() + y * bytesPerLine;
        for (int x = 0; x < side; ++x) {
            quint32 pixel;
            // Copied out because the buffer is an array of bytes, and reading it through a quint32
            // pointer would break the aliasing rules.
            std::memcpy(&pixel, line + 4 * x, 4);
            QCOMPARE(pixel, r.picture.isBlack(x, y) ? 0xFF000000u : 0u);
        }
        for (int b = side * 4; b < bytesPerLine; ++b)
            QCOMPARE(line[b], uchar(0xAB));
    }
}

QTEST_GUILESS_MAIN(TestScatter)
#include "tst_scatter.moc"
