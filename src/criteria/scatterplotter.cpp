#include "criteria/scatterplotter.h"

#include <QtEndian>

#include <algorithm>
#include <numeric>

namespace tireon::criteria::detail {

namespace {

inline void prefetchForWrite(const void *address)
{
#if defined(__GNUC__)
    __builtin_prefetch(address, 1, 3);
#else
    Q_UNUSED(address);
#endif
}

} // namespace

RegionBuckets::RegionBuckets(ScatterPicture::Bitmap &bitmap)
    : m_bitmap(bitmap.data()), m_fill(bitmap.size() * 64 >> kRegionBits, 0)
{
    m_blocks.resize(m_fill.size() * kBlockSize);
}

void RegionBuckets::drawRegion(quint32 region)
{
    quint64 *words = m_bitmap + (std::size_t(region) << (kRegionBits - 6));
    // The region is read in order first, which the memory system streams far
    // faster than the scattered reads the points would make on their own.
    for (int line = 0; line < (1 << (kRegionBits - 6)); line += 8)
        prefetchForWrite(words + line);
    const quint16 *block = m_blocks.data() + std::size_t(region) * kBlockSize;
    const quint32 fill = m_fill[region];
    for (quint32 i = 0; i < fill; ++i)
        words[block[i] >> 6] |= quint64(1) << (block[i] & 63);
    m_fill[region] = 0;
}

void RegionBuckets::drawAll()
{
    for (quint32 region = 0; region < m_fill.size(); ++region)
        if (m_fill[region])
            drawRegion(region);
}

ScatterPlotter::ScatterPlotter(qint64 n, const ScatterGeometry &geometry, const ProgressHooks *progress)
    : m_n(n), m_geometry(geometry), m_k(geometry.k), m_mask((quint32(1) << geometry.k) - 1),
      m_picture(geometry.k), m_progress(progress), m_lastStraightPoint(n / geometry.k - 2)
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

void ScatterPlotter::drainWords()
{
    // Locals keep the loop state in registers: the picture's stores could
    // otherwise alias the members.
    quint64 *bitmap = m_picture.m_bits.data();
    const int k = m_k;
    const quint64 acc = m_acc;
    int accBits = m_accBits;
    quint32 prev = m_prev;
    qint64 point = m_point;
    while (accBits >= k) {
        accBits -= k;
        const quint32 word = static_cast<quint32>(acc >> accBits) & m_mask;
        if (point >= 0) {
            const quint32 index = (word << k) | prev;
            bitmap[index >> 6] |= quint64(1) << (index & 63);
            if (point == m_nextEvent)
                m_nextEvent = onEvent(point);
        }
        prev = word;
        ++point;
    }
    m_accBits = accBits;
    m_prev = prev;
    m_point = point;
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
template <class Draw>
const uchar *ScatterPlotter::pushWholeWords(const uchar *bytes, qsizetype &count, Draw draw)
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

void ScatterPlotter::pushBytes(const uchar *bytes, qsizetype count)
{
    while (count > 0 && m_headBits < 2 * m_k) {
        pushBits(*bytes++, 8);
        --count;
    }
    // The head holds 2k bits, so the first word has been read and every
    // further word completes a point.
    // From 4096 x 4096 (2 MiB) on, the picture outgrows the caches close to
    // the core and scattered writes start to wait on memory.
    if (!m_buckets && m_k >= 12 && count >= 4)
        m_buckets = std::make_unique<RegionBuckets>(m_picture.m_bits);
    if (m_buckets) {
        RegionBuckets &buckets = *m_buckets;
        bytes = pushWholeWords(bytes, count, [&buckets](quint32 index) { buckets.add(index); });
    } else {
        quint64 *bitmap = m_picture.m_bits.data();
        bytes = pushWholeWords(bytes, count,
                               [bitmap](quint32 index) { bitmap[index >> 6] |= quint64(1) << (index & 63); });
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
    quint64 *bitmap = m_picture.m_bits.data();
    while (m_point < points) {
        m_accBits -= m_k;
        const quint32 word = static_cast<quint32>(m_acc >> m_accBits) & m_mask;
        const quint32 index = (word << m_k) | m_prev;
        bitmap[index >> 6] |= quint64(1) << (index & 63);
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
            m_picture.setBlack(m_prev, value);
        if (m_point == m_nextEvent)
            m_nextEvent = onEvent(m_point);
    }
    m_prev = value;
    ++m_point;
}

ScatterResult ScatterPlotter::takeResult()
{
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
