// The round tabs and pages of the configuration key, driven through the
// window's widgets offscreen: rounds changes, page rebuilds and their layout,
// length and polynomial edits, random segmentation, whole-key generation, the
// parameter boxes, the temporary key and the window right after start.
#include "app/layoutrules.h"
#include "app/supportwindow.h"
#include "cipher/compiledkey.h"
#include "config/configtexts.h"
#include "config/temporarykey.h"
#include "mainwindowprobe.h"
#include "poly/polinomm2.h"

#include <QApplication>
#include <QClipboard>
#include <QHBoxLayout>
#include <QListWidget>
#include <QMetaMethod>
#include <QProgressBar>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedWidget>
#include <QTimer>
#include <QtTest>

#include <numeric>

using namespace tireon::config;
using Probe = MainWindowProbe;

namespace {

// Collects the polynomial fields of one round's page in segment order, so index j in the result
// belongs to segment j. Callers take this list before and after a change to see which texts were
// kept and which were replaced.
QStringList polynomialTexts(MainWindow &w, int round)
{
    QStringList out;
    for (const RoundPage::SegmentRow &row : Probe::page(w, round).segments)
        out << row.edit->text();
    return out;
}

// Reads the lengths from the spin boxes rather than from the key, so a comparison with the model
// really checks two separate sources.
std::vector<int> boxLengths(MainWindow &w, int round)
{
    std::vector<int> out;
    for (const RoundPage::SegmentRow &row : Probe::page(w, round).segments)
        out.push_back(row.length->value());
    return out;
}

// Index 0 of the bit array is the leftmost digit, the leading coefficient. The array is moved into
// the polynomial, so it must not be used after that call. The static test stores its verdict in
// the polynomial, and getPrivodim() is true for a reducible one, hence the negation.
bool isIrreducibleText(const QString &text)
{
    auto bits = std::make_unique<bool[]>(static_cast<std::size_t>(text.size()));
    for (int i = 0; i < text.size(); ++i)
        bits[static_cast<std::size_t>(i)] = text[i] == QLatin1Char('1');
    PolinomM2 p;
    p.movepolFromMasBit(std::move(bits), static_cast<unsigned>(text.size()));
    PolinomM2::testNePrivodim(p);
    return !p.getPrivodim();
}

// Whatever the window shows for a segment of length L: L + 1 digits of an
// irreducible polynomial with leading and constant term 1, one digit for a
// 1-bit segment, or the word for an exhausted search.
void verifySegmentText(const QString &text, int length)
{
    // An exhausted search is an accepted outcome for a segment of whatever length, so this case
    // comes before the size checks, which the word would not be expected to meet. A failing check
    // below returns from this helper alone: the test is marked failed, but its caller runs on.
    if (text == texts::reducible())
        return;
    if (length == 1) {
        QVERIFY2(text == QLatin1String("0") || text == QLatin1String("1"), qPrintable(text));
        return;
    }
    // A segment of length 30, for example, must show 31 digits, because a polynomial of degree 30
    // has 31 coefficients. The end digits are compared after the size, so front() and back() are
    // not reached on an empty text.
    QCOMPARE(text.size(), length + 1);
    QCOMPARE(text.front(), QLatin1Char('1'));
    QCOMPARE(text.back(), QLatin1Char('1'));
    // Up to length 64 the irreducibility test is run again on the shown digits. Longer texts pass
    // on their size and their two end digits.
    if (length <= 64)
        QVERIFY2(isIrreducibleText(text), qPrintable(text));
}

// The model of every round equals what its page shows.
void verifyModelMirrorsPages(MainWindow &w)
{
    // The counts of tabs, pages and rows are compared before anything is indexed by them. A
    // mismatch therefore ends the helper with a message instead of letting the loops read past the
    // end of a shorter list.
    const ConfigKey &key = Probe::key(w);
    QCOMPARE(key.roundCount(), Probe::ui(w).tabWidget->count());
    QCOMPARE(int(Probe::pages(w).size()), key.roundCount());
    for (int r = 0; r < key.roundCount(); ++r) {
        const Round &round = key.round(r);
        QCOMPARE(Probe::page(w, r).countBox->value(), round.segmentCount());
        QCOMPARE(boxLengths(w, r).size(), round.segments.size());
        for (int j = 0; j < round.segmentCount(); ++j) {
            QCOMPARE(Probe::page(w, r).segments[j].length->value(), round.segments[j].length);
            QCOMPARE(Probe::page(w, r).segments[j].edit->text(), round.segments[j].text);
            // The stored polynomial must be what parsing the stored text gives. An edit that
            // updates the text but leaves the old coefficients behind is caught here.
            QCOMPARE(round.segments[j].polynomial, tireon::polynomialFromText(round.segments[j].text));
        }
        // The label is compared with the balance the model computes from its lengths, so a label
        // that was not refreshed after an edit shows up.
        QCOMPARE(Probe::page(w, r).balanceLabel->text(), texts::balancePrefix() + QString::number(round.balance()));
    }
}

// Takes the key editor's text as the source and derives from it both the window's key bits and the
// key of each round. Calling it after a change to the rounds or to the text shows that the change
// travelled from the editor down to the rounds.
void verifyRoundKeys(MainWindow &w)
{
    const std::vector<bool> expected = keyBitsFromText(Probe::ui(w).plainTextEdit_2->toPlainText());
    QCOMPARE(Probe::keyBits(w), expected);
    for (int r = 0; r < Probe::key(w).roundCount(); ++r)
        QCOMPARE(Probe::key(w).round(r).roundKey, deriveRoundKey(expected, r));
}

// Shows the window at `size`; false when it never reached the screen.
bool showAt(MainWindow &w, const QSize &size)
{
    // The size is set before the window is shown, so the first layout already works with it. Tests
    // that read geometry need the wait as well, since sizes are not final until the window is
    // exposed.
    w.resize(size);
    w.show();
    return QTest::qWaitForWindowExposed(&w);
}

// Works on the page of the current round, so a test must select the tab first. QSpinBox emits no
// change signal when the value stays the same: asking for the count already shown does not rebuild
// the page.
void setSegmentCount(MainWindow &w, int k)
{
    Probe::page(w, Probe::currentRound(w)).countBox->setValue(k);
}

QStringList numbersInRow(QHBoxLayout *row)
{
    QStringList numbers;
    // The widgets of a segment take three consecutive places in the row layout, with the number
    // label first. Stepping by three visits the labels at 0, 3, 6 and so on; a different number of
    // widgets per segment would make the cast return null.
    for (int i = 0; i < row->count(); i += 3)
        numbers << qobject_cast<QLabel *>(row->itemAt(i)->widget())->text();
    return numbers;
}

// Builds the event by hand so that key, modifiers and text can be chosen independently, as for a
// keypad digit. sendEvent() delivers it before returning, which is why the event may live on the
// stack.
void pressKey(QWidget *w, int key, Qt::KeyboardModifiers modifiers, const QString &text)
{
    QKeyEvent press(QEvent::KeyPress, key, modifiers, text);
    QApplication::sendEvent(w, &press);
}

} // namespace

// Qt Test runs the private slots in the order of their declaration and calls the slot with the
// suffix _data first to get the rows of a table. The window tests build a MainWindow inside the
// test function, so each table row begins from the start state and no edit carries over.
class TestRoundPages : public QObject
{
    Q_OBJECT

private slots:
    void stateAfterStart();
    void roundsChange_data();
    void roundsChange();
    void removingTheCurrentTabSelectsARemainingRound();
    void equalSegmentation_data();
    void equalSegmentation();
    void rowLayoutAndHeights_data();
    void rowLayoutAndHeights();
    void tabChangeFitsThatRound();
    void pageRebuildFitsAllPictures_data();
    void pageRebuildFitsAllPictures();
    void rowsKeepTheirHeight_data();
    void rowsKeepTheirHeight();
    void segmentsShowWholeAtSmallWindow_data();
    void segmentsShowWholeAtSmallWindow();
    void lengthEditRegeneratesTheRound();
    void polynomialEditReachesTheModel();
    void segmentationButton_data();
    void segmentationButton();
    void polynomialKeyFilter_data();
    void polynomialKeyFilter();
    void polynomialEditSlotOrder();
    void countParameterCascade_data();
    void countParameterCascade();
    void shareParameters_data();
    void shareParameters();
    void wholeKeyGeneration_data();
    void wholeKeyGeneration();
    void roundKeysFollowTheKeyEditor_data();
    void roundKeysFollowTheKeyEditor();
    void generateButtonFillsTheKey();
};

void TestRoundPages::stateAfterStart()
{
    MainWindow w;
    auto &ui = Probe::ui(w);
    QCOMPARE(ui.tabWidget->count(), 1);
    QCOMPARE(ui.tabWidget->tabText(0), QStringLiteral("Раунд 1"));
    QCOMPARE(ui.tabWidget->height(), 145);
    QCOMPARE(Probe::currentRound(w), 0);

    RoundPage &page = Probe::page(w, 0);
    QCOMPARE(page.countBox->value(), 1);
    QCOMPARE(page.countBox->minimum(), 1);
    QCOMPARE(page.countBox->maximum(), 240);
    QCOMPARE(page.segments.size(), std::size_t(1));
    // With a single segment the box is fixed: minimum and maximum are both 240, since that segment
    // has to cover the whole round.
    QCOMPARE(page.segments[0].length->value(), 240);
    QCOMPARE(page.segments[0].length->minimum(), 240);
    QCOMPARE(page.segments[0].length->maximum(), 240);
    QCOMPARE(page.segments[0].number->text(), QStringLiteral("1"));
    QCOMPARE(page.balanceLabel->text(), QStringLiteral("Балансировка: 0"));
    // The widgets report their edits through this back pointer, so it must be set on the page made
    // during construction as well as on pages rebuilt later.
    QCOMPARE(page.segments[0].length->mainWindow, &w);
    QCOMPARE(page.segments[0].edit->mainWindow, &w);
    QCOMPARE(page.countBox->mainWindow, &w);
    QCOMPARE(page.generateButton->mainWindow, &w);
    QCOMPARE(page.generateButton->text(), QStringLiteral("Сгенерировать"));

    const QString polynomial = page.segments[0].edit->text();
    // The search may have given up, in which case the field holds the word instead of digits.
    // Otherwise length 240 means 241 digits, and here the full length is tested for
    // irreducibility, which verifySegmentText() does not do above 64.
    if (polynomial != texts::reducible()) {
        QCOMPARE(polynomial.size(), 241);
        QVERIFY(isIrreducibleText(polynomial));
    }
    verifyModelMirrorsPages(w);

    const QString key = ui.plainTextEdit_2->toPlainText();
    QCOMPARE(key.size(), 240);
    // The two counts add up to the size of the text only if no other character is in it.
    QCOMPARE(key.count(QLatin1Char('0')) + key.count(QLatin1Char('1')), 240);
    verifyRoundKeys(w);

    // Both criteria have judged: the key during construction, then whatever
    // the window encrypts at start. Judging the key again shows its figures.
    const QString plus =
        QStringLiteral("<html><head/><body><p align='center'><span style=' color:#00f400;'>+</span></p></body></html>");
    const QString minus =
        QStringLiteral("<html><head/><body><p align='center'><span style=' color:#ec0000;'>-</span></p></body></html>");
    // The key is random, so either sign is possible; what matters is that one of the two was
    // written in place of the form's initial text.
    QVERIFY(ui.label_17->text() == plus || ui.label_17->text() == minus);
    QVERIFY(ui.label_18->text().endsWith(QStringLiteral("%</p></body></html>")));
    QVERIFY(ui.listWidget_2->item(0)->text().startsWith(QStringLiteral("XY: ")));
    QVERIFY(ui.listWidget_2->item(1)->text().startsWith(QStringLiteral("Лишние: ")));
    // Setting the same text again makes the editor report a change, and so the list afterwards
    // describes this key and not the data judged last.
    ui.plainTextEdit_2->setPlainText(key);
    const int zeros = key.count(QLatin1Char('0'));
    // With 118 zeros the two entries read 0:100<118<140 and 1:100<122<140, because the ones are
    // the rest of the 240 digits.
    QCOMPARE(ui.listWidget_2->item(2)->text(), QStringLiteral("0:100<%1<140").arg(zeros));
    QCOMPARE(ui.listWidget_2->item(3)->text(), QStringLiteral("1:100<%1<140").arg(240 - zeros));
    QCOMPARE(ui.listWidget_2->item(0)->text(), QStringLiteral("XY: 4"));
    QCOMPARE(ui.listWidget_2->item(1)->text(), QStringLiteral("Лишние: 196"));
    QCOMPARE(Probe::scene(w)->sceneRect(), QRectF(0, 0, 16, 16));
}

void TestRoundPages::roundsChange_data()
{
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("to");
    QTest::newRow("more: 1 to 3") << 1 << 3;
    QTest::newRow("fewer: 3 to 1") << 3 << 1;
    QTest::newRow("fewer: 5 to 2") << 5 << 2;
    // Equal values are a case of their own: the spin box would stay silent, so the test calls the
    // window's handler directly for this row.
    QTest::newRow("the same: 3 to 3") << 3 << 3;
    QTest::newRow("up to 21") << 2 << 21;
}

void TestRoundPages::roundsChange()
{
    QFETCH(int, from);
    QFETCH(int, to);
    MainWindow w;
    auto &ui = Probe::ui(w);
    ui.spinBox->setValue(from);
    // Round 0 gets a segmentation of its own and the key a typed text.
    ui.tabWidget->setCurrentIndex(0);
    // Nine segments give round 0 lengths and polynomials that differ from a fresh round. If the
    // change of rounds rebuilt this page, it would fall back to one segment and the comparison
    // further down would fail.
    setSegmentCount(w, 9);
    const QStringList round0 = polynomialTexts(w, 0);
    const std::vector<int> lengths0 = boxLengths(w, 0);
    // A two-digit text is far too short for the key, so a full-length key after the change proves
    // that the editor was filled anew.
    ui.plainTextEdit_2->setPlainText(QStringLiteral("01"));

    // A spin box already at the requested value emits nothing, and the test would then pass
    // without having run the handler.
    if (from == to)
        Probe::roundsChanged(w, to);
    else
        ui.spinBox->setValue(to);

    QCOMPARE(ui.tabWidget->count(), to);
    for (int r = 0; r < to; ++r)
        QCOMPARE(ui.tabWidget->tabText(r), QStringLiteral("Раунд %1").arg(r + 1));
    verifyModelMirrorsPages(w);
    QCOMPARE(polynomialTexts(w, 0), round0);
    QCOMPARE(boxLengths(w, 0), lengths0);
    // Going from 1 to 3, this looks at rounds 1 and 2, the added ones, which must start with one
    // segment of 240. When rounds are removed or stay the same the loop has no pass.
    for (int r = from; r < to; ++r) {
        QCOMPARE(boxLengths(w, r), std::vector<int>{240});
        verifySegmentText(polynomialTexts(w, r).front(), 240);
    }
    const QString key = ui.plainTextEdit_2->toPlainText();
    QCOMPARE(key.size(), to * 240);
    QCOMPARE(key.count(QLatin1Char('0')) + key.count(QLatin1Char('1')), to * 240);
    verifyRoundKeys(w);
}

// The last tab gets the tallest page and tab 1 a page of two rows, so the heights 307 and 172 tell
// which page the window was fitted to. Reducing four rounds to two removes the selected tab 3; the
// selection must land on tab 1, and both the stored current round and the height must follow it.
void TestRoundPages::removingTheCurrentTabSelectsARemainingRound()
{
    MainWindow w;
    auto &ui = Probe::ui(w);
    ui.spinBox->setValue(4);
    ui.tabWidget->setCurrentIndex(3);
    setSegmentCount(w, 240);
    ui.tabWidget->setCurrentIndex(1);
    setSegmentCount(w, 9);
    ui.tabWidget->setCurrentIndex(3);
    QCOMPARE(ui.tabWidget->height(), 307);
    ui.spinBox->setValue(2);
    QCOMPARE(ui.tabWidget->currentIndex(), 1);
    QCOMPARE(Probe::currentRound(w), 1);
    QCOMPARE(ui.tabWidget->height(), 172);
    verifyModelMirrorsPages(w);
}

void TestRoundPages::equalSegmentation_data()
{
    QTest::addColumn<int>("k");
    QTest::addColumn<int>("first");
    QTest::addColumn<int>("others");
    QTest::addColumn<int>("boxMin");
    QTest::addColumn<int>("boxMax");
    // The remainder goes to the first segment: 240 / 7 is 34 with 2 left over, so the first has 36
    // and the six others 34, together 240. The upper limit leaves one bit for each other segment:
    // 240 - 6 = 234.
    QTest::newRow("7: 36 then 34") << 7 << 36 << 34 << 1 << 234;
    QTest::newRow("2 halves") << 2 << 120 << 120 << 1 << 239;
    QTest::newRow("240 one-bit segments, range 1..1") << 240 << 1 << 1 << 1 << 1;
    // One segment is the exception to the lower limit of 1. It has no neighbour to take up a
    // difference, so its range shrinks to the single value 240.
    QTest::newRow("back to one segment, range 240..240") << 1 << 240 << 240 << 240 << 240;
}

void TestRoundPages::equalSegmentation()
{
    QFETCH(int, k);
    QFETCH(int, first);
    QFETCH(int, others);
    QFETCH(int, boxMin);
    QFETCH(int, boxMax);
    MainWindow w;
    // The window starts with one segment, so setting 1 again would rebuild nothing. For that row
    // the count first goes to 5, which makes the step back to 1 a real change; for the other rows
    // this line leaves the start state as it is.
    setSegmentCount(w, k == 1 ? 5 : 1);
    setSegmentCount(w, k);
    RoundPage &page = Probe::page(w, 0);
    QCOMPARE(int(page.segments.size()), k);
    for (int j = 0; j < k; ++j) {
        const RoundPage::SegmentRow &row = page.segments[j];
        QCOMPARE(row.length->value(), j == 0 ? first : others);
        QCOMPARE(row.length->minimum(), boxMin);
        QCOMPARE(row.length->maximum(), boxMax);
        QCOMPARE(row.number->text(), QString::number(j + 1));
        QCOMPARE(row.length->mainWindow, &w);
        QCOMPARE(row.edit->mainWindow, &w);
        verifySegmentText(row.edit->text(), row.length->value());
    }
    QCOMPARE(page.balanceLabel->text(), QStringLiteral("Балансировка: 0"));
    verifyModelMirrorsPages(w);
}

void TestRoundPages::rowLayoutAndHeights_data()
{
    QTest::addColumn<int>("k");
    QTest::addColumn<QList<QStringList>>("rows");
    QTest::addColumn<int>("height");
    QTest::newRow("one segment") << 1 << QList<QStringList>{{"1"}} << 145;
    QTest::newRow("8 fill one row") << 8 << QList<QStringList>{{"1", "2", "3", "4", "5", "6", "7", "8"}} << 145;
    // Nine segments need (9 - 1) / 8 + 1 = 2 rows. Numbers run down the columns, so 1 and 2 stand
    // one above the other and the upper row reads 1, 3, 5, 7, 9. The second row adds 27 to the
    // base height of 145, giving 172.
    QTest::newRow("9: two rows, column by column")
        << 9 << QList<QStringList>{{"1", "3", "5", "7", "9"}, {"2", "4", "6", "8"}} << 172;
    QList<QStringList> full;
    for (int r = 0; r < 30; ++r) {
        QStringList row;
        // Column c starts at c * 30 + 1. The top row is therefore 1, 31, 61 up to 211, and the
        // bottom row 30, 60, 90 up to 240.
        for (int c = 0; c < 8; ++c)
            row << QString::number(c * 30 + r + 1);
        full << row;
    }
    QTest::newRow("240: 30 rows of 8, height capped") << 240 << full << 307;
}

void TestRoundPages::rowLayoutAndHeights()
{
    QFETCH(int, k);
    QFETCH(QList<QStringList>, rows);
    QFETCH(int, height);
    MainWindow w;
    w.show();
    setSegmentCount(w, k);
    RoundPage &page = Probe::page(w, 0);
    // A page keeps its 30 row layouts whatever the count, enough for 240 segments at eight per
    // row. The rows that a smaller count does not use must be empty, which the loop checks by
    // expecting an empty list for them.
    QCOMPARE(int(page.rows.size()), 30);
    for (int r = 0; r < 30; ++r)
        QCOMPARE(numbersInRow(page.rows[r]), r < rows.size() ? rows[r] : QStringList());
    QCOMPARE(Probe::ui(w).tabWidget->height(), height);
    // The minimum is pinned along with the height, otherwise the surrounding layout could squeeze
    // the tabs below what the rows need.
    QCOMPARE(Probe::ui(w).tabWidget->minimumHeight(), height);
}

void TestRoundPages::segmentsShowWholeAtSmallWindow_data()
{
    QTest::addColumn<int>("k");
    QTest::addColumn<int>("firstLength"); // 0: as the page made it
    // Lengths 106 and 134 add up to 240, so the round is balanced while its first box holds a
    // three-digit value different from the equal share of 120.
    QTest::newRow("2 segments, 106 and 134") << 2 << 106;
    QTest::newRow("8 segments, one row of eight") << 8 << 0;
    QTest::newRow("12 segments, rows of six") << 12 << 0;
    QTest::newRow("40 segments, five rows of eight") << 40 << 0;
    QTest::newRow("80 segments, the widest rows") << 80 << 0;
    QTest::newRow("240 segments") << 240 << 0;
}

// At 1024x768 every length box is wide enough for the largest value of its range, every column of the
// page stays in view, and every polynomial field, however narrow, shows its whole text in its tool tip.
void TestRoundPages::segmentsShowWholeAtSmallWindow()
{
    QFETCH(int, k);
    QFETCH(int, firstLength);
    MainWindow w;
    w.resize(1024, 768);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    setSegmentCount(w, k);
    RoundPage &page = Probe::page(w, 0);
    // Zero means the row keeps its equal segmentation. The edit is made after the count is set,
    // because changing the count replaces the rows.
    if (firstLength)
        page.segments[0].length->setValue(firstLength);
    // Layout requests are posted events, and handling one can post another for a nested layout.
    // Several turns of the loop let the sizes settle; widths read earlier could still be those
    // from before the rebuild.
    for (int i = 0; i < 3; ++i)
        QCoreApplication::processEvents();
    QWidget *view = page.segmentArea->parentWidget(); // the scroll area's viewport
    for (const RoundPage::SegmentRow &row : page.segments) {
        const QString widest = QString::number(row.length->maximum());
        // The width is held against both the style's own minimum, which includes the buttons and
        // frame, and the bare digits of the largest value, so a box whose size hint is too small
        // for its range is noticed too.
        QVERIFY2(row.length->width() >= row.length->minimumSizeHint().width(), qPrintable(widest));
        QVERIFY2(row.length->width() >= row.length->fontMetrics().horizontalAdvance(widest), qPrintable(widest));
        // The field's position is translated into viewport coordinates, because its own geometry
        // is relative to its parent and says nothing about what is in view. QRect::right() is the
        // last column inside the rectangle, so it has to be less than the width, not equal to it.
        const QRect edit(row.edit->mapTo(view, QPoint(0, 0)), row.edit->size());
        QVERIFY2(edit.right() < view->width(), qPrintable(row.number->text()));
        // The tool tip may break a long polynomial into lines, so the breaks are taken out before
        // comparing. toolTip() returns a copy, and the widget keeps its text.
        QCOMPARE(row.edit->toolTip().remove(QLatin1Char('\n')), row.edit->text());
    }
    if (firstLength)
        QCOMPARE(page.segments[0].length->text(), QString::number(firstLength));
}

void TestRoundPages::tabChangeFitsThatRound()
{
    MainWindow w;
    w.show();
    auto &ui = Probe::ui(w);
    ui.spinBox->setValue(3);
    ui.tabWidget->setCurrentIndex(1);
    setSegmentCount(w, 9);
    ui.tabWidget->setCurrentIndex(2);
    setSegmentCount(w, 60);
    // Tab 0 has one row, tab 1 two rows for 9 segments, and tab 2 eight rows for 60, where the
    // growth stops at six extra rows: 145 + 6 * 27 = 307.
    const std::vector<int> expected{145, 172, 307};
    // The walk goes up and back down, so the height must also shrink again. Tab 2 is selected
    // beforehand, which makes the first step to tab 0 a real change.
    for (int tab : {0, 1, 2, 1, 0}) {
        ui.tabWidget->setCurrentIndex(tab);
        QCOMPARE(Probe::currentRound(w), tab);
        QCOMPARE(ui.tabWidget->height(), expected[tab]);
    }
}

void TestRoundPages::pageRebuildFitsAllPictures_data()
{
    QTest::addColumn<QSize>("window");
    QTest::newRow("1024x768") << QSize(1024, 768);
    QTest::newRow("1600x1000") << QSize(1600, 1000);
}

// Growing round tabs take their room from the pictures above them before the
// layout moves: the round scheme and both diagrams are refitted together, by
// the rule the window applies on resizing.
void TestRoundPages::pageRebuildFitsAllPictures()
{
    QFETCH(QSize, window);
    MainWindow w;
    QVERIFY(showAt(w, window));
    auto &ui = Probe::ui(w);
    // These sizes are the input of the rule and must be read before the rebuild, since the rebuild
    // changes them. Read afterwards, the expected sizes would be worked out from pictures already
    // refitted.
    const QSize box = ui.toolBox->size();
    const int tabs = ui.tabWidget->height();
    const int schemeWidth = ui.label->width();
    const int diagramWidth = ui.label_8->width();
    setSegmentCount(w, 40);
    const int grown = ui.tabWidget->height();
    QVERIFY(grown > tabs);
    // The third argument is the change in height left to the pictures. Forty segments fill five
    // rows, so the tabs grow from 145 to 253 and the pictures have to manage with 108 less.
    const auto expected =
        tireon::layout::pictureSizes(box.width(), box.height(), tabs - grown, schemeWidth, diagramWidth);
    QVERIFY(expected);
    QCOMPARE(ui.label->maximumSize(), QSize(expected->scheme.width, expected->scheme.height));
    // Equal minimum and maximum fix the picture's size, so the layout cannot stretch or shrink it
    // on its own.
    QCOMPARE(ui.label->minimumSize(), ui.label->maximumSize());
    for (QLabel *diagram : {ui.label_8, ui.label_26}) {
        QCOMPARE(diagram->maximumSize(), QSize(expected->diagram.width, expected->diagram.height));
        QCOMPARE(diagram->minimumSize(), diagram->maximumSize());
    }
    // The pictures the window adds to the other diagram pages give up their room too.
    for (const char *name : {"balanceDiagram", "scatterDiagram", "fileTestDiagram", "encryptedFileDiagram"}) {
        // These labels are looked up by object name, so renaming one in the window makes the
        // search return null and the check below names the missing diagram.
        const QLabel *diagram = w.findChild<QLabel *>(QLatin1String(name));
        QVERIFY2(diagram, name);
        QCOMPARE(diagram->maximumSize(), QSize(expected->diagram.width, expected->diagram.height));
    }
    const QLabel *keyDiagram = w.findChild<QLabel *>(QStringLiteral("keyGeneratorDiagram"));
    QVERIFY(keyDiagram);
    QCOMPARE(keyDiagram->maximumSize(), QSize(expected->keyDiagram.width, expected->keyDiagram.height));
}

void TestRoundPages::rowsKeepTheirHeight_data()
{
    QTest::addColumn<QSize>("window");
    QTest::addColumn<int>("k");
    for (const QSize &size : {QSize(1024, 768), QSize(1600, 1000)}) {
        const QString name = QStringLiteral("%1x%2, ").arg(size.width()).arg(size.height());
        for (int k : {9, 60, 240})
            QTest::newRow(qPrintable(name + QString::number(k))) << size << k;
    }
}

// However many rows a page has, each keeps the height its widgets need, and
// the scroll area reaches the last one: on the current tab, and on a tab that
// was rebuilt and is shown again later.
void TestRoundPages::rowsKeepTheirHeight()
{
    QFETCH(QSize, window);
    QFETCH(int, k);
    MainWindow w;
    QVERIFY(showAt(w, window));
    auto &ui = Probe::ui(w);
    ui.spinBox->setValue(2);
    // Round 1 is rebuilt first and then left for round 0. The second loop thus meets round 0 while
    // it is still the current tab, and round 1 as a page that was laid out, hidden and shown
    // again.
    for (int round : {1, 0}) {
        ui.tabWidget->setCurrentIndex(round);
        setSegmentCount(w, k);
    }
    // Eight segments fit in a row, and the integer division rounds up: 9 segments use 2 rows, 60
    // use 8, and 240 use 30.
    const int usedRows = (k - 1) / 8 + 1;
    for (int round : {0, 1}) {
        ui.tabWidget->setCurrentIndex(round);
        QCoreApplication::processEvents();
        RoundPage &page = Probe::page(w, round);
        // A QScrollArea puts its content inside a viewport widget, so the area itself is the
        // grandparent of the page's content.
        auto *scroll = qobject_cast<QScrollArea *>(page.segmentArea->parentWidget()->parentWidget());
        QVERIFY(scroll);
        // Starting at -1 lets the first row begin at 0. From then on a row must start below the
        // last line of the one before it, so overlapping rows fail even where each widget is tall
        // enough.
        int previousBottom = -1;
        for (int r = 0; r < usedRows; ++r) {
            const QRect row = page.rows[r]->geometry();
            QVERIFY2(row.top() > previousBottom, qPrintable(QStringLiteral("row %1").arg(r + 1)));
            previousBottom = row.bottom();
            for (int i = 0; i < page.rows[r]->count(); ++i) {
                QWidget *widget = page.rows[r]->itemAt(i)->widget();
                QVERIFY2(widget->height() >= widget->minimumSizeHint().height(),
                         qPrintable(QStringLiteral("row %1: %2 high").arg(r + 1).arg(widget->height())));
            }
        }
        // Scrolled to the end, the last row lies inside the visible part.
        scroll->verticalScrollBar()->setValue(scroll->verticalScrollBar()->maximum());
        const QRect last = page.rows[usedRows - 1]->geometry();
        // The scroll bar's value is the content line at the top of the view, in the same
        // coordinates as the row's geometry. The visible part runs from there to just before that
        // value plus the viewport height.
        const int top = scroll->verticalScrollBar()->value();
        QVERIFY2(last.top() >= top && last.bottom() < top + scroll->viewport()->height(),
                 qPrintable(QStringLiteral("last row %1..%2, view %3..%4")
                                .arg(last.top())
                                .arg(last.bottom())
                                .arg(top)
                                .arg(top + scroll->viewport()->height())));
        // Extra rows beyond six no longer raise the tabs and are reached by scrolling: 9 segments
        // give 145 + 27 = 172, while 60 and 240 both give 307.
        QCOMPARE(ui.tabWidget->height(), 145 + 27 * qMin(usedRows - 1, 6));
    }
}

void TestRoundPages::lengthEditRegeneratesTheRound()
{
    MainWindow w;
    setSegmentCount(w, 8);
    const QStringList before = polynomialTexts(w, 0);
    // Eight segments have 30 bits each. Raising one to 31 makes the sum 241, one more than the
    // round holds, so the label shows 1; the other lengths are not adjusted to make up for it.
    Probe::page(w, 0).segments[3].length->setValue(31);
    QCOMPARE(Probe::page(w, 0).balanceLabel->text(), QStringLiteral("Балансировка: 1"));
    QCOMPARE(Probe::key(w).round(0).segments[3].length, 31);
    const QStringList after = polynomialTexts(w, 0);
    for (int j = 0; j < 8; ++j) {
        verifySegmentText(after[j], j == 3 ? 31 : 30);
        // The seven segments whose length did not change must get new polynomials too. The texts
        // are random with 31 or 32 digits, so an accidental repeat is very unlikely.
        QVERIFY2(after[j] != before[j], "every polynomial of the round is drawn anew");
    }
    verifyModelMirrorsPages(w);
    QVERIFY(!w.isKeyBalanced());
    // The sum goes from 241 to 239, since this segment falls from 30 to 28. The balance turns
    // negative when bits are missing.
    Probe::page(w, 0).segments[5].length->setValue(28);
    QCOMPARE(Probe::page(w, 0).balanceLabel->text(), QStringLiteral("Балансировка: -1"));
}

void TestRoundPages::polynomialEditReachesTheModel()
{
    MainWindow w;
    setSegmentCount(w, 4);
    SpinSegmentN *edit = Probe::page(w, 0).segments[2].edit;
    // This is a copy of the neighbour's coefficients, not a reference, so the comparison at the
    // end shows that the edits of segment 2 did not touch segment 1.
    const auto untouched = Probe::key(w).round(0).segments[1].polynomial;
    edit->setFocus();
    edit->setText(QStringLiteral("1011"));
    QCOMPARE(Probe::key(w).round(0).segments[2].text, QStringLiteral("1011"));
    // The coefficients are stored in the order of the digits, leading one first.
    QCOMPARE(Probe::key(w).round(0).segments[2].polynomial, (std::vector<std::uint8_t>{1, 0, 1, 1}));
    QTest::keyClick(edit, Qt::Key_End);
    QTest::keyClick(edit, Qt::Key_0);
    // With four segments the length is 60, yet the model takes over five digits as they stand. The
    // text is not held to the segment's length, and the length does not follow the text.
    QCOMPARE(Probe::key(w).round(0).segments[2].text, QStringLiteral("10110"));
    QCOMPARE(Probe::key(w).round(0).segments[1].polynomial, untouched);
    // The lengths are untouched: the round stays balanced.
    QCOMPARE(Probe::page(w, 0).balanceLabel->text(), QStringLiteral("Балансировка: 0"));
    verifyModelMirrorsPages(w);
}

void TestRoundPages::segmentationButton_data()
{
    QTest::addColumn<int>("k");
    QTest::newRow("two segments") << 2;
    QTest::newRow("seventeen") << 17;
    QTest::newRow("120: no 1-bit segment") << 120;
    // Segments have at least 2 bits as long as that is possible. With 121 it is not: 119 segments
    // of 2 bits make 238, and the last two share the remaining 2 bits.
    QTest::newRow("121: two 1-bit segments") << 121;
    QTest::newRow("240: nothing to move") << 240;
}

void TestRoundPages::segmentationButton()
{
    QFETCH(int, k);
    MainWindow w;
    setSegmentCount(w, k);
    QTest::mouseClick(Probe::page(w, 0).generateButton, Qt::LeftButton);
    const std::vector<int> lengths = boxLengths(w, 0);
    QCOMPARE(int(lengths.size()), k);
    QCOMPARE(std::accumulate(lengths.begin(), lengths.end(), 0), 240);
    const int ones = int(std::count(lengths.begin(), lengths.end(), 1));
    // If n of the k segments have 1 bit and the others 2, then n + 2 * (k - n) = 240, which gives
    // n = 2k - 240. For 121 that is 2, and for 240 it is 240. Up to 120 segments, 2 bits each fit
    // and no 1-bit segment may appear.
    QCOMPARE(ones, k <= 120 ? 0 : 2 * k - 240);
    // With two segments the bounds follow from each other: neither may be below 2, so neither can
    // exceed 238.
    if (k == 2)
        QVERIFY(lengths[0] >= 2 && lengths[0] <= 238);
    const QStringList polynomials = polynomialTexts(w, 0);
    for (int j = 0; j < k; ++j)
        verifySegmentText(polynomials[j], lengths[j]);
    QCOMPARE(Probe::page(w, 0).balanceLabel->text(), QStringLiteral("Балансировка: 0"));
    verifyModelMirrorsPages(w);
}

void TestRoundPages::polynomialKeyFilter_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<QString>("keyText");
    QTest::addColumn<QString>("clipboard");
    QTest::addColumn<QString>("expected");
    const int none = int(Qt::NoModifier);
    const int ctrl = int(Qt::ControlModifier);
    QTest::newRow("digit 0 types") << int(Qt::Key_0) << none << "0" << QString() << "100";
    QTest::newRow("digit 1 types") << int(Qt::Key_1) << none << "1" << QString() << "101";
    QTest::newRow("keypad 1 types") << int(Qt::Key_1) << int(Qt::KeypadModifier) << "1" << QString() << "101";
    QTest::newRow("digit 2 is swallowed") << int(Qt::Key_2) << none << "2" << QString() << "10";
    QTest::newRow("a letter is swallowed") << int(Qt::Key_A) << none << "a" << QString() << "10";
    QTest::newRow("space is swallowed") << int(Qt::Key_Space) << none << " " << QString() << "10";
    QTest::newRow("backspace deletes") << int(Qt::Key_Backspace) << none << QString() << QString() << "1";
    // The clipboard goes in at the cursor behind the initial text: 10 followed by 0110 gives
    // 100110.
    QTest::newRow("paste of binary digits") << int(Qt::Key_V) << ctrl << QString() << "0110"
                                            << "100110";
    // One wrong character rejects the whole clipboard. The valid digits are not picked out, so the
    // text stays 10.
    QTest::newRow("paste with another character does nothing") << int(Qt::Key_V) << ctrl << QString() << "01x1"
                                                               << "10";
    QTest::newRow("paste with shift as well is swallowed")
        << int(Qt::Key_V) << int(Qt::ControlModifier | Qt::ShiftModifier) << QString() << "01"
        << "10";
}

void TestRoundPages::polynomialKeyFilter()
{
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(QString, keyText);
    QFETCH(QString, clipboard);
    QFETCH(QString, expected);
    SpinSegmentN edit;
    edit.setText(QStringLiteral("10"));
    // The expected texts assume that input arrives at the end, behind the second digit, where
    // backspace removes the 0.
    edit.setCursorPosition(2);
    // The clipboard is shared by the whole application, so it is set for the typing rows too,
    // where an empty text replaces what an earlier paste row left there.
    QGuiApplication::clipboard()->setText(clipboard);
    pressKey(&edit, key, Qt::KeyboardModifiers(modifiers), keyText);
    QCOMPARE(edit.text(), expected);
}

// methodOffset() is the number of inherited methods, so the difference is what the class itself
// registers. Code that addresses slots by index depends on this order, and adding, removing or
// swapping a slot in the class changes the indexes.
void TestRoundPages::polynomialEditSlotOrder()
{
    const QMetaObject &meta = SpinSegmentN::staticMetaObject;
    QCOMPARE(meta.methodCount() - meta.methodOffset(), 2);
    QCOMPARE(meta.method(meta.methodOffset()).methodSignature(), QByteArray("redacktirovanieSegmentov(QString)"));
    QCOMPARE(meta.method(meta.methodOffset() + 1).methodSignature(), QByteArray("keyPressEvent(QKeyEvent*)"));
    QCOMPARE(meta.method(meta.methodOffset() + 1).access(), QMetaMethod::Private);
}

void TestRoundPages::countParameterCascade_data()
{
    QTest::addColumn<QString>("box");
    QTest::addColumn<int>("value");
    QTest::addColumn<QVector<int>>("expected");
    // The four boxes have to stay strictly increasing in the order spinBox_8, spinBox_3,
    // spinBox_4, spinBox_9, starting from 1, 20, 40, 81. Setting the first to 238 moves the others
    // to the nearest values that keep the order: 239, 240 and 241.
    QTest::newRow("spinBox_8 to 238 pushes all up") << "spinBox_8" << 238 << QVector<int>{238, 239, 240, 241};
    QTest::newRow("spinBox_9 to 4 pushes all down") << "spinBox_9" << 4 << QVector<int>{1, 2, 3, 4};
    // The push goes no further than needed: 40 collides with spinBox_4, which moves to 41, but 41
    // is still below 81 and the last box stays.
    QTest::newRow("spinBox_3 to 40 pushes spinBox_4") << "spinBox_3" << 40 << QVector<int>{1, 40, 41, 81};
    QTest::newRow("spinBox_4 to 20 pushes spinBox_3") << "spinBox_4" << 20 << QVector<int>{1, 19, 20, 81};
    QTest::newRow("spinBox_4 to 81 pushes spinBox_9") << "spinBox_4" << 81 << QVector<int>{1, 20, 81, 82};
    QTest::newRow("spinBox_3 to 2 leaves spinBox_8 at 1") << "spinBox_3" << 2 << QVector<int>{1, 2, 40, 81};
    QTest::newRow("no conflict, nothing else moves") << "spinBox_8" << 10 << QVector<int>{10, 20, 40, 81};
}

void TestRoundPages::countParameterCascade()
{
    QFETCH(QString, box);
    QFETCH(int, value);
    QFETCH(QVector<int>, expected);
    MainWindow w;
    auto &ui = Probe::ui(w);
    w.findChild<QSpinBox *>(box)->setValue(value);
    // The extra parentheses keep the preprocessor from splitting the braced list at its commas
    // into more macro arguments.
    QCOMPARE((QVector<int>{ui.spinBox_8->value(), ui.spinBox_3->value(), ui.spinBox_4->value(), ui.spinBox_9->value()}),
             expected);
    // The parameters handed to the generator must agree with the boxes, including those that moved
    // only because another one was set.
    const GenerationParameters p = Probe::parameters(w);
    QCOMPARE((QVector<int>{p.smallMin, p.mediumMin, p.largeMin, p.limit}), expected);
}

void TestRoundPages::shareParameters_data()
{
    QTest::addColumn<QString>("box");
    QTest::addColumn<int>("value");
    QTest::addColumn<QVector<int>>("expected"); // P1, P2, P3
    // The three shares add up to 100 and P2 is the rest after P1 and P3, which start at 70 and 5.
    // P1 = 96 would make 101 together with P3, so the box just edited is cut back to 95 and P2 is
    // left with 0.
    QTest::newRow("P1 96 with P3 5 falls back to 95") << "spinBox_5" << 96 << QVector<int>{95, 0, 5};
    QTest::newRow("P1 10 leaves 85 to P2") << "spinBox_5" << 10 << QVector<int>{10, 85, 5};
    QTest::newRow("P3 30 with P1 70 fills up") << "spinBox_7" << 30 << QVector<int>{70, 0, 30};
    QTest::newRow("P3 31 with P1 70 falls back to 30") << "spinBox_7" << 31 << QVector<int>{70, 0, 30};
    QTest::newRow("P3 0") << "spinBox_7" << 0 << QVector<int>{70, 30, 0};
}

void TestRoundPages::shareParameters()
{
    QFETCH(QString, box);
    QFETCH(int, value);
    QFETCH(QVector<int>, expected);
    MainWindow w;
    auto &ui = Probe::ui(w);
    w.findChild<QSpinBox *>(box)->setValue(value);
    QCOMPARE((QVector<int>{ui.spinBox_5->value(), ui.spinBox_6->value(), ui.spinBox_7->value()}), expected);
    const GenerationParameters p = Probe::parameters(w);
    // The middle share is covered through its box above: it equals 100 minus the two values
    // compared here.
    QCOMPARE(p.smallShare, expected[0]);
    QCOMPARE(p.largeShare, expected[2]);
}

void TestRoundPages::wholeKeyGeneration_data()
{
    QTest::addColumn<int>("rounds");
    QTest::addColumn<int>("finalBar");
    QTest::newRow("1 round") << 1 << 50;
    // The bar's last value depends on the number of rounds and ends at 49 or 50, so it is listed
    // for each row instead of being checked against one fixed end.
    QTest::newRow("12 rounds end at 49") << 12 << 49;
    QTest::newRow("14 rounds end at 49") << 14 << 49;
    QTest::newRow("20 rounds end at 50") << 20 << 50;
    QTest::newRow("21 rounds end at 49") << 21 << 49;
}

void TestRoundPages::wholeKeyGeneration()
{
    QFETCH(int, rounds);
    QFETCH(int, finalBar);
    MainWindow w;
    SupportWindow dialog;
    w.supportWindow = &dialog;
    w.show();
    auto &ui = Probe::ui(w);
    ui.spinBox->setValue(rounds);
    // The last tab is selected so that, with more than one round, the return to the first tab
    // after generation is a visible change.
    ui.tabWidget->setCurrentIndex(rounds - 1);

    auto *bar = dialog.findChild<QProgressBar *>(QStringLiteral("progressBar"));
    QVERIFY(bar);
    QVector<int> values;
    bool windowStayedAway = true;
    // The event loop keeps turning while the pages are filled and during the pause before the window comes
    // back: a timer fires there more than the once a last progress step's own turn of the loop could give it.
    int ticksAfterProgress = 0;
    QTimer ticker;
    ticker.setInterval(10);
    connect(&ticker, &QTimer::timeout, &w, [&] { ++ticksAfterProgress; });
    connect(bar, &QProgressBar::valueChanged, &w, [&](int v) {
        // Restarting the count at each step leaves, in the end, just the ticks that came after the
        // last one.
        ticksAfterProgress = 0;
        values << v;
        // Checked at each progress step and never set back to true, so a single moment with the
        // window visible or enabled, or with the dialog hidden, fails the test at the end.
        windowStayedAway = windowStayedAway && !w.isVisible() && !w.isEnabled() && dialog.isVisible();
    });
    ticker.start();
    const QString oldKey = ui.plainTextEdit_2->toPlainText();
    // The click returns after generation has finished and the window is back. The generator turns
    // the event loop meanwhile, so the handlers above run inside this call and their results can
    // be read right after it.
    QTest::mouseClick(ui.pushButton_3, Qt::LeftButton);
    ticker.stop();

    QVERIFY2(ticksAfterProgress >= 2, qPrintable(QString::number(ticksAfterProgress)));
    // Must come before the next line, because back() on an empty list is undefined.
    QVERIFY(!values.isEmpty());
    QCOMPARE(values.back(), finalBar);
    QVERIFY(std::is_sorted(values.begin(), values.end()));
    QVERIFY(windowStayedAway);
    QVERIFY(w.isVisible());
    QVERIFY(w.isEnabled());
    QVERIFY(!dialog.isVisible());
    QCOMPARE(ui.tabWidget->currentIndex(), 0);
    QCOMPARE(Probe::currentRound(w), 0);

    const QString key = ui.plainTextEdit_2->toPlainText();
    QCOMPARE(key.size(), rounds * 240);
    QVERIFY(key != oldKey);
    verifyModelMirrorsPages(w);
    verifyRoundKeys(w);
    QVERIFY(w.isKeyBalanced());
    for (int r = 0; r < rounds; ++r) {
        const Round &round = Probe::key(w).round(r);
        // The limit parameter starts at 81 and is exclusive, so a generated round has at most 80
        // segments.
        QVERIFY(round.segmentCount() >= 1 && round.segmentCount() < 81);
        for (const Segment &s : round.segments) {
            QVERIFY(s.length >= 2);
            verifySegmentText(s.text, s.length);
        }
    }
    // A generated key is one the block transform accepts, unless a search
    // gave up on some polynomial.
    bool searchGaveUp = false;
    for (const Round &round : Probe::key(w).rounds())
        for (const Segment &s : round.segments)
            searchGaveUp = searchGaveUp || s.text == texts::reducible();
    const tireon::CompileResult compiled = tireon::CompiledKey::compile(w.keySnapshot());
    QCOMPARE(compiled.error.isEmpty(), !searchGaveUp);
    if (compiled.key)
        QCOMPARE(compiled.key->roundCount(), rounds);
    // Generation ends on the first tab, so the height has to suit the segment count drawn for
    // round 0, which is random. The expected value is therefore computed from the key instead of
    // being a constant.
    const int expectedHeight = 145 + pageRows(Probe::key(w).round(0).segmentCount()).extraHeight;
    QCOMPARE(ui.tabWidget->height(), expectedHeight);
}

void TestRoundPages::roundKeysFollowTheKeyEditor_data()
{
    QTest::addColumn<int>("rounds");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QStringList>("expected");
    const QString alternating = QStringLiteral("01").repeated(120);
    QTest::newRow("01 repeats in every round") << 3 << "01" << QStringList{alternating, alternating, alternating};
    QTest::newRow("empty key gives zeros") << 2 << QString() << QStringList{QString(240, '0'), QString(240, '0')};
    const QString k300 = randomDigits(300, tireon::systemRandom());
    // Round 1 starts at digit 240 and finds 60 digits there. It then goes on from the beginning of
    // the key for the missing 180, which makes its 240 bits.
    QTest::newRow("2 rounds, 300 digits wrap")
        << 2 << k300 << QStringList{k300.left(240), k300.mid(240) + k300.left(180)};
    const QString k480 = randomDigits(480, tireon::systemRandom());
    // The key is not cut or rejected for being too long; with one round the digits from 240 on
    // simply reach no round key.
    QTest::newRow("1 round, 480 digits: tail unused") << 1 << k480 << QStringList{k480.left(240)};
}

void TestRoundPages::roundKeysFollowTheKeyEditor()
{
    QFETCH(int, rounds);
    QFETCH(QString, key);
    QFETCH(QStringList, expected);
    MainWindow w;
    auto &ui = Probe::ui(w);
    // The rounds are set before the text, because a change of the number of rounds refills the key
    // editor and would replace the key under test.
    ui.spinBox->setValue(rounds);
    ui.plainTextEdit_2->setPlainText(key);
    for (int r = 0; r < rounds; ++r) {
        const RoundKey &roundKey = Probe::key(w).round(r).roundKey;
        QString bits;
        for (bool b : roundKey)
            bits += b ? QLatin1Char('1') : QLatin1Char('0');
        QCOMPARE(bits, expected[r]);
    }
    const QString judged = key;
    // The entry has the form 0:100<N<140, and the field between the two signs is the number of
    // zeros. It counts the digits of the editor's text, not the round keys: for 01 it is 1, and
    // for the empty key 0, although the round keys then consist of zeros.
    QCOMPARE(ui.listWidget_2->item(2)->text().section(QLatin1Char('<'), 1, 1),
             QString::number(judged.count(QLatin1Char('0'))));
}

void TestRoundPages::generateButtonFillsTheKey()
{
    MainWindow w;
    auto &ui = Probe::ui(w);
    ui.spinBox->setValue(3);
    ui.plainTextEdit_2->setPlainText(QStringLiteral("1"));
    QTest::mouseClick(ui.pushButton_8, Qt::LeftButton);
    const QString key = ui.plainTextEdit_2->toPlainText();
    // Three rounds of 240 digits. The single digit set before makes sure that the button has a
    // text of the wrong length to replace.
    QCOMPARE(key.size(), 720);
    QCOMPARE(key.count(QLatin1Char('0')) + key.count(QLatin1Char('1')), 720);
    verifyRoundKeys(w);
    // The parameter row and the key buttons take turns.
    QTest::mouseClick(ui.pushButton_9, Qt::LeftButton);
    QCOMPARE(ui.stackedWidget_3->currentIndex(), 0);
    QTest::mouseClick(ui.pushButton_10, Qt::LeftButton);
    QCOMPARE(ui.stackedWidget_3->currentIndex(), 1);
}

// Creates the QApplication that the widgets need before a test slot runs. The moc output is
// included below because the test class with Q_OBJECT is defined in this source file and not in a
// header.
QTEST_MAIN(TestRoundPages)
#include "tst_roundpages.moc"
