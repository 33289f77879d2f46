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

// Sends the whole percent done when it grows, and answers whether the job should stop.
class ChunkLoop
{
public:
    ChunkLoop(const JobSettings &settings, qint64 totalBytes);

    // Reads, transforms and writes `left` bytes in chunks. `transform` gets whole blocks.
    JobStatus run(QIODevice &in, QIODevice &out, qint64 left,
                  const std::function<void(std::uint8_t *, std::size_t)> &transform);

private:
    const JobSettings &settings_;
    const qint64 totalBytes_;
    int lastPercent_ = -1;
    std::vector<std::uint8_t> buffer_;
};

} // namespace tireon::files::detail
