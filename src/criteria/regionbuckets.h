#pragma once

#include "criteria/largeblockallocator.h"

#include <QtGlobal>

#include <vector>

namespace tireon::criteria::detail {

// Gathers the points of a large picture by 8 KiB region (2^16 pixels) and
// draws a region's points when its block is full: a region then comes from
// memory once per block rather than once per point, which on a 128 MiB
// picture is most of the run time. One instance draws only into its own
// regions, so two threads may each own a range of the same picture.
class RegionBuckets
{
public:
    static constexpr int kRegionBits = 16;

    // Regions [firstRegion, firstRegion + regionCount) of the bitmap.
    RegionBuckets(quint64 *bitmap, quint32 firstRegion, quint32 regionCount);

    // Precondition: the index lies in one of this instance's regions.
    void add(quint32 index)
    {
        const quint32 region = (index >> kRegionBits) - m_firstRegion;
        quint32 &fill = m_fill[region];
        m_blocks[std::size_t(region) * kBlockSize + fill] = static_cast<quint16>(index);
        if (++fill == kBlockSize)
            drawRegion(region);
    }
    void addAll(const quint32 *indices, std::size_t count)
    {
        for (std::size_t i = 0; i < count; ++i)
            add(indices[i]);
    }
    void drawAll();

private:
    static constexpr quint32 kBlockSize = 1024;

    void drawRegion(quint32 region);

    quint64 *m_bitmap; // the first word of the first region
    quint32 m_firstRegion;
    std::vector<quint16, LargeBlockAllocator<quint16>> m_blocks;
    std::vector<quint32> m_fill;
};

} // namespace tireon::criteria::detail
