// File jobs meeting the world while they run: an abort after any chunk, an input that shrinks or vanishes
// under the job, and an input that is its own output. Whatever happens, the folder holds either the whole
// right result or exactly what it held before.
#include "files/convertthread.h"
#include "files/filejob.h"
#include "jobfixture.h"
#include "testkeys.h"

#include <QBuffer>
#include <QSignalSpy>
#include <QThread>
#include <QtTest>

#include <csignal>
#include <sys/resource.h>

using namespace tireon::files;
using namespace jobfixture;

namespace {

using Snapshot = QMap<QString, QByteArray>;

Snapshot snapshot(const QString &dir)
{
    Snapshot files;
    for (const QString &name : entries(dir))
        files.insert(name, readFile(dir + QLatin1Char('/') + name));
    return files;
}

// The plain bytes of an encrypted file, decrypted in memory so the folder is not touched.
QByteArray decryptInMemory(const QByteArray &encrypted, const JobSettings &s, JobStatus *status = nullptr)
{
    QBuffer in;
    in.setData(encrypted);
    in.open(QIODevice::ReadOnly);
    QBuffer out;
    out.open(QIODevice::WriteOnly);
    const JobStatus got = decryptStream(in, encrypted.size(), [&out](const QString &) { return &out; }, s).status;
    if (status)
        *status = got;
    return out.data();
}

// How far the open descriptor of `path` in this process has read: where a running job stands in its input.
qint64 readPosition(const QString &path)
{
    const QString target = QFileInfo(path).canonicalFilePath();
    const QDir fds(QStringLiteral("/proc/self/fd"));
    for (const QString &fd : fds.entryList(QDir::Files | QDir::System)) {
        if (QFile::symLinkTarget(fds.filePath(fd)) != target)
            continue;
        QFile info(QStringLiteral("/proc/self/fdinfo/") + fd);
        if (!info.open(QIODevice::ReadOnly))
            continue;
        for (const QByteArray &line : info.readAll().split('\n'))
            if (line.startsWith("pos:"))
                return line.mid(4).trimmed().toLongLong();
    }
    return -1;
}

// Makes the kernel refuse writes past a size, as a full disk would.
class FileSizeLimit
{
public:
    explicit FileSizeLimit(rlim_t bytes)
    {
        std::signal(SIGXFSZ, SIG_IGN);
        getrlimit(RLIMIT_FSIZE, &saved_);
        rlimit limit = saved_;
        limit.rlim_cur = bytes;
        active_ = setrlimit(RLIMIT_FSIZE, &limit) == 0;
    }
    ~FileSizeLimit() { setrlimit(RLIMIT_FSIZE, &saved_); }
    FileSizeLimit(const FileSizeLimit &) = delete;
    FileSizeLimit &operator=(const FileSizeLimit &) = delete;
    bool active() const { return active_; }

private:
    rlimit saved_{};
    bool active_ = false;
};

std::array<bool, 240> bitsFromSeed(std::uint64_t seed)
{
    const ByteBlock bytes = vectorFromSeed(seed);
    std::array<bool, 240> bits{};
    for (std::size_t i = 0; i < bits.size(); ++i)
        bits[i] = (bytes[i / 8] >> (7 - i % 8)) & 1u;
    return bits;
}

// Stands in for the main window on the test's thread: queued job signals out, the worker's answers in.
class Starter : public QObject
{
    Q_OBJECT
signals:
    void file_shifr(QString path);
    void file_rasshifr(QString path);
    void setProgressBar(int value, QString text);
    void file_exit(QString message);
};

// The worker in its own thread, wired as the window wires it.
struct WorkerRig
{
    WorkerRig()
    {
        worker.moveToThread(&thread);
        QObject::connect(&starter, &Starter::file_shifr, &worker, &ConvertThread::file_shifr);
        QObject::connect(&starter, &Starter::file_rasshifr, &worker, &ConvertThread::file_rasshifr);
        QObject::connect(&worker, &ConvertThread::setProgressBar, &starter, &Starter::setProgressBar);
        QObject::connect(&worker, &ConvertThread::file_exit, &starter, &Starter::file_exit);
        thread.start();
    }
    ~WorkerRig()
    {
        worker.abortRequested = true;
        thread.quit();
        thread.wait();
    }
    WorkerRig(const WorkerRig &) = delete;
    WorkerRig &operator=(const WorkerRig &) = delete;

    void start(bool encrypt, const QString &path)
    {
        if (encrypt)
            emit starter.file_shifr(path);
        else
            emit starter.file_rasshifr(path);
    }

    QThread thread;
    ConvertThread worker;
    Starter starter;
    QSignalSpy progress{&starter, &Starter::setProgressBar};
    QSignalSpy exits{&starter, &Starter::file_exit};
};

} // namespace

class TestFileFaults : public QObject
{
    Q_OBJECT

private slots:
    void init();

    void abortAfterEveryChunk_data();
    void abortAfterEveryChunk();
    void workerAbortAtChunkBoundaries_data();
    void workerAbortAtChunkBoundaries();

    void inputShrinksDuringJob_data();
    void inputShrinksDuringJob();
    void inputUnlinkedDuringJob_data();
    void inputUnlinkedDuringJob();
    void inputChangesUnderWorker_data();
    void inputChangesUnderWorker();

    void outputIsItsOwnInput_data();
    void outputIsItsOwnInput();
    void ownPathKeptOnFailure_data();
    void ownPathKeptOnFailure();

private:
    QString path(const QString &name) const { return dir_->path() + QLatin1Char('/') + name; }
    // Puts `name` (and, for decryption, its encryption) into the folder with a file of its own under every
    // other name either job could write; returns the job's input.
    QString prepareFolder(const QString &name, bool encrypt, bool chaining, int size);

    std::unique_ptr<QTemporaryDir> dir_;
    std::shared_ptr<const BlockCodec> codec_ = testkeys::startupCodec();
};

void TestFileFaults::init()
{
    dir_ = std::make_unique<QTemporaryDir>();
    QVERIFY(dir_->isValid());
}

QString TestFileFaults::prepareFolder(const QString &name, bool encrypt, bool chaining, int size)
{
    const QString plainPath = path(name);
    const QString encrypted = encryptedPath(plainPath);
    const QString intermediate = pathWithoutExtension(plainPath);
    if (!writeFile(plainPath, testkeys::randomBytes(size, 11)))
        return QString();
    if (!encrypt) {
        if (encryptFile(plainPath, settings(codec_, chaining)).status != JobStatus::Done)
            return QString();
        if (encrypted != plainPath)
            writeFile(plainPath, "an older plain file under the final name");
    } else if (encrypted != plainPath) {
        writeFile(encrypted, "an older encryption");
    }
    if (intermediate != plainPath && intermediate != encrypted)
        writeFile(intermediate, "someone else's file under the intermediate name");
    writeFile(path(QStringLiteral("unrelated.dat")), "unrelated");
    return encrypt ? plainPath : encrypted;
}

void TestFileFaults::abortAfterEveryChunk_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("encrypt");
    QTest::addColumn<bool>("chaining");

    for (const bool encrypt : {true, false}) {
        const char *job = encrypt ? "encryption" : "decryption";
        QTest::addRow("%s, chaining", job) << "notes.txt" << encrypt << true;
        QTest::addRow("%s, no chaining", job) << "notes.txt" << encrypt << false;
        QTest::addRow("%s, kerun onto itself, chaining", job) << "x.kerun" << encrypt << true;
        QTest::addRow("%s, kerun onto itself, no chaining", job) << "x.kerun" << encrypt << false;
    }
}

// A job asked to stop right after chunk k, for every k from the first to the last: each leaves the
// folder as it was, and a run without abort shows how many chunks there are.
void TestFileFaults::abortAfterEveryChunk()
{
    QFETCH(QString, name);
    QFETCH(bool, encrypt);
    QFETCH(bool, chaining);

    // 300-byte chunks over about 4 KB, the last one partial.
    const QString input = prepareFolder(name, encrypt, chaining, 4000);
    QVERIFY(!input.isEmpty());
    const Snapshot before = snapshot(dir_->path());

    int chunks = 0;
    {
        QTemporaryDir scratch;
        const QString copy = scratch.path() + QStringLiteral("/") + QFileInfo(input).fileName();
        QVERIFY(QFile::copy(input, copy));
        JobSettings s = settings(codec_, chaining, 300);
        s.progress = [&chunks](int) { ++chunks; };
        QCOMPARE((encrypt ? encryptFile(copy, s) : decryptFile(copy, s)).status, JobStatus::Done);
    }
    QVERIFY2(chunks >= 10, qPrintable(QStringLiteral("only %1 chunks").arg(chunks)));

    const Direction direction = encrypt ? Direction::Encrypt : Direction::Decrypt;
    for (int k = 1; k <= chunks; ++k) {
        const QByteArray at = QStringLiteral("abort after chunk %1 of %2").arg(k).arg(chunks).toUtf8();
        std::atomic<bool> abort{false};
        int seen = 0;
        JobSettings s = settings(codec_, chaining, 300);
        s.abort = &abort;
        s.progress = [&](int) {
            if (++seen == k)
                abort = true;
        };
        const JobResult result = encrypt ? encryptFile(input, s) : decryptFile(input, s);
        QVERIFY2(jobMessage(result.status, direction) == QStringLiteral("Прервано!"), at.constData());
        QVERIFY2(seen == k, at.constData());
        QVERIFY2(snapshot(dir_->path()) == before, at.constData());
    }
}

void TestFileFaults::workerAbortAtChunkBoundaries_data()
{
    QTest::addColumn<bool>("encrypt");
    QTest::addColumn<bool>("chaining");
    QTest::addColumn<int>("abortAfter"); // a chunk number; 0 stands for the last chunk

    for (const bool encrypt : {true, false}) {
        const char *job = encrypt ? "encryption" : "decryption";
        QTest::addRow("%s, first chunk", job) << encrypt << true << 1;
        QTest::addRow("%s, second chunk", job) << encrypt << false << 2;
        QTest::addRow("%s, chunk 7", job) << encrypt << true << 7;
        QTest::addRow("%s, last chunk", job) << encrypt << true << 0;
        QTest::addRow("%s, last chunk, no chaining", job) << encrypt << false << 0;
    }
}

// The worker's abort flag set from its own thread at a chosen chunk boundary, the way a click lands
// between two chunks: one progress step per chunk done, then exactly one end message.
void TestFileFaults::workerAbortAtChunkBoundaries()
{
    QFETCH(bool, encrypt);
    QFETCH(bool, chaining);
    QFETCH(int, abortAfter);

    const QString input = prepareFolder(QStringLiteral("notes.txt"), encrypt, chaining, 6000);
    QVERIFY(!input.isEmpty());
    const Snapshot before = snapshot(dir_->path());
    // 6000 bytes in 300-byte chunks: 20 steps either way (decryption reads its first 210 bytes before
    // the loop, which leaves a partial last chunk).
    const int chunks = 20;
    const int k = abortAfter == 0 ? chunks : abortAfter;

    WorkerRig rig;
    rig.worker.setChunkBytes(300);
    std::atomic<int> steps{0};
    QObject::connect(
        &rig.worker, &ConvertThread::setProgressBar, &rig.worker,
        [&](int, QString) {
            if (++steps == k)
                rig.worker.abortRequested = true;
        },
        Qt::DirectConnection);
    rig.worker.prepare(testkeys::startupKey(), chaining, bitsFromSeed(5));
    rig.start(encrypt, input);
    QTRY_COMPARE_WITH_TIMEOUT(rig.exits.count(), 1, 20000);
    QTest::qWait(50);
    QCOMPARE(rig.exits.count(), 1);
    QCOMPARE(rig.exits.takeFirst().at(0).toString(), QStringLiteral("Прервано!"));
    QCOMPARE(rig.progress.count(), k);
    QCOMPARE(snapshot(dir_->path()), before);

    // The owner clears the flag after the end message; the next job runs to its end.
    rig.worker.abortRequested = false;
    steps = -1000;
    rig.progress.clear();
    rig.worker.prepare(testkeys::startupKey(), chaining, bitsFromSeed(5));
    rig.start(encrypt, input);
    QTRY_COMPARE_WITH_TIMEOUT(rig.exits.count(), 1, 20000);
    QCOMPARE(rig.exits.takeFirst().at(0).toString(),
             encrypt ? QStringLiteral("Шифрование завершено!") : QStringLiteral("Расшифрование завершено!"));
    QCOMPARE(rig.progress.count(), chunks);
    QCOMPARE(rig.progress.last().at(0).toInt(), 100);
}

void TestFileFaults::inputShrinksDuringJob_data()
{
    QTest::addColumn<bool>("encrypt");
    QTest::addColumn<int>("atChunk");
    QTest::addColumn<int>("shrinkTo"); // bytes kept; -1: exactly what the job has read so far, -2: all but one

    for (const bool encrypt : {true, false}) {
        const char *job = encrypt ? "encryption" : "decryption";
        QTest::addRow("%s, emptied after the first chunk", job) << encrypt << 1 << 0;
        QTest::addRow("%s, cut where the job stands", job) << encrypt << 5 << -1;
        QTest::addRow("%s, cut inside the next chunk", job) << encrypt << 5 << 1650;
        QTest::addRow("%s, loses its last byte", job) << encrypt << 2 << -2;
        QTest::addRow("%s, loses its last byte before the last chunk", job) << encrypt << 12 << -2;
    }
}

// The job works on the size it saw at its start: a file cut shorter under it is a read error, with no
// output and every other file as it was.
void TestFileFaults::inputShrinksDuringJob()
{
    QFETCH(bool, encrypt);
    QFETCH(int, atChunk);
    QFETCH(int, shrinkTo);

    const QString input = prepareFolder(QStringLiteral("notes.txt"), encrypt, true, 4000);
    QVERIFY(!input.isEmpty());
    const QByteArray content = readFile(input);
    Snapshot expected = snapshot(dir_->path());

    int seen = 0;
    qint64 kept = -1;
    JobSettings s = settings(codec_, true, 300);
    s.progress = [&](int) {
        if (++seen != atChunk)
            return;
        kept = shrinkTo == -1 ? readPosition(input) : shrinkTo == -2 ? content.size() - 1 : shrinkTo;
        if (kept < 0 || !QFile::resize(input, kept))
            kept = -1;
    };
    const JobResult result = encrypt ? encryptFile(input, s) : decryptFile(input, s);
    QVERIFY2(kept >= 0, "the input was not cut");
    QVERIFY(kept < content.size());
    QCOMPARE(jobMessage(result.status, encrypt ? Direction::Encrypt : Direction::Decrypt),
             QStringLiteral("Ошибка чтения!"));
    expected[QFileInfo(input).fileName()] = content.left(static_cast<int>(kept));
    QCOMPARE(snapshot(dir_->path()), expected);
}

void TestFileFaults::inputUnlinkedDuringJob_data()
{
    QTest::addColumn<bool>("encrypt");
    QTest::addColumn<bool>("chaining");
    QTest::addColumn<int>("atChunk");

    for (const bool encrypt : {true, false}) {
        const char *job = encrypt ? "encryption" : "decryption";
        QTest::addRow("%s, after the first chunk", job) << encrypt << true << 1;
        QTest::addRow("%s, mid-file, no chaining", job) << encrypt << false << 7;
    }
}

// A removed name does not take the data away from the descriptor the job already holds: the job reads
// all of it and ends with the right output; only the input's name is gone.
void TestFileFaults::inputUnlinkedDuringJob()
{
    QFETCH(bool, encrypt);
    QFETCH(bool, chaining);
    QFETCH(int, atChunk);

    const QString input = prepareFolder(QStringLiteral("notes.txt"), encrypt, chaining, 4000);
    QVERIFY(!input.isEmpty());
    const QByteArray original = testkeys::randomBytes(4000, 11);
    const QString output = encrypt ? encryptedPath(input) : path(QStringLiteral("notes.txt"));
    Snapshot expected = snapshot(dir_->path());
    expected.remove(QFileInfo(input).fileName());

    int seen = 0;
    bool removed = false;
    JobSettings s = settings(codec_, chaining, 300);
    s.progress = [&](int) {
        if (++seen == atChunk)
            removed = QFile::remove(input);
    };
    const JobResult result = encrypt ? encryptFile(input, s) : decryptFile(input, s);
    QVERIFY(removed);
    QCOMPARE(result.status, JobStatus::Done);

    const QByteArray written = readFile(output);
    QCOMPARE(encrypt ? decryptInMemory(written, settings(codec_, chaining)) : written, original);
    expected[QFileInfo(output).fileName()] = written;
    QCOMPARE(snapshot(dir_->path()), expected);
}

void TestFileFaults::inputChangesUnderWorker_data()
{
    QTest::addColumn<bool>("encrypt");
    QTest::addColumn<bool>("unlink"); // else cut to nothing

    QTest::newRow("encryption, input emptied") << true << false;
    QTest::newRow("decryption, input emptied") << false << false;
    QTest::newRow("encryption, input removed") << true << true;
    QTest::newRow("decryption, input removed") << false << true;
}

// The same from another thread while the worker runs, between its chunks rather than at a boundary the
// test picks.
void TestFileFaults::inputChangesUnderWorker()
{
    QFETCH(bool, encrypt);
    QFETCH(bool, unlink);

    const QByteArray original = testkeys::randomBytes(1500000, 23);
    const QString plainPath = path(QStringLiteral("big.bin"));
    const QString encrypted = path(QStringLiteral("big.kerun"));
    QVERIFY(writeFile(plainPath, original));
    const auto key = testkeys::startupKey();
    if (!encrypt) {
        QCOMPARE(encryptFile(plainPath, settings(codecFor(key), true)).status, JobStatus::Done);
        QVERIFY(QFile::remove(plainPath));
    }
    const QString input = encrypt ? plainPath : encrypted;
    const QString output = encrypt ? encrypted : plainPath;

    WorkerRig rig;
    rig.worker.setChunkBytes(30);
    rig.worker.prepare(key, true, bitsFromSeed(6));
    rig.start(encrypt, input);
    QTRY_VERIFY_WITH_TIMEOUT(!rig.progress.isEmpty(), 20000);
    QVERIFY(unlink ? QFile::remove(input) : QFile::resize(input, 0));
    QTRY_COMPARE_WITH_TIMEOUT(rig.exits.count(), 1, 20000);
    QTest::qWait(50);
    QCOMPARE(rig.exits.count(), 1);
    const QString message = rig.exits.takeFirst().at(0).toString();
    if (unlink) {
        QCOMPARE(message, encrypt ? QStringLiteral("Шифрование завершено!") : QStringLiteral("Расшифрование завершено!"));
        QCOMPARE(entries(dir_->path()), QStringList{QFileInfo(output).fileName()});
        const QByteArray written = readFile(output);
        QCOMPARE(encrypt ? decryptInMemory(written, settings(codecFor(key), true)) : written, original);
    } else {
        QCOMPARE(message, QStringLiteral("Ошибка чтения!"));
        QCOMPARE(entries(dir_->path()), QStringList{QFileInfo(input).fileName()});
        QCOMPARE(QFileInfo(input).size(), qint64(0));
    }
}

void TestFileFaults::outputIsItsOwnInput_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("encryptInPlace"); // else encrypted elsewhere and renamed onto the name
    QTest::addColumn<bool>("chaining");

    QTest::newRow("x.kerun, chaining") << "x.kerun" << true << true;
    QTest::newRow("x.kerun, no chaining") << "x.kerun" << true << false;
    QTest::newRow("notes.txt holding its own encryption") << "notes.txt" << false << true;
    QTest::newRow("name without extension holding its own encryption") << "data" << false << false;
}

// A file whose output name is its own: success replaces it by the whole result, and the way back gives
// the original bytes under the same single name.
void TestFileFaults::outputIsItsOwnInput()
{
    QFETCH(QString, name);
    QFETCH(bool, encryptInPlace);
    QFETCH(bool, chaining);

    const QString file = path(name);
    const QByteArray original = testkeys::randomBytes(5000, 31);
    QVERIFY(writeFile(file, original));
    QCOMPARE(encryptFile(file, settings(codec_, chaining, 300)).status, JobStatus::Done);
    if (!encryptInPlace) {
        QVERIFY(QFile::remove(file));
        QVERIFY(QFile::rename(encryptedPath(file), file));
    }
    QCOMPARE(entries(dir_->path()), QStringList{name});
    const QByteArray encrypted = readFile(file);
    QCOMPARE(qint64(encrypted.size()), encryptedSize(original.size(), fileExtension(name).size(), chaining));
    QCOMPARE(decryptInMemory(encrypted, settings(codec_, chaining)), original);

    QCOMPARE(decryptFile(file, settings(codec_, chaining, 300)).status, JobStatus::Done);
    QCOMPARE(entries(dir_->path()), QStringList{name});
    QCOMPARE(readFile(file), original);
}

void TestFileFaults::ownPathKeptOnFailure_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("encrypt");
    QTest::addColumn<QString>("fault");

    const QString writeError = QStringLiteral("write error");
    const QString wrongKey = QStringLiteral("wrong key");
    const QString cut = QStringLiteral("first block damaged");
    const QString odd = QStringLiteral("one byte too many");
    QTest::newRow("x.kerun encrypted, write error") << "x.kerun" << true << writeError;
    for (const QString &name : {QStringLiteral("x.kerun"), QStringLiteral("notes.txt"), QStringLiteral("data")}) {
        for (const QString &fault : {writeError, wrongKey, cut, odd})
            QTest::addRow("%s decrypted, %s", qPrintable(name), qPrintable(fault)) << name << false << fault;
    }
}

// Every way such a job can fail keeps the file byte for byte as it was (aborts: abortAfterEveryChunk).
void TestFileFaults::ownPathKeptOnFailure()
{
    QFETCH(QString, name);
    QFETCH(bool, encrypt);
    QFETCH(QString, fault);

    const QString file = path(name);
    JobSettings s = settings(codec_, true, 3000);
    testkeys::SeededRandom random(41); // the wrong key's reading of the header stays the same every run
    s.random = &random;
    QVERIFY(writeFile(file, testkeys::randomBytes(60000, 32)));
    if (!encrypt) {
        QCOMPARE(encryptFile(file, s).status, JobStatus::Done);
        if (encryptedPath(file) != file) {
            QVERIFY(QFile::remove(file));
            QVERIFY(QFile::rename(encryptedPath(file), file));
        }
        if (fault == QStringLiteral("first block damaged")) {
            QByteArray bytes = readFile(file);
            for (int i = 30; i < 60; ++i)
                bytes[i] = static_cast<char>(bytes[i] ^ 0x5a);
            QVERIFY(writeFile(file, bytes));
        }
        if (fault == QStringLiteral("one byte too many")) {
            QFile f(file);
            QVERIFY(f.open(QIODevice::Append));
            QCOMPARE(f.write("!", 1), qint64(1));
        }
    }
    const QByteArray before = readFile(file);

    JobStatus status;
    QString expected;
    if (fault == QStringLiteral("write error")) {
        FileSizeLimit limit(30000);
        QVERIFY(limit.active());
        status = (encrypt ? encryptFile(file, s) : decryptFile(file, s)).status;
        expected = QStringLiteral("Ошибка записи!");
    } else if (fault == QStringLiteral("wrong key")) {
        s.codec = codecFor(testkeys::startupKey(2));
        status = decryptFile(file, s).status;
        expected = QStringLiteral("Файл повреждён или ключ неверен!");
    } else if (fault == QStringLiteral("first block damaged")) {
        status = decryptFile(file, s).status;
        expected = QStringLiteral("Файл повреждён или ключ неверен!");
    } else {
        status = decryptFile(file, s).status;
        expected = QStringLiteral("Размер должен быть кратен 30!");
    }
    QCOMPARE(jobMessage(status, encrypt ? Direction::Encrypt : Direction::Decrypt), expected);
    QCOMPARE(entries(dir_->path()), QStringList{name});
    QCOMPARE(readFile(file), before);
}

QTEST_GUILESS_MAIN(TestFileFaults)
#include "tst_filefaults.moc"
