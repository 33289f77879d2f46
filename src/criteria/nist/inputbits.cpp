#include "criteria/nist/inputbits.h"

#include "cipher/digitinput.h"

#include <QByteArray>
#include <QFile>

#include <vector>

namespace nist {

namespace {

constexpr qint64 kReadChunk = 1 << 20;

// Why a read stopped short; the caller names the file in front of it.
std::string readError(const QFile &file)
{
    return file.error() == QFileDevice::NoError ? std::string("the file ended early")
                                                : file.errorString().toStdString();
}

class FileBits : public InputBits
{
public:
    explicit FileBits(std::unique_ptr<QFile> file) : file_(std::move(file)) {}
    std::size_t bitCount() const override { return static_cast<std::size_t>(file_->size()) * 8; }
    bool read(std::size_t first, std::size_t n, StreamBits &out, std::string &error) override
    {
        const std::size_t bytes = (first % 8 + n + 7) / 8;
        buffer_.resize(static_cast<int>(bytes));
        if (!file_->seek(static_cast<qint64>(first / 8)) ||
            file_->read(buffer_.data(), static_cast<qint64>(bytes)) != static_cast<qint64>(bytes)) {
            error = readError(*file_);
            return false;
        }
        packBits(reinterpret_cast<const unsigned char *>(buffer_.constData()), static_cast<int>(first % 8), n, out);
        return true;
    }

private:
    std::unique_ptr<QFile> file_;
    QByteArray buffer_;
};

// Reads a stream from the offset of its first digit, noted by one pass at the start; so `first` must be a
// multiple of the stream length given then.
class DigitFileBits : public InputBits
{
public:
    explicit DigitFileBits(std::unique_ptr<QFile> file) : file_(std::move(file)) {}
    bool open(std::size_t length, QString &error)
    {
        length_ = length;
        qint64 offset = 0;
        while (true) {
            const QByteArray chunk = file_->read(kReadChunk);
            if (chunk.isEmpty())
                break;
            for (int i = 0; i < chunk.size(); ++i) {
                if (!tireon::isBitDigit(chunk[i]))
                    continue;
                if (bits_ % length_ == 0)
                    starts_.push_back(offset + i);
                ++bits_;
            }
            offset += chunk.size();
        }
        if (file_->error() != QFileDevice::NoError) {
            error = file_->errorString();
            return false;
        }
        return true;
    }
    std::size_t bitCount() const override { return bits_; }
    bool read(std::size_t first, std::size_t n, StreamBits &out, std::string &error) override
    {
        out.assign((n + 63) / 64, 0);
        if (!file_->seek(starts_[first / length_])) {
            error = readError(*file_);
            return false;
        }
        std::size_t done = 0;
        while (done < n) {
            const QByteArray chunk = file_->read(kReadChunk);
            if (chunk.isEmpty()) {
                error = readError(*file_);
                return false;
            }
            for (int i = 0; i < chunk.size() && done < n; ++i) {
                if (!tireon::isBitDigit(chunk[i]))
                    continue;
                if (chunk[i] == '1')
                    out[done / 64] |= std::uint64_t{1} << (63 - done % 64);
                ++done;
            }
        }
        return true;
    }

private:
    std::unique_ptr<QFile> file_;
    std::size_t length_ = 1;
    std::size_t bits_ = 0;
    std::vector<qint64> starts_;
};

} // namespace

StreamProvider InputBits::provider(std::size_t length)
{
    return [this, length](std::size_t index, StreamBits &out, std::string &message) {
        return read(index * length, length, out, message);
    };
}

std::unique_ptr<InputBits> binaryInput(std::unique_ptr<QFile> file)
{
    return std::make_unique<FileBits>(std::move(file));
}

std::unique_ptr<InputBits> digitInput(std::unique_ptr<QFile> file, std::size_t length, QString &error)
{
    auto digits = std::make_unique<DigitFileBits>(std::move(file));
    if (!digits->open(length, error))
        return nullptr;
    return digits;
}

void packBits(const unsigned char *bytes, int shift, std::size_t n, StreamBits &out)
{
    out.assign((n + 63) / 64, 0);
    const std::size_t byteCount = (n + 7) / 8;
    for (std::size_t j = 0; j < byteCount; ++j) {
        unsigned value = static_cast<unsigned>(bytes[j]) << shift;
        if (shift > 0 && (j * 8 + 8 - static_cast<std::size_t>(shift)) < n)
            value |= static_cast<unsigned>(bytes[j + 1]) >> (8 - shift);
        out[j / 8] |= static_cast<std::uint64_t>(value & 0xffu) << (56 - 8 * (j % 8));
    }
    if (n % 64 != 0)
        out.back() &= ~std::uint64_t{0} << (64 - n % 64);
}

} // namespace nist
