// How the window's two columns share its width: the right column keeps the
// form's width unless its page needs more, and the pages of the left column
// fit their view, so that no view scrolls sideways.
#include "app/mainwindow.h"
#include "ui_mainwindow.h"

#include <QSpinBox>
#include <QStyle>

namespace {

// The calculator's spin boxes show at least this many digits without growing.
const QString kSpinBoxDigits = QStringLiteral("999999");

// A value as the spin box writes it.
QString spinBoxText(const QSpinBox *spin, int value)
{
    QString text = spin->locale().toString(value);
    if (!spin->isGroupSeparatorShown())
        text.remove(spin->locale().groupSeparator());
    return spin->prefix() + text + spin->suffix();
}

// The width a spin box needs to show `text` whole: the width it asks for to
// show every value of its range, less that of the range's widest text.
int spinBoxWidthFor(const QSpinBox *spin, const QString &text)
{
    const QFontMetrics metrics = spin->fontMetrics();
    const int rangeText = qMax(metrics.horizontalAdvance(spinBoxText(spin, spin->minimum())),
                               metrics.horizontalAdvance(spinBoxText(spin, spin->maximum())));
    return spin->sizeHint().width() - rangeText + metrics.horizontalAdvance(text);
}

// A spin box as wide as its text or the default digits, whichever is wider.
void fitSpinBoxToText(QSpinBox *spin)
{
    const QString digits = spin->prefix() + kSpinBoxDigits + spin->suffix();
    spin->setFixedWidth(qMax(spinBoxWidthFor(spin, spin->text()), spinBoxWidthFor(spin, digits)));
}

int leastWidth(const QWidget *widget)
{
    return widget->minimumSizeHint().expandedTo(widget->minimumSize()).width();
}

} // namespace

void MainWindow::fitColumnsToRoom()
{
    // The pages of the right column's stacked views take no margins of their
    // own: the page around them has them.
    for (QLayout *stackedPage :
         {ui->gridLayout_9, ui->gridLayout_10, ui->gridLayout_15, ui->gridLayout_8, ui->gridLayout_5})
        stackedPage->setContentsMargins(0, 0, 0, 0);

    rightColumnFormWidth = ui->toolBox_2->maximumWidth();
    fitRightColumn();

    // The calculator's spin boxes take the width of the value they show, not
    // that of their maximum.
    for (QSpinBox *spin : {ui->spinBox_13, ui->spinBox_12, ui->spinBox_11}) {
        fitSpinBoxToText(spin);
        connect(spin, &QSpinBox::textChanged, spin, [spin] { fitSpinBoxToText(spin); });
    }
    calculatorFormWidth = ui->groupBox_4->maximumWidth();
    placeCalculatorGroups();
}

// The right column is as wide as the form has it unless its page needs more in
// the run's language and font; it keeps that width whichever page of the left
// column is in front. The page's view has no frame, and room is kept for its
// vertical scroll bar. Runs again whenever the page's layout changes.
void MainWindow::fitRightColumn()
{
    QToolBox *right = ui->toolBox_2;
    const int pageWidth = ui->page_10->minimumSizeHint().width() +
                          right->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, right);
    right->setFixedWidth(qMax(rightColumnFormWidth, pageWidth));
}

// The calculator and the operations stand beside the generator where the
// calculator page's view has room for the three, under it otherwise. Beside
// it the calculator keeps the form's width unless its title needs more; under
// it the calculator takes the whole width.
void MainWindow::placeCalculatorGroups()
{
    QGridLayout *grid = ui->gridLayout_20;
    QGroupBox *calculator = ui->groupBox_4;
    const QMargins margins = grid->contentsMargins();
    const int besideWidth = margins.left() + leastWidth(ui->groupBox) + grid->horizontalSpacing() +
                            qMax(leastWidth(calculator), leastWidth(ui->groupBox_5)) + margins.right();
    const bool beside = ui->page_5->parentWidget()->width() >= besideWidth;
    calculator->setMaximumWidth(beside ? qMax(calculatorFormWidth, calculator->minimumSizeHint().width())
                                       : QWIDGETSIZE_MAX);
    if (beside == calculatorBeside)
        return;
    calculatorBeside = beside;
    for (QWidget *group : {static_cast<QWidget *>(ui->groupBox), static_cast<QWidget *>(calculator),
                           static_cast<QWidget *>(ui->groupBox_5)})
        grid->removeWidget(group);
    if (beside) {
        grid->addWidget(ui->groupBox, 0, 0, 3, 2);
        grid->addWidget(calculator, 0, 2, 2, 1);
        grid->addWidget(ui->groupBox_5, 2, 2);
    } else {
        grid->addWidget(ui->groupBox, 0, 0, 1, 3);
        grid->addWidget(calculator, 1, 0, 1, 3);
        grid->addWidget(ui->groupBox_5, 2, 0, 1, 3);
    }
}
