// Closing the main window in the middle of a real file job: the window goes away at once, the job stops
// at its next chunk and leaves the folder as it was, and the process can open a new window that works.
#include "app/mainwindow.h"
#include "files/convertthread.h"
#include "jobfixture.h"
#include "scripteddialogs.h"
#include "testkeys.h"
#include "ui_mainwindow.h"

#include <QCryptographicHash>
#include <QElapsedTimer>
#include <QProgressBar>
#include <QtTest>

using namespace jobfixture;

struct MainWindowProbe
{
    static Ui_MainWindow &ui(MainWindow &w) { return *w.ui; }
    static ConvertThread *worker(MainWindow &w) { return w.worker.get(); }
    static QProgressBar *progressBar(MainWindow &w) { return w.fileProgressBar.get(); }
};

using Probe = MainWindowProbe;

namespace {

// Collects the warnings Qt prints while it lives (a torn-down window must print none).
class WarningLog
{
public:
    WarningLog()
    {
        active_ = this;
        previous_ = qInstallMessageHandler(&WarningLog::handle);
    }
    ~WarningLog()
    {
        qInstallMessageHandler(previous_);
        active_ = nullptr;
    }
    WarningLog(const WarningLog &) = delete;
    WarningLog &operator=(const WarningLog &) = delete;

    QStringList messages() const
    {
        QMutexLocker lock(&mutex_);
        return messages_;
    }

private:
    static void handle(QtMsgType type, const QMessageLogContext &context, const QString &message)
    {
        if (type != QtDebugMsg && type != QtInfoMsg) {
            QMutexLocker lock(&active_->mutex_);
            active_->messages_ << message;
        }
        active_->previous_(type, context, message);
    }

    static inline WarningLog *active_ = nullptr;
    QtMessageHandler previous_ = nullptr;
    mutable QMutex mutex_;
    QStringList messages_;
};

} // namespace

class TestWindowClose : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void closeDuringJob_data();
    void closeDuringJob();

private:
    QString path(const QString &name) const { return dir_->path() + QLatin1Char('/') + name; }
    std::unique_ptr<MainWindow> newWindow();
    // Starts a job through the page's button; the dialog answers with `file`.
    void start(MainWindow &window, bool encrypt, const QString &file);

    std::unique_ptr<QTemporaryDir> dir_;
    QStringList answers_;
    QList<DialogCall> calls_;
};

void TestWindowClose::init()
{
    dir_ = std::make_unique<QTemporaryDir>();
    QVERIFY(dir_->isValid());
    answers_.clear();
    calls_.clear();
}

void TestWindowClose::cleanup()
{
    dir_.reset();
}

std::unique_ptr<MainWindow> TestWindowClose::newWindow()
{
    auto window = std::make_unique<MainWindow>();
    window->setFileDialogs(std::make_unique<ScriptedDialogs>(&answers_, &calls_));
    Probe::ui(*window).checkBox_2->click(); // the file page
    return window;
}

void TestWindowClose::start(MainWindow &window, bool encrypt, const QString &file)
{
    Ui_MainWindow &ui = Probe::ui(window);
    (encrypt ? ui.radioButton_3 : ui.radioButton_4)->setChecked(true);
    answers_ << file;
    QTest::mouseClick(ui.pushButton, Qt::LeftButton);
}

void TestWindowClose::closeDuringJob_data()
{
    QTest::addColumn<bool>("encrypt");
    QTest::addColumn<bool>("closeFirst"); // closed as the user closes it, then destroyed as main() ends
    QTest::addColumn<bool>("running");    // else destroyed right after the click, the job maybe not begun

    QTest::newRow("encryption, closed then destroyed") << true << true << true;
    QTest::newRow("encryption, destroyed") << true << false << true;
    QTest::newRow("encryption, destroyed right after the click") << true << false << false;
    QTest::newRow("decryption, closed then destroyed") << false << true << true;
    QTest::newRow("decryption, destroyed") << false << false << true;
    QTest::newRow("decryption, destroyed right after the click") << false << false << false;
}

void TestWindowClose::closeDuringJob()
{
    QFETCH(bool, encrypt);
    QFETCH(bool, closeFirst);
    QFETCH(bool, running);

    const QByteArray original = testkeys::randomBytes(3000000, 61);
    QVERIFY(writeFile(path("movie.mkv"), original));
    auto window = newWindow();
    Ui_MainWindow &ui = Probe::ui(*window);
    if (!encrypt) {
        // Encrypted by this window, with its key.
        start(*window, true, path("movie.mkv"));
        QTRY_COMPARE_WITH_TIMEOUT(ui.lineEdit_4->text(), QStringLiteral("Шифрование завершено!"), 20000);
        QVERIFY(QFile::remove(path("movie.mkv")));
    }
    const QString input = path(encrypt ? "movie.mkv" : "movie.kerun");
    const QByteArray inputHash = QCryptographicHash::hash(readFile(input), QCryptographicHash::Sha256);
    const QStringList before = entries(dir_->path());

    // 30-byte chunks make the job take far longer than the test waits for it.
    Probe::worker(*window)->setChunkBytes(30);
    if (closeFirst)
        window->show();
    start(*window, encrypt, input);
    QCOMPARE(ui.pushButton->text(), QStringLiteral("Прервать"));
    if (running)
        QTRY_VERIFY_WITH_TIMEOUT(Probe::progressBar(*window)->value() > 0, 20000);

    {
        WarningLog warnings;
        QElapsedTimer timer;
        timer.start();
        if (closeFirst)
            QVERIFY(window->close());
        window.reset();
        QVERIFY2(timer.elapsed() < 2000, qPrintable(QStringLiteral("closing took %1 ms").arg(timer.elapsed())));
        // Whatever the worker had queued for the window is dropped with it.
        QTest::qWait(100);
        QVERIFY2(warnings.messages().isEmpty(), qPrintable(warnings.messages().join(QStringLiteral("; "))));
    }

    QCOMPARE(entries(dir_->path()), before);
    QCOMPARE(QCryptographicHash::hash(readFile(input), QCryptographicHash::Sha256), inputHash);

    // A new window in the same process runs a job to its end and back.
    auto next = newWindow();
    Ui_MainWindow &nextUi = Probe::ui(*next);
    QVERIFY(writeFile(path("note.txt"), "after the window was closed"));
    start(*next, true, path("note.txt"));
    QTRY_COMPARE_WITH_TIMEOUT(nextUi.lineEdit_4->text(), QStringLiteral("Шифрование завершено!"), 20000);
    QVERIFY(QFile::remove(path("note.txt")));
    start(*next, false, path("note.kerun"));
    QTRY_COMPARE_WITH_TIMEOUT(nextUi.lineEdit_4->text(), QStringLiteral("Расшифрование завершено!"), 20000);
    QCOMPARE(readFile(path("note.txt")), QByteArray("after the window was closed"));
}

QTEST_MAIN(TestWindowClose)
#include "tst_windowclose.moc"
