// tireon-cli in pipes and before a terminal: "-" as the input of encrypt and decrypt (a pipe, a FIFO, a
// failing input), the spool that encryption needs and leaves nowhere, and binary output refused on a
// terminal unless -f. The terminal is a private pseudo-terminal of the test.
#include "cipher/compiledkey.h"
#include "clirun.h"
#include "config/keyfile.h"
#include "config/wholekey.h"
#include "files/filejob.h"
#include "language/language.h"

#include <QBuffer>
#include <QDir>
#include <QTemporaryDir>
#include <QThread>
#include <QtTest>

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <mutex>
#include <thread>

using namespace tireon;
using namespace clirun;

namespace {

// A pseudo-terminal in raw mode: the program writes to its slave by name, while a thread of the test reads
// the master, so that a large picture never waits for room.
class PseudoTerminal
{
public:
    PseudoTerminal()
    {
        master_ = ::posix_openpt(O_RDWR | O_NOCTTY);
        if (master_ < 0 || ::grantpt(master_) != 0 || ::unlockpt(master_) != 0)
            return;
        termios mode{};
        if (::tcgetattr(master_, &mode) == 0) {
            ::cfmakeraw(&mode);
            ::tcsetattr(master_, TCSANOW, &mode);
        }
        ::fcntl(master_, F_SETFL, ::fcntl(master_, F_GETFL) | O_NONBLOCK);
        slave_ = QString::fromLocal8Bit(::ptsname(master_));
        reader_ = std::thread([this] { collect(); });
    }
    ~PseudoTerminal()
    {
        stop_ = true;
        if (reader_.joinable())
            reader_.join();
        if (master_ >= 0)
            ::close(master_);
    }
    PseudoTerminal(const PseudoTerminal &) = delete;
    PseudoTerminal &operator=(const PseudoTerminal &) = delete;

    QString slave() const { return slave_; }
    // What the program has written since the last call, once it has ended.
    QByteArray take()
    {
        QThread::msleep(100); // the reader's last poll
        const std::lock_guard<std::mutex> lock(mutex_);
        QByteArray bytes;
        bytes.swap(bytes_);
        return bytes;
    }

private:
    void collect()
    {
        char buffer[65536];
        while (!stop_) {
            pollfd ready{master_, POLLIN, 0};
            if (::poll(&ready, 1, 20) > 0 && (ready.revents & POLLIN)) {
                const ssize_t got = ::read(master_, buffer, sizeof buffer);
                if (got > 0) {
                    const std::lock_guard<std::mutex> lock(mutex_);
                    bytes_.append(buffer, static_cast<int>(got));
                    continue;
                }
            }
            // Nothing to read, or the slave hung up: look again a little later.
            QThread::msleep(5);
        }
    }

    int master_ = -1;
    QString slave_;
    std::atomic<bool> stop_{false};
    std::mutex mutex_;
    QByteArray bytes_;
    std::thread reader_;
};

// Writes `bytes` into a FIFO on a thread of its own, so that the program can open it as its input.
class FifoWriter
{
public:
    FifoWriter(const QString &path, QByteArray bytes)
        : thread_([name = QFile::encodeName(path), bytes = std::move(bytes)] {
              const int fd = ::open(name.constData(), O_WRONLY | O_CLOEXEC);
              if (fd < 0)
                  return;
              for (qint64 done = 0; done < bytes.size();) {
                  const ssize_t put = ::write(fd, bytes.constData() + done, static_cast<size_t>(bytes.size() - done));
                  if (put <= 0)
                      break;
                  done += put;
              }
              ::close(fd);
          })
    {
    }
    ~FifoWriter() { thread_.join(); }

private:
    std::thread thread_;
};

QStringList entries(const QString &dir)
{
    return QDir(dir).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

QByteArray randomBytes(int size, quint32 seed)
{
    QRandomGenerator generator(seed);
    QByteArray bytes(size, '\0');
    for (char &byte : bytes)
        byte = static_cast<char>(generator.bounded(256));
    return bytes;
}

} // namespace

class CliPipesTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();

    void failedStandardInput_data();
    void failedStandardInput();
    void brokenCiphertextOnStandardInput_data();
    void brokenCiphertextOnStandardInput();
    void binaryOutputToATerminal_data();
    void binaryOutputToATerminal();
    void decryptedTextEndsItsLineOnATerminal();

    void standardInputRoundTrip_data();
    void standardInputRoundTrip();
    void standardInputFromAFifo();
    void spoolLeavesNothingBehind();

private:
    QString path(const QString &name) const { return work_->filePath(name); }
    QByteArray decrypt(const QByteArray &ciphertext) const;
    QStringList withKey(QStringList arguments) const;

    QTemporaryDir dir_;
    QString keyPath_;
    std::shared_ptr<const CompiledKey> compiled_;
    std::unique_ptr<QTemporaryDir> work_; // a fresh folder per case
};

void CliPipesTest::initTestCase()
{
    // tireon-cli speaks English under the C locale; the core texts compared with are made English too.
    tireon::language::use(*QCoreApplication::instance(), tireon::language::Language::English);
    QVERIFY(dir_.isValid());
    keyPath_ = dir_.filePath(QStringLiteral("key.keruk"));
    QCOMPARE(runCli({QStringLiteral("keygen"), QStringLiteral("-o"), keyPath_}).exitCode, 0);
    const keyfile::Result key = keyfile::read(readAll(keyPath_));
    QVERIFY2(key.ok(), qPrintable(key.error));
    compiled_ = CompiledKey::compile(config::snapshotOf(key.key)).key;
    QVERIFY(compiled_);
}

void CliPipesTest::init()
{
    work_ = std::make_unique<QTemporaryDir>();
    QVERIFY(work_->isValid());
}

QByteArray CliPipesTest::decrypt(const QByteArray &ciphertext) const
{
    QBuffer in;
    in.setData(ciphertext);
    in.open(QIODevice::ReadOnly);
    QBuffer out;
    out.open(QIODevice::WriteOnly);
    files::JobSettings settings;
    settings.codec = files::codecFor(compiled_);
    settings.chaining = true;
    const files::JobResult result = files::decryptStream(
        in, ciphertext.size(), [&out](const QString &) { return &out; }, settings);
    return result.status == files::JobStatus::Done ? out.data() : QByteArray("not decrypted");
}

// "KEY" and "WORK/" in `arguments` become the key file and the case's folder.
QStringList CliPipesTest::withKey(QStringList arguments) const
{
    arguments.replaceInStrings(QStringLiteral("KEY"), keyPath_);
    arguments.replaceInStrings(QStringLiteral("WORK/"), work_->path() + QLatin1Char('/'));
    return arguments;
}

void CliPipesTest::failedStandardInput_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("output");
    QTest::newRow("encrypt into a file") << "encrypt"
                                         << "WORK/out.kerun";
    QTest::newRow("encrypt to standard output") << "encrypt"
                                                << "-";
    QTest::newRow("decrypt into a file") << "decrypt"
                                         << "WORK/out.bin";
}

// Standard input that cannot be read (a directory): a read error, exit 1, nothing written anywhere.
void CliPipesTest::failedStandardInput()
{
    QFETCH(QString, command);
    QFETCH(QString, output);
    const QString folder = path(QStringLiteral("folder"));
    QVERIFY(QDir().mkdir(folder));
    Options options;
    options.standardInputFile = folder;
    options.environment << QStringLiteral("TMPDIR=") + folder;
    const Run run = runCli(withKey({command, "-k", "KEY", "-o", output, "-"}), options);
    QCOMPARE(run.exitCode, 1);
    QVERIFY2(run.err.contains("Read error!"), run.err.constData());
    QVERIFY(run.out.isEmpty());
    QCOMPARE(entries(work_->path()), QStringList{QStringLiteral("folder")});
    QCOMPARE(entries(folder), QStringList());
}

void CliPipesTest::brokenCiphertextOnStandardInput_data()
{
    QTest::addColumn<int>("cut");   // bytes dropped from the end of a good ciphertext
    QTest::addColumn<int>("extra"); // stray bytes added
    QTest::addColumn<QString>("message");
    QTest::newRow("one byte short") << 1 << 0 << "The size must be a multiple of 30!";
    QTest::newRow("stray bytes after 2 MB") << 0 << 11 << "The size must be a multiple of 30!";
    QTest::newRow("nothing but the vector") << -30 << 0 << "The file is too short!";
}

// Decryption from a pipe finds a wrong size only at the end: the temporary output is dropped, the old file
// under the output name stays.
void CliPipesTest::brokenCiphertextOnStandardInput()
{
    QFETCH(int, cut);
    QFETCH(int, extra);
    QFETCH(QString, message);
    const QString plain = path(QStringLiteral("plain.bin"));
    QVERIFY(writeFile(plain, randomBytes(2 * 1024 * 1024 + 5, 3)));
    const Run encrypted = runCli(withKey({"encrypt", "-k", "KEY", "-q", "-o", "-", plain}));
    QCOMPARE(encrypted.exitCode, 0);
    QByteArray ciphertext = cut < 0 ? encrypted.out.left(-cut) : encrypted.out;
    if (cut > 0)
        ciphertext.chop(cut);
    ciphertext += QByteArray(extra, 's');
    const QString output = path(QStringLiteral("out.bin"));
    QVERIFY(writeFile(output, "old"));

    const Run run = runCli(withKey({"decrypt", "-k", "KEY", "-f", "-o", output, "-"}), ciphertext);
    QCOMPARE(run.exitCode, 1);
    QVERIFY2(run.err.contains(message.toUtf8()), run.err.constData());
    QCOMPARE(readAll(output), QByteArray("old"));
    QCOMPARE(entries(work_->path()), (QStringList{QStringLiteral("out.bin"), QStringLiteral("plain.bin")}));
}

void CliPipesTest::binaryOutputToATerminal_data()
{
    QTest::addColumn<QStringList>("arguments"); // TTY: the terminal's name; standard output is the terminal
    QTest::addColumn<bool>("binary");
    QTest::newRow("encrypt -o -") << QStringList{"encrypt", "-k", "KEY", "-o", "-", "WORK/small.txt"} << true;
    QTest::newRow("encrypt -o TERMINAL") << QStringList{"encrypt", "-k", "KEY", "-o", "TTY", "WORK/small.txt"} << true;
    QTest::newRow("decrypt -o -") << QStringList{"decrypt", "-k", "KEY", "-o", "-", "WORK/small.kerun"} << true;
    QTest::newRow("criteria --png -") << QStringList{"criteria", "--png", "-", "WORK/noise.bin"} << true;
    QTest::newRow("avalanche --png -") << QStringList{"avalanche", "-k", "KEY", "--samples", "5", "--png", "-"} << true;
    QTest::newRow("avalanche --rounds-png -")
        << QStringList{"avalanche", "-k", "KEY", "--samples", "5", "--rounds-png", "-"} << true;
    QTest::newRow("keygen: a key is text") << QStringList{"keygen"} << false;
    QTest::newRow("criteria report") << QStringList{"criteria", "WORK/noise.bin"} << false;
}

// Refused without -f (exit 1, nothing reaches the terminal, no report before the refusal); -f writes it.
void CliPipesTest::binaryOutputToATerminal()
{
    QFETCH(QStringList, arguments);
    QFETCH(bool, binary);
    PseudoTerminal terminal;
    if (terminal.slave().isEmpty())
        QSKIP("no pseudo-terminal");
    const QByteArray original("a small file for the terminal");
    QVERIFY(writeFile(path(QStringLiteral("small.txt")), original));
    QCOMPARE(runCli(withKey({"encrypt", "-k", "KEY", "-q", path(QStringLiteral("small.txt"))})).exitCode, 0);
    QVERIFY(writeFile(path(QStringLiteral("noise.bin")), randomBytes(20000, 11)));
    arguments = withKey(arguments);
    arguments.replaceInStrings(QStringLiteral("TTY"), terminal.slave());
    Options options;
    options.standardOutputFile = terminal.slave();

    const Run run = runCli(arguments, options);
    const QByteArray shown = terminal.take();
    if (!binary) {
        QCOMPARE(run.exitCode, 0);
        QVERIFY(!shown.isEmpty());
        return;
    }
    QCOMPARE(run.exitCode, 1);
    QVERIFY2(run.err.contains("terminal"), run.err.constData());
    QCOMPARE(shown, QByteArray());

    const Run forced = runCli(QStringList(arguments) << QStringLiteral("-f"), options);
    QCOMPARE(forced.exitCode, 0);
    const QByteArray written = terminal.take();
    QVERIFY(!written.isEmpty());
    if (arguments.first() == QLatin1String("encrypt"))
        QCOMPARE(decrypt(written), original);
    else if (arguments.first() == QLatin1String("decrypt"))
        QCOMPARE(written, original);
    else
        QVERIFY(written.startsWith("\x89PNG"));
}

// Before a terminal the text ends with a line break, so that the prompt starts on a line of its own; into a
// pipe it is exactly the text encrypted.
void CliPipesTest::decryptedTextEndsItsLineOnATerminal()
{
    PseudoTerminal terminal;
    if (terminal.slave().isEmpty())
        QSKIP("no pseudo-terminal");
    const QString text = QStringLiteral("Привет");
    const Run encrypted = runCli(withKey({"text-encrypt", "-k", "KEY", text}));
    QCOMPARE(encrypted.exitCode, 0);
    const QStringList decrypt = withKey({"text-decrypt", "-k", "KEY", "-"});
    Options options;
    options.input = encrypted.out;
    options.standardOutputFile = terminal.slave();
    QCOMPARE(runCli(decrypt, options).exitCode, 0);
    QCOMPARE(terminal.take(), text.toUtf8() + '\n');
    const Run piped = runCli(decrypt, encrypted.out);
    QCOMPARE(piped.exitCode, 0);
    QCOMPARE(piped.out, text.toUtf8());
}

void CliPipesTest::standardInputRoundTrip_data()
{
    QTest::addColumn<int>("size");
    QTest::addColumn<QString>("chain");
    QTest::newRow("empty") << 0 << "--chain";
    QTest::newRow("less than a block") << 17 << "--chain";
    QTest::newRow("a few blocks, no chaining") << 1000 << "--no-chain";
    QTest::newRow("more than a chunk") << 3 * 1024 * 1024 + 29 << "--chain";
}

// Encrypted from a pipe, decrypted from a pipe to a pipe: the same bytes; the stored extension is empty, so
// decrypting the file by name gives the name without extension.
void CliPipesTest::standardInputRoundTrip()
{
    QFETCH(int, size);
    QFETCH(QString, chain);
    const QByteArray original = randomBytes(size, static_cast<quint32>(size) + 1);
    const QString sealed = path(QStringLiteral("piped.kerun"));
    const Run encrypted = runCli(withKey({"encrypt", "-k", "KEY", chain, "-o", sealed, "-"}), original);
    QCOMPARE(encrypted.exitCode, 0);
    QVERIFY2(encrypted.err.contains("standard input: Encryption finished!"), encrypted.err.constData());

    const Run decrypted = runCli(withKey({"decrypt", "-k", "KEY", chain, "-o", "-", "-"}), readAll(sealed));
    QCOMPARE(decrypted.exitCode, 0);
    QVERIFY(decrypted.out == original);

    QCOMPARE(runCli(withKey({"decrypt", "-k", "KEY", chain, sealed})).exitCode, 0);
    QVERIFY(readAll(path(QStringLiteral("piped"))) == original);
}

void CliPipesTest::standardInputFromAFifo()
{
    const QByteArray original = randomBytes(200000, 77);
    const QString fifo = path(QStringLiteral("in.fifo"));
    QVERIFY(::mkfifo(QFile::encodeName(fifo).constData(), 0600) == 0);
    Options options;
    options.standardInputFile = fifo;
    Run run;
    {
        FifoWriter writer(fifo, original);
        run = runCli(withKey({"encrypt", "-k", "KEY", "-o", "-", "-"}), options);
    }
    QCOMPARE(run.exitCode, 0);
    QVERIFY(decrypt(run.out) == original);
}

// The spool goes beside a named output or into the temporary folder, and is gone afterwards.
void CliPipesTest::spoolLeavesNothingBehind()
{
    const QString temporary = path(QStringLiteral("tmp"));
    const QString outputs = path(QStringLiteral("outputs"));
    QVERIFY(QDir().mkdir(temporary));
    QVERIFY(QDir().mkdir(outputs));
    Options options;
    options.input = randomBytes(100000, 5);
    options.environment << QStringLiteral("TMPDIR=") + temporary;

    Run run = runCli(withKey({"encrypt", "-k", "KEY", "-o", "-", "-"}), options);
    QCOMPARE(run.exitCode, 0);
    QVERIFY(decrypt(run.out) == options.input);
    QCOMPARE(entries(temporary), QStringList());

    run = runCli(withKey({"encrypt", "-k", "KEY", "-o", outputs + QStringLiteral("/x.kerun"), "-"}), options);
    QCOMPARE(run.exitCode, 0);
    QCOMPARE(entries(outputs), QStringList{QStringLiteral("x.kerun")});
    QCOMPARE(entries(temporary), QStringList());
}

QTEST_GUILESS_MAIN(CliPipesTest)
#include "tst_clipipes.moc"
