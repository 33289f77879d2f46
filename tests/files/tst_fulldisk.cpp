// File jobs on a file system that runs out of space: a small tmpfs of its own, mounted by fulldisk.sh,
// holds the input and the output. A job that meets the full disk reports a write error, leaves the folder
// as it was and gives all the space back; once space is freed the same job succeeds.
#include "app/mainwindow.h"
#include "faultfixture.h"
#include "scripteddialogs.h"
#include "testkeys.h"
#include "ui_mainwindow.h"

#include <QProgressBar>
#include <QtTest>

#include <sys/statvfs.h>

using namespace tireon::files;
using namespace jobfixture;
using namespace faultfixture;

struct MainWindowProbe
{
    static Ui_MainWindow &ui(MainWindow &w) { return *w.ui; }
    static QProgressBar *progressBar(MainWindow &w) { return w.fileProgressBar.get(); }
};

namespace {

qint64 freeBytes(const QString &dir)
{
    struct statvfs info
    {
    };
    if (statvfs(QFile::encodeName(dir).constData(), &info) != 0)
        return -1;
    return static_cast<qint64>(info.f_bavail) * static_cast<qint64>(info.f_frsize);
}

// Writes `file` until no more than `leave` bytes are free (0: until the file system refuses).
bool fillUpTo(const QString &file, qint64 leave)
{
    QFile filler(file);
    if (!filler.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return false;
    const QByteArray block(65536, '\xa5');
    const QString dir = QFileInfo(file).path();
    for (;;) {
        const qint64 room = freeBytes(dir) - leave;
        if (room <= 0)
            return true;
        if (filler.write(block.constData(), std::min<qint64>(room, block.size())) <= 0)
            return leave == 0;
    }
}

} // namespace

class TestFullDisk : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void jobMeetsFullDisk_data();
    void jobMeetsFullDisk();
    void filePageMeetsFullDisk();

private:
    QString path(const QString &name) const { return folder_ + QLatin1Char('/') + name; }

    QString root_;   // the small file system
    QString folder_; // the jobs' folder on it
    QString filler_; // beside the folder, so the folder's contents stay the job's own
    std::shared_ptr<const BlockCodec> codec_ = testkeys::startupCodec();
};

void TestFullDisk::initTestCase()
{
    root_ = qEnvironmentVariable("TIREON_FULLDISK_DIR");
    if (root_.isEmpty()) {
        const QString why = qEnvironmentVariable("TIREON_FULLDISK_SKIP");
        QSKIP(qPrintable(why.isEmpty() ? QStringLiteral("not run through fulldisk.sh: no small file system") : why));
    }
    const qint64 total = freeBytes(root_);
    QVERIFY2(total > 0 && total <= 4 * 1024 * 1024, "TIREON_FULLDISK_DIR is not a small file system of its own");
}

void TestFullDisk::init()
{
    folder_ = root_ + QStringLiteral("/jobs");
    filler_ = root_ + QStringLiteral("/filler");
    QVERIFY(QDir().mkpath(folder_));
}

void TestFullDisk::cleanup()
{
    QFile::remove(filler_);
    QDir(folder_).removeRecursively();
}

void TestFullDisk::jobMeetsFullDisk_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("encrypt");
    QTest::addColumn<bool>("chaining");
    QTest::addColumn<bool>("targetExists");
    QTest::addColumn<qint64>("leaveFree"); // 0: full before the job starts

    for (const bool encrypt : {true, false}) {
        const char *job = encrypt ? "encryption" : "decryption";
        QTest::addRow("%s, fills up mid-job", job) << "photo.bin" << encrypt << true << false << qint64(96 * 1024);
        QTest::addRow("%s, fills up mid-job, target exists", job)
            << "photo.bin" << encrypt << false << true << qint64(160 * 1024);
        QTest::addRow("%s, full at the start", job) << "photo.bin" << encrypt << true << true << qint64(0);
        QTest::addRow("%s, one page left", job) << "photo.bin" << encrypt << false << false << qint64(4096);
        QTest::addRow("%s, kerun onto itself, fills up mid-job", job)
            << "x.kerun" << encrypt << true << true << qint64(128 * 1024);
    }
}

void TestFullDisk::jobMeetsFullDisk()
{
    QFETCH(QString, name);
    QFETCH(bool, encrypt);
    QFETCH(bool, chaining);
    QFETCH(bool, targetExists);
    QFETCH(qint64, leaveFree);

    // Two chunks and a bit, so a mid-job failure falls inside the chunk loop.
    const QByteArray original = testkeys::randomBytes(250000, 51);
    const QString plainPath = path(name);
    const QString encrypted = encryptedPath(plainPath);
    QVERIFY(writeFile(plainPath, original));
    if (!encrypt) {
        QCOMPARE(encryptFile(plainPath, settings(codec_, chaining)).status, JobStatus::Done);
        if (encrypted != plainPath && !QFile::remove(plainPath))
            QFAIL("cannot remove the plain file");
    }
    const QString input = encrypt ? plainPath : encrypted;
    const QString target = encrypt ? encrypted : plainPath;
    if (targetExists && target != input)
        QVERIFY(writeFile(target, "the file already under the target name"));
    const Snapshot before = snapshot(folder_);
    const qint64 freeBefore = freeBytes(root_);

    QVERIFY(fillUpTo(filler_, leaveFree));
    const qint64 freeFilled = freeBytes(root_);
    QVERIFY(freeFilled <= leaveFree);
    const JobResult failed =
        encrypt ? encryptFile(input, settings(codec_, chaining)) : decryptFile(input, settings(codec_, chaining));
    QCOMPARE(failed.status, JobStatus::WriteError);
    QCOMPARE(jobMessage(failed.status, encrypt ? Direction::Encrypt : Direction::Decrypt),
             QStringLiteral("Ошибка записи!"));
    QCOMPARE(snapshot(folder_), before);
    QCOMPARE(freeBytes(root_), freeFilled);

    QVERIFY(QFile::remove(filler_));
    QCOMPARE(freeBytes(root_), freeBefore);
    const JobResult done =
        encrypt ? encryptFile(input, settings(codec_, chaining)) : decryptFile(input, settings(codec_, chaining));
    QCOMPARE(done.status, JobStatus::Done);
    const QByteArray result = readFile(target);
    QCOMPARE(encrypt ? decryptInMemory(result, settings(codec_, chaining)) : result, original);
    QStringList names{QFileInfo(target).fileName()};
    if (input != target)
        names << QFileInfo(input).fileName();
    names.sort();
    QCOMPARE(entries(folder_), names);
}

// The page shows the write error, gives its controls back, and the next job on the freed disk succeeds.
void TestFullDisk::filePageMeetsFullDisk()
{
    QStringList answers;
    QList<DialogCall> calls;
    QList<bool> replace; // scan.kerun is there already: the user lets the jobs replace it
    MainWindow window;
    window.setFileDialogs(std::make_unique<ScriptedDialogs>(&answers, &calls, &replace));
    Ui_MainWindow &ui = MainWindowProbe::ui(window);
    ui.checkBox_2->click(); // the file page
    ui.radioButton_3->setChecked(true);
    const QList<QWidget *> lockOut{ui.pushButton_8, ui.label_5, ui.checkBox_2,    ui.plainTextEdit_2,
                                   ui.groupBox_3,   ui.toolBox, ui.radioButton_3, ui.radioButton_4};

    const QByteArray original = testkeys::randomBytes(300000, 52);
    QVERIFY(writeFile(path("scan.tif"), original));
    QVERIFY(writeFile(path("scan.kerun"), "an older encryption"));
    const Snapshot before = snapshot(folder_);
    QVERIFY(fillUpTo(filler_, 128 * 1024));
    const qint64 freeFilled = freeBytes(root_);

    answers << path("scan.tif");
    replace << true;
    QTest::mouseClick(ui.pushButton, Qt::LeftButton);
    QTRY_COMPARE_WITH_TIMEOUT(ui.lineEdit_4->text(), QStringLiteral("Ошибка записи!"), 20000);
    QCOMPARE(ui.pushButton->text(), QStringLiteral("Открыть файл"));
    QVERIFY(ui.pushButton->isEnabled());
    QCOMPARE(MainWindowProbe::progressBar(window)->value(), 0);
    for (QWidget *w : lockOut)
        QVERIFY2(w->isEnabled(), qPrintable(w->objectName()));
    QCOMPARE(snapshot(folder_), before);
    QCOMPARE(freeBytes(root_), freeFilled);

    QVERIFY(QFile::remove(filler_));
    answers << path("scan.tif");
    replace << true;
    QTest::mouseClick(ui.pushButton, Qt::LeftButton);
    QTRY_COMPARE_WITH_TIMEOUT(ui.lineEdit_4->text(), QStringLiteral("Шифрование завершено!"), 20000);
    QVERIFY(QFile::remove(path("scan.tif")));

    ui.radioButton_4->setChecked(true);
    answers << path("scan.kerun");
    QTest::mouseClick(ui.pushButton, Qt::LeftButton);
    QTRY_COMPARE_WITH_TIMEOUT(ui.lineEdit_4->text(), QStringLiteral("Расшифрование завершено!"), 20000);
    QCOMPARE(readFile(path("scan.tif")), original);
    QCOMPARE(entries(folder_), (QStringList{"scan.kerun", "scan.tif"}));
}

QTEST_MAIN(TestFullDisk)
#include "tst_fulldisk.moc"
