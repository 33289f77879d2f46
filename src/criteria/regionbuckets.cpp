#include "criteria/regionbuckets.h"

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

constexpr int kWordsPerRegion = 1 << (RegionBuckets::kRegionBits - 6);

} // namespace

RegionBuckets::RegionBuckets(quint64 *bitmap, quint32 firstRegion, quint32 regionCount)
    : m_bitmap(bitmap + std::size_t(firstRegion) * kWordsPerRegion), m_firstRegion(firstRegion), m_fill(regionCount, 0)
{
    m_blocks.resize(std::size_t(regionCount) * kBlockSize);
}

void RegionBuckets::drawRegion(quint32 region)
{
    quint64 *words = m_bitmap + std::size_t(region) * kWordsPerRegion;
    // The region is read in order first, which the memory system streams far
    // faster than the scattered reads the points would make on their own.
    for (int line = 0; line < kWordsPerRegion; line += 8)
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

} // namespace tireon::criteria::detail
