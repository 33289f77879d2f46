// The report of a key: its figures against the core functions they come from, the page's self-containment,
// the inline PNG decoded back, progress, cancelling, a refused key and the owner-only file.
#include "cipher/avalanche.h"
#include "cipher/blocktrace.h"
#include "cipher/substitutionmetrics.h"
#include "config/temporarykey.h"
#include "config/wholekey.h"
#include "criteria/keyreport.h"

#include <QFile>
#include <QImage>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

#include <atomic>
#include <mutex>
#include <random>

#include <sys/stat.h>

using namespace tireon;

namespace {

// The fixed seed makes the key the same in each run, so figures derived from it can be compared
// and a failure repeated.
keyfile::KeyFile generated(int rounds, std::uint64_t seed)
{
    return config::generateWholeKey(rounds, config::WholeKeyGeneration{}, seededRandom(seed));
}

QString text(const QByteArray &html)
{
    return QString::fromUtf8(html);
}

} // namespace

// initTestCase builds one report from a seeded key, and the tests of figures, page and file read
// that shared result. Tests that need other settings copy options_ and build again, so the shared
// key, options and report must stay as initTestCase left them. Expected figures are computed from
// the same key and seed and then looked for as text in the HTML, which ties these tests to the
// page's exact markup and number formats.
class KeyReportTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void pngDecodesToTheSamePixels_data();
    void pngDecodesToTheSamePixels();
    void figuresAreTheCoreFunctions();
    void pageLoadsNothingFromElsewhere();
    void progressRisesToTheEnd();
    void cancelStopsAtEveryStage_data();
    void cancelStopsAtEveryStage();
    void refusedKeyGivesItsMessage();
    void writtenForTheOwnerOnly();

private:
    keyfile::KeyFile key_;
    keyreport::Result report_;
    keyreport::Options options_;
};

// QtTest runs this before the other slots and skips them if it fails. The angle brackets in the
// key name and command line are there to be escaped, and streams is left at its default so that
// the page has no data set table.
void KeyReportTest::initTestCase()
{
    key_ = generated(3, 11);
    options_.key = key_;
    options_.keyName = QStringLiteral("three <rounds>.key");
    options_.samples = 150;
    options_.seed = 99;
    options_.madeBy = QStringLiteral("tireon-cli report -k 'three <rounds>.key' -o r.html --seed 99");
    options_.version = QStringLiteral("9.8.7");
    report_ = keyreport::build(options_);
    QVERIFY2(report_.ok(), qPrintable(report_.error));
}

void KeyReportTest::pngDecodesToTheSamePixels_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");
    QTest::newRow("one pixel") << 1 << 1;
    // Seven pixels take 21 bytes a row, not a multiple of four, so row padding or swapped width
    // and height would show up in the comparison.
    QTest::newRow("wider than high") << 7 << 2;
    QTest::newRow("the matrix") << 240 << 240;
}

void KeyReportTest::pngDecodesToTheSamePixels()
{
    QFETCH(int, width);
    QFETCH(int, height);
    std::mt19937_64 rng(static_cast<std::uint64_t>(width * 1000 + height));
    QByteArray rgb;
    for (int i = 0; i < width * height * 3; ++i)
        rgb.append(static_cast<char>(rng() & 0xff));
    const QByteArray png = keyreport::pngOf(width, height, rgb);
    QImage image;
    QVERIFY(image.loadFromData(png, "PNG"));
    QCOMPARE(image.size(), QSize(width, height));
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            // The input is three bytes a pixel, row after row without gaps. In the 7 by 2 picture,
            // pixel (3, 1) starts at (1 * 7 + 3) * 3 = 30.
            const int at = (y * width + x) * 3;
            const QRgb pixel = image.pixel(x, y);
            // Adding 0 turns the byte into an int, the type qRed returns, since QCOMPARE wants
            // both sides of one type. The cast to unsigned comes first, or bytes above 127 could
            // turn negative.
            QCOMPARE(qRed(pixel), static_cast<std::uint8_t>(rgb[at]) + 0);
            QCOMPARE(qGreen(pixel), static_cast<std::uint8_t>(rgb[at + 1]) + 0);
            QCOMPARE(qBlue(pixel), static_cast<std::uint8_t>(rgb[at + 2]) + 0);
        }
    // A buffer even one byte short of width * height * 3 is refused with an empty result.
    QVERIFY(keyreport::pngOf(width, height, rgb.left(rgb.size() - 1)).isEmpty());
}

void KeyReportTest::figuresAreTheCoreFunctions()
{
    const QString html = text(report_.html);
    const KeySnapshot snapshot = config::snapshotOf(key_);

    avalanche::Input input;
    input.key = snapshot;
    input.keyBits = config::keyBitsFromText(key_.temporaryKey);
    // The blocks must be drawn with the report's own sample count and seed, or none of the
    // averages below would match the page.
    input.samples = avalanche::randomBlocks(options_.samples, seededRandom(options_.seed));
    // The key figures use no more samples than there are: with 150 samples the default count is
    // capped at 150.
    input.keySamples = std::min(keyreport::kDefaultKeySamples, options_.samples);
    const avalanche::Result spread = avalanche::analyse(input);
    QVERIFY(spread.ok());
    const avalanche::Report &a = spread.report;
    QVERIFY(html.contains(QStringLiteral("id=\"mean-flipped\">%1 ").arg(a.meanFlipped, 0, 'f', 2)));
    QVERIFY(html.contains(QStringLiteral("id=\"sac-deviation\">%1 ").arg(a.sacMaxDeviation, 0, 'f', 4)));
    QVERIFY(html.contains(QString::number(a.meanKeyFlips(), 'f', 2)));
    // Rounds are counted from 0 in the results and from 1 on the page.
    for (std::size_t r = 0; r < a.perRound.size(); ++r)
        QVERIFY(
            html.contains(QStringLiteral("<tr><td>%1</td><td>%2</td></tr>").arg(r + 1).arg(a.perRound[r], 0, 'f', 2)));

    // The traced block is the first sample; its twin has bit 0 flipped; the chaining register comes from
    // the complemented seed.
    QVERIFY(key_.chaining);
    const auto tracer = blocktrace::Tracer::create(snapshot).tracer;
    QVERIFY(tracer);
    // The complemented seed gives the register a sequence of its own; with the plain seed it would
    // equal the first sample block.
    const Block chain = avalanche::randomBlocks(1, seededRandom(~options_.seed)).front();
    const blocktrace::Trace trace = tracer->trace(input.samples.front(), &chain);
    const blocktrace::Trace twin = tracer->trace(blocktrace::withFlippedBits(input.samples.front(), {0}), &chain);
    // Both ciphertexts are sought as one piece of text, which also fixes their order: the traced
    // block first, then its twin.
    QVERIFY(html.contains(blocktrace::toHex(trace.ciphertext()) + QStringLiteral("<br>") +
                          blocktrace::toHex(twin.ciphertext())));
    QVERIFY(html.contains(blocktrace::toHex(chain)));

    const sbox::KeyResult substitution = sbox::analyseKey(snapshot);
    QVERIFY(html.contains(QStringLiteral("id=\"weakest-round\">")));
    QCOMPARE(html.count(QStringLiteral("<tr class=\"weak\">")), 1);
    const QRegularExpression weakRow(QStringLiteral("<tr class=\"weak\"><td>(\\d+)</td>"));
    // Without a match the captured text is empty and converts to 0, which no round number on the
    // page equals, so a missing row fails too.
    QCOMPARE(weakRow.match(html).captured(1).toInt(), substitution.report.weakestRound + 1);
    for (const sbox::LengthMetrics &m : substitution.report.lengths)
        QVERIFY2(html.contains(QStringLiteral("<tr><td>%1</td><td>%2</td>").arg(m.length).arg(m.uniformity)),
                 qPrintable(QString::number(m.length)));

    // Every round's lengths in order, and how the report was made.
    for (const keyfile::Round &round : key_.rounds) {
        QStringList lengths;
        for (const keyfile::Segment &segment : round.segments)
            lengths << QString::number(segment.length);
        // The closing tag makes the match run to the end of the cell, so a list with further
        // lengths after these would not pass.
        QVERIFY(html.contains(lengths.join(QLatin1Char(' ')) + QStringLiteral("</td>")));
    }
    QVERIFY(html.contains(QStringLiteral("id=\"seed\">99<")));
    QVERIFY(html.contains(options_.madeBy.toHtmlEscaped()));
    QVERIFY(html.contains(QStringLiteral("9.8.7")));
    // Proves that the key name and command line went in escaped; raw brackets would have become a
    // tag in the page.
    QVERIFY(!html.contains(QStringLiteral("<rounds>")));
    QVERIFY(!html.contains(QStringLiteral("id=\"dataset-table\"")));
}

void KeyReportTest::pageLoadsNothingFromElsewhere()
{
    const QString html = text(report_.html);
    QVERIFY(html.startsWith(QStringLiteral("<!DOCTYPE html>")));
    QVERIFY(html.contains(QStringLiteral("default-src 'none'")));
    // The whole text is searched, not just links, so an XML namespace written as a web address
    // would fail here as well.
    QVERIFY(!html.contains(QStringLiteral("http:"), Qt::CaseInsensitive));
    QVERIFY(!html.contains(QStringLiteral("https:"), Qt::CaseInsensitive));
    QVERIFY(!html.contains(QStringLiteral("<script"), Qt::CaseInsensitive));
    // The only source is the inline matrix picture.
    QCOMPARE(html.count(QStringLiteral("src=")), 1);
    QVERIFY(html.contains(QStringLiteral("src=\"data:image/png;base64,")));
}

void KeyReportTest::progressRisesToTheEnd()
{
    keyreport::Options options = options_;
    options.samples = 20;
    // Asking for a stream is what brings the data sets, and with them the table checked at the
    // end, into the report.
    options.streams = 1;
    std::vector<int> heard;
    std::mutex mutex;
    options.progress = [&](int percent) {
        // The lock lets the callback be called from more than one thread while it appends to the
        // vector.
        const std::lock_guard<std::mutex> lock(mutex);
        heard.push_back(percent);
    };
    const keyreport::Result result = keyreport::build(options);
    QVERIFY2(result.ok(), qPrintable(result.error));
    QVERIFY(heard.size() > 10);
    QVERIFY(std::is_sorted(heard.begin(), heard.end()));
    // Sorted order still allows repeats such as 5, 5; with no equal neighbours either, the
    // percentages rise strictly.
    QVERIFY(std::adjacent_find(heard.begin(), heard.end()) == heard.end());
    QCOMPARE(heard.back(), 100);
    QVERIFY(text(result.html).contains(QStringLiteral("id=\"dataset-table\"")));
}

void KeyReportTest::cancelStopsAtEveryStage_data()
{
    QTest::addColumn<int>("atPercent");
    // With two streams the avalanche figures cover 2 to 20 per cent: a cancel there ends them early.
    QTest::addColumn<int>("stopsBelow");
    QTest::newRow("before it starts") << -1 << 100;
    QTest::newRow("during the avalanche figures") << 5 << 20;
    QTest::newRow("during the data sets") << 40 << 100;
}

void KeyReportTest::cancelStopsAtEveryStage()
{
    QFETCH(int, atPercent);
    QFETCH(int, stopsBelow);
    // For the row with -1 the flag is up before build starts. In the others the callback raises it
    // at the first percentage that reaches atPercent.
    std::atomic<bool> cancel{atPercent < 0};
    keyreport::Options options = options_;
    options.streams = 2;
    options.cancel = &cancel;
    int last = -1;
    options.progress = [&](int percent) {
        last = percent;
        if (percent >= atPercent)
            cancel = true;
    };
    const keyreport::Result result = keyreport::build(options);
    QVERIFY(result.cancelled);
    QVERIFY(result.error.isEmpty());
    QVERIFY(result.html.isEmpty());
    // Reports may still arrive after the flag is raised, but they must stay under the stage's
    // limit: a cancel at 5 may be followed by 12, not by 20.
    QVERIFY2(last < stopsBelow, qPrintable(QString::number(last)));
}

void KeyReportTest::refusedKeyGivesItsMessage()
{
    keyreport::Options options = options_;
    // Changes the copy, so key_ stays valid for the tests that follow.
    options.key.rounds.front().segments.front().polynomial = QStringLiteral("0");
    const keyreport::Result result = keyreport::build(options);
    QVERIFY(!result.ok());
    QVERIFY(!result.cancelled);
    QVERIFY(!result.error.isEmpty());
    QVERIFY(result.html.isEmpty());
}

void KeyReportTest::writtenForTheOwnerOnly()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("report.html"));
    QCOMPARE(keyreport::write(path, report_.html, files::ExistingOutput::Refuse), files::JobStatus::Done);
    struct stat status
    {
    };
    QCOMPARE(::stat(QFile::encodeName(path).constData(), &status), 0);
    // The mask drops the file type bits. A file created with the usual 0666 and a umask of 022
    // would give 0644 and fail.
    QCOMPARE(status.st_mode & 0777, 0600u);
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), report_.html);
    file.close();

    QCOMPARE(keyreport::write(path, "other", files::ExistingOutput::Refuse), files::JobStatus::OutputExists);
    // Replace applies to files: a directory at the path is refused even then.
    QCOMPARE(keyreport::write(dir.path(), "other", files::ExistingOutput::Replace),
             files::JobStatus::OutputIsDirectory);
    QCOMPARE(keyreport::write(path, "other", files::ExistingOutput::Replace), files::JobStatus::Done);
    QVERIFY(file.open(QIODevice::ReadOnly));
    // The new text is much shorter than the report, so leftovers of the old content would show
    // here.
    QCOMPARE(file.readAll(), QByteArray("other"));
}

QTEST_MAIN(KeyReportTest)
#include "tst_keyreport.moc"
