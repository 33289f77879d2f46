// What a file job must never do: lose a file the user owns, leave partial output, read past the end of a
// damaged input or report success after a failed read or write.
#include "faildevice.h"
#include "files/chunkcipher.h"
#include "files/filejob.h"
#include "files/jobio.h"
#include "jobfixture.h"
#include "testkeys.h"

#include <QBuffer>
#include <QProcess>
#include <QtTest>

#include <csignal>
#include <sys/resource.h>

using namespace tireon::files;
using namespace jobfixture;

namespace {

// A folder's files with their contents, to compare before and after a job.
QMap<QString, QByteArray> snapshot(const QString &dir)
{
    QMap<QString, QByteArray> files;
    for (const QString &name : entries(dir))
        files.insert(name, readFile(dir + QLatin1Char('/') + name));
    return files;
}

// The encrypted form of a hand-made plain stream: `plain` is the full block run after the vector,
// normalization block first, so damaged headers can be produced under a real key.
QByteArray encryptBlocks(const BlockCodec &codec, QByteArray plain, bool chaining)
{
    const ByteBlock vector = vectorFromSeed(99);
    ChunkCipher cipher(codec, chaining, vector, 1);
    cipher.encrypt(reinterpret_cast<std::uint8_t *>(plain.data()), static_cast<std::size_t>(plain.size()));
    const QByteArray head = chaining ? QByteArray(reinterpret_cast<const char *>(vector.data()), 30) : QByteArray();
    return head + plain;
}

QByteArray utf16(const QString &text)
{
    QByteArray bytes;
    for (const QChar unit : text)
        bytes.append(static_cast<char>(unit.unicode() & 0xff)).append(static_cast<char>(unit.unicode() >> 8));
    return bytes;
}

// A normalization block with count 8 (one filler byte) followed by `stream`, padded to whole blocks.
QByteArray plainBlocks(const QByteArray &stream)
{
    QByteArray plain = QByteArray(1, '\x08') + QByteArray(1, '\x55') + stream;
    plain.append(QByteArray((30 - plain.size() % 30) % 30, 'z'));
    return plain;
}

} // namespace

class TestFileSafety : public QObject
{
    Q_OBJECT

private slots:
    void init();

    void abortLeavesEverythingAsItWas_data();
    void abortLeavesEverythingAsItWas();
    void jobWithinTheFirstBlocksCannotBeAborted();
    void successReplacesOnlyTheFinalName();
    void decryptionNeverCreatesTheIntermediateName();
    void damagedInputs_data();
    void damagedInputs();
    void unreadableLengthFieldGivesEmptyExtension();
    void streamFailures_data();
    void streamFailures();
    void overlappedLoopEndsAsInTurn_data();
    void overlappedLoopEndsAsInTurn();
    void outputNameTakenByFolder();
    void readOnlyFolder();
    void writeFailsMidJob();
    void missingInputOrKey();

private:
    QString path(const QString &name) const { return folder_.path(name); }

    jobfixture::FreshFolder folder_;
    std::shared_ptr<const BlockCodec> codec_ = testkeys::startupCodec();
};

void TestFileSafety::init()
{
    QVERIFY(folder_.renew());
}

void TestFileSafety::abortLeavesEverythingAsItWas_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("encrypt");
    QTest::addColumn<int>("abortAtPercent"); // -1: before the first chunk

    for (const bool encrypt : {true, false}) {
        const char *job = encrypt ? "encryption" : "decryption";
        QTest::addRow("%s, first chunk", job) << "notes.txt" << encrypt << -1;
        QTest::addRow("%s, middle", job) << "notes.txt" << encrypt << 50;
        QTest::addRow("%s, last chunk", job) << "notes.txt" << encrypt << 100;
        QTest::addRow("%s, kerun onto itself", job) << "x.kerun" << encrypt << 50;
        QTest::addRow("%s, no extension", job) << "data" << encrypt << 50;
    }
}

void TestFileSafety::abortLeavesEverythingAsItWas()
{
    QFETCH(QString, name);
    QFETCH(bool, encrypt);
    QFETCH(int, abortAtPercent);

    // Every name either job could touch holds a file of its own.
    const QString plainPath = path(name);
    const QString encrypted = encryptedPath(plainPath);
    const QString intermediate = pathWithoutExtension(plainPath);
    QVERIFY(writeFile(plainPath, testkeys::randomBytes(30000, 1)));
    if (!encrypt) {
        QCOMPARE(encryptFile(plainPath, settings(codec_, true)).status, JobStatus::Done);
        if (encrypted != plainPath)
            QVERIFY(writeFile(plainPath, "someone else's file under the final name"));
    } else if (encrypted != plainPath) {
        QVERIFY(writeFile(encrypted, "an older encryption"));
    }
    if (intermediate != plainPath)
        QVERIFY(writeFile(intermediate, "someone else's file under the intermediate name"));
    QVERIFY(writeFile(intermediate + QStringLiteral(".other"), "unrelated"));
    const auto before = snapshot(folder_.path());

    std::atomic<bool> abort{abortAtPercent < 0};
    JobSettings s = settings(codec_, true, 300);
    s.abort = &abort;
    QList<int> sent;
    s.progress = [&](int percent) {
        sent << percent;
        if (percent >= abortAtPercent)
            abort = true;
    };
    const JobResult result = encrypt ? encryptFile(plainPath, s) : decryptFile(encrypted, s);
    const Direction direction = encrypt ? Direction::Encrypt : Direction::Decrypt;
    QCOMPARE(jobMessage(result.status, direction), QStringLiteral("Прервано!"));
    if (abortAtPercent < 0) {
        QCOMPARE(sent.size(), 1);
    } else {
        QVERIFY(sent.last() >= abortAtPercent);
        QVERIFY(sent.size() < 2 || sent[sent.size() - 2] < abortAtPercent);
    }
    QCOMPARE(snapshot(folder_.path()), before);
}

void TestFileSafety::jobWithinTheFirstBlocksCannotBeAborted()
{
    QVERIFY(writeFile(path("small.txt"), "tiny"));
    std::atomic<bool> abort{true};
    JobSettings s = settings(codec_, true);
    s.abort = &abort;
    QCOMPARE(encryptFile(path("small.txt"), s).status, JobStatus::Done);
    QVERIFY(QFile::remove(path("small.txt")));
    QCOMPARE(decryptFile(path("small.kerun"), s).status, JobStatus::Done);
    QCOMPARE(readFile(path("small.txt")), QByteArray("tiny"));
}

void TestFileSafety::successReplacesOnlyTheFinalName()
{
    const QByteArray content = testkeys::randomBytes(777, 2);
    QVERIFY(writeFile(path("report.txt"), content));
    QVERIFY(writeFile(path("report.kerun"), "old encryption"));
    QCOMPARE(encryptFile(path("report.txt"), settings(codec_, false)).status, JobStatus::Done);
    QCOMPARE(QFileInfo(path("report.kerun")).size(), encryptedSize(777, 3, false));

    QVERIFY(writeFile(path("report.txt"), "an older plain file"));
    QVERIFY(writeFile(path("report"), "unrelated file under the intermediate name"));
    QCOMPARE(decryptFile(path("report.kerun"), settings(codec_, false)).status, JobStatus::Done);
    QCOMPARE(readFile(path("report.txt")), content);
    QCOMPARE(readFile(path("report")), QByteArray("unrelated file under the intermediate name"));
    QCOMPARE(entries(folder_.path()), (QStringList{"report", "report.kerun", "report.txt"}));
}

void TestFileSafety::decryptionNeverCreatesTheIntermediateName()
{
    // An encrypted file renamed to a name without "." is its own intermediate name.
    const QByteArray content = testkeys::randomBytes(5000, 3);
    QVERIFY(writeFile(path("notes.txt"), content));
    QCOMPARE(encryptFile(path("notes.txt"), settings(codec_, true)).status, JobStatus::Done);
    QVERIFY(QFile::remove(path("notes.txt")));
    QVERIFY(QFile::rename(path("notes.kerun"), path("notes")));
    const QByteArray encrypted = readFile(path("notes"));

    QCOMPARE(decryptFile(path("notes"), settings(codec_, true)).status, JobStatus::Done);
    QCOMPARE(readFile(path("notes")), encrypted);
    QCOMPARE(readFile(path("notes.txt")), content);
    QCOMPARE(entries(folder_.path()), (QStringList{"notes", "notes.txt"}));
}

void TestFileSafety::damagedInputs_data()
{
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<bool>("chaining");
    QTest::addColumn<QString>("message");

    const auto &codec = *testkeys::startupCodec();
    const QString tooShort = QStringLiteral("Файл слишком короткий!");
    const QString damaged = QStringLiteral("Файл повреждён или ключ неверен!");
    QTest::newRow("empty file") << QByteArray() << false << tooShort;
    QTest::newRow("empty file, chaining") << QByteArray() << true << tooShort;
    QTest::newRow("only the vector") << testkeys::randomBytes(30, 1) << true << tooShort;
    QTest::newRow("100 bytes") << testkeys::randomBytes(100, 1) << false
                               << QStringLiteral("Размер должен быть кратен 30!");
    QTest::newRow("31 bytes, chaining") << testkeys::randomBytes(31, 1) << true
                                        << QStringLiteral("Размер должен быть кратен 30!");
    QTest::newRow("negative length") << encryptBlocks(codec, plainBlocks(utf16("-3 txt") + "data"), true) << true
                                     << damaged;
    QTest::newRow("length beyond the file")
        << encryptBlocks(codec, plainBlocks(utf16("60 txt") + "data"), false) << false << damaged;
    QTest::newRow("overlong length field")
        << encryptBlocks(codec, plainBlocks(utf16("99999999999999999999 x")), true) << true << damaged;
    QTest::newRow("no space in the first blocks")
        << encryptBlocks(codec, plainBlocks(utf16(QString(110, QLatin1Char('7')))), false) << false << damaged;
    QTest::newRow("header behind a full filler")
        << encryptBlocks(codec, QByteArray(1, '\xe8') + QByteArray(29, 'f'), true) << true << damaged;
    QTest::newRow("slash in the extension")
        << encryptBlocks(codec, plainBlocks(utf16("5 /etc/") + "data"), false) << false << damaged;
}

void TestFileSafety::damagedInputs()
{
    QFETCH(QByteArray, input);
    QFETCH(bool, chaining);
    QFETCH(QString, message);

    QVERIFY(writeFile(path("broken.kerun"), input));
    QVERIFY(writeFile(path("broken"), "the intermediate name"));
    const auto before = snapshot(folder_.path());
    const JobResult result = decryptFile(path("broken.kerun"), settings(codec_, chaining));
    QCOMPARE(jobMessage(result.status, Direction::Decrypt), message);
    QCOMPARE(snapshot(folder_.path()), before);

    // The same through a stream: never a read past the declared end.
    FailDevice in(input);
    in.failReadsAfter(input.size());
    bool opened = false;
    const auto opener = [&opened](const QString &) -> QIODevice * {
        opened = true;
        return nullptr;
    };
    QCOMPARE(decryptStream(in, input.size(), opener, settings(codec_, chaining)).status, result.status);
    QVERIFY(!opened);
}

void TestFileSafety::unreadableLengthFieldGivesEmptyExtension()
{
    const QByteArray input = encryptBlocks(*codec_, plainBlocks(utf16("ab ") + "payload"), false);
    QVERIFY(writeFile(path("odd.kerun"), input));
    QCOMPARE(decryptFile(path("odd.kerun"), settings(codec_, false)).status, JobStatus::Done);
    const QByteArray out = readFile(path("odd"));
    QVERIFY(out.startsWith("payload"));
    QCOMPARE(out.size(), input.size() - 2 - 6);
}

void TestFileSafety::streamFailures_data()
{
    QTest::addColumn<bool>("encrypt");
    QTest::addColumn<int>("readLimit");
    QTest::addColumn<bool>("readEndsEarly");
    QTest::addColumn<int>("writeLimit");
    QTest::addColumn<QString>("message");

    const QString readError = QStringLiteral("Ошибка чтения!");
    const QString writeError = QStringLiteral("Ошибка записи!");
    for (const bool encrypt : {true, false}) {
        const char *job = encrypt ? "encryption" : "decryption";
        QTest::addRow("%s, read error in the first block", job) << encrypt << 10 << false << -1 << readError;
        QTest::addRow("%s, read error mid-file", job) << encrypt << 20000 << false << -1 << readError;
        QTest::addRow("%s, input shrank", job) << encrypt << 29000 << true << -1 << readError;
        QTest::addRow("%s, write error at once", job) << encrypt << -1 << false << 0 << writeError;
        QTest::addRow("%s, write error mid-file", job) << encrypt << -1 << false << 15000 << writeError;
        // The encryption is 30030 bytes long, the decryption 29996.
        QTest::addRow("%s, disk full at the last byte", job)
            << encrypt << -1 << false << (encrypt ? 30029 : 29995) << writeError;
    }
}

void TestFileSafety::streamFailures()
{
    QFETCH(bool, encrypt);
    QFETCH(int, readLimit);
    QFETCH(bool, readEndsEarly);
    QFETCH(int, writeLimit);
    QFETCH(QString, message);

    const JobSettings s = settings(codec_, false, 3000);
    QByteArray input = testkeys::randomBytes(30000 - 4, 5);
    if (!encrypt) {
        QBuffer in, out;
        in.setData(input);
        in.open(QIODevice::ReadOnly);
        out.open(QIODevice::WriteOnly);
        QCOMPARE(encryptStream(in, input.size(), QString(), out, s).status, JobStatus::Done);
        input = out.data();
    }
    FailDevice in(input);
    if (readLimit >= 0)
        in.failReadsAfter(readLimit, readEndsEarly ? FailDevice::ReadEnd::EndOfFile : FailDevice::ReadEnd::Error);
    FailDevice out;
    if (writeLimit >= 0)
        out.failWritesAfter(writeLimit);

    const JobResult result = encrypt ? encryptStream(in, input.size(), QString(), out, s)
                                     : decryptStream(
                                           in, input.size(), [&out](const QString &) { return &out; }, s);
    QCOMPARE(jobMessage(result.status, encrypt ? Direction::Encrypt : Direction::Decrypt), message);
}

void TestFileSafety::overlappedLoopEndsAsInTurn_data()
{
    QTest::addColumn<int>("readLimit");  // -1: every read succeeds
    QTest::addColumn<int>("writeLimit"); // -1: every write succeeds
    QTest::addColumn<int>("abortAt");    // the percent from which the abort flag is set; -1: never

    // Ten chunks of 300 bytes: nothing, the first chunk, mid-chunk, a chunk boundary, the last byte.
    const int limits[] = {-1, 0, 450, 900, 2999};
    for (const int readLimit : limits)
        for (const int writeLimit : limits)
            for (const int abortAt : {-1, 0, 50})
                QTest::addRow("read %d, write %d, abort %d", readLimit, writeLimit, abortAt)
                    << readLimit << writeLimit << abortAt;
}

// The transform on one thread runs beside the input and output of the chunks around it; the job must still
// end as the chunks one after another end it: the same status, bytes written and progress sent.
void TestFileSafety::overlappedLoopEndsAsInTurn()
{
    QFETCH(int, readLimit);
    QFETCH(int, writeLimit);
    QFETCH(int, abortAt);

    const QByteArray input = testkeys::randomBytes(3000, 7);
    struct Outcome
    {
        JobStatus status;
        QByteArray written;
        QList<int> sent;
    };
    const auto run = [&](detail::Transform kind) {
        FailDevice in(input), out;
        if (readLimit >= 0)
            in.failReadsAfter(readLimit);
        if (writeLimit >= 0)
            out.failWritesAfter(writeLimit);
        std::atomic<bool> abort{false};
        JobSettings s = settings(codec_, true, 300);
        s.abort = &abort;
        QList<int> sent;
        s.progress = [&](int percent) {
            sent << percent;
            if (abortAt >= 0 && percent >= abortAt)
                abort = true;
        };
        // Each byte depends on every byte before it, as with chaining.
        std::uint8_t carry = 0;
        detail::ChunkLoop loop(s, input.size());
        const JobStatus status = loop.run(
            in, out, input.size(),
            [&carry](std::uint8_t *bytes, std::size_t count) {
                for (std::size_t i = 0; i < count; ++i) {
                    carry = static_cast<std::uint8_t>(carry * 31 + bytes[i] + 1);
                    bytes[i] ^= carry;
                }
            },
            kind);
        return Outcome{status, out.written(), sent};
    };
    const Outcome inTurn = run(detail::Transform::Spread);
    const Outcome overlapped = run(detail::Transform::OneThread);
    QCOMPARE(overlapped.status, inTurn.status);
    QCOMPARE(overlapped.written, inTurn.written);
    QCOMPARE(overlapped.sent, inTurn.sent);
    if (readLimit < 0 && writeLimit < 0 && abortAt < 0) {
        QCOMPARE(inTurn.status, JobStatus::Done);
        QCOMPARE(inTurn.written.size(), input.size());
    }
}

void TestFileSafety::outputNameTakenByFolder()
{
    QVERIFY(writeFile(path("a.txt"), "content"));
    QVERIFY(QDir().mkdir(path("a.kerun")));
    const auto before = snapshot(folder_.path());
    const JobResult result = encryptFile(path("a.txt"), settings(codec_, true));
    QCOMPARE(result.status, JobStatus::OutputIsDirectory);
    QCOMPARE(jobMessage(result.status, Direction::Encrypt, result.outputPath),
             QStringLiteral("Это папка, а не файл: ") + path("a.kerun"));
    QCOMPARE(snapshot(folder_.path()), before);
    QVERIFY(QFileInfo(path("a.kerun")).isDir());
}

void TestFileSafety::readOnlyFolder()
{
    QVERIFY(writeFile(path("a.txt"), "content"));
    QFile::setPermissions(folder_.path(), QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    bool immutable = false;
    if (QFileInfo(folder_.path()).isWritable() || writeFile(path("probe"), "x")) {
        // Permission bits do not stop root; the immutable attribute does, where the file system has it.
        QFile::remove(path("probe"));
        immutable = QProcess::execute(QStringLiteral("chattr"), {QStringLiteral("+i"), folder_.path()}) == 0;
        if (!immutable || writeFile(path("probe"), "x")) {
            QFile::remove(path("probe"));
            QFile::setPermissions(folder_.path(),
                                  QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
            QSKIP("no way to make a folder read-only here");
        }
    }
    const QStringList before = entries(folder_.path());
    const JobStatus status = encryptFile(path("a.txt"), settings(codec_, true)).status;
    const QStringList after = entries(folder_.path());
    if (immutable)
        QProcess::execute(QStringLiteral("chattr"), {QStringLiteral("-i"), folder_.path()});
    QFile::setPermissions(folder_.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    QCOMPARE(jobMessage(status, Direction::Encrypt), QStringLiteral("Ошибка записи!"));
    QCOMPARE(after, before);
}

void TestFileSafety::writeFailsMidJob()
{
    // A file size limit makes the kernel refuse writes past it, as a full disk would.
    const QByteArray content = testkeys::randomBytes(200000, 6);
    QVERIFY(writeFile(path("big.bin"), content));
    QVERIFY(writeFile(path("big.kerun"), "previous encryption"));
    const auto before = snapshot(folder_.path());
    JobStatus status;
    {
        FileSizeLimit limit(150000);
        if (!limit.active())
            QSKIP("cannot lower the file size limit");
        status = encryptFile(path("big.bin"), settings(codec_, true)).status;
    }
    QCOMPARE(status, JobStatus::WriteError);
    QCOMPARE(snapshot(folder_.path()), before);

    QCOMPARE(encryptFile(path("big.bin"), settings(codec_, true)).status, JobStatus::Done);
    QVERIFY(QFile::remove(path("big.bin")));
    const auto encrypted = snapshot(folder_.path());
    {
        FileSizeLimit limit(100000);
        status = decryptFile(path("big.kerun"), settings(codec_, true)).status;
    }
    QCOMPARE(status, JobStatus::WriteError);
    QCOMPARE(snapshot(folder_.path()), encrypted);
}

void TestFileSafety::missingInputOrKey()
{
    QCOMPARE(encryptFile(path("absent.txt"), settings(codec_, true)).status, JobStatus::ReadError);
    QCOMPARE(decryptFile(path("absent.kerun"), settings(codec_, true)).status, JobStatus::ReadError);
    QCOMPARE(encryptFile(folder_.path(), settings(codec_, true)).status, JobStatus::ReadError);
    QVERIFY(entries(folder_.path()).isEmpty());
    QVERIFY(!QFile::exists(encryptedPath(folder_.path())));

    QVERIFY(writeFile(path("a.txt"), "content"));
    QCOMPARE(encryptFile(path("a.txt"), settings(nullptr, true)).status, JobStatus::NoKey);
    QCOMPARE(entries(folder_.path()), QStringList{"a.txt"});
}

QTEST_GUILESS_MAIN(TestFileSafety)
#include "tst_filesafety.moc"
