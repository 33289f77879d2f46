#include "files/jobio.h"

#include <QFile>
#include <QFileDevice>
#include <QIODevice>

#include <algorithm>
#include <future>

#if defined(__linux__)
#include <fcntl.h>
#include <sys/stat.h>
#endif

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
                         const std::function<void(std::uint8_t *, std::size_t)> &transform, Transform kind)
{
    unwritten_ = left;
    writeback_ = -1;
#if defined(__linux__)
    // A regular output file: the kernel can start writing each chunk to the disk as soon as it is written.
    if (auto *file = qobject_cast<QFileDevice *>(&out); file && file->handle() >= 0) {
        struct stat status;
        if (::fstat(file->handle(), &status) == 0 && S_ISREG(status.st_mode))
            writeback_ = file->handle();
    }
#endif
    if (kind == Transform::OneThread && left > settings_.chunkBytes)
        return runOverlapped(in, out, left, transform);
    return runInTurn(in, out, left, transform);
}

JobStatus ChunkLoop::chunkWritten(QIODevice &out, qint64 count)
{
#if defined(__linux__)
    // The kernel starts writing the new bytes to the disk now, while the job goes on, so the flush at its
    // end (the output's commit) finds little left to wait for. Only a hint.
    if (writeback_ >= 0)
        ::sync_file_range(writeback_, out.pos() - count, count, SYNC_FILE_RANGE_WRITE);
#else
    (void)out;
#endif
    unwritten_ -= count;
    const int percent = static_cast<int>(100 - unwritten_ * 100 / totalBytes_);
    if (percent > lastPercent_) {
        lastPercent_ = percent;
        if (settings_.progress)
            settings_.progress(percent);
    }
    return settings_.abort && settings_.abort->load() ? JobStatus::Aborted : JobStatus::Done;
}

JobStatus ChunkLoop::runInTurn(QIODevice &in, QIODevice &out, qint64 left,
                               const std::function<void(std::uint8_t *, std::size_t)> &transform)
{
    std::vector<std::uint8_t> &buffer = buffers_[0];
    if (left > 0)
        buffer.resize(static_cast<std::size_t>(std::min(left, settings_.chunkBytes)));
    while (left > 0) {
        const qint64 n = std::min(left, settings_.chunkBytes);
        char *bytes = reinterpret_cast<char *>(buffer.data());
        if (!readExactly(in, bytes, n))
            return JobStatus::ReadError;
        transform(buffer.data(), static_cast<std::size_t>(n));
        if (!writeAll(out, bytes, n))
            return JobStatus::WriteError;
        left -= n;
        if (const JobStatus status = chunkWritten(out, n); status != JobStatus::Done)
            return status;
    }
    return JobStatus::Done;
}

// Two buffers: the transform works on one while the helper writes the other's chunk and reads the next
// chunk into it. The devices are only touched by one thread at a time: the helper's, between its start and
// get(), and this one's otherwise.
JobStatus ChunkLoop::runOverlapped(QIODevice &in, QIODevice &out, qint64 left,
                                   const std::function<void(std::uint8_t *, std::size_t)> &transform)
{
    for (std::vector<std::uint8_t> &buffer : buffers_)
        buffer.resize(static_cast<std::size_t>(settings_.chunkBytes));
    const auto bytes = [this](int index) { return reinterpret_cast<char *>(buffers_[index].data()); };

    int current = 0;
    qint64 n = std::min(left, settings_.chunkBytes); // the chunk in the current buffer
    if (!readExactly(in, bytes(current), n))
        return JobStatus::ReadError;
    left -= n;
    qint64 waiting = 0; // the transformed chunk in the other buffer, not yet written
    for (;;) {
        const qint64 next = std::min(left, settings_.chunkBytes);
        const int other = 1 - current;
        struct Io
        {
            bool wrote = true;
            bool read = true;
        };
        std::future<Io> io = std::async(std::launch::async, [&in, &out, &bytes, other, waiting, next] {
            Io done;
            if (waiting > 0)
                done.wrote = writeAll(out, bytes(other), waiting);
            if (done.wrote && next > 0)
                done.read = readExactly(in, bytes(other), next);
            return done;
        });
        transform(buffers_[current].data(), static_cast<std::size_t>(n));
        const Io done = io.get();
        if (waiting > 0) {
            if (!done.wrote)
                return JobStatus::WriteError;
            if (const JobStatus status = chunkWritten(out, waiting); status != JobStatus::Done)
                return status;
        }
        if (next == 0 || !done.read) {
            // The last chunk, or the one before a chunk that could not be read: written before the end.
            if (!writeAll(out, bytes(current), n))
                return JobStatus::WriteError;
            if (const JobStatus status = chunkWritten(out, n); status != JobStatus::Done)
                return status;
            return next == 0 ? JobStatus::Done : JobStatus::ReadError;
        }
        waiting = n;
        n = next;
        left -= next;
        current = other;
    }
}

} // namespace tireon::files::detail
