#pragma once

#include "criteria/balance.h"
#include "criteria/progresshooks.h"
#include "criteria/scatter.h"

#include <QMetaType>
#include <QString>

#include <atomic>
#include <functional>
#include <memory>

class QIODevice;

namespace tireon::criteria {

namespace detail {
class ScatterPlotter;
}

// Both criteria on raw bytes, fed in order, each byte most significant bit
// first: the figures equal those of judgeBalance / judgeScatter on the text of
// "0" and "1" that the same bits would make. Memory is criterion 2's picture
// (at most 128 MiB) and nothing that grows with the input.
class PackedJudge
{
public:
    // The total length must be known up front: it decides the picture's k.
    // `scatterProgress` is passed to criterion 2 as judgeScatter would use it.
    explicit PackedJudge(qint64 byteCount, const ProgressHooks *scatterProgress = nullptr);
    ~PackedJudge();
    PackedJudge(const PackedJudge &) = delete;
    PackedJudge &operator=(const PackedJudge &) = delete;

    // Precondition: no more than byteCount bytes in all.
    void feed(const char *bytes, qint64 count);
    qint64 bytesFed() const { return m_fed; }

    // Both precondition that all byteCount bytes were fed; finishScatter once.
    BalanceResult balance() const;
    ScatterResult finishScatter();

private:
    qint64 m_byteCount;
    qint64 m_fed = 0;
    qint64 m_ones = 0;
    std::unique_ptr<detail::ScatterPlotter> m_plotter; // null: criterion 2 is not done
};

enum class StreamStatus
{
    Completed,
    ReadError,
    Aborted,
};

struct StreamOptions
{
    // Polled after each chunk; when set the run stops with Aborted.
    const std::atomic<bool> *abortRequested = nullptr;
    // After each chunk, 100 - left * 100 / size, only when it has grown.
    std::function<void(int percent)> percentChanged;
    // When above 0, the returned picture is scaled down to this side (see
    // ScatterPicture::downscaled); the counts stay those of the full picture.
    int maxPictureSide = 0;
};

// Bytes read per chunk.
constexpr qint64 kStreamChunkBytes = 100080;

struct StreamVerdict
{
    StreamStatus status = StreamStatus::Completed;
    // Set only when status is Completed.
    BalanceResult balance;
    ScatterResult scatter;
};

// Judges the bytes from the device's position to its end. The device must be
// open for reading and not sequential (its size decides k); otherwise, or
// when a read falls short, the status is ReadError.
StreamVerdict judgeDevice(QIODevice &device, const StreamOptions &options = {});
// Opens the file read-only and judges it; a file that cannot be opened is a ReadError.
StreamVerdict judgeFile(const QString &path, const StreamOptions &options = {});

// "Ошибка чтения!", "Прервано!", or an empty text for Completed.
QString streamStatusText(StreamStatus status);

} // namespace tireon::criteria

Q_DECLARE_METATYPE(tireon::criteria::StreamVerdict)
