// Saving and loading the whole key through the window: the dialogs, the exact
// reproduction of every page, refusals that leave the key untouched, and key
// files that arrive from outside (the program's argument, a drop).
#include "app/elidedtext.h"
#include "app/mainwindow.h"
#include "config/keyfile.h"
#include "config/segmentwidgets.h"
#include "randomkey.h"
#include "scripteddialogs.h"
#include "seededsource.h"
#include "ui_mainwindow.h"

#include <QLabel>
#include <QMimeData>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QUrl>
#include <QtTest>

#include <algorithm>

struct MainWindowProbe
{
    static Ui_MainWindow &ui(MainWindow &w) { return *w.ui; }
    static RoundPage &page(MainWindow &w, int round) { return w.roundPages[round]; }
    static tireon::keyfile::KeyFile contents(MainWindow &w) { return w.keyFileContents(); }
    static const QString &lastPath(MainWindow &w) { return w.lastPath; }
    static bool chainingOn(MainWindow &w) { return w.chainingOn; }
    static const tireon::config::ConfigKey &key(MainWindow &w) { return w.configKey; }
    static int currentRound(MainWindow &w) { return w.currentRound; }
    static void lockOutForFileJob(MainWindow &w) { w.setFileLockOut(true); }
    static void segmentRound(MainWindow &w, int round, int segments)
    {
        w.ui->tabWidget->setCurrentIndex(round);
        w.roundPages[round].countBox->setValue(segments);
        w.ZamenaSegmentGen(segments);
    }
    // Every segment whose search found no polynomial ("Приводим!" with the few attempts these tests allow)
    // gets a fixed irreducible one, edited on its page in view like a user would, so the key encrypts.
    static void makeEncryptable(MainWindow &w)
    {
        for (int r = 0; r < w.ui->tabWidget->count(); ++r) {
            w.ui->tabWidget->setCurrentIndex(r);
            for (const RoundPage::SegmentRow &row : w.roundPages[r].segments) {
                if (row.edit->text() != tireon::keyfile::reducibleWord())
                    continue;
                QString digits;
                for (const std::uint8_t c : cipherfixture::irreducible(row.length->value()))
                    digits += c ? QLatin1Char('1') : QLatin1Char('0');
                row.edit->setText(digits);
            }
        }
        w.ui->tabWidget->setCurrentIndex(0);
    }
};

using Probe = MainWindowProbe;

class TestKeyFilePage : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup() { window.reset(); }

    void saveAndLoadReproduceTheKey();
    void dialogsAndLastPath();
    void emptyTemporaryKeySavesZero();
    void loadingFewerRounds();
    void refusedKeyIsNotSaved_data();
    void refusedKeyIsNotSaved();
    void keyFileFromOutside_data();
    void keyFileFromOutside();
    void dragsThatAreNotOneKeyFile_data();
    void dragsThatAreNotOneKeyFile();
    void damagedFilesLeaveTheKey_data();
    void damagedFilesLeaveTheKey();
    void randomMutationsNeverHalfLoad();
    void operationsConfirmedWithTheFile();

private:
    Ui_MainWindow &ui() { return Probe::ui(*window); }
    QString path(const QString &name) const { return dir.path() + QLatin1Char('/') + name; }
    // Sends a drag of `mime` onto `target`: DragEnter, then DragMove and Drop while the target takes it.
    // Returns whether the target took the drop.
    bool drag(QWidget *target, QMimeData *mime)
    {
        const QPoint at = target->rect().center();
        QDragEnterEvent enter(at, Qt::CopyAction | Qt::MoveAction, mime, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(target, &enter);
        if (!enter.isAccepted())
            return false;
        QDragMoveEvent move(at, Qt::CopyAction | Qt::MoveAction, mime, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(target, &move);
        if (!move.isAccepted())
            return false;
        QDropEvent drop(at, Qt::CopyAction | Qt::MoveAction, mime, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(target, &drop);
        return drop.isAccepted();
    }
    void save(const QString &file)
    {
        answers << file;
        QTest::mouseClick(ui().pushButton_6, Qt::LeftButton);
    }
    void load(const QString &file)
    {
        answers << file;
        QTest::mouseClick(ui().pushButton_7, Qt::LeftButton);
    }
    void writeFile(const QString &name, const QByteArray &bytes)
    {
        QFile f(path(name));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }

    QTemporaryDir dir;
    QStringList answers;
    QList<DialogCall> calls;
    std::unique_ptr<MainWindow> window;
};

void TestKeyFilePage::init()
{
    answers.clear();
    calls.clear();
    window = std::make_unique<MainWindow>();
    window->setFileDialogs(std::make_unique<ScriptedDialogs>(&answers, &calls));
    ui().spinBox_12->setValue(50); // fewer attempts: quick pages; "Приводим!" may appear and must survive
}

// 21 rounds with some of 240 one-bit segments, chaining off: everything comes
// back exactly. A file with a "Приводим!" text, which the window refuses to
// save, still loads as it is.
void TestKeyFilePage::saveAndLoadReproduceTheKey()
{
    ui().spinBox->setValue(21);
    Probe::segmentRound(*window, 0, 240);
    Probe::segmentRound(*window, 5, 240);
    Probe::segmentRound(*window, 7, 9);
    Probe::segmentRound(*window, 20, 130);
    Probe::makeEncryptable(*window);
    QTest::mouseClick(ui().checkBox_7, Qt::LeftButton);
    const tireon::keyfile::KeyFile saved = Probe::contents(*window);
    QCOMPARE(saved.rounds.size(), std::size_t{21});
    QVERIFY(!saved.chaining);

    save(path(QStringLiteral("key.keruk")));
    QVERIFY(QFile::exists(path(QStringLiteral("key.keruk"))));

    // Something else entirely, then the file again.
    ui().spinBox->setValue(3);
    QTest::mouseClick(ui().checkBox_7, Qt::LeftButton);
    QVERIFY(Probe::chainingOn(*window));
    ui().tabWidget->setCurrentIndex(2);
    load(path(QStringLiteral("key.keruk")));

    QCOMPARE(Probe::contents(*window), saved);
    QCOMPARE(ui().tabWidget->count(), 21);
    QCOMPARE(ui().spinBox->value(), 21);
    QCOMPARE(ui().tabWidget->currentIndex(), 0);
    QCOMPARE(Probe::currentRound(*window), 0);
    QCOMPARE(Probe::page(*window, 5).segments.size(), std::size_t{240});
    QCOMPARE(Probe::page(*window, 5).balanceLabel->text(), QStringLiteral("Балансировка: 0"));
    // The switch, the flag the file jobs read and the vector controls agree.
    QVERIFY(!ui().checkBox_7->isChecked());
    QVERIFY(!Probe::chainingOn(*window));
    QVERIFY(!ui().plainTextEdit_8->isEnabled());
    QVERIFY(!ui().pushButton_11->isEnabled());
    // Round keys follow the loaded temporary key.
    QCOMPARE(ui().plainTextEdit_2->toPlainText(), saved.temporaryKey);
    const QString key = saved.temporaryKey;
    for (int r : {0, 20}) {
        const auto &roundKey = Probe::key(*window).round(r).roundKey;
        for (int j = 0; j < 240; ++j)
            QCOMPARE(roundKey[static_cast<std::size_t>(j)], key[(240 * r + j) % key.size()] == QLatin1Char('1'));
    }

    tireon::keyfile::KeyFile reducible = saved;
    reducible.rounds[7].segments[3].polynomial = tireon::keyfile::reducibleWord();
    writeFile(QStringLiteral("reducible.keruk"), tireon::keyfile::write(reducible).bytes);
    load(path(QStringLiteral("reducible.keruk")));
    QCOMPARE(Probe::contents(*window), reducible);
    QCOMPARE(Probe::page(*window, 7).segments[3].edit->text(), QStringLiteral("Приводим!"));
    // The workbench re-runs under the loaded key, which refuses the segment
    // that shows "Приводим!".
    QVERIFY2(ui().plainTextEdit_6->toPlainText().startsWith(QStringLiteral("Ошибка: многочлен сегмента")),
             qPrintable(ui().plainTextEdit_6->toPlainText().left(100)));
}

void TestKeyFilePage::dialogsAndLastPath()
{
    Probe::makeEncryptable(*window);
    save(path(QStringLiteral("a.keruk")));
    QCOMPARE(calls.size(), 1);
    QCOMPARE(calls[0].kind, QStringLiteral("save"));
    QCOMPARE(calls[0].caption, QStringLiteral("Сохранение Общего Ключа (ОК) шифра Кварден"));
    QCOMPARE(calls[0].dir, QStringLiteral("key.keruk")); // lastPath starts empty
    QCOMPARE(calls[0].filter, QStringLiteral("Керуки (*.keruk);;Все файлы (*)"));
    QCOMPARE(Probe::lastPath(*window), path(QStringLiteral("a.keruk")));

    save(path(QStringLiteral("b.keruk")));
    QCOMPARE(calls[1].dir, dir.path() + QStringLiteral("/key.keruk"));

    load(path(QStringLiteral("a.keruk")));
    QCOMPARE(calls[2].kind, QStringLiteral("open"));
    QCOMPARE(calls[2].caption, QStringLiteral("Откройте файл Общего Ключа (ОК) шифра Кварден"));
    QCOMPARE(calls[2].dir, dir.path() + QLatin1Char('/'));
    QCOMPARE(calls[2].filter, QStringLiteral("Керуки (*.keruk);;Все файлы (*)"));

    load(QString()); // cancelled
    QCOMPARE(Probe::lastPath(*window), QString());
    QVERIFY(window->isEnabled());
    save(QString());
    QCOMPARE(calls.last().dir, QStringLiteral("key.keruk"));
}

void TestKeyFilePage::emptyTemporaryKeySavesZero()
{
    ui().plainTextEdit_2->setPlainText(QString());
    Probe::makeEncryptable(*window);
    save(path(QStringLiteral("k.keruk")));
    QFile f(path(QStringLiteral("k.keruk")));
    QVERIFY(f.open(QIODevice::ReadOnly));
    QVERIFY(f.readAll().endsWith("TempKey 0 scepka yes"));
    load(path(QStringLiteral("k.keruk")));
    QCOMPARE(ui().plainTextEdit_2->toPlainText(), QStringLiteral("0"));
}

void TestKeyFilePage::loadingFewerRounds()
{
    ui().spinBox->setValue(2);
    Probe::makeEncryptable(*window);
    save(path(QStringLiteral("two.keruk")));
    const auto saved = Probe::contents(*window);
    ui().spinBox->setValue(5);
    load(path(QStringLiteral("two.keruk")));
    QCOMPARE(ui().tabWidget->count(), 2);
    QCOMPARE(Probe::contents(*window), saved);
}

// A key the workbench refuses is refused by the save too, with the same
// message, before the dialog: no file is written, and an existing one stays.
// The message goes where the page in view shows output: never into the
// ciphertext a user pasted to decrypt, which still decrypts once the key is
// mended.
void TestKeyFilePage::refusedKeyIsNotSaved_data()
{
    QTest::addColumn<QString>("change");
    QTest::addColumn<QString>("view");
    QTest::addColumn<QString>("messageStart");
    QTest::newRow("unbalanced") << "unbalanced"
                                << "encryption"
                                << "Ошибка разбалансировки!";
    QTest::newRow("reducible polynomial typed") << "reducible"
                                                << "encryption"
                                                << "Ошибка: многочлен сегмента";
    QTest::newRow("no polynomial found") << "not found"
                                         << "encryption"
                                         << "Ошибка: многочлен сегмента";
    QTest::newRow("reducible, file page in view") << "reducible"
                                                  << "file page"
                                                  << "Ошибка: многочлен сегмента";
    QTest::newRow("reducible, decryption") << "reducible"
                                           << "decryption"
                                           << "Ошибка: многочлен сегмента";
    QTest::newRow("unbalanced, decryption") << "unbalanced"
                                            << "decryption"
                                            << "Ошибка разбалансировки!";
}

void TestKeyFilePage::refusedKeyIsNotSaved()
{
    QFETCH(QString, change);
    QFETCH(QString, view);
    QFETCH(QString, messageStart);
    Probe::segmentRound(*window, 0, 10);
    Probe::makeEncryptable(*window);
    RoundPage &page = Probe::page(*window, 0);
    const QString source = QStringLiteral("Шифр");
    ui().plainTextEdit->setPlainText(source);
    const QString ciphertext = ui().plainTextEdit_6->toPlainText();
    const bool decryption = view == QLatin1String("decryption");
    if (decryption) {
        QTest::mouseClick(ui().radioButton_2, Qt::LeftButton);
        ui().plainTextEdit_6->setPlainText(ciphertext);
        QCOMPARE(ui().plainTextEdit->toPlainText(), source);
    }
    const int length = page.segments[4].length->value();
    const QString polynomial = page.segments[4].edit->text();
    if (change == QLatin1String("unbalanced")) {
        page.segments[4].length->setValue(length + 1);
    } else if (change == QLatin1String("not found")) {
        page.segments[4].edit->setText(tireon::keyfile::reducibleWord());
    } else {
        // x^L + 1 has the root 1.
        page.segments[4].edit->setText(QLatin1Char('1') + QString(length - 1, QLatin1Char('0')) + QLatin1Char('1'));
    }
    // What the workbench says about the key now, in its output.
    QPlainTextEdit *output = decryption ? static_cast<QPlainTextEdit *>(ui().plainTextEdit) : ui().plainTextEdit_6;
    const QString refusal = output->toPlainText();
    QVERIFY2(refusal.startsWith(messageStart), qPrintable(refusal.left(100)));

    writeFile(QStringLiteral("old.keruk"), "what was there");
    answers << path(QStringLiteral("old.keruk"));
    if (view == QLatin1String("file page")) {
        ui().checkBox_2->click();
        ui().lineEdit_4->clear();
    } else {
        output->clear();
    }
    QTest::mouseClick(ui().pushButton_6, Qt::LeftButton);

    QVERIFY(calls.isEmpty());
    QCOMPARE(view == QLatin1String("file page") ? ui().lineEdit_4->text() : output->toPlainText(), refusal);
    QFile old(path(QStringLiteral("old.keruk")));
    QVERIFY(old.open(QIODevice::ReadOnly));
    QCOMPARE(old.readAll(), QByteArray("what was there"));
    QVERIFY(window->isEnabled());

    if (decryption) {
        QCOMPARE(ui().plainTextEdit_6->toPlainText(), ciphertext);
        if (change == QLatin1String("unbalanced"))
            page.segments[4].length->setValue(length); // which draws new polynomials for the round
        else
            page.segments[4].edit->setText(polynomial);
        QCOMPARE(ui().plainTextEdit_6->toPlainText(), ciphertext);
        if (change != QLatin1String("unbalanced"))
            QCOMPARE(ui().plainTextEdit->toPlainText(), source);
    }
}

// A key file named on the command line (openKeyFile) or dropped on the window,
// wherever it lands, loads as the open button loads it; a refused one shows
// its message and the key stays.
void TestKeyFilePage::keyFileFromOutside_data()
{
    QTest::addColumn<QString>("way");
    QTest::addColumn<bool>("good");
    for (const char *way : {"start", "drop on window", "drop on source editor", "drop on segment edit"}) {
        QTest::newRow(qPrintable(QStringLiteral("%1, good key").arg(way))) << way << true;
        QTest::newRow(qPrintable(QStringLiteral("%1, damaged key").arg(way))) << way << false;
    }
}

void TestKeyFilePage::keyFileFromOutside()
{
    QFETCH(QString, way);
    QFETCH(bool, good);
    ui().spinBox->setValue(3);
    Probe::segmentRound(*window, 1, 12);
    Probe::makeEncryptable(*window);
    const tireon::keyfile::KeyFile other = Probe::contents(*window);
    save(path(QStringLiteral("other.keruk")));
    if (!good)
        writeFile(QStringLiteral("other.keruk"), "22|||  1|| 1Z|240 1 |TempKey 0 scepka yes");

    ui().spinBox->setValue(1);
    Probe::makeEncryptable(*window);
    const tireon::keyfile::KeyFile before = Probe::contents(*window);
    const QString source = ui().plainTextEdit->toPlainText();
    const QString segmentText = Probe::page(*window, 0).segments[0].edit->text();

    // Relative to the working folder, as a shell passes it.
    const QString previousFolder = QDir::currentPath();
    QVERIFY(QDir::setCurrent(dir.path()));
    if (way == QLatin1String("start")) {
        window->openKeyFile(QStringLiteral("other.keruk"));
    } else {
        QWidget *target = window.get();
        if (way == QLatin1String("drop on source editor"))
            target = ui().plainTextEdit->viewport();
        else if (way == QLatin1String("drop on segment edit"))
            target = Probe::page(*window, 0).segments[0].edit;
        auto *mime = new QMimeData;
        mime->setUrls({QUrl::fromLocalFile(path(QStringLiteral("other.keruk")))});
        mime->setText(path(QStringLiteral("other.keruk")));
        const std::unique_ptr<QMimeData> owner(mime);
        QVERIFY(drag(target, mime));
    }
    QDir::setCurrent(previousFolder);

    QVERIFY(calls.size() == 1 && calls[0].kind == QLatin1String("save")); // no open dialog
    QCOMPARE(Probe::lastPath(*window), path(QStringLiteral("other.keruk")));
    QVERIFY(window->isEnabled());
    if (good) {
        QCOMPARE(Probe::contents(*window), other);
        QCOMPARE(ui().tabWidget->count(), 3);
        QCOMPARE(ui().plainTextEdit->toPlainText(), source);
    } else {
        QCOMPARE(Probe::contents(*window), before);
        QCOMPARE(ui().plainTextEdit_6->toPlainText(),
                 QStringLiteral("Ошибка в файле ключа: неверное число раундов (22)."));
        QCOMPARE(Probe::page(*window, 0).segments[0].edit->text(), segmentText);
    }
}

// The window takes only drags of exactly one local file, and none while the
// open button could not be pressed (a file job runs).
void TestKeyFilePage::dragsThatAreNotOneKeyFile_data()
{
    QTest::addColumn<QList<QUrl>>("urls");
    QTest::addColumn<bool>("locked");
    const QUrl local = QUrl::fromLocalFile(QStringLiteral("/tmp/a.keruk"));
    QTest::newRow("two files") << QList<QUrl>{local, QUrl::fromLocalFile(QStringLiteral("/tmp/b.keruk"))} << false;
    QTest::newRow("remote file") << QList<QUrl>{QUrl(QStringLiteral("https://example.org/a.keruk"))} << false;
    QTest::newRow("text only") << QList<QUrl>{} << false;
    QTest::newRow("file job running") << QList<QUrl>{local} << true;
}

void TestKeyFilePage::dragsThatAreNotOneKeyFile()
{
    QFETCH(QList<QUrl>, urls);
    QFETCH(bool, locked);
    if (locked) {
        Probe::lockOutForFileJob(*window);
        QVERIFY(!ui().pushButton_7->isEnabled());
    }
    QMimeData mime;
    mime.setUrls(urls);
    if (urls.isEmpty())
        mime.setText(QStringLiteral("/tmp/a.keruk"));
    const tireon::keyfile::KeyFile before = Probe::contents(*window);
    QVERIFY(!drag(window.get(), &mime));
    QCOMPARE(Probe::contents(*window), before);
    QCOMPARE(Probe::lastPath(*window), QString());
}

void TestKeyFilePage::damagedFilesLeaveTheKey_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("message");
    QTest::newRow("empty file") << QByteArray() << QStringLiteral("Ошибка в файле ключа: файл пуст.");
    QTest::newRow("22 rounds") << QByteArray("22|||  1|| 1Z|240 1 |TempKey 0 scepka yes")
                               << QStringLiteral("Ошибка в файле ключа: неверное число раундов (22).");
    QTest::newRow("lengths do not add up")
        << QByteArray("1|||  1|| 2Z|100 1 |139 1 |TempKey 0 scepka yes")
        << QStringLiteral("Ошибка в файле ключа: раунд 1: сумма длин сегментов 239 вместо 240.");
    QTest::newRow("truncated") << QByteArray("1|||  1|| 1Z|240 1 |TempKey")
                               << QStringLiteral("Ошибка в файле ключа: файл обрывается, нет временного ключа.");
    QTest::newRow("binary garbage") << QByteArray("\x01\x02\x00\xff", 4)
                                    << QStringLiteral("Ошибка в файле ключа: это не текстовый файл ключа.");
}

void TestKeyFilePage::damagedFilesLeaveTheKey()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, message);
    ui().spinBox->setValue(3);
    Probe::segmentRound(*window, 1, 12);
    const auto before = Probe::contents(*window);
    writeFile(QStringLiteral("bad.keruk"), bytes);
    load(path(QStringLiteral("bad.keruk")));
    QCOMPARE(ui().plainTextEdit_6->toPlainText(), message);
    QCOMPARE(Probe::contents(*window), before);
    QCOMPARE(ui().tabWidget->count(), 3);
    QVERIFY(window->isEnabled());
}

void TestKeyFilePage::randomMutationsNeverHalfLoad()
{
    ui().spinBox->setValue(2);
    Probe::segmentRound(*window, 0, 7);
    Probe::makeEncryptable(*window);
    save(path(QStringLiteral("base.keruk")));
    QFile f(path(QStringLiteral("base.keruk")));
    QVERIFY(f.open(QIODevice::ReadOnly));
    const QByteArray base = f.readAll();

    QRandomGenerator random(2024);
    // A window load costs about ten key-file reads.
    const int iterations = std::max(1, tireon::testing::iterations(400) / 10);
    for (int i = 0; i < iterations; ++i) {
        QByteArray bytes = base;
        const int edits = 1 + random.bounded(3);
        for (int e = 0; e < edits && !bytes.isEmpty(); ++e) {
            const int at = random.bounded(bytes.size());
            switch (random.bounded(3)) {
            case 0:
                bytes[at] = static_cast<char>(random.bounded(256));
                break;
            case 1:
                bytes.remove(at, 1 + random.bounded(4));
                break;
            default:
                bytes.insert(at, "0 |"[random.bounded(3)]);
            }
        }
        const auto before = Probe::contents(*window);
        writeFile(QStringLiteral("m.keruk"), bytes);
        load(path(QStringLiteral("m.keruk")));
        const tireon::keyfile::Result parsed = tireon::keyfile::read(bytes);
        if (parsed.ok()) {
            QCOMPARE(Probe::contents(*window), parsed.key);
        } else {
            QCOMPARE(Probe::contents(*window), before);
            QCOMPARE(ui().plainTextEdit_6->toPlainText(), parsed.error);
        }
        QCOMPARE(ui().tabWidget->count(), ui().spinBox->value());
    }
}

// A saved or loaded key is confirmed in the window's message line with the
// file's whole name; anything that saved or loaded nothing leaves the line empty,
// so it never speaks of an earlier operation.
void TestKeyFilePage::operationsConfirmedWithTheFile()
{
    window->resize(1024, 768);
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    auto *line = window->findChild<QLabel *>(QStringLiteral("windowMessageLabel"));
    QVERIFY(line);
    QVERIFY(line->isVisible());
    QCOMPARE(tireon::wholeText(line), QString());

    const QString file = path(QStringLiteral("key.keruk"));
    const QString shownName = QDir::toNativeSeparators(file);
    save(file);
    QCOMPARE(tireon::wholeText(line), QStringLiteral("Ключ сохранён в файл ") + shownName);
    load(file);
    QCOMPARE(tireon::wholeText(line), QStringLiteral("Ключ загружен из файла ") + shownName);

    load(QString()); // cancelled
    QCOMPARE(tireon::wholeText(line), QString());
    save(file);
    writeFile(QStringLiteral("bad.keruk"), "not a key");
    load(path(QStringLiteral("bad.keruk")));
    QCOMPARE(tireon::wholeText(line), QString());

    // A name wider than the line: its start and end stay, the tool tip has it whole.
    const QString longFile = path(QString(200, QLatin1Char('k')) + QStringLiteral("-end.keruk"));
    save(longFile);
    const QString whole = QStringLiteral("Ключ сохранён в файл ") + QDir::toNativeSeparators(longFile);
    QCOMPARE(tireon::wholeText(line), whole);
    QVERIFY2(line->text() != whole && line->text().contains(QChar(0x2026)), qPrintable(line->text()));
    QVERIFY(line->text().startsWith(QStringLiteral("Ключ сохранён")));
    QVERIFY(line->text().endsWith(QStringLiteral("-end.keruk")));
    QVERIFY(line->fontMetrics().horizontalAdvance(line->text()) <= line->contentsRect().width());
    QCOMPARE(line->toolTip(), whole);
}

QTEST_MAIN(TestKeyFilePage)
#include "tst_keyfilepage.moc"
