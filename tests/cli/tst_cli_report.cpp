// tireon-cli report as a user runs it: the same figures as the avalanche and nist commands for the same
// seed, the page in both languages, the refusals, and the page as a real browser renders it.
#include "clirun.h"
#include "reportpage.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

using namespace clirun;
using reportpage::pageTable;

namespace {

// nist prints a row per data set and a column per test; the page a row per test and a column per data set.
QList<QStringList> printedTable(const QString &text)
{
    // Held as printed, one list per data set, and turned over below so that the result has the
    // shape pageTable gives and the two can be compared directly.
    QList<QStringList> sets;
    bool inTable = false;
    for (const QString &line : text.split(QLatin1Char('\n'))) {
        // The header only switches collecting on and is not kept. The first blank line after it
        // ends the table, so whatever nist prints later is not read as rows.
        if (line.startsWith(QLatin1String("DATA SET"))) {
            inTable = true;
        } else if (inTable && line.isEmpty()) {
            break;
        } else if (inTable) {
            // Runs of padding collapse into one separator and the first word, the data set's name,
            // is dropped. A name therefore has to be one word, or its remainder would be taken for
            // the first test's figure.
            sets << line.split(QLatin1Char(' '), Qt::SkipEmptyParts).mid(1);
        }
    }
    QList<QStringList> tests;
    // sets[s][t] becomes tests[t][s]: 2 sets of 15 figures give 15 rows of 2. The first set
    // decides the number of tests, and without a table the result is empty.
    for (int t = 0; !sets.isEmpty() && t < sets.front().size(); ++t) {
        QStringList row;
        // value(t) gives an empty string where a row is shorter than the first, so a missing
        // figure shows up as a difference in the comparison instead of an index out of range.
        for (const QStringList &set : sets)
            row << set.value(t);
        tests << row;
    }
    return tests;
}

} // namespace

// One report is made in initTestCase and then only read, so the tests that use html_ or report_
// don't depend on each other's order. Tests that need other options write files of their own.
class CliReportTest : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test runs this slot before the others and runs none of them if it fails, so they may rely
    // on key_, report_ and html_.
    void initTestCase();
    void figuresEqualTheOtherCommands();
    // Qt Test finds the rows of a test by the _data suffix, so the two names have to change
    // together.
    void pageInTheRunsLanguage_data();
    void pageInTheRunsLanguage();
    void refusals_data();
    void refusals();
    void renderedByABrowser();

private:
    // The directory and its files go when the test object is destroyed; the paths below are good
    // until then.
    QTemporaryDir dir_;
    QString key_, report_;
    QString html_;
};

void CliReportTest::initTestCase()
{
    QVERIFY(dir_.isValid());
    key_ = dir_.filePath(QStringLiteral("two.key"));
    report_ = dir_.filePath(QStringLiteral("report.html"));
    // Two rounds here are the two rows of per-round figures expected in
    // figuresEqualTheOtherCommands.
    QCOMPARE(
        runCli({QStringLiteral("keygen"), QStringLiteral("--rounds"), QStringLiteral("2"), QStringLiteral("-o"), key_})
            .exitCode,
        0);
    // Samples, streams and seed have to stay the same as in figuresEqualTheOtherCommands, or the
    // figures compared there come from different random data. The language is fixed because later
    // checks look for the English title and for "--lang en" in the command line shown.
    const Run run =
        runCli({QStringLiteral("--lang"), QStringLiteral("en"), QStringLiteral("report"), QStringLiteral("-k"), key_,
                QStringLiteral("-o"), report_, QStringLiteral("--samples"), QStringLiteral("300"),
                QStringLiteral("--streams"), QStringLiteral("1"), QStringLiteral("--seed"), QStringLiteral("41")});
    QVERIFY2(run.exitCode == 0, run.err.constData());
    QVERIFY(run.out.isEmpty());
    html_ = QString::fromUtf8(readAll(report_));
    QVERIFY(!html_.isEmpty());
}

void CliReportTest::figuresEqualTheOtherCommands()
{
    // The JSON gives unrounded numbers, which are formatted here to the page's digits: a mean of
    // 119.987 is looked for as "119.99 ". The space after the number makes sure the page shows no
    // further digits.
    const Run avalanche =
        runCli({QStringLiteral("avalanche"), QStringLiteral("-k"), key_, QStringLiteral("--samples"),
                QStringLiteral("300"), QStringLiteral("--seed"), QStringLiteral("41"), QStringLiteral("--json")});
    QCOMPARE(avalanche.exitCode, 0);
    const QJsonObject figures = QJsonDocument::fromJson(avalanche.out).object();
    QVERIFY(!figures.isEmpty());
    QVERIFY(html_.contains(QStringLiteral("id=\"mean-flipped\">%1 ")
                               .arg(figures.value(QStringLiteral("mean_flipped")).toDouble(), 0, 'f', 2)));
    QVERIFY(html_.contains(QStringLiteral("id=\"sac-deviation\">%1 ")
                               .arg(figures.value(QStringLiteral("sac_max_deviation")).toDouble(), 0, 'f', 4)));
    // The array counts rounds from 0 and the page from 1, so perRound[0] = 60.5 has to appear as
    // the row with cells 1 and 60.50.
    const QJsonArray perRound = figures.value(QStringLiteral("per_round")).toArray();
    QCOMPARE(perRound.size(), 2);
    for (int r = 0; r < perRound.size(); ++r)
        QVERIFY(html_.contains(
            QStringLiteral("<tr><td>%1</td><td>%2</td></tr>").arg(r + 1).arg(perRound[r].toDouble(), 0, 'f', 2)));

    const Run nist =
        runCli({QStringLiteral("nist"), QStringLiteral("-k"), key_, QStringLiteral("--dataset"), QStringLiteral("all"),
                QStringLiteral("--streams"), QStringLiteral("1"), QStringLiteral("--seed"), QStringLiteral("41")});
    QCOMPARE(nist.exitCode, 0);
    const QList<QStringList> printed = printedTable(QString::fromUtf8(nist.out));
    // Checked before the comparison, so that two empty tables can't pass for equal ones.
    QCOMPARE(printed.size(), 15);
    QList<QStringList> page = pageTable(html_);
    for (QStringList &row : page)
        row.removeFirst(); // the test's name
    // Cells are compared as text, so both commands have to agree in rounding and notation as well
    // as in value.
    QCOMPARE(page, printed);

    // How to make it again: the command line with its seed.
    QVERIFY(html_.contains(QStringLiteral("tireon-cli --lang en report -k ") + key_));
    // The "<" right after the number keeps a longer seed such as 410 from matching.
    QVERIFY(html_.contains(QStringLiteral("id=\"seed\">41<")));
}

void CliReportTest::pageInTheRunsLanguage_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("section");
    // The first column serves as the --lang value, as the lang attribute expected in the page and
    // as the name of the output file.
    QTest::newRow("English") << "en"
                             << "Key report"
                             << "Avalanche effect";
    QTest::newRow("Russian") << "ru"
                             << "Отчёт о ключе"
                             << "Лавинный эффект";
}

void CliReportTest::pageInTheRunsLanguage()
{
    QFETCH(QString, language);
    QFETCH(QString, title);
    QFETCH(QString, section);
    // Each row writes to its own name, en.html or ru.html, since report refuses a file that exists
    // already.
    const QString path = dir_.filePath(language + QStringLiteral(".html"));
    const Run run = runCli({QStringLiteral("--lang"), language, QStringLiteral("report"), QStringLiteral("-k"), key_,
                            QStringLiteral("-o"), path, QStringLiteral("--samples"), QStringLiteral("10")});
    QVERIFY2(run.exitCode == 0, run.err.constData());
    const QString html = QString::fromUtf8(readAll(path));
    QVERIFY(html.contains(QStringLiteral("<html lang=\"%1\">").arg(language)));
    QVERIFY(html.contains(QStringLiteral("<h1>%1</h1>").arg(title)));
    QVERIFY(html.contains(section));
    // Without --seed one is drawn, and the command line shown gives it.
    const QRegularExpression seed(QStringLiteral("id=\"seed\">(\\d+)<"));
    // captured(1) is empty if the page has no seed made of digits, which the next check catches.
    const QString drawn = seed.match(html).captured(1);
    QVERIFY(!drawn.isEmpty());
    // The closing tag pins the seed to the end of the command line: with 12 drawn, "--seed 123"
    // would not match.
    QVERIFY(html.contains(QStringLiteral("--seed ") + drawn + QStringLiteral("</dd>")));
}

void CliReportTest::refusals_data()
{
    // KEY, NOKEY, NEW, OLD and DIR stand for paths that are known only once refusals() has made
    // its directory, and are replaced there. The rows expect exit code 2 for mistakes in the
    // arguments and 1 for trouble with the files they name.
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("message");
    QTest::newRow("no file") << QStringList{"-k", "KEY"} << 2 << "-o FILE";
    QTest::newRow("no key") << QStringList{"-o", "NEW"} << 2 << "-k KEYFILE";
    QTest::newRow("no samples") << QStringList{"-k", "KEY", "-o", "NEW", "--samples", "0"} << 2 << "--samples";
    QTest::newRow("too many streams") << QStringList{"-k", "KEY", "-o", "NEW", "--streams", "1001"} << 2 << "--streams";
    QTest::newRow("bad seed") << QStringList{"-k", "KEY", "-o", "NEW", "--seed", "x"} << 2 << "--seed";
    QTest::newRow("extra argument") << QStringList{"-k", "KEY", "-o", "NEW", "more"} << 2 << "unexpected argument";
    QTest::newRow("existing file") << QStringList{"-k", "KEY", "-o", "OLD"} << 1 << "exists already";
    // With -f given as well, so the refusal of a directory has to hold even then.
    QTest::newRow("a directory") << QStringList{"-k", "KEY", "-o", "DIR", "-f"} << 1 << "is a directory";
    // The message is matched against the file name in the path, which is why refusals() calls the
    // absent file NOKEY too.
    QTest::newRow("missing key") << QStringList{"-k", "NOKEY", "-o", "NEW"} << 1 << "NOKEY";
}

void CliReportTest::refusals()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, exitCode);
    QFETCH(QString, message);
    // A new directory for each row, so that one row's files can't influence the next.
    QTemporaryDir dir;
    const QString fresh = dir.filePath(QStringLiteral("new.html")), old = dir.filePath(QStringLiteral("old.html"));
    QVERIFY(writeFile(old, "kept"));
    // The anchors limit each replacement to an argument that is exactly the placeholder. Without
    // them KEY would also match inside NOKEY.
    arguments.replaceInStrings(QRegularExpression(QStringLiteral("^KEY$")), key_);
    arguments.replaceInStrings(QRegularExpression(QStringLiteral("^NOKEY$")), dir.filePath(QStringLiteral("NOKEY")));
    arguments.replaceInStrings(QRegularExpression(QStringLiteral("^NEW$")), fresh);
    arguments.replaceInStrings(QRegularExpression(QStringLiteral("^OLD$")), old);
    arguments.replaceInStrings(QRegularExpression(QStringLiteral("^DIR$")), dir.path());
    const Run run = runCli(QStringList{QStringLiteral("report")} + arguments);
    QCOMPARE(run.exitCode, exitCode);
    QVERIFY2(run.err.contains(message.toUtf8()), run.err.constData());
    QVERIFY(!QFile::exists(fresh));
    QCOMPARE(readAll(old), QByteArray("kept"));
    // The one entry is old.html. A partly written file left under another visible name would make
    // it 2.
    QCOMPARE(QDir(dir.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries).size(), 1);
}

void CliReportTest::renderedByABrowser()
{
    // The page must not point to anything on the web. Both spellings are needed, as "https:" does
    // not contain "http:", and they come before the skip so that they also run where no browser is
    // found.
    QVERIFY(!html_.contains(QStringLiteral("http:"), Qt::CaseInsensitive));
    QVERIFY(!html_.contains(QStringLiteral("https:"), Qt::CaseInsensitive));
    reportpage::Browser browser;
    if (browser.program.isEmpty())
        QSKIP(reportpage::Browser::missing());
    QVERIFY(browser.profile.isValid());
    const QString page = QUrl::fromLocalFile(report_).toString();

    // --dump-dom prints the document as the browser holds it after parsing, so markup that it had
    // to repair or drop would differ from the file.
    QByteArray dom;
    QCOMPARE(browser.run({QStringLiteral("--dump-dom"), page}, dom), QProcess::NormalExit);
    const QString rendered = QString::fromUtf8(dom);
    QVERIFY2(rendered.contains(QStringLiteral("<h1>Key report</h1>")), dom.left(400).constData());
    // The figures as the page shows them after parsing: key, substitutions, avalanche, trace, data sets.
    for (const char *id : {"key-table", "lengths", "round-summary", "mean-flipped", "per-round", "trace-table",
                           "dataset-table", "made-by"}) {
        // The id doubles as the failure message, so a failed run names the part that is missing.
        const QString marker = QStringLiteral("id=\"%1\"").arg(QLatin1String(id));
        QVERIFY2(rendered.contains(marker), id);
    }
    static const QRegularExpression meanFlipped(QStringLiteral("id=\"mean-flipped\">([0-9.]+) "));
    // The same expression reads the figure from the browser's output and from the file, so only a
    // changed figure can make them differ.
    QCOMPARE(meanFlipped.match(rendered).captured(1), meanFlipped.match(html_).captured(1));
    QCOMPARE(pageTable(rendered), pageTable(html_));
    QCOMPARE(pageTable(rendered).size(), 15);
    QCOMPARE(rendered.count(QStringLiteral("<svg")), 2);

    const QString shot = browser.profile.filePath(QStringLiteral("page.png"));
    QByteArray ignored;
    QCOMPARE(
        browser.run({QStringLiteral("--screenshot=") + shot, QStringLiteral("--window-size=900,1400"), page}, ignored),
        QProcess::NormalExit);
    QImage image;
    QVERIFY(image.load(shot));
    // The image has to match --window-size pixel for pixel; a display scale other than 1 would
    // fail here.
    QCOMPARE(image.size(), QSize(900, 1400));
    // Not blank: a good share of the pixels is neither white nor the page's background.
    const int marked = reportpage::markedPixels(image);
    // 900 * 1400 / 4 / 20 is 15750, so more pixels than that have to be marked.
    QVERIFY2(marked > image.width() * image.height() / 4 / 20, qPrintable(QString::number(marked)));
}

// QTEST_MAIN rather than the guiless form, and the moc file is included because the Q_OBJECT class
// is declared in this source file.
QTEST_MAIN(CliReportTest)
#include "tst_cli_report.moc"
