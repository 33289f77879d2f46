#pragma once

#include "criteria/progresshooks.h"
#include "criteria/regionbuckets.h"
#include "criteria/scatter.h"
#include "criteria/splitdrawer.h"

#include <limits>
#include <memory>

namespace tireon::criteria::detail {

// Draws criterion 2's points from an input of known length n, fed in order.
// Bit input: pushBits / pushBytes carry exactly n bits, then finishBits adds
// the wrapped points from the first 2k bits it kept. Word input (texts with
// digits above 1): pushWideWord carries the ceil(n / k) + 1 words at positions
// 0, k, 2k, ... already wrapped by the caller. Memory is the picture, and for
// bytes into a picture of k >= 12 a quarter of it again for the region blocks.
class ScatterPlotter
{
public:
    // Precondition: geometry == scatterGeometry(n). Calls progress->started
    // (and, when no point is drawn without wrap-round, progress->finished).
    ScatterPlotter(qint64 n, const ScatterGeometry &geometry, const ProgressHooks *progress);

    // The low `count` bits of `bits`, most significant first; 1 <= count <= 32.
    void pushBits(quint64 bits, int count);
    // Whole bytes, each most significant bit first.
    void pushBytes(const uchar *bytes, qsizetype count);
    // Precondition: exactly n bits were pushed. Draws the wrapped points.
    void finishBits();

    // One word whose value may exceed the picture (a point outside is skipped).
    void pushWideWord(quint32 value);

    // Counts the pixels and hands the picture over; call once, at the end.
    ScatterResult takeResult();

private:
    static constexpr qint64 kNoEvent = std::numeric_limits<qint64>::max();

    void captureHead(quint64 bits, int count);
    template <class Draw> const uchar *pushWholeWords(const uchar *bytes, qsizetype &count, Draw draw);
    void startRegionDrawing();
    void plot(quint32 index);
    void drainWords();
    // Reports progress for `point`; returns the next point that needs it.
    qint64 onEvent(qint64 point);

    qint64 m_n;
    ScatterGeometry m_geometry;
    int m_k;
    quint32 m_mask;
    ScatterPicture m_picture;
    // Made by pushBytes for large pictures: one of the two, or neither.
    std::unique_ptr<SplitDrawer> m_splitDrawer;
    std::unique_ptr<RegionBuckets> m_buckets;

    // Bits not yet cut into words sit in the low m_accBits bits of m_acc.
    quint64 m_acc = 0;
    int m_accBits = 0;
    // The first 2k bits, kept for the points that wrap round.
    quint64 m_head = 0;
    int m_headBits = 0;
    // Index of the point the next word completes; -1 before the first word.
    qint64 m_point = -1;
    quint32 m_prev = 0;

    const ProgressHooks *m_progress;
    qint64 m_nextEvent = kNoEvent;
    qint64 m_lastStraightPoint; // last point with p + 2k <= n
    qint64 m_tickPeriod = 1;    // points between progress steps
    int m_bar = 0;
};

} // namespace tireon::criteria::detail
