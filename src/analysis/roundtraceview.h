#pragma once

#include "cipher/blocktrace.h"

#include <QWidget>

#include <vector>

// One block's way through the rounds beside its twin, drawn as one row of 240 cells per state: the block
// entering the first round, then the block after each round. Cells take the colour of the segment they
// fall in (the segments of the round that produced the row); a bit that differs in the twin is drawn dark.
// At the right of every row: the count of differing bits and its share, on a bar with the ideal half
// (120 bits) marked. A click on a cell of the first row flips that bit in the twin.
class RoundTraceView : public QWidget
{
    Q_OBJECT

public:
    explicit RoundTraceView(QWidget *parent = nullptr);

    // The two traces must come from the same key; the view keeps copies.
    void setTraces(const tireon::blocktrace::Trace &block, const tireon::blocktrace::Trace &twin);
    void clear();

    int rowCount() const { return static_cast<int>(differing_.size()); }
    // Differing bits of row `row` (0: the block entering the first round).
    int differingBits(int row) const { return differing_.at(static_cast<std::size_t>(row)); }
    // The rectangle of cell `bit` in row `row`, in the view's coordinates.
    QRect cellRect(int row, int bit) const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

signals:
    // A cell of the first row was clicked.
    void inputBitClicked(int bit);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;

private:
    struct Geometry
    {
        int cell = 1;      // cell width
        int rowHeight = 1; // row pitch; cells leave one pixel between rows
        int left = 0;      // x of the first cell
        int figures = 0;   // x of the figures column
    };
    Geometry geometry() const;

    std::vector<tireon::Block> rowsA_, rowsB_;
    std::vector<std::vector<int>> segmentStarts_; // per row; the first row is drawn as one segment
    std::vector<int> differing_;
};
