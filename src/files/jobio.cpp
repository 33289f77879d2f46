#include "files/jobio.h"

#include <QFile>
#include <QIODevice>

#include <algorithm>

namespace tireon::files::detail {

JobStatus openInput(QFile &input, const JobSettings &settings)
{
    if (!settings.codec)
        return JobStatus::NoKey;
    return input.open(QIODevice::ReadOnly | QIODevice::Unbuffered) ? JobStatus::Done : JobStatus::ReadError;
}

ByteBlock normalizationBlock(const QByteArray &data, int fillerBits, const RandomSource &random)
{
    std::array<bool, kBlockBits> payload{};
    for (int i = 0; i < 8 * data.size(); ++i)
        payload[static_cast<std::size_t>(i)] = (static_cast<quint8>(data[i / 8]) >> (7 - i % 8)) & 1u;
    BlockBits plain;
    SetNormirMas2(plain.data(), kBlockBits, payload.data(), static_cast<unsigned char>(fillerBits),
                  random ? random : systemRandom());
    ByteBlock bytes;
    blockToBytes(blockFromBits(plain), bytes.data());
    return bytes;
}

ChunkLoop::ChunkLoop(const JobSettings &settings, qint64 totalBytes) : settings_(settings), totalBytes_(totalBytes) {}

JobStatus ChunkLoop::run(QIODevice &in, QIODevice &out, qint64 left,
                         const std::function<void(std::uint8_t *, std::size_t)> &transform)
{
    if (left > 0)
        buffer_.resize(static_cast<std::size_t>(std::min(left, settings_.chunkBytes)));
    while (left > 0) {
        const qint64 n = std::min(left, settings_.chunkBytes);
        char *bytes = reinterpret_cast<char *>(buffer_.data());
        if (!readExactly(in, bytes, n))
            return JobStatus::ReadError;
        transform(buffer_.data(), static_cast<std::size_t>(n));
        if (!writeAll(out, bytes, n))
            return JobStatus::WriteError;
        left -= n;

        const int percent = static_cast<int>(100 - left * 100 / totalBytes_);
        if (percent > lastPercent_) {
            lastPercent_ = percent;
            if (settings_.progress)
                settings_.progress(percent);
        }
        if (settings_.abort && settings_.abort->load())
            return JobStatus::Aborted;
    }
    return JobStatus::Done;
}

} // namespace tireon::files::detail
