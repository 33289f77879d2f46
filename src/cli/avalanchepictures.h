#pragma once

// The avalanche command's two pictures as PNG bytes (empty when the image cannot be made). They draw
// text, so the program must run a QGuiApplication.

#include "cipher/avalanche.h"

#include <QByteArray>
#include <QImage>

namespace tireon::cli {

// The 240 x 240 matrix of flips / samples as a heat map: input bit down, output bit across, white at 0.5.
QImage avalancheMatrixImage(const avalanche::Report &report);
// The mean number of output bits flipped after each number of rounds, against the ideal 120.
QImage roundsCurveImage(const avalanche::Report &report);

QByteArray pngBytes(const QImage &image);

} // namespace tireon::cli
