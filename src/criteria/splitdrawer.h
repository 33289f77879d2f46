#pragma once

#include "criteria/regionbuckets.h"

#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

namespace tireon::criteria::detail {

// Draws the points of a large picture on two threads. The feeding thread
// stages each point index for itself or, by region, for a helper thread, and
// each of the two draws only into its own regions: no pixel word is ever
// written by both, and the picture is the same whoever draws which point.
class SplitDrawer
{
public:
    // A picture of regionCount regions of RegionBuckets::kRegionBits pixels.
    SplitDrawer(quint64 *bitmap, quint32 regionCount);
    // Lets the helper finish what it holds, then stops it.
    ~SplitDrawer();
    SplitDrawer(const SplitDrawer &) = delete;
    SplitDrawer &operator=(const SplitDrawer &) = delete;

    void stage(quint32 index)
    {
        // Written to both batches, kept by one: no branch on random data.
        const std::size_t toHelper = index >= m_helperFirstIndex;
        m_own[m_ownCount] = index;
        m_helper[m_helperCount] = index;
        m_ownCount += toHelper ^ 1u;
        m_helperCount += toHelper;
        if (m_ownCount == kBatch || m_helperCount == kBatch)
            handOver();
    }

    // Draws every point staged so far; the helper is idle afterwards.
    void drawAll();

private:
    static constexpr std::size_t kBatch = std::size_t(1) << 16;

    void handOver();
    void waitForHelper();
    void helperLoop();

    quint32 m_helperFirstIndex;
    RegionBuckets m_ownBuckets;
    RegionBuckets m_helperBuckets;
    std::vector<quint32> m_own;
    std::vector<quint32> m_helper;
    std::size_t m_ownCount = 0;
    std::size_t m_helperCount = 0;

    // The batch on its way to the helper; guarded by m_mutex.
    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::vector<quint32> m_mail;
    std::size_t m_mailCount = 0;
    bool m_mailFull = false;
    bool m_stop = false;

    std::thread m_thread; // started last, once everything above exists
};

// Whether a second thread is worth starting on this machine.
bool splitDrawingPays();

} // namespace tireon::criteria::detail
