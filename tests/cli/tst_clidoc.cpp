// tireon-cli's manual page as clidoc.sh writes it from the program's help, in both languages: paragraphs
// break where the help breaks them, never inside a sentence; the description's entries come without a
// heading of their own; metavariables are in italics in either alphabet; and the page renders without a
// warning.
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QtTest>

namespace {

QString clidoc(const QString &language, QByteArray &page)
{
    const QString source = QStringLiteral(TIREON_SOURCE_DIR);
    const QString templateFile =
        source + (language == QLatin1String("ru") ? QStringLiteral("/packaging/tireon-cli.ru.1.in")
                                                  : QStringLiteral("/packaging/tireon-cli.1.in"));
    QProcess process;
    process.start(QStringLiteral("bash"), {source + QStringLiteral("/packaging/clidoc.sh"), QStringLiteral("man"),
                                           QStringLiteral(TIREON_CLI_PATH), templateFile, QStringLiteral("5.0.3"),
                                           QStringLiteral("2026-01-01"), language});
    if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        return QString::fromUtf8(process.readAllStandardError());
    page = process.readAllStandardOutput();
    return QString();
}

} // namespace

class CliDocTest : public QObject
{
    Q_OBJECT

private slots:
    void page_data();
    void page();
};

void CliDocTest::page_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("metavariable"); // one that the page sets in italics
    QTest::newRow("English") << "en"
                             << "\\fIFILE\\fR";
    QTest::newRow("Russian") << "ru"
                             << "\\fIФАЙЛ\\fR";
}

void CliDocTest::page()
{
    QFETCH(QString, language);
    QFETCH(QString, metavariable);
    QByteArray bytes;
    const QString error = clidoc(language, bytes);
    QVERIFY2(error.isEmpty(), qPrintable(error));
    // The commands' part, which the script writes from the help (a list matches a pattern only whole); the
    // template around it is written by hand.
    QStringList lines = QString::fromUtf8(bytes).split(QLatin1Char('\n'));
    const int first = lines.indexOf(QRegularExpression(QStringLiteral("\\.SS .*")));
    const int end = lines.indexOf(QRegularExpression(QStringLiteral("\\.SH .*")), first);
    QVERIFY(first > 0 && end > first);
    lines = lines.mid(first, end - first);
    QVERIFY(lines.size() > 100);
    const QRegularExpression lowercase(QStringLiteral("^[a-zа-яё]"));
    for (int i = 1; i < lines.size(); ++i) {
        const QString &line = lines[i];
        // A paragraph of plain text starts with a capital: one that starts in lower case is the rest of a
        // sentence cut in two.
        if (lines[i - 1] == QLatin1String(".PP"))
            QVERIFY2(!lowercase.match(line).hasMatch(), qPrintable(QStringLiteral("line %1: %2").arg(i).arg(line)));
        QVERIFY2(line != QLatin1String("description:"), qPrintable(QStringLiteral("line %1").arg(i)));
        // An entry's text is one line: a line of text after it ran into the entry.
        if (i >= 3 && lines[i - 3] == QLatin1String(".TP") && !line.isEmpty())
            QVERIFY2(line.startsWith(QLatin1Char('.')), qPrintable(QStringLiteral("line %1: %2").arg(i).arg(line)));
    }
    QVERIFY2(bytes.contains(metavariable.toUtf8()), qPrintable(metavariable));

    const QString man = QStandardPaths::findExecutable(QStringLiteral("man"));
    if (man.isEmpty())
        QSKIP("no man to render the page with");
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("tireon-cli.1"));
    QFile out(file);
    QVERIFY(out.open(QIODevice::WriteOnly) && out.write(bytes) == bytes.size());
    out.close();
    QProcess render;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8"));
    environment.insert(QStringLiteral("MANWIDTH"), QStringLiteral("80"));
    render.setProcessEnvironment(environment);
    render.start(man, {QStringLiteral("--warnings"), QStringLiteral("-l"), file});
    QVERIFY(render.waitForFinished(60000));
    QCOMPARE(render.exitCode(), 0);
    QCOMPARE(QString::fromUtf8(render.readAllStandardError()), QString());
    QVERIFY(!render.readAllStandardOutput().isEmpty());
}

QTEST_GUILESS_MAIN(CliDocTest)
#include "tst_clidoc.moc"
