// The statistics page's inputs through the window: the nine predefined
// entries and the randomness test of whole files in the worker thread.
#include "app/elidedtext.h"
#include "app/mainwindow.h"
#include "criteria/balance.h"
#include "criteria/scatter.h"
#include "criteria/testpage.h"
#include "files/convertthread.h"
#include "scripteddialogs.h"
#include "ui_mainwindow.h"

#include <QLabel>
#include <QListWidget>
#include <QProgressBar>
#include <QTemporaryDir>
#include <QtTest>

// Gives the tests direct access to the window's widgets and state. The pointers it returns belong
// to the window and are valid while the window lives.
struct MainWindowProbe
{
    static Ui_MainWindow &ui(MainWindow &w) { return *w.ui; }
    static ConvertThread *worker(MainWindow &w) { return w.worker.get(); }
    static bool fileTestRunning(MainWindow &w) { return w.fileTestRunning; }
    static QProgressBar *progressBar(MainWindow &w) { return w.fileProgressBar.get(); }
    static void activate(MainWindow &w, int index) { w.on_comboBox_activated(index); }
};

using Probe = MainWindowProbe;

namespace {

// The bits of bytes as digit text, most significant bit first.
QString digitsOf(const QByteArray &bytes)
{
    // Builds the text that the two criteria judge, so a file's result can be checked against
    // theirs. The letter T, 0x54, becomes 01010100.
    QString s;
    for (char c : bytes)
        for (int k = 7; k >= 0; --k)
            s += (static_cast<unsigned char>(c) >> k) & 1 ? QLatin1Char('1') : QLatin1Char('0');
    return s;
}

} // namespace

class TestTestPage : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls init and cleanup around each row of a test as well, so every row starts with a
    // new window and no state carries over.
    void init();
    void cleanup() { window.reset(); }

    void entries_data();
    void entries();
    void randomEntriesDiffer();
    void explanationText();
    void fileTest_data();
    void fileTest();
    void emptyFile();
    void countsShownWhole();
    void abortDuringCollection();
    void cancelledDialog();
    void unreadableFile();
    void pageNamesWhatItJudges_data();
    void pageNamesWhatItJudges();
    void chaosPercentageExplained_data();
    void chaosPercentageExplained();

private:
    Ui_MainWindow &ui() { return Probe::ui(*window); }
    QString item(int i) { return ui().listWidget_2->item(i)->text(); }
    QString path(const QString &name) const { return dir.path() + QLatin1Char('/') + name; }
    // The QFile closes when it leaves this scope, so the bytes are on disk before a test is
    // started on them. A failed check here returns from the helper, not from the calling test.
    void writeFile(const QString &name, const QByteArray &bytes)
    {
        QFile f(path(name));
        QVERIFY(f.open(QIODevice::WriteOnly));
        QCOMPARE(f.write(bytes), qint64(bytes.size()));
    }
    // The answer has to be queued before the click, because the click opens the file dialog and
    // the scripted one takes its reply from answers. The file is judged in a worker thread, so
    // callers wait for the status text before reading results.
    void startTest(const QString &file)
    {
        answers << file;
        QTest::mouseClick(ui().pushButton_12, Qt::LeftButton);
    }

    QTemporaryDir dir;
    QStringList answers;
    QList<DialogCall> calls;
    // Declared last and therefore destroyed first, while the lists that its scripted dialogs point
    // to still exist.
    std::unique_ptr<MainWindow> window;
};

void TestTestPage::init()
{
    answers.clear();
    calls.clear();
    window = std::make_unique<MainWindow>();
    window->setFileDialogs(std::make_unique<ScriptedDialogs>(&answers, &calls));
}

// The text and binary entries of a size match at 32 digits per character: 22 * 32 = 704, 149 * 32
// = 4768 and 757 * 32 = 24224. The surplus is 16 in each case, for instance 960 / 4 = 240 words in
// a picture of 256 pixels.
void TestTestPage::entries_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<bool>("binary");
    QTest::addColumn<int>("sourceLength");
    QTest::addColumn<int>("judged");
    QTest::addColumn<QString>("width");
    QTest::newRow("Тест 960 ТЕКСТ UNICODE") << 0 << false << 22 << 960 << QStringLiteral("XY: 4");
    QTest::newRow("Тест 960 00000000") << 1 << true << 704 << 960 << QStringLiteral("XY: 4");
    QTest::newRow("Тест 960 RANDOM") << 2 << true << 704 << 960 << QStringLiteral("XY: 4");
    QTest::newRow("Тест 5040 ТЕКСТ UNICODE") << 3 << false << 149 << 5040 << QStringLiteral("XY: 5");
    QTest::newRow("Тест 5040 00000000") << 4 << true << 4768 << 5040 << QStringLiteral("XY: 5");
    QTest::newRow("Тест 5040 RANDOM") << 5 << true << 4768 << 5040 << QStringLiteral("XY: 5");
    QTest::newRow("Тест 24480 ТЕКСТ UNICODE") << 6 << false << 757 << 24480 << QStringLiteral("XY: 6");
    QTest::newRow("Тест 24480 00000000") << 7 << true << 24224 << 24480 << QStringLiteral("XY: 6");
    QTest::newRow("Тест 24480 RANDOM") << 8 << true << 24224 << 24480 << QStringLiteral("XY: 6");
}

// With encryption selected and chaining on, every entry is judged at exactly
// 960, 5040 or 24480 bits with the smallest surplus.
void TestTestPage::entries()
{
    QFETCH(int, index);
    QFETCH(bool, binary);
    QFETCH(int, sourceLength);
    QFETCH(int, judged);
    QFETCH(QString, width);
    // The judged lengths in the table hold for these two settings, so a changed default is caught
    // here and not as a puzzling wrong length later.
    QVERIFY(ui().radioButton->isChecked() && ui().checkBox_7->isChecked());
    Probe::activate(*window, index);
    QCOMPARE(ui().checkBox->isChecked(), binary);
    QCOMPARE(ui().plainTextEdit->binaryMode, binary);
    const QString source = ui().plainTextEdit->toPlainText();
    QCOMPARE(source.size(), sourceLength);
    // The entries come in threes of text, zeros and random digits, so a remainder of 1 picks the
    // zeros.
    if (binary && index % 3 == 1)
        QCOMPARE(source, QString(sourceLength, QLatin1Char('0')));
    if (!binary)
        QCOMPARE(source, tireon::criteria::explanationText().left(sourceLength));
    QCOMPARE(ui().label_14->text(), QStringLiteral("(%1 бит)").arg(judged));
    QCOMPARE(item(0), width);
    QCOMPARE(item(1), QStringLiteral("Лишние: 16"));
    // The counts are worked out again from the text in plainTextEdit_6, which shows that the page
    // judges that text and not the source.
    QCOMPARE(item(2), tireon::criteria::judgeBalance(ui().plainTextEdit_6->toPlainText()).zerosItem());
}

void TestTestPage::randomEntriesDiffer()
{
    Probe::activate(*window, 2);
    const QString first = ui().plainTextEdit->toPlainText();
    Probe::activate(*window, 2);
    const QString second = ui().plainTextEdit->toPlainText();
    QCOMPARE(first.size(), 704);
    QCOMPARE(second.size(), 704);
    QVERIFY(first != second);
    // About 352 ones are expected among 704 random digits, with a standard deviation of about 13.
    // The limits lie more than seven deviations away, so a failure by chance is out of the
    // question in practice.
    QVERIFY(first.count(QLatin1Char('1')) > 250 && first.count(QLatin1Char('1')) < 450);
}

void TestTestPage::explanationText()
{
    const QString text = tireon::criteria::explanationText();
    // The longest text entry takes 757 characters, so the text must not become shorter than that.
    // The final space checked below is part of the text.
    QCOMPARE(text.size(), 1514);
    QVERIFY(text.startsWith(QStringLiteral("Первый критерий считается успешным, если")));
    QVERIFY(text.endsWith(QStringLiteral("Данные тесты используются для тестирования ")));
}

void TestTestPage::fileTest_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("12 bytes") << QByteArray("Tireon bits!");
    QByteArray many(100000, '\0');
    // The product is computed in unsigned 32-bit arithmetic, where wrapping is well defined, so
    // the bytes vary but are the same in every run.
    for (int i = 0; i < many.size(); ++i)
        many[i] = static_cast<char>((i * 2654435761u) >> 13);
    QTest::newRow("several chunks") << many;
}

// The window shows exactly what the criteria give for the file's digit text.
void TestTestPage::fileTest()
{
    QFETCH(QByteArray, bytes);
    writeFile(QStringLiteral("data.bin"), bytes);
    startTest(path(QStringLiteral("data.bin")));
    QCOMPARE(calls.last().caption, QStringLiteral("Выберите файл для тестирования"));
    QCOMPARE(calls.last().filter, QStringLiteral("Все файлы (*)"));
    // QTRY keeps the event loop running while it waits, which lets signals from the worker thread
    // reach the window. The results are read after this line because the status text marks the end
    // of the run.
    QTRY_COMPARE_WITH_TIMEOUT(ui().lineEdit_4->text(), QStringLiteral("Тестирование завершено!"), 20000);

    const QString digits = digitsOf(bytes);
    const auto balance = tireon::criteria::judgeBalance(digits);
    const auto scatter = tireon::criteria::judgeScatter(digits);
    QCOMPARE(ui().label_17->text(), balance.labelHtml());
    QCOMPARE(item(2), balance.zerosItem());
    QCOMPARE(item(3), balance.onesItem());
    QCOMPARE(ui().label_18->text(), scatter.labelHtml());
    QCOMPARE(item(0), scatter.widthItem());
    QCOMPARE(item(1), scatter.surplusItem());
    // Once the run is over the window must be usable again: flag cleared, button caption back and
    // controls enabled.
    QVERIFY(!Probe::fileTestRunning(*window));
    QCOMPARE(ui().pushButton->text(), QStringLiteral("Открыть файл"));
    QVERIFY(ui().groupBox_3->isEnabled());
    QVERIFY(ui().label_13->text().endsWith(QStringLiteral(" мс</p></body></html>")));
}

// An empty file fails criterion 1 and leaves criterion 2's outputs as they were.
void TestTestPage::emptyFile()
{
    // Both values are read before the test starts, so the checks at the end can show that they
    // were left alone.
    const QString width = item(0);
    const QString chaos = ui().label_18->text();
    writeFile(QStringLiteral("empty"), QByteArray());
    startTest(path(QStringLiteral("empty")));
    QTRY_COMPARE_WITH_TIMEOUT(ui().lineEdit_4->text(), QStringLiteral("Тестирование завершено!"), 20000);
    // The fragment matches a minus sign in red, the mark of a failed criterion 1.
    QVERIFY(ui().label_17->text().contains(QStringLiteral("color:#ec0000;'>-<")));
    QCOMPARE(item(2), QStringLiteral("0:0<0<0"));
    QCOMPARE(item(3), QStringLiteral("1:0<0<0"));
    QCOMPARE(item(0), width);
    QCOMPARE(ui().label_18->text(), chaos);
}

// The counts of a file's bits are whole numbers at any size: eight million zeros, never "8e+06".
void TestTestPage::countsShownWhole()
{
    writeFile(QStringLiteral("zeros.bin"), QByteArray(1000000, '\0'));
    startTest(path(QStringLiteral("zeros.bin")));
    QTRY_COMPARE_WITH_TIMEOUT(ui().lineEdit_4->text(), QStringLiteral("Тестирование завершено!"), 20000);
    // One million zero bytes hold 8000000 zeros and no ones. Both items show the same bounds, 3649
    // to either side of half the bits, with the count between them.
    QCOMPARE(item(2), QStringLiteral("0:3996351<8000000<4003649"));
    QCOMPARE(item(3), QStringLiteral("1:3996351<0<4003649"));
}

void TestTestPage::abortDuringCollection()
{
    const QString before = ui().label_17->text();
    // Large enough that the collection is still running after the first percent.
    writeFile(QStringLiteral("large.bin"), QByteArray(60 * 1024 * 1024, '\x5a'));
    startTest(path(QStringLiteral("large.bin")));
    // No events are processed between the click and this line, so the end of the run cannot have
    // been handled yet and the flag must still be set.
    QVERIFY(Probe::fileTestRunning(*window));
    QVERIFY(!ui().groupBox_3->isEnabled());
    QTest::mouseClick(ui().pushButton, Qt::LeftButton); // either start button aborts
    QTRY_COMPARE_WITH_TIMEOUT(ui().lineEdit_4->text(), QStringLiteral("Прервано!"), 20000);
    // An aborted run must not publish partial figures, so the label still shows what stood there
    // before.
    QCOMPARE(ui().label_17->text(), before);
    QVERIFY(!Probe::fileTestRunning(*window));
    // The request has to be cleared once it has been served, or the next run would start with an
    // abort already pending.
    QVERIFY(!Probe::worker(*window)->abortRequested);
    QVERIFY(ui().groupBox_3->isEnabled());
}

void TestTestPage::cancelledDialog()
{
    // An empty file name is what a cancelled dialog returns. No run starts, so the checks follow
    // at once without waiting.
    startTest(QString());
    QVERIFY(!Probe::fileTestRunning(*window));
    QCOMPARE(ui().lineEdit_4->text(), QStringLiteral("Откройте файл!"));
    for (QWidget *w : {static_cast<QWidget *>(ui().groupBox_3), static_cast<QWidget *>(ui().toolBox),
                       static_cast<QWidget *>(ui().plainTextEdit_2)})
        QVERIFY(w->isEnabled());
}

void TestTestPage::unreadableFile()
{
    startTest(path(QStringLiteral("missing.bin")));
    // The click is accepted although the file does not exist. The error appears as a status text,
    // and the test waits for it as for a normal end.
    QTRY_COMPARE_WITH_TIMEOUT(ui().lineEdit_4->text(), QStringLiteral("Ошибка чтения!"), 20000);
    QVERIFY(!Probe::fileTestRunning(*window));
}

void TestTestPage::pageNamesWhatItJudges_data()
{
    // The source column selects a branch in the test. A name without a branch of its own falls
    // through to the file case.
    QTest::addColumn<QString>("source");
    QTest::addColumn<QString>("named");
    QTest::newRow("ciphertext of a typed text") << "text"
                                                << "шифртекст";
    QTest::newRow("ciphertext being decrypted") << "decryption"
                                                << "шифртекст";
    QTest::newRow("temporary key typed") << "key"
                                         << "временный ключ";
    QTest::newRow("temporary key generated") << "generated key"
                                             << "временный ключ";
    QTest::newRow("chaining vector typed") << "vector"
                                           << "вектор сцепки";
    QTest::newRow("tested file") << "file"
                                 << "файл bits.bin";
}

// Above its results the page names what they are about and how many bits that is; the counts in its list
// add up to the same length.
void TestTestPage::pageNamesWhatItJudges()
{
    QFETCH(QString, source);
    QFETCH(QString, named);
    auto *subject = window->findChild<QLabel *>(QStringLiteral("criteriaSubjectLabel"));
    QVERIFY(subject);
    qint64 bits = 0;
    if (source == QLatin1String("text")) {
        ui().plainTextEdit->setPlainText(QStringLiteral("Проверка"));
        bits = ui().plainTextEdit_6->toPlainText().size();
    } else if (source == QLatin1String("decryption")) {
        // The ciphertext is read before the switch to decryption and then extended by 240 ones, so
        // the expected length differs from what the page showed before.
        const QString ciphertext = ui().plainTextEdit_6->toPlainText();
        ui().radioButton_2->click();
        ui().plainTextEdit_6->setPlainText(ciphertext + QString(240, QLatin1Char('1')));
        bits = ciphertext.size() + 240;
    } else if (source == QLatin1String("key")) {
        ui().plainTextEdit_2->setPlainText(QStringLiteral("0110101"));
        bits = 7;
    } else if (source == QLatin1String("generated key")) {
        // The expected length is 240 bits for each unit of the spin box: 3 * 240 = 720.
        ui().spinBox->setValue(3);
        bits = 720;
    } else if (source == QLatin1String("vector")) {
        ui().plainTextEdit_8->setPlainText(QStringLiteral("101"));
        bits = 3;
    } else {
        writeFile(QStringLiteral("bits.bin"), QByteArray("twelve bytes"));
        startTest(path(QStringLiteral("bits.bin")));
        QTRY_COMPARE_WITH_TIMEOUT(ui().lineEdit_4->text(), QStringLiteral("Тестирование завершено!"), 20000);
        bits = 96;
    }
    // wholeText gives the full wording even where the label shows a shortened one, so the check
    // does not depend on the window's width.
    QCOMPARE(tireon::wholeText(subject), QStringLiteral("Оценивается: %1, %2 бит").arg(named).arg(bits));
    const QString zeros = item(2);
    const QString ones = item(3);
    // Field 1 between the < signs is the count itself: "0:3996351<8000000<4003649" gives 8000000.
    // Zeros and ones together must make up the length named above.
    const qint64 counted =
        zeros.section(QLatin1Char('<'), 1, 1).toLongLong() + ones.section(QLatin1Char('<'), 1, 1).toLongLong();
    QCOMPARE(counted, bits);
}

// Criterion 2's percentage has its meaning right under it, whole, in both window sizes.
void TestTestPage::chaosPercentageExplained_data()
{
    QTest::addColumn<QSize>("size");
    QTest::newRow("1024x768") << QSize(1024, 768);
    QTest::newRow("1600x1000") << QSize(1600, 1000);
}

void TestTestPage::chaosPercentageExplained()
{
    QFETCH(QSize, size);
    window->resize(size);
    window->show();
    // Label positions are meaningful once the window has been laid out, so the test waits until it
    // is on screen. The events processed after the click let the layout settle again.
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    ui().checkBox_3->click();
    QCoreApplication::processEvents();
    auto *meaning = window->findChild<QLabel *>(QStringLiteral("chaosMeaningLabel"));
    QVERIFY(meaning);
    QVERIFY(meaning->isVisible());
    QCOMPARE(tireon::wholeText(meaning), QStringLiteral("мера хаоса: доля различных пар слов"));
    // Equal strings mean that the label displays its text in full at this window size.
    QCOMPARE(meaning->text(), tireon::wholeText(meaning)); // not cut short
    QVERIFY(meaning->toolTip().contains(QStringLiteral("доля различных пар соседних слов среди всех пар")));
    const QRect percent = ui().label_18->geometry();
    const QRect under = meaning->geometry();
    // QRect::bottom() is the last row inside the rectangle, so a label placed directly below
    // starts one pixel further down. The gap must stay under 20 pixels.
    QVERIFY(under.top() >= percent.bottom());
    QVERIFY(under.top() - percent.bottom() < 20);
    // The explanation may end at most 2 pixels short of the percentage's right edge.
    QVERIFY(under.right() >= percent.right() - 2);
}

// Widgets need a QApplication, which this macro creates and the guiless one does not.
QTEST_MAIN(TestTestPage)
#include "tst_testpage.moc"
