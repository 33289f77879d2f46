/*
 * Tests the avalanche part of the analysis window from outside, through widgets found by object
 * name, as a user would work it. A run goes on after the click that starts it has returned, so the
 * tests wait with the QTRY macros, which process events while they poll. Figures and pictures are
 * checked against the core analysis, computed here from the same key and seed. The other tests
 * cover cancelling, a second start, closing the window during a run and a seed that is refused.
 */
#include "analysis/analysisrun.h"
#include "analysis/analysiswindow.h"
#include "analysisfixture.h"
#include "cli/avalanchepictures.h"
#include "poly/randomsource.h"
#include "randomkey.h"
#include "scripteddialogs.h"

#include <QDir>
#include <QJsonDocument>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QtTest>

#include <random>

using namespace tireon;

namespace {

using analysisfixture::giveKey;
using analysisfixture::Key;
using analysisfixture::makeKey;

void setParameters(AnalysisWindow &area, int samples, int keySamples, const QString &seed)
{
    area.findChild<QSpinBox *>(QStringLiteral("avalancheSamplesBox"))->setValue(samples);
    area.findChild<QSpinBox *>(QStringLiteral("avalancheKeySamplesBox"))->setValue(keySamples);
    area.findChild<QLineEdit *>(QStringLiteral("avalancheSeedEdit"))->setText(seed);
}

QPushButton *button(AnalysisWindow &area, const char *name)
{
    return area.findChild<QPushButton *>(QLatin1String(name));
}

// On Linux /proc/self/task holds one directory per thread of the process, Qt's own threads
// included, so the count means something when set against an earlier one.
int threadCount()
{
    return QDir(QStringLiteral("/proc/self/task")).entryList(QDir::Dirs | QDir::NoDotAndDotDot).size();
}

} // namespace

class TestAnalysisAvalanche : public QObject
{
    Q_OBJECT

private slots:
    void runShowsCoreFiguresAndSavesThem_data();
    void runShowsCoreFiguresAndSavesThem();
    void cancelStopsRun();
    void runDuringRunIsRefused();
    void closingDuringRunLeavesNoThread();
    void badSeedStartsNothing();
};

void TestAnalysisAvalanche::runShowsCoreFiguresAndSavesThem_data()
{
    QTest::addColumn<int>("rounds");
    QTest::addColumn<int>("samples");
    QTest::addColumn<int>("keySamples");
    QTest::newRow("3 rounds with key sensitivity") << 3 << 40 << 10;
    QTest::newRow("1 round, no key sensitivity") << 1 << 25 << 0;
    // Here 30 key samples are asked for with 8 samples, and the expected figures are computed with
    // min(30, 8) = 8.
    QTest::newRow("key samples above samples are cut") << 2 << 8 << 30;
}

void TestAnalysisAvalanche::runShowsCoreFiguresAndSavesThem()
{
    QFETCH(int, rounds);
    QFETCH(int, samples);
    QFETCH(int, keySamples);
    const Key key = makeKey(rounds, 41);
    QTemporaryDir dir;
    QStringList answers{dir.filePath(QStringLiteral("figures.json")), dir.filePath(QStringLiteral("matrix.png"))};
    QList<DialogCall> calls;
    AnalysisWindow area;
    area.setFileDialogs(std::make_unique<ScriptedDialogs>(&answers, &calls));
    giveKey(area, key);
    setParameters(area, samples, keySamples, QStringLiteral("12345"));
    button(area, "avalancheRunButton")->click();
    QTRY_VERIFY(!area.running());

    avalanche::Input input;
    input.key = key.snapshot;
    input.keyBits = key.bits;
    // The same number as typed into the seed field, so that both sides draw the same sample
    // blocks; change one and the other must follow.
    input.samples = avalanche::randomBlocks(samples, seededRandom(12345));
    input.keySamples = std::min(keySamples, samples);
    const avalanche::Result core = avalanche::analyse(input);
    QVERIFY(core.ok());
    const QJsonObject expected = avalanche::toJson(core.report);
    QCOMPARE(avalanche::toJson(area.avalancheReport()), expected);
    QCOMPARE(area.findChild<QProgressBar *>(QStringLiteral("analysisProgress"))->value(), 100);
    QVERIFY(area.findChild<QLabel *>(QStringLiteral("avalancheSummaryLabel"))
                ->text()
                .contains(QString::number(core.report.meanFlipped, 'f', 2)));
    QVERIFY(!area.findChild<QLabel *>(QStringLiteral("avalancheMatrixLabel"))->pixmap(Qt::ReturnByValue).isNull());

    button(area, "avalancheSaveJsonButton")->click();
    // One answer, the picture's, must be left after the first save: an empty list gives an empty
    // path here, and open() then fails the test.
    QFile json(answers.isEmpty() ? QString() : dir.filePath(QStringLiteral("figures.json")));
    QVERIFY(json.open(QIODevice::ReadOnly));
    QCOMPARE(QJsonDocument::fromJson(json.readAll()).object(), expected);
    button(area, "avalancheSavePicturesButton")->click();
    // One path is answered but two files are written: the curve's name is the matrix's with
    // -rounds before the suffix.
    QImage matrix(dir.filePath(QStringLiteral("matrix.png"))), curve(dir.filePath(QStringLiteral("matrix-rounds.png")));
    // A PNG may load in another pixel format than the one drawn, so the expected image is
    // converted to the loaded one's format before comparing.
    QCOMPARE(matrix, cli::avalancheMatrixImage(core.report).convertToFormat(matrix.format()));
    QCOMPARE(curve, cli::roundsCurveImage(core.report).convertToFormat(curve.format()));
}

void TestAnalysisAvalanche::cancelStopsRun()
{
    AnalysisWindow area;
    // The test relies on 21 rounds and 100000 samples lasting at least until the cancel button is
    // clicked.
    giveKey(area, makeKey(21, 5));
    setParameters(area, 100000, 100000, QStringLiteral("1"));
    button(area, "avalancheRunButton")->click();
    QVERIFY(area.running());
    QVERIFY(button(area, "analysisCancelButton")->isEnabled());
    button(area, "analysisCancelButton")->click();
    QTRY_VERIFY_WITH_TIMEOUT(!area.running(), 30000);
    // A report of 0 rounds is the empty one: the cancelled run must leave no partial figures
    // behind.
    QCOMPARE(area.avalancheReport().rounds, 0);
    QVERIFY(!button(area, "analysisCancelButton")->isEnabled());
    QVERIFY(button(area, "avalancheRunButton")->isEnabled());
    QVERIFY(!button(area, "avalancheSaveJsonButton")->isEnabled());
}

void TestAnalysisAvalanche::runDuringRunIsRefused()
{
    AnalysisWindow area;
    giveKey(area, makeKey(21, 6));
    setParameters(area, 100000, 0, QString());
    button(area, "avalancheRunButton")->click();
    QVERIFY(area.running());
    QVERIFY(!button(area, "avalancheRunButton")->isEnabled());
    // The worker itself refuses a second job while one runs.
    AnalysisRun run;
    std::atomic<bool> release{false};
    // This job sleeps in a loop until release is set or it is cancelled, so the test decides how
    // long the run lasts and the second start() meets a busy worker.
    QVERIFY(run.start([&release](const std::atomic<bool> &cancel, const std::function<void(int)> &) {
        while (!release && !cancel)
            QThread::msleep(1);
    }));
    bool secondRan = false;
    QVERIFY(
        !run.start([&secondRan](const std::atomic<bool> &, const std::function<void(int)> &) { secondRan = true; }));
    release = true;
    QTRY_VERIFY(!run.running());
    QVERIFY(!secondRan);
    button(area, "analysisCancelButton")->click();
    QTRY_VERIFY_WITH_TIMEOUT(!area.running(), 30000);
}

void TestAnalysisAvalanche::closingDuringRunLeavesNoThread()
{
    // Qt starts some threads of its own once, on first use (the image scaling's pool among them): a
    // finished run first, so that they are counted before.
    {
        AnalysisWindow warmUp;
        giveKey(warmUp, makeKey(1, 9));
        setParameters(warmUp, 2, 0, QString());
        warmUp.show();
        button(warmUp, "avalancheRunButton")->click();
        QTRY_VERIFY(!warmUp.running());
    }
    const int before = threadCount();
    // The window is created with new because WA_DeleteOnClose makes close() delete it; the
    // QPointer turns null once that has happened.
    QPointer<AnalysisWindow> area = new AnalysisWindow;
    area->setAttribute(Qt::WA_DeleteOnClose);
    giveKey(*area, makeKey(21, 7));
    setParameters(*area, 100000, 100, QString());
    area->show();
    button(*area, "avalancheRunButton")->click();
    // Progress or an extra thread shows that the worker has begun, so that the close falls in the
    // middle of a run.
    QTRY_VERIFY(area->findChild<QProgressBar *>(QStringLiteral("analysisProgress"))->value() > 0 ||
                threadCount() > before);
    QVERIFY(area->running());
    area->close();
    QTRY_VERIFY_WITH_TIMEOUT(area.isNull(), 30000);
    // Fewer is no fault: a thread of the warm-up's, or one Qt's pool let go idle, may end meanwhile.
    QTRY_VERIFY2_WITH_TIMEOUT(threadCount() <= before,
                              qPrintable(QStringLiteral("%1 threads, %2 before").arg(threadCount()).arg(before)), 3000);
}

void TestAnalysisAvalanche::badSeedStartsNothing()
{
    AnalysisWindow area;
    giveKey(area, makeKey(2, 8));
    setParameters(area, 10, 0, QStringLiteral("12x"));
    button(area, "avalancheRunButton")->click();
    QVERIFY(!area.running());
    QVERIFY(!area.findChild<QLabel *>(QStringLiteral("avalancheMessageLabel"))->text().isEmpty());
    QCOMPARE(area.findChild<QLineEdit *>(QStringLiteral("avalancheSeedEdit"))->text(), QStringLiteral("12x"));
}

// Expands to a main() with a QApplication, which the widgets need. The moc file follows because
// the Q_OBJECT class is defined in this source.
QTEST_MAIN(TestAnalysisAvalanche)
#include "tst_analysisavalanche.moc"
