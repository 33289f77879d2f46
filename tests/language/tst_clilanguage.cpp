// tireon-cli speaks one language per run: Russian under a Russian locale, English under any other
// (C included), --lang over both. The same calls in each: help, usage errors, job messages, reports.
#include "clirun.h"

#include <QDir>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <QtTest>

namespace {

struct Call
{
    const char *name;
    QStringList arguments;
    QByteArray input;
};

// Names a Russian message may keep in Latin letters: the program's, its commands', the key file's words,
// file types, symbols and the languages --lang takes. Options, placeholders and paths pass on their own.
const QSet<QString> kNames = {
    "tireon",  "cli",    "keygen", "encrypt", "decrypt", "text", "criteria", "poly",  "avalanche", "inverse", "test",
    "search",  "kerun",  "keruk",  "JSON",    "ru",      "en",   "n",        "XY",    "i",         "j",       "r",
    "TempKey", "scepka", "yes",    "no",      "help",    "nist", "all",      "trace", "sbox",      "report",
};

// The Latin words of `text` that are neither options (-x, --name), placeholders (FILE), paths nor names.
QStringList foreignWords(const QString &text)
{
    QStringList words;
    static const QRegularExpression space(QStringLiteral("[\\s,;()\\[\\]<>«»\"'|=:!?]+"));
    static const QRegularExpression latin(QStringLiteral("[A-Za-z]+"));
    for (const QString &token : text.split(space, Qt::SkipEmptyParts)) {
        if (token.startsWith(QLatin1Char('-')) || token.contains(QLatin1Char('/')) ||
            token.contains(QLatin1Char('.')) || token.toUpper() == token)
            continue;
        auto it = latin.globalMatch(token);
        while (it.hasNext()) {
            const QString word = it.next().captured();
            if (!kNames.contains(word))
                words << word;
        }
    }
    return words;
}

bool hasCyrillic(const QString &text)
{
    for (const QChar c : text)
        if (c.unicode() >= 0x0400 && c.unicode() <= 0x052F)
            return true;
    return false;
}

} // namespace

class TestCliLanguage : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void language_data();
    void language();
    void russianHelpNamesArgumentsInRussian();
    void russianDecimalsTakeAPoint();

private:
    clirun::Run run(const QStringList &env, const QStringList &arguments, const QByteArray &input = {});
    QString path(const QString &name) const { return dir.path() + QLatin1Char('/') + name; }

    QTemporaryDir dir;
    QList<Call> calls;
    QList<int> englishStatus; // the exit status of each call in English
};

clirun::Run TestCliLanguage::run(const QStringList &env, const QStringList &arguments, const QByteArray &input)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char *name : {"LC_ALL", "LC_MESSAGES", "LANG", "LANGUAGE"})
        environment.remove(QLatin1String(name));
    for (const QString &assignment : env)
        environment.insert(assignment.section(QLatin1Char('='), 0, 0), assignment.section(QLatin1Char('='), 1));
    QProcess process;
    process.setProcessEnvironment(environment);
    process.setWorkingDirectory(dir.path());
    process.start(QStringLiteral(TIREON_CLI_PATH), arguments);
    if (!process.waitForStarted())
        return {};
    process.write(input);
    process.closeWriteChannel();
    process.waitForFinished(120000);
    clirun::Run result;
    result.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    result.out = process.readAllStandardOutput();
    result.err = process.readAllStandardError();
    return result;
}

void TestCliLanguage::initTestCase()
{
    QVERIFY(dir.isValid());
    QCOMPARE(run({}, {"keygen", "-o", path("key.keruk")}).exitCode, 0);
    QVERIFY(clirun::writeFile(path("plain.txt"), "some bytes"));
    QVERIFY(clirun::writeFile(path("short.kerun"), QByteArray(31, 'x')));
    QVERIFY(clirun::writeFile(path("broken.keruk"), "3|||  1|| 1Z|240 101 |"));
    const QByteArray digits = QByteArray("0110100111010001").repeated(64);
    calls = {
        {"overview", {"--help"}, {}},
        {"keygen help", {"keygen", "--help"}, {}},
        {"encrypt help", {"encrypt", "--help"}, {}},
        {"text-encrypt help", {"text-encrypt", "--help"}, {}},
        {"criteria help", {"criteria", "--help"}, {}},
        {"poly help", {"poly", "--help"}, {}},
        {"avalanche help", {"avalanche", "--help"}, {}},
        {"unknown command", {"frobnicate"}, {}},
        {"no command", {}, {}},
        {"unknown option", {"keygen", "--colour"}, {}},
        {"rounds out of range", {"keygen", "--rounds", "99"}, {}},
        {"no key", {"encrypt", "plain.txt"}, {}},
        {"encryption", {"encrypt", "-k", "key.keruk", "plain.txt"}, {}},
        {"existing output", {"encrypt", "-k", "key.keruk", "plain.txt"}, {}},
        {"missing input", {"encrypt", "-k", "key.keruk", "missing.txt"}, {}},
        {"size not a multiple of 30", {"decrypt", "-k", "key.keruk", "short.kerun"}, {}},
        {"damaged key file", {"decrypt", "-k", "broken.keruk", "short.kerun"}, {}},
        {"criteria report", {"criteria", "--bits", "-"}, digits},
        {"reducible", {"poly", "test", "101"}, {}},
        {"no inverse", {"poly", "inverse", "110", "10"}, {}},
        {"avalanche report", {"avalanche", "-k", "key.keruk", "--samples", "4", "--key-samples", "1"}, {}},
        {"avalanche refusal", {"avalanche", "-k", "key.keruk", "--blocks", "-"}, "0101\n"},
        {"trace help", {"trace", "--help"}, {}},
        {"trace refusal", {"trace", "-k", "key.keruk", "--hex", "12"}, {}},
        {"sbox help", {"sbox", "--help"}, {}},
        {"sbox of one length", {"sbox", "--length", "8"}, {}},
        {"sbox of a key", {"sbox", "-k", "key.keruk"}, {}},
        {"sbox refusal", {"sbox", "--length", "0"}, {}},
        {"bad --lang", {"--lang", "de", "keygen"}, {}},
    };
}

void TestCliLanguage::language_data()
{
    QTest::addColumn<QStringList>("env");
    QTest::addColumn<QStringList>("lang");
    QTest::addColumn<bool>("russian");

    const QStringList none;
    QTest::newRow("C.UTF-8") << QStringList{"LC_ALL=C.UTF-8"} << none << false;
    QTest::newRow("POSIX") << QStringList{"LC_ALL=POSIX"} << none << false;
    QTest::newRow("no locale") << QStringList{} << none << false;
    QTest::newRow("en_US.UTF-8") << QStringList{"LANG=en_US.UTF-8"} << none << false;
    QTest::newRow("de_DE.UTF-8") << QStringList{"LANG=de_DE.UTF-8"} << none << false;
    QTest::newRow("ru_RU.UTF-8") << QStringList{"LANG=ru_RU.UTF-8"} << none << true;
    QTest::newRow("LC_MESSAGES ru_RU") << QStringList{"LANG=C.UTF-8", "LC_MESSAGES=ru_RU.UTF-8"} << none << true;
    QTest::newRow("--lang ru under C.UTF-8") << QStringList{"LC_ALL=C.UTF-8"} << QStringList{"--lang", "ru"} << true;
    QTest::newRow("--lang=en under ru_RU") << QStringList{"LC_ALL=ru_RU.UTF-8"} << QStringList{"--lang=en"} << false;
}

void TestCliLanguage::language()
{
    QFETCH(QStringList, env);
    QFETCH(QStringList, lang);
    QFETCH(bool, russian);
    QFile::remove(path("plain.kerun"));
    const bool firstRow = englishStatus.isEmpty();
    QString all;
    for (int i = 0; i < calls.size(); ++i) {
        const Call &call = calls[i];
        // --lang goes before the command, or after it for every other call.
        QStringList arguments = call.arguments;
        const int at = i % 2 == 0 || arguments.isEmpty() ? 0 : 1;
        arguments = arguments.mid(0, at) + lang + arguments.mid(at);
        const clirun::Run result = run(env, arguments, call.input);
        const QString text = QString::fromUtf8(result.out + result.err);
        QVERIFY2(!text.isEmpty() || result.exitCode == 0, call.name);
        // The language changes the words, never the outcome.
        if (firstRow)
            englishStatus << result.exitCode;
        else
            QVERIFY2(result.exitCode == englishStatus[i], call.name);
        if (russian) {
            QVERIFY2(text.isEmpty() || hasCyrillic(text), qPrintable(QString::fromUtf8(call.name) + ": " + text));
            // Names the user typed come back as they were.
            QString said = text;
            for (const QString &argument : call.arguments)
                said.replace(QString(argument).remove(QRegularExpression(QStringLiteral("^-+"))), QString());
            const QStringList foreign = foreignWords(said);
            QVERIFY2(foreign.isEmpty(), qPrintable(QString::fromUtf8(call.name) + ": " + foreign.join(' ')));
        } else {
            QVERIFY2(!hasCyrillic(text), qPrintable(QString::fromUtf8(call.name) + ": " + text));
        }
        all += text;
    }
    if (russian) {
        QVERIFY(all.contains(QStringLiteral("plain.txt: Шифрование завершено!")));
        QVERIFY(all.contains(QStringLiteral("Размер должен быть кратен 30!")));
        QVERIFY(all.contains(QStringLiteral("Критерий 1: +")));
        QVERIFY(all.contains(QStringLiteral("Использование: tireon-cli keygen")));
    } else {
        QVERIFY(all.contains(QStringLiteral("plain.txt: Encryption finished!")));
        QVERIFY(all.contains(QStringLiteral("The size must be a multiple of 30!")));
        QVERIFY(all.contains(QStringLiteral("Criterion 1: +")));
        QVERIFY(all.contains(QStringLiteral("Usage: tireon-cli keygen")));
    }
}

// Every name the Russian help gives an argument or a value is Russian: no Latin word in capitals but the
// format JSON and the block E_K of a formula; single letters (N, K, S) are a formula's variables.
void TestCliLanguage::russianHelpNamesArgumentsInRussian()
{
    const QStringList russian{"LC_ALL=C.UTF-8"};
    const clirun::Run overview = run(russian, {"--lang", "en", "--help"});
    QStringList commands;
    static const QRegularExpression commandLine(QStringLiteral("^  ([a-z][a-z-]*) "));
    for (const QString &line : QString::fromUtf8(overview.out).split(QLatin1Char('\n')))
        if (const QRegularExpressionMatch match = commandLine.match(line); match.hasMatch())
            commands << match.captured(1);
    QCOMPARE(commands.size(), 12);
    static const QRegularExpression capitals(QStringLiteral("(?<![A-Za-z_'])[A-Z][A-Z0-9_]+(?![A-Za-z_])"));
    for (const QString &command : QStringList{QString()} + commands) {
        const QStringList arguments =
            command.isEmpty() ? QStringList{"--lang", "ru", "--help"} : QStringList{"--lang", "ru", command, "--help"};
        const clirun::Run help = run(russian, arguments);
        QCOMPARE(help.exitCode, 0);
        const QString text = QString::fromUtf8(help.out);
        QStringList latin;
        for (auto it = capitals.globalMatch(text); it.hasNext();)
            if (const QString word = it.next().captured();
                word != QLatin1String("JSON") && word != QLatin1String("E_K"))
                latin << word;
        QVERIFY2(latin.isEmpty(), qPrintable(command + QStringLiteral(": ") + latin.join(' ')));
    }
    // The names the usage line and the option list give, as the descriptions use them.
    const QString encrypt = QString::fromUtf8(run(russian, {"--lang", "ru", "encrypt", "--help"}).out);
    QVERIFY2(encrypt.startsWith(QStringLiteral("Использование: tireon-cli encrypt [параметры] ФАЙЛ...")),
             qPrintable(encrypt));
    QVERIFY(encrypt.contains(QStringLiteral("--key <ФАЙЛ_КЛЮЧА>")));
    QVERIFY(encrypt.contains(QStringLiteral("Шифрует каждый ФАЙЛ")));
}

// Russian reports and pictures write a decimal with a point, as the figures they print beside it: the
// avalanche report and the texts of its pictures, and the Russian labels of the window's diagrams.
void TestCliLanguage::russianDecimalsTakeAPoint()
{
    static const QRegularExpression decimalComma(QStringLiteral("\\d,\\d"));
    const clirun::Run report =
        run({"LC_ALL=ru_RU.UTF-8"}, {"avalanche", "-k", "key.keruk", "--samples", "4", "--key-samples", "1"});
    QCOMPARE(report.exitCode, 0);
    const QString text = QString::fromUtf8(report.out);
    QVERIFY2(text.contains(QStringLiteral("Наибольшее отклонение от 0.5: 0.")), qPrintable(text));
    QVERIFY2(!decimalComma.match(text).hasMatch(), qPrintable(text));

    // What the catalogue and the diagrams' sources say in Russian, pictures included.
    const QString source = QStringLiteral(TIREON_SOURCE_DIR);
    QStringList files{source + QStringLiteral("/src/language/tireon_ru.ts")};
    for (const QString &name : QDir(source + QStringLiteral("/src/resources")).entryList({QStringLiteral("*.svg")}))
        files << source + QStringLiteral("/src/resources/") + name;
    // A Russian text: a translation, or a label that is not the English one of its switch.
    static const QRegularExpression russianText(
        QStringLiteral("<translation>([^<]*)</translation>|<text(?![^>]*systemLanguage)[^>]*>([^<]*)</text>"));
    int texts = 0;
    for (const QString &file : files) {
        QFile in(file);
        QVERIFY2(in.open(QIODevice::ReadOnly), qPrintable(file));
        for (auto it = russianText.globalMatch(QString::fromUtf8(in.readAll())); it.hasNext(); ++texts) {
            const QRegularExpressionMatch match = it.next();
            const QString shown = match.captured(1) + match.captured(2);
            QVERIFY2(!decimalComma.match(shown).hasMatch(), qPrintable(file + QStringLiteral(": ") + shown));
        }
    }
    QVERIFY(texts > 200);
}

QTEST_GUILESS_MAIN(TestCliLanguage)
#include "tst_clilanguage.moc"
