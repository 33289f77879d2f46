// The main window shell: construction, the worker thread's life, the guards and
// the layout rules applied on show and resize.
#include "app/layoutrules.h"
#include "app/mainwindow.h"
#include "app/tryguard.h"
#include "files/convertthread.h"
#include "ui_mainwindow.h"

#include <QGraphicsScene>
#include <QGraphicsView>
#include <QListWidget>
#include <QProgressBar>
#include <QThread>
#include <QToolBox>
#include <QtTest>

#include <atomic>

struct MainWindowProbe
{
    static Ui_MainWindow &ui(MainWindow &w) { return *w.ui; }
    static QProgressBar *progressBar(MainWindow &w) { return w.fileProgressBar.get(); }
    static QThread *thread(MainWindow &w) { return w.workerThread.get(); }
    static ConvertThread *worker(MainWindow &w) { return w.worker.get(); }
    static const QString &lastPath(MainWindow &w) { return w.lastPath; }
    static const QPalette &editable(MainWindow &w) { return w.editablePalette; }
    static const QPalette &readOnly(MainWindow &w) { return w.readOnlyPalette; }
    static void adjust(MainWindow &w) { w.adjustLayout(); }
    static int criteriaCaptionsHeight(MainWindow &w) { return w.criteriaCaptionsHeight(); }
    static std::array<int, 6> generationParameters(MainWindow &w)
    {
        return {w.smallCountMin, w.mediumCountMin, w.largeCountMin, w.countLimit, w.smallCountShare, w.largeCountShare};
    }
    static std::array<int, 5> constants(MainWindow &w)
    {
        return {w.roundTabsBaseHeight, w.diagramHeightReserve, w.diagramWidthReserve, w.diagramWidthReserve2,
                w.symbolBits};
    }
};

class TestMainWindow : public QObject
{
    Q_OBJECT

private slots:
    void constructionState();
    void fileProgressBarIsPlacedAndStyled();
    void workerLivesInItsThread();
    void destructionWaitsForRunningJob();
    void guardReportsBusyInsideItself();
    void statisticsViewHeight_data();
    void statisticsViewHeight();
    void resizeAppliesStatisticsHeight();
    void pictureSizes_data();
    void pictureSizes();
    void wideAndTallPictures();
};

void TestMainWindow::constructionState()
{
    MainWindow w;
    QCOMPARE(MainWindowProbe::constants(w), (std::array<int, 5>{145, 130, 175, 75, 32}));
    QCOMPARE(MainWindowProbe::generationParameters(w), (std::array<int, 6>{1, 20, 40, 81, 70, 5}));
    QVERIFY(!MainWindowProbe::lastPath(w).isNull());
    QVERIFY(MainWindowProbe::lastPath(w).isEmpty());
    auto &ui = MainWindowProbe::ui(w);
    QCOMPARE(ui.tabWidget->tabPosition(), QTabWidget::South);
    QCOMPARE(ui.tabWidget->minimumHeight(), 145);
    QCOMPARE(ui.tabWidget->maximumHeight(), 145);
    for (auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        QCOMPARE(MainWindowProbe::editable(w).color(group, QPalette::Base), QColor(Qt::white));
        QCOMPARE(MainWindowProbe::readOnly(w).color(group, QPalette::Base), QColor(50, 200, 78, 135));
    }
    QCOMPARE(w.windowTitle(), QStringLiteral("Шифр Тиреон [Версия 5.0.3]"));
}

void TestMainWindow::fileProgressBarIsPlacedAndStyled()
{
    MainWindow w;
    auto &ui = MainWindowProbe::ui(w);
    QProgressBar *bar = MainWindowProbe::progressBar(w);
    QCOMPARE(ui.verticalLayout->count(), 1);
    QCOMPARE(ui.verticalLayout->itemAt(0)->widget(), bar);
    QCOMPARE(bar->orientation(), Qt::Vertical);
    QCOMPARE(bar->value(), 0);
    QVERIFY(bar->styleSheet().startsWith(QLatin1String("QProgressBar {border: 1px solid gray;text-align: bottom;")));
    QVERIFY(bar->styleSheet().endsWith(QLatin1String("border: 1px solid #0076a7;}")));
    QCOMPARE(bar->parentWidget(), ui.page_7);
}

void TestMainWindow::workerLivesInItsThread()
{
    MainWindow w;
    QThread *thread = MainWindowProbe::thread(w);
    ConvertThread *worker = MainWindowProbe::worker(w);
    QVERIFY(thread->isRunning());
    QCOMPARE(worker->thread(), thread);
    QVERIFY(!worker->abortRequested);
}

// Closing the window while the worker is inside a slot waits for that slot to
// return before the worker and the key it reads are freed.
void TestMainWindow::destructionWaitsForRunningJob()
{
    std::atomic<bool> started{false};
    std::atomic<bool> finished{false};
    auto w = std::make_unique<MainWindow>();
    QMetaObject::invokeMethod(
        MainWindowProbe::worker(*w),
        [&] {
            started = true;
            QThread::msleep(200);
            finished = true;
        },
        Qt::QueuedConnection);
    QTRY_VERIFY(started);
    w.reset();
    QVERIFY(finished);
}

void TestMainWindow::guardReportsBusyInsideItself()
{
    QMutex mutex;
    int runs = 0;
    std::function<void(int)> handler = [&](int depth) {
        TryGuard guard(mutex);
        if (guard.busy())
            return;
        ++runs;
        if (depth < 3)
            handler(depth + 1); // a signal emitted by the handler's own write
    };
    handler(0);
    QCOMPARE(runs, 1);
    QVERIFY(mutex.tryLock(0)); // released on the way out
    mutex.unlock();

    {
        TryGuard guard(mutex);
        QVERIFY(!guard.busy());
        guard.release(); // handed over to whoever ends the job
    }
    QVERIFY(!mutex.tryLock(0));
    mutex.unlock();
}

void TestMainWindow::statisticsViewHeight_data()
{
    QTest::addColumn<int>("toolBox2Height");
    QTest::addColumn<int>("expected");
    QTest::newRow("474 leaves the views alone") << 474 << -1;
    QTest::newRow("small window leaves the views alone") << 300 << -1;
    QTest::newRow("475 gives 11") << 475 << 11;
    QTest::newRow("600 gives 136") << 600 << 136;
    QTest::newRow("626 gives 162") << 626 << 162;
    QTest::newRow("627 gives the cap 163") << 627 << 163;
    QTest::newRow("tall window gives the cap 163") << 2000 << 163;
}

void TestMainWindow::statisticsViewHeight()
{
    QFETCH(int, toolBox2Height);
    QFETCH(int, expected);
    QCOMPARE(tireon::layout::statisticsViewHeight(toolBox2Height), expected);
}

void TestMainWindow::resizeAppliesStatisticsHeight()
{
    MainWindow w;
    w.resize(1024, 768);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    auto &ui = MainWindowProbe::ui(w);

    const QSize before = ui.graphicsView->size();
    ui.toolBox_2->setGeometry(ui.toolBox_2->x(), ui.toolBox_2->y(), ui.toolBox_2->width(), 474);
    MainWindowProbe::adjust(w);
    QCOMPARE(ui.graphicsView->size(), before);

    // The two views share the room the rule gives with the lines that name what is judged and what
    // criterion 2 measures (a few pixels at least).
    const int captions = MainWindowProbe::criteriaCaptionsHeight(w);
    QVERIFY(captions >= 2 * ui.label_18->fontMetrics().height());
    QVERIFY(captions < 4 * ui.label_18->fontMetrics().height());
    ui.toolBox_2->setGeometry(ui.toolBox_2->x(), ui.toolBox_2->y(), ui.toolBox_2->width(), 600);
    MainWindowProbe::adjust(w);
    QCOMPARE(ui.graphicsView->maximumHeight(), 136 - captions);
    QCOMPARE(ui.listWidget_2->maximumHeight(), 136 - captions);

    ui.toolBox_2->setGeometry(ui.toolBox_2->x(), ui.toolBox_2->y(), ui.toolBox_2->width(), 900);
    MainWindowProbe::adjust(w);
    QCOMPARE(ui.graphicsView->maximumHeight(), 163 - captions);
    QCOMPARE(ui.listWidget_2->minimumHeight(), 163 - captions);
}

void TestMainWindow::pictureSizes_data()
{
    QTest::addColumn<QSize>("toolBox");
    QTest::addColumn<int>("roomChange");
    QTest::addColumn<QSize>("currentWidths"); // of the scheme and of the diagrams
    QTest::addColumn<bool>("sized");
    QTest::addColumn<QSize>("scheme");
    QTest::addColumn<QSize>("diagram");
    QTest::addColumn<int>("keySide"); // the key generator's square diagram
    const QSize widths(300, 270);
    QTest::newRow("140 high: too low") << QSize(800, 140) << 0 << widths << false << QSize() << QSize() << 0;
    QTest::newRow("141 high: 11 left") << QSize(800, 141) << 0 << widths << true << QSize(16, 11) << QSize(14, 11) << 0;
    QTest::newRow("wide: the key picture's width limits the square")
        << QSize(800, 500) << 0 << widths << true << QSize(555, 370) << QSize(499, 370) << 499 - 160;
    QTest::newRow("wide, tabs grow by 60")
        << QSize(800, 500) << -60 << widths << true << QSize(465, 310) << QSize(418, 310) << 418 - 160;
    QTest::newRow("wide, tabs shrink by 27")
        << QSize(800, 500) << 27 << widths << true << QSize(595, 397) << QSize(535, 397) << 535 - 160;
    QTest::newRow("wide, tabs take more than the room")
        << QSize(800, 500) << -400 << widths << true << QSize(0, 0) << QSize(0, 0) << 0;
    QTest::newRow("wide and high: the height limits the square")
        << QSize(1400, 800) << 0 << widths << true << QSize(1005, 670) << QSize(904, 670) << 670;
    QTest::newRow("575 / 1.15 = 500: still wide")
        << QSize(575, 500) << 0 << widths << true << QSize(555, 370) << QSize(499, 370) << 499 - 160;
    QTest::newRow("574: tall") << QSize(574, 500) << 0 << widths << true << QSize(399, 200) << QSize(499, 200) << 200;
    QTest::newRow("tall ignores the room change")
        << QSize(600, 700) << -60 << widths << true << QSize(425, 200) << QSize(525, 200) << 200;
    QTest::newRow("tall and narrow: no negative width")
        << QSize(100, 700) << 0 << QSize(0, 1) << true << QSize(0, 0) << QSize(25, 0) << 0;
}

void TestMainWindow::pictureSizes()
{
    QFETCH(QSize, toolBox);
    QFETCH(int, roomChange);
    QFETCH(QSize, currentWidths);
    QFETCH(bool, sized);
    QFETCH(QSize, scheme);
    QFETCH(QSize, diagram);
    QFETCH(int, keySide);
    const auto sizes = tireon::layout::pictureSizes(toolBox.width(), toolBox.height(), roomChange,
                                                    currentWidths.width(), currentWidths.height());
    QCOMPARE(sizes.has_value(), sized);
    if (!sizes)
        return;
    QCOMPARE(QSize(sizes->scheme.width, sizes->scheme.height), scheme);
    QCOMPARE(QSize(sizes->diagram.width, sizes->diagram.height), diagram);
    QCOMPARE(QSize(sizes->keyDiagram.width, sizes->keyDiagram.height), QSize(keySide, keySide));
}

void TestMainWindow::wideAndTallPictures()
{
    MainWindow w;
    w.resize(1024, 768);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    auto &ui = MainWindowProbe::ui(w);

    ui.toolBox->setGeometry(0, 0, 800, 500); // wide: 800 / 1.15 >= 500
    MainWindowProbe::adjust(w);
    QCOMPARE(ui.label->maximumHeight(), 370);
    QCOMPARE(ui.label->maximumWidth(), 555);
    QCOMPARE(ui.label_8->maximumWidth(), 499);
    QCOMPARE(ui.label_26->maximumHeight(), 370);

    ui.toolBox->setGeometry(0, 0, 600, 700); // tall
    MainWindowProbe::adjust(w);
    QCOMPARE(ui.label->maximumWidth(), 600 - 175);
    QCOMPARE(ui.label_8->maximumWidth(), 600 - 75);
    QCOMPARE(ui.label_26->maximumWidth(), 600 - 75);
}

QTEST_MAIN(TestMainWindow)
#include "tst_mainwindow.moc"
