/*
 * Checks that judging packed bytes gives the same figures and picture as judging their bits as
 * text, and how judging a device in chunks reports progress, stops and fails. Bytes take one of
 * two paths: pieces go to PackedJudge::feed, with finishScatter called after the last one, or a
 * device or file goes to judgeDevice or judgeFile. judgeBytes wraps the device path in a QBuffer
 * and records the percentages sent. compareWithText checks results against the text computation
 * and, on request, the reference, while plainPicture serves inputs too long for text. Several
 * expected values rest on a chunk of 100080 bytes.
 */
#include "criteria/streamjudge.h"

#include "referencecriteria.h"
#include "testinputs.h"

#include <QBuffer>
#include <QTemporaryFile>
#include <QtTest>

#include <cstring>

using namespace tireon::criteria;

namespace {

// A device that delivers its data and then fails: a disk error part way.
class FailDevice : public QIODevice
{
public:
    FailDevice(const QByteArray &data, qint64 failAfter) : m_data(data), m_failAfter(failAfter) {}
    // Reports the full length, so the size gives no hint that reading will break off earlier.
    qint64 size() const override { return m_data.size(); }

protected:
    qint64 readData(char *into, qint64 max) override
    {
        const qint64 at = pos();
        // A read that starts before m_failAfter is cut short there, and the next one gets -1. With
        // 150000 good bytes and chunks of 100080, the first chunk arrives whole and the second
        // breaks off after 49920 bytes.
        if (at >= m_failAfter)
            return -1;
        const qint64 count = std::min({max, m_failAfter - at, qint64(m_data.size()) - at});
        std::memcpy(into, m_data.constData() + at, std::size_t(count));
        return count;
    }
    // QIODevice declares writeData pure virtual, so it has to be defined even for a device that is
    // just read.
    qint64 writeData(const char *, qint64) override { return -1; }

private:
    QByteArray m_data;
    qint64 m_failAfter;
};

// Sequential: no size known up front.
class PipeDevice : public QBuffer
{
public:
    // The data could still be read as from a plain QBuffer. This flag is the one difference, so a
    // ReadError in the test must come from it.
    bool isSequential() const override { return true; }
};

struct Run
{
    StreamVerdict verdict;
    QList<int> percents;
};

// The options are taken by value because the callback is replaced by one that records the
// percentage and then calls the original. That original is copied out first, since the assignment
// overwrites it.
Run judgeBytes(const QByteArray &bytes, StreamOptions options = {})
{
    Run run;
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    auto userCallback = options.percentChanged;
    options.percentChanged = [&run, userCallback](int percent) {
        run.percents << percent;
        if (userCallback)
            userCallback(percent);
    };
    run.verdict = judgeDevice(buffer, options);
    return run;
}

// Every figure of the packed computation against the text computation and the reference.
void compareWithText(const QByteArray &bytes, const BalanceResult &balance, const ScatterResult &scatter,
                     bool withReference)
{
    // The text takes one QChar per bit, sixteen times the memory of the bytes, so this helper
    // suits inputs of moderate length.
    const QString text = reference::bitText(bytes);
    const BalanceResult textBalance = judgeBalance(text);
    QCOMPARE(balance.n, textBalance.n);
    QCOMPARE(balance.zeros, textBalance.zeros);
    QCOMPARE(balance.ones, textBalance.ones);
    QCOMPARE(balance.holds, textBalance.holds);
    QCOMPARE(balance.zerosItem(), textBalance.zerosItem());
    QCOMPARE(balance.onesItem(), textBalance.onesItem());
    QCOMPARE(balance.labelHtml(), textBalance.labelHtml());

    const ScatterResult textScatter = judgeScatter(text);
    QCOMPARE(scatter.done, textScatter.done);
    QCOMPARE(scatter.geometry.k, textScatter.geometry.k);
    QCOMPARE(scatter.geometry.surplus, textScatter.geometry.surplus);
    QCOMPARE(scatter.black, textScatter.black);
    QCOMPARE(scatter.white, textScatter.white);
    QCOMPARE(scatter.labelHtml(), textScatter.labelHtml());
    QCOMPARE(scatter.widthItem(), textScatter.widthItem());
    QCOMPARE(scatter.surplusItem(), textScatter.surplusItem());
    QVERIFY(scatter.picture == textScatter.picture);

    if (!withReference)
        return;
    const reference::Balance refBalance = reference::balance(text);
    QCOMPARE(balance.ones, refBalance.ones);
    QCOMPARE(balance.zerosItem(), refBalance.zerosItem);
    const reference::Scatter refScatter = reference::scatter(text);
    QCOMPARE(scatter.done, refScatter.done);
    QCOMPARE(scatter.black, refScatter.black);
    // When the reference has drawn nothing, the label is compared with itself, so this line tests
    // just the drawn case.
    QCOMPARE(scatter.labelHtml(), refScatter.done ? refScatter.label : scatter.labelHtml());
    // Pixel i lies in column i % side and row i / side. With an empty image the loop body does not
    // run, so the division by side is not reached either.
    for (qint64 i = 0; i < qint64(refScatter.image.size()); ++i)
        QCOMPARE(scatter.picture.isBlack(int(i % refScatter.side), int(i / refScatter.side)),
                 refScatter.image[std::size_t(i)] != 0);
}

// Criterion 2 drawn bit by bit from the bytes, for inputs too long to turn
// into text: word j is read from bits jk .. jk + k - 1, positions modulo n.
ScatterPicture plainPicture(const QByteArray &bytes, int k)
{
    const qint64 n = qint64(bytes.size()) * 8;
    // Bit 0 is the top bit of byte 0, the same order as in the text. The bytes must not be empty,
    // because positions are taken modulo n.
    auto bit = [&bytes, n](qint64 i) {
        i %= n;
        return (uchar(bytes[int(i / 8)]) >> (7 - i % 8)) & 1;
    };
    auto word = [&bit, k](qint64 p) {
        quint32 w = 0;
        for (int t = 0; t < k; ++t)
            w = w * 2 + bit(p + t);
        return w;
    };
    ScatterPicture picture(k);
    // The last step may read across the end. For 5767169 bytes and k = 12, n is 46137352 and the
    // last p is 46137348: x takes the final 4 bits and then bits 0 to 7, and y starts at bit 8.
    for (qint64 p = 0; p < n; p += k)
        picture.setBlack(word(p), word(p + k));
    return picture;
}

} // namespace

class TestStreamJudge : public QObject
{
    Q_OBJECT
private slots:
    void packedEqualsTextOnRandomBytes();
    void deviceEqualsTextOnRandomBytes();
    void largePicturesEqualPlainDrawing_data();
    void largePicturesEqualPlainDrawing();
    void percentRisesPerChunk_data();
    void percentRisesPerChunk();
    void abortStopsAfterTheChunk();
    void failures_data();
    void failures();
    void emptyFile();
    void twelveByteFile();
    void downscaledPictureKeepsTheCounts();
};

void TestStreamJudge::packedEqualsTextOnRandomBytes()
{
    QRandomGenerator rng(8080);
    QVector<int> lengths;
    for (int n = 0; n <= 40; ++n)
        lengths << n;
    // k changes after 24, 128, 640, 3072, 14336 and 65536 bytes.
    lengths << 127 << 128 << 129 << 639 << 640 << 641 << 3071 << 3072 << 3073 << 14336 << 14337 << 65536 << 65537;
    const int rounds = testinputs::iterations(60);
    for (int i = 0; i < rounds; ++i)
        lengths << int(rng.bounded(20000));

    for (int n : lengths) {
        const QByteArray bytes = testinputs::randomBytes(rng, n);
        // Feed in pieces of random sizes, down to single bytes, so every
        // piece boundary meets every state of the word cutter.
        PackedJudge judge(n);
        for (int at = 0; at < n;) {
            // About half of the pieces are 1 to 9 bytes long and the rest up to 3000, with the
            // last one cut to what remains. For n = 0 nothing is fed, and the results must still
            // match those of an empty text.
            const int piece = std::min(n - at, 1 + int(rng.bounded(rng.bounded(2) ? 9 : 3000)));
            judge.feed(bytes.constData() + at, piece);
            at += piece;
        }
        QCOMPARE(judge.bytesFed(), qint64(n));
        const BalanceResult balance = judge.balance();
        const ScatterResult scatter = judge.finishScatter();
        compareWithText(bytes, balance, scatter, n <= 20000);
        if (QTest::currentTestFailed())
            qWarning() << "length" << n;
        QVERIFY(!QTest::currentTestFailed());
    }
}

// The lengths stand one byte below, at and above a chunk of 100080 bytes. 250000 makes two full
// chunks and a rest of 49840.
void TestStreamJudge::deviceEqualsTextOnRandomBytes()
{
    QRandomGenerator rng(100080);
    // Chunk-sized lengths and one that leaves a short last chunk.
    for (int n : {1, 7, 100079, 100080, 100081, 250000}) {
        const QByteArray bytes = testinputs::randomBytes(rng, n);
        const Run run = judgeBytes(bytes);
        QCOMPARE(run.verdict.status, StreamStatus::Completed);
        compareWithText(bytes, run.verdict.balance, run.verdict.scatter, n < 1000);
        QVERIFY(!QTest::currentTestFailed());
    }
}

void TestStreamJudge::largePicturesEqualPlainDrawing_data()
{
    QTest::addColumn<int>("size");
    QTest::addColumn<QString>("content");
    // 5767169 bytes are the shortest input with k = 12, where points are
    // gathered by region before they are drawn.
    QTest::newRow("random, k = 12") << 5767169 << "random";
    QTest::newRow("zeros: every point in one region") << 5767169 << "zeros";
    // The three bytes 80 00 08 hold two 12-bit words, 0x800 and 0x008. The points therefore
    // alternate between (0x800, 0x008) and (0x008, 0x800), far apart in the picture.
    QTest::newRow("two regions in turn") << 5767169 << "pattern";
    // These 46137344 bits make exactly 4194304 = 4^11 words of 11 bits. One byte more rounds to
    // 4194305 words and forces k = 12.
    QTest::newRow("k = 11 stays direct") << 5767168 << "random";
}

void TestStreamJudge::largePicturesEqualPlainDrawing()
{
    QFETCH(int, size);
    QFETCH(QString, content);
    QRandomGenerator rng{quint32(size)};
    QByteArray bytes;
    if (content == "random")
        bytes = testinputs::randomBytes(rng, size);
    else if (content == "zeros")
        bytes = QByteArray(size, '\0');
    else
        bytes = QByteArray("\x80\x00\x08", 3).repeated(size / 3 + 1).left(size);

    PackedJudge judge(size);
    for (int at = 0; at < size;) {
        const int piece = std::min(size - at, 1 + int(rng.bounded(300000)));
        judge.feed(bytes.constData() + at, piece);
        at += piece;
    }
    const ScatterResult r = judge.finishScatter();
    QVERIFY(r.done);
    QCOMPARE(r.geometry.k, size > 5767168 ? 12 : 11);
    const ScatterPicture expected = plainPicture(bytes, r.geometry.k);
    QVERIFY(r.picture == expected);
    QCOMPARE(r.black, expected.blackCount());
    QCOMPARE(r.white, r.geometry.pixels - r.black);
}

// The expected percentages are rounded up: after the first of three full chunks 100080 of 300245
// bytes are 33.3 percent, sent as 34. The third chunk ends at 99.998 and already sends 100, so the
// last 5 bytes send nothing.
void TestStreamJudge::percentRisesPerChunk_data()
{
    QTest::addColumn<int>("size");
    QTest::addColumn<QList<int>>("percents");
    QTest::newRow("one chunk") << 12 << QList<int>{100};
    QTest::newRow("exactly one chunk") << 100080 << QList<int>{100};
    QTest::newRow("three full chunks and 5 bytes: no repeat of 100") << 300245 << QList<int>{34, 67, 100};
    // 200 chunks of half a percent each: every whole percent is sent once.
    QList<int> oneToHundred;
    for (int p = 1; p <= 100; ++p)
        oneToHundred << p;
    // The first chunk ends at 0.5 and the second at 1.0 percent, and both round up to 1, so half
    // of the 200 chunks send nothing.
    QTest::newRow("a percent that does not grow is not sent") << 20016000 << oneToHundred;
}

void TestStreamJudge::percentRisesPerChunk()
{
    QFETCH(int, size);
    QFETCH(QList<int>, percents);
    const Run run = judgeBytes(QByteArray(size, '\x5a'));
    QCOMPARE(run.verdict.status, StreamStatus::Completed);
    QCOMPARE(run.percents, percents);
    // The byte 0x5a is 01011010 and has four ones.
    QCOMPARE(run.verdict.balance.ones, qint64(size) * 4);
}

// The flag is set before the first run starts, yet 34 is still expected: a chunk that has been
// begun is judged and reported before the abort takes effect. The scatter result must then stay
// not done.
void TestStreamJudge::abortStopsAfterTheChunk()
{
    const QByteArray bytes(300245, '\x01');
    std::atomic<bool> abort{true};
    StreamOptions options;
    options.abortRequested = &abort;
    Run run = judgeBytes(bytes, options);
    QCOMPARE(run.verdict.status, StreamStatus::Aborted);
    QCOMPARE(run.percents, QList<int>{34});
    QVERIFY(!run.verdict.scatter.done);

    abort = false;
    // judgeBytes records a percentage before it calls this callback, so 67 is in the list although
    // it triggers the abort. The third chunk must not be reported.
    options.percentChanged = [&abort](int percent) {
        if (percent == 67)
            abort = true;
    };
    run = judgeBytes(bytes, options);
    QCOMPARE(run.verdict.status, StreamStatus::Aborted);
    // The extra parentheses keep the comma inside the braces from splitting the macro argument.
    QCOMPARE(run.percents, (QList<int>{34, 67}));
    QCOMPARE(streamStatusText(run.verdict.status), QStringLiteral("Прервано!"));
}

void TestStreamJudge::failures_data()
{
    QTest::addColumn<QString>("device");
    QTest::newRow("read fails in the second chunk") << "fail";
    QTest::newRow("device not open") << "closed";
    QTest::newRow("sequential device") << "pipe";
    QTest::newRow("file that does not exist") << "missing";
}

// Four different causes must end in the same status and text. None of them may leave a finished
// scatter result, even when a whole chunk was read before the error.
void TestStreamJudge::failures()
{
    QFETCH(QString, device);
    const QByteArray data(250000, '\x33');
    StreamVerdict verdict;
    if (device == "fail") {
        FailDevice failing(data, 150000);
        failing.open(QIODevice::ReadOnly);
        verdict = judgeDevice(failing);
    } else if (device == "closed") {
        QBuffer buffer;
        buffer.setData(data);
        verdict = judgeDevice(buffer);
    } else if (device == "pipe") {
        PipeDevice pipe;
        pipe.setData(data);
        pipe.open(QIODevice::ReadOnly);
        verdict = judgeDevice(pipe);
    } else {
        verdict = judgeFile(QDir::temp().filePath("tireon-no-such-file-4e1f"));
    }
    QCOMPARE(verdict.status, StreamStatus::ReadError);
    QCOMPARE(streamStatusText(verdict.status), QStringLiteral("Ошибка чтения!"));
    QVERIFY(!verdict.scatter.done);
}

// An empty file is a completed run, not an error, and sends no percentage. Both bounds are 0, and
// 0<0<0 is false with strict comparisons, so the balance does not hold.
void TestStreamJudge::emptyFile()
{
    QTemporaryFile file;
    QVERIFY(file.open());
    QList<int> percents;
    StreamOptions options;
    options.percentChanged = [&percents](int p) { percents << p; };
    const StreamVerdict verdict = judgeFile(file.fileName(), options);
    QCOMPARE(verdict.status, StreamStatus::Completed);
    QCOMPARE(streamStatusText(verdict.status), QString());
    QVERIFY(percents.isEmpty());
    QVERIFY(!verdict.balance.holds);
    QCOMPARE(verdict.balance.zerosItem(), QStringLiteral("0:0<0<0"));
    QCOMPARE(verdict.balance.onesItem(), QStringLiteral("1:0<0<0"));
    QVERIFY(!verdict.scatter.done);
}

void TestStreamJudge::twelveByteFile()
{
    // The length is given because the first byte is zero and would end the string at once.
    const QByteArray bytes("\x00\xff\x0f\xf0\x12\x34\x56\x78\x9a\xbc\xde\x01", 12);
    QTemporaryFile file;
    QVERIFY(file.open());
    file.write(bytes);
    // Closing writes the buffered bytes out before judgeFile opens the file by name. The file
    // itself stays until the QTemporaryFile is destroyed.
    file.close();

    const StreamVerdict verdict = judgeFile(file.fileName());
    QCOMPARE(verdict.status, StreamStatus::Completed);
    // An independent count: 0, 8, 4, 4, 2, 3, 4, 4, 4, 5, 6, 1 ones.
    QCOMPARE(verdict.balance.ones, qint64(45));
    QCOMPARE(verdict.balance.zeros, qint64(51));
    QCOMPARE(verdict.scatter.geometry.k, 3);
    compareWithText(bytes, verdict.balance, verdict.scatter, true);

    // The progress steps of criterion 2 follow the bit count alone.
    QStringList packedSteps, textSteps;
    // The first callback is left empty, so the lists hold just the steps and the end. The hooks
    // are declared before the judge and so outlive it.
    ProgressHooks packedHooks{{}, [&](int v) { packedSteps << QString::number(v); }, [&] { packedSteps << "end"; }};
    ProgressHooks textHooks{{}, [&](int v) { textSteps << QString::number(v); }, [&] { textSteps << "end"; }};
    PackedJudge judge(bytes.size(), &packedHooks);
    judge.feed(bytes.constData(), bytes.size());
    QVERIFY(judge.finishScatter().picture == verdict.scatter.picture);
    judgeScatter(reference::bitText(bytes), &textHooks);
    QCOMPARE(packedSteps.size(), 32); // 31 steps and the end
    QCOMPARE(packedSteps, textSteps);
}

// 560000 bits need k = 9, since k = 8 would give 70000 words for 65536 pixels. The counts and the
// label must come from the full 512 x 512 picture, because scaling to 128 merges black pixels and
// would lower the count.
void TestStreamJudge::downscaledPictureKeepsTheCounts()
{
    QRandomGenerator rng(4242);
    const QByteArray bytes = testinputs::randomBytes(rng, 70000); // k = 9, a 512 x 512 picture
    StreamOptions options;
    options.maxPictureSide = 128;
    const Run small = judgeBytes(bytes, options);
    const Run full = judgeBytes(bytes);
    QCOMPARE(full.verdict.scatter.picture.side(), 512);
    QCOMPARE(small.verdict.scatter.picture.side(), 128);
    QVERIFY(small.verdict.scatter.picture == full.verdict.scatter.picture.downscaled(128));
    QCOMPARE(small.verdict.scatter.black, full.verdict.scatter.black);
    QCOMPARE(small.verdict.scatter.labelHtml(), full.verdict.scatter.labelHtml());
}

QTEST_GUILESS_MAIN(TestStreamJudge)
#include "tst_streamjudge.moc"
