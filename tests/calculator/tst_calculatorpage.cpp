// The calculator page driven through its widgets: the five buttons, their
// texts, the verdict colours and the matrix display.
#include "app/mainwindow.h"
#include "ui_mainwindow.h"

#include <QtTest>

struct MainWindowProbe
{
    static Ui_MainWindow &ui(MainWindow &w) { return *w.ui; }
};

namespace {
const QString kGreen = QStringLiteral("background-color: rgba(50, 200, 78, 135)");
const QString kRed = QStringLiteral("background-color: rgba(255, 0, 0, 135)");
} // namespace

class TestCalculatorPage : public QObject
{
    Q_OBJECT

private slots:
    void init() { window = std::make_unique<MainWindow>(); }
    void cleanup() { window.reset(); }

    void inverse_data();
    void inverse();
    void sumAndDifference_data();
    void sumAndDifference();
    void test_data();
    void test();
    void searchSmallDegree();
    void searchListsFoundPolynomials();
    void searchThenTestAgrees();

private:
    Ui_MainWindow &ui() { return MainWindowProbe::ui(*window); }
    std::unique_ptr<MainWindow> window;
};

void TestCalculatorPage::inverse_data()
{
    QTest::addColumn<QString>("modulus");
    QTest::addColumn<QString>("source");
    QTest::addColumn<QString>("expected");
    QTest::newRow("form defaults") << QStringLiteral("100000000000000000000000000000000101")
                                   << QStringLiteral("11010101") << QStringLiteral("111011011111001111111010010010101");
    QTest::newRow("inverse of 1") << QStringLiteral("10011") << QStringLiteral("1") << QStringLiteral("1");
    QTest::newRow("zero source") << QStringLiteral("10011") << QStringLiteral("0000") << QStringLiteral("0");
    QTest::newRow("leading zeros dropped")
        << QStringLiteral("0010011") << QStringLiteral("00010") << QStringLiteral("1001");
    QTest::newRow("empty source") << QStringLiteral("10011") << QString() << QString();
    QTest::newRow("empty modulus") << QString() << QStringLiteral("101") << QString();
    const QString none =
        QStringLiteral("Обратного многочлена не существует: исходный многочлен и модуль имеют общий делитель!");
    QTest::newRow("common factor x^2 + x + 1") << QStringLiteral("10101") << QStringLiteral("111") << none;
    QTest::newRow("source equal to the modulus") << QStringLiteral("10011") << QStringLiteral("10011") << none;
    QTest::newRow("reducible modulus, coprime source")
        << QStringLiteral("10101") << QStringLiteral("10") << QStringLiteral("1010");
}

void TestCalculatorPage::inverse()
{
    QFETCH(QString, modulus);
    QFETCH(QString, source);
    QFETCH(QString, expected);
    const QPalette palette = ui().plainTextEdit_3->palette();
    const QString styleSheet = ui().plainTextEdit_3->styleSheet();
    ui().plainTextEdit_5->setPlainText(modulus);
    ui().plainTextEdit_4->setPlainText(source);
    QTest::mouseClick(ui().pushButton_2, Qt::LeftButton);
    QCOMPARE(ui().plainTextEdit_3->toPlainText(), expected);
    // A refusal is shown like a result, in the slot's own colours.
    QCOMPARE(ui().plainTextEdit_3->palette(), palette);
    QCOMPARE(ui().plainTextEdit_3->styleSheet(), styleSheet);
}

void TestCalculatorPage::sumAndDifference_data()
{
    QTest::addColumn<QString>("a");
    QTest::addColumn<QString>("b");
    QTest::addColumn<QString>("sum");
    QTest::addColumn<QString>("difference");
    const QString mismatch = QStringLiteral("Количество бит должно быть равным!");
    QTest::newRow("form defaults") << QStringLiteral("01101110") << QStringLiteral("11010111")
                                   << QStringLiteral("01000101") << QStringLiteral("10010111");
    QTest::newRow("carry out dropped") << QStringLiteral("1111") << QStringLiteral("0001") << QStringLiteral("0000")
                                       << QStringLiteral("1110");
    QTest::newRow("borrow wraps") << QStringLiteral("0000") << QStringLiteral("0001") << QStringLiteral("0001")
                                  << QStringLiteral("1111");
    QTest::newRow("empty fields") << QString() << QString() << QString() << QString();
    QTest::newRow("different lengths") << QStringLiteral("101") << QStringLiteral("1010") << mismatch << mismatch;
    QTest::newRow("letters count as 0") << QStringLiteral("1a1") << QStringLiteral("0b1") << QStringLiteral("110")
                                        << QStringLiteral("100");
    QTest::newRow("2 is 1 in the addend, 0 in the subtrahend")
        << QStringLiteral("000") << QStringLiteral("002") << QStringLiteral("001") << QStringLiteral("000");
}

void TestCalculatorPage::sumAndDifference()
{
    QFETCH(QString, a);
    QFETCH(QString, b);
    QFETCH(QString, sum);
    QFETCH(QString, difference);
    ui().lineEdit->setText(a);
    ui().lineEdit_2->setText(b);
    QTest::mouseClick(ui().pushButton_4, Qt::LeftButton);
    QCOMPARE(ui().lineEdit_3->text(), sum);
    QTest::mouseClick(ui().pushButton_5, Qt::LeftButton);
    QCOMPARE(ui().lineEdit_3->text(), difference);
}

void TestCalculatorPage::test_data()
{
    QTest::addColumn<QString>("polynomial");
    QTest::addColumn<QString>("matrix");
    QTest::addColumn<bool>("reducible");
    QTest::newRow("x^4+x+1") << QStringLiteral("10011") << QStringLiteral("0100\n0011\n0001\n") << false;
    QTest::newRow("x^2+x+1") << QStringLiteral("111") << QStringLiteral("01\n") << false;
    QTest::newRow("square of x^2+x+1") << QStringLiteral("10101") << QString() << true;
    QTest::newRow("x^4+x^3+x+1") << QStringLiteral("11011") << QString() << true;
    QTest::newRow("form default of degree 240")
        << QStringLiteral("1") + QString(231, QLatin1Char('0')) + QStringLiteral("100101001") << QString() << false;
}

void TestCalculatorPage::test()
{
    QFETCH(QString, polynomial);
    QFETCH(QString, matrix);
    QFETCH(bool, reducible);
    ui().plainTextEdit_10->setPlainText(polynomial);
    QTest::mouseClick(ui().pushButton_13, Qt::LeftButton);
    QCOMPARE(ui().lineEdit_5->text(), reducible ? QStringLiteral("Приводим") : QStringLiteral("Неприводим"));
    QCOMPARE(ui().lineEdit_5->styleSheet(), reducible ? kRed : kGreen);
    const QStringList rows = ui().plainTextEdit_9->toPlainText().split(QLatin1Char('\n'));
    QCOMPARE(rows.size(), polynomial.size() - 1); // s - 2 rows, each ended by a line feed
    for (int i = 0; i + 1 < rows.size(); ++i)
        QCOMPARE(rows[i].size(), polynomial.size() - 1);
    if (!matrix.isEmpty())
        QCOMPARE(ui().plainTextEdit_9->toPlainText(), matrix);
}

void TestCalculatorPage::searchSmallDegree()
{
    ui().spinBox_13->setValue(3);
    ui().spinBox_12->setValue(2);
    ui().spinBox_11->setValue(2);
    QTest::mouseClick(ui().pushButton_15, Qt::LeftButton);
    QCOMPARE(ui().plainTextEdit_10->toPlainText(), QStringLiteral("111\n111"));
    QCOMPARE(ui().plainTextEdit_9->toPlainText(), QStringLiteral("01\n"));
    QCOMPARE(ui().lineEdit_5->text(), QStringLiteral("Неприводим"));
    QCOMPARE(ui().lineEdit_5->styleSheet(), kGreen);
    QVERIFY(QRegularExpression(QStringLiteral("^\\d+ мс$")).match(ui().label_27->text()).hasMatch());
}

void TestCalculatorPage::searchListsFoundPolynomials()
{
    ui().spinBox_11->setValue(4); // degree 79 (80 digits), 1000 attempts: the form's defaults
    QTest::mouseClick(ui().pushButton_15, Qt::LeftButton);
    const QStringList lines = ui().plainTextEdit_10->toPlainText().split(QLatin1Char('\n'));
    QCOMPARE(lines.size(), 4);
    for (const QString &line : lines) {
        QCOMPARE(line.size(), 80);
        QVERIFY(line.startsWith(QLatin1Char('1')) && line.endsWith(QLatin1Char('1')));
    }
    QCOMPARE(ui().plainTextEdit_9->toPlainText().count(QLatin1Char('\n')), 78);
}

// "Тестировать" right after a single search tests the polynomial just found
// and shows the same matrix.
void TestCalculatorPage::searchThenTestAgrees()
{
    ui().spinBox_13->setValue(40);
    QTest::mouseClick(ui().pushButton_15, Qt::LeftButton);
    const QString found = ui().plainTextEdit_10->toPlainText();
    const QString matrix = ui().plainTextEdit_9->toPlainText();
    QCOMPARE(found.size(), 40);
    QTest::mouseClick(ui().pushButton_13, Qt::LeftButton);
    QCOMPARE(ui().lineEdit_5->text(), QStringLiteral("Неприводим"));
    QCOMPARE(ui().plainTextEdit_9->toPlainText(), matrix);
}

QTEST_MAIN(TestCalculatorPage)
#include "tst_calculatorpage.moc"
