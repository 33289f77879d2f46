#include "criteria/scattergeometry.h"

#include <cmath>

namespace tireon::criteria {

std::optional<ScatterGeometry> scatterGeometry(qint64 n)
{
    if (n < 2)
        return std::nullopt;
    for (int k = 1; k <= kMaxScatterBits; ++k) {
        // The word count is rounded from a double quotient on purpose: it is
        // what decides k, and the figures shown must follow it exactly.
        const auto words = static_cast<qint64>(std::floor(static_cast<double>(n) / k + 0.5));
        const qint64 pixels = qint64(1) << (2 * k);
        if (pixels >= words) {
            ScatterGeometry g;
            g.k = k;
            g.side = qint64(1) << k;
            g.pixels = pixels;
            g.words = words;
            g.surplus = pixels - words;
            return g;
        }
    }
    return std::nullopt;
}

} // namespace tireon::criteria
