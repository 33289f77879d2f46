// The criteria as the statistics page shows them: verdict labels, list items
// and the picture in the scene.
#include "app/mainwindow.h"
#include "app/supportwindow.h"
#include "ui_mainwindow.h"

#include <QGraphicsPixmapItem>
#include <QGraphicsScene>
#include <QGraphicsView>
#include <QListWidget>
#include <QProgressBar>
#include <QRandomGenerator>
#include <QtTest>

// Drives the two criteria of a real MainWindow and compares what the page then shows with figures
// worked out here. A test makes its own window, feeds a string of binary digits to testK1 or
// testK2 through the probe, and reads back labels, list rows and the scene. testK1 answers for
// label_17 and list rows 2 and 3; testK2 answers for label_18, rows 0 and 1 and the picture. The
// probe keeps no state of its own, and what it returns lives no longer than the window.
struct MainWindowProbe
{
    static Ui_MainWindow &ui(MainWindow &w) { return *w.ui; }
    static QGraphicsScene *scene(MainWindow &w) { return w.scene.get(); }
    static void testK1(MainWindow &w, const QString &text) { w.testK1(text); }
    static void testK2(MainWindow &w, const QString &text) { w.testK2(text); }
};

using Probe = MainWindowProbe;

namespace {

const QString kPlus =
    QStringLiteral("<html><head/><body><p align='center'><span style=' color:#00f400;'>+</span></p></body></html>");
const QString kMinus =
    QStringLiteral("<html><head/><body><p align='center'><span style=' color:#ec0000;'>-</span></p></body></html>");

QString percentLabel(const QString &measure)
{
    return QStringLiteral("<html><head/><body><p align='center'>") + measure + QStringLiteral("%</p></body></html>");
}

// Draws one number per digit and keeps its lowest bit, so the same n and seed give the same string
// in each run and a failure can be repeated.
QString randomBits(int n, quint32 seed)
{
    QRandomGenerator random(seed);
    QString s(n, QLatin1Char('0'));
    for (QChar &c : s)
        if (random.generate() & 1u)
            c = QLatin1Char('1');
    return s;
}

// QListWidget::item gives null for a row that does not exist, so the window must already have its
// four rows when this is called.
QStringList items(MainWindow &w)
{
    QStringList out;
    for (int i = 0; i < 4; ++i)
        out << Probe::ui(w).listWidget_2->item(i)->text();
    return out;
}

// Gives a null image unless the scene holds exactly one item and that item is a pixmap. A picture
// left over from an earlier call would make two items, and a caller's size check then fails.
QImage shownPicture(MainWindow &w)
{
    const auto sceneItems = Probe::scene(w)->items();
    if (sceneItems.size() != 1)
        return {};
    auto *pixmap = qgraphicsitem_cast<QGraphicsPixmapItem *>(sceneItems.front());
    return pixmap ? pixmap->pixmap().toImage() : QImage();
}

} // namespace

class TestCriteriaDisplay : public QObject
{
    Q_OBJECT

private slots:
    void pictureGeometry_data();
    void pictureGeometry();
    void alternatingBits();
    void allZeros();
    void tooShortKeepsCriterion2();
    void largePictureIsShownScaledDown();
    void criteriaLeaveTheProgressDialogAlone();
};

void TestCriteriaDisplay::pictureGeometry_data()
{
    QTest::addColumn<int>("n");
    QTest::addColumn<int>("k");
    QTest::addColumn<int>("side");
    QTest::addColumn<int>("surplus");
    // In these rows k is the smallest number for which 2^k by 2^k cells have room for n / k words.
    // For 240 digits k = 3 gives 80 words for 64 cells, while k = 4 gives 60 words for 256 cells
    // and leaves 196 over.
    QTest::newRow("2 digits") << 2 << 1 << 2 << 2;
    QTest::newRow("one key of 240") << 240 << 4 << 16 << 196;
    QTest::newRow("960") << 960 << 4 << 16 << 16;
    QTest::newRow("5040") << 5040 << 5 << 32 << 16;
    QTest::newRow("24480") << 24480 << 6 << 64 << 16;
}

void TestCriteriaDisplay::pictureGeometry()
{
    QFETCH(int, n);
    QFETCH(int, k);
    QFETCH(int, side);
    QFETCH(int, surplus);
    MainWindow w;
    const QString bits = randomBits(n, quint32(n));
    Probe::testK1(w, bits);
    Probe::testK2(w, bits);
    QCOMPARE(items(w)[0], QStringLiteral("XY: %1").arg(k));
    QCOMPARE(items(w)[1], QStringLiteral("Лишние: %1").arg(surplus));
    QCOMPARE(Probe::scene(w)->sceneRect(), QRectF(0, 0, side, side));
    QCOMPARE(Probe::ui(w).graphicsView->scene(), Probe::scene(w));
    const QImage picture = shownPicture(w);
    QCOMPARE(picture.size(), QSize(side, side));

    // The picture's black pixels give the measure shown in the label.
    int black = 0;
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x)
            black += picture.pixel(x, y) == 0xFF000000u;
    // Cells less surplus gives back the number of words: 256 - 16 = 240 for 960 digits. Words that
    // share a pixel add to black once.
    const int words = side * side - surplus;
    QCOMPARE(Probe::ui(w).label_18->text(), percentLabel(QString::number(100.0 * black / words, 'f', 2)));

    const int zeros = bits.count(QLatin1Char('0'));
    const double spread = 2.58 * std::sqrt(double(n));
    // The limits are rounded to whole numbers for display. For n = 960 the spread is 79.94, so
    // 440.03 and 519.97 show as 440 and 520.
    const QString lower = QString::number((n - spread) * 0.5, 'f', 0);
    const QString upper = QString::number((n + spread) * 0.5, 'f', 0);
    QCOMPARE(items(w)[2], QStringLiteral("0:%1<%2<%3").arg(lower).arg(zeros).arg(upper));
    QCOMPARE(items(w)[3], QStringLiteral("1:%1<%2<%3").arg(lower).arg(n - zeros).arg(upper));
}

void TestCriteriaDisplay::alternatingBits()
{
    MainWindow w;
    // Cut into words of four, the digits read 0101 = 5 each time, so the 240 words meet in the one
    // pixel (5, 5) and the measure is 1 / 240 = 0.42 per cent. Words cut one digit off would read
    // 1010 and blacken (10, 10).
    const QString bits = QStringLiteral("01").repeated(480);
    Probe::testK1(w, bits);
    Probe::testK2(w, bits);
    QCOMPARE(Probe::ui(w).label_17->text(), kPlus);
    QCOMPARE(Probe::ui(w).label_18->text(), percentLabel(QStringLiteral("0.42")));
    QCOMPARE(items(w), (QStringList{"XY: 4", "Лишние: 16", "0:440<480<520", "1:440<480<520"}));
    const QImage picture = shownPicture(w);
    QCOMPARE(picture.pixel(5, 5), 0xFF000000u);
    QCOMPARE(picture.pixel(0, 0), 0u);
    QCOMPARE(picture.pixel(10, 10), 0u);
}

void TestCriteriaDisplay::allZeros()
{
    MainWindow w;
    const QString bits(960, QLatin1Char('0'));
    Probe::testK1(w, bits);
    Probe::testK2(w, bits);
    // 960 zeros lie outside 440 to 520, so criterion 1 fails. The measure stays 0.42 because 240
    // equal words again share one pixel, now (0, 0).
    QCOMPARE(Probe::ui(w).label_17->text(), kMinus);
    QCOMPARE(Probe::ui(w).label_18->text(), percentLabel(QStringLiteral("0.42")));
    QCOMPARE(items(w), (QStringList{"XY: 4", "Лишние: 16", "0:440<960<520", "1:440<0<520"}));
    QCOMPARE(shownPicture(w).pixel(0, 0), 0xFF000000u);
}

void TestCriteriaDisplay::tooShortKeepsCriterion2()
{
    MainWindow w;
    const QString before18 = Probe::ui(w).label_18->text();
    const QStringList before = items(w);
    const QRectF rect = Probe::scene(w)->sceneRect();
    for (const QString &text : {QString(), QStringLiteral("1")}) {
        Probe::testK2(w, text);
        QCOMPARE(Probe::ui(w).label_18->text(), before18);
        QCOMPARE(items(w).mid(0, 2), before.mid(0, 2));
        QCOMPARE(Probe::scene(w)->sceneRect(), rect);
    }
    // Criterion 1 still judges them: an empty string fails, a single digit
    // lies inside its bounds of -0.79 and 1.79.
    Probe::testK1(w, QString());
    QCOMPARE(Probe::ui(w).label_17->text(), kMinus);
    QCOMPARE(items(w).mid(2), (QStringList{"0:0<0<0", "1:0<0<0"}));
    Probe::testK1(w, QStringLiteral("1"));
    QCOMPARE(Probe::ui(w).label_17->text(), kPlus);
    QCOMPARE(items(w).mid(2), (QStringList{"0:-1<0<2", "1:-1<1<2"}));
}

// A file of a few MiB gives k = 11: the scene keeps the picture's 2048
// coordinates while the pixmap holds a quarter of its pixels.
void TestCriteriaDisplay::largePictureIsShownScaledDown()
{
    MainWindow w;
    const QString bits(11000000, QLatin1Char('0'));
    // Eleven digits a word make 1000000 words. Ten a word would make 1100000, more than the
    // 1048576 cells of k = 10.
    Probe::testK2(w, bits);
    QCOMPARE(items(w)[0], QStringLiteral("XY: 11"));
    QCOMPARE(Probe::scene(w)->sceneRect(), QRectF(0, 0, 2048, 2048));
    const QImage picture = shownPicture(w);
    QCOMPARE(picture.size(), QSize(1024, 1024));
    QCOMPARE(picture.pixel(0, 0), 0xFF000000u);
    // One pixel of the shown image covers 2 by 2 cells; the black corner must not spill into its
    // neighbour when the picture is reduced.
    QCOMPARE(picture.pixel(1, 0), 0u);
    QCOMPARE(Probe::scene(w)->items().front()->sceneBoundingRect(), QRectF(0, 0, 2048, 2048));
}

// The page's criteria run on the GUI thread on short texts; the dialog is the
// substitution's, and a file test reports its progress from the worker.
void TestCriteriaDisplay::criteriaLeaveTheProgressDialogAlone()
{
    MainWindow w;
    SupportWindow dialog;
    w.supportWindow = &dialog;
    auto *bar = dialog.findChild<QProgressBar *>(QStringLiteral("progressBar"));
    int changes = 0;
    // Counting through the signal also notices a bar that was moved and then put back to its old
    // value.
    connect(bar, &QProgressBar::valueChanged, &w, [&] { ++changes; });
    const QString bits = randomBits(5040, 3);
    Probe::testK1(w, bits);
    Probe::testK2(w, bits);
    QCOMPARE(changes, 0);
    QVERIFY(!dialog.isVisible());
}

// QTEST_MAIN creates the QApplication that widgets and pixmaps need. The moc include after it is
// required because the Q_OBJECT class is declared in a .cpp file.
QTEST_MAIN(TestCriteriaDisplay)
#include "tst_criteriadisplay.moc"
