// The window at its smallest size, 1024 x 768: every named text is shown whole
// or elided with the whole text in its tool tip, tabs scroll instead of being
// shortened, and the less obvious controls explain themselves when hovered. At
// that size and at 1600 x 1000 no view needs a sideways scroll bar.
#include "app/elidedtext.h"
#include "app/mainwindow.h"
#include "config/configtexts.h"
#include "sidewaysscrolling.h"
#include "ui_mainwindow.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QRegularExpression>
#include <QSpinBox>
#include <QTabBar>
#include <QtTest>

struct MainWindowProbe
{
    static Ui_MainWindow &ui(MainWindow &w) { return *w.ui; }
    static RoundPage &page(MainWindow &w, int round) { return w.roundPages[round]; }
};

using Probe = MainWindowProbe;

namespace {

bool fits(const QLabel *label, const QString &text)
{
    return label->fontMetrics().horizontalAdvance(text) <= label->contentsRect().width();
}

// A hint is one short Russian sentence.
void checkHint(const QString &hint)
{
    QVERIFY2(hint.contains(QRegularExpression(QStringLiteral("[А-Яа-яЁё]"))), qPrintable(hint));
    QVERIFY2(hint.endsWith(QLatin1Char('.')) && hint.count(QLatin1Char('.')) == 1, qPrintable(hint));
    QVERIFY2(hint.size() <= 100, qPrintable(hint));
}

} // namespace

class TestWindowTexts : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase() { window.reset(); }

    void labelsWholeOrElided_data();
    void labelsWholeOrElided();
    void tabsScrollInsteadOfEliding();
    void criteriaListReadable();
    void captionsShareOneSize();
    void hints_data();
    void hints();
    void elisionFollowsResize();
    void nothingScrollsSideways_data();
    void nothingScrollsSideways();

private:
    Ui_MainWindow &ui() { return Probe::ui(*window); }
    QLabel *label(const QString &name) { return window->findChild<QLabel *>(name); }

    std::unique_ptr<MainWindow> window;
};

void TestWindowTexts::initTestCase()
{
    window = std::make_unique<MainWindow>();
    window->resize(1024, 768);
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    ui().spinBox->setValue(21); // a tab bar longer than the window
    QApplication::processEvents();
}

void TestWindowTexts::labelsWholeOrElided_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("whole");
    QTest::newRow("segmentation range with its bounds")
        << QStringLiteral("segmentationRangeLabel") << tireon::config::texts::segmentationRange();
    QTest::newRow("temporary key caption") << QStringLiteral("label_5") << QStringLiteral("Временный ключ (ВК)");
    QTest::newRow("ciphertext caption") << QStringLiteral("label_11") << QStringLiteral("Шифртекст (ШТ)");
    QTest::newRow("criterion 1 caption") << QStringLiteral("label_16") << QStringLiteral("Критерий 1:");
    QTest::newRow("criterion 2 caption") << QStringLiteral("label_15") << QStringLiteral("Критерий 2:");
    QTest::newRow("ciphertext bit count") << QStringLiteral("label_14") << QString();
}

// A label either shows all of its text, or an elided text that keeps both ends
// and has the whole text in its tool tip.
void TestWindowTexts::labelsWholeOrElided()
{
    QFETCH(QString, name);
    QFETCH(QString, whole);
    QLabel *shown = name == QLatin1String("segmentationRangeLabel")
                        ? Probe::page(*window, 0).tabPage->findChild<QLabel *>(name)
                        : label(name);
    QVERIFY(shown);
    if (whole.isEmpty())
        whole = shown->text();
    QCOMPARE(tireon::wholeText(shown), whole);
    QVERIFY2(fits(shown, shown->text()), qPrintable(shown->text()));
    if (shown->text() != whole) {
        const QStringList ends = shown->text().split(QChar(0x2026));
        QCOMPARE(ends.size(), 2);
        QVERIFY(whole.startsWith(ends[0]) && whole.endsWith(ends[1]));
        QVERIFY2(shown->toolTip().startsWith(whole), qPrintable(shown->toolTip()));
    }
    if (name == QLatin1String("segmentationRangeLabel")) // its bounds are what it is for
        QVERIFY2(shown->text().endsWith(QStringLiteral("Мин: 1, Макс: 240")), qPrintable(shown->text()));
}

void TestWindowTexts::tabsScrollInsteadOfEliding()
{
    for (QTabWidget *tabs : {ui().tabWidget_2, ui().tabWidget}) {
        QTabBar *bar = tabs->tabBar();
        QCOMPARE(bar->elideMode(), Qt::ElideNone);
        QVERIFY(bar->usesScrollButtons());
        for (int i = 0; i < bar->count(); ++i) {
            const int needed = bar->fontMetrics().horizontalAdvance(bar->tabText(i));
            QVERIFY2(bar->tabRect(i).width() >= needed, qPrintable(bar->tabText(i)));
        }
    }
    QCOMPARE(ui().tabWidget_2->tabText(6), QStringLiteral("Генератор конфигурационного ключа"));
}

// Two rows at least are in view, and the rows of the window's own inputs are
// whole; every row has its whole text in its tool tip.
void TestWindowTexts::criteriaListReadable()
{
    QListWidget *list = ui().listWidget_2;
    QVERIFY2(list->viewport()->height() >= 2 * list->sizeHintForRow(0), qPrintable(QString::number(list->height())));
    ui().comboBox->setCurrentIndex(8);
    emit ui().comboBox->activated(8); // the longest predefined input
    for (int i = 0; i < list->count(); ++i) {
        QListWidgetItem *item = list->item(i);
        QVERIFY2(list->fontMetrics().horizontalAdvance(item->text()) <= list->viewport()->width(),
                 qPrintable(item->text()));
        QVERIFY2(item->toolTip().startsWith(item->text() + QLatin1Char('\n')), qPrintable(item->toolTip()));
        checkHint(item->toolTip().section(QLatin1Char('\n'), 1));
    }
    // "XY" and "Лишние" are explained by name.
    QVERIFY(list->item(0)->toolTip().section(QLatin1Char('\n'), 1).startsWith(QStringLiteral("XY:")));
    QVERIFY(list->item(1)->toolTip().section(QLatin1Char('\n'), 1).startsWith(QStringLiteral("Лишние:")));
}

void TestWindowTexts::captionsShareOneSize()
{
    const QFont temporaryKey = ui().label_5->font();
    for (QLabel *caption : {ui().label_12, ui().label_11}) {
        QCOMPARE(caption->font().pointSize(), temporaryKey.pointSize());
        QVERIFY(caption->font().bold());
    }
    // The configuration key's caption wraps rather than being cut.
    QLabel *configCaption = ui().label_12;
    QVERIFY(configCaption->wordWrap() || fits(configCaption, configCaption->text()));
    QVERIFY(configCaption->height() >= configCaption->heightForWidth(configCaption->width()));
}

void TestWindowTexts::hints_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("mentions");
    QTest::newRow("ДВ") << QStringLiteral("pushButton_9") << QStringLiteral("сегмент");
    QTest::newRow("back to the key file") << QStringLiteral("pushButton_10") << QStringLiteral("ключ");
    QTest::newRow("Оценка СП") << QStringLiteral("checkBox_3") << QStringLiteral("случайност");
    QTest::newRow("Нормировка") << QStringLiteral("checkBox_5") << QStringLiteral("нормировк");
    QTest::newRow("Сцепка") << QStringLiteral("checkBox_6") << QStringLiteral("сцепк");
    QTest::newRow("criterion 1 result") << QStringLiteral("label_17") << QStringLiteral("нулей и единиц");
    QTest::newRow("criterion 2 result") << QStringLiteral("label_18") << QStringLiteral("диаграммы рассеяния");
    QTest::newRow("scatter picture") << QStringLiteral("graphicsView") << QStringLiteral("точка");
    QTest::newRow("balance") << QStringLiteral("balance") << QStringLiteral("240");
}

void TestWindowTexts::hints()
{
    QFETCH(QString, name);
    QFETCH(QString, mentions);
    QWidget *widget =
        name == QLatin1String("balance") ? Probe::page(*window, 0).balanceLabel : window->findChild<QWidget *>(name);
    QVERIFY(widget);
    const QString hint = widget->toolTip();
    QVERIFY2(hint.contains(mentions, Qt::CaseInsensitive), qPrintable(hint));
    checkHint(hint);
}

// An elided label shows more as it grows and drops the tool tip once whole;
// an explanation it carries stays after the whole text.
void TestWindowTexts::elisionFollowsResize()
{
    QLabel shown;
    tireon::setHint(&shown, QStringLiteral("Подсказка."));
    const QString whole = QStringLiteral("/папка/") + QString(60, QLatin1Char('a')) + QStringLiteral("/файл.kerun");
    shown.resize(80, 20);
    shown.show();
    QVERIFY(QTest::qWaitForWindowExposed(&shown));
    tireon::showElided(&shown, whole, Qt::ElideMiddle);
    const QString narrow = shown.text();
    QVERIFY(narrow != whole);
    QCOMPARE(shown.toolTip(), whole + QStringLiteral("\nПодсказка."));

    shown.resize(200, 20);
    QVERIFY(shown.text().size() > narrow.size());
    shown.resize(shown.fontMetrics().horizontalAdvance(whole) + 10, 20);
    QCOMPARE(shown.text(), whole);
    QCOMPARE(shown.toolTip(), QStringLiteral("Подсказка."));
    QCOMPARE(tireon::wholeText(&shown), whole);
}

void TestWindowTexts::nothingScrollsSideways_data()
{
    QTest::addColumn<QSize>("size");
    QTest::addColumn<bool>("calculatorBeside");
    QTest::newRow("1024x768: the calculator under the generator") << QSize(1024, 768) << false;
    QTest::newRow("1600x1000: the calculator beside the generator") << QSize(1600, 1000) << true;
}

// Every page of both columns fits its view, the calculator's title is whole
// and its groups use the width there is, and its spin boxes show their values
// whole, the largest one too.
void TestWindowTexts::nothingScrollsSideways()
{
    QFETCH(QSize, size);
    QFETCH(bool, calculatorBeside);
    window->resize(size);
    tireon::test::settleLayouts();
    const QStringList sideways = tireon::test::sidewaysScrolling(window.get());
    QVERIFY2(sideways.isEmpty(), qPrintable(sideways.join(QLatin1Char('\n'))));

    ui().toolBox->setCurrentWidget(ui().page_5);
    tireon::test::settleLayouts();
    QGroupBox *calculator = ui().groupBox_4;
    QCOMPARE(calculator->title(), QStringLiteral("Калькулятор обратных многочленов (поле mod2)"));
    QVERIFY2(calculator->width() >= calculator->minimumSizeHint().width(),
             qPrintable(QString::number(calculator->width())));
    const QWidget *view = ui().page_5->parentWidget();
    QVERIFY(calculator->mapTo(view, QPoint(calculator->width(), 0)).x() <= view->width());
    const QRect generator = ui().groupBox->geometry();
    for (const QWidget *group : {static_cast<QWidget *>(calculator), static_cast<QWidget *>(ui().groupBox_5)}) {
        if (calculatorBeside)
            QVERIFY2(group->x() > generator.right(), qPrintable(group->objectName()));
        else
            QVERIFY2(group->y() > generator.bottom() && group->width() == generator.width(),
                     qPrintable(group->objectName()));
    }

    for (QSpinBox *spin : {ui().spinBox_13, ui().spinBox_12, ui().spinBox_11}) {
        const int was = spin->value();
        for (int value : {was, spin->maximum()}) {
            spin->setValue(value);
            tireon::test::settleLayouts();
            const QLineEdit *edit = spin->findChild<QLineEdit *>();
            const int room = edit->contentsRect().width() - 4; // a line edit keeps 2 px clear at each side
            QVERIFY2(edit->fontMetrics().horizontalAdvance(edit->text()) <= room,
                     qPrintable(spin->objectName() + QLatin1Char(' ') + edit->text()));
        }
        spin->setValue(was);
    }
    ui().toolBox->setCurrentIndex(0);
    window->resize(1024, 768);
    tireon::test::settleLayouts();
}

QTEST_MAIN(TestWindowTexts)
#include "tst_windowtexts.moc"
