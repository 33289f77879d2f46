/*
 * Draws an avalanche report as two pictures, a heat map of input bits against output bits and a
 * curve of flipped bits over the rounds, and encodes them as PNG bytes in memory. Each drawing
 * function starts from a white canvas, derives its positions from fixed margins in pixels and
 * paints back to front, so later strokes cover earlier ones. Failure travels as an empty value: a
 * report that cannot be drawn gives a null image, and the encoder turns a null image into an empty
 * byte array. A caller therefore needs to test only the bytes.
 */
#include "cli/avalanchepictures.h"
#include "cli/cli.h"

#include <QBuffer>
#include <QFont>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <array>
#include <cmath>

namespace tireon::cli {

namespace {

constexpr int kCell = 2; // pixels per matrix entry
// With blocks of 240 bits the matrix is 480 pixels on each side.
constexpr int kMatrixSide = kBlockBits * kCell;

// The core's colour scale as a colour to paint with.
QColor shareColour(double share)
{
    // The namespace is needed: the bare name would find this function itself and recurse.
    const std::array<std::uint8_t, 3> rgb = avalanche::shareColour(share);
    return QColor(rgb[0], rgb[1], rgb[2]);
}

// Sizes are in pixels, not points, so the text fits the fixed label rectangles whatever the
// screen's resolution.
QFont font(int pixels, bool bold = false)
{
    QFont f;
    f.setPixelSize(pixels);
    f.setBold(bold);
    return f;
}

// Format_RGB32 stores one 32-bit QRgb per pixel, which the direct scan line writes of the matrix
// rely on. A new QImage has undefined contents, hence the fill.
QImage canvas(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::white);
    return image;
}

} // namespace

// Input bit i runs down and output bit j runs across, each entry coloured by the share of samples
// in which flipping i changed j. Returns a null image when the canvas cannot be allocated or the
// report has no full set of rows or no samples.
QImage avalancheMatrixImage(const avalanche::Report &report)
{
    const int left = 70, top = 64, right = 150, bottom = 56;
    QImage image = canvas(left + kMatrixSide + right, top + kMatrixSide + bottom);
    if (image.isNull() || report.flips.size() != kBlockBits || report.samples <= 0)
        return QImage();

    // A double, so that the division below keeps its fraction: 500 flips in 1000 samples give 0.5,
    // where integers would give 0.
    const double n = report.samples;
    for (int i = 0; i < kBlockBits; ++i)
        for (int j = 0; j < kBlockBits; ++j) {
            const QRgb colour =
                shareColour(report.flips[static_cast<std::size_t>(i)][static_cast<std::size_t>(j)] / n).rgb();
            // Each entry fills a square of kCell by kCell pixels. Entry i = 1, j = 3 covers rows
            // 66 and 67 and columns 76 and 77, counted from the margins of 64 and 70.
            for (int dy = 0; dy < kCell; ++dy) {
                QRgb *line = reinterpret_cast<QRgb *>(image.scanLine(top + i * kCell + dy));
                std::fill_n(line + left + j * kCell, kCell, colour);
            }
        }

    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.setPen(Qt::black);
    painter.drawRect(left - 1, top - 1, kMatrixSide + 1, kMatrixSide + 1);

    painter.setFont(font(17, true));
    painter.drawText(QRect(0, 6, image.width(), 26), Qt::AlignCenter,
                     report.rounds == 1
                         ? Cli::tr("Avalanche matrix: 1 round, %1 samples").arg(report.samples)
                         : Cli::tr("Avalanche matrix: %1 rounds, %2 samples").arg(report.rounds).arg(report.samples));
    painter.setFont(font(13));
    painter.drawText(QRect(0, 34, image.width(), 20), Qt::AlignCenter,
                     Cli::tr("mean %1 of 240 output bits flipped, largest |share − 0.5| = %2")
                         .arg(report.meanFlipped, 0, 'f', 2)
                         .arg(report.sacMaxDeviation, 0, 'f', 3));

    painter.setFont(font(12));
    // The last tick is 239, the highest bit index; 240 would lie outside the matrix.
    const int ticks[] = {0, 60, 120, 180, 239};
    for (const int t : ticks) {
        // The middle of the bit's cell: bit 60 is marked 121 pixels from the matrix edge.
        const int at = t * kCell + kCell / 2;
        painter.drawLine(left + at, top + kMatrixSide, left + at, top + kMatrixSide + 5);
        painter.drawText(QRect(left + at - 20, top + kMatrixSide + 6, 40, 16), Qt::AlignCenter, QString::number(t));
        painter.drawLine(left - 6, top + at, left - 1, top + at);
        painter.drawText(QRect(left - 46, top + at - 8, 38, 16), Qt::AlignRight | Qt::AlignVCenter, QString::number(t));
    }
    painter.setFont(font(14));
    painter.drawText(QRect(left, top + kMatrixSide + 24, kMatrixSide, 22), Qt::AlignCenter, Cli::tr("output bit j"));
    // After the turn by -90 degrees the text runs up the page, so the rectangle's width spans the
    // matrix height, centred on the translated origin. The restore puts the legend back into
    // normal coordinates.
    painter.save();
    painter.translate(16, top + kMatrixSide / 2);
    painter.rotate(-90);
    painter.drawText(QRect(-kMatrixSide / 2, -10, kMatrixSide, 22), Qt::AlignCenter, Cli::tr("input bit i"));
    painter.restore();

    // The legend: the share of samples in which output bit j flipped, 1 at the top.
    const int barLeft = left + kMatrixSide + 50, barWidth = 22, barTop = top + 40, barHeight = kMatrixSide - 60;
    // Without antialiasing each line of the bar fills exactly one pixel row, so neighbouring
    // colours do not blend.
    painter.setRenderHint(QPainter::Antialiasing, false);
    for (int y = 0; y < barHeight; ++y) {
        // Dividing by barHeight - 1 makes both ends exact: the first row shows share 1 and the
        // last share 0.
        painter.setPen(shareColour(1.0 - static_cast<double>(y) / (barHeight - 1)));
        painter.drawLine(barLeft, barTop + y, barLeft + barWidth - 1, barTop + y);
    }
    painter.setPen(Qt::black);
    painter.drawRect(barLeft - 1, barTop - 1, barWidth + 1, barHeight + 1);
    painter.setFont(font(12));
    for (int k = 0; k <= 4; ++k) {
        const double value = k / 4.0;
        // The same mapping as the bar's rows, inverted, so a label sits beside its own colour. For
        // 0.5 the bar of 420 rows gives 209.5, rounded to row 210.
        const int y = barTop + static_cast<int>(std::lround((1.0 - value) * (barHeight - 1)));
        painter.drawLine(barLeft + barWidth, y, barLeft + barWidth + 5, y);
        painter.drawText(QRect(barLeft + barWidth + 8, y - 8, 70, 16), Qt::AlignLeft | Qt::AlignVCenter,
                         k == 2 ? Cli::tr("0.5 ideal") : QString::number(value, 'g', 2));
    }
    painter.drawText(QRect(barLeft - 50, barTop - 38, barWidth + 100, 32), Qt::AlignCenter,
                     Cli::tr("share of samples\nthat flip bit j"));
    return image;
}

// Plots perRound, the mean number of flipped bits after the first r rounds, on a fixed scale from
// 0 to the block size, so pictures of different keys can be compared directly. Returns a null
// image when there are no rounds, which also keeps xOf from dividing by zero.
QImage roundsCurveImage(const avalanche::Report &report)
{
    const int width = 680, height = 420;
    const int left = 64, top = 48, right = 24, bottom = 56;
    QImage image = canvas(width, height);
    const int rounds = static_cast<int>(report.perRound.size());
    if (image.isNull() || rounds == 0)
        return QImage();
    const QRectF plot(left, top, width - left - right, height - top - bottom);
    const double yMax = kBlockBits;
    // Round r (1-based) sits at the centre of its share of the width, so one round is not on an edge.
    auto xOf = [&](int r) { return plot.left() + plot.width() * (r - 0.5) / rounds; };
    // Pixel rows count downwards, so the value is subtracted from the bottom edge. With 316 pixels
    // of height, 120 lands 158 above it, in the middle.
    auto yOf = [&](double v) { return plot.bottom() - plot.height() * v / yMax; };

    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);

    painter.setFont(font(12));
    for (int v = 0; v <= kBlockBits; v += 40) {
        painter.setPen(QColor(225, 225, 225));
        painter.drawLine(QPointF(plot.left(), yOf(v)), QPointF(plot.right(), yOf(v)));
        painter.setPen(Qt::black);
        painter.drawText(QRectF(0, yOf(v) - 8, left - 8, 16), Qt::AlignRight | Qt::AlignVCenter, QString::number(v));
    }
    // Rounds up the division by 21, so at most 21 labels share the axis: 22 rounds give a step of
    // 2 and the labels 1, 3, up to 21.
    const int step = rounds <= 21 ? 1 : (rounds + 20) / 21;
    // The ticks and the frame use the black pen that the grid loop leaves set.
    for (int r = 1; r <= rounds; r += step) {
        painter.drawLine(QPointF(xOf(r), plot.bottom()), QPointF(xOf(r), plot.bottom() + 5));
        painter.drawText(QRectF(xOf(r) - 15, plot.bottom() + 6, 30, 16), Qt::AlignCenter, QString::number(r));
    }
    painter.drawRect(plot);

    painter.setPen(QPen(QColor(200, 30, 30), 1.5, Qt::DashLine));
    painter.drawLine(QPointF(plot.left(), yOf(120)), QPointF(plot.right(), yOf(120)));
    // Back to a solid pen for the caption; the dashes are meant for the line alone.
    painter.setPen(QColor(200, 30, 30));
    painter.drawText(QRectF(plot.right() - 110, yOf(120) - 20, 104, 16), Qt::AlignRight | Qt::AlignVCenter,
                     Cli::tr("ideal 120"));

    QPainterPath curve;
    // A single round gives a path with a starting point and no line, so only its dot below is
    // visible.
    for (int r = 1; r <= rounds; ++r) {
        const QPointF p(xOf(r), yOf(report.perRound[static_cast<std::size_t>(r - 1)]));
        if (r == 1)
            curve.moveTo(p);
        else
            curve.lineTo(p);
    }
    painter.setPen(QPen(QColor(20, 70, 160), 2));
    painter.drawPath(curve);
    // Set only after the path is drawn. With a brush in place drawPath would also fill the area
    // enclosed by the curve.
    painter.setBrush(QColor(20, 70, 160));
    for (int r = 1; r <= rounds; ++r)
        painter.drawEllipse(QPointF(xOf(r), yOf(report.perRound[static_cast<std::size_t>(r - 1)])), 3.5, 3.5);

    painter.setPen(Qt::black);
    painter.setFont(font(16, true));
    painter.drawText(QRect(0, 8, width, 24), Qt::AlignCenter,
                     rounds == 1 ? Cli::tr("Rounds curve: 1 round, %1 samples").arg(report.samples)
                                 : Cli::tr("Rounds curve: %1 rounds, %2 samples").arg(rounds).arg(report.samples));
    painter.setFont(font(14));
    painter.drawText(QRectF(plot.left(), height - 26, plot.width(), 20), Qt::AlignCenter,
                     Cli::tr("rounds r (the first r rounds of the key)"));
    painter.save();
    painter.translate(16, plot.center().y());
    painter.rotate(-90);
    // The rectangle reaches 40 pixels beyond the plot at both ends, which gives the caption more
    // room than the plot's height and still stays within the picture.
    painter.drawText(QRectF(-plot.height() / 2 - 40, -10, plot.height() + 80, 22), Qt::AlignCenter,
                     Cli::tr("output bits flipped by one input bit"));
    painter.restore();
    return image;
}

// Encodes into memory so that the caller can have all pictures ready before writing one. An empty
// array means a null image or a failed encoding.
QByteArray pngBytes(const QImage &image)
{
    if (image.isNull())
        return {};
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    // The format has to be named, since a buffer has no file name to infer it from. Bytes left by
    // a failed save are dropped.
    return image.save(&buffer, "PNG") ? bytes : QByteArray();
}

} // namespace tireon::cli
