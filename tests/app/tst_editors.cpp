// Key and paste rules of the filtered editors, driven through real widgets and
// the real (offscreen) clipboard.
#include "app/filterededitors.h"

#include <QApplication>
#include <QClipboard>
#include <QtTest>

#include <memory>

namespace {

enum class Kind
{
    Shifr,
    Shifr2,
    Scepka,
    IsxodBinary,
    IsxodText
};

std::unique_ptr<QPlainTextEdit> makeEditor(Kind kind)
{
    switch (kind) {
    case Kind::Shifr:
        return std::make_unique<EditShifr>();
    case Kind::Shifr2:
        return std::make_unique<EditShifr2>();
    case Kind::Scepka:
        return std::make_unique<EditScepka>();
    case Kind::IsxodBinary: {
        auto editor = std::make_unique<EditIsxod>();
        editor->binaryMode = true;
        return editor;
    }
    case Kind::IsxodText:
        return std::make_unique<EditIsxod>();
    }
    return nullptr;
}

struct Key
{
    int key;
    Qt::KeyboardModifiers modifiers;
    QString text;
};

void press(QWidget *w, const Key &k)
{
    QKeyEvent press(QEvent::KeyPress, k.key, k.modifiers, k.text);
    QApplication::sendEvent(w, &press);
    QKeyEvent release(QEvent::KeyRelease, k.key, k.modifiers, k.text);
    QApplication::sendEvent(w, &release);
}

const Key kDigit0{Qt::Key_0, Qt::NoModifier, QStringLiteral("0")};
const Key kDigit1{Qt::Key_1, Qt::NoModifier, QStringLiteral("1")};
const Key kDigit2{Qt::Key_2, Qt::NoModifier, QStringLiteral("2")};
const Key kLetter{Qt::Key_A, Qt::NoModifier, QStringLiteral("a")};
const Key kCyrillic{0x42f, Qt::NoModifier, QStringLiteral("я")};
const Key kSpace{Qt::Key_Space, Qt::NoModifier, QStringLiteral(" ")};
const Key kEnter{Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r")};
const Key kBackspace{Qt::Key_Backspace, Qt::NoModifier, QString()};
const Key kDelete{Qt::Key_Delete, Qt::NoModifier, QString()};
const Key kLeft{Qt::Key_Left, Qt::NoModifier, QString()};
const Key kHome{Qt::Key_Home, Qt::NoModifier, QString()};
const Key kCtrlA{Qt::Key_A, Qt::ControlModifier, QString()};
const Key kCtrlV{Qt::Key_V, Qt::ControlModifier, QString()};
const Key kCtrlX{Qt::Key_X, Qt::ControlModifier, QString()};
const Key kCtrlShiftV{Qt::Key_V, Qt::ControlModifier | Qt::ShiftModifier, QString()};
const Key kShift1{Qt::Key_1, Qt::ShiftModifier, QStringLiteral("1")};

} // namespace

Q_DECLARE_METATYPE(Kind)
Q_DECLARE_METATYPE(Key)

class TestEditors : public QObject
{
    Q_OBJECT

private slots:
    void keys_data();
    void keys();
    void paste_data();
    void paste();
    void caretMovesOnlyWithMouse();
    void selectAllThenDeleteAtLimit();
};

// Each row: an editor holding `length` digits "0" (or letters for the text
// rule), one key, and the text length afterwards.
void TestEditors::keys_data()
{
    QTest::addColumn<Kind>("kind");
    QTest::addColumn<int>("length");
    QTest::addColumn<Key>("key");
    QTest::addColumn<int>("expected");

    const struct
    {
        Kind kind;
        const char *name;
        int limit;
    } binary[] = {{Kind::Shifr, "EditShifr", 5040},
                  {Kind::Shifr2, "EditShifr2", 24480},
                  {Kind::Scepka, "EditScepka", 240},
                  {Kind::IsxodBinary, "EditIsxod binary", 24464}};
    for (const auto &e : binary) {
        const int n = e.limit;
        auto row = [&](const char *what, int length, Key key, int expected) {
            QTest::addRow("%s: %s", e.name, what) << e.kind << length << key << expected;
        };
        row("1 just below the limit reaches it", n - 1, kDigit1, n);
        row("0 just below the limit reaches it", n - 1, kDigit0, n);
        row("digit at the limit is dropped", n, kDigit0, n);
        row("backspace at the limit", n, kBackspace, n - 1);
        row("shift+1 counts as the key 1", 5, kShift1, 6);
        row("digit 2 dropped", 5, kDigit2, 5);
        row("letter dropped", 5, kLetter, 5);
        row("space dropped", 5, kSpace, 5);
        row("enter dropped", 5, kEnter, 5);
        row("backspace below the limit", 5, kBackspace, 4);
        row("ctrl+x dropped", 5, kCtrlX, 5);
    }
    QTest::addRow("EditIsxod text: letter below the limit") << Kind::IsxodText << 1528 << kLetter << 1529;
    QTest::addRow("EditIsxod text: cyrillic below the limit") << Kind::IsxodText << 10 << kCyrillic << 11;
    QTest::addRow("EditIsxod text: enter below the limit") << Kind::IsxodText << 10 << kEnter << 11;
    QTest::addRow("EditIsxod text: letter at the limit") << Kind::IsxodText << 1529 << kLetter << 1529;
    QTest::addRow("EditIsxod text: digit at the limit") << Kind::IsxodText << 1529 << kDigit1 << 1529;
    QTest::addRow("EditIsxod text: backspace at the limit") << Kind::IsxodText << 1529 << kBackspace << 1528;
    QTest::addRow("EditIsxod text: beyond the limit only deletes") << Kind::IsxodText << 1600 << kSpace << 1600;
}

void TestEditors::keys()
{
    QFETCH(Kind, kind);
    QFETCH(int, length);
    QFETCH(Key, key);
    QFETCH(int, expected);

    auto editor = makeEditor(kind);
    const QChar fill = kind == Kind::IsxodText ? QLatin1Char('x') : QLatin1Char('0');
    editor->setPlainText(QString(length, fill));
    editor->moveCursor(QTextCursor::End);
    press(editor.get(), key);
    QCOMPARE(editor->toPlainText().length(), expected);
}

// Each row: editor, its text length, the clipboard before the paste, the
// inserted text and the clipboard afterwards.
void TestEditors::paste_data()
{
    QTest::addColumn<Kind>("kind");
    QTest::addColumn<int>("length");
    QTest::addColumn<Key>("key");
    QTest::addColumn<QString>("clipboard");
    QTest::addColumn<QString>("inserted");
    QTest::addColumn<QString>("clipboardAfter");

    const QString digits100 = QString(50, QLatin1Char('1')) + QString(50, QLatin1Char('0'));
    QTest::newRow("scepka 200 + 100 digits keeps the first 40")
        << Kind::Scepka << 200 << kCtrlV << digits100 << digits100.left(40) << digits100.left(40);
    QTest::newRow("scepka 200 + 40 digits fits exactly")
        << Kind::Scepka << 200 << kCtrlV << digits100.left(40) << digits100.left(40) << digits100.left(40);
    QTest::newRow("scepka 200 + 39 digits unchanged")
        << Kind::Scepka << 200 << kCtrlV << digits100.left(39) << digits100.left(39) << digits100.left(39);
    QTest::newRow("space in the clipboard blocks the paste")
        << Kind::Scepka << 10 << kCtrlV << QStringLiteral("01 10") << QString() << QStringLiteral("01 10");
    QTest::newRow("line break in the clipboard blocks the paste")
        << Kind::Shifr << 10 << kCtrlV << QStringLiteral("01\n10") << QString() << QStringLiteral("01\n10");
    QTest::newRow("digit 2 in the clipboard blocks the paste")
        << Kind::Shifr2 << 10 << kCtrlV << QStringLiteral("0120") << QString() << QStringLiteral("0120");
    QTest::newRow("paste at the limit is dropped")
        << Kind::Scepka << 240 << kCtrlV << QStringLiteral("1") << QString() << QStringLiteral("1");
    QTest::newRow("ctrl+shift+v is not a paste")
        << Kind::Scepka << 10 << kCtrlShiftV << QStringLiteral("1") << QString() << QStringLiteral("1");
    QTest::newRow("isxod binary trims to 24464") << Kind::IsxodBinary << 24460 << kCtrlV << QStringLiteral("101010")
                                                 << QStringLiteral("1010") << QStringLiteral("1010");
    QTest::newRow("isxod text takes any characters")
        << Kind::IsxodText << 0 << kCtrlV << QStringLiteral("Привет, мир 2!") << QStringLiteral("Привет, мир 2!")
        << QStringLiteral("Привет, мир 2!");
    QTest::newRow("isxod text trims to 1529") << Kind::IsxodText << 1520 << kCtrlV << QStringLiteral("абвгдежзийк")
                                              << QStringLiteral("абвгдежзи") << QStringLiteral("абвгдежзи");
    QTest::newRow("isxod text: exactly 1528 after the paste is left alone")
        << Kind::IsxodText << 1520 << kCtrlV << QStringLiteral("абвгдежз") << QStringLiteral("абвгдежз")
        << QStringLiteral("абвгдежз");
    QTest::newRow("isxod text at the limit drops the paste")
        << Kind::IsxodText << 1529 << kCtrlV << QStringLiteral("a") << QString() << QStringLiteral("a");
}

void TestEditors::paste()
{
    QFETCH(Kind, kind);
    QFETCH(int, length);
    QFETCH(Key, key);
    QFETCH(QString, clipboard);
    QFETCH(QString, inserted);
    QFETCH(QString, clipboardAfter);

    auto editor = makeEditor(kind);
    const QChar fill = kind == Kind::IsxodText ? QLatin1Char('x') : QLatin1Char('0');
    const QString before(length, fill);
    editor->setPlainText(before);
    editor->moveCursor(QTextCursor::End);
    QApplication::clipboard()->setText(clipboard);
    press(editor.get(), key);
    QCOMPARE(editor->toPlainText(), before + inserted);
    QCOMPARE(QApplication::clipboard()->text(), clipboardAfter);
}

void TestEditors::caretMovesOnlyWithMouse()
{
    EditShifr editor;
    editor.setPlainText(QStringLiteral("0101"));
    editor.moveCursor(QTextCursor::End);
    for (const Key &k : {kLeft, kHome}) {
        press(&editor, k);
        QCOMPARE(editor.textCursor().position(), 4);
    }
    press(&editor, kDigit1);
    QCOMPARE(editor.toPlainText(), QStringLiteral("01011"));
}

void TestEditors::selectAllThenDeleteAtLimit()
{
    EditScepka editor;
    editor.setPlainText(QString(300, QLatin1Char('1'))); // set by the program: beyond the limit
    press(&editor, kCtrlA);
    press(&editor, kDelete);
    QCOMPARE(editor.toPlainText(), QString());
}

QTEST_MAIN(TestEditors)
#include "tst_editors.moc"
