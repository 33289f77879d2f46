// The calculator page driven through its widgets: the five buttons, their
// texts, the verdict colours and the matrix display.
#include "app/mainwindow.h"
#include "calculator/calculatorcore.h"
#include "ui_mainwindow.h"

#include <QProgressBar>
#include <QPushButton>

#include <QtTest>

// Drives the calculator page of a real MainWindow by filling its fields and clicking its buttons,
// then compares the texts and style sheets of the result boxes. The struct hands the tests the
// window's form, which they reach through ui(). Inverse, sum and difference are read straight
// after the click, while tests and searches run on a worker and must be waited for, which
// clickAndWait() does. The last two tests look at the run itself: that the window stays
// responsive, that cancelling restores the controls, and that closing ends the work.
struct MainWindowProbe
{
    static Ui_MainWindow &ui(MainWindow &w) { return *w.ui; }
};

namespace {
// Style sheets are compared as text, so the spacing inside these strings matters too. Red serves
// both for a reducible polynomial and for a refused inverse.
const QString kGreen = QStringLiteral("background-color: rgba(50, 200, 78, 135)");
const QString kRed = QStringLiteral("background-color: rgba(255, 0, 0, 135)");
} // namespace

// Holds one window at a time, replaced between tests, so that no test sees texts or spin box
// values left by another.
class TestCalculatorPage : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls this before each data row as well, so the form's defaults are back each time.
    // Tests that leave a spin box untouched depend on that.
    void init() { window = std::make_unique<MainWindow>(); }
    // Runs after a failed check too. It is harmless when the test has already destroyed the
    // window, since resetting an empty pointer does nothing.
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
    void searchMarksEachLine();
    void windowTurnsWhileWorking_data();
    void windowTurnsWhileWorking();
    void closingCancelsTheRun();

private:
    // Needs a live window, so it must not be called once closingCancelsTheRun() has reset the
    // pointer.
    Ui_MainWindow &ui() { return MainWindowProbe::ui(*window); }
    // Clicks a calculator button and waits for its run on the worker to end.
    void clickAndWait(QPushButton *button)
    {
        QTest::mouseClick(button, Qt::LeftButton);
        // The click disables both buttons before it returns, so this cannot pass before the run
        // has begun. A timeout returns from this helper only: the test is marked as failed, but
        // its caller still goes on to its own checks.
        QTRY_VERIFY_WITH_TIMEOUT(ui().pushButton_13->isEnabled() && ui().pushButton_15->isEnabled(), 30000);
    }
    std::unique_ptr<MainWindow> window;
};

// The refused column says which colour to expect; the text alone would not do, as an empty source
// gives an empty answer that is no refusal. The messages are written out so that a change of
// wording shows up here.
void TestCalculatorPage::inverse_data()
{
    QTest::addColumn<QString>("modulus");
    QTest::addColumn<QString>("source");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<bool>("refused");
    QTest::newRow("form defaults") << QStringLiteral("100000000000000000000000000000000101")
                                   << QStringLiteral("11010101") << QStringLiteral("111011011111001111111010010010101")
                                   << false;
    QTest::newRow("inverse of 1") << QStringLiteral("10011") << QStringLiteral("1") << QStringLiteral("1") << false;
    QTest::newRow("zero has no inverse") << QStringLiteral("10011") << QStringLiteral("0000")
                                         << QStringLiteral(
                                                "У нуля нет обратного многочлена (замена сегмента оставляет 0 нулём).")
                                         << true;
    // Without the zeros this is x modulo x^4 + x + 1. Since x * (x^3 + 1) = x^4 + x leaves 1, the
    // inverse is 1001.
    QTest::newRow("leading zeros dropped")
        << QStringLiteral("0010011") << QStringLiteral("00010") << QStringLiteral("1001") << false;
    QTest::newRow("empty source") << QStringLiteral("10011") << QString() << QString() << false;
    const QString badModulus = QStringLiteral("Модуль должен иметь степень не ниже 1!");
    QTest::newRow("empty modulus") << QString() << QStringLiteral("101") << badModulus << true;
    QTest::newRow("modulus 1") << QStringLiteral("1") << QStringLiteral("1") << badModulus << true;
    QTest::newRow("modulus 0") << QStringLiteral("0") << QStringLiteral("1") << badModulus << true;
    const QString none =
        QStringLiteral("Обратного многочлена не существует: исходный многочлен и модуль имеют общий делитель!");
    QTest::newRow("common factor x^2 + x + 1") << QStringLiteral("10101") << QStringLiteral("111") << none << true;
    QTest::newRow("source equal to the modulus") << QStringLiteral("10011") << QStringLiteral("10011") << none << true;
    QTest::newRow("reducible modulus, coprime source")
        << QStringLiteral("10101") << QStringLiteral("10") << QStringLiteral("1010") << false;
}

void TestCalculatorPage::inverse()
{
    QFETCH(QString, modulus);
    QFETCH(QString, source);
    QFETCH(QString, expected);
    QFETCH(bool, refused);
    // The box's look has to be saved before the first click, because the refusal provoked below
    // changes it.
    const QPalette palette = ui().plainTextEdit_3->palette();
    const QString styleSheet = ui().plainTextEdit_3->styleSheet();
    // A refusal before turns the box red; the next answer takes the form's colours back.
    ui().plainTextEdit_5->setPlainText(QStringLiteral("1"));
    // A plain click is enough: the answer is already in the box when the click returns.
    QTest::mouseClick(ui().pushButton_2, Qt::LeftButton);
    QCOMPARE(ui().plainTextEdit_3->styleSheet(), kRed);
    ui().plainTextEdit_5->setPlainText(modulus);
    ui().plainTextEdit_4->setPlainText(source);
    QTest::mouseClick(ui().pushButton_2, Qt::LeftButton);
    QCOMPARE(ui().plainTextEdit_3->toPlainText(), expected);
    // An accepted answer must bring back the style sheet saved at the start and not merely lose
    // the red one. The palette is compared only then, as the red sheet may alter it.
    QCOMPARE(ui().plainTextEdit_3->styleSheet(), refused ? kRed : styleSheet);
    if (!refused)
        QCOMPARE(ui().plainTextEdit_3->palette(), palette);
}

// Each row gives both results for one pair of fields, modulo 2^n: 1111 and 0001 give 0000 because
// the carry is dropped, and 1110 as the difference.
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
    // The same field is read in two ways: 002 is 001 when added to 000 but 000 when subtracted
    // from it.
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
    // The difference goes into the same box as the sum, so the sum has to be compared before this
    // click.
    QTest::mouseClick(ui().pushButton_5, Qt::LeftButton);
    QCOMPARE(ui().lineEdit_3->text(), difference);
}

// An empty matrix means that its digits are not compared; test() still checks its shape. 11011 is
// (x + 1)(x^3 + 1) and so reducible.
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
    clickAndWait(ui().pushButton_13);
    QCOMPARE(ui().lineEdit_5->text(), reducible ? QStringLiteral("Приводим") : QStringLiteral("Неприводим"));
    QCOMPARE(ui().lineEdit_5->styleSheet(), reducible ? kRed : kGreen);
    const QStringList rows = ui().plainTextEdit_9->toPlainText().split(QLatin1Char('\n'));
    // Splitting leaves an empty piece after the last line feed, so s - 2 rows give s - 1 pieces:
    // 10011 gives three rows and one empty piece. The loop below stops before that piece and
    // expects s - 1 digits in each row.
    QCOMPARE(rows.size(), polynomial.size() - 1); // s - 2 rows, each ended by a line feed
    for (int i = 0; i + 1 < rows.size(); ++i)
        QCOMPARE(rows[i].size(), polynomial.size() - 1);
    if (!matrix.isEmpty())
        QCOMPARE(ui().plainTextEdit_9->toPlainText(), matrix);
}

void TestCalculatorPage::searchSmallDegree()
{
    // The three boxes are, in this order, the number of digits, the attempts for one polynomial
    // and how many to list. 111 is the only irreducible polynomial of degree 2, so the result is
    // known although the search is random.
    ui().spinBox_13->setValue(3);
    ui().spinBox_12->setValue(2);
    ui().spinBox_11->setValue(2);
    clickAndWait(ui().pushButton_15);
    QCOMPARE(ui().plainTextEdit_10->toPlainText(), QStringLiteral("111\n111"));
    QCOMPARE(ui().plainTextEdit_9->toPlainText(), QStringLiteral("01\n"));
    QCOMPARE(ui().lineEdit_5->text(), QStringLiteral("Неприводим"));
    QCOMPARE(ui().lineEdit_5->styleSheet(), kGreen);
    // The label shows the time taken, which varies, so only its form is checked: digits, a space
    // and the unit.
    QVERIFY(QRegularExpression(QStringLiteral("^\\d+ мс$")).match(ui().label_27->text()).hasMatch());
}

void TestCalculatorPage::searchListsFoundPolynomials()
{
    ui().spinBox_11->setValue(4); // degree 79 (80 digits), 1000 attempts: the form's defaults
    clickAndWait(ui().pushButton_15);
    const QStringList lines = ui().plainTextEdit_10->toPlainText().split(QLatin1Char('\n'));
    QCOMPARE(lines.size(), 4);
    for (const QString &line : lines) {
        QCOMPARE(line.size(), 80);
        QVERIFY(line.startsWith(QLatin1Char('1')) && line.endsWith(QLatin1Char('1')));
    }
    // Just one matrix is shown for the four lines: 80 digits give 80 - 2 = 78 rows.
    QCOMPARE(ui().plainTextEdit_9->toPlainText().count(QLatin1Char('\n')), 78);
}

// "Тестировать" right after a single search tests the polynomial just found
// and shows the same matrix.
void TestCalculatorPage::searchThenTestAgrees()
{
    // The number of polynomials is left at the form's default. The length check below confirms
    // that the box holds one bare polynomial of 40 digits, without a second line or a mark.
    ui().spinBox_13->setValue(40);
    clickAndWait(ui().pushButton_15);
    const QString found = ui().plainTextEdit_10->toPlainText();
    // Must be read before the second click, since the test writes its own matrix into the same
    // box.
    const QString matrix = ui().plainTextEdit_9->toPlainText();
    QCOMPARE(found.size(), 40);
    clickAndWait(ui().pushButton_13);
    QCOMPARE(ui().lineEdit_5->text(), QStringLiteral("Неприводим"));
    QCOMPARE(ui().plainTextEdit_9->toPlainText(), matrix);
}

// One attempt at degree 19 often fails: such a line says so after its digits, the others are bare, and the
// verdict and matrix shown are the last line's own.
void TestCalculatorPage::searchMarksEachLine()
{
    ui().spinBox_13->setValue(20);
    ui().spinBox_12->setValue(1);
    ui().spinBox_11->setValue(6);
    clickAndWait(ui().pushButton_15);
    const QStringList lines = ui().plainTextEdit_10->toPlainText().split(QLatin1Char('\n'));
    QCOMPARE(lines.size(), 6);
    QString last;
    for (const QString &line : lines) {
        // The first 20 characters are the digits; whatever follows them is the mark. After the
        // loop this variable holds the digits of the last line, which the verdict and matrix below
        // are compared with.
        last = line.left(20);
        // Whether a line should be marked is worked out afresh from its digits, because the random
        // search may give any mix of marked and bare lines.
        const bool reducible = tireon::calculator::testText(last).reducible;
        QCOMPARE(line, reducible ? tireon::calculator::outOfAttemptsLine(last, 1) : last);
    }
    const tireon::calculator::Verdict verdict = tireon::calculator::testText(last);
    QCOMPARE(ui().lineEdit_5->text(), tireon::calculator::verdictText(verdict.reducible));
    QCOMPARE(ui().plainTextEdit_9->toPlainText(), verdict.matrixText);
}

namespace {
// x^19937 + x^881 + 1, irreducible: its test takes seconds.
QString longIrreducible()
{
    QString t(19938, QLatin1Char('0'));
    // Index i is the coefficient of x^(19937 - i), so index 19056 stands for x^881.
    t[0] = t[19937 - 881] = t[19937] = QLatin1Char('1');
    return t;
}
} // namespace

void TestCalculatorPage::windowTurnsWhileWorking_data()
{
    QTest::addColumn<bool>("isSearch");
    QTest::newRow("test of degree 19937") << false;
    QTest::newRow("search of 5000 digits") << true;
}

// While a long test or search runs the event loop keeps turning (a timer fires), the page shows a progress
// bar and a cancel button, and the cancel button ends the run with the result boxes as they were.
void TestCalculatorPage::windowTurnsWhileWorking()
{
    QFETCH(bool, isSearch);
    // For a test this box is the input; for a search it is where the results would go, so it gets
    // a text that a cancelled run must leave alone.
    ui().plainTextEdit_10->setPlainText(isSearch ? QStringLiteral("111") : longIrreducible());
    ui().plainTextEdit_9->setPlainText(QStringLiteral("matrix before"));
    ui().lineEdit_5->setText(QStringLiteral("verdict before"));
    ui().spinBox_13->setValue(5000);
    ui().spinBox_11->setValue(20);
    const QString textBefore = ui().plainTextEdit_10->toPlainText();
    // Both widgets are found by object name, so renaming them breaks this test at the check below.
    auto *bar = window->findChild<QProgressBar *>(QStringLiteral("calculatorProgressBar"));
    auto *cancel = window->findChild<QPushButton *>(QStringLiteral("calculatorCancelButton"));
    QVERIFY(bar && cancel);
    // isHidden() is used because the tests do not show the window: isVisible() would be false for
    // a child even after the page had shown it.
    QVERIFY(bar->isHidden() && cancel->isHidden());

    int ticks = 0;
    QTimer timer;
    connect(&timer, &QTimer::timeout, [&ticks] { ++ticks; });
    timer.start(10);
    QTest::mouseClick(isSearch ? ui().pushButton_15 : ui().pushButton_13, Qt::LeftButton);
    // Checked before any event is processed. Work done inside the click handler would have
    // finished by now and the buttons would be enabled again.
    QVERIFY(!ui().pushButton_13->isEnabled() && !ui().pushButton_15->isEnabled());
    QVERIFY(ui().plainTextEdit_10->isReadOnly());
    QVERIFY(!bar->isHidden() && !cancel->isHidden());
    QTRY_VERIFY(ticks >= 10);
    // Shows that the ticks came during the run; a run that had already ended would make the count
    // above meaningless.
    QVERIFY(!ui().pushButton_15->isEnabled()); // still running
    QTRY_VERIFY(bar->value() > 0);

    QTest::mouseClick(cancel, Qt::LeftButton);
    // The limit of five seconds is for stopping, not for finishing the work. Waiting for the
    // buttons also ensures that the page has handled the end of the run before its texts are
    // compared.
    QTRY_VERIFY_WITH_TIMEOUT(ui().pushButton_13->isEnabled() && ui().pushButton_15->isEnabled(), 5000);
    QVERIFY(bar->isHidden() && cancel->isHidden());
    QVERIFY(!ui().plainTextEdit_10->isReadOnly());
    QCOMPARE(ui().label_27->text(), QStringLiteral("Отменено"));
    QCOMPARE(ui().plainTextEdit_10->toPlainText(), textBefore);
    QCOMPARE(ui().plainTextEdit_9->toPlainText(), QStringLiteral("matrix before"));
    QCOMPARE(ui().lineEdit_5->text(), QStringLiteral("verdict before"));
}

// Closing the window during a long test cancels it and waits for it, without showing its end.
void TestCalculatorPage::closingCancelsTheRun()
{
    ui().plainTextEdit_10->setPlainText(longIrreducible());
    QTest::mouseClick(ui().pushButton_13, Qt::LeftButton);
    QVERIFY(!ui().pushButton_13->isEnabled());
    // Turns the event loop for a moment so that the window is closed with the run under way and
    // not straight after the click.
    QTest::qWait(50);
    QElapsedTimer closing;
    closing.start();
    // Destroying the window has to stop the worker and wait for it, so the time measured around
    // this line includes that wait. Uncancelled, the test of this polynomial would take seconds.
    window.reset();
    QVERIFY(closing.elapsed() < 2000);
}

// Unlike the calculator's core tests, these create widgets and so need the full QApplication that
// this main sets up.
QTEST_MAIN(TestCalculatorPage)
#include "tst_calculatorpage.moc"
