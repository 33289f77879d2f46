#include "files/chunkcipher.h"
#include "files/filejob.h"
#include "files/jobio.h"
#include "files/joboutput.h"

#include <QFile>

#include <algorithm>

namespace tireon::files {

using detail::readExactly;
using detail::writeAll;

JobResult encryptStream(QIODevice &in, qint64 size, const QString &extension, QIODevice &out,
                        const JobSettings &settings)
{
    JobResult result;
    if (!settings.codec) {
        result.status = JobStatus::NoKey;
        return result;
    }
    ChunkCipher cipher(*settings.codec, settings.chaining, settings.chainVector, settings.threads);
    const auto finish = [&](JobStatus status) {
        result.status = status;
        result.chainRegister = cipher.chainRegister();
        return result;
    };

    if (settings.chaining && !writeAll(out, reinterpret_cast<const char *>(settings.chainVector.data()), kBlockBytes))
        return finish(JobStatus::WriteError);

    const QByteArray header = headerBytes(extension);
    const qint64 m = header.size();
    const FirstBlockLayout layout = firstBlockLayout(m + size);
    const qint64 r = layout.dataBytes;

    // The first r bytes of P ride in the normalization block.
    QByteArray firstData = header.left(static_cast<int>(std::min(r, m)));
    qint64 fileBytesUsed = 0;
    if (r > m) {
        fileBytesUsed = r - m;
        if (!readExactly(in, firstData, fileBytesUsed))
            return finish(JobStatus::ReadError);
    }
    ByteBlock first = detail::normalizationBlock(firstData, layout.fillerBits, settings.random);
    cipher.encrypt(first.data(), first.size());
    if (!writeAll(out, reinterpret_cast<const char *>(first.data()), kBlockBytes))
        return finish(JobStatus::WriteError);

    // A header longer than r continues in whole blocks, topped up with the file's first bytes.
    if (r < m) {
        QByteArray rest = header.mid(static_cast<int>(r));
        const qint64 topUp = (kBlockBytes - (m - r) % kBlockBytes) % kBlockBytes;
        if (!readExactly(in, rest, topUp))
            return finish(JobStatus::ReadError);
        fileBytesUsed = topUp;
        cipher.encrypt(reinterpret_cast<std::uint8_t *>(rest.data()), static_cast<std::size_t>(rest.size()));
        if (!writeAll(out, rest))
            return finish(JobStatus::WriteError);
    }

    detail::ChunkLoop loop(settings, size);
    // With chaining the blocks go one after another on this thread, and another core can do the input and
    // output meanwhile.
    const bool oneThread = settings.chaining && settings.chunkBytes >= detail::kMinOverlapChunkBytes;
    return finish(loop.run(
        in, out, size - fileBytesUsed,
        [&cipher](std::uint8_t *bytes, std::size_t count) { cipher.encrypt(bytes, count); },
        oneThread ? detail::Transform::OneThread : detail::Transform::Spread));
}

JobResult encryptFile(const QString &path, const JobSettings &settings)
{
    QFile input(path);
    if (const JobStatus opened = detail::openInput(input, settings); opened != JobStatus::Done)
        return {opened, {}, {}};
    // The job encrypts the size it sees now; a file that shrinks meanwhile fails as a short read.
    const qint64 size = input.size();

    const QString outputPath = settings.outputPath.isEmpty() ? encryptedPath(path) : settings.outputPath;
    JobOutput output(outputPath, settings.existing);
    if (const JobStatus opened = output.open(); opened != JobStatus::Done)
        return {opened, {}, outputPath};
    JobResult result = encryptStream(input, size, fileExtension(path), *output.device(), settings);
    input.close();
    result.status = output.settle(result.status);
    result.outputPath = outputPath;
    return result;
}

} // namespace tireon::files
