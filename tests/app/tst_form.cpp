// The two forms, built into plain windows: the object names, classes, texts,
// ranges, defaults and initial pages that the window's slots and the other
// subsystems rely on. A renamed widget silently loses its auto-connected slot,
// so names and classes are checked for every object.
#include "ui_mainwindow.h"
#include "ui_supportwindow.h"

#include <QMenuBar>
#include <QStatusBar>
#include <QToolBar>
#include <QTranslator>
#include <QtTest>

#include <climits>
#include <functional>
#include <memory>
#include <vector>

namespace {

// Builds the form into a plain QMainWindow, so no slot of the application's own window class
// reacts when a test clicks something. The widgets are children of window and are freed with it;
// ui only holds pointers to them, so it must not be used once the window is gone. Each instance is
// independent of the others, and for that reason tests that change state make their own.
struct MainForm
{
    MainForm() { ui.setupUi(&window); }
    QMainWindow window;
    Ui_MainWindow ui;
};

// Searches the whole tree below root, not root itself, for objects of type T with this name. A
// missing name, a wrong class and a duplicate all give nullptr, so callers need a single check to
// cover the three cases. With T = QObject a layout and a widget sharing a name also count as a
// duplicate; a narrower T sees only its own kind.
template <typename T> T *findOne(const QObject &root, const QString &name)
{
    const QList<T *> found = root.findChildren<T *>(name);
    return found.size() == 1 ? found.first() : nullptr;
}

// One class name and the object names that must have exactly that class. The pointers refer to
// string literals, so they stay valid for the whole run and are never freed.
struct ClassGroup
{
    const char *className;
    std::vector<const char *> names;
};

// Every widget and layout of the main form, by class.
const std::vector<ClassGroup> &formObjects()
{
    // Built on the first call and kept, so the returned reference stays valid. The list is used in
    // both directions: objectNamesAndClasses() looks up each entry in the form, and
    // noUnlistedObjects() compares the form's names with the entries. Adding, removing or renaming
    // a widget or layout in the form therefore needs the same change here.
    static const std::vector<ClassGroup> groups = {
        {"QWidget",
         {"centralWidget", "page", "page_5", "page_10", "tab", "tab_5", "tab_9", "tab_7", "tab_6", "tab_3", "tab_8",
          "tab_4", "page_6", "page_7", "page_3", "page_2", "page_4", "page_11", "page_12"}},
        {"QToolBox", {"toolBox", "toolBox_2"}},
        {"QTabWidget", {"tabWidget", "tabWidget_2"}},
        {"QStackedWidget", {"stackedWidget", "stackedWidget_2", "stackedWidget_3"}},
        {"QGroupBox", {"groupBox", "groupBox_3", "groupBox_4", "groupBox_5"}},
        {"QLabel", {"label",    "label_3",  "label_4",  "label_5",  "label_6",  "label_7",  "label_8",  "label_11",
                    "label_12", "label_13", "label_14", "label_15", "label_16", "label_17", "label_18", "label_19",
                    "label_20", "label_21", "label_23", "label_24", "label_25", "label_26", "label_27", "label_28",
                    "label_29", "label_30", "label_32", "label_33", "label_34"}},
        {"EditShifr", {"plainTextEdit_2", "plainTextEdit_3", "plainTextEdit_4", "plainTextEdit_5"}},
        {"EditShifr2", {"plainTextEdit_6"}},
        {"EditIsxod", {"plainTextEdit"}},
        {"EditScepka", {"plainTextEdit_8"}},
        {"QPlainTextEdit", {"plainTextEdit_7", "plainTextEdit_9", "plainTextEdit_10"}},
        {"QPushButton",
         {"pushButton", "pushButton_2", "pushButton_3", "pushButton_4", "pushButton_5", "pushButton_6", "pushButton_7",
          "pushButton_8", "pushButton_9", "pushButton_10", "pushButton_11", "pushButton_12", "pushButton_13",
          "pushButton_15"}},
        {"QLineEdit", {"lineEdit", "lineEdit_2", "lineEdit_3", "lineEdit_4", "lineEdit_5"}},
        {"QSpinBox",
         {"spinBox", "spinBox_3", "spinBox_4", "spinBox_5", "spinBox_6", "spinBox_7", "spinBox_8", "spinBox_9",
          "spinBox_11", "spinBox_12", "spinBox_13"}},
        {"QCheckBox", {"checkBox", "checkBox_2", "checkBox_3", "checkBox_5", "checkBox_6", "checkBox_7"}},
        {"QRadioButton", {"radioButton", "radioButton_2", "radioButton_3", "radioButton_4"}},
        {"QListWidget", {"listWidget_2"}},
        {"QGraphicsView", {"graphicsView"}},
        {"QComboBox", {"comboBox"}},
        {"QGridLayout",
         {"gridLayout", "gridLayout_2", "gridLayout_3", "gridLayout_4", "gridLayout_5", "gridLayout_6", "gridLayout_8",
          "gridLayout_9", "gridLayout_10", "gridLayout_11", "gridLayout_12", "gridLayout_13", "gridLayout_14",
          "gridLayout_15", "gridLayout_16", "gridLayout_17", "gridLayout_18", "gridLayout_19", "gridLayout_20"}},
        {"QHBoxLayout",
         {"horizontalLayout", "horizontalLayout_2", "horizontalLayout_3", "horizontalLayout_4", "layoutn"}},
        {"QVBoxLayout", {"verticalLayout"}},
    };
    return groups;
}

// Marks every text that passes through the translation function with its
// context, so a test can see which context the form uses.
class ContextMarker : public QTranslator
{
public:
    // QTranslator counts as empty until a translation file is loaded, and installTranslator()
    // returns false for an empty translator. This one never loads a file, so it has to report
    // itself as filled.
    bool isEmpty() const override { return false; }
    // Puts the context in square brackets before the unchanged source text: context "MainWindow"
    // with "Сложение" gives "[MainWindow]Сложение". The two-argument arg() fills both places in
    // one pass, so a percent sign followed by a digit in the source text would not be replaced
    // again. The disambiguation and plural arguments are ignored.
    QString translate(const char *context, const char *sourceText, const char * = nullptr, int = -1) const override
    {
        return QStringLiteral("[%1]%2").arg(QLatin1String(context), QString::fromUtf8(sourceText));
    }
};

// A single caption of three lines, with the line breaks as part of the text. It is shared by the
// plain caption row and by the translated check, which expects the same text behind the context
// mark.
const QString kSubstitutionButton = QStringLiteral("Вычислить обратный многочлен\n"
                                                   "{Операция замены}\n"
                                                   "Алгоритм Евклида");

} // namespace

// QtTest runs the private slots in the order declared, and a slot ending in _data fills the table
// for the slot of the same name, which then runs once per row. The tests on the shared form only
// read it. Those that click, switch tabs or install a translator build a form of their own, so no
// test depends on what an earlier one left behind.
class TestForm : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();

    void objectNamesAndClasses_data();
    void objectNamesAndClasses();
    void noUnlistedObjects();

    void window();

    void spinBoxes_data();
    void spinBoxes();
    void segmentSharesAddUpToHundred();

    void captions_data();
    void captions();
    void editors_data();
    void editors();
    void chainingVectorDefault();

    void checkStates_data();
    void checkStates();
    void radioButtonsFormTwoGroups();

    void containers_data();
    void containers();
    void trailingDiagramTabsAreEmpty();

    void itemLists_data();
    void itemLists();

    void widgetProperties_data();
    void widgetProperties();
    void baseColours_data();
    void baseColours();
    void fonts_data();
    void fonts();
    void pictures_data();
    void pictures();
    void cellAlignment_data();
    void cellAlignment();
    void layoutSpacing_data();
    void layoutSpacing();

    void textsUseTheirFormsContext();

    void progressDialog();

private:
    // Null until initTestCase() fills it, then shared by the tests for the rest of the run. It
    // must stay as setupUi() left it, because the tests compare it with the initial state.
    std::unique_ptr<MainForm> form;
};

// QtTest calls this once before the first test. The form is created here and not in a member
// initialiser, so building it is part of the run and reported as such.
void TestForm::initTestCase()
{
    form = std::make_unique<MainForm>();
}

// Turns the grouped list into one row per object, tagged with the object name, so a failure points
// straight at the widget and the other rows still run. The tags would clash if a name were listed
// twice.
void TestForm::objectNamesAndClasses_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("className");
    for (const ClassGroup &group : formObjects())
        for (const char *name : group.names)
            QTest::newRow(name) << QString::fromLatin1(name) << QString::fromLatin1(group.className);
}

// Looks the name up as a plain QObject first, so a widget of the wrong class is still found and
// reported with its real class instead of as missing.
void TestForm::objectNamesAndClasses()
{
    QFETCH(QString, name);
    QFETCH(QString, className);
    // Exactly one object per name: a duplicate would take the other's slot.
    const QObject *object = findOne<QObject>(form->window, name);
    QVERIFY2(object, qPrintable(name));
    // Compares the exact run-time class, not a base class. If a field of class EditShifr were
    // turned into a plain QPlainTextEdit, a cast to the base would still succeed, but this
    // comparison fails. It also relies on the custom editors carrying Q_OBJECT, since without it
    // className() would name the nearest base that does.
    QCOMPARE(QString::fromLatin1(object->metaObject()->className()), className);
}

// The reverse of objectNamesAndClasses(): that one finds listed names missing from the form, this
// one finds names in the form that nobody listed.
void TestForm::noUnlistedObjects()
{
    // Every named widget and layout of the form is one of the listed ones.
    // Toolkit-internal parts are named "qt_...", except the window's own layout
    // and the scroll buttons of tab bars.
    const auto isInternal = [this](const QObject *object) {
        // Three separate exemptions: the reserved prefix, the layout QMainWindow creates for
        // itself, and anything whose direct parent is a tab bar. The window layout is matched by
        // pointer, so a layout of the form can't slip through by having a similar name.
        return object->objectName().startsWith(QLatin1String("qt_")) || object == form->window.layout() ||
               qobject_cast<const QTabBar *>(object->parent());
    };
    QStringList found;
    for (QObject *object : form->window.findChildren<QObject *>()) {
        // Unnamed objects are skipped because the toolkit creates many helpers without a name, and
        // the form's slots are matched by name anyway.
        if (object->objectName().isEmpty() || isInternal(object))
            continue;
        // Only widgets and layouts are collected. Other named children, such as actions or item
        // models, are outside what the list describes and don't fail the test.
        if (qobject_cast<QWidget *>(object) || qobject_cast<QLayout *>(object))
            found << object->objectName();
    }
    QStringList listed;
    for (const ClassGroup &group : formObjects())
        for (const char *name : group.names)
            listed << QString::fromLatin1(name);
    // The tree yields names in creation order while the list is grouped by class, so both are
    // sorted before comparing. Sorting keeps duplicates: a name that occurs twice in the form but
    // once in the list still makes the two differ.
    found.sort();
    listed.sort();
    QCOMPARE(found, listed);
}

// Checks the properties of the window itself, which the name lists can't cover because
// findChildren() never returns the root it starts from.
void TestForm::window()
{
    const QMainWindow &w = form->window;
    QCOMPARE(w.objectName(), QStringLiteral("MainWindow"));
    QCOMPARE(w.windowTitle(), QStringLiteral("Шифр Тиреон [Версия 5.0.3]"));
    QCOMPARE(w.size(), QSize(1024, 768));
    // The minimum equals the initial size, so the window can be enlarged but not made smaller than
    // it starts.
    QCOMPARE(w.minimumSize(), QSize(1024, 768));
    QCOMPARE(w.centralWidget(), form->ui.centralWidget);
    // Searching for children is deliberate in effect: menuBar() and statusBar() create the bar
    // when there is none, so calling them would add the very widget whose absence is checked here.
    QVERIFY(w.findChildren<QMenuBar *>().isEmpty());
    QVERIFY(w.findChildren<QToolBar *>().isEmpty());
    QVERIFY(w.findChildren<QStatusBar *>().isEmpty());
    // windowIcon() falls back to the application's icon when the window has none, so this holds
    // only as long as the test program sets no application icon.
    QVERIFY(w.windowIcon().isNull());
    // The tab widget and verticalLayout are in the form as empty places. Placing a page or an item
    // in them in the form would shift the positions of anything added later at run time.
    QCOMPARE(form->ui.tabWidget->count(), 0);
    QCOMPARE(form->ui.verticalLayout->count(), 0);
}

// One row per spin box with its range, its default and whether the user may edit it. The words
// after the object name in a tag only help in reading a report; the lookup uses the name column.
void TestForm::spinBoxes_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("minimum");
    QTest::addColumn<int>("maximum");
    QTest::addColumn<int>("value");
    QTest::addColumn<bool>("readOnly");

    QTest::newRow("spinBox rounds") << "spinBox" << 1 << 21 << 1 << false;
    // The next four rows belong together: the minimums are 1, 2, 3, 4 and the maximums 238, 239,
    // 240, 241, each one above the box before. Four strictly rising values therefore fit at either
    // end, and the defaults 1, 20, 40, 81 rise as well. Changing one limit alone would break that
    // step.
    QTest::newRow("spinBox_8 starts at its minimum") << "spinBox_8" << 1 << 238 << 1 << false;
    QTest::newRow("spinBox_3") << "spinBox_3" << 2 << 239 << 20 << false;
    QTest::newRow("spinBox_4") << "spinBox_4" << 3 << 240 << 40 << false;
    QTest::newRow("spinBox_9") << "spinBox_9" << 4 << 241 << 81 << false;
    QTest::newRow("spinBox_5 P1") << "spinBox_5" << 0 << 100 << 70 << false;
    // Read-only, unlike the other spin boxes here. Its default is what the two editable shares
    // leave of a hundred: 100 - 70 - 5 = 25.
    QTest::newRow("spinBox_6 P2 derived") << "spinBox_6" << 0 << 100 << 25 << true;
    QTest::newRow("spinBox_7 P3") << "spinBox_7" << 0 << 100 << 5 << false;
    // INT_MAX means the box sets no practical upper limit, so code that reads this value can't
    // count on the form to keep it small. The same goes for the two rows below.
    QTest::newRow("spinBox_13 degree") << "spinBox_13" << 3 << INT_MAX << 80 << false;
    QTest::newRow("spinBox_12 attempts") << "spinBox_12" << 1 << INT_MAX << 1000 << false;
    QTest::newRow("spinBox_11 count starts at its minimum") << "spinBox_11" << 1 << INT_MAX << 1 << false;
}

// A failed QCOMPARE leaves the function at once. The limits are checked before the value because a
// spin box forces its value into its range, so a wrong limit could otherwise show up as a puzzling
// wrong value.
void TestForm::spinBoxes()
{
    QFETCH(QString, name);
    QFETCH(int, minimum);
    QFETCH(int, maximum);
    QFETCH(int, value);
    QFETCH(bool, readOnly);
    const auto *box = findOne<QSpinBox>(form->window, name);
    QVERIFY(box);
    QCOMPARE(box->minimum(), minimum);
    QCOMPARE(box->maximum(), maximum);
    QCOMPARE(box->value(), value);
    QCOMPARE(box->isReadOnly(), readOnly);
}

// Ties the three defaults to each other and not to fixed numbers: 70 + 25 + 5 = 100. Someone who
// changes one share and its row in spinBoxes_data() is still stopped here if the sum no longer
// fits.
void TestForm::segmentSharesAddUpToHundred()
{
    const Ui_MainWindow &ui = form->ui;
    QCOMPARE(ui.spinBox_5->value() + ui.spinBox_6->value() + ui.spinBox_7->value(), 100);
}

// The visible texts of labels, buttons, check boxes, radio buttons and group boxes. The three
// picture labels are absent, as pictures() requires their text to be empty.
void TestForm::captions_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("text");

    // The texts are compared in full, including line breaks and markup. For label_13 that means
    // the HTML source, because text() returns what was set and not what is drawn. Several
    // captions, such as those of the two radio button pairs, occur more than once, so the object
    // name and not the text identifies a row.
    const QList<QPair<const char *, QString>> rows = {
        {"groupBox", QStringLiteral("Генерация и тестирование неприводимых мн-нов")},
        {"groupBox_3", QStringLiteral("Настройка параметров раунда")},
        {"groupBox_4", QStringLiteral("Калькулятор обратных многочленов (поле mod2)")},
        {"groupBox_5", QStringLiteral("Операции (по mod бит в сегменте)")},
        {"label_3", QStringLiteral("Неприводимый многочлен")},
        {"label_4", QStringLiteral("Исходный текст (ИТ)")},
        {"label_5", QStringLiteral("Временный ключ (ВК)")},
        {"label_6", QStringLiteral("Количество раундов:")},
        {"label_7", QStringLiteral("Исходный многочлен")},
        {"label_11", QStringLiteral("Шифртекст (ШТ)")},
        {"label_12", QStringLiteral("Конфигурационный ключ (КК)")},
        {"label_13", QStringLiteral("<html><head/><body><p align=\"center\">0 мс</p></body></html>")},
        {"label_14", QStringLiteral("(0 бит)")},
        {"label_15", QStringLiteral("Критерий 2:")},
        {"label_16", QStringLiteral("Критерий 1:")},
        {"label_17", QStringLiteral("?")},
        {"label_18", QStringLiteral("?")},
        {"label_19", QStringLiteral("<")},
        {"label_20", QStringLiteral("<")},
        {"label_21", QStringLiteral("<")},
        {"label_23", QStringLiteral("P1")},
        {"label_24", QStringLiteral("P2")},
        {"label_25", QStringLiteral("P3")},
        {"label_27", QStringLiteral("? мс")},
        {"label_28", QStringLiteral("Результат:")},
        {"label_29", QStringLiteral("Степень:")},
        {"label_30", QStringLiteral("Попытки:")},
        {"label_32", QStringLiteral("Неприводимый многочлен")},
        {"label_33", QStringLiteral("Матрица Берлекемпа")},
        {"label_34", QStringLiteral("Кол-во:")},
        {"pushButton", QStringLiteral("Открыть файл")},
        {"pushButton_2", kSubstitutionButton},
        {"pushButton_3", QStringLiteral("Сгенерировать")},
        {"pushButton_4", QStringLiteral("Сложение")},
        {"pushButton_5", QStringLiteral("Вычитание")},
        {"pushButton_6", QStringLiteral("Сохранить")},
        {"pushButton_7", QStringLiteral("Открыть")},
        {"pushButton_8", QStringLiteral("Сгенерировать")},
        {"pushButton_9", QStringLiteral("ДВ")},
        {"pushButton_10", QStringLiteral("->")},
        {"pushButton_11", QStringLiteral("Сгенерировать")},
        {"pushButton_12", QStringLiteral("Тестирование файла")},
        {"pushButton_13", QStringLiteral("Тестировать")},
        {"pushButton_15", QStringLiteral("Генерировать")},
        {"checkBox", QStringLiteral("Двоичный вид")},
        {"checkBox_2", QStringLiteral("Файл")},
        {"checkBox_3", QStringLiteral("Оценка СП")},
        {"checkBox_5", QStringLiteral("Нормировка")},
        {"checkBox_6", QStringLiteral("Сцепка")},
        {"checkBox_7", QStringLiteral("Включить")},
        {"radioButton", QStringLiteral("Зашифровать")},
        {"radioButton_2", QStringLiteral("Расшифровать")},
        {"radioButton_3", QStringLiteral("Зашифровать")},
        {"radioButton_4", QStringLiteral("Расшифровать")},
    };
    // The object name serves both as the row tag and as the lookup key, so the two can't drift
    // apart.
    for (const auto &row : rows)
        QTest::newRow(row.first) << QString::fromLatin1(row.first) << row.second;
}

// Finds the object without assuming its type and then reads the caption in the way that type
// offers it: text() for labels and buttons, title() for group boxes.
void TestForm::captions()
{
    QFETCH(QString, name);
    QFETCH(QString, text);
    QObject *object = findOne<QObject>(form->window, name);
    QVERIFY(object);
    // The QAbstractButton branch covers push buttons, check boxes and radio buttons alike. A row
    // naming any other kind of widget ends in QFAIL, so it can't pass without a comparison.
    if (auto *label = qobject_cast<QLabel *>(object))
        QCOMPARE(label->text(), text);
    else if (auto *button = qobject_cast<QAbstractButton *>(object))
        QCOMPARE(button->text(), text);
    else if (auto *group = qobject_cast<QGroupBox *>(object))
        QCOMPARE(group->title(), text);
    else
        QFAIL("not a caption widget");
}

// Initial content and editability of the text fields. plainTextEdit_8 is not in the table; its
// long default is checked by its properties in chainingVectorDefault().
void TestForm::editors_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("readOnly");

    // Assembled from parts so the length can be checked by eye: 1 + 231 + 9 = 241 digits, which
    // makes the leading digit the coefficient of degree 240. The last nine digits 100101001 have
    // ones at 8, 5, 3 and 0, so the polynomial is x^240 + x^8 + x^5 + x^3 + 1.
    const QString irreducible240 = QLatin1Char('1') + QString(231, QLatin1Char('0')) + QStringLiteral("100101001");
    QTest::newRow("plainTextEdit source")
        << "plainTextEdit" << QStringLiteral("Введите текст для шифрования...") << false;
    // A null QString stands for "no text" here and in the rows below. QString treats null and
    // empty as equal in comparisons, so it matches whatever kind of empty string the editor
    // returns.
    QTest::newRow("plainTextEdit_2 temporary key empty") << "plainTextEdit_2" << QString() << false;
    QTest::newRow("plainTextEdit_3 inverse empty") << "plainTextEdit_3" << QString() << true;
    QTest::newRow("plainTextEdit_4 source polynomial") << "plainTextEdit_4" << QStringLiteral("11010101") << false;
    QTest::newRow("plainTextEdit_5 modulus")
        << "plainTextEdit_5" << QStringLiteral("100000000000000000000000000000000101") << false;
    QTest::newRow("plainTextEdit_6 ciphertext empty, editable") << "plainTextEdit_6" << QString() << false;
    QTest::newRow("plainTextEdit_7 empty") << "plainTextEdit_7" << QString() << true;
    QTest::newRow("plainTextEdit_9 matrix empty") << "plainTextEdit_9" << QString() << true;
    QTest::newRow("plainTextEdit_10 degree 240") << "plainTextEdit_10" << irreducible240 << false;
    QTest::newRow("lineEdit") << "lineEdit" << QStringLiteral("01101110") << false;
    QTest::newRow("lineEdit_2") << "lineEdit_2" << QStringLiteral("11010111") << false;
    QTest::newRow("lineEdit_3 sum empty") << "lineEdit_3" << QString() << true;
    // This field and lineEdit_5 are read-only but not empty: they start with a message that the
    // user can't change.
    QTest::newRow("lineEdit_4 file status") << "lineEdit_4" << QStringLiteral("Откройте файл!") << true;
    QTest::newRow("lineEdit_5 verdict") << "lineEdit_5" << QStringLiteral("Неприводим") << true;
}

// Handles the multi-line and single-line fields in one test, since both have a text and a
// read-only flag but share no base class that offers them.
void TestForm::editors()
{
    QFETCH(QString, name);
    QFETCH(QString, text);
    QFETCH(bool, readOnly);
    QObject *object = findOne<QObject>(form->window, name);
    QVERIFY(object);
    // The Edit... fields go through this branch too, so they have to derive from QPlainTextEdit.
    // If one stopped doing so, its row would reach QFAIL below.
    if (auto *edit = qobject_cast<QPlainTextEdit *>(object)) {
        QCOMPARE(edit->toPlainText(), text);
        QCOMPARE(edit->isReadOnly(), readOnly);
    } else if (auto *line = qobject_cast<QLineEdit *>(object)) {
        QCOMPARE(line->text(), text);
        QCOMPARE(line->isReadOnly(), readOnly);
    } else {
        QFAIL("not an editor");
    }
}

// Describes the default by its properties and not digit by digit, so it may be replaced by another
// string that meets the same conditions.
void TestForm::chainingVectorDefault()
{
    // One full block of digits, not a trivial pattern.
    const QString vector = form->ui.plainTextEdit_8->toPlainText();
    QCOMPARE(vector.size(), 240);
    // Together with the length check this proves that the text holds nothing but 0 and 1: a space,
    // line break or other character would take a place and leave the sum below 240.
    QCOMPARE(vector.count(QLatin1Char('0')) + vector.count(QLatin1Char('1')), 240);
    // Requires 81 to 159 ones, a band around the even split of 120. It rejects a text of all zeros
    // or all ones, and others that lean heavily to one digit.
    QVERIFY(vector.count(QLatin1Char('1')) > 80 && vector.count(QLatin1Char('1')) < 160);
    // Balance alone would accept a block of 120 digits written twice, so the two halves must
    // differ.
    QVERIFY(vector.left(120) != vector.mid(120));
    QVERIFY(!form->ui.plainTextEdit_8->isReadOnly());
}

// The initial state of the check boxes and radio buttons. In each radio pair one row is true and
// the other false, so a form that starts with no choice made would fail.
void TestForm::checkStates_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("checked");

    QTest::newRow("checkBox binary view") << "checkBox" << false;
    QTest::newRow("checkBox_2 key from file") << "checkBox_2" << false;
    QTest::newRow("checkBox_3 criteria on") << "checkBox_3" << true;
    QTest::newRow("checkBox_5") << "checkBox_5" << false;
    QTest::newRow("checkBox_6") << "checkBox_6" << false;
    QTest::newRow("checkBox_7 chaining on") << "checkBox_7" << true;
    QTest::newRow("radioButton encrypt") << "radioButton" << true;
    QTest::newRow("radioButton_2") << "radioButton_2" << false;
    QTest::newRow("radioButton_3 file encrypt") << "radioButton_3" << true;
    QTest::newRow("radioButton_4") << "radioButton_4" << false;
}

// Works on QAbstractButton, the common base of check boxes and radio buttons, so one test serves
// both.
void TestForm::checkStates()
{
    QFETCH(QString, name);
    QFETCH(bool, checked);
    const auto *button = findOne<QAbstractButton>(form->window, name);
    QVERIFY(button);
    // A button that isn't checkable reports isChecked() as false, so without this line the rows
    // expecting false could pass on the wrong kind of button.
    QVERIFY(button->isCheckable());
    QCOMPARE(button->isChecked(), checked);
}

// Radio buttons exclude each other among those with the same parent, so moving one to another
// container changes the grouping without any error. A form of its own is used because the clicks
// change the state that checkStates() expects.
void TestForm::radioButtonsFormTwoGroups()
{
    MainForm f;
    f.ui.radioButton_2->click();
    QVERIFY(!f.ui.radioButton->isChecked());
    // With the four buttons in one group, the click on radioButton_2 would have cleared
    // radioButton_3 as well. The second click repeats the check in the other direction, where
    // radioButton_2 must keep its mark.
    QVERIFY(f.ui.radioButton_3->isChecked());
    f.ui.radioButton_4->click();
    QVERIFY(!f.ui.radioButton_3->isChecked());
    QVERIFY(f.ui.radioButton_2->isChecked());
}

// Pages are listed by object name in index order, because switching by index depends on that
// order. Titles exist only for tab widgets and tool boxes; stacked widgets have none and expect an
// empty list.
void TestForm::containers_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("currentIndex");
    QTest::addColumn<QStringList>("pages");
    QTest::addColumn<QStringList>("titles");

    QTest::newRow("toolBox") << "toolBox" << 0 << QStringList{"page", "page_5"}
                             << QStringList{QStringLiteral("Схемы работы алгоритма"),
                                            QStringLiteral("Генератор неприводимых многочленов, операции алгоритма")};
    QTest::newRow("tabWidget_2 diagrams")
        << "tabWidget_2" << 0 << QStringList{"tab", "tab_5", "tab_9", "tab_7", "tab_6", "tab_3", "tab_8", "tab_4"}
        << QStringList{QStringLiteral("Шифрование"),
                       QStringLiteral("Нормировка"),
                       QStringLiteral("Сцепка"),
                       QStringLiteral("Тест 1"),
                       QStringLiteral("Тест 2"),
                       QStringLiteral("Тест 3"),
                       QStringLiteral("Генератор конфигурационного ключа"),
                       QStringLiteral("Получение файла")};
    QTest::newRow("toolBox_2") << "toolBox_2" << 0 << QStringList{"page_10"}
                               << QStringList{QStringLiteral("Шифрование")};
    // Starts on index 1, which is page_12 and not the first page. The current page is saved with
    // the form, so leaving another page open in the designer would change what the program starts
    // with.
    QTest::newRow("stackedWidget_3 key file page")
        << "stackedWidget_3" << 1 << QStringList{"page_11", "page_12"} << QStringList();
    QTest::newRow("stackedWidget_2 text workbench")
        << "stackedWidget_2" << 0 << QStringList{"page_6", "page_7"} << QStringList();
    // The index follows the order of the pages and not the numbers in their names: the order is
    // page_3, page_2, page_4, so index 2 is page_4.
    QTest::newRow("stackedWidget statistics page")
        << "stackedWidget" << 2 << QStringList{"page_3", "page_2", "page_4"} << QStringList();
    // An empty tab widget reports -1 as its current index, so -1 is the right value here and not a
    // marker for an error.
    QTest::newRow("tabWidget rounds, filled at run time") << "tabWidget" << -1 << QStringList() << QStringList();
}

// Reads three unrelated container classes into the same lists of page names and titles, so a
// single set of comparisons at the end serves them. None of the three derives from another, so the
// order of the casts doesn't matter.
void TestForm::containers()
{
    QFETCH(QString, name);
    QFETCH(int, currentIndex);
    QFETCH(QStringList, pages);
    QFETCH(QStringList, titles);
    QObject *object = findOne<QObject>(form->window, name);
    QVERIFY(object);

    QStringList actualPages;
    QStringList actualTitles;
    // Starts at -2 because -1 is a real result for an empty container. An index that was never
    // read can't be taken for that case.
    int actualIndex = -2;
    if (auto *tabs = qobject_cast<QTabWidget *>(object)) {
        for (int i = 0; i < tabs->count(); ++i) {
            actualPages << tabs->widget(i)->objectName();
            actualTitles << tabs->tabText(i);
        }
        actualIndex = tabs->currentIndex();
    } else if (auto *box = qobject_cast<QToolBox *>(object)) {
        for (int i = 0; i < box->count(); ++i) {
            actualPages << box->widget(i)->objectName();
            actualTitles << box->itemText(i);
        }
        actualIndex = box->currentIndex();
    } else if (auto *stack = qobject_cast<QStackedWidget *>(object)) {
        for (int i = 0; i < stack->count(); ++i)
            actualPages << stack->widget(i)->objectName();
        actualIndex = stack->currentIndex();
    } else {
        QFAIL("not a container");
    }
    // Pages are compared before the index, since an index only means something once the order of
    // the pages is known to be right.
    QCOMPARE(actualPages, pages);
    QCOMPARE(actualTitles, titles);
    QCOMPARE(actualIndex, currentIndex);
}

// Switches through the tabs, so it builds its own form; on the shared one it would leave another
// tab selected than the index 0 that containers() expects.
void TestForm::trailingDiagramTabsAreEmpty()
{
    MainForm f;
    QTabWidget *tabs = f.ui.tabWidget_2;
    for (QWidget *page : {f.ui.tab_7, f.ui.tab_6, f.ui.tab_3, f.ui.tab_8, f.ui.tab_4}) {
        QVERIFY(!page->layout());
        // A layout is a child object of its widget too, so an empty list rules out both. The
        // separate layout check above only makes the failure easier to read.
        QVERIFY(page->children().isEmpty());
        // setCurrentWidget() does nothing useful for a widget that isn't one of the pages, so the
        // comparison shows both that the page belongs to this tab widget and that it can be
        // selected.
        tabs->setCurrentWidget(page);
        QCOMPARE(tabs->currentWidget(), page);
    }
}

// Items are listed in index order. In the combo box that order is regular: three sizes, and for
// each the same three kinds of input, so index = 3 * size position + kind position. "Тест 24480
// RANDOM" is 3 * 2 + 2 = 8, the index textsUseTheirFormsContext() reads.
void TestForm::itemLists_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QStringList>("items");

    QTest::newRow("listWidget_2") << "listWidget_2" << QStringList{"0", "1", "2", "3"};
    QTest::newRow("comboBox test inputs")
        << "comboBox"
        << QStringList{QStringLiteral("Тест 960 ТЕКСТ UNICODE"),   QStringLiteral("Тест 960 00000000"),
                       QStringLiteral("Тест 960 RANDOM"),          QStringLiteral("Тест 5040 ТЕКСТ UNICODE"),
                       QStringLiteral("Тест 5040 00000000"),       QStringLiteral("Тест 5040 RANDOM"),
                       QStringLiteral("Тест 24480 ТЕКСТ UNICODE"), QStringLiteral("Тест 24480 00000000"),
                       QStringLiteral("Тест 24480 RANDOM")};
}

// Copies the items one by one in index order from either kind of widget and then compares the
// whole list, so missing, extra and swapped items are all caught.
void TestForm::itemLists()
{
    QFETCH(QString, name);
    QFETCH(QStringList, items);
    QObject *object = findOne<QObject>(form->window, name);
    QVERIFY(object);
    QStringList actual;
    if (auto *list = qobject_cast<QListWidget *>(object)) {
        for (int i = 0; i < list->count(); ++i)
            actual << list->item(i)->text();
        // With sorting switched on the list would order its items itself, and the row numbers
        // would no longer follow the order in the form.
        QVERIFY(!list->isSortingEnabled());
    } else if (auto *combo = qobject_cast<QComboBox *>(object)) {
        for (int i = 0; i < combo->count(); ++i)
            actual << combo->itemText(i);
        // The first entry must be preselected, so reading the current item gives a valid choice
        // before the user touches the box.
        QCOMPARE(combo->currentIndex(), 0);
    } else {
        QFAIL("not an item view");
    }
    QCOMPARE(actual, items);
}

// Properties are named by string and read through Qt's property system, so one test can check
// widgets of different classes. A new check needs only a new row, with the value given in the type
// that the comparison should use.
void TestForm::widgetProperties_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("property");
    QTest::addColumn<QVariant>("value");

    // Enum values are stored as int here and below; widgetProperties() converts what the widget
    // returns to the same type before comparing.
    const QVariant noContextMenu = int(Qt::NoContextMenu);
    const QVariant alwaysOff = int(Qt::ScrollBarAlwaysOff);
    // QWIDGETSIZE_MAX is Qt's default maximum for a widget. In a size such as QSize(380, big) it
    // means that only the width is limited and the height stays free.
    constexpr int big = QWIDGETSIZE_MAX;

    QTest::newRow("toolBox_2 maximum width") << "toolBox_2" << QByteArray("maximumSize") << QVariant(QSize(380, big));
    QTest::newRow("toolBox_2 no frame") << "toolBox_2" << QByteArray("frameShape") << QVariant(int(QFrame::NoFrame));
    QTest::newRow("groupBox_3 flat") << "groupBox_3" << QByteArray("flat") << QVariant(true);
    QTest::newRow("groupBox_4 maximum width") << "groupBox_4" << QByteArray("maximumSize") << QVariant(QSize(327, big));
    QTest::newRow("label_3 maximum width") << "label_3" << QByteArray("maximumSize") << QVariant(QSize(307, big));
    QTest::newRow("label_5 maximum height") << "label_5" << QByteArray("maximumSize") << QVariant(QSize(big, 15));
    QTest::newRow("label_14 no frame") << "label_14" << QByteArray("frameShape") << QVariant(int(QFrame::NoFrame));
    QTest::newRow("stackedWidget_3 maximum width")
        << "stackedWidget_3" << QByteArray("maximumSize") << QVariant(QSize(500, big));
    QTest::newRow("tabWidget document mode") << "tabWidget" << QByteArray("documentMode") << QVariant(true);
    QTest::newRow("tabWidget expanding") << "tabWidget" << QByteArray("sizePolicy")
                                         << QVariant(QSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding));
    QTest::newRow("spinBox no frame") << "spinBox" << QByteArray("frame") << QVariant(false);
    QTest::newRow("pushButton_9 maximum width")
        << "pushButton_9" << QByteArray("maximumSize") << QVariant(QSize(25, big));
    QTest::newRow("pushButton_10 maximum width")
        << "pushButton_10" << QByteArray("maximumSize") << QVariant(QSize(25, big));
    QTest::newRow("checkBox_2 right to left")
        << "checkBox_2" << QByteArray("layoutDirection") << QVariant(int(Qt::RightToLeft));
    QTest::newRow("plainTextEdit no context menu")
        << "plainTextEdit" << QByteArray("contextMenuPolicy") << noContextMenu;
    QTest::newRow("plainTextEdit_2 no context menu")
        << "plainTextEdit_2" << QByteArray("contextMenuPolicy") << noContextMenu;
    QTest::newRow("plainTextEdit_6 no context menu")
        << "plainTextEdit_6" << QByteArray("contextMenuPolicy") << noContextMenu;
    QTest::newRow("plainTextEdit_2 maximum height")
        << "plainTextEdit_2" << QByteArray("maximumSize") << QVariant(QSize(big, 61));
    QTest::newRow("plainTextEdit_6 maximum height")
        << "plainTextEdit_6" << QByteArray("maximumSize") << QVariant(QSize(big, 61));
    QTest::newRow("plainTextEdit_9 minimum height")
        << "plainTextEdit_9" << QByteArray("minimumSize") << QVariant(QSize(0, 100));
    QTest::newRow("radioButton maximum height")
        << "radioButton" << QByteArray("maximumSize") << QVariant(QSize(big, 15));
    QTest::newRow("radioButton_2 maximum height")
        << "radioButton_2" << QByteArray("maximumSize") << QVariant(QSize(big, 15));
    // 32767 is Qt's default for a line edit, so this row and the next one state that the form sets
    // neither a length limit nor a mask.
    QTest::newRow("lineEdit maximum length") << "lineEdit" << QByteArray("maxLength") << QVariant(32767);
    QTest::newRow("lineEdit no input mask") << "lineEdit" << QByteArray("inputMask") << QVariant(QString());
    // Minimum and maximum are both 89 by 25, which together fix the size. Changing only one of
    // them would make the field resizable, or leave the two limits at odds.
    QTest::newRow("lineEdit_5 fixed minimum") << "lineEdit_5" << QByteArray("minimumSize") << QVariant(QSize(89, 25));
    QTest::newRow("lineEdit_5 fixed maximum") << "lineEdit_5" << QByteArray("maximumSize") << QVariant(QSize(89, 25));
    // The style sheet is compared as text, so even a change in spacing fails. The colour is the
    // one that baseColours_data() expects for plainTextEdit_3, where it is set through the
    // palette.
    QTest::newRow("lineEdit_5 green") << "lineEdit_5" << QByteArray("styleSheet")
                                      << QVariant(QStringLiteral("background-color: rgba(50, 200, 78, 135)"));
    QTest::newRow("listWidget_2 fixed width, expanding height")
        << "listWidget_2" << QByteArray("sizePolicy")
        << QVariant(QSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding));
    QTest::newRow("listWidget_2 minimum height")
        << "listWidget_2" << QByteArray("minimumSize") << QVariant(QSize(0, 100));
    QTest::newRow("listWidget_2 maximum width")
        << "listWidget_2" << QByteArray("maximumSize") << QVariant(QSize(91, big));
    QTest::newRow("listWidget_2 no wrapping") << "listWidget_2" << QByteArray("isWrapping") << QVariant(false);
    QTest::newRow("listWidget_2 single pass")
        << "listWidget_2" << QByteArray("layoutMode") << QVariant(int(QListView::SinglePass));
    QTest::newRow("listWidget_2 list mode")
        << "listWidget_2" << QByteArray("viewMode") << QVariant(int(QListView::ListMode));
    QTest::newRow("graphicsView minimum height")
        << "graphicsView" << QByteArray("minimumSize") << QVariant(QSize(0, 100));
    QTest::newRow("graphicsView no vertical bar")
        << "graphicsView" << QByteArray("verticalScrollBarPolicy") << alwaysOff;
    QTest::newRow("graphicsView no horizontal bar")
        << "graphicsView" << QByteArray("horizontalScrollBarPolicy") << alwaysOff;
    QTest::newRow("label_19 centred") << "label_19" << QByteArray("alignment") << QVariant(int(Qt::AlignCenter));
    QTest::newRow("label_20 centred") << "label_20" << QByteArray("alignment") << QVariant(int(Qt::AlignCenter));
    QTest::newRow("label_21 centred") << "label_21" << QByteArray("alignment") << QVariant(int(Qt::AlignCenter));
    // The alignment property holds both directions. AlignRight alone would not match; the vertical
    // part has to be given as well, just as AlignCenter stands for centred in both.
    QTest::newRow("label_14 right") << "label_14" << QByteArray("alignment")
                                    << QVariant(int(Qt::AlignRight | Qt::AlignVCenter));
    QTest::newRow("label_16 right") << "label_16" << QByteArray("alignment")
                                    << QVariant(int(Qt::AlignRight | Qt::AlignVCenter));
    QTest::newRow("label_15 right") << "label_15" << QByteArray("alignment")
                                    << QVariant(int(Qt::AlignRight | Qt::AlignVCenter));
    QTest::newRow("label_17 centred") << "label_17" << QByteArray("alignment") << QVariant(int(Qt::AlignCenter));
    QTest::newRow("label_18 centred") << "label_18" << QByteArray("alignment") << QVariant(int(Qt::AlignCenter));
}

void TestForm::widgetProperties()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, property);
    QFETCH(QVariant, value);
    const QObject *object = findOne<QObject>(form->window, name);
    QVERIFY(object);
    QVariant actual = object->property(property.constData());
    // property() returns an invalid variant for a name the object doesn't have, so a misspelt name
    // in the table is reported with that name and not as a wrong value.
    QVERIFY2(actual.isValid(), property.constData());
    // Enum and flag properties can come back as their own type, which would not compare cleanly
    // with the int in the table. convert() changes actual in place and returns false when there is
    // no conversion, which fails the row.
    QVERIFY(actual.convert(value.userType()));
    QCOMPARE(actual, value);
}

// Two colours per widget are enough, because the test expects the inactive state to match the
// active one. The fourth number is the alpha value: 0 is fully transparent, 255 opaque.
void TestForm::baseColours_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QColor>("active");
    QTest::addColumn<QColor>("disabled");

    // Transparent so the round count sits flush on the group box; the green
    // marks an output area.
    QTest::newRow("spinBox") << "spinBox" << QColor(255, 255, 255, 0) << QColor(240, 240, 240, 255);
    QTest::newRow("plainTextEdit_3") << "plainTextEdit_3" << QColor(50, 200, 78, 135) << QColor(240, 240, 240, 255);
}

// Reads the Base role, which item and text fields use as their background, for the three palette
// groups.
void TestForm::baseColours()
{
    QFETCH(QString, name);
    QFETCH(QColor, active);
    QFETCH(QColor, disabled);
    const auto *widget = findOne<QWidget>(form->window, name);
    QVERIFY(widget);
    const QPalette palette = widget->palette();
    QCOMPARE(palette.color(QPalette::Active, QPalette::Base), active);
    // The same colour is expected for Inactive, so the field doesn't change its look when the
    // window loses the focus.
    QCOMPARE(palette.color(QPalette::Inactive, QPalette::Base), active);
    QCOMPARE(palette.color(QPalette::Disabled, QPalette::Base), disabled);
    // A brush can carry the right colour and still not fill the area, for instance with NoBrush as
    // its style, so the pattern is checked too.
    QCOMPARE(palette.brush(QPalette::Active, QPalette::Base).style(), Qt::SolidPattern);
}

// Two labels name a font family and size of their own; the others are bold but take the family
// from the window.
void TestForm::fonts_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("shellDialogFont");

    QTest::newRow("label_5") << "label_5" << true;
    QTest::newRow("label_11") << "label_11" << true;
    for (const char *name : {"label_4", "label_12", "label_15", "label_16", "label_17", "label_18", "pushButton"})
        QTest::newRow(name) << QString::fromLatin1(name) << false;
}

void TestForm::fonts()
{
    QFETCH(QString, name);
    QFETCH(bool, shellDialogFont);
    const auto *widget = findOne<QWidget>(form->window, name);
    QVERIFY(widget);
    const QFont font = widget->font();
    QVERIFY(font.bold());
    // 75 is the value of QFont::Bold on the weight scale of Qt 5, which ends at 99. bold() alone
    // would also accept heavier weights.
    QCOMPARE(font.weight(), 75);
    if (shellDialogFont) {
        // family() returns the requested name and not the font the system picked in its place, so
        // this also passes on machines where that font isn't installed.
        QCOMPARE(font.family(), QStringLiteral("MS Shell Dlg 2"));
        QCOMPARE(font.pointSize(), 8);
    } else {
        // Compared with the window's family and not with a fixed name, because the default font
        // differs between platforms.
        QCOMPARE(font.family(), form->window.font().family());
    }
}

// Which label shows which embedded picture, and on which diagram tab it sits. The page column is
// the object name of the label's direct parent.
void TestForm::pictures_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("page");
    QTest::addColumn<QString>("resource");

    QTest::newRow("label round") << "label"
                                 << "tab"
                                 << ":/1.png";
    QTest::newRow("label_8 normalization") << "label_8"
                                           << "tab_5"
                                           << ":/0.jpg";
    QTest::newRow("label_26 chaining") << "label_26"
                                       << "tab_9"
                                       << ":/2.jpg";
}

void TestForm::pictures()
{
    QFETCH(QString, name);
    QFETCH(QString, page);
    QFETCH(QString, resource);
    const auto *label = findOne<QLabel>(form->window, name);
    QVERIFY(label);
    QCOMPARE(label->parentWidget()->objectName(), page);
    // With scaled contents the picture follows the size of the label; without them it would keep
    // its own size and be cut off or leave a margin.
    QVERIFY(label->hasScaledContents());
    QVERIFY(label->text().isEmpty());
    const QPixmap shown = label->pixmap(Qt::ReturnByValue);
    const QPixmap expected(resource);
    // Must come before the comparisons: if the resource were missing, both pixmaps would be null,
    // their sizes and images would be equal, and the test would pass with no picture at all.
    QVERIFY(!expected.isNull());
    QCOMPARE(shown.size(), expected.size());
    // QPixmap has no comparison operator, so both are converted to QImage, which compares the
    // pixels.
    QCOMPARE(shown.toImage(), expected.toImage());
}

// Alignment of a widget inside its layout cell, which is separate from the alignment of the text
// within a widget. The value 0 in the last row means none is set, so the widget may fill its cell.
void TestForm::cellAlignment_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("alignment");

    QTest::newRow("pushButton_8 centred") << "pushButton_8" << int(Qt::AlignHCenter);
    QTest::newRow("checkBox_2 left") << "checkBox_2" << int(Qt::AlignLeft);
    QTest::newRow("checkBox right") << "checkBox" << int(Qt::AlignRight);
    QTest::newRow("radioButton_2 right") << "radioButton_2" << int(Qt::AlignRight);
    QTest::newRow("checkBox_3 centred") << "checkBox_3" << int(Qt::AlignHCenter);
    QTest::newRow("checkBox_5 centred") << "checkBox_5" << int(Qt::AlignHCenter);
    QTest::newRow("checkBox_6 centred") << "checkBox_6" << int(Qt::AlignHCenter);
    QTest::newRow("radioButton unaligned") << "radioButton" << 0;
}

// The alignment belongs to the layout item and not to the widget, so the item holding the widget
// has to be found first.
void TestForm::cellAlignment()
{
    QFETCH(QString, name);
    QFETCH(int, alignment);
    QWidget *widget = findOne<QWidget>(form->window, name);
    QVERIFY(widget);
    // The widget's cell is in its parent's layout or in a box nested in it.
    std::function<QLayoutItem *(QLayout *)> cellOf = [&](QLayout *layout) -> QLayoutItem * {
        for (int i = 0; i < layout->count(); ++i) {
            QLayoutItem *item = layout->itemAt(i);
            if (item->widget() == widget)
                return item;
            // Items holding a widget or a spacer have no layout and are passed over here; only
            // nested layouts are searched further.
            if (item->layout())
                if (QLayoutItem *inner = cellOf(item->layout()))
                    return inner;
        }
        return nullptr;
    };
    // A widget placed in a nested layout still has the outer widget as its parent, so starting
    // from the parent's own layout reaches every cell it can be in.
    QLayoutItem *cell = cellOf(widget->parentWidget()->layout());
    QVERIFY(cell);
    QCOMPARE(int(cell->alignment()), alignment);
}

// The expected margin also says what kind of layout it is: 11 for one set directly on a widget, 0
// for one nested in another. Between them the two lists name the layouts listed in formObjects().
void TestForm::layoutSpacing_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("margin");

    for (const char *name :
         {"gridLayout", "gridLayout_2", "gridLayout_3", "gridLayout_4", "gridLayout_5", "gridLayout_6", "gridLayout_8",
          "gridLayout_9", "gridLayout_10", "gridLayout_11", "gridLayout_12", "gridLayout_13", "gridLayout_14",
          "gridLayout_15", "gridLayout_17", "gridLayout_18", "gridLayout_19", "gridLayout_20"})
        QTest::newRow(name) << QString::fromLatin1(name) << 11;
    // Nested boxes keep the default margins, which are none inside another layout.
    for (const char *name : {"gridLayout_16", "horizontalLayout", "horizontalLayout_2", "horizontalLayout_3",
                             "horizontalLayout_4", "layoutn", "verticalLayout"})
        QTest::newRow(name) << QString::fromLatin1(name) << 0;
}

// Spacing must be 6 for both kinds; only the margins differ.
void TestForm::layoutSpacing()
{
    QFETCH(QString, name);
    QFETCH(int, margin);
    const auto *layout = findOne<QLayout>(form->window, name);
    QVERIFY(layout);
    QCOMPARE(layout->spacing(), 6);
    QCOMPARE(layout->contentsMargins(), QMargins(margin, margin, margin, margin));
    // parentWidget() also gives a widget for a nested layout, so having one proves nothing. Only
    // the outermost layout is the one that widget returns from layout(). For gridLayout both sides
    // must be true, for gridLayout_16 both false, so a layout moved in or out of another is
    // noticed even if its margins stayed the same.
    QCOMPARE(layout->parentWidget() && layout->parentWidget()->layout() == layout, margin == 11);
}

// A translation is looked up by context and source text, so a changed context would leave the text
// untranslated without any error. Both forms are built under the marker, and the marks in their
// texts show which context was used.
void TestForm::textsUseTheirFormsContext()
{
    ContextMarker marker;
    // Has to be in place before the forms are built, because setupUi() translates the texts while
    // it runs.
    QVERIFY(QCoreApplication::installTranslator(&marker));
    MainForm f;
    QDialog dialog;
    Ui_SupportWindow dialogUi;
    dialogUi.setupUi(&dialog);
    // The texts were stored during setup, and nothing here translates them again, so the marks
    // remain after the translator is gone. The remaining tests then see plain texts.
    QCoreApplication::removeTranslator(&marker);

    QCOMPARE(f.window.windowTitle(), QStringLiteral("[MainWindow]Шифр Тиреон [Версия 5.0.3]"));
    QCOMPARE(f.ui.pushButton_2->text(), QStringLiteral("[MainWindow]") + kSubstitutionButton);
    // The last combo box item and, below, the last tab are picked because such texts are set one
    // by one by index and not through a text property of the widget.
    QCOMPARE(f.ui.comboBox->itemText(8), QStringLiteral("[MainWindow]Тест 24480 RANDOM"));
    QCOMPARE(f.ui.tabWidget_2->tabText(7), QStringLiteral("[MainWindow]Получение файла"));
    QCOMPARE(dialog.windowTitle(), QStringLiteral("[SupportWindow]Процесс выполняется..."));
}

// Checks the small progress window, which comes from a second form class and is built here into a
// plain QDialog.
void TestForm::progressDialog()
{
    QDialog dialog;
    Ui_SupportWindow ui;
    ui.setupUi(&dialog);
    QCOMPARE(dialog.objectName(), QStringLiteral("SupportWindow"));
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Процесс выполняется..."));
    QVERIFY(dialog.isModal());
    // isModal() is true for window modality as well; this line requires the wider form, which
    // blocks input to the other windows of the application.
    QCOMPARE(dialog.windowModality(), Qt::ApplicationModal);
    QCOMPARE(dialog.size(), QSize(300, 50));
    QCOMPARE(dialog.minimumSize(), QSize(300, 50));
    // Equal minimum, maximum and current size keep the user from resizing the dialog, so its
    // content has to fit into 300 by 50.
    QCOMPARE(dialog.maximumSize(), QSize(300, 50));
    QCOMPARE(dialog.sizePolicy(), QSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed));
    // Comparing the two pointers shows that the named object exists once and is the one the ui
    // member refers to. If the lookup failed it would give nullptr, which differs from the member.
    QCOMPARE(findOne<QProgressBar>(dialog, QStringLiteral("progressBar")), ui.progressBar);
    QCOMPARE(ui.progressBar->value(), 0);
    QCOMPARE(ui.progressBar->minimum(), 0);
    // With a range from 0 to 100 the value can be set directly as a percentage; another maximum
    // would change what the same value shows.
    QCOMPARE(ui.progressBar->maximum(), 100);
    // The main form has a gridLayout too, but the search covers only this dialog's tree, so the
    // names don't collide.
    QCOMPARE(findOne<QGridLayout>(dialog, QStringLiteral("gridLayout")), ui.gridLayout);
    QCOMPARE(ui.gridLayout->itemAtPosition(0, 0)->widget(), ui.progressBar);
}

// Creates the application object before the test object, which widgets and pixmaps need, and then
// runs the slots. The moc include below is needed because the Q_OBJECT class is defined in this
// source file and not in a header.
QTEST_MAIN(TestForm)
#include "tst_form.moc"
