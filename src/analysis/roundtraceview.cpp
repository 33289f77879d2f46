#include "analysis/roundtraceview.h"

#include <QMouseEvent>
#include <QPainter>

#include <algorithm>

namespace {

constexpr int kLabelWidth = 28;
constexpr int kFiguresWidth = 150;
constexpr int kMinRowHeight = 6;
constexpr int kMaxRowHeight = 22;

} // namespace

RoundTraceView::RoundTraceView(QWidget *parent) : QWidget(parent)
{
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMouseTracking(false);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
}

void RoundTraceView::setTraces(const tireon::blocktrace::Trace &block, const tireon::blocktrace::Trace &twin)
{
    rowsA_.assign(1, block.start);
    rowsB_.assign(1, twin.start);
    segmentStarts_.assign(1, std::vector<int>{0});
    for (std::size_t r = 0; r < block.rounds.size() && r < twin.rounds.size(); ++r) {
        rowsA_.push_back(block.rounds[r].output);
        rowsB_.push_back(twin.rounds[r].output);
        segmentStarts_.push_back(block.rounds[r].segmentStarts);
    }
    differing_.clear();
    for (std::size_t i = 0; i < rowsA_.size(); ++i)
        differing_.push_back(tireon::blocktrace::differingBits(rowsA_[i], rowsB_[i]));
    updateGeometry();
    update();
}

void RoundTraceView::clear()
{
    rowsA_.clear();
    rowsB_.clear();
    segmentStarts_.clear();
    differing_.clear();
    update();
}

RoundTraceView::Geometry RoundTraceView::geometry() const
{
    Geometry g;
    g.left = kLabelWidth;
    g.cell = std::max(1, (width() - kLabelWidth - kFiguresWidth) / tireon::kBlockBits);
    g.figures = g.left + g.cell * tireon::kBlockBits + 6;
    const int rows = std::max(1, rowCount());
    g.rowHeight = std::clamp(height() / rows, kMinRowHeight, kMaxRowHeight);
    return g;
}

QRect RoundTraceView::cellRect(int row, int bit) const
{
    const Geometry g = geometry();
    return QRect(g.left + bit * g.cell, row * g.rowHeight, g.cell, g.rowHeight - 1);
}

QSize RoundTraceView::sizeHint() const
{
    return QSize(kLabelWidth + kFiguresWidth + 3 * tireon::kBlockBits, (std::max(1, rowCount())) * 14);
}

QSize RoundTraceView::minimumSizeHint() const
{
    return QSize(kLabelWidth + kFiguresWidth + tireon::kBlockBits, std::max(1, rowCount()) * kMinRowHeight);
}

void RoundTraceView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), palette().color(QPalette::Base));
    const Geometry g = geometry();
    // Two light tones alternate from segment to segment; a differing bit takes the dark tone of its segment.
    const QColor light[2] = {QColor(0xc6, 0xdb, 0xef), QColor(0xfd, 0xd0, 0xa2)};
    const QColor dark[2] = {QColor(0x08, 0x45, 0x94), QColor(0xa6, 0x36, 0x03)};
    QFont small = font();
    small.setPixelSize(std::clamp(g.rowHeight - 3, 7, 12));
    painter.setFont(small);
    const QColor text = palette().color(QPalette::Text);
    const int barWidth = 60;
    for (int row = 0; row < rowCount(); ++row) {
        const std::size_t r = static_cast<std::size_t>(row);
        bool a[tireon::kBlockBits], b[tireon::kBlockBits];
        tireon::blockToBits(rowsA_[r], a);
        tireon::blockToBits(rowsB_[r], b);
        const std::vector<int> &starts = segmentStarts_[r];
        std::size_t segment = 0;
        const int y = row * g.rowHeight;
        for (int bit = 0; bit < tireon::kBlockBits; ++bit) {
            while (segment + 1 < starts.size() && starts[segment + 1] <= bit)
                ++segment;
            const int tone = static_cast<int>(segment % 2);
            painter.fillRect(g.left + bit * g.cell, y, g.cell, g.rowHeight - 1,
                             a[bit] != b[bit] ? dark[tone] : light[tone]);
        }
        painter.setPen(text);
        painter.drawText(QRect(0, y, kLabelWidth - 4, g.rowHeight), Qt::AlignRight | Qt::AlignVCenter,
                         QString::number(row));
        const int count = differing_[r];
        const QRect bar(g.figures, y + 1, barWidth, g.rowHeight - 3);
        painter.fillRect(bar, light[0]);
        painter.fillRect(QRect(bar.left(), bar.top(), barWidth * count / tireon::kBlockBits, bar.height()), dark[0]);
        painter.setPen(Qt::red);
        painter.drawLine(bar.left() + barWidth / 2, y, bar.left() + barWidth / 2, y + g.rowHeight - 2);
        painter.setPen(text);
        painter.drawText(QRect(bar.right() + 6, y, width() - bar.right() - 6, g.rowHeight),
                         Qt::AlignLeft | Qt::AlignVCenter,
                         QStringLiteral("%1  %2").arg(count, 3).arg(double(count) / tireon::kBlockBits, 0, 'f', 3));
    }
}

void RoundTraceView::mousePressEvent(QMouseEvent *event)
{
    const Geometry g = geometry();
    const QPoint p = event->pos();
    if (rowCount() == 0 || p.y() < 0 || p.y() >= g.rowHeight || p.x() < g.left ||
        p.x() >= g.left + g.cell * tireon::kBlockBits) {
        QWidget::mousePressEvent(event);
        return;
    }
    emit inputBitClicked((p.x() - g.left) / g.cell);
}
