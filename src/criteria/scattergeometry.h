#pragma once

#include <QtGlobal>

#include <optional>

namespace tireon::criteria {

// The shape of criterion 2's picture for n bits: k bits per coordinate, a
// square of side 2^k, and the surplus of pixels over the number of words.
struct ScatterGeometry
{
    int k = 0;
    qint64 side = 0;
    qint64 pixels = 0;
    qint64 words = 0;
    qint64 surplus = 0;
};

// The widest coordinate a picture may have; 2^15 x 2^15 pixels take 128 MiB.
constexpr int kMaxScatterBits = 15;

// The smallest k in 1..15 whose square holds round(n / k) words; none when
// n < 2 or when even k = 15 is too small.
std::optional<ScatterGeometry> scatterGeometry(qint64 n);

} // namespace tireon::criteria
