#include "criteria/scatterpicture.h"

#include "criteria/bitcount.h"

#include <algorithm>

namespace tireon::criteria {

namespace {

// Reduces one row of pixel bits to a row of cell bits: output bit c is the OR
// of input bits c * cell .. c * cell + cell - 1. The row has at least 64 bits.
void compressRow(const std::vector<quint64> &row, int cellShift, ScatterPicture &out, quint32 y)
{
    const int cell = 1 << cellShift;
    for (std::size_t w = 0; w < row.size(); ++w) {
        quint64 word = row[w];
        if (!word)
            continue;
        const quint64 firstPixel = quint64(w) * 64;
        if (cell >= 64) {
            out.setBlack(static_cast<quint32>(firstPixel >> cellShift), y);
            continue;
        }
        // Fold each group of `cell` bits onto its lowest bit.
        for (int s = 1; s < cell; s <<= 1)
            word |= word >> s;
        for (int b = 0; b < 64; b += cell) {
            if ((word >> b) & 1u)
                out.setBlack(static_cast<quint32>((firstPixel + quint64(b)) >> cellShift), y);
        }
    }
}

} // namespace

ScatterPicture::ScatterPicture(int log2Side)
    : m_log2Side(log2Side), m_bits(((quint64(1) << (2 * log2Side)) + 63) / 64, 0)
{
}

qint64 ScatterPicture::blackCount() const
{
    return detail::countSetBits(m_bits.data(), static_cast<qint64>(m_bits.size() * sizeof(quint64)));
}

ScatterPicture ScatterPicture::downscaled(int maxSide) const
{
    if (isEmpty() || side() <= maxSide)
        return *this;
    int outLog = 0;
    while ((2 << outLog) <= maxSide)
        ++outLog;
    const int cellShift = m_log2Side - outLog;
    ScatterPicture out(outLog);
    const int n = side();

    if (m_log2Side < 6) {
        for (int y = 0; y < n; ++y)
            for (int x = 0; x < n; ++x)
                if (isBlack(x, y))
                    out.setBlack(static_cast<quint32>(x >> cellShift), static_cast<quint32>(y >> cellShift));
        return out;
    }

    // Rows of 64 pixels or more are whole words: OR the rows of one cell band
    // together, then fold the columns.
    const std::size_t wordsPerRow = static_cast<std::size_t>(n) / 64;
    const int cell = 1 << cellShift;
    std::vector<quint64> band(wordsPerRow);
    for (int y0 = 0; y0 < n; y0 += cell) {
        std::fill(band.begin(), band.end(), 0);
        for (int y = y0; y < y0 + cell; ++y) {
            const quint64 *row = m_bits.data() + static_cast<std::size_t>(y) * wordsPerRow;
            for (std::size_t w = 0; w < wordsPerRow; ++w)
                band[w] |= row[w];
        }
        compressRow(band, cellShift, out, static_cast<quint32>(y0 >> cellShift));
    }
    return out;
}

void ScatterPicture::writeArgb32(uchar *bits, qsizetype bytesPerLine) const
{
    const int n = side();
    for (int y = 0; y < n; ++y) {
        auto *line = reinterpret_cast<quint32 *>(bits + static_cast<qsizetype>(y) * bytesPerLine);
        for (int x = 0; x < n; ++x)
            line[x] = isBlack(x, y) ? 0xFF000000u : 0u;
    }
}

} // namespace tireon::criteria
