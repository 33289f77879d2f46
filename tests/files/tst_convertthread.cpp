// The worker in its own thread, driven the way the main window drives it: prepare(), then a queued
// signal; answers come back as queued signals.
#include "files/convertthread.h"
#include "files/fileformat.h"
#include "jobfixture.h"
#include "testkeys.h"
#include "workerrig.h"

#include <QSignalSpy>
#include <QThread>
#include <QtTest>

using namespace jobfixture;

namespace {

std::array<bool, 240> bitsFromSeed(std::uint64_t seed)
{
    const tireon::files::ByteBlock bytes = vectorFromSeed(seed);
    std::array<bool, 240> bits{};
    for (std::size_t i = 0; i < bits.size(); ++i)
        bits[i] = (bytes[i / 8] >> (7 - i % 8)) & 1u;
    return bits;
}

} // namespace

class TestConvertThread : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void encryptAndDecryptThroughSignals_data();
    void encryptAndDecryptThroughSignals();
    void abortEndsWithOneExit();
    void jobWithoutPreparedKeyIsRefused();

private:
    QString path(const QString &name) const { return dir_->path() + QLatin1Char('/') + name; }
    // Waits for the one file_exit of a job and returns its text.
    QString waitForExit();

    std::unique_ptr<QTemporaryDir> dir_;
    std::unique_ptr<tireon::testing::WorkerRig> rig_;
    ConvertThread *worker_ = nullptr;
    tireon::testing::Starter *starter_ = nullptr;
    QSignalSpy *progress_ = nullptr;
    QSignalSpy *exits_ = nullptr;
};

void TestConvertThread::init()
{
    dir_ = std::make_unique<QTemporaryDir>();
    rig_ = std::make_unique<tireon::testing::WorkerRig>();
    worker_ = &rig_->worker;
    starter_ = &rig_->starter;
    progress_ = &rig_->progress;
    exits_ = &rig_->exits;
}

void TestConvertThread::cleanup()
{
    rig_->thread.quit();
    QVERIFY(rig_->thread.wait(20000));
    rig_.reset();
}

QString TestConvertThread::waitForExit()
{
    [&] { QTRY_COMPARE_WITH_TIMEOUT(exits_->count(), 1, 20000); }();
    // No second file_exit trails the first.
    QTest::qWait(50);
    if (exits_->count() != 1)
        return QStringLiteral("%1 exits").arg(exits_->count());
    return exits_->takeFirst().at(0).toString();
}

void TestConvertThread::encryptAndDecryptThroughSignals_data()
{
    QTest::addColumn<bool>("chaining");
    QTest::newRow("chaining on") << true;
    QTest::newRow("chaining off") << false;
}

void TestConvertThread::encryptAndDecryptThroughSignals()
{
    QFETCH(bool, chaining);
    const QByteArray content = testkeys::randomBytes(60000, 21);
    QVERIFY(writeFile(path("photo.jpeg"), content));
    worker_->setChunkBytes(600);
    const auto key = testkeys::startupKey();

    worker_->prepare(key, chaining, bitsFromSeed(3));
    emit starter_->file_shifr(path("photo.jpeg"));
    QCOMPARE(waitForExit(), QStringLiteral("Шифрование завершено!"));

    QList<int> percents;
    for (const QList<QVariant> &call : *progress_) {
        QCOMPARE(call.at(1).toString(), QStringLiteral("Шифрование файла..."));
        percents << call.at(0).toInt();
    }
    QCOMPARE(percents.last(), 100);
    for (int i = 1; i < percents.size(); ++i)
        QVERIFY(percents[i] > percents[i - 1]);
    QVERIFY(percents.size() > 50);

    const QByteArray encrypted = readFile(path("photo.kerun"));
    if (chaining) {
        const auto last = worker_->lastChainRegister();
        const std::array<bool, 240> lastBlock = [&] {
            std::array<bool, 240> bits{};
            for (std::size_t i = 0; i < bits.size(); ++i)
                bits[i] = (static_cast<quint8>(encrypted[encrypted.size() - 30 + int(i / 8)]) >> (7 - i % 8)) & 1u;
            return bits;
        }();
        QVERIFY(last == lastBlock);
    }

    progress_->clear();
    QVERIFY(QFile::remove(path("photo.jpeg")));
    worker_->prepare(key, chaining, bitsFromSeed(77));
    emit starter_->file_rasshifr(path("photo.kerun"));
    QCOMPARE(waitForExit(), QStringLiteral("Расшифрование завершено!"));
    QCOMPARE(readFile(path("photo.jpeg")), content);
    QVERIFY(!progress_->isEmpty());
    QCOMPARE(progress_->last().at(1).toString(), QStringLiteral("Расшифрование файла..."));
}

void TestConvertThread::abortEndsWithOneExit()
{
    QVERIFY(writeFile(path("big.bin"), testkeys::randomBytes(6000000, 22)));
    worker_->setChunkBytes(30);
    worker_->prepare(testkeys::startupKey(), true, bitsFromSeed(4));
    emit starter_->file_shifr(path("big.bin"));
    QTRY_VERIFY_WITH_TIMEOUT(!progress_->isEmpty(), 20000);
    worker_->abortRequested = true;
    worker_->abortRequested = true; // a second click while the abort is pending
    QCOMPARE(waitForExit(), QStringLiteral("Прервано!"));
    QVERIFY(progress_->last().at(0).toInt() < 100);
    QCOMPARE(entries(dir_->path()), QStringList{"big.bin"});
}

void TestConvertThread::jobWithoutPreparedKeyIsRefused()
{
    QVERIFY(writeFile(path("a.txt"), "abc"));
    emit starter_->file_shifr(path("a.txt"));
    QCOMPARE(waitForExit(), QStringLiteral("Ключ не задан!"));

    // A prepared snapshot serves one job only.
    worker_->prepare(testkeys::startupKey(), false, {});
    emit starter_->file_shifr(path("a.txt"));
    QCOMPARE(waitForExit(), QStringLiteral("Шифрование завершено!"));
    emit starter_->file_rasshifr(path("a.kerun"));
    QCOMPARE(waitForExit(), QStringLiteral("Ключ не задан!"));
    QCOMPARE(entries(dir_->path()), (QStringList{"a.kerun", "a.txt"}));
}

QTEST_GUILESS_MAIN(TestConvertThread)
#include "tst_convertthread.moc"
