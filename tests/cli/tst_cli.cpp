// tireon-cli as a user runs it: each case starts the program and compares what
// it wrote with the core library run on the same input, the way the window
// runs it.
#include "calculator/calculatorcore.h"
#include "cipher/bitconv.h"
#include "cipher/compiledkey.h"
#include "cipher/kernelcap.h"
#include "cipher/normalization.h"
#include "clirun.h"
#include "config/configkey.h"
#include "config/keyfile.h"
#include "config/temporarykey.h"
#include "criteria/streamjudge.h"
#include "files/fileformat.h"
#include "files/filejob.h"
#include "language/language.h"

#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>
#include <vector>

using namespace tireon;

using namespace clirun;

namespace {

QByteArray randomBytes(int count, quint32 seed)
{
    QRandomGenerator generator(seed);
    QByteArray bytes(count, Qt::Uninitialized);
    for (char &byte : bytes)
        byte = static_cast<char>(generator.bounded(256));
    return bytes;
}

// The key as the window holds it after loading the file: a configuration key
// edited segment by segment, round keys derived from the temporary key.
std::shared_ptr<const CompiledKey> compileAsWindow(const keyfile::KeyFile &key)
{
    config::ConfigKey configKey;
    configKey.resizeRounds(static_cast<int>(key.rounds.size()));
    const std::vector<bool> keyBits = config::keyBitsFromText(key.temporaryKey);
    for (int r = 0; r < configKey.roundCount(); ++r) {
        const auto &segments = key.rounds[static_cast<std::size_t>(r)].segments;
        std::vector<int> lengths;
        for (const auto &segment : segments)
            lengths.push_back(segment.length);
        configKey.resetSegments(r, lengths);
        for (std::size_t s = 0; s < segments.size(); ++s)
            configKey.setText(r, static_cast<int>(s), segments[s].polynomial);
        configKey.setRoundKey(r, config::deriveRoundKey(keyBits, r));
    }
    return CompiledKey::compile(configKey.snapshot()).key;
}

} // namespace

class CliTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();

    void keygenWritesLoadableKeys_data();
    void keygenWritesLoadableKeys();

    void fileRoundTrip_data();
    void fileRoundTrip();
    void cliFileDecryptsThroughCoreJob();
    void coreJobFileDecryptsThroughCli();
    void explicitOutput();
    void severalFilesReportInArgumentOrder();
    void sharedOutputNameStillRefused_data();
    void sharedOutputNameStillRefused();
    void failedJobKeepsExistingOutput();
    void reducibleKeyRefused();
    void kernelCapKeepsTheBytes_data();
    void kernelCapKeepsTheBytes();

    void textRoundTrip_data();
    void textRoundTrip();
    void textCiphertextDecryptsThroughCore();
    void chainingFollowsKeyUnlessOverridden_data();
    void chainingFollowsKeyUnlessOverridden();
    void textDecryptNoticesInvalidText();

    void criteriaOnFileMatchesCore();
    void criteriaOnDigitsMatchesCore();
    void criteriaDigitRule_data();
    void criteriaDigitRule();
    void criteriaCountsPrintWhole();

    void polyMatchesCalculator();
    void polySearchFindsIrreducible();
    void polyHelpColumnsAlign_data();
    void polyHelpColumnsAlign();
    void polySearchOutOfAttempts_data();
    void polySearchOutOfAttempts();
    void polyInverseRefusals_data();
    void polyInverseRefusals();

    void exitStatus_data();
    void exitStatus();
    void refusedArguments_data();
    void refusedArguments();
    void missingFilesReadAlike_data();
    void missingFilesReadAlike();
    void versionIsTheProjectVersion();
    void quietKeepsOnlyErrors();

private:
    QString path(const QString &name) const { return dir_.filePath(name); }

    QTemporaryDir dir_;
    QString keyPath_;
    QString unchainedKeyPath_; // the same key with the chaining switch off
    keyfile::KeyFile key_;
    std::shared_ptr<const CompiledKey> compiled_;
};

void CliTest::initTestCase()
{
    // tireon-cli speaks English under the C locale; the core texts compared with are made English too.
    tireon::language::use(*QCoreApplication::instance(), tireon::language::Language::English);
    QVERIFY(dir_.isValid());
    keyPath_ = path(QStringLiteral("main.key"));
    const Run run = runCli(
        {QStringLiteral("keygen"), QStringLiteral("--rounds"), QStringLiteral("2"), QStringLiteral("-o"), keyPath_});
    QCOMPARE(run.exitCode, 0);
    const keyfile::Result read = keyfile::read(readAll(keyPath_));
    QVERIFY2(read.ok(), qPrintable(read.error));
    key_ = read.key;
    compiled_ = compileAsWindow(key_);
    QVERIFY(compiled_);

    keyfile::KeyFile unchained = key_;
    unchained.chaining = false;
    unchainedKeyPath_ = path(QStringLiteral("unchained.key"));
    QVERIFY(writeFile(unchainedKeyPath_, keyfile::write(unchained).bytes));
}

void CliTest::keygenWritesLoadableKeys_data()
{
    QTest::addColumn<int>("rounds");
    QTest::addColumn<bool>("toStdout");
    QTest::addColumn<bool>("chaining");
    QTest::newRow("1 round, file") << 1 << false << true;
    QTest::newRow("7 rounds, stdout") << 7 << true << true;
    QTest::newRow("21 rounds, file") << 21 << false << true;
    QTest::newRow("--no-chain, stdout") << 2 << true << false;
}

void CliTest::keygenWritesLoadableKeys()
{
    QFETCH(int, rounds);
    QFETCH(bool, toStdout);
    QFETCH(bool, chaining);
    QStringList arguments{QStringLiteral("keygen"), QStringLiteral("--rounds"), QString::number(rounds)};
    if (!chaining)
        arguments << QStringLiteral("--no-chain");
    const QString file = path(QStringLiteral("gen%1.key").arg(rounds));
    if (!toStdout)
        arguments << QStringLiteral("-o") << file;
    const Run run = runCli(arguments);
    QCOMPARE(run.exitCode, 0);
    const keyfile::Result read = keyfile::read(toStdout ? run.out : readAll(file));
    QVERIFY2(read.ok(), qPrintable(read.error));
    QCOMPARE(int(read.key.rounds.size()), rounds);
    QCOMPARE(read.key.chaining, chaining);
    QCOMPARE(read.key.temporaryKey.size(), rounds * 240);
    for (const auto &round : read.key.rounds) {
        int total = 0;
        for (const auto &segment : round.segments)
            total += segment.length;
        QCOMPARE(total, 240);
        QVERIFY(round.segments.size() >= 1 && round.segments.size() < 81);
    }
    QVERIFY(compileAsWindow(read.key));
    // Two runs never give the same key.
    const QStringList again = toStdout ? arguments : arguments.mid(0, arguments.indexOf(QStringLiteral("-o")));
    QVERIFY(runCli(again).out != runCli(again).out);
}

void CliTest::fileRoundTrip_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("encryptedName");
    QTest::addColumn<QString>("chainOption");
    QTest::addColumn<int>("size");
    QTest::newRow("a.b.c, key's chaining") << "a.b.c"
                                           << "a.b.kerun" << QString() << 100000;
    QTest::newRow("no extension, --no-chain") << "plain"
                                              << "plain.kerun"
                                              << "--no-chain" << 12345;
    QTest::newRow("empty file, --chain") << "empty.txt"
                                         << "empty.kerun"
                                         << "--chain" << 0;
    QTest::newRow("one block less a byte") << "x.bin"
                                           << "x.kerun"
                                           << "--no-chain" << 29;
}

void CliTest::fileRoundTrip()
{
    QFETCH(QString, name);
    QFETCH(QString, encryptedName);
    QFETCH(QString, chainOption);
    QFETCH(int, size);
    QTemporaryDir dir;
    const QByteArray original = randomBytes(size, 7);
    const QString file = dir.filePath(name);
    QVERIFY(writeFile(file, original));
    QStringList options{QStringLiteral("-k"), keyPath_};
    if (!chainOption.isEmpty())
        options << chainOption;

    Run run = runCli(QStringList{QStringLiteral("encrypt")} + options + QStringList{file});
    QCOMPARE(run.exitCode, 0);
    QVERIFY(run.err.contains(jobMessage(files::JobStatus::Done, files::Direction::Encrypt).toUtf8()));
    const QString encrypted = dir.filePath(encryptedName);
    const QByteArray ciphertext = readAll(encrypted);
    QVERIFY(!ciphertext.isEmpty());
    QCOMPARE(ciphertext.size() % 30, 0);

    QVERIFY(QFile::remove(file));
    run = runCli(QStringList{QStringLiteral("decrypt")} + options + QStringList{encrypted});
    QCOMPARE(run.exitCode, 0);
    QCOMPARE(readAll(file), original);
}

void CliTest::kernelCapKeepsTheBytes_data()
{
    QTest::addColumn<QString>("value");
    for (const char *value : {"portable", "pclmul", "avx2", "avx512", "AVX2", "", "sse9", "fastest"})
        QTest::newRow(*value ? value : "empty") << QString::fromLatin1(value);
}

// Every level the variable picks, or falls back from, writes what the fastest level reads back and reads
// what it wrote; a refused value is named on standard error and the job still runs.
void CliTest::kernelCapKeepsTheBytes()
{
    QFETCH(QString, value);
    QTemporaryDir dir;
    const QByteArray original = randomBytes(30 * 700 + 11, 13);
    const QString file = dir.filePath(QStringLiteral("data.bin"));
    const QString encrypted = dir.filePath(QStringLiteral("data.kerun"));
    QVERIFY(writeFile(file, original));
    Options capped;
    capped.environment << QLatin1String(kernelcap::kVariable) + QLatin1Char('=') + value;
    const QString warning = kernelcap::choose(value.toLatin1().constData(), batchinverse::availableLevels()).warning;

    for (const QString &chainOption : {QStringLiteral("--chain"), QStringLiteral("--no-chain")}) {
        const QStringList options{QStringLiteral("-k"), keyPath_, chainOption, QStringLiteral("-f")};
        Run run = runCli(QStringList{QStringLiteral("encrypt")} + options + QStringList{file}, capped);
        QCOMPARE(run.exitCode, 0);
        if (warning.isEmpty())
            QVERIFY2(!run.err.contains(kernelcap::kVariable), run.err.constData());
        else
            QVERIFY2(run.err.contains(warning.toUtf8()), run.err.constData());
        QVERIFY(QFile::remove(file));
        QCOMPARE(runCli(QStringList{QStringLiteral("decrypt")} + options + QStringList{encrypted}).exitCode, 0);
        QCOMPARE(readAll(file), original);

        QCOMPARE(runCli(QStringList{QStringLiteral("encrypt")} + options + QStringList{file}).exitCode, 0);
        QVERIFY(QFile::remove(file));
        run = runCli(QStringList{QStringLiteral("decrypt")} + options + QStringList{encrypted}, capped);
        QCOMPARE(run.exitCode, 0);
        QCOMPARE(readAll(file), original);
    }
}

void CliTest::cliFileDecryptsThroughCoreJob()
{
    QTemporaryDir dir;
    const QByteArray original = randomBytes(70001, 11);
    const QString file = dir.filePath(QStringLiteral("doc.pdf"));
    QVERIFY(writeFile(file, original));
    QCOMPARE(runCli({QStringLiteral("encrypt"), QStringLiteral("-k"), keyPath_, file}).exitCode, 0);
    QVERIFY(QFile::remove(file));

    files::JobSettings settings;
    settings.codec = files::codecFor(compiled_);
    settings.chaining = key_.chaining;
    QCOMPARE(files::decryptFile(dir.filePath(QStringLiteral("doc.kerun")), settings).status, files::JobStatus::Done);
    QCOMPARE(readAll(file), original);
}

void CliTest::coreJobFileDecryptsThroughCli()
{
    QTemporaryDir dir;
    const QByteArray original = randomBytes(54321, 13);
    const QString file = dir.filePath(QStringLiteral("photo.jpeg"));
    QVERIFY(writeFile(file, original));
    files::JobSettings settings;
    settings.codec = files::codecFor(compiled_);
    settings.chaining = true;
    for (std::size_t i = 0; i < settings.chainVector.size(); ++i)
        settings.chainVector[i] = static_cast<std::uint8_t>(37 * i + 5);
    QCOMPARE(files::encryptFile(file, settings).status, files::JobStatus::Done);
    QVERIFY(QFile::remove(file));

    const Run run = runCli({QStringLiteral("decrypt"), QStringLiteral("-k"), keyPath_, QStringLiteral("--chain"),
                            dir.filePath(QStringLiteral("photo.kerun"))});
    QCOMPARE(run.exitCode, 0);
    QCOMPARE(readAll(file), original);
}

void CliTest::explicitOutput()
{
    QTemporaryDir dir;
    const QByteArray original = randomBytes(3000, 17);
    const QString file = dir.filePath(QStringLiteral("in.txt"));
    QVERIFY(writeFile(file, original));
    const QString encrypted = dir.filePath(QStringLiteral("elsewhere.dat"));
    QCOMPARE(runCli({QStringLiteral("encrypt"), QStringLiteral("-k"), keyPath_, QStringLiteral("-o"), encrypted, file})
                 .exitCode,
             0);
    QVERIFY(!QFile::exists(dir.filePath(QStringLiteral("in.kerun"))));
    // Decrypted to standard output: exactly the file's bytes.
    const Run run = runCli({QStringLiteral("decrypt"), QStringLiteral("-k"), keyPath_, QStringLiteral("-o"),
                            QStringLiteral("-"), encrypted});
    QCOMPARE(run.exitCode, 0);
    QCOMPARE(run.out, original);
}

// Several files run side by side: each gets its own message in argument order, one failure sets the exit
// status, and every output decrypts through the core job to its input.
void CliTest::severalFilesReportInArgumentOrder()
{
    QTemporaryDir dir;
    // The largest first, so that the later files end sooner.
    const QList<int> sizes = {3000000, 700001, 0, 31, 45000, 1};
    QStringList inputs;
    for (int i = 0; i < sizes.size(); ++i) {
        inputs << dir.filePath(QStringLiteral("f%1.dat").arg(i));
        QVERIFY(writeFile(inputs.last(), randomBytes(sizes[i], 100 + quint32(i))));
    }
    const QString damaged = dir.filePath(QStringLiteral("broken.kerun"));
    QVERIFY(writeFile(damaged, randomBytes(31, 23)));

    Run run = runCli(QStringList{QStringLiteral("encrypt"), QStringLiteral("-k"), keyPath_} + inputs);
    QCOMPARE(run.exitCode, 0);
    QByteArray expected;
    for (const QString &input : inputs)
        expected += "tireon-cli: " + input.toUtf8() + ": " +
                    jobMessage(files::JobStatus::Done, files::Direction::Encrypt).toUtf8() + '\n';
    QCOMPARE(run.err, expected);

    QStringList encrypted;
    for (int i = 0; i < inputs.size(); ++i)
        encrypted << dir.filePath(QStringLiteral("f%1.kerun").arg(i));
    for (const QString &input : inputs)
        QVERIFY(QFile::rename(input, input + QStringLiteral(".orig")));
    // The damaged file in the middle fails alone.
    QStringList decryptArguments = encrypted;
    decryptArguments.insert(2, damaged);
    run = runCli(QStringList{QStringLiteral("decrypt"), QStringLiteral("-k"), keyPath_} + decryptArguments);
    QCOMPARE(run.exitCode, 1);
    expected.clear();
    for (const QString &file : decryptArguments) {
        const files::JobStatus status = file == damaged ? files::JobStatus::SizeNotMultiple : files::JobStatus::Done;
        expected +=
            "tireon-cli: " + file.toUtf8() + ": " + jobMessage(status, files::Direction::Decrypt).toUtf8() + '\n';
    }
    QCOMPARE(run.err, expected);
    for (const QString &input : inputs)
        QCOMPARE(readAll(input), readAll(input + QStringLiteral(".orig")));
}

// Two inputs that encrypt to the same name: the first one writes it and the second is refused as written
// earlier in the same call, -f or not, exactly as when the files run one after another.
void CliTest::sharedOutputNameStillRefused_data()
{
    QTest::addColumn<bool>("force");
    QTest::newRow("refuse") << false;
    QTest::newRow("-f") << true;
}

void CliTest::sharedOutputNameStillRefused()
{
    QFETCH(bool, force);
    QTemporaryDir dir;
    const QString first = dir.filePath(QStringLiteral("same.txt")), second = dir.filePath(QStringLiteral("same.bin"));
    const QString other = dir.filePath(QStringLiteral("other.dat"));
    QVERIFY(writeFile(first, randomBytes(90000, 31)));
    QVERIFY(writeFile(second, randomBytes(500, 32)));
    QVERIFY(writeFile(other, randomBytes(700, 33)));
    const QString target = dir.filePath(QStringLiteral("same.kerun"));
    QStringList arguments{QStringLiteral("encrypt"), QStringLiteral("-k"), keyPath_, first, second, other};
    if (force)
        arguments << QStringLiteral("-f");
    const Run run = runCli(arguments);
    QCOMPARE(run.exitCode, 1);
    const QList<QByteArray> lines = run.err.trimmed().split('\n');
    QCOMPARE(lines.size(), 3);
    QCOMPARE(lines[0], "tireon-cli: " + first.toUtf8() + ": " +
                           jobMessage(files::JobStatus::Done, files::Direction::Encrypt).toUtf8());
    QCOMPARE(lines[1], "tireon-cli: " + second.toUtf8() + ": " + target.toUtf8() + " was written for " +
                           first.toUtf8() + " in this run and is not replaced");
    QVERIFY(lines[2].startsWith("tireon-cli: " + other.toUtf8() + ": "));

    files::JobSettings settings;
    settings.codec = files::codecFor(compiled_);
    settings.chaining = key_.chaining;
    QVERIFY(QFile::rename(first, first + QStringLiteral(".orig")));
    QCOMPARE(files::decryptFile(target, settings).status, files::JobStatus::Done);
    QCOMPARE(readAll(first), readAll(first + QStringLiteral(".orig")));
}

void CliTest::failedJobKeepsExistingOutput()
{
    QTemporaryDir dir;
    const QString damaged = dir.filePath(QStringLiteral("bad.kerun"));
    QVERIFY(writeFile(damaged, randomBytes(31, 19))); // not a multiple of 30
    const QString target = dir.filePath(QStringLiteral("out.bin"));
    QVERIFY(writeFile(target, "keep me"));
    // -f: the output may be replaced, so only the failed job can keep it.
    const Run run = runCli({QStringLiteral("decrypt"), QStringLiteral("-k"), keyPath_, QStringLiteral("-f"),
                            QStringLiteral("-o"), target, damaged});
    QCOMPARE(run.exitCode, 1);
    QVERIFY(run.err.contains(jobMessage(files::JobStatus::SizeNotMultiple, files::Direction::Decrypt).toUtf8()));
    QCOMPARE(readAll(target), QByteArray("keep me"));
    // Nothing else left beside them, a temporary file included.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden, QDir::Name),
             (QStringList{QStringLiteral("bad.kerun"), QStringLiteral("out.bin")}));
}

// A key whose segment of 2 bits or more has a reducible polynomial (x^L + 1 has the root 1) could not
// decrypt what it encrypts: every command that needs the key refuses it by segment and round.
void CliTest::reducibleKeyRefused()
{
    keyfile::KeyFile reducible = key_;
    auto &segments = reducible.rounds[1].segments;
    std::size_t s = 0;
    while (segments[s].length < 2)
        ++s;
    segments[s].polynomial = QLatin1Char('1') + QString(segments[s].length - 1, QLatin1Char('0')) + QLatin1Char('1');
    const QString keyPath = path(QStringLiteral("reducible.key"));
    QVERIFY(writeFile(keyPath, keyfile::write(reducible).bytes));
    const QString message =
        keyPath + QStringLiteral(": Error: the polynomial of segment %1 of round 2 is reducible!").arg(s + 1);

    const QString input = path(QStringLiteral("plain.txt"));
    QVERIFY(writeFile(input, "Ёжик"));
    const QList<QStringList> commands = {{"text-encrypt", "-k", keyPath, "Ёжик"},
                                         {"text-decrypt", "-k", keyPath, QString(480, QLatin1Char('0'))},
                                         {"encrypt", "-k", keyPath, input}};
    for (const QStringList &arguments : commands) {
        const Run run = runCli(arguments);
        QCOMPARE(run.exitCode, 1);
        QVERIFY(run.out.isEmpty());
        QCOMPARE(QString::fromUtf8(run.err), QStringLiteral("tireon-cli: ") + message + QLatin1Char('\n'));
    }
    QVERIFY(!QFile::exists(path(QStringLiteral("plain.kerun"))));
}

void CliTest::textRoundTrip_data()
{
    QTest::addColumn<QString>("chainOption");
    QTest::addColumn<bool>("binary");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("viaStdin");
    const QString mark(QChar(0xFEFF));
    QTest::newRow("chained unicode") << "--chain" << false << QStringLiteral("Привет, мир! \U0001F600") << false;
    QTest::newRow("unchained unicode") << "--no-chain" << false << QStringLiteral("a") << false;
    QTest::newRow("key's chaining, long") << QString() << false << QString(300, QChar(u'ж')) << false;
    QTest::newRow("binary digits") << "--chain" << true << QStringLiteral("0110").repeated(24) << false;
    QTest::newRow("leading U+FEFF argument") << "--chain" << false << mark + QStringLiteral("BOM first") << false;
    QTest::newRow("leading U+FEFF on standard input")
        << "--no-chain" << false << mark + QStringLiteral("BOM first") << true;
    QTest::newRow("U+FEFF alone and inside") << "--chain" << false << mark + QStringLiteral("a") + mark << true;
}

void CliTest::textRoundTrip()
{
    QFETCH(QString, chainOption);
    QFETCH(bool, binary);
    QFETCH(QString, text);
    QFETCH(bool, viaStdin);
    QStringList options{QStringLiteral("-k"), keyPath_};
    if (!chainOption.isEmpty())
        options << chainOption;
    if (binary)
        options << QStringLiteral("--binary");
    const bool chaining = chainOption.isEmpty() ? key_.chaining : chainOption == QLatin1String("--chain");

    const Run encrypted = viaStdin ? runCli(QStringList{QStringLiteral("text-encrypt")} + options, text.toUtf8())
                                   : runCli(QStringList{QStringLiteral("text-encrypt")} + options + QStringList{text});
    QCOMPARE(encrypted.exitCode, 0);
    const QByteArray digits = encrypted.out.trimmed();
    const int payloadBits = binary ? text.size() : text.toUcs4().size() * 32;
    QCOMPARE(digits.size(), (chaining ? 240 : 0) + normalizedLength(payloadBits));
    QVERIFY(QByteArray(digits).replace('0', "").replace('1', "").isEmpty());
    // A fresh vector (with chaining) and fresh filler bits each run.
    if (!viaStdin)
        QVERIFY(runCli(QStringList{QStringLiteral("text-encrypt")} + options + QStringList{text}).out != encrypted.out);

    // Through standard input, the ciphertext with its line break.
    const Run decrypted =
        runCli(QStringList{QStringLiteral("text-decrypt")} + options + QStringList{QStringLiteral("-")}, encrypted.out);
    QCOMPARE(decrypted.exitCode, 0);
    // Compared as bytes: a leading U+FEFF must come back as its three bytes.
    QCOMPARE(binary ? decrypted.out.trimmed() : decrypted.out, text.toUtf8());
}

void CliTest::textCiphertextDecryptsThroughCore()
{
    const QString text = QStringLiteral("Проверка");
    const Run run =
        runCli({QStringLiteral("text-encrypt"), QStringLiteral("-k"), keyPath_, QStringLiteral("--chain"), text});
    QCOMPARE(run.exitCode, 0);
    const QString digits = QString::fromUtf8(run.out.trimmed());
    BlockBits chain{};
    digitsToBits(QStringView(digits).left(240), chain.data());
    const int m = digits.size() - 240;
    std::unique_ptr<bool[]> bits = std::make_unique<bool[]>(static_cast<std::size_t>(m));
    digitsToBits(QStringView(digits).mid(240), bits.get());
    compiled_->decryptBits(bits.get(), m, &chain);
    const int start = payloadOffset(bits.get());
    std::vector<char32_t> codePoints(static_cast<std::size_t>((m - start) / 32));
    const int count = FromBit(bits.get() + start, m - start, codePoints.data());
    QCOMPARE(QString::fromUcs4(codePoints.data(), count), text);
}

void CliTest::chainingFollowsKeyUnlessOverridden_data()
{
    QTest::addColumn<bool>("keyChaining");
    QTest::addColumn<QString>("option");
    QTest::addColumn<bool>("expected");
    QTest::newRow("key on") << true << QString() << true;
    QTest::newRow("key off") << false << QString() << false;
    QTest::newRow("key on, --no-chain") << true << "--no-chain" << false;
    QTest::newRow("key off, --chain") << false << "--chain" << true;
}

void CliTest::chainingFollowsKeyUnlessOverridden()
{
    QFETCH(bool, keyChaining);
    QFETCH(QString, option);
    QFETCH(bool, expected);
    QStringList options{QStringLiteral("-k"), keyChaining ? keyPath_ : unchainedKeyPath_};
    if (!option.isEmpty())
        options << option;

    const Run text = runCli(QStringList{QStringLiteral("text-encrypt")} + options + QStringList{QStringLiteral("z")});
    QCOMPARE(text.exitCode, 0);
    QCOMPARE(text.out.trimmed().size(), (expected ? 240 : 0) + normalizedLength(32));

    // A file: the core job with the expected switch reads it back.
    QTemporaryDir dir;
    const QByteArray original = randomBytes(1000, 31);
    const QString file = dir.filePath(QStringLiteral("f.txt"));
    QVERIFY(writeFile(file, original));
    QCOMPARE(runCli(QStringList{QStringLiteral("encrypt")} + options + QStringList{file}).exitCode, 0);
    QCOMPARE(QFileInfo(dir.filePath(QStringLiteral("f.kerun"))).size() % 30, 0);
    QVERIFY(QFile::remove(file));
    files::JobSettings settings;
    settings.codec = files::codecFor(compiled_);
    settings.chaining = expected;
    QCOMPARE(files::decryptFile(dir.filePath(QStringLiteral("f.kerun")), settings).status, files::JobStatus::Done);
    QCOMPARE(readAll(file), original);
}

// Under the wrong chaining setting the result is no text: its bytes are printed, standard error says what
// they most likely are, and the exit status stays 0. The right setting prints the text alone.
void CliTest::textDecryptNoticesInvalidText()
{
    const QString text = QStringLiteral("Сообщение из нескольких блоков для проверки");
    const Run encrypted =
        runCli({QStringLiteral("text-encrypt"), QStringLiteral("-k"), keyPath_, QStringLiteral("--chain"), text});
    QCOMPARE(encrypted.exitCode, 0);

    const Run wrong = runCli({QStringLiteral("text-decrypt"), QStringLiteral("-k"), keyPath_,
                              QStringLiteral("--no-chain"), QStringLiteral("-")},
                             encrypted.out);
    QCOMPARE(wrong.exitCode, 0);
    QVERIFY(!wrong.out.isEmpty());
    QVERIFY(wrong.out != text.toUtf8());
    QCOMPARE(wrong.err, QByteArray("tireon-cli: text-decrypt: The result is not valid text (wrong key or chaining "
                                   "setting?)\n"));

    const Run right = runCli({QStringLiteral("text-decrypt"), QStringLiteral("-k"), keyPath_, QStringLiteral("--chain"),
                              QStringLiteral("-")},
                             encrypted.out);
    QCOMPARE(right.exitCode, 0);
    QCOMPARE(right.out, text.toUtf8());
    QCOMPARE(right.err, QByteArray());
}

void CliTest::criteriaOnFileMatchesCore()
{
    const QString file = path(QStringLiteral("judge.bin"));
    QVERIFY(writeFile(file, randomBytes(40000, 23)));
    const QString png = path(QStringLiteral("judge.png"));
    const Run run = runCli({QStringLiteral("criteria"), QStringLiteral("--json"), QStringLiteral("--png"), png, file});
    QCOMPARE(run.exitCode, 0);
    const QJsonObject json = QJsonDocument::fromJson(run.out).object();
    const criteria::StreamVerdict verdict = criteria::judgeFile(file);
    QCOMPARE(verdict.status, criteria::StreamStatus::Completed);
    const QJsonObject balance = json.value(QStringLiteral("balance")).toObject();
    QCOMPARE(balance.value(QStringLiteral("n")).toDouble(), double(verdict.balance.n));
    QCOMPARE(balance.value(QStringLiteral("zeros")).toDouble(), double(verdict.balance.zeros));
    QCOMPARE(balance.value(QStringLiteral("ones")).toDouble(), double(verdict.balance.ones));
    QCOMPARE(balance.value(QStringLiteral("lower")).toDouble(), verdict.balance.lower);
    QCOMPARE(balance.value(QStringLiteral("upper")).toDouble(), verdict.balance.upper);
    QCOMPARE(balance.value(QStringLiteral("holds")).toBool(), verdict.balance.holds);
    const QJsonObject scatter = json.value(QStringLiteral("scatter")).toObject();
    QVERIFY(verdict.scatter.done);
    QCOMPARE(scatter.value(QStringLiteral("k")).toInt(), verdict.scatter.geometry.k);
    QCOMPARE(scatter.value(QStringLiteral("white")).toDouble(), double(verdict.scatter.white));
    QCOMPARE(scatter.value(QStringLiteral("black")).toDouble(), double(verdict.scatter.black));
    QCOMPARE(scatter.value(QStringLiteral("surplus")).toDouble(), double(verdict.scatter.geometry.surplus));
    QCOMPARE(scatter.value(QStringLiteral("measure")).toDouble(), verdict.scatter.measure);
    // A PNG signature and the picture's side in the IHDR chunk.
    const QByteArray picture = readAll(png);
    QVERIFY(picture.startsWith("\x89PNG"));
    const auto side = [&picture](int at) {
        return (quint32(quint8(picture[at])) << 24) | (quint32(quint8(picture[at + 1])) << 16) |
               (quint32(quint8(picture[at + 2])) << 8) | quint32(quint8(picture[at + 3]));
    };
    QCOMPARE(side(16), quint32(verdict.scatter.picture.side()));
    QCOMPARE(side(20), quint32(verdict.scatter.picture.side()));

    // The same bytes through standard input.
    const Run piped =
        runCli({QStringLiteral("criteria"), QStringLiteral("--json"), QStringLiteral("-")}, readAll(file));
    QCOMPARE(piped.exitCode, 0);
    QCOMPARE(QJsonDocument::fromJson(piped.out).object(), json);
}

void CliTest::criteriaOnDigitsMatchesCore()
{
    QRandomGenerator generator(29);
    QString digits;
    for (int i = 0; i < 5000; ++i)
        digits += generator.bounded(100) < 45 ? QLatin1Char('1') : QLatin1Char('0');
    const QString file = path(QStringLiteral("digits.txt"));
    QVERIFY(writeFile(file, digits.toUtf8() + '\n'));
    const Run run = runCli({QStringLiteral("criteria"), QStringLiteral("--bits"), QStringLiteral("--json"), file});
    QCOMPARE(run.exitCode, 0);
    const QJsonObject json = QJsonDocument::fromJson(run.out).object();
    const criteria::BalanceResult balance = criteria::judgeBalance(digits);
    const criteria::ScatterResult scatter = criteria::judgeScatter(digits);
    QCOMPARE(json[QStringLiteral("balance")][QStringLiteral("ones")].toDouble(), double(balance.ones));
    QCOMPARE(json[QStringLiteral("balance")][QStringLiteral("holds")].toBool(), balance.holds);
    QCOMPARE(json[QStringLiteral("balance")][QStringLiteral("n")].toDouble(), 5000.0);
    QCOMPARE(json[QStringLiteral("scatter")][QStringLiteral("black")].toDouble(), double(scatter.black));
    QCOMPARE(json[QStringLiteral("scatter")][QStringLiteral("measure")].toDouble(), scatter.measure);

    // The plain listing carries the window's items.
    const Run listing = runCli({QStringLiteral("criteria"), QStringLiteral("--bits"), file});
    const QString text = QString::fromUtf8(listing.out);
    QVERIFY(text.contains(balance.zerosItem()));
    QVERIFY(text.contains(balance.onesItem()));
    QVERIFY(text.contains(scatter.widthItem()));
    QVERIFY(text.contains(scatter.surplusItem()));
}

void CliTest::criteriaDigitRule_data()
{
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<int>("bits"); // -1: refused
    QTest::addColumn<QString>("error");
    QTest::newRow("letters only: no bits") << QByteArray("abc") << -1 << "no digit 0 or 1";
    QTest::newRow("a digit 2 skipped") << QByteArray("0110\n01 2") << 6 << "";
    QTest::newRow("a Cyrillic letter skipped") << QByteArray("01\n1ж1") << 4 << "";
    QTest::newRow("spaces, tabs and line ends skipped") << QByteArray("01 10\t1\r\n\n0 1\n") << 7 << "";
}

// The rule of digit input, shared with avalanche --blocks and nist --bits: only 0 and 1 count, every other
// character is skipped; an input without a single bit is refused and nothing is judged.
void CliTest::criteriaDigitRule()
{
    QFETCH(QByteArray, input);
    QFETCH(int, bits);
    QFETCH(QString, error);
    const Run run = runCli(
        {QStringLiteral("criteria"), QStringLiteral("--bits"), QStringLiteral("--json"), QStringLiteral("-")}, input);
    if (bits < 0) {
        QCOMPARE(run.exitCode, 1);
        QVERIFY(run.out.isEmpty());
        QVERIFY2(run.err.contains(error.toUtf8()), run.err.constData());
        return;
    }
    QCOMPARE(run.exitCode, 0);
    const QJsonObject balance = QJsonDocument::fromJson(run.out).object()[QStringLiteral("balance")].toObject();
    QCOMPARE(balance[QStringLiteral("n")].toDouble(), double(bits));
    QCOMPARE(balance[QStringLiteral("ones")].toDouble(), double(input.count('1')));
}

// The report's counts are whole numbers at any size: the bits of a megabyte of zeros are 8000000, not 8e+06.
void CliTest::criteriaCountsPrintWhole()
{
    const QString file = path(QStringLiteral("zeros.bin"));
    QVERIFY(writeFile(file, QByteArray(1000000, '\0')));
    const Run run = runCli({QStringLiteral("criteria"), file});
    QCOMPARE(run.exitCode, 0);
    const QList<QByteArray> lines = run.out.split('\n');
    QVERIFY2(lines.contains("  n: 8000000"), run.out.constData());
    QVERIFY2(lines.contains("  0:3996351<8000000<4003649"), run.out.constData());
    QVERIFY2(lines.contains("  1:3996351<0<4003649"), run.out.constData());
    QVERIFY2(!run.out.contains("e+"), run.out.constData());
}

void CliTest::polyMatchesCalculator()
{
    const QString modulus = QStringLiteral("100011011");
    const QString source = QStringLiteral("1010011");
    Run run = runCli({QStringLiteral("poly"), QStringLiteral("inverse"), modulus, source});
    QCOMPARE(run.exitCode, 0);
    QCOMPARE(QString::fromUtf8(run.out), calculator::inverseText(modulus, source) + QLatin1Char('\n'));

    // No inverse where the two share a factor: the calculator's message, exit 1, nothing on standard output.
    for (const QStringList &pair : {QStringList{"10101", "111"}, QStringList{"10011", "10011"}}) {
        run = runCli({QStringLiteral("poly"), QStringLiteral("inverse"), pair[0], pair[1]});
        QCOMPARE(run.exitCode, 1);
        QVERIFY(run.out.isEmpty());
        QCOMPARE(QString::fromUtf8(run.err), QStringLiteral("tireon-cli: ") + calculator::noInverseMessage() + '\n');
    }

    for (const QString &poly : {QStringLiteral("100011011"), QStringLiteral("100011010"), QStringLiteral("11")}) {
        run = runCli({QStringLiteral("poly"), QStringLiteral("test"), poly});
        QCOMPARE(run.exitCode, 0);
        const calculator::Verdict verdict = calculator::testText(poly);
        QCOMPARE(QString::fromUtf8(run.out),
                 calculator::verdictText(verdict.reducible) + QLatin1Char('\n') + verdict.matrixText);
    }
}

void CliTest::polySearchFindsIrreducible()
{
    const Run run = runCli({QStringLiteral("poly"), QStringLiteral("search"), QStringLiteral("17"),
                            QStringLiteral("1000"), QStringLiteral("3")});
    QCOMPARE(run.exitCode, 0);
    const QStringList lines = QString::fromUtf8(run.out).split(QLatin1Char('\n'));
    QVERIFY(lines.size() > 4);
    for (int i = 0; i < 3; ++i) {
        QCOMPARE(lines[i].size(), 17); // the calculator's "Степень" counts digits
        QVERIFY2(!calculator::testText(lines[i]).reducible, qPrintable(lines[i]));
    }
    QCOMPARE(lines[3], calculator::verdictText(false));
    // The matrix below is labelled as the last polynomial's, and is its matrix.
    QVERIFY2(lines[4].startsWith(QStringLiteral("Berlekamp matrix")), qPrintable(lines[4]));
    QCOMPARE(lines.mid(5).join(QLatin1Char('\n')), calculator::testText(lines[2]).matrixText);
}

void CliTest::polyHelpColumnsAlign_data()
{
    QTest::addColumn<QString>("language");
    QTest::newRow("English") << "en";
    QTest::newRow("Russian") << "ru";
}

// The operations' table in poly --help: every description, and every line that continues one, starts in
// the same column, past the longest operation.
void CliTest::polyHelpColumnsAlign()
{
    QFETCH(QString, language);
    const Run run = runCli({QStringLiteral("--lang"), language, QStringLiteral("poly"), QStringLiteral("--help")});
    QCOMPARE(run.exitCode, 0);
    const QStringList lines = QString::fromUtf8(run.out).split(QLatin1Char('\n'));
    static const QRegularExpression entry(QStringLiteral("^  ((inverse|test|search) .*?)  +(\\S.*)$"));
    static const QRegularExpression continued(QStringLiteral("^ {3,}(\\S.*)$"));
    QList<int> columns;
    int entries = 0;
    for (const QString &line : lines) {
        if (line.isEmpty())
            break; // the options follow
        if (const QRegularExpressionMatch match = entry.match(line); match.hasMatch()) {
            columns << match.capturedStart(3);
            ++entries;
        } else if (const QRegularExpressionMatch more = continued.match(line); more.hasMatch() && entries > 0) {
            columns << more.capturedStart(1);
        }
    }
    QCOMPARE(entries, 3);
    QVERIFY2(columns.size() > 3, run.out.constData());
    for (const int column : columns)
        QVERIFY2(column == columns.first(), run.out.constData());
}

void CliTest::polySearchOutOfAttempts_data()
{
    QTest::addColumn<QString>("digits");
    // One attempt at degree 19 fails more often than not; at degree 2 it fails when the start is "110".
    QTest::newRow("degree 19") << QStringLiteral("20");
    QTest::newRow("degree 2") << QStringLiteral("3");
}

// Every listed line is a polynomial with its own verdict: bare digits when proven irreducible, the
// out-of-attempts note after the last candidate tested otherwise; the matrix is the last line's own, and
// the exit status is 1 as soon as one line is not proven irreducible.
void CliTest::polySearchOutOfAttempts()
{
    QFETCH(QString, digits);
    const int count = 6;
    for (int run = 0; run < 4; ++run) {
        const Run r = runCli(
            {QStringLiteral("poly"), QStringLiteral("search"), digits, QStringLiteral("1"), QString::number(count)});
        const QStringList lines = QString::fromUtf8(r.out).split(QLatin1Char('\n'));
        QVERIFY(lines.size() > count + 1);
        bool anyReducible = false;
        QString last;
        for (int i = 0; i < count; ++i) {
            last = lines[i].left(digits.toInt());
            const bool reducible = calculator::testText(last).reducible;
            QCOMPARE(lines[i], reducible ? calculator::outOfAttemptsLine(last, 1) : last);
            anyReducible = anyReducible || reducible;
        }
        QCOMPARE(lines[count], calculator::verdictText(calculator::testText(last).reducible));
        QCOMPARE(lines.mid(count + 2).join(QLatin1Char('\n')), calculator::testText(last).matrixText);
        QCOMPARE(r.exitCode, anyReducible ? 1 : 0);
    }
}

void CliTest::polyInverseRefusals_data()
{
    QTest::addColumn<QString>("modulus");
    QTest::addColumn<QString>("source");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("message");
    QTest::newRow("zero has no inverse") << "100011011"
                                         << "0" << 1 << calculator::zeroSourceMessage();
    QTest::newRow("zeros have none") << "100011011"
                                     << "000" << 1 << calculator::zeroSourceMessage();
    QTest::newRow("modulus 0") << "0"
                               << "1" << 2 << calculator::badModulusMessage();
    QTest::newRow("modulus 1") << "1"
                               << "1" << 2 << calculator::badModulusMessage();
    QTest::newRow("modulus 001") << "001"
                                 << "1" << 2 << calculator::badModulusMessage();
}

void CliTest::polyInverseRefusals()
{
    QFETCH(QString, modulus);
    QFETCH(QString, source);
    QFETCH(int, exitCode);
    QFETCH(QString, message);
    const Run run = runCli({QStringLiteral("poly"), QStringLiteral("inverse"), modulus, source});
    QCOMPARE(run.exitCode, exitCode);
    QVERIFY(run.out.isEmpty());
    QVERIFY2(QString::fromUtf8(run.err).contains(message), run.err.constData());
}

void CliTest::exitStatus_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("expected");
    const QString key = QStringLiteral("KEY");
    QTest::newRow("no command") << QStringList{} << 2;
    QTest::newRow("unknown command") << QStringList{"frobnicate"} << 2;
    QTest::newRow("help") << QStringList{"--help"} << 0;
    QTest::newRow("subcommand help") << QStringList{"encrypt", "--help"} << 0;
    QTest::newRow("unknown option") << QStringList{"keygen", "--bogus"} << 2;
    QTest::newRow("rounds out of range") << QStringList{"keygen", "--rounds", "22"} << 2;
    QTest::newRow("rounds not a number") << QStringList{"keygen", "--rounds", "x"} << 2;
    QTest::newRow("encrypt without key") << QStringList{"encrypt", "file"} << 2;
    QTest::newRow("encrypt without file") << QStringList{"encrypt", "-k", key} << 2;
    QTest::newRow("both chain options") << QStringList{"decrypt", "-k", key, "--chain", "--no-chain", "f"} << 2;
    QTest::newRow("-o with two files") << QStringList{"encrypt", "-k", key, "-o", "x", "a", "b"} << 2;
    QTest::newRow("criteria without input") << QStringList{"criteria"} << 2;
    QTest::newRow("poly unknown") << QStringList{"poly", "divide", "1", "1"} << 2;
    QTest::newRow("poly search degree") << QStringList{"poly", "search", "one"} << 2;
    QTest::newRow("missing key file") << QStringList{"encrypt", "-k", "no-such.key", "f"} << 1;
    QTest::newRow("damaged key file") << QStringList{"text-encrypt", "-k", "DAMAGED", "abc"} << 1;
    QTest::newRow("missing input file") << QStringList{"encrypt", "-k", key, "no-such-file"} << 1;
    QTest::newRow("ciphertext not a multiple of 240") << QStringList{"text-decrypt", "-k", key, "0101"} << 1;
    QTest::newRow("binary text not a multiple of 32") << QStringList{"text-encrypt", "-k", key, "--binary", "01"} << 1;
    QTest::newRow("criteria missing file") << QStringList{"criteria", "no-such-file"} << 1;
}

void CliTest::exitStatus()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, expected);
    const QString damaged = path(QStringLiteral("damaged.key"));
    QVERIFY(writeFile(damaged, "3||| this is no key"));
    for (QString &argument : arguments) {
        if (argument == QLatin1String("KEY"))
            argument = keyPath_;
        else if (argument == QLatin1String("DAMAGED"))
            argument = damaged;
    }
    Options options;
    options.workingDirectory = dir_.path();
    const Run run = runCli(arguments, options);
    QCOMPARE(run.exitCode, expected);
    if (expected != 0)
        QVERIFY(!run.err.isEmpty());
    else
        QVERIFY(!run.out.isEmpty());
}

void CliTest::refusedArguments_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("message"); // names the refused argument
    QTest::newRow("poly test with a digit 2") << QStringList{"poly", "test", "1021"} << "POLY \"1021\"";
    QTest::newRow("poly test with letters") << QStringList{"poly", "test", "abc"} << "POLY \"abc\"";
    QTest::newRow("poly test with a space") << QStringList{"poly", "test", "10 11"} << "POLY \"10 11\"";
    QTest::newRow("poly test, empty") << QStringList{"poly", "test", ""} << "POLY \"\"";
    QTest::newRow("poly inverse, letter in SOURCE")
        << QStringList{"poly", "inverse", "1011", "1x1"} << "SOURCE \"1x1\"";
    QTest::newRow("poly inverse, digit in MODULUS")
        << QStringList{"poly", "inverse", "1091", "11"} << "MODULUS \"1091\"";
    QTest::newRow("standard input without -o") << QStringList{"encrypt", "-k", "KEY", "-"} << "needs -o";
    QTest::newRow("decrypt: standard input among files")
        << QStringList{"decrypt", "-k", "KEY", "a.kerun", "-"} << "needs -o";
}

// Bad usage: exit 2, a message naming what was wrong, nothing on standard output.
void CliTest::refusedArguments()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, message);
    arguments.replaceInStrings(QStringLiteral("KEY"), keyPath_);
    const Run run = runCli(arguments);
    QCOMPARE(run.exitCode, 2);
    QVERIFY2(run.err.contains(message.toUtf8()), run.err.constData());
    QVERIFY(run.out.isEmpty());
}

void CliTest::missingFilesReadAlike_data()
{
    QTest::addColumn<QStringList>("arguments"); // MISSING: a path that does not exist
    QTest::newRow("key file") << QStringList{"encrypt", "-k", "MISSING", "KEY"};
    QTest::newRow("encrypt input") << QStringList{"encrypt", "-k", "KEY", "MISSING"};
    QTest::newRow("decrypt input") << QStringList{"decrypt", "-k", "KEY", "MISSING"};
    QTest::newRow("criteria input") << QStringList{"criteria", "MISSING"};
    QTest::newRow("criteria --bits input") << QStringList{"criteria", "--bits", "MISSING"};
    QTest::newRow("nist input") << QStringList{"nist", "MISSING"};
    QTest::newRow("nist --bits input") << QStringList{"nist", "--bits", "MISSING"};
    QTest::newRow("avalanche blocks") << QStringList{"avalanche", "-k", "KEY", "--blocks", "MISSING"};
    QTest::newRow("text-decrypt key file") << QStringList{"text-decrypt", "-k", "MISSING", "0"};
}

// A missing input and a missing key file get the same words, after the path.
void CliTest::missingFilesReadAlike()
{
    QFETCH(QStringList, arguments);
    const QString missing = path(QStringLiteral("no-such-file.kerun"));
    arguments.replaceInStrings(QStringLiteral("KEY"), keyPath_);
    arguments.replaceInStrings(QStringLiteral("MISSING"), missing);
    const Run run = runCli(arguments);
    QCOMPARE(run.exitCode, 1);
    QCOMPARE(QString::fromUtf8(run.err), QStringLiteral("tireon-cli: %1: no such file or directory\n").arg(missing));
    QVERIFY(run.out.isEmpty());
}

void CliTest::versionIsTheProjectVersion()
{
    const Run run = runCli({QStringLiteral("--version")});
    QCOMPARE(run.exitCode, 0);
    QCOMPARE(run.out, QByteArray("tireon-cli " TIREON_VERSION "\n"));
    QVERIFY(run.err.isEmpty());
}

// -q drops the line of every file done; the line of a failed file stays, and so does the exit status.
void CliTest::quietKeepsOnlyErrors()
{
    const QString good = path(QStringLiteral("quiet-good.txt"));
    const QString missing = path(QStringLiteral("quiet-missing.txt"));
    QVERIFY(writeFile(good, "quiet"));
    const Run both = runCli({QStringLiteral("encrypt"), QStringLiteral("-k"), keyPath_, QStringLiteral("-q"),
                             QStringLiteral("-f"), good, missing});
    QCOMPARE(both.exitCode, 1);
    QCOMPARE(QString::fromUtf8(both.err).count(QLatin1Char('\n')), 1);
    QVERIFY2(both.err.contains(missing.toUtf8()), both.err.constData());
    QVERIFY(QFileInfo::exists(path(QStringLiteral("quiet-good.kerun"))));

    const Run decrypted = runCli({QStringLiteral("decrypt"), QStringLiteral("--quiet"), QStringLiteral("-k"), keyPath_,
                                  QStringLiteral("-f"), path(QStringLiteral("quiet-good.kerun"))});
    QCOMPARE(decrypted.exitCode, 0);
    QCOMPARE(decrypted.err, QByteArray());
    QCOMPARE(readAll(good), QByteArray("quiet"));
}

QTEST_GUILESS_MAIN(CliTest)
#include "tst_cli.moc"
