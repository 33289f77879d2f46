/*
 * Draws ten counts as a bar chart with plain QPainter calls. setBins() stores the counts and title
 * and asks for a repaint; paintEvent() works out the whole layout from them and the current size
 * and font, so nothing else is kept between paints.
 */
#include "analysis/nisthistogram.h"

#include <QPainter>

#include <algorithm>
#include <numeric>

NistHistogram::NistHistogram(QWidget *parent) : QWidget(parent)
{
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Expanding);
    setMaximumWidth(260);
}

void NistHistogram::setBins(const std::array<int, 10> &bins, const QString &title)
{
    bins_ = bins;
    title_ = title;
    update();
}

void NistHistogram::clear()
{
    // All-zero bins make paintEvent() stop after the background and the empty title.
    setBins({}, QString());
}

void NistHistogram::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), palette().base());
    const QFontMetrics metrics(font());
    const int line = metrics.height();
    // Two text lines are kept above the plot, for the title and for the count over the tallest
    // bar, and one below for the bin bounds. With a line height of 15 the plot starts 34 pixels
    // down and ends 21 above the bottom edge.
    const QRect plot = rect().adjusted(8, 2 * line + 4, -8, -line - 6);
    painter.setPen(palette().text().color());
    painter.drawText(QRect(0, 2, width(), line), Qt::AlignCenter, title_);
    const int total = std::accumulate(bins_.begin(), bins_.end(), 0);
    // Without this exit a zero total would make top zero and the bar heights a division by zero.
    if (total == 0 || plot.width() < 10 || plot.height() < 10)
        return;
    // The scale leaves room above the uniform expectation even when every bin lies below it.
    const double expected = total / 10.0;
    // With 100 values, 10 are expected per bin: a fullest bin of 30 sets top to 30 and the dashed
    // line at a third of the height, while ten equal bins give top 15 and put bars and line at two
    // thirds.
    const double top = std::max(*std::max_element(bins_.begin(), bins_.end()) * 1.0, expected * 1.5);
    const double barWidth = plot.width() / 10.0;
    for (int i = 0; i < 10; ++i) {
        const int height = static_cast<int>(bins_[static_cast<std::size_t>(i)] / top * plot.height());
        const QRect bar(plot.left() + static_cast<int>(i * barWidth) + 2, plot.bottom() - height,
                        static_cast<int>(barWidth) - 4, height);
        painter.fillRect(bar, palette().highlight());
        painter.drawText(QRect(bar.left() - 4, bar.top() - line - 2, bar.width() + 8, line), Qt::AlignCenter,
                         QString::number(bins_[static_cast<std::size_t>(i)]));
        painter.drawText(QRect(bar.left() - 4, plot.bottom() + 3, bar.width() + 8, line), Qt::AlignCenter,
                         QString::number(i / 10.0, 'f', 1));
    }
    painter.drawLine(plot.bottomLeft(), plot.bottomRight());
    const int expectedY = plot.bottom() - static_cast<int>(expected / top * plot.height());
    painter.setPen(QPen(Qt::red, 1, Qt::DashLine));
    painter.drawLine(plot.left(), expectedY, plot.right(), expectedY);
}
