// Display of the two randomness criteria on the statistics page.
#include "app/elidedtext.h"
#include "app/mainwindow.h"
#include "criteria/balance.h"
#include "criteria/scatter.h"
#include "ui_mainwindow.h"

#include <QGraphicsPixmapItem>
#include <QGraphicsScene>
#include <QGraphicsView>
#include <QGridLayout>
#include <QImage>
#include <QLabel>
#include <QListWidget>
#include <QPixmap>

#include <vector>

using namespace tireon::criteria;

namespace {

// The view is a few hundred pixels high; the picture of a large file is
// shown at this side at most, each shown pixel black when any pixel of its
// cell is. The scene keeps the full picture's coordinates.
constexpr int kMaxShownSide = 1024;

enum ListItem
{
    kWidthItem = 0,
    kSurplusItem = 1,
    kZerosItem = 2,
    kOnesItem = 3,
};

} // namespace

// The page names what it judges in a line above the results, and says under criterion 2's percentage what
// that percentage measures.
void MainWindow::addCriteriaCaptions()
{
    QGridLayout *grid = ui->gridLayout_5;
    struct Placed
    {
        QLayoutItem *item;
        int row, column, rowSpan, columnSpan;
    };
    std::vector<Placed> placed;
    while (grid->count() > 0) {
        Placed p{nullptr, 0, 0, 0, 0};
        grid->getItemPosition(grid->count() - 1, &p.row, &p.column, &p.rowSpan, &p.columnSpan);
        p.item = grid->takeAt(grid->count() - 1);
        placed.push_back(p);
    }
    for (auto it = placed.rbegin(); it != placed.rend(); ++it)
        grid->addItem(it->item, it->row + 1, it->column, it->rowSpan, it->columnSpan);
    criteriaSubjectLabel = new QLabel(ui->page_4);
    criteriaSubjectLabel->setObjectName(QStringLiteral("criteriaSubjectLabel"));
    grid->addWidget(criteriaSubjectLabel, 0, 0, 1, 3);

    // Right under the percentage; cut short with an ellipsis rather than widening the column.
    chaosMeaningLabel = new QLabel(ui->page_4);
    chaosMeaningLabel->setObjectName(QStringLiteral("chaosMeaningLabel"));
    chaosMeaningLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    tireon::showElided(chaosMeaningLabel, tr("мера хаоса: доля различных пар слов"), Qt::ElideRight);
    tireon::setHint(chaosMeaningLabel, tr("Критерий 2: доля различных пар соседних слов среди всех пар слов. "
                                          "100 % — все пары различны, как у случайных бит; чем меньше, тем больше "
                                          "повторов."));
    ui->gridLayout_16->addWidget(chaosMeaningLabel, 3, 0, 1, 5);
}

int MainWindow::criteriaCaptionsHeight() const
{
    return criteriaSubjectLabel->sizeHint().height() + ui->gridLayout_5->verticalSpacing() +
           chaosMeaningLabel->sizeHint().height() + qMax(0, ui->gridLayout_16->verticalSpacing());
}

void MainWindow::showCriteriaSubject(CriteriaSubject subject, qint64 bits, const QString &fileName)
{
    QString what;
    switch (subject) {
    case CriteriaSubject::Ciphertext:
        what = tr("шифртекст");
        break;
    case CriteriaSubject::TemporaryKey:
        what = tr("временный ключ");
        break;
    case CriteriaSubject::ChainingVector:
        what = tr("вектор сцепки");
        break;
    case CriteriaSubject::File:
        what = tr("файл %1").arg(fileName);
        break;
    }
    tireon::showElided(criteriaSubjectLabel, tr("Оценивается: %1, %2 бит").arg(what).arg(bits), Qt::ElideMiddle);
}

void MainWindow::judgeBits(CriteriaSubject subject, const QString &bits)
{
    testK1(bits);
    testK2(bits);
    showCriteriaSubject(subject, bits.size());
}

void MainWindow::testK1(QString text)
{
    showCriterion1(judgeBalance(text));
}

void MainWindow::testK2(QString text)
{
    showCriterion2(judgeScatter(text));
}

void MainWindow::showCriterion1(const BalanceResult &result)
{
    ui->label_17->setText(result.labelHtml());
    showCriteriaRow(kZerosItem, result.zerosItem());
    showCriteriaRow(kOnesItem, result.onesItem());
}

void MainWindow::showCriterion2(const ScatterResult &result)
{
    if (!result.done)
        return;
    const ScatterPicture shown = result.picture.downscaled(kMaxShownSide);
    QImage image(shown.side(), shown.side(), QImage::Format_ARGB32_Premultiplied);
    shown.writeArgb32(image.bits(), image.bytesPerLine());

    scene->clear();
    QGraphicsPixmapItem *item = scene->addPixmap(QPixmap::fromImage(image));
    const qreal side = static_cast<qreal>(result.geometry.side);
    item->setScale(side / shown.side());
    scene->setSceneRect(0, 0, side, side);
    ui->graphicsView->setScene(scene.get());
    ui->graphicsView->fitInView(scene->sceneRect(), Qt::KeepAspectRatio);

    ui->label_18->setText(result.labelHtml());
    showCriteriaRow(kWidthItem, result.widthItem());
    showCriteriaRow(kSurplusItem, result.surplusItem());
}
