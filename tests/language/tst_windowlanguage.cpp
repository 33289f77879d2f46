// The window started under each messages locale and with --lang, offscreen: its title, the tab texts and
// one message of each page in the run's language; in English not one Cyrillic letter in any widget text,
// tool tip or dialog title, in Russian every text as the window has always shown it.
#include "app/filedialogs.h"
#include "app/mainwindow.h"
#include "app/supportwindow.h"
#include "files/filejob.h"
#include "language/language.h"
#include "scripteddialogs.h"
#include "sidewaysscrolling.h"
#include "ui_mainwindow.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QAction>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QResource>
#include <QTabWidget>
#include <QToolBox>
#include <QtTest>

#include <memory>

struct MainWindowProbe
{
    static Ui_MainWindow &ui(MainWindow &w) { return *w.ui; }
};

using tireon::language::Language;
namespace language = tireon::language;

namespace {

const char *const kLocaleVariables[] = {"LC_ALL", "LC_MESSAGES", "LANG", "LANGUAGE"};

// Sets the locale variables of one row and puts the old ones back.
class LocaleScope
{
public:
    explicit LocaleScope(const QStringList &assignments)
    {
        for (const char *name : kLocaleVariables) {
            saved_.append({name, qgetenv(name), qEnvironmentVariableIsSet(name)});
            qunsetenv(name);
        }
        for (const QString &assignment : assignments)
            qputenv(assignment.section(QLatin1Char('='), 0, 0).toLatin1(),
                    assignment.section(QLatin1Char('='), 1).toUtf8());
    }
    ~LocaleScope()
    {
        for (const Saved &s : saved_) {
            if (s.set)
                qputenv(s.name, s.value);
            else
                qunsetenv(s.name);
        }
    }

private:
    struct Saved
    {
        const char *name;
        QByteArray value;
        bool set;
    };
    QList<Saved> saved_;
};

bool hasCyrillic(const QString &text)
{
    for (const QChar c : text)
        if (c.unicode() >= 0x0400 && c.unicode() <= 0x052F)
            return true;
    return false;
}

// Every text of `root` and its children that a user can see, each named by its widget, whether or not its
// page is in front: titles, texts, tool tips, placeholders, tab, tool box, combo box and list items.
QStringList widgetTexts(QWidget *root)
{
    QStringList texts;
    QList<QWidget *> widgets = root->findChildren<QWidget *>();
    widgets.prepend(root);
    for (QWidget *w : widgets) {
        const auto add = [&](const char *what, const QString &text) {
            if (!text.isEmpty())
                texts << w->objectName() + QLatin1Char(' ') + QLatin1String(what) + QLatin1String(": ") + text;
        };
        if (w->isWindow())
            add("title", w->windowTitle());
        add("tool tip", w->toolTip());
        if (auto *label = qobject_cast<QLabel *>(w)) {
            add("text", label->text());
        } else if (auto *button = qobject_cast<QAbstractButton *>(w)) {
            add("text", button->text());
        } else if (auto *line = qobject_cast<QLineEdit *>(w)) {
            add("text", line->text());
            add("placeholder", line->placeholderText());
        } else if (auto *edit = qobject_cast<QPlainTextEdit *>(w)) {
            add("text", edit->toPlainText());
            add("placeholder", edit->placeholderText());
        } else if (auto *group = qobject_cast<QGroupBox *>(w)) {
            add("title", group->title());
        } else if (auto *tabs = qobject_cast<QTabWidget *>(w)) {
            for (int i = 0; i < tabs->count(); ++i) {
                add("tab", tabs->tabText(i));
                add("tab tool tip", tabs->tabToolTip(i));
            }
        } else if (auto *box = qobject_cast<QToolBox *>(w)) {
            for (int i = 0; i < box->count(); ++i) {
                add("item", box->itemText(i));
                add("item tool tip", box->itemToolTip(i));
            }
        } else if (auto *combo = qobject_cast<QComboBox *>(w)) {
            for (int i = 0; i < combo->count(); ++i)
                add("item", combo->itemText(i));
        } else if (auto *list = qobject_cast<QListWidget *>(w)) {
            for (int i = 0; i < list->count(); ++i) {
                add("item", list->item(i)->text());
                add("item tool tip", list->item(i)->toolTip());
            }
        } else if (auto *spin = qobject_cast<QAbstractSpinBox *>(w)) {
            add("special value", spin->specialValueText());
        }
    }
    return texts;
}

QStringList tabTexts(QTabWidget *tabs)
{
    QStringList texts;
    for (int i = 0; i < tabs->count(); ++i)
        texts << tabs->tabText(i);
    return texts;
}

QString buttonText(QMessageBox &box, QMessageBox::StandardButton which)
{
    return box.button(which) ? box.button(which)->text().remove(QLatin1Char('&')) : QString();
}

// What one run of the window shows: its widgets at start, then one message of each page and the dialogs
// the pages open (answered by the script: cancelled).
struct Shown
{
    QStringList texts; // all of them, digits masked (keys and ciphertexts are random)
    QString title;
    QStringList diagramTabs;
    QStringList pages; // the two tool boxes' items
    QString filePage;  // the file page's status line
    QString calculatorVerdict;
    QString bitCount;       // the ciphertext's bit count
    QString balance;        // the round page's balance
    QString surplus;        // the test page's criterion 2 item
    QStringList keyHistory; // the undo and redo of key changes
    QStringList dialogs;    // titles and filters of the file dialogs
    QStringList questionButtons;
    QImage roundDiagram;
    QStringList sideways; // the views that scroll sideways at 1024x768 and 1600x1000
};

Shown showWindow()
{
    Shown shown;
    MainWindow window;
    SupportWindow progress;
    window.supportWindow = &progress;
    QStringList answers;
    QList<DialogCall> calls;
    window.setFileDialogs(std::make_unique<ScriptedDialogs>(&answers, &calls));
    window.show();
    Ui_MainWindow &ui = MainWindowProbe::ui(window);

    ui.plainTextEdit_10->setPlainText(QStringLiteral("111"));
    ui.pushButton_13->click();
    shown.calculatorVerdict = ui.lineEdit_5->text();
    ui.pushButton_7->click(); // open a key file
    ui.checkBox_2->click();   // the file page
    shown.filePage = ui.lineEdit_4->text();
    ui.pushButton->click();    // encrypt a file
    ui.pushButton_12->click(); // test a file
    for (const DialogCall &call : calls)
        shown.dialogs << call.caption << call.filter;

    // Before the question box, which is a child of the window.
    QStringList texts = widgetTexts(&window) + widgetTexts(&progress);
    const auto box = FileDialogs::questionBox(&window, tireon::files::replaceQuestionTitle(),
                                              tireon::files::replaceQuestion(QStringLiteral("a.kerun")));
    shown.questionButtons << box->windowTitle() << box->text() << buttonText(*box, QMessageBox::Yes)
                          << buttonText(*box, QMessageBox::No);

    shown.title = window.windowTitle();
    shown.diagramTabs = tabTexts(ui.tabWidget_2);
    for (QToolBox *box : {ui.toolBox, ui.toolBox_2})
        for (int i = 0; i < box->count(); ++i)
            shown.pages << box->itemText(i);
    shown.bitCount = ui.label_14->text();
    for (QLabel *label : window.findChildren<QLabel *>())
        if (label->text().endsWith(QLatin1String(": 0")))
            shown.balance = label->text();
    for (int i = 0; i < ui.listWidget_2->count(); ++i) {
        const QString item = ui.listWidget_2->item(i)->text();
        if (!item.at(0).isDigit() && !item.startsWith(QLatin1String("XY")))
            shown.surplus = item.section(QLatin1Char(':'), 0, 0);
    }
    for (const char *name : {"undoKeyAction", "redoKeyAction"})
        if (const auto *action = window.findChild<QAction *>(QLatin1String(name)))
            shown.keyHistory << action->text();
    shown.roundDiagram = ui.label->pixmap(Qt::ReturnByValue).toImage();
    for (const QSize size : {QSize(1024, 768), QSize(1600, 1000)}) {
        window.resize(size);
        for (const QString &view : tireon::test::sidewaysScrolling(&window))
            shown.sideways << QStringLiteral("%1x%2: ").arg(size.width()).arg(size.height()) + view;
    }

    static const QRegularExpression digits(QStringLiteral("[0-9]+"));
    // The live verdicts judge a ciphertext made with a random temporary key and vector: "+" or "-".
    static const QRegularExpression verdict(QStringLiteral("<span style=' color:#[0-9a-f]+;'>[+-]</span>"));
    // Qt's own button texts are checked apart: without a catalogue they are English.
    for (QString text : texts + shown.dialogs + shown.questionButtons.mid(0, 2))
        shown.texts << text.replace(verdict, QStringLiteral("(verdict)")).replace(digits, QStringLiteral("#"));
    return shown;
}

} // namespace

class TestWindowLanguage : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void window_data();
    void window();

private:
    // The window without any catalogue: its texts as written, the Russian the window has always shown.
    Shown sources;
};

void TestWindowLanguage::initTestCase()
{
    sources = showWindow();
    QCOMPARE(sources.title, QStringLiteral("Шифр Тиреон [Версия 5.0.3]"));
}

void TestWindowLanguage::cleanupTestCase()
{
    language::use(*QCoreApplication::instance(), Language::Russian);
}

void TestWindowLanguage::window_data()
{
    QTest::addColumn<QStringList>("env");
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("expected");

    const QStringList none;
    QTest::newRow("ru_RU.UTF-8") << QStringList{"LANG=ru_RU.UTF-8"} << none << "ru";
    QTest::newRow("C.UTF-8") << QStringList{"LC_ALL=C.UTF-8"} << none << "ru";
    QTest::newRow("no locale") << QStringList{} << none << "ru";
    QTest::newRow("de_DE.UTF-8") << QStringList{"LANG=de_DE.UTF-8"} << none << "ru";
    QTest::newRow("en_US.UTF-8") << QStringList{"LANG=en_US.UTF-8"} << none << "en";
    QTest::newRow("LC_MESSAGES=en_GB.UTF-8")
        << QStringList{"LANG=ru_RU.UTF-8", "LC_MESSAGES=en_GB.UTF-8"} << none << "en";
    QTest::newRow("LANGUAGE=en under ru_RU") << QStringList{"LANG=ru_RU.UTF-8", "LANGUAGE=en"} << none << "en";
    QTest::newRow("--lang en under ru_RU") << QStringList{"LANG=ru_RU.UTF-8"} << QStringList{"--lang", "en"} << "en";
    QTest::newRow("--lang en under C.UTF-8") << QStringList{"LC_ALL=C.UTF-8"} << QStringList{"--lang=en"} << "en";
    QTest::newRow("--lang ru under en_US") << QStringList{"LC_ALL=en_US.UTF-8"} << QStringList{"--lang", "ru"} << "ru";
}

void TestWindowLanguage::window()
{
    QFETCH(QStringList, env);
    QFETCH(QStringList, arguments);
    QFETCH(QString, expected);

    Shown shown;
    {
        const LocaleScope scope(env);
        const language::Choice choice =
            language::choose(QStringList{QStringLiteral("tireon")} + arguments,
                             QProcessEnvironment::systemEnvironment(), language::kWindowDefault);
        QVERIFY(!choice.refused);
        QCOMPARE(choice.arguments, QStringList{QStringLiteral("tireon")});
        QCOMPARE(language::code(choice.language), expected);
        language::use(*QCoreApplication::instance(), choice.language);
        shown = showWindow();
    }

    QVERIFY2(shown.sideways.isEmpty(), qPrintable(shown.sideways.join(QLatin1Char('\n'))));

    const QString translations = QLibraryInfo::location(QLibraryInfo::TranslationsPath);
    const bool qtSpeaksRussian = QDir(translations).exists(QStringLiteral("qtbase_ru.qm"));
    if (expected == QLatin1String("ru")) {
        QCOMPARE(shown.texts, sources.texts);
        QCOMPARE(shown.title, QStringLiteral("Шифр Тиреон [Версия 5.0.3]"));
        QCOMPARE(shown.diagramTabs.mid(0, 3), (QStringList{"Шифрование", "Нормировка", "Сцепка"}));
        QCOMPARE(shown.filePage, QStringLiteral("Откройте файл!"));
        QCOMPARE(shown.calculatorVerdict, QStringLiteral("Неприводим"));
        QVERIFY2(shown.bitCount.endsWith(QStringLiteral(" бит)")), qPrintable(shown.bitCount));
        QCOMPARE(shown.balance, QStringLiteral("Балансировка: 0"));
        QCOMPARE(shown.surplus, QStringLiteral("Лишние"));
        QCOMPARE(shown.keyHistory, (QStringList{"Отменить", "Повторить"}));
        if (qtSpeaksRussian)
            QCOMPARE(shown.questionButtons.mid(2), (QStringList{"Да", "Нет"}));
        QCOMPARE(shown.roundDiagram, sources.roundDiagram);
        return;
    }

    for (const QString &text : shown.texts)
        QVERIFY2(!hasCyrillic(text), qPrintable(text));
    QCOMPARE(shown.title, QStringLiteral("Tireon cipher [Version 5.0.3]"));
    QCOMPARE(shown.diagramTabs.mid(0, 3), (QStringList{"Encryption", "Normalization", "Chaining"}));
    QCOMPARE(shown.pages.size(), sources.pages.size());
    QCOMPARE(shown.filePage, QStringLiteral("Open a file!"));
    QCOMPARE(shown.calculatorVerdict, QStringLiteral("Irreducible"));
    QVERIFY2(shown.bitCount.endsWith(QLatin1String(" bits)")), qPrintable(shown.bitCount));
    QCOMPARE(shown.balance, QStringLiteral("Balance: 0"));
    QCOMPARE(shown.surplus, QStringLiteral("Surplus"));
    // Undo, not the calculator's Cancel, though both are "Отменить" in Russian.
    QCOMPARE(shown.keyHistory, (QStringList{"Undo", "Redo"}));
    QCOMPARE(shown.dialogs.size(), sources.dialogs.size());
    QCOMPARE(shown.questionButtons.mid(2), (QStringList{"Yes", "No"}));
    // The diagrams come in a version with English labels of the same size.
    QVERIFY(!shown.roundDiagram.isNull());
    QCOMPARE(shown.roundDiagram.size(), sources.roundDiagram.size());
    QVERIFY(shown.roundDiagram != sources.roundDiagram);
}

QTEST_MAIN(TestWindowLanguage)
#include "tst_windowlanguage.moc"
