#include "criteria/scatterplotter.h"

#include <QtEndian>

#include <algorithm>
#include <numeric>

namespace tireon::criteria::detail {

ScatterPlotter::ScatterPlotter(qint64 n, const ScatterGeometry &geometry, const ProgressHooks *progress)
    : m_n(n), m_geometry(geometry), m_k(geometry.k), m_mask((quint32(1) << geometry.k) - 1), m_picture(geometry.k),
      m_progress(progress), m_lastStraightPoint(n / geometry.k - 2)
{
    if (!m_progress)
        return;
    // A step after each point whose start position p = point * k is a
    // multiple of `step`, i.e. after every (step / gcd(k, step))-th point.
    const qint64 step = std::max<qint64>(1, n / m_k / 100);
    m_tickPeriod = step / std::gcd<qint64>(m_k, step);
    if (m_progress->started)
        m_progress->started();
    if (m_lastStraightPoint < 0) {
        if (m_progress->finished)
            m_progress->finished();
        return;
    }
    m_nextEvent = 0;
}

qint64 ScatterPlotter::onEvent(qint64 point)
{
    if (point % m_tickPeriod == 0 && m_progress->advanced)
        m_progress->advanced(++m_bar);
    if (point == m_lastStraightPoint) {
        if (m_progress->finished)
            m_progress->finished();
        return kNoEvent;
    }
    const qint64 nextTick = (point / m_tickPeriod + 1) * m_tickPeriod;
    return std::min(nextTick, m_lastStraightPoint);
}

void ScatterPlotter::captureHead(quint64 bits, int count)
{
    const int wanted = std::min(count, 2 * m_k - m_headBits);
    const quint64 top = (bits >> (count - wanted)) & ((quint64(1) << wanted) - 1);
    m_head = (m_head << wanted) | top;
    m_headBits += wanted;
}

void ScatterPlotter::plot(quint32 index)
{
    // Once a drawer owns the picture, every point must go through it: its
    // helper thread may be writing any region at this moment.
    if (m_splitDrawer)
        m_splitDrawer->stage(index);
    else if (m_buckets)
        m_buckets->add(index);
    else
        m_picture.m_bits[index >> 6] |= quint64(1) << (index & 63);
}

void ScatterPlotter::drainWords()
{
    const int k = m_k;
    const quint64 acc = m_acc;
    int accBits = m_accBits;
    while (accBits >= k) {
        accBits -= k;
        const quint32 word = static_cast<quint32>(acc >> accBits) & m_mask;
        if (m_point >= 0) {
            plot((word << k) | m_prev);
            if (m_point == m_nextEvent)
                m_nextEvent = onEvent(m_point);
        }
        m_prev = word;
        ++m_point;
    }
    m_accBits = accBits;
}

void ScatterPlotter::pushBits(quint64 bits, int count)
{
    if (m_headBits < 2 * m_k)
        captureHead(bits, count);
    m_acc = (m_acc << count) | (bits & ((quint64(1) << count) - 1));
    m_accBits += count;
    drainWords();
}

// Cuts words out of 4 bytes at a time while at least 4 are left and hands each
// point's pixel index to `draw`. Precondition: the first word has been read.
template <class Draw> const uchar *ScatterPlotter::pushWholeWords(const uchar *bytes, qsizetype &count, Draw draw)
{
    const int k = m_k;
    const quint32 mask = m_mask;
    quint64 acc = m_acc;
    int accBits = m_accBits;
    quint32 prev = m_prev;
    qint64 point = m_point;
    qint64 nextEvent = m_nextEvent;
    while (count >= 4) {
        // At most k - 1 bits wait in the accumulator, so 32 more always fit.
        acc = (acc << 32) | qFromBigEndian<quint32>(bytes);
        accBits += 32;
        bytes += 4;
        count -= 4;
        while (accBits >= k) {
            accBits -= k;
            const quint32 word = static_cast<quint32>(acc >> accBits) & mask;
            draw((word << k) | prev);
            if (point == nextEvent) {
                m_nextEvent = onEvent(point);
                nextEvent = m_nextEvent;
            }
            prev = word;
            ++point;
        }
    }
    m_acc = acc;
    m_accBits = accBits;
    m_prev = prev;
    m_point = point;
    return bytes;
}

void ScatterPlotter::startRegionDrawing()
{
    // From 4096 x 4096 (2 MiB) on, the picture outgrows the caches close to
    // the core and scattered writes start to wait on memory.
    quint64 *bitmap = m_picture.m_bits.data();
    const auto regions = static_cast<quint32>(m_geometry.pixels >> RegionBuckets::kRegionBits);
    if (splitDrawingPays())
        m_splitDrawer = std::make_unique<SplitDrawer>(bitmap, regions);
    else
        m_buckets = std::make_unique<RegionBuckets>(bitmap, 0, regions);
}

void ScatterPlotter::pushBytes(const uchar *bytes, qsizetype count)
{
    while (count > 0 && m_headBits < 2 * m_k) {
        pushBits(*bytes++, 8);
        --count;
    }
    // The head holds 2k bits, so the first word has been read and every
    // further word completes a point.
    if (!m_splitDrawer && !m_buckets && m_k >= 12 && count >= 4)
        startRegionDrawing();
    if (m_splitDrawer) {
        SplitDrawer &drawer = *m_splitDrawer;
        bytes = pushWholeWords(bytes, count, [&drawer](quint32 index) { drawer.stage(index); });
    } else if (m_buckets) {
        RegionBuckets &buckets = *m_buckets;
        bytes = pushWholeWords(bytes, count, [&buckets](quint32 index) { buckets.add(index); });
    } else {
        quint64 *bitmap = m_picture.m_bits.data();
        bytes =
            pushWholeWords(bytes, count, [bitmap](quint32 index) { bitmap[index >> 6] |= quint64(1) << (index & 63); });
    }
    while (count > 0) {
        pushBits(*bytes++, 8);
        --count;
    }
}

void ScatterPlotter::finishBits()
{
    Q_ASSERT(m_headBits == 2 * m_k);
    // The text continues with its own start: ceil(n / k) points in all, the
    // last one or two of them reading words across the end.
    const qint64 points = (m_n + m_k - 1) / m_k;
    m_acc = (m_acc << (2 * m_k)) | m_head;
    m_accBits += 2 * m_k;
    while (m_point < points) {
        m_accBits -= m_k;
        const quint32 word = static_cast<quint32>(m_acc >> m_accBits) & m_mask;
        plot((word << m_k) | m_prev);
        if (m_point == m_nextEvent)
            m_nextEvent = onEvent(m_point);
        m_prev = word;
        ++m_point;
    }
}

void ScatterPlotter::pushWideWord(quint32 value)
{
    if (m_point >= 0) {
        const auto side = static_cast<quint32>(m_geometry.side);
        if (m_prev < side && value < side)
            plot((value << m_k) | m_prev);
        if (m_point == m_nextEvent)
            m_nextEvent = onEvent(m_point);
    }
    m_prev = value;
    ++m_point;
}

ScatterResult ScatterPlotter::takeResult()
{
    if (m_splitDrawer)
        m_splitDrawer->drawAll();
    if (m_buckets)
        m_buckets->drawAll();
    ScatterResult r;
    r.done = true;
    r.geometry = m_geometry;
    r.black = m_picture.blackCount();
    r.white = m_geometry.pixels - r.black;
    r.measure = static_cast<double>(r.black) / static_cast<double>((r.white - m_geometry.surplus) + r.black) * 100.0;
    r.picture = std::move(m_picture);
    return r;
}

} // namespace tireon::criteria::detail
