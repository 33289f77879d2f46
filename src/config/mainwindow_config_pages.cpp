// Round tabs and round pages of the configuration key: the reaction to a new
// number of rounds, building and rebuilding a page, and fitting the window.
#include "app/elidedtext.h"
#include "app/mainwindow.h"
#include "app/tryguard.h"
#include "config/configtexts.h"
#include "config/segmentwidgets.h"
#include "ui_mainwindow.h"

#include <QFrame>
#include <QGraphicsScene>
#include <QGraphicsView>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QScrollArea>
#include <QStackedWidget>
#include <QToolBox>

using namespace tireon::config;

namespace {

constexpr int kCountBoxWidth = 45;
constexpr int kBalanceLabelWidth = 100;
constexpr int kBalanceLabelPlacedWidth = 125;
constexpr int kNumberLabelWidth = 20;
// A length box is as wide as its largest value needs; in a row of many columns on a 1024-pixel window the
// polynomial fields give way down to this (their tool tips show them whole), and in rows of more than
// kColumnsWithArrows columns the boxes drop their arrow buttons (the keys and the wheel still step them).
constexpr int kPolynomialEditMinWidth = 20;
constexpr int kColumnsWithArrows = 6;
constexpr int kGenerateButtonWidth = 120;
constexpr int kScrollAreaMaxHeight = 200;

// 20 pixels hold two digits; segment numbers of three digits get the width
// they need in the font at hand.
QLabel *newNumberLabel(int segment, QWidget *parent)
{
    auto *label = new QLabel(QString::number(segment + 1), parent);
    const int width = segment + 1 < 100
                          ? kNumberLabelWidth
                          : qMax(kNumberLabelWidth, label->fontMetrics().horizontalAdvance(label->text()));
    label->setMaximumWidth(width);
    return label;
}

} // namespace

void MainWindow::on_spinBox_valueChanged(int arg1)
{
    KeyChange change(*this);
    TryGuard guard(roundCountMutex);
    if (guard.busy())
        return;
    const int wanted = qBound(1, arg1, kMaxRounds);
    const int old = ui->tabWidget->count();
    for (int round = old; round < wanted; ++round)
        addRound(round);
    // Tabs go first, so that the tab the widget selects in place of a removed
    // current one still has its round when the change is reported.
    for (int round = old - 1; round >= wanted; --round)
        removeRound(round);
    if (wanted < old) {
        configKey.resizeRounds(wanted);
        roundPages.resize(wanted);
    }
    // The new key's handler derives every round key, old rounds' included.
    generateTemporaryKey();
}

void MainWindow::addRound(int round)
{
    configKey.resizeRounds(round + 1);
    roundPages.resize(round + 1);
    RoundPage &page = roundPages[round];

    page.stack = new QStackedWidget;
    page.content = new QWidget;
    page.countBox = new ComboSegment(page.content);
    page.countBox->setMinimumWidth(kCountBoxWidth);
    page.countBox->setMaximumWidth(kCountBoxWidth);
    page.countBox->setRange(1, kMaxSegments);
    page.balanceLabel = new QLabel(texts::balanced(), page.content);
    tireon::setHint(page.balanceLabel, texts::balanceHint());
    page.balanceLabel->setMinimumWidth(kBalanceLabelWidth);
    page.balanceLabel->setMaximumWidth(kBalanceLabelWidth);
    page.rows.resize(pageRowCount);
    for (QHBoxLayout *&row : page.rows)
        row = new QHBoxLayout;

    RoundPage::SegmentRow segment;
    segment.number = newNumberLabel(0, page.content);
    segment.length = new SpinSegment(page.content);
    segment.length->setRange(kBlockBits, kBlockBits);
    segment.length->setMinimumWidth(segment.length->wholeValueWidth());
    segment.length->mainWindow = this;
    segment.edit = new SpinSegmentN(page.content);
    segment.edit->setMinimumWidth(kPolynomialEditMinWidth);
    page.segments.push_back(segment);
    fillPolynomial(round, 0);
    segment.edit->mainWindow = this;

    ui->tabWidget->addTab(CreatePage(round), texts::roundTitle(round + 1));
}

void MainWindow::removeRound(int round)
{
    QWidget *tabPage = ui->tabWidget->widget(round);
    ui->tabWidget->removeTab(round);
    // The page owns every widget of the round.
    delete tabPage;
}

QWidget *MainWindow::CreatePage(int round)
{
    RoundPage &page = roundPages[round];
    page.stack->addWidget(page.content);

    auto *frame = new QFrame;
    frame->setFrameShape(QFrame::StyledPanel);
    auto *frameLayout = new QGridLayout(frame);
    frameLayout->setContentsMargins(0, 0, 0, 0);
    frameLayout->addWidget(page.stack, 0, 0);
    page.tabPage = frame;

    auto *grid = new QGridLayout(page.content);
    auto *scroll = new QScrollArea;
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // White behind the segments. A palette rather than a style sheet: a
    // style sheet here restyles every one of up to 720 segment widgets on
    // each rebuild, which makes a page of 240 segments three times slower.
    QPalette white = scroll->palette();
    white.setColor(QPalette::Window, Qt::white);
    white.setColor(QPalette::Base, Qt::white);
    white.setColor(QPalette::Button, Qt::white);
    scroll->setPalette(white);
    scroll->setMaximumHeight(kScrollAreaMaxHeight);
    page.segmentArea = new QWidget;
    auto *rowsLayout = new QVBoxLayout(page.segmentArea);
    for (QHBoxLayout *row : page.rows)
        rowsLayout->addLayout(row);
    scroll->setWidget(page.segmentArea);
    grid->addWidget(scroll, 0, 0, 1, -1);

    auto *caption = new QLabel(texts::segmentationCaption());
    caption->setMaximumWidth(180);
    grid->addWidget(caption, 1, 0);
    grid->addWidget(page.countBox, 1, 1);
    page.countBox->mainWindow = this;
    page.generateButton = new KnopkaGenaZ;
    page.generateButton->setText(texts::generateButton());
    page.generateButton->setMinimumWidth(kGenerateButtonWidth);
    page.generateButton->setMaximumWidth(kGenerateButtonWidth);
    page.generateButton->mainWindow = this;
    grid->addWidget(page.generateButton, 1, 2);
    // The explanation takes the room the row has left, elided in the middle so
    // that its bounds stay in view, and the balance beside it keeps its full text.
    auto *range = new QLabel;
    range->setObjectName(QStringLiteral("segmentationRangeLabel"));
    range->setMaximumWidth(550);
    tireon::showElided(range, texts::segmentationRange(), Qt::ElideMiddle);
    grid->setColumnStretch(3, 1);
    grid->addWidget(range, 1, 3);
    page.balanceLabel->setMaximumWidth(kBalanceLabelPlacedWidth);
    grid->addWidget(page.balanceLabel, 1, 5);

    const RoundPage::SegmentRow &first = page.segments.front();
    page.rows[0]->addWidget(first.number);
    page.rows[0]->addWidget(first.length);
    page.rows[0]->addWidget(first.edit);
    return frame;
}

void MainWindow::updatePage(int segments)
{
    KeyChange change(*this);
    TryGuard guard(pageUpdateMutex);
    if (guard.busy())
        return;
    const int c = currentRound;
    if (c < 0 || c >= configKey.roundCount())
        return;
    const int k = qBound(1, segments, kMaxSegments);
    RoundPage &page = roundPages[c];

    // A visible area lays itself out again for every widget that comes or
    // goes; hidden, it does so once when it is shown again.
    page.segmentArea->hide();
    for (const RoundPage::SegmentRow &row : page.segments) {
        delete row.number;
        delete row.length;
        delete row.edit;
    }
    page.segments.assign(k, {});
    const std::vector<int> lengths = equalLengths(k);
    configKey.resetSegments(c, lengths);

    const PageRows rows = pageRows(k);
    fitRoundPage(rows.extraHeight);

    const LengthRange range = lengthRange(k);
    const int columns = (k + rows.lastRow) / (rows.lastRow + 1);
    for (int j = 0; j < k; ++j) {
        RoundPage::SegmentRow &row = page.segments[j];
        row.length = new SpinSegment(page.content);
        row.length->setRange(range.min, range.max);
        if (columns > kColumnsWithArrows)
            row.length->setButtonSymbols(QAbstractSpinBox::NoButtons);
        row.length->setMinimumWidth(row.length->wholeValueWidth());
        row.length->setValue(lengths[j]);
        row.length->mainWindow = this;
        row.edit = new SpinSegmentN(page.content);
        row.edit->setMinimumWidth(kPolynomialEditMinWidth);
        fillPolynomial(c, j);
        row.edit->mainWindow = this;
        row.number = newNumberLabel(j, page.content);
        QHBoxLayout *layout = page.rows[rows.rowOf(j)];
        layout->addWidget(row.number);
        layout->addWidget(row.length);
        layout->addWidget(row.edit);
    }
    showBalance(c);
    page.segmentArea->show();
    // Shown again, the area keeps the row geometry of its last layout although
    // the scroll area has meanwhile given it the new rows' full height: without
    // a fresh layout up to 30 rows are squeezed into the old height and the
    // rest of the area scrolls blank.
    page.segmentArea->layout()->invalidate();
}

void MainWindow::on_tabWidget_currentChanged(int index)
{
    currentRound = index;
    if (index < 0 || index >= configKey.roundCount())
        return;
    fitRoundPage(pageRows(configKey.round(index).segmentCount()).extraHeight);
}

// Gives the round tabs their height for a page that needs extraHeight more
// pixels, and resizes the pictures and statistics views around them before
// the layout moves, from the sizes the tool boxes have now: the pictures give
// up what the tabs grow by.
void MainWindow::fitRoundPage(int extraHeight)
{
    const int tabsHeight = roundTabsBaseHeight + extraHeight;
    fitPictures(ui->tabWidget->height() - tabsHeight);
    ui->tabWidget->setFixedHeight(tabsHeight);
    fitStatisticsViews();
}

void MainWindow::showBalance(int round)
{
    roundPages[round].balanceLabel->setText(texts::balancePrefix() + QString::number(configKey.round(round).balance()));
}

bool MainWindow::isKeyBalanced() const
{
    return configKey.isBalanced();
}

int MainWindow::currentSegmentCountBoxValue() const
{
    if (currentRound < 0 || currentRound >= static_cast<int>(roundPages.size()))
        return 0;
    return roundPages[currentRound].countBox->value();
}
