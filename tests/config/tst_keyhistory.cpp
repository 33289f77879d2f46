// Undo and redo of key changes through the window: every kind of change is undone to exactly the key
// before it and redone to exactly the key after it, a run of keystrokes is one step, restoring records
// nothing, and the message line tells whether the key is still that of its file.
#include "app/elidedtext.h"
#include "app/mainwindow.h"
#include "config/keyfile.h"
#include "config/segmentwidgets.h"
#include "randomkey.h"
#include "scripteddialogs.h"
#include "ui_mainwindow.h"

#include <QAction>
#include <QLabel>
#include <QTemporaryDir>
#include <QToolButton>
#include <QtTest>

struct MainWindowProbe
{
    static Ui_MainWindow &ui(MainWindow &w) { return *w.ui; }
    static RoundPage &page(MainWindow &w, int round) { return w.roundPages[round]; }
    static tireon::keyfile::KeyFile contents(MainWindow &w) { return w.keyFileContents(); }
    static tireon::KeySnapshot snapshot(MainWindow &w) { return w.keySnapshot(); }
    static bool chainingOn(MainWindow &w) { return w.chainingOn; }
    static void lockOutForFileJob(MainWindow &w, bool locked) { w.setFileLockOut(locked); }
    static void segmentRound(MainWindow &w, int round, int segments)
    {
        w.ui->tabWidget->setCurrentIndex(round);
        w.roundPages[round].countBox->setValue(segments);
    }
    // Segments whose search found nothing get a fixed irreducible polynomial, so the key encrypts.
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

namespace {

// The block transform's whole input: lengths, polynomials and round keys of every round.
bool sameSnapshot(const tireon::KeySnapshot &a, const tireon::KeySnapshot &b)
{
    if (a.rounds.size() != b.rounds.size())
        return false;
    for (std::size_t r = 0; r < a.rounds.size(); ++r) {
        const auto &x = a.rounds[r];
        const auto &y = b.rounds[r];
        if (x.roundKey != y.roundKey || x.segments.size() != y.segments.size())
            return false;
        for (std::size_t s = 0; s < x.segments.size(); ++s) {
            if (x.segments[s].length != y.segments[s].length || x.segments[s].polynomial != y.segments[s].polynomial)
                return false;
        }
    }
    return true;
}

} // namespace

class TestKeyHistory : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup() { window.reset(); }

    void eachChangeUndoneExactly_data();
    void eachChangeUndoneExactly();
    void keystrokesAreOneStep();
    void undoInsideKeyEditors();
    void otherEditorsKeepTheirOwnUndo();
    void loadedKeySteppedAndUndone();
    void savedKeyComparedWithItsFile();
    void lockedDuringFileJob();

private:
    Ui_MainWindow &ui() { return Probe::ui(*window); }
    QString path(const QString &name) const { return dir.path() + QLatin1Char('/') + name; }
    QString messageLine()
    {
        return tireon::wholeText(window->findChild<QLabel *>(QStringLiteral("windowMessageLabel")));
    }
    void undo() { QTest::keyClick(window.get(), Qt::Key_Z, Qt::ControlModifier); }
    void redo() { QTest::keyClick(window.get(), Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier); }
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

    QTemporaryDir dir;
    QStringList answers;
    QList<DialogCall> calls;
    std::unique_ptr<MainWindow> window;
};

void TestKeyHistory::init()
{
    answers.clear();
    calls.clear();
    window = std::make_unique<MainWindow>();
    window->setFileDialogs(std::make_unique<ScriptedDialogs>(&answers, &calls));
    ui().spinBox_12->setValue(50); // few attempts: quick pages
    window->resize(1024, 768);
    window->show();
    window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(window.get()));
    ui().spinBox->setValue(2);
    Probe::segmentRound(*window, 0, 6);
    Probe::makeEncryptable(*window);
    // Ends any run of typing the fixes above made, so a test's own typing is a step of its own.
    QTest::mouseClick(ui().checkBox_7, Qt::LeftButton);
    QTest::mouseClick(ui().checkBox_7, Qt::LeftButton);
}

void TestKeyHistory::eachChangeUndoneExactly_data()
{
    QTest::addColumn<QString>("change");
    for (const char *change : {"rounds up", "rounds down", "segment count", "segment length", "segmentation generated",
                               "polynomial typed", "temporary key generated", "temporary key typed",
                               "whole key generated", "chaining switched", "key file loaded"})
        QTest::newRow(change) << change;
}

// The key after undo is the key before the change, texts and transform alike, and redo brings back
// the key after it; neither leaves a command of its own behind.
void TestKeyHistory::eachChangeUndoneExactly()
{
    QFETCH(QString, change);
    RoundPage &page = Probe::page(*window, 0);
    if (change == QLatin1String("key file loaded")) {
        tireon::keyfile::KeyFile other = Probe::contents(*window);
        other.rounds.pop_back();
        other.temporaryKey = QStringLiteral("0110");
        other.chaining = false;
        QFile file(path(QStringLiteral("other.keruk")));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(tireon::keyfile::write(other).bytes);
    }
    const tireon::keyfile::KeyFile before = Probe::contents(*window);
    const tireon::KeySnapshot transformBefore = Probe::snapshot(*window);

    if (change == QLatin1String("rounds up"))
        ui().spinBox->setValue(4);
    else if (change == QLatin1String("rounds down"))
        ui().spinBox->setValue(1);
    else if (change == QLatin1String("segment count"))
        page.countBox->setValue(9);
    else if (change == QLatin1String("segment length"))
        page.segments[2].length->setValue(page.segments[2].length->value() + 3);
    else if (change == QLatin1String("segmentation generated"))
        page.generateButton->click();
    else if (change == QLatin1String("polynomial typed"))
        page.segments[1].edit->setText(page.segments[1].edit->text() + QLatin1Char('1'));
    else if (change == QLatin1String("temporary key generated"))
        ui().pushButton_8->click();
    else if (change == QLatin1String("temporary key typed"))
        ui().plainTextEdit_2->setPlainText(QStringLiteral("1100"));
    else if (change == QLatin1String("whole key generated"))
        ui().pushButton_3->click();
    else if (change == QLatin1String("chaining switched"))
        QTest::mouseClick(ui().checkBox_7, Qt::LeftButton);
    else
        load(path(QStringLiteral("other.keruk")));

    const tireon::keyfile::KeyFile after = Probe::contents(*window);
    const tireon::KeySnapshot transformAfter = Probe::snapshot(*window);
    QVERIFY(after != before);
    auto *undoAction = window->findChild<QAction *>(QStringLiteral("undoKeyAction"));
    auto *redoAction = window->findChild<QAction *>(QStringLiteral("redoKeyAction"));
    QVERIFY(undoAction && redoAction);
    QVERIFY(undoAction->isEnabled());
    QVERIFY(!redoAction->isEnabled());

    undo();
    QCOMPARE(Probe::contents(*window), before);
    QVERIFY(sameSnapshot(Probe::snapshot(*window), transformBefore));
    QCOMPARE(ui().spinBox->value(), static_cast<int>(before.rounds.size()));
    QCOMPARE(ui().tabWidget->count(), static_cast<int>(before.rounds.size()));
    QCOMPARE(ui().checkBox_7->isChecked(), before.chaining);
    QCOMPARE(Probe::chainingOn(*window), before.chaining);
    QVERIFY(redoAction->isEnabled());

    redo();
    QCOMPARE(Probe::contents(*window), after);
    QVERIFY(sameSnapshot(Probe::snapshot(*window), transformAfter));
    QVERIFY(!redoAction->isEnabled());

    // The buttons do what the keys do.
    window->findChild<QToolButton *>(QStringLiteral("undoKeyButton"))->click();
    QCOMPARE(Probe::contents(*window), before);
    window->findChild<QToolButton *>(QStringLiteral("redoKeyButton"))->click();
    QCOMPARE(Probe::contents(*window), after);
    // The workbench follows the restored key: its ciphertext decrypts back under it (a key it refuses,
    // unbalanced or with a segment the search found nothing for, gives no ciphertext).
    const QString source = ui().plainTextEdit->toPlainText();
    const QString ciphertext = ui().plainTextEdit_6->toPlainText();
    if (ciphertext.startsWith(QStringLiteral("Ошибка")))
        return;
    QTest::mouseClick(ui().radioButton_2, Qt::LeftButton);
    ui().plainTextEdit_6->setPlainText(ciphertext);
    QCOMPARE(ui().plainTextEdit->toPlainText(), source);
}

// Digits typed one after another into the same editor go back in one step; the editor typed into next
// starts a step of its own.
void TestKeyHistory::keystrokesAreOneStep()
{
    const tireon::keyfile::KeyFile start = Probe::contents(*window);
    ui().plainTextEdit_2->setFocus();
    ui().plainTextEdit_2->moveCursor(QTextCursor::End);
    QTest::keyClicks(ui().plainTextEdit_2, QStringLiteral("0110"));
    const tireon::keyfile::KeyFile typedKey = Probe::contents(*window);
    QCOMPARE(typedKey.temporaryKey, start.temporaryKey + QStringLiteral("0110"));

    SpinSegmentN *edit = Probe::page(*window, 0).segments[3].edit;
    edit->setFocus();
    edit->end(false);
    QTest::keyClicks(edit, QStringLiteral("101"));
    QTest::keyClick(edit, Qt::Key_Backspace);
    QVERIFY(Probe::contents(*window) != typedKey);

    undo();
    QCOMPARE(Probe::contents(*window), typedKey);
    undo();
    QCOMPARE(Probe::contents(*window), start);
    redo();
    redo();
    QCOMPARE(Probe::contents(*window).rounds[0].segments[3].polynomial,
             start.rounds[0].segments[3].polynomial + QStringLiteral("10"));

    // Typed back to where it was: nothing to undo for it.
    ui().plainTextEdit_2->setFocus();
    ui().plainTextEdit_2->moveCursor(QTextCursor::End);
    QTest::keyClicks(ui().plainTextEdit_2, QStringLiteral("11"));
    QTest::keyClick(ui().plainTextEdit_2, Qt::Key_Backspace);
    QTest::keyClick(ui().plainTextEdit_2, Qt::Key_Backspace);
    undo();
    QCOMPARE(Probe::contents(*window), typedKey);
}

// Ctrl+Z and Ctrl+Shift+Z in any editor of the key work on the key, whatever the editor would do
// with its own text.
void TestKeyHistory::undoInsideKeyEditors()
{
    const tireon::keyfile::KeyFile start = Probe::contents(*window);
    ui().spinBox->setValue(3);
    const tireon::keyfile::KeyFile threeRounds = Probe::contents(*window);
    // The round pages' widgets stay through these steps, which change neither round 0's lengths nor its count.
    const RoundPage &page = Probe::page(*window, 0);
    page.segments[0].edit->setText(page.segments[0].edit->text() + QLatin1Char('0'));
    const tireon::keyfile::KeyFile edited = Probe::contents(*window);

    for (QWidget *editor : std::initializer_list<QWidget *>{page.segments[2].edit, ui().plainTextEdit_2,
                                                            page.segments[1].length, page.countBox, ui().spinBox}) {
        ui().tabWidget->setCurrentIndex(0);
        editor->setFocus();
        QTest::keyClick(editor, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(Probe::contents(*window), threeRounds);
        QTest::keyClick(editor, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(Probe::contents(*window), start);
        QTest::keyClick(editor, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
        QTest::keyClick(editor, Qt::Key_Y, Qt::ControlModifier);
        QCOMPARE(Probe::contents(*window), edited);
    }
}

void TestKeyHistory::otherEditorsKeepTheirOwnUndo()
{
    const tireon::keyfile::KeyFile start = Probe::contents(*window);
    ui().spinBox->setValue(3);
    const tireon::keyfile::KeyFile changed = Probe::contents(*window);
    ui().plainTextEdit->setFocus();
    ui().plainTextEdit->selectAll();
    QTest::keyClicks(ui().plainTextEdit, QStringLiteral("abc"));
    QTest::keyClick(ui().plainTextEdit, Qt::Key_Z, Qt::ControlModifier);
    QVERIFY(ui().plainTextEdit->toPlainText() != QStringLiteral("abc"));
    QCOMPARE(Probe::contents(*window), changed);
    // Away from any editor, the window's shortcut undoes the key.
    ui().checkBox_5->setFocus();
    QTest::keyClick(ui().checkBox_5, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(Probe::contents(*window), start);
}

// A loaded key stepped to six rounds and back to five is not the loaded key any more (a fresh temporary
// key came with each step), and the message line says so; two undos bring back the loaded key bit for
// bit, and the ciphertext made under it decrypts again.
void TestKeyHistory::loadedKeySteppedAndUndone()
{
    ui().spinBox->setValue(5);
    Probe::makeEncryptable(*window);
    const QString file = path(QStringLiteral("five.keruk"));
    save(file);
    ui().spinBox->setValue(1);
    load(file);
    const tireon::keyfile::KeyFile loaded = Probe::contents(*window);
    const QString name = QDir::toNativeSeparators(file);
    QCOMPARE(messageLine(), QStringLiteral("Ключ загружен из файла ") + name);

    ui().plainTextEdit->setPlainText(QStringLiteral("Секрет"));
    const QString ciphertext = ui().plainTextEdit_6->toPlainText();
    QTest::mouseClick(ui().radioButton_2, Qt::LeftButton);
    ui().plainTextEdit_6->setPlainText(ciphertext);
    QCOMPARE(ui().plainTextEdit->toPlainText(), QStringLiteral("Секрет"));

    ui().spinBox->setFocus();
    QTest::keyClick(ui().spinBox, Qt::Key_Up);
    QCOMPARE(ui().spinBox->value(), 6);
    QCOMPARE(messageLine(), QStringLiteral("Ключ изменён и отличается от файла ") + name);
    QTest::keyClick(ui().spinBox, Qt::Key_Down);
    QCOMPARE(ui().spinBox->value(), 5);
    QVERIFY(Probe::contents(*window) != loaded);
    QCOMPARE(messageLine(), QStringLiteral("Ключ изменён и отличается от файла ") + name);
    QVERIFY(ui().plainTextEdit->toPlainText() != QStringLiteral("Секрет"));
    QCOMPARE(ui().plainTextEdit_6->toPlainText(), ciphertext);

    undo();
    QCOMPARE(messageLine(), QStringLiteral("Ключ изменён и отличается от файла ") + name);
    undo();
    QCOMPARE(Probe::contents(*window), loaded);
    QCOMPARE(messageLine(), QStringLiteral("Ключ совпадает с файлом ") + name);
    QCOMPARE(ui().plainTextEdit->toPlainText(), QStringLiteral("Секрет"));

    // Undone past the load, the key is the one before it again.
    redo();
    QCOMPARE(messageLine(), QStringLiteral("Ключ изменён и отличается от файла ") + name);
}

// After a save the key is compared with the file written; changing the key back by hand (not only by
// undo) makes it the file's again.
void TestKeyHistory::savedKeyComparedWithItsFile()
{
    const QString file = path(QStringLiteral("saved.keruk"));
    save(file);
    const QString name = QDir::toNativeSeparators(file);
    QCOMPARE(messageLine(), QStringLiteral("Ключ сохранён в файл ") + name);
    QTest::mouseClick(ui().checkBox_7, Qt::LeftButton);
    QCOMPARE(messageLine(), QStringLiteral("Ключ изменён и отличается от файла ") + name);
    QTest::mouseClick(ui().checkBox_7, Qt::LeftButton);
    QCOMPARE(messageLine(), QStringLiteral("Ключ совпадает с файлом ") + name);

    // Typing goes on past the save as a step of its own, so undo stops at the saved key.
    ui().plainTextEdit_2->setFocus();
    ui().plainTextEdit_2->moveCursor(QTextCursor::End);
    QTest::keyClicks(ui().plainTextEdit_2, QStringLiteral("1"));
    const tireon::keyfile::KeyFile savedKey = Probe::contents(*window);
    save(file);
    QTest::keyClicks(ui().plainTextEdit_2, QStringLiteral("00"));
    undo();
    QCOMPARE(Probe::contents(*window), savedKey);
    QCOMPARE(messageLine(), QStringLiteral("Ключ совпадает с файлом ") + name);
}

// While a file job runs the key stays as it is: undo and redo are off with the other key controls.
void TestKeyHistory::lockedDuringFileJob()
{
    ui().spinBox->setValue(3);
    const tireon::keyfile::KeyFile changed = Probe::contents(*window);
    auto *undoAction = window->findChild<QAction *>(QStringLiteral("undoKeyAction"));
    QVERIFY(undoAction->isEnabled());
    Probe::lockOutForFileJob(*window, true);
    QVERIFY(!undoAction->isEnabled());
    undo();
    QCOMPARE(Probe::contents(*window), changed);
    Probe::lockOutForFileJob(*window, false);
    QVERIFY(undoAction->isEnabled());
    undo();
    QVERIFY(Probe::contents(*window) != changed);
}

QTEST_MAIN(TestKeyHistory)
#include "tst_keyhistory.moc"
