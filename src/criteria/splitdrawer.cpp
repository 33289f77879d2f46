#include "criteria/splitdrawer.h"

namespace tireon::criteria::detail {

namespace {

// The feeding thread also cuts the words and stages every point, so it
// draws the smaller share of the regions.
quint32 helperFirstRegion(quint32 regionCount)
{
    return regionCount * 3 / 8;
}

} // namespace

SplitDrawer::SplitDrawer(quint64 *bitmap, quint32 regionCount)
    : m_helperFirstIndex(helperFirstRegion(regionCount) << RegionBuckets::kRegionBits),
      m_ownBuckets(bitmap, 0, helperFirstRegion(regionCount)),
      m_helperBuckets(bitmap, helperFirstRegion(regionCount), regionCount - helperFirstRegion(regionCount)),
      m_own(kBatch), m_helper(kBatch), m_mail(kBatch), m_thread([this] { helperLoop(); })
{
}

SplitDrawer::~SplitDrawer()
{
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        m_stop = true;
    }
    m_changed.notify_all();
    m_thread.join();
}

void SplitDrawer::handOver()
{
    if (m_helperCount > 0) {
        std::unique_lock<std::mutex> lock(m_mutex);
        m_changed.wait(lock, [this] { return !m_mailFull; });
        m_mail.swap(m_helper);
        m_mailCount = m_helperCount;
        m_mailFull = true;
        lock.unlock();
        m_changed.notify_all();
        m_helperCount = 0;
    }
    m_ownBuckets.addAll(m_own.data(), m_ownCount);
    m_ownCount = 0;
}

void SplitDrawer::waitForHelper()
{
    std::unique_lock<std::mutex> lock(m_mutex);
    m_changed.wait(lock, [this] { return !m_mailFull; });
}

void SplitDrawer::drawAll()
{
    handOver();
    waitForHelper();
    // The helper is idle and its last batch is visible here through the
    // mutex, so its partly filled blocks can be drawn from this thread.
    m_helperBuckets.drawAll();
    m_ownBuckets.drawAll();
}

void SplitDrawer::helperLoop()
{
    for (;;) {
        std::unique_lock<std::mutex> lock(m_mutex);
        m_changed.wait(lock, [this] { return m_mailFull || m_stop; });
        if (!m_mailFull)
            return;
        lock.unlock();
        m_helperBuckets.addAll(m_mail.data(), m_mailCount);
        lock.lock();
        m_mailFull = false;
        lock.unlock();
        m_changed.notify_all();
    }
}

bool splitDrawingPays()
{
    return std::thread::hardware_concurrency() >= 2;
}

} // namespace tireon::criteria::detail
