/*
 * Tests the statistical part of the analysis window by setting its widgets, clicking its buttons
 * and reading back tables, labels and saved files. A run over generated data sets is compared with
 * the same run made directly through the nist functions, and a run over a file with what the
 * command-line program prints for it. The remaining tests cover refused input, cancelling, a
 * second start during a run and closing the window while one goes on. Runs outlast the click that
 * starts them, so finished results are read after a QTRY macro has seen running() turn false.
 */
#include "analysis/analysiswindow.h"
#include "analysis/nisthistogram.h"
#include "analysisfixture.h"
#include "criteria/nist/batteryoutput.h"
#include "criteria/nist/datasetrun.h"
#include "randomkey.h"
#include "scripteddialogs.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QtTest>

#include <cmath>
#include <random>
#include <sys/stat.h>

using namespace tireon;

namespace {

using analysisfixture::giveKey;
using analysisfixture::Key;
using analysisfixture::makeKey;

// Ends the test program with the widget's name when the lookup fails, so a renamed widget is
// reported as such and not as a crash on a null pointer.
template <typename Widget> Widget *child(AnalysisWindow &area, const char *name)
{
    Widget *widget = area.findChild<Widget *>(QLatin1String(name));
    if (!widget)
        qFatal("no widget %s", name);
    return widget;
}

// Source: 0 a file, 1 all nine data sets, 2 + i data set i.
void setParameters(AnalysisWindow &area, int source, int streams, int length, const QString &seed)
{
    child<QComboBox>(area, "nistSourceBox")->setCurrentIndex(source);
    child<QSpinBox>(area, "nistStreamsBox")->setValue(streams);
    child<QSpinBox>(area, "nistLengthBox")->setValue(length);
    child<QLineEdit>(area, "nistSeedEdit")->setText(seed);
}

QString message(AnalysisWindow &area)
{
    return child<QLabel>(area, "nistMessageLabel")->text();
}

// A file that cannot be opened gives a marker text and not an empty array, so a comparison shows
// the reason and cannot match empty data.
QByteArray fileBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(unreadable)");
}

// Counts the entries of /proc/self/task, where Linux keeps one directory per thread. Threads that
// Qt started are among them, so callers compare with an earlier count.
int threadCount()
{
    return QDir(QStringLiteral("/proc/self/task")).entryList(QDir::Dirs | QDir::NoDotAndDotDot).size();
}

std::size_t subTestCount(const nist::BatteryResult &result)
{
    std::size_t count = 0;
    for (const nist::TestResult &test : result.tests)
        count += test.subTestNames.size();
    return count;
}

// The per-test table against one result: a row per test and sub-test in order, failures marked.
void checkTestTable(AnalysisWindow &area, const nist::BatteryResult &result)
{
    // QCOMPARE and QVERIFY return from this helper alone when they fail: the test is then marked
    // as failed, but its slot carries on after the call.
    auto *table = child<QTableWidget>(area, "nistTestTable");
    QCOMPARE(static_cast<std::size_t>(table->rowCount()), subTestCount(result));
    int row = 0;
    for (const nist::TestResult &test : result.tests) {
        for (std::size_t i = 0; i < test.subTestNames.size(); ++i, ++row) {
            QCOMPARE(table->item(row, 0)->text(), QLatin1String(nist::testName(test.test)));
            const std::size_t applicable = test.applicableStreams[i];
            // With no applicable stream there may be no proportion to dereference, so the cell is
            // left unchecked. Otherwise it starts with the proportion to four places and ends with
            // the stream count: 5 passes in 6 give 0.8333 at the start and /6) at the end.
            if (applicable > 0) {
                QVERIFY(table->item(row, 2)->text().startsWith(QString::number(*test.proportions[i], 'f', 4)));
                QVERIFY(table->item(row, 2)->text().endsWith(QStringLiteral("/%1)").arg(applicable)));
            }
            if (test.uniformity[i])
                QCOMPARE(table->item(row, 4)->text(), QString::number(*test.uniformity[i], 'f', 6));
            // Having no applicable stream is a verdict of its own, neither passed nor failed, and
            // must not turn the row red.
            const bool failed = applicable > 0 && !test.passed[i];
            QCOMPARE(table->item(row, 5)->text(), applicable == 0 ? QStringLiteral("не применим")
                                                  : failed        ? QStringLiteral("не пройден")
                                                                  : QStringLiteral("пройден"));
            QCOMPARE(table->item(row, 0)->foreground().color() == Qt::red, failed);
        }
    }
}

} // namespace

class TestAnalysisNist : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls the _data slot first, then runs the slot of the same name once for each row it
    // added.
    void dataSetRunShowsCoreFigures_data();
    void dataSetRunShowsCoreFigures();
    void fileRunMatchesCommandLine_data();
    void fileRunMatchesCommandLine();
    void refusedInputsStartNothingOrShowWhy_data();
    void refusedInputsStartNothingOrShowWhy();
    void cancelStopsRun();
    void runDuringRunIsRefused();
    void closingDuringRunLeavesNoThread();
};

void TestAnalysisNist::dataSetRunShowsCoreFigures_data()
{
    QTest::addColumn<int>("source");
    QTest::addColumn<QString>("seed");
    QTest::newRow("all nine") << 1 << "777";
    // The source box has a file at 0 and all sets at 1, so a single set sits at its enum value
    // plus 2; the test takes the 2 off again.
    QTest::newRow("cbc alone") << 2 + static_cast<int>(nist::DataSet::Cbc) << "12";
    QTest::newRow("low-density-key alone") << 2 + static_cast<int>(nist::DataSet::LowDensityKey) << "0";
}

void TestAnalysisNist::dataSetRunShowsCoreFigures()
{
    QFETCH(int, source);
    QFETCH(QString, seed);
    const Key key = makeKey(2, 11);
    QTemporaryDir dir;
    const QString jsonPath = dir.filePath(QStringLiteral("battery.json")), csvPath = dir.filePath("battery.csv");
    QStringList answers{jsonPath, csvPath};
    QList<DialogCall> calls;
    AnalysisWindow area;
    area.setFileDialogs(std::make_unique<ScriptedDialogs>(&answers, &calls));
    giveKey(area, key);
    setParameters(area, source, 6, 20000, seed);
    child<QPushButton>(area, "nistRunButton")->click();
    QTRY_VERIFY_WITH_TIMEOUT(!area.running(), 60000);
    QVERIFY2(message(area).isEmpty(), qPrintable(message(area)));

    // The same key, seed, length and stream count as the window was given; a change on one side
    // needs the same change on the other, or the results part.
    nist::DataSetRunOptions options;
    options.battery.length = 20000;
    options.battery.streams = 6;
    options.seed = seed.toULongLong();
    const std::vector<nist::DataSet> sets =
        source == 1 ? nist::allDataSets() : std::vector<nist::DataSet>{static_cast<nist::DataSet>(source - 2)};
    const nist::DataSetRun core = nist::runDataSets(sets, key.snapshot, options);
    QVERIFY(core.ok());
    QVERIFY(!area.nistFromFile());
    QCOMPARE(nist::dataSetsJson(area.nistResults()), nist::dataSetsJson(core.results));
    QCOMPARE(child<QProgressBar>(area, "analysisProgress")->value(), 100);

    // The data-set table: shown for several sets, the command line's cells.
    auto *setTable = child<QTableWidget>(area, "nistDataSetTable");
    // isHidden() and not isVisible(): the window is not shown in this test, so its children count
    // as invisible even where they have not been hidden.
    QCOMPARE(!setTable->isHidden(), sets.size() > 1);
    QCOMPARE(static_cast<std::size_t>(setTable->rowCount()), sets.size());
    for (int row = 0; row < setTable->rowCount(); ++row) {
        QCOMPARE(setTable->verticalHeaderItem(row)->text(), QLatin1String(nist::dataSetName(sets[row])));
        for (int t = 0; t < nist::kTestCount; ++t) {
            // A cell is the proportion in whole per cent, with a star for a failure: 0.8333 gives
            // 83, or 83* when failed. Without a proportion it is two dashes.
            const nist::DataSetCell cell = nist::dataSetCell(core.results[row].second.tests[t]);
            const QString expected =
                (cell.proportion ? QString::number(std::lround(*cell.proportion * 100)) : QStringLiteral("--")) +
                (cell.failed ? QStringLiteral("*") : QString());
            QCOMPARE(setTable->item(row, t)->text(), expected);
        }
    }
    checkTestTable(area, core.results.front().second);
    const nist::BatteryTally counts = nist::tally(core.results.front().second);
    QVERIFY(child<QLabel>(area, "nistSummaryLabel")
                ->text()
                .contains(QStringLiteral("%1 из %2").arg(counts.passedTests).arg(counts.applicableTests)));

    // The histogram follows the sub-test chosen, in the data set chosen.
    const int lastSet = setTable->rowCount() - 1;
    // Choosing a row in the data-set table must refill the per-test table. With a single set this
    // is row 0, the one already shown.
    setTable->setCurrentCell(lastSet, 0);
    checkTestTable(area, core.results.back().second);
    auto *tests = child<QTableWidget>(area, "nistTestTable");
    const int cumulativeReverse = 3; // Frequency, BlockFrequency, CumulativeSums forward, then reverse
    tests->setCurrentCell(cumulativeReverse, 1);
    // Test 2 with sub-test 1 is the same one as table row 3, since the two tests before it take a
    // row each.
    const nist::TestResult &cusum = core.results.back().second.tests[2];
    QCOMPARE(child<NistHistogram>(area, "nistHistogram")->bins(), nist::pValueBins(cusum, 1));
    QCOMPARE(child<NistHistogram>(area, "nistHistogram")->title(), QStringLiteral("CumulativeSums reverse"));

    child<QPushButton>(area, "nistSaveJsonButton")->click();
    QCOMPARE(fileBytes(jsonPath), nist::dataSetsJson(core.results));
    child<QPushButton>(area, "nistSaveCsvButton")->click();
    const QByteArray csv = fileBytes(csvPath);
    QCOMPARE(csv, nist::dataSetsCsv(core.results));
    // Its rows: the header, then a row of eight fields per data set, test and sub-test.
    const QList<QByteArray> lines = csv.trimmed().split('\n');
    QCOMPARE(lines.front(), QByteArray("dataset,test,subtest,proportion,range_low,range_high,uniformity,verdict"));
    // The first set's sub-test count stands for each set, so the sets must have equally many: nine
    // sets of n sub-tests give 1 + 9 * n lines.
    QCOMPARE(static_cast<std::size_t>(lines.size()), 1 + sets.size() * subTestCount(core.results.front().second));
    const QList<QByteArray> firstRow = lines[1].split(',');
    QCOMPARE(firstRow.size(), 8);
    QCOMPARE(firstRow[0], QByteArray(nist::dataSetName(sets.front())));
    QCOMPARE(firstRow[1], QByteArray("Frequency"));
    // The 6 is this run's stream count and has to change with the one passed to setParameters().
    // QCOMPARE on doubles tolerates a tiny relative difference, which leaves room for rounding in
    // the CSV's decimals.
    const auto range = nist::BatteryResult::proportionRange(0.01, 6);
    QCOMPARE(firstRow[4].toDouble(), range.first);
    QCOMPARE(firstRow[5].toDouble(), range.second);
    QCOMPARE(firstRow[7], QByteArray(core.results.front().second.tests[0].passed[0] ? "pass" : "fail"));
}

void TestAnalysisNist::fileRunMatchesCommandLine_data()
{
    QTest::addColumn<bool>("digits");
    QTest::newRow("binary file") << false;
    QTest::newRow("digit text") << true;
}

void TestAnalysisNist::fileRunMatchesCommandLine()
{
    QFETCH(bool, digits);
    QTemporaryDir dir;
    const QString input = dir.filePath(QStringLiteral("bits.in")), jsonPath = dir.filePath("file.json");
    {
        // Four streams of 7999 bits, so that all but the first start inside a byte, and a part of a fifth, which is
        // left out.
        std::mt19937_64 rng(3);
        QByteArray bytes;
        // 4300 bytes are 34400 bits; four streams take 4 * 7999 = 31996 of them and leave 2404.
        // The second stream starts at bit 7999, the last bit of byte 999.
        for (int i = 0; i < 4 * 1000 + 300; ++i) {
            const auto byte = static_cast<unsigned char>(rng());
            if (!digits) {
                bytes += static_cast<char>(byte);
                continue;
            }
            // Highest bit first, so 0xA0 becomes 10100000. The generator's seed is fixed, so both
            // rows of the test carry the same bits, once packed and once as digits.
            for (int bit = 7; bit >= 0; --bit)
                bytes += (byte >> bit) & 1 ? '1' : '0';
            bytes += i % 8 == 7 ? "\n" : " ";
        }
        // The QFile goes out of scope with this block, which flushes and closes it before the
        // window and the command line read it.
        QFile file(input);
        QVERIFY(file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size());
    }
    QStringList answers{input, jsonPath};
    QList<DialogCall> calls;
    AnalysisWindow area;
    area.setFileDialogs(std::make_unique<ScriptedDialogs>(&answers, &calls));
    // No key is given, as a file run needs none. A stream count of 0 leaves the number to the
    // file: 34400 / 7999 gives the 4 expected below.
    setParameters(area, 0, 0, 7999, QString());
    child<QCheckBox>(area, "nistDigitsBox")->setChecked(digits);
    child<QPushButton>(area, "nistFileButton")->click();
    QCOMPARE(child<QLineEdit>(area, "nistFileEdit")->text(), input);
    child<QPushButton>(area, "nistRunButton")->click();
    QTRY_VERIFY_WITH_TIMEOUT(!area.running(), 60000);
    QVERIFY2(message(area).isEmpty(), qPrintable(message(area)));
    QVERIFY(area.nistFromFile());
    QCOMPARE(area.nistResults().size(), std::size_t{1});
    QCOMPARE(area.nistResults().front().second.streams, std::size_t{4});
    QVERIFY(child<QTableWidget>(area, "nistDataSetTable")->isHidden());
    checkTestTable(area, area.nistResults().front().second);
    child<QPushButton>(area, "nistSaveJsonButton")->click();

    // The command-line program gets the same file and length, and its standard output must equal
    // the JSON saved by the window byte for byte.
    QProcess cli;
    QStringList arguments{QStringLiteral("nist"), QStringLiteral("--json"), QStringLiteral("--length"),
                          QStringLiteral("7999")};
    if (digits)
        arguments << QStringLiteral("--bits");
    cli.start(QStringLiteral(TIREON_CLI_PATH), arguments << input);
    QVERIFY(cli.waitForFinished(60000));
    QCOMPARE(cli.exitCode(), 0);
    QCOMPARE(fileBytes(jsonPath), cli.readAllStandardOutput());
}

void TestAnalysisNist::refusedInputsStartNothingOrShowWhy_data()
{
    QTest::addColumn<int>("source");
    QTest::addColumn<QString>("file");
    QTest::addColumn<int>("streams");
    QTest::addColumn<QString>("seed");
    QTest::addColumn<QString>("shown");
    QTest::newRow("no file chosen") << 0 << QString() << 0 << QString() << "Выберите файл";
    QTest::newRow("missing file") << 0 << "absent.bin" << 0 << QString() << "absent.bin";
    QTest::newRow("shorter than a stream") << 0 << "short.bin" << 0 << QString() << "В файле 800 битов";
    QTest::newRow("fewer streams than asked") << 0 << "short.bin" << 5 << QString() << "нужно 5";
    QTest::newRow("a pipe") << 0 << "pipe" << 0 << QString() << "не обычный файл";
    QTest::newRow("a folder") << 0 << "folder" << 0 << QString() << "не обычный файл";
    QTest::newRow("seed not a number") << 1 << QString() << 0 << "12x"
                                       << "Зерно";
    QTest::newRow("a key the window refuses") << 2 << QString() << 0 << QString() << "ключ отклонён для проверки";
}

void TestAnalysisNist::refusedInputsStartNothingOrShowWhy()
{
    QFETCH(int, source);
    QFETCH(QString, file);
    QFETCH(int, streams);
    QFETCH(QString, seed);
    QFETCH(QString, shown);
    QTemporaryDir dir;
    {
        // 100 bytes are 800 bits: too few for one stream of 1000, and just 800 / 200 = 4 streams
        // where 5 are asked for.
        QFile shortFile(dir.filePath(QStringLiteral("short.bin")));
        QVERIFY(shortFile.open(QIODevice::WriteOnly) && shortFile.write(QByteArray(100, 'x')) == 100);
    }
    // Nothing ever writes into the pipe: opening it to read would wait for ever.
    QCOMPARE(::mkfifo(QFile::encodeName(dir.filePath(QStringLiteral("pipe"))).constData(), 0600), 0);
    QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("folder")));
    AnalysisWindow area;
    const Key key = makeKey(1, 12);
    // The main window hands on its refusal of a key with no compiled key; the data sets then do not run.
    if (shown.startsWith(QStringLiteral("ключ")))
        area.setKey(nullptr, key.snapshot, key.bits, shown);
    else
        giveKey(area, key);
    // A file row that asks for streams gets length 200, so that short.bin holds some streams but
    // too few; with 1000 it would already be shorter than one.
    setParameters(area, source, streams, source == 0 && streams ? 200 : 1000, seed);
    // An empty name is passed on as empty, since filePath() would turn it into the temporary
    // folder's own path and so test another refusal.
    child<QLineEdit>(area, "nistFileEdit")->setText(file.isEmpty() ? QString() : dir.filePath(file));
    child<QPushButton>(area, "nistRunButton")->click();
    QTRY_VERIFY_WITH_TIMEOUT(!area.running(), 60000);
    QVERIFY2(message(area).contains(shown), qPrintable(message(area)));
    QVERIFY(area.nistResults().empty());
    QVERIFY(!child<QPushButton>(area, "nistSaveJsonButton")->isEnabled());
    QCOMPARE(child<QLineEdit>(area, "nistSeedEdit")->text(), seed);
}

void TestAnalysisNist::cancelStopsRun()
{
    AnalysisWindow area;
    giveKey(area, makeKey(21, 5));
    // Asks for 100000 * 1000000 = 10^11 bits for each of the nine data sets, so that the run is
    // still going when the cancel button is clicked.
    setParameters(area, 1, 100000, 1000000, QStringLiteral("1"));
    child<QPushButton>(area, "nistRunButton")->click();
    QVERIFY(area.running());
    QVERIFY(child<QPushButton>(area, "analysisCancelButton")->isEnabled());
    child<QPushButton>(area, "analysisCancelButton")->click();
    QTRY_VERIFY_WITH_TIMEOUT(!area.running(), 30000);
    QCOMPARE(message(area), QStringLiteral("Расчёт отменён."));
    QVERIFY(area.nistResults().empty());
    QVERIFY(!child<QPushButton>(area, "analysisCancelButton")->isEnabled());
    QVERIFY(child<QPushButton>(area, "nistRunButton")->isEnabled());
    QVERIFY(child<QPushButton>(area, "avalancheRunButton")->isEnabled());
    QVERIFY(!child<QPushButton>(area, "nistSaveJsonButton")->isEnabled());
}

void TestAnalysisNist::runDuringRunIsRefused()
{
    AnalysisWindow area;
    giveKey(area, makeKey(21, 6));
    setParameters(area, 1, 100000, 1000000, QString());
    child<QPushButton>(area, "nistRunButton")->click();
    QVERIFY(area.running());
    // Both analyses' run buttons wait for the run; a click that still arrives is refused in words.
    QVERIFY(!child<QPushButton>(area, "nistRunButton")->isEnabled());
    QVERIFY(!child<QPushButton>(area, "avalancheRunButton")->isEnabled());
    // click() on a disabled button does nothing, so the button is enabled by force to reach the
    // refusal in the window's own code.
    child<QPushButton>(area, "nistRunButton")->setEnabled(true);
    child<QPushButton>(area, "nistRunButton")->click();
    QVERIFY(message(area).contains(QStringLiteral("уже идёт")));
    QVERIFY(area.running());
    child<QPushButton>(area, "analysisCancelButton")->click();
    QTRY_VERIFY_WITH_TIMEOUT(!area.running(), 30000);
    QCOMPARE(message(area), QStringLiteral("Расчёт отменён."));
}

void TestAnalysisNist::closingDuringRunLeavesNoThread()
{
    // Qt starts some threads of its own once, on first use: a finished run first, so they are counted before.
    {
        // A small run, 2 streams of 1000 bits from one data set with a 1-round key, serves as the
        // warm-up; the block destroys its window before the threads are counted.
        AnalysisWindow warmUp;
        giveKey(warmUp, makeKey(1, 9));
        setParameters(warmUp, 2 + static_cast<int>(nist::DataSet::Random), 2, 1000, QString());
        warmUp.show();
        child<QPushButton>(warmUp, "nistRunButton")->click();
        QTRY_VERIFY(!warmUp.running());
    }
    const int before = threadCount();
    QPointer<AnalysisWindow> area = new AnalysisWindow;
    area->setAttribute(Qt::WA_DeleteOnClose);
    giveKey(*area, makeKey(21, 7));
    setParameters(*area, 1, 100000, 1000000, QString());
    area->show();
    child<QPushButton>(*area, "nistRunButton")->click();
    // Closing before the run had begun would prove nothing, so progress or a further thread is
    // awaited first.
    QTRY_VERIFY(child<QProgressBar>(*area, "analysisProgress")->value() > 0 || threadCount() > before);
    QVERIFY(area->running());
    area->close();
    QTRY_VERIFY_WITH_TIMEOUT(area.isNull(), 30000);
    // Fewer is no fault: a thread of the warm-up's, or one Qt's pool let go idle, may end meanwhile.
    QTRY_VERIFY2_WITH_TIMEOUT(threadCount() <= before,
                              qPrintable(QStringLiteral("%1 threads, %2 before").arg(threadCount()).arg(before)), 3000);
}

QTEST_MAIN(TestAnalysisNist)
#include "tst_analysisnist.moc"
