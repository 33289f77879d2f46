#include "app/mainwindow.h"

#include "app/filedialogs.h"
#include "app/keypicture.h"
#include "app/layoutrules.h"
#include "app/tryguard.h"
#include "calculator/calculatorjob.h"
#include "files/convertthread.h"
#include "files/threadhandoff.h"
#include "ui_mainwindow.h"

#include <QGraphicsScene>
#include <QLabel>
#include <QProgressBar>
#include <QStatusBar>
#include <QThread>
#include <QUndoStack>

namespace {

const char kFileProgressStyle[] =
    "QProgressBar {border: 1px solid gray;text-align: bottom;padding: 1px;border-bottom-right-radius: "
    "7px;border-bottom-left-radius: 7px;background: QLinearGradient( x1: 0, y1: 0, x2: 1, y2: 0,stop: 0 "
    "#fff,stop: 0.4999 #eee,stop: 0.5 #ddd,stop: 1 #eee );width: 24px;margin-bottom: 15px;margin-left: "
    "2px;margin-right: 2px;}QProgressBar::chunk {background: QLinearGradient( x1: 0, y1: 0, x2: 1, y2: "
    "0,stop: 0 #009dde,stop: 0.4999 #08aaee,stop: 0.5 #11b1f3,stop: 1 #2bc1ff );border-bottom-right-radius: "
    "7px;border-bottom-left-radius: 7px;border: 1px solid #0076a7;}";

} // namespace

MainWindow::MainWindow(QWidget *parent)
    : QMainWindow(parent), ui(std::make_unique<Ui_MainWindow>()),
      roundTabsBaseHeight(tireon::layout::kRoundTabsBaseHeight),
      diagramHeightReserve(tireon::layout::kDiagramHeightReserve),
      diagramWidthReserve(tireon::layout::kDiagramWidthReserve),
      diagramWidthReserve2(tireon::layout::kDiagramWidthReserve2), symbolBits(32),
      fileDialogs(std::make_unique<FileDialogs>())
{
    ui->setupUi(this);
    diagramPages = buildDiagramPages(*ui);
    // Digit strings have no word boundaries: looking for one makes laying out a
    // long line quadratic. Wrapping anywhere shows the same lines at once.
    for (QPlainTextEdit *digits : std::initializer_list<QPlainTextEdit *>{
             ui->plainTextEdit_2, ui->plainTextEdit_3, ui->plainTextEdit_4, ui->plainTextEdit_5, ui->plainTextEdit_6,
             ui->plainTextEdit_7, ui->plainTextEdit_8, ui->plainTextEdit_9, ui->plainTextEdit_10})
        digits->setWordWrapMode(QTextOption::WrapAnywhere);
    connect(ui->plainTextEdit, &QPlainTextEdit::textChanged, this, &MainWindow::plainTextEdit_textChanged);

    scene = std::make_unique<QGraphicsScene>();
    workerThread = std::make_unique<QThread>();
    worker = std::make_unique<ConvertThread>();
    worker->moveToThread(workerThread.get());
    tireon::files::publishThreadEnd(*workerThread);

    smallCountMin = ui->spinBox_8->value();
    mediumCountMin = ui->spinBox_3->value();
    largeCountMin = ui->spinBox_4->value();
    countLimit = ui->spinBox_9->value();
    smallCountShare = ui->spinBox_5->value();
    largeCountShare = ui->spinBox_7->value();

    fileProgressBar = std::make_unique<QProgressBar>();
    fileProgressBar->setOrientation(Qt::Vertical);
    fileProgressBar->setValue(0);
    fileProgressBar->setStyleSheet(QString::fromLatin1(kFileProgressStyle));
    ui->verticalLayout->addWidget(fileProgressBar.get());
    fileProgressBar->show();

    // Below the status line: what the last job wrote or kept, or the file test's verdicts; then a long
    // status message whole.
    fileResultLabel = new QLabel(ui->page_7);
    fileResultLabel->setObjectName(QStringLiteral("fileResultLabel"));
    fileResultLabel->hide();
    fileMessageLabel = new QLabel(ui->page_7);
    fileMessageLabel->setObjectName(QStringLiteral("fileMessageLabel"));
    fileMessageLabel->setWordWrap(true);
    fileMessageLabel->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    fileMessageLabel->hide();
    ui->gridLayout_10->removeItem(ui->verticalSpacer_2);
    ui->gridLayout_10->addWidget(fileResultLabel, 5, 1, 1, 2);
    ui->gridLayout_10->addWidget(fileMessageLabel, 6, 1, 1, 2);
    ui->gridLayout_10->addItem(ui->verticalSpacer_2, 7, 1, 1, 2);
    // The progress bar spans the new rows as well, but not the room below them: its percentage,
    // written at its foot, stays next to the controls.
    ui->gridLayout_10->removeItem(ui->verticalLayout);
    ui->gridLayout_10->addLayout(ui->verticalLayout, 0, 3, 7, 1);

    // The window's message line: what a key file operation did, and with which file.
    windowMessageLabel = new QLabel(statusBar());
    windowMessageLabel->setObjectName(QStringLiteral("windowMessageLabel"));
    windowMessageLabel->setContentsMargins(ui->gridLayout_2->contentsMargins().left(), 0, 0, 0);
    statusBar()->addWidget(windowMessageLabel, 1);
    statusBar()->setSizeGripEnabled(false);
    addAnalysisButton();

    setUpCalculator();
    addCriteriaCaptions();
    fitTextsToRoom();
    fitColumnsToRoom();
    setHints();
    connect(ui->lineEdit_4, &QLineEdit::textChanged, this, &MainWindow::showWholeFileMessage);
    connect(ui->radioButton_3, &QRadioButton::toggled, this, [this](bool encrypt) {
        if (encrypt && !pendingDecryption.isEmpty())
            setPendingDecryption(QString());
    });
    ui->lineEdit_4->installEventFilter(this);
    // A key file dropped on any of the window's widgets, editors included, reaches keyFileDragEvent.
    setAcceptDrops(true);
    QCoreApplication::instance()->installEventFilter(this);

    connect(this, &MainWindow::file_shifr, worker.get(), &ConvertThread::file_shifr);
    connect(this, &MainWindow::file_rasshifr, worker.get(), &ConvertThread::file_rasshifr);
    connect(worker.get(), &ConvertThread::setProgressBar, this, &MainWindow::setProgressBar);
    connect(worker.get(), &ConvertThread::file_exit, this, &MainWindow::file_exit);
    connect(this, &MainWindow::startTestFile, worker.get(), &ConvertThread::startTestFile);
    connect(worker.get(), &ConvertThread::resultTestFile, this, &MainWindow::resultTestFile);
    workerThread->start(QThread::NormalPriority);

    lastPath = QStringLiteral("");
    fileTestRunning = false;
    pageRowCount = 30;
    currentRound = 0;
    chainingOn = ui->checkBox_7->isChecked();
    generatePolynomials = true;

    // One round with a generated polynomial, its temporary key and the
    // chaining vector.
    on_spinBox_valueChanged(1);
    on_plainTextEdit_2_textChanged();
    // A fresh vector in every run: with a fixed one, equal texts under the same key would give equal
    // ciphertexts in every session.
    {
        TryGuard silence(chainVectorMutex);
        on_pushButton_11_clicked();
    }
    on_plainTextEdit_8_textChanged();
    diagramPages.keyPicture->showKey(configKey);

    ui->tabWidget->setFixedHeight(roundTabsBaseHeight);
    ui->tabWidget->setTabPosition(QTabWidget::South);

    editablePalette.setBrush(QPalette::Base, Qt::white);
    readOnlyPalette.setBrush(QPalette::Base, QBrush(QColor(50, 200, 78, 135), Qt::SolidPattern));

    // The window opens with the default source text already encrypted; from
    // now on every change of the key runs the workbench again, and can be undone.
    workbenchStarted = true;
    emit ui->radioButton->clicked(false);
    setUpKeyHistory();
}

MainWindow::~MainWindow()
{
    // The filter reads the form, which goes before the window's last events.
    QCoreApplication::instance()->removeEventFilter(this);
    // The tab widget reports tab changes while the window's children are torn
    // down, after the round pages' bookkeeping is gone.
    disconnect(ui->tabWidget, nullptr, this, nullptr);
    scene.reset();
    // A running test or search of the calculator is cancelled and waited for; its end is not shown.
    calculatorJob.reset();
    // A running job is asked to stop (its output is discarded and every file
    // left as it was); its slot returns at the next chunk, then the thread's
    // event loop ends. Only then are the worker and the key it reads freed.
    worker->abortRequested = true;
    workerThread->quit();
    workerThread->wait();
    tireon::files::threadWaitedFor(*workerThread);
    workerThread.reset();
    worker.reset();
    // A job or file test cut short here never delivered the end signal that
    // frees the work guard; a mutex must not be destroyed while locked.
    static_cast<void>(workMutex.tryLock());
    workMutex.unlock();
    ui.reset();
    fileProgressBar.reset();
}

void MainWindow::setFileDialogs(std::unique_ptr<FileDialogs> dialogs)
{
    fileDialogs = std::move(dialogs);
}

QString MainWindow::lastPathDirectory()
{
    lastPath.truncate(lastPath.lastIndexOf(QLatin1Char('/')) + 1);
    return lastPath;
}

void MainWindow::showEvent(QShowEvent *event)
{
    QMainWindow::showEvent(event);
    adjustLayout();
}

void MainWindow::resizeEvent(QResizeEvent *event)
{
    QMainWindow::resizeEvent(event);
    adjustLayout();
}

// A new width of the file page's status line may let its message fit, or not.
bool MainWindow::eventFilter(QObject *watched, QEvent *event)
{
    if (keyFileDragEvent(watched, event) || keyHistoryShortcut(watched, event))
        return true;
    if (watched == ui->lineEdit_4 && event->type() == QEvent::Resize)
        showWholeFileMessage();
    if (watched == ui->page_5->parentWidget() && event->type() == QEvent::Resize)
        placeCalculatorGroups();
    if (watched == ui->page_10 && event->type() == QEvent::LayoutRequest)
        fitRightColumn();
    return QMainWindow::eventFilter(watched, event);
}

// Sizes the diagram pictures to the left tool box and the statistics views to
// the right one. Sizes are those of the widgets' current geometry.
void MainWindow::adjustLayout()
{
    fitPictures(0);
    fitStatisticsViews();
}

// The pictures' sizes for the left tool box as it is now, their room changed
// by roomChange pixels (see tireon::layout::pictureSizes).
void MainWindow::fitPictures(int roomChange)
{
    const std::optional<tireon::layout::PictureSizes> sizes = tireon::layout::pictureSizes(
        ui->toolBox->width(), ui->toolBox->height(), roomChange, ui->label->width(), ui->label_8->width());
    if (!sizes)
        return;
    ui->label->setFixedSize(sizes->scheme.width, sizes->scheme.height);
    for (QLabel *diagram : {ui->label_8, ui->label_26})
        diagram->setFixedSize(sizes->diagram.width, sizes->diagram.height);
    diagramPages.fit(*sizes);
}

void MainWindow::fitStatisticsViews()
{
    const int room = tireon::layout::statisticsViewHeight(ui->toolBox_2->height());
    if (room < 0)
        return;
    const int statsHeight = qMax(1, room - criteriaCaptionsHeight());
    ui->graphicsView->setFixedHeight(statsHeight);
    ui->listWidget_2->setFixedHeight(statsHeight);
    ui->graphicsView->fitInView(scene->sceneRect(), Qt::KeepAspectRatio);
}
