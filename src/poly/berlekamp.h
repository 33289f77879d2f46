#pragma once

// The Berlekamp matrix Q - I of a polynomial f of degree d over GF(2), without its always-zero row for
// x^0, on packed rows, and its reduction to row echelon form.
//
// Row r (0 <= r <= d - 2) starts as x^(2k) + x^k mod f with k = d - 1 - r. Column j holds the
// coefficient of x^(d - 1 - j), so the constant term is the last column; in the packed row it is bit
// d - 1 - j. The reduction moves whole rows (through an index table) in a fixed order, so the matrix it
// leaves is fully determined, not just its rank.

#include "poly/gf2raw.h"
#include "poly/stepcontrol.h"

#include <vector>

namespace tireon::gf2 {

class BerlekampMatrix
{
public:
    BerlekampMatrix() = default;

    // f of degree d >= 2 (bit d set), `words` words.
    static BerlekampMatrix forPolynomial(const Word *f, int words, int d);

    // rowCount rows of `columns` entries, row r packed at r * wordsFor(columns) in packedRows.
    static BerlekampMatrix fromRows(unsigned rowCount, unsigned columns, std::vector<Word> packedRows);

    // Gaussian elimination, column by column from the left. For every column, the rows at or below the
    // next pivot row e that hold a 1 there are taken in increasing order: the first one is exchanged
    // with row e; every further one (the o-th) gets row e added and is then exchanged with row e + o.
    // A control (may be null) is polled column by column; false when it stopped the reduction halfway.
    bool reduce(const StepControl *control = nullptr);

    unsigned rows() const { return rowCount; }
    unsigned columns() const { return columnCount; }
    bool at(unsigned row, unsigned column) const;
    // After reduce(): true when the rows are independent (rank = number of rows).
    bool lastRowNonZero() const;

private:
    const Word *row(unsigned r) const { return data.data() + static_cast<std::size_t>(order[r]) * stride; }
    Word *row(unsigned r) { return data.data() + static_cast<std::size_t>(order[r]) * stride; }

    unsigned rowCount = 0;
    unsigned columnCount = 0;
    int stride = 0;
    std::vector<Word> data;
    std::vector<unsigned> order;
};

} // namespace tireon::gf2
