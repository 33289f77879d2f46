#include "poly/berlekamp.h"

#include <algorithm>
#include <numeric>
#include <utility>

namespace tireon::gf2 {

BerlekampMatrix BerlekampMatrix::forPolynomial(const Word *f, int words, int d)
{
    const unsigned rowCount = static_cast<unsigned>(d - 1);
    const int stride = wordsFor(static_cast<unsigned>(d));
    std::vector<Word> rows(static_cast<std::size_t>(rowCount) * stride);

    // p runs through x^(2k) mod f, two powers at a time; it needs room for degree d + 1 before reducing.
    const int w = wordsFor(static_cast<unsigned>(d) + 2);
    Poly p(w), fw(w);
    std::copy_n(f, std::min(words, w), fw.begin());
    p[0] = 1;
    for (int k = 1; k <= d - 1; ++k) {
        for (int i = w - 1; i > 0; --i)
            p[i] = (p[i] << 2) | (p[i - 1] >> 62);
        p[0] <<= 2;
        for (int top = d + 1; top >= d; --top) {
            if (!bit(p.data(), static_cast<unsigned>(top)))
                continue;
            const int shift = top - d; // 0 or 1
            Word carry = 0;
            for (int i = 0; i < w; ++i) {
                const Word shifted = (fw[i] << shift) | carry;
                carry = shift ? fw[i] >> 63 : 0;
                p[i] ^= shifted;
            }
        }
        Word *row = rows.data() + static_cast<std::size_t>(d - 1 - k) * stride;
        std::copy_n(p.begin(), stride, row);
        flipBit(row, static_cast<unsigned>(k));
    }
    return fromRows(rowCount, static_cast<unsigned>(d), std::move(rows));
}

BerlekampMatrix BerlekampMatrix::fromRows(unsigned rowCount, unsigned columns, std::vector<Word> packedRows)
{
    BerlekampMatrix m;
    m.rowCount = rowCount;
    m.columnCount = columns;
    m.stride = wordsFor(columns);
    m.data = std::move(packedRows);
    m.data.resize(static_cast<std::size_t>(rowCount) * m.stride);
    m.order.resize(rowCount);
    std::iota(m.order.begin(), m.order.end(), 0u);
    return m;
}

bool BerlekampMatrix::reduce(const StepControl *control)
{
    // The rows holding a 1 in the current column are gathered first into a bit set, without branches
    // (about half of them do, at random), and then visited in increasing order; every change is at or
    // before the visited row, so gathering first sees exactly the rows the column step works on.
    std::vector<Word> column(static_cast<std::size_t>(wordsFor(rowCount)) + 1);
    unsigned e = 0;
    for (unsigned m = 0; m < columnCount && e < rowCount; ++m) {
        if (control) {
            if (control->cancelled())
                return false;
            control->report(static_cast<double>(m) / columnCount);
        }
        const unsigned power = columnCount - 1 - m;
        const unsigned wi = power >> 6, bi = power & 63u;
        const unsigned n = rowCount - e;
        for (unsigned base = 0; base < n; base += 64) {
            const unsigned count = std::min(64u, n - base);
            Word bits = 0;
            for (unsigned t = 0; t < count; ++t)
                bits |= ((row(e + base + t)[wi] >> bi) & 1u) << t;
            column[base >> 6] = bits;
        }

        unsigned found = 0;
        for (unsigned cw = 0; cw * 64 < n; ++cw) {
            for (Word bits = column[cw]; bits; bits &= bits - 1) {
                const unsigned i = e + cw * 64 + static_cast<unsigned>(__builtin_ctzll(bits));
                if (found == 0) {
                    std::swap(order[i], order[e]);
                } else {
                    // Row e is zero left of column m, so only the words from column m down change.
                    const Word *pivot = row(e);
                    Word *target = row(i);
                    for (unsigned k = 0; k <= wi; ++k)
                        target[k] ^= pivot[k];
                    std::swap(order[i], order[e + found]);
                }
                ++found;
            }
        }
        if (found)
            ++e;
    }
    return true;
}

bool BerlekampMatrix::at(unsigned r, unsigned column) const
{
    if (r >= rowCount || column >= columnCount)
        return false;
    return bit(row(r), columnCount - 1 - column);
}

bool BerlekampMatrix::lastRowNonZero() const
{
    if (rowCount == 0)
        return false;
    const Word *last = row(rowCount - 1);
    return std::any_of(last, last + stride, [](Word w) { return w != 0; });
}

} // namespace tireon::gf2
