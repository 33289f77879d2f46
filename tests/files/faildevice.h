#pragma once

#include <QByteArray>
#include <QIODevice>

#include <algorithm>
#include <limits>

// A device that serves `source` for reading and collects what is written, until a byte limit: reads past
// `readLimit` fail (or end early, to play a file that shrank), writes past `writeLimit` fail after
// taking what still fits, as a full disk does.
class FailDevice : public QIODevice
{
public:
    enum class ReadEnd
    {
        Error,
        EndOfFile
    };

    explicit FailDevice(QByteArray source = {}) : source_(std::move(source)) { open(QIODevice::ReadWrite); }

    void failReadsAfter(qint64 bytes, ReadEnd how = ReadEnd::Error)
    {
        readLimit_ = bytes;
        readEnd_ = how;
    }
    void failWritesAfter(qint64 bytes) { writeLimit_ = bytes; }

    const QByteArray &written() const { return written_; }
    bool isSequential() const override { return true; }

protected:
    qint64 readData(char *data, qint64 maxSize) override
    {
        const qint64 available = std::min<qint64>(source_.size(), readLimit_) - readPos_;
        if (available <= 0)
            return readPos_ >= readLimit_ && readEnd_ == ReadEnd::Error ? -1 : 0;
        const qint64 n = std::min(maxSize, available);
        std::copy_n(source_.constData() + readPos_, n, data);
        readPos_ += n;
        return n;
    }

    qint64 writeData(const char *data, qint64 size) override
    {
        const qint64 room = writeLimit_ - written_.size();
        if (room <= 0)
            return -1;
        const qint64 n = std::min(size, room);
        written_.append(data, static_cast<int>(n));
        return n;
    }

private:
    QByteArray source_;
    QByteArray written_;
    qint64 readPos_ = 0;
    qint64 readLimit_ = std::numeric_limits<qint64>::max();
    qint64 writeLimit_ = std::numeric_limits<qint64>::max();
    ReadEnd readEnd_ = ReadEnd::Error;
};
