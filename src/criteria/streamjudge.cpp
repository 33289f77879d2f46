#include "criteria/streamjudge.h"

#include "criteria/bitcount.h"
#include "criteria/scatterplotter.h"
#include "files/deviceio.h"

#include <QFile>
#include <QIODevice>

#include <algorithm>
#include <vector>

namespace tireon::criteria {

PackedJudge::PackedJudge(qint64 byteCount, const ProgressHooks *scatterProgress) : m_byteCount(byteCount)
{
    const qint64 n = byteCount * 8;
    if (const auto geometry = scatterGeometry(n))
        m_plotter = std::make_unique<detail::ScatterPlotter>(n, *geometry, scatterProgress);
}

PackedJudge::~PackedJudge() = default;

void PackedJudge::feed(const char *bytes, qint64 count)
{
    Q_ASSERT(m_fed + count <= m_byteCount);
    m_fed += count;
    m_ones += detail::countSetBits(bytes, count);
    if (m_plotter)
        m_plotter->pushBytes(reinterpret_cast<const uchar *>(bytes), count);
}

BalanceResult PackedJudge::balance() const
{
    Q_ASSERT(m_fed == m_byteCount);
    return balanceFromCounts(m_byteCount * 8, m_ones);
}

ScatterResult PackedJudge::finishScatter()
{
    Q_ASSERT(m_fed == m_byteCount);
    if (!m_plotter)
        return {};
    m_plotter->finishBits();
    ScatterResult result = m_plotter->takeResult();
    m_plotter.reset();
    return result;
}

StreamVerdict judgeDevice(QIODevice &device, const StreamOptions &options)
{
    StreamVerdict verdict;
    if (!device.isReadable() || device.isSequential()) {
        verdict.status = StreamStatus::ReadError;
        return verdict;
    }
    const qint64 size = device.size() - device.pos();
    PackedJudge judge(size);
    std::vector<char> chunk(static_cast<std::size_t>(std::min(size, kStreamChunkBytes)));
    int lastPercent = -1;
    qint64 left = size;
    while (left > 0) {
        const qint64 count = std::min(left, kStreamChunkBytes);
        if (!readExactly(device, chunk.data(), count)) {
            verdict.status = StreamStatus::ReadError;
            return verdict;
        }
        judge.feed(chunk.data(), count);
        left -= count;
        const auto percent = static_cast<int>(100 - left * 100 / size);
        if (percent > lastPercent) {
            lastPercent = percent;
            if (options.percentChanged)
                options.percentChanged(percent);
        }
        if (options.abortRequested && options.abortRequested->load()) {
            verdict.status = StreamStatus::Aborted;
            return verdict;
        }
    }
    verdict.balance = judge.balance();
    verdict.scatter = judge.finishScatter();
    if (options.maxPictureSide > 0 && verdict.scatter.done)
        verdict.scatter.picture = verdict.scatter.picture.downscaled(options.maxPictureSide);
    return verdict;
}

StreamVerdict judgeFile(const QString &path, const StreamOptions &options)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        StreamVerdict verdict;
        verdict.status = StreamStatus::ReadError;
        return verdict;
    }
    return judgeDevice(file, options);
}

} // namespace tireon::criteria
