#pragma once

// Pieces shared by the two jobs; internal to the folder.

#include "files/deviceio.h"
#include "files/filejob.h"

#include <QByteArray>

#include <vector>

class QFile;
class QIODevice;

namespace tireon::files::detail {

using tireon::readExactly;
using tireon::writeAll;

// What both file jobs check first: a key to work with, then the input open for reading (Done when both hold).
JobStatus openInput(QFile &input, const JobSettings &settings);

// The plaintext of a normalization block: the count byte, `fillerBits` random bits, then `data`, which
// holds exactly the (232 - fillerBits) / 8 bytes that fit.
ByteBlock normalizationBlock(const QByteArray &data, int fillerBits, const RandomSource &random);

// Whether a chunk's transform keeps one thread busy (chained encryption) or spreads over the cores.
enum class Transform
{
    Spread,
    OneThread,
};

// Below this a chunk's transform takes too little time to gain from input and output beside it.
constexpr qint64 kMinOverlapChunkBytes = 64 * 1024;

// Sends the whole percent done when it grows, and answers whether the job should stop.
class ChunkLoop
{
public:
    ChunkLoop(const JobSettings &settings, qint64 totalBytes);

    // Reads, transforms and writes `left` bytes in chunks. `transform` gets whole blocks. A transform on
    // one thread runs beside the writing of the chunk before and the reading of the chunk after it, on a
    // helper thread; the job still ends as the chunks one after another would have it end (a chunk's
    // write error before the next chunk's read error, the abort flag looked at after each chunk written).
    JobStatus run(QIODevice &in, QIODevice &out, qint64 left,
                  const std::function<void(std::uint8_t *, std::size_t)> &transform,
                  Transform kind = Transform::Spread);

private:
    JobStatus runInTurn(QIODevice &in, QIODevice &out, qint64 left,
                        const std::function<void(std::uint8_t *, std::size_t)> &transform);
    JobStatus runOverlapped(QIODevice &in, QIODevice &out, qint64 left,
                            const std::function<void(std::uint8_t *, std::size_t)> &transform);
    // After `count` more bytes written: the progress, then Aborted if the job should stop, else Done.
    JobStatus chunkWritten(QIODevice &out, qint64 count);

    const JobSettings &settings_;
    const qint64 totalBytes_;
    qint64 unwritten_ = 0; // of the bytes run() was given
    int writeback_ = -1;   // the output's descriptor where it is a regular file (Linux), else -1
    int lastPercent_ = -1;
    std::vector<std::uint8_t> buffers_[2];
};

} // namespace tireon::files::detail
