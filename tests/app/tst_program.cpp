// The window program's command line: what it asks for, and the program run as a process, where help and
// version must work without any display and a checked standard output.
#include "app/startarguments.h"

#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <sys/stat.h>
#include <sys/sysmacros.h>

#include <cerrno>
#include <cstring>

using tireon::app::StartArguments;

Q_DECLARE_METATYPE(StartArguments::Action)

namespace {

struct Run
{
    int exitCode = -1; // -1 when the program did not start or did not end normally
    QByteArray out;
    QByteArray err;
};

// Runs tireon with no display at all unless `platform` names one (Qt's offscreen platform).
Run runProgram(const QStringList &arguments, const QString &platform = QString(),
               const QString &standardOutputFile = QString())
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char *name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        environment.remove(QLatin1String(name));
    if (!platform.isEmpty())
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), platform);
    QProcess process;
    process.setProcessEnvironment(environment);
    if (!standardOutputFile.isEmpty())
        process.setStandardOutputFile(standardOutputFile);
    process.start(QStringLiteral(TIREON_PATH), arguments);
    if (!process.waitForFinished(60000)) {
        process.kill();
        process.waitForFinished();
        return {};
    }
    Run run;
    run.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    run.out = process.readAllStandardOutput();
    run.err = process.readAllStandardError();
    return run;
}

} // namespace

class TestProgram : public QObject
{
    Q_OBJECT

private slots:
    void startArguments_data();
    void startArguments();
    void helpAndVersionWithoutDisplay_data();
    void helpAndVersionWithoutDisplay();
    void lostStandardOutputFails();
    void badUsageOpensNoWindow_data();
    void badUsageOpensNoWindow();
};

void TestProgram::startArguments_data()
{
    using Action = StartArguments::Action;
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<Action>("action");
    QTest::addColumn<QString>("keyFile");
    QTest::addColumn<QString>("error");
    QTest::addColumn<QString>("encryptedFile");
    QTest::newRow("nothing") << QStringList{} << Action::OpenWindow << QString() << QString() << QString();
    QTest::newRow("a key file") << QStringList{"k.keruk"} << Action::OpenWindow << "k.keruk" << QString() << QString();
    QTest::newRow("an encrypted file") << QStringList{"report.kerun"} << Action::OpenWindow << QString() << QString()
                                       << "report.kerun";
    QTest::newRow("an encrypted file, extension in capitals")
        << QStringList{"/tmp/A.KERUN"} << Action::OpenWindow << QString() << QString() << "/tmp/A.KERUN";
    QTest::newRow("encrypted file, then key file")
        << QStringList{"r.kerun", "k.keruk"} << Action::OpenWindow << "k.keruk" << QString() << "r.kerun";
    QTest::newRow("key file of any name, then encrypted file")
        << QStringList{"my key", "r.kerun"} << Action::OpenWindow << "my key" << QString() << "r.kerun";
    QTest::newRow("two encrypted files") << QStringList{"a.kerun", "k.keruk", "b.kerun"} << Action::UsageError
                                         << QString() << "не больше одного зашифрованного файла, а не 2" << QString();
    QTest::newRow("--help") << QStringList{"--help"} << Action::ShowHelp << QString() << QString() << QString();
    QTest::newRow("-h") << QStringList{"-h"} << Action::ShowHelp << QString() << QString() << QString();
    QTest::newRow("--version") << QStringList{"--version"} << Action::ShowVersion << QString() << QString()
                               << QString();
    QTest::newRow("-v") << QStringList{"-v"} << Action::ShowVersion << QString() << QString() << QString();
    QTest::newRow("help wins over a file and a bad option")
        << QStringList{"k.keruk", "--bogus", "--help"} << Action::ShowHelp << QString() << QString() << QString();
    QTest::newRow("after --, a file named like an option")
        << QStringList{"--", "--help"} << Action::OpenWindow << "--help" << QString() << QString();
    QTest::newRow("unknown option") << QStringList{"--bogus", "k.keruk"} << Action::UsageError << QString()
                                    << "неизвестный параметр --bogus" << QString();
    QTest::newRow("two files") << QStringList{"a.keruk", "b.keruk"} << Action::UsageError << QString()
                               << "не больше одного файла ключа, а не 2" << QString();
}

void TestProgram::startArguments()
{
    QFETCH(QStringList, arguments);
    QFETCH(StartArguments::Action, action);
    QFETCH(QString, keyFile);
    QFETCH(QString, error);
    QFETCH(QString, encryptedFile);
    const StartArguments parsed = tireon::app::parseStartArguments(QStringList{"tireon"} + arguments);
    QCOMPARE(parsed.action, action);
    QCOMPARE(parsed.keyFile, keyFile);
    QCOMPARE(parsed.error, error);
    QCOMPARE(parsed.encryptedFile, encryptedFile);
}

void TestProgram::helpAndVersionWithoutDisplay_data()
{
    QTest::addColumn<QString>("option");
    QTest::addColumn<bool>("help");
    QTest::addColumn<QByteArray>("expected"); // the whole output, or its start for the help
    QTest::newRow("--version") << "--version" << false << QByteArray(TIREON_PROJECT_VERSION "\n");
    QTest::newRow("-v") << "-v" << false << QByteArray(TIREON_PROJECT_VERSION "\n");
    QTest::newRow("--help") << "--help" << true << QByteArray("Usage: tireon [OPTION] [KEYFILE] [FILE.kerun]\n");
    QTest::newRow("-h") << "-h" << true << QByteArray("Usage: tireon [OPTION] [KEYFILE] [FILE.kerun]\n");
}

void TestProgram::helpAndVersionWithoutDisplay()
{
    QFETCH(QString, option);
    QFETCH(bool, help);
    QFETCH(QByteArray, expected);
    const Run run = runProgram({option});
    QCOMPARE(run.exitCode, 0);
    QCOMPARE(run.err, QByteArray());
    if (help) {
        QVERIFY2(run.out.startsWith(expected), run.out.constData());
        for (const char *listed : {"--help", "--version", "KEYFILE", ".kerun"})
            QVERIFY2(run.out.count(listed) >= 1, listed);
    } else {
        QCOMPARE(run.out, expected);
    }
}

// Standard output on a private node that behaves like the system's full device.
void TestProgram::lostStandardOutputFails()
{
    QTemporaryDir dir;
    const QString full = dir.filePath(QStringLiteral("full"));
    if (::mknod(QFile::encodeName(full).constData(), S_IFCHR | 0666, makedev(1, 7)) != 0)
        QSKIP(qPrintable(
            QStringLiteral("cannot make a device node here: %1").arg(QString::fromLocal8Bit(std::strerror(errno)))));
    for (const QString &option : {QStringLiteral("--version"), QStringLiteral("--help")}) {
        const Run run = runProgram({option}, QString(), full);
        QCOMPARE(run.exitCode, 1);
        QVERIFY2(run.err.contains("standard output"), run.err.constData());
    }
}

// Bad usage is reported once Qt has taken its own options, and the program ends instead of opening the
// window (the run would not end otherwise).
void TestProgram::badUsageOpensNoWindow_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QByteArray>("message");
    QTest::newRow("unknown option") << QStringList{"--bogus"} << QByteArray("tireon: unknown option --bogus\n");
    QTest::newRow("two files") << QStringList{"a.keruk", "b.keruk"}
                               << QByteArray("tireon: one key file at most, not 2\n");
    QTest::newRow("two encrypted files") << QStringList{"a.kerun", "b.kerun"}
                                         << QByteArray("tireon: one encrypted file at most, not 2\n");
    QTest::newRow("Qt's own option is not ours to refuse")
        << QStringList{"-style", "fusion", "--bogus"} << QByteArray("tireon: unknown option --bogus\n");
}

void TestProgram::badUsageOpensNoWindow()
{
    QFETCH(QStringList, arguments);
    QFETCH(QByteArray, message);
    const Run run = runProgram(arguments, QStringLiteral("offscreen"));
    QCOMPARE(run.exitCode, 2);
    QVERIFY2(run.err.contains(message), run.err.constData());
    QVERIFY(run.err.contains("tireon --help"));
    QCOMPARE(run.out, QByteArray());
}

QTEST_GUILESS_MAIN(TestProgram)
#include "tst_program.moc"
