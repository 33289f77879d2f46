// An input that changes under a running file job: cut shorter, or its name removed, at a chunk boundary
// the test picks and from another thread while the worker runs. A job works on the size it saw at its
// start; a descriptor keeps a removed file's data.
#include "faultfixture.h"
#include "testkeys.h"

#include <QElapsedTimer>
#include <QtTest>

#include <atomic>

using namespace tireon::files;
using namespace jobfixture;
using namespace faultfixture;

namespace {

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

} // namespace

class TestInputChanges : public QObject
{
    Q_OBJECT

private slots:
    void init();

    void inputShrinksDuringJob_data();
    void inputShrinksDuringJob();
    void inputUnlinkedDuringJob_data();
    void inputUnlinkedDuringJob();
    void inputChangesUnderWorker_data();
    void inputChangesUnderWorker();

private:
    QString path(const QString &name) const { return folder_.path(name); }

    jobfixture::FreshFolder folder_;
    std::shared_ptr<const BlockCodec> codec_ = testkeys::startupCodec();
};

void TestInputChanges::init()
{
    QVERIFY(folder_.renew());
}

void TestInputChanges::inputShrinksDuringJob_data()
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
void TestInputChanges::inputShrinksDuringJob()
{
    QFETCH(bool, encrypt);
    QFETCH(int, atChunk);
    QFETCH(int, shrinkTo);

    const QString input = prepareFolder(folder_.path(), QStringLiteral("notes.txt"), encrypt, true, 4000, codec_);
    QVERIFY(!input.isEmpty());
    const QByteArray content = readFile(input);
    Snapshot expected = snapshot(folder_.path());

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
    QCOMPARE(snapshot(folder_.path()), expected);
}

void TestInputChanges::inputUnlinkedDuringJob_data()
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
void TestInputChanges::inputUnlinkedDuringJob()
{
    QFETCH(bool, encrypt);
    QFETCH(bool, chaining);
    QFETCH(int, atChunk);

    const QString input = prepareFolder(folder_.path(), QStringLiteral("notes.txt"), encrypt, chaining, 4000, codec_);
    QVERIFY(!input.isEmpty());
    const QByteArray original = testkeys::randomBytes(4000, 11);
    const QString output = encrypt ? encryptedPath(input) : path(QStringLiteral("notes.txt"));
    Snapshot expected = snapshot(folder_.path());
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
    QCOMPARE(snapshot(folder_.path()), expected);
}

void TestInputChanges::inputChangesUnderWorker_data()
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
void TestInputChanges::inputChangesUnderWorker()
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
    // The worker's first step is seen in its own thread, so the change lands about 1 % into the job and
    // not after the queued signal has made its way to this thread.
    std::atomic<bool> started{false};
    QObject::connect(
        &rig.worker, &ConvertThread::setProgressBar, &rig.worker, [&started](int, QString) { started = true; },
        Qt::DirectConnection);
    rig.worker.prepare(key, true, bitsFromSeed(6));
    rig.start(encrypt, input);
    QElapsedTimer waited;
    waited.start();
    while (!started && waited.elapsed() < 20000)
        QThread::usleep(100);
    QVERIFY(started);
    QVERIFY(unlink ? QFile::remove(input) : QFile::resize(input, 0));
    QTRY_COMPARE_WITH_TIMEOUT(rig.exits.count(), 1, 20000);
    QTest::qWait(50);
    QCOMPARE(rig.exits.count(), 1);
    const QString message = rig.exits.takeFirst().at(0).toString();
    if (unlink) {
        QCOMPARE(message,
                 encrypt ? QStringLiteral("Шифрование завершено!") : QStringLiteral("Расшифрование завершено!"));
        QCOMPARE(entries(folder_.path()), QStringList{QFileInfo(output).fileName()});
        const QByteArray written = readFile(output);
        QCOMPARE(encrypt ? decryptInMemory(written, settings(codecFor(key), true)) : written, original);
    } else {
        QCOMPARE(message, QStringLiteral("Ошибка чтения!"));
        QCOMPARE(entries(folder_.path()), QStringList{QFileInfo(input).fileName()});
        QCOMPARE(QFileInfo(input).size(), qint64(0));
    }
}

QTEST_GUILESS_MAIN(TestInputChanges)
#include "tst_inputchanges.moc"
