#pragma once

#include "criteria/largeblockallocator.h"

#include <QtGlobal>

#include <vector>

namespace tireon::criteria {

namespace detail {
class ScatterPlotter;
}

// Criterion 2's picture as one bit per pixel, row by row (pixel (x, y) is bit
// y * side + x, bit 0 of a word first). A set bit is a black pixel. The side is
// a power of two, 2^0 .. 2^15; a default-constructed picture is empty (side 0).
class ScatterPicture
{
public:
    using Bitmap = std::vector<quint64, LargeBlockAllocator<quint64>>;

    ScatterPicture() = default;
    // An all-white picture of side 2^log2Side.
    explicit ScatterPicture(int log2Side);

    int log2Side() const { return m_log2Side; }
    int side() const { return m_log2Side < 0 ? 0 : 1 << m_log2Side; }
    bool isEmpty() const { return m_log2Side < 0; }

    // Preconditions: x < side and y < side.
    void setBlack(quint32 x, quint32 y)
    {
        const quint64 index = (quint64(y) << m_log2Side) | x;
        m_bits[index >> 6] |= quint64(1) << (index & 63);
    }
    bool isBlack(int x, int y) const
    {
        const quint64 index = (quint64(y) << m_log2Side) | quint64(x);
        return (m_bits[index >> 6] >> (index & 63)) & 1u;
    }

    qint64 blackCount() const;

    // A picture of side at most maxSide (the largest power of two not above
    // it, at least 1): each of its pixels stands for a square cell of this
    // picture and is black when any pixel in the cell is black. A picture that
    // already fits is returned as it is.
    ScatterPicture downscaled(int maxSide) const;

    // Writes the pixels as 32-bit premultiplied ARGB rows, 0 for white
    // (transparent) and 0xFF000000 for black, into side rows of bytesPerLine
    // bytes each (the layout of an image's bits; rows must be 4-byte aligned).
    void writeArgb32(uchar *bits, qsizetype bytesPerLine) const;

    // The raw bitmap, ceil(side * side / 64) words.
    const Bitmap &bitmap() const { return m_bits; }

    friend bool operator==(const ScatterPicture &a, const ScatterPicture &b)
    {
        return a.m_log2Side == b.m_log2Side && a.m_bits == b.m_bits;
    }
    friend bool operator!=(const ScatterPicture &a, const ScatterPicture &b) { return !(a == b); }

private:
    friend class detail::ScatterPlotter; // draws straight into m_bits

    int m_log2Side = -1;
    Bitmap m_bits;
};

} // namespace tireon::criteria
