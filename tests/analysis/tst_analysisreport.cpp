// "Save report" in the analysis area, offscreen: the page written through scripted dialogs carries the
// window's avalanche figures for the same seed and the main window's key, a real browser renders it, a
// cancel leaves no file, and no second run starts while one runs.
#include "analysis/analysiswindow.h"
#include "app/mainwindow.h"
#include "config/temporarykey.h"
#include "config/wholekey.h"
#include "criteria/keyreport.h"
#include "poly/randomsource.h"
#include "reportpage.h"
#include "scripteddialogs.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QtTest>

#include <sys/stat.h>

using namespace tireon;

namespace {

// The seed fixes the random source, so a call with the same rounds and seed builds the same key
// again and its figures can be compared between runs.
keyfile::KeyFile generated(int rounds, std::uint64_t seed)
{
    return config::generateWholeKey(rounds, config::WholeKeyGeneration{}, seededRandom(seed));
}

// The window holds `key` as the main window hands a key on.
void giveKey(AnalysisWindow &area, const keyfile::KeyFile &key)
{
    // The compiled key and the snapshot must come from one key: the window gets both, and the
    // report asks the key file source for the whole key on top of them.
    const KeySnapshot snapshot = config::snapshotOf(key);
    const CompileResult compiled = CompiledKey::compile(snapshot);
    QVERIFY(compiled.key);
    area.setKey(compiled.key, snapshot, config::keyBitsFromText(key.temporaryKey));
    // The lambda keeps its own copy of the key, so the source still works after a caller's
    // temporary, such as generated(21, 29), is gone.
    area.setKeyFileSource([key] { return key; });
}

// Fills the fields that both the avalanche run and the report read. An empty seed makes the window
// draw one itself, and zero streams leaves the dataset table off the page. The object names must
// match those the window gives its widgets, since the found pointers are used at once.
void setParameters(AnalysisWindow &area, int samples, const QString &seed, int streams)
{
    area.findChild<QSpinBox *>(QStringLiteral("avalancheSamplesBox"))->setValue(samples);
    area.findChild<QLineEdit *>(QStringLiteral("avalancheSeedEdit"))->setText(seed);
    area.findChild<QSpinBox *>(QStringLiteral("analysisReportStreamsBox"))->setValue(streams);
}

// Takes a plain QWidget so that it serves the main window as well as the analysis area. It gives
// null when no child button has that name.
QPushButton *button(QWidget &area, const char *name)
{
    return area.findChild<QPushButton *>(QLatin1String(name));
}

// The one label that reports a finished save, a refusal and a cancel, so tests tell these apart by
// its text.
QString message(AnalysisWindow &area)
{
    return area.findChild<QLabel *>(QStringLiteral("analysisReportMessageLabel"))->text();
}

// A file that can't be opened gives an empty string, the same as an empty file, so callers check
// for emptiness or for content they expect.
QString readText(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// The part of a page from the element with `id` to the end of its table.
QString section(const QString &html, const QString &id)
{
    // The slice starts at the id attribute and stops before the closing tag. An unknown id, or no
    // table end after it, gives an empty string; two missing sections would compare equal, so a
    // caller has to rule out emptiness first.
    const int start = html.indexOf(QStringLiteral("id=\"%1\"").arg(id));
    const int end = html.indexOf(QStringLiteral("</table>"), start);
    return start < 0 || end < 0 ? QString() : html.mid(start, end - start);
}

// Folders count as well as files, so a test that expects an empty list also notices a folder left
// behind.
QStringList entries(const QTemporaryDir &dir)
{
    return QDir(dir.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries);
}

} // namespace

// Qt Test runs initTestCase first and then the slots in the order they are declared. The page and
// figures made there are shared by the slots that follow, which read them but don't change them;
// slots that make another page use their own folder, dialogs and window. If the setup fails, Qt
// Test runs none of the slots.
class TestAnalysisReport : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void pageHoldsTheWindowsFigures();
    void renderedByABrowser();
    void drawnSeedIsStated();
    void replacesTheFileTheDialogNamed();
    void cancelLeavesNoFile();
    void closingDuringReportLeavesNoFile();
    void noSecondRunDuringARun();
    void refusedKeyAsksForNoFile();
    void mainWindowHandsOnItsWholeKey();

private:
    // Removed together with the test object, so the saved page stays on disk for the browser test.
    QTemporaryDir dir_;
    keyfile::KeyFile key_;
    QString report_, html_;
    // Taken from the avalanche run in the tab, not from the report, which makes it an independent
    // figure to hold the page against.
    avalanche::Report windowFigures_;
    // Filled by the setup's dialogs alone; the other tests record into local lists, so its size
    // stays at one.
    QList<DialogCall> calls_;
};

// Runs the avalanche analysis first and keeps its figures, then saves a report with the same key,
// samples and seed. The two runs are separate, so matching numbers later show that the seed alone
// decides them.
void TestAnalysisReport::initTestCase()
{
    QVERIFY(dir_.isValid());
    key_ = generated(2, 23);
    report_ = dir_.filePath(QStringLiteral("window.html"));
    // The dialogs get pointers to the answers and the call list, so both are declared before the
    // window and outlive it.
    QStringList answers{report_};
    AnalysisWindow area;
    area.setFileDialogs(std::make_unique<ScriptedDialogs>(&answers, &calls_));
    giveKey(area, key_);
    // One stream puts the dataset table on the page, which the browser test looks for.
    setParameters(area, 300, QStringLiteral("41"), 1);
    button(area, "avalancheRunButton")->click();
    // The run goes on outside the click, so the test has to keep the event loop turning until the
    // window reports its end.
    QTRY_VERIFY_WITH_TIMEOUT(!area.running(), 30000);
    windowFigures_ = area.avalancheReport();
    // Shows that the run came to its end with the requested samples, and not that it was refused,
    // which would also leave the window idle.
    QCOMPARE(windowFigures_.samples, 300);

    button(area, "analysisReportButton")->click();
    // The scripted dialog answers within the click, so the run is already under way here. While it
    // lasts both start buttons are off and only cancelling is offered.
    QVERIFY(area.running());
    QVERIFY(!button(area, "analysisReportButton")->isEnabled());
    QVERIFY(!button(area, "avalancheRunButton")->isEnabled());
    QVERIFY(button(area, "analysisCancelButton")->isEnabled());
    QTRY_VERIFY_WITH_TIMEOUT(!area.running(), 300000);
    QVERIFY2(message(area).contains(report_), qPrintable(message(area)));
    QCOMPARE(area.findChild<QProgressBar *>(QStringLiteral("analysisProgress"))->value(), 100);
    QVERIFY(button(area, "analysisReportButton")->isEnabled());
    html_ = readText(report_);
    QVERIFY(!html_.isEmpty());
}

// Compares the saved text with the figures of the tab, then checks what the page says about its
// making and who may read the file.
void TestAnalysisReport::pageHoldsTheWindowsFigures()
{
    // The avalanche run before the report asked for no file, so a single call is on record.
    QCOMPARE(calls_.size(), 1);
    QCOMPARE(calls_.front().kind, QStringLiteral("save"));
    // The dialog opens with a suggested file name and not just a folder, hence the ending on the
    // recorded start path.
    QVERIFY(calls_.front().dir.endsWith(QStringLiteral(".html")));
    QVERIFY(calls_.front().filter.contains(QStringLiteral("*.html")));

    // The number is rounded as the page rounds it, and the space after it closes the match:
    // 120.004 must stand as "120.00 ", so a page with more decimals fails.
    QVERIFY(html_.contains(QStringLiteral("id=\"mean-flipped\">%1 ").arg(windowFigures_.meanFlipped, 0, 'f', 2)));
    QVERIFY(html_.contains(QStringLiteral("id=\"sac-deviation\">%1 ").arg(windowFigures_.sacMaxDeviation, 0, 'f', 4)));
    // The key has two rounds, so two figures are expected; the page numbers its rows from 1 while
    // the vector starts at 0.
    QCOMPARE(windowFigures_.perRound.size(), std::size_t{2});
    for (std::size_t r = 0; r < windowFigures_.perRound.size(); ++r)
        QVERIFY(html_.contains(
            QStringLiteral("<tr><td>%1</td><td>%2</td></tr>").arg(r + 1).arg(windowFigures_.perRound[r], 0, 'f', 2)));
    QCOMPARE(reportpage::pageTable(html_).size(), 15);

    // How it was made: the window's action, the program's version, the seed and the samples of the tab.
    QVERIFY(html_.contains(QStringLiteral("id=\"seed\">41<")));
    // TIREON_VERSION has to expand to a string literal, because QStringLiteral works on literals
    // only.
    QVERIFY(html_.contains(QStringLiteral("<dd>%1</dd>").arg(QStringLiteral(TIREON_VERSION))));
    QVERIFY(html_.contains(QStringLiteral("«Анализ ключа»")));
    // The page must stand on its own offline. The check covers the whole text, so even an address
    // that nothing loads, such as a namespace in inline markup, would fail it.
    QVERIFY(!html_.contains(QStringLiteral("http:"), Qt::CaseInsensitive));
    QVERIFY(!html_.contains(QStringLiteral("https:"), Qt::CaseInsensitive));
    // The key's polynomials are in it: readable by its owner only.
    struct stat status;
    QCOMPARE(::stat(QFile::encodeName(report_).constData(), &status), 0);
    // The mask drops the file type bits: a regular file with mode 0100600 leaves 0600, which is
    // read and write for the owner and nothing for group and others.
    QCOMPARE(status.st_mode & 0777, 0600u);
}

// Loads the saved file in a browser twice, once for the parsed document and once for a picture, so
// markup that looks right as text but is broken for a parser shows up. Without a browser on the
// machine the test is skipped, not failed.
void TestAnalysisReport::renderedByABrowser()
{
    reportpage::Browser browser;
    if (browser.program.isEmpty())
        QSKIP(reportpage::Browser::missing());
    QVERIFY(browser.profile.isValid());
    const QString page = QUrl::fromLocalFile(report_).toString();

    QByteArray dom;
    // The dumped document is what the browser made of the page after parsing, so an element it
    // dropped or moved is missed below.
    QCOMPARE(browser.run({QStringLiteral("--dump-dom"), page}, dom), QProcess::NormalExit);
    const QString rendered = QString::fromUtf8(dom);
    QVERIFY2(rendered.contains(QStringLiteral("<h1>Отчёт о ключе</h1>")), dom.left(400).constData());
    for (const char *id : {"key-table", "lengths", "round-summary", "mean-flipped", "per-round", "trace-table",
                           "dataset-table", "made-by"})
        QVERIFY2(rendered.contains(QStringLiteral("id=\"%1\"").arg(QLatin1String(id))), id);
    static const QRegularExpression meanFlipped(QStringLiteral("id=\"mean-flipped\">([0-9.]+) "));
    // A pattern that finds nothing captures an empty string, which can't equal the formatted
    // figure, so a missing element fails here too.
    QCOMPARE(meanFlipped.match(rendered).captured(1), QString::number(windowFigures_.meanFlipped, 'f', 2));
    static const QRegularExpression deviation(QStringLiteral("id=\"sac-deviation\">([0-9.]+) "));
    QCOMPARE(deviation.match(rendered).captured(1), QString::number(windowFigures_.sacMaxDeviation, 'f', 4));
    // The table has to read the same before and after parsing, beyond having the same number of
    // entries.
    QCOMPARE(reportpage::pageTable(rendered), reportpage::pageTable(html_));
    QCOMPARE(reportpage::pageTable(rendered).size(), 15);

    const QString shot = browser.profile.filePath(QStringLiteral("page.png"));
    QByteArray ignored;
    QCOMPARE(
        browser.run({QStringLiteral("--screenshot=") + shot, QStringLiteral("--window-size=900,1400"), page}, ignored),
        QProcess::NormalExit);
    QImage image;
    QVERIFY(image.load(shot));
    QCOMPARE(image.size(), QSize(900, 1400));
    const int marked = reportpage::markedPixels(image);
    // For 900 by 1400 pixels the bound is 1260000 / 4 / 20 = 15750 marked pixels; on failure the
    // count found is printed.
    QVERIFY2(marked > image.width() * image.height() / 4 / 20, qPrintable(QString::number(marked)));
}

// With the seed field empty the window picks a seed and must print it, or nobody could repeat the
// page. The test reads it back and recomputes the figures without the window.
void TestAnalysisReport::drawnSeedIsStated()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("drawn.html"));
    QStringList answers{path};
    QList<DialogCall> calls;
    AnalysisWindow area;
    area.setFileDialogs(std::make_unique<ScriptedDialogs>(&answers, &calls));
    giveKey(area, key_);
    setParameters(area, 20, QString(), 0);
    button(area, "analysisReportButton")->click();
    QTRY_VERIFY_WITH_TIMEOUT(!area.running(), 60000);
    const QString html = readText(path);
    static const QRegularExpression seed(QStringLiteral("id=\"seed\">(\\d+)<"));
    const QString drawn = seed.match(html).captured(1);
    QVERIFY(!drawn.isEmpty());
    // Zero streams were asked for, so the page has no dataset section at all.
    QVERIFY(!html.contains(QStringLiteral("id=\"dataset-table\"")));
    // The stated seed makes the same page's avalanche figures again.
    avalanche::Input input;
    input.key = config::snapshotOf(key_);
    input.keyBits = config::keyBitsFromText(key_.temporaryKey);
    input.samples = avalanche::randomBlocks(20, seededRandom(drawn.toULongLong()));
    // Both sample counts have to equal the 20 set in the window; with another count the seed would
    // give different averages.
    input.keySamples = 20;
    const avalanche::Result again = avalanche::analyse(input);
    QVERIFY(again.ok());
    QVERIFY(html.contains(QStringLiteral("id=\"mean-flipped\">%1 ").arg(again.report.meanFlipped, 0, 'f', 2)));
}

void TestAnalysisReport::replacesTheFileTheDialogNamed()
{
    // As the window's other saves: the dialog asked before it named an existing file.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("old.html"));
    QFile old(path);
    QVERIFY(old.open(QIODevice::WriteOnly) && old.write("old") == 3);
    // Closing writes the three bytes out and lets go of the file before the report replaces it.
    old.close();
    // The second answer is the folder itself, a target that can't be written as a file.
    QStringList answers{path, dir.path()};
    QList<DialogCall> calls;
    AnalysisWindow area;
    area.setFileDialogs(std::make_unique<ScriptedDialogs>(&answers, &calls));
    giveKey(area, key_);
    setParameters(area, 10, QStringLiteral("3"), 0);
    button(area, "analysisReportButton")->click();
    QTRY_VERIFY_WITH_TIMEOUT(!area.running(), 60000);
    QVERIFY(readText(path).startsWith(QStringLiteral("<!DOCTYPE html>")));
    // A folder is never replaced; the message names it.
    button(area, "analysisReportButton")->click();
    QTRY_VERIFY_WITH_TIMEOUT(!area.running(), 60000);
    QVERIFY2(message(area).contains(QDir::toNativeSeparators(dir.path())), qPrintable(message(area)));
    QVERIFY(QFileInfo(dir.path()).isDir());
    // Besides the page of the first save nothing is left, so the failed one cleaned up after
    // itself.
    QCOMPARE(entries(dir), QStringList{QStringLiteral("old.html")});
}

void TestAnalysisReport::cancelLeavesNoFile()
{
    QTemporaryDir dir;
    QStringList answers{dir.filePath(QStringLiteral("never.html"))};
    QList<DialogCall> calls;
    AnalysisWindow area;
    area.setFileDialogs(std::make_unique<ScriptedDialogs>(&answers, &calls));
    // Twenty-one rounds with 100000 samples keep the worker busy long enough for the cancel to
    // arrive in the middle of the run.
    giveKey(area, generated(21, 29));
    setParameters(area, 100000, QStringLiteral("5"), 0);
    button(area, "analysisReportButton")->click();
    QVERIFY(area.running());
    // Waiting for progress above 10 makes sure that work has really begun; an earlier cancel would
    // test less.
    QTRY_VERIFY_WITH_TIMEOUT(area.findChild<QProgressBar *>(QStringLiteral("analysisProgress"))->value() > 10, 60000);
    button(area, "analysisCancelButton")->click();
    QTRY_VERIFY_WITH_TIMEOUT(!area.running(), 30000);
    QVERIFY(entries(dir).isEmpty());
    QVERIFY(!message(area).isEmpty());
    // The user is told something, but the text must not name the file, as that would read like a
    // finished save.
    QVERIFY(!message(area).contains(QStringLiteral("never.html")));
    QVERIFY(button(area, "analysisReportButton")->isEnabled());
}

void TestAnalysisReport::closingDuringReportLeavesNoFile()
{
    QTemporaryDir dir;
    QStringList answers{dir.filePath(QStringLiteral("closed.html"))};
    QList<DialogCall> calls;
    // The window deletes itself on close, so it lives on the heap, and the QPointer turns null
    // when that happens.
    QPointer<AnalysisWindow> area = new AnalysisWindow;
    area->setAttribute(Qt::WA_DeleteOnClose);
    area->setFileDialogs(std::make_unique<ScriptedDialogs>(&answers, &calls));
    giveKey(*area, generated(21, 37));
    setParameters(*area, 100000, QStringLiteral("6"), 0);
    area->show();
    button(*area, "analysisReportButton")->click();
    QVERIFY(area->running());
    QTRY_VERIFY_WITH_TIMEOUT(area->findChild<QProgressBar *>(QStringLiteral("analysisProgress"))->value() > 10, 60000);
    area->close();
    // Deletion comes later than close() returns, so the event loop has to run until the pointer is
    // null; only then is the folder checked.
    QTRY_VERIFY_WITH_TIMEOUT(area.isNull(), 30000);
    QVERIFY(entries(dir).isEmpty());
}

void TestAnalysisReport::noSecondRunDuringARun()
{
    QTemporaryDir dir;
    // Two answers are ready although no report finishes here, so a dialog opened by mistake would
    // get a path and show up in the call count.
    QStringList answers{dir.filePath(QStringLiteral("a.html")), dir.filePath(QStringLiteral("b.html"))};
    QList<DialogCall> calls;
    AnalysisWindow area;
    area.setFileDialogs(std::make_unique<ScriptedDialogs>(&answers, &calls));
    giveKey(area, generated(21, 31));
    setParameters(area, 100000, QString(), 0);

    // An avalanche run holds the worker: the report asks for no file and starts nothing.
    button(area, "avalancheRunButton")->click();
    QVERIFY(area.running());
    QVERIFY(!button(area, "analysisReportButton")->isEnabled());
    // Qt ignores click() on a disabled button, so this stands for a user pressing it and must open
    // no dialog.
    button(area, "analysisReportButton")->click();
    QVERIFY(calls.isEmpty());
    button(area, "analysisCancelButton")->click();
    QTRY_VERIFY_WITH_TIMEOUT(!area.running(), 30000);

    // A report holds it: the avalanche button is off until the report is cancelled.
    button(area, "analysisReportButton")->click();
    QVERIFY(area.running());
    QCOMPARE(calls.size(), 1);
    QVERIFY(!button(area, "avalancheRunButton")->isEnabled());
    QVERIFY(!button(area, "analysisReportButton")->isEnabled());
    button(area, "analysisReportButton")->click();
    QCOMPARE(calls.size(), 1);
    button(area, "analysisCancelButton")->click();
    QTRY_VERIFY_WITH_TIMEOUT(!area.running(), 30000);
    // The cancelled avalanche run left no figures behind and the report put none into the tab: the
    // window still holds an empty result.
    QCOMPARE(area.avalancheReport().rounds, 0);
    QVERIFY(entries(dir).isEmpty());
}

void TestAnalysisReport::refusedKeyAsksForNoFile()
{
    QStringList answers{dir_.filePath(QStringLiteral("refused.html"))};
    QList<DialogCall> calls;
    AnalysisWindow area;
    area.setFileDialogs(std::make_unique<ScriptedDialogs>(&answers, &calls));
    area.setKeyFileSource([this] { return key_; });
    // No compiled key comes with a reason, while the key file source is set, so the refusal rests
    // on the missing compiled key. The reason must reach the message label unchanged.
    area.setKey(nullptr, config::snapshotOf(key_), {}, QStringLiteral("Раунд 2 не сбалансирован"));
    button(area, "analysisReportButton")->click();
    QVERIFY(!area.running());
    QVERIFY(calls.isEmpty());
    QCOMPARE(message(area), QStringLiteral("Раунд 2 не сбалансирован"));
    // A seed that is no number starts nothing either, and what was typed stays.
    giveKey(area, key_);
    setParameters(area, 10, QStringLiteral("4x"), 0);
    button(area, "analysisReportButton")->click();
    QVERIFY(!area.running());
    QVERIFY(calls.isEmpty());
    QVERIFY(!message(area).isEmpty());
    QCOMPARE(area.findChild<QLineEdit *>(QStringLiteral("avalancheSeedEdit"))->text(), QStringLiteral("4x"));
    QVERIFY(!QFile::exists(dir_.filePath(QStringLiteral("refused.html"))));
}

void TestAnalysisReport::mainWindowHandsOnItsWholeKey()
{
    // The main window's key, chaining switch included, as its own save writes it, against the page the
    // analysis area makes of it.
    MainWindow window;
    QTemporaryDir dir;
    const QString keyPath = dir.filePath(QStringLiteral("window.keruk")),
                  pagePath = dir.filePath(QStringLiteral("window.html"));
    // Each window has its own answers, so the key path can't be used up by the report or the page
    // path by the key save. Both record into the same call list.
    QStringList keyAnswers{keyPath}, pageAnswers{pagePath};
    QList<DialogCall> calls;
    window.setFileDialogs(std::make_unique<ScriptedDialogs>(&keyAnswers, &calls));
    window.findChild<QSpinBox *>(QStringLiteral("spinBox"))->setValue(2);
    // The area is opened before the switch changes, so a key it had kept from opening would be out
    // of date by the time of the report.
    button(window, "analysisButton")->click();
    // A switch that changes no round: the area still reports the key as it is now.
    auto *chaining = window.findChild<QCheckBox *>(QStringLiteral("checkBox_7"));
    // Reading the state first keeps the test independent of the default of the switch.
    const bool chainingWas = chaining->isChecked();
    chaining->click();
    button(window, "pushButton_6")->click();
    QFile saved(keyPath);
    QVERIFY(saved.open(QIODevice::ReadOnly));
    // The key is read back from the saved file, so the comparison rests on what was written and
    // not on the window's own state.
    const keyfile::Result key = keyfile::read(saved.readAll());
    QVERIFY2(key.ok(), qPrintable(key.error));
    QCOMPARE(key.key.chaining, !chainingWas);

    auto *area = window.findChild<AnalysisWindow *>(QStringLiteral("analysisArea"));
    QVERIFY(area);
    area->setFileDialogs(std::make_unique<ScriptedDialogs>(&pageAnswers, &calls));
    setParameters(*area, 5, QStringLiteral("8"), 0);
    button(*area, "analysisReportButton")->click();
    QTRY_VERIFY_WITH_TIMEOUT(!area->running(), 60000);
    const QString html = readText(pagePath);

    // Builds the expected page directly from the saved key, with the same 5 samples and seed 8 as
    // the area was given; otherwise the per-round figures would differ.
    keyreport::Options options;
    options.key = key.key;
    options.samples = 5;
    options.seed = 8;
    const keyreport::Result expected = keyreport::build(options);
    QVERIFY(expected.ok());
    const QString expectedHtml = QString::fromUtf8(expected.html);
    for (const QString &id : {QStringLiteral("key-table"), QStringLiteral("round-summary"),
                              QStringLiteral("trace-table"), QStringLiteral("per-round")}) {
        // Guards the comparison below, which two empty sections would pass.
        QVERIFY2(!section(html, id).isEmpty(), qPrintable(id));
        QCOMPARE(section(html, id), section(expectedHtml, id));
    }
    QVERIFY(
        html.contains(key.key.chaining ? QStringLiteral("<dd>включено</dd>") : QStringLiteral("<dd>выключено</dd>")));
}

QTEST_MAIN(TestAnalysisReport)
#include "tst_analysisreport.moc"
