#include "files/chunkcipher.h"

#include <algorithm>

namespace tireon::files {

namespace {

constexpr auto blockBytes = static_cast<std::size_t>(kBlockBytes);

// Below this many blocks per half the hand-over to the helper costs more than it saves.
constexpr std::size_t kMinBlocksPerHalf = 64;

} // namespace

HelperLane::~HelperLane()
{
    if (!thread_.joinable())
        return;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_one();
    thread_.join();
}

void HelperLane::runPair(const std::function<void()> &beside, const std::function<void()> &here)
{
    if (!thread_.joinable())
        thread_ = std::thread([this] { loop(); });
    {
        std::lock_guard<std::mutex> lock(mutex_);
        task_ = &beside;
    }
    wake_.notify_one();
    here();
    std::unique_lock<std::mutex> lock(mutex_);
    finished_.wait(lock, [this] { return task_ == nullptr; });
}

void HelperLane::loop()
{
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return stopping_ || task_ != nullptr; });
        if (task_ == nullptr)
            return;
        const std::function<void()> *task = task_;
        lock.unlock();
        (*task)();
        lock.lock();
        task_ = nullptr;
        finished_.notify_one();
    }
}

ChunkCipher::ChunkCipher(const BlockCodec &codec, bool chaining, const ByteBlock &chainVector, bool twoThreads)
    : codec_(codec), chaining_(chaining), twoThreads_(twoThreads && std::thread::hardware_concurrency() > 1),
      register_(chaining ? chainVector : ByteBlock{})
{
}

bool ChunkCipher::splits(std::size_t blocks) const
{
    return twoThreads_ && blocks >= 2 * kMinBlocksPerHalf;
}

void ChunkCipher::encrypt(std::uint8_t *bytes, std::size_t count)
{
    const std::size_t blocks = count / blockBytes;
    if (blocks == 0)
        return;
    // Each block with chaining needs the ciphertext of the one before: strictly in order.
    if (chaining_) {
        codec_.encrypt(bytes, blocks, &register_);
        return;
    }
    if (!splits(blocks)) {
        codec_.encrypt(bytes, blocks, nullptr);
        return;
    }
    const std::size_t first = blocks / 2;
    std::uint8_t *second = bytes + first * blockBytes;
    lane_.runPair([&] { codec_.encrypt(bytes, first, nullptr); },
                  [&] { codec_.encrypt(second, blocks - first, nullptr); });
}

void ChunkCipher::decrypt(std::uint8_t *bytes, std::size_t count)
{
    const std::size_t blocks = count / blockBytes;
    if (blocks == 0)
        return;
    if (!chaining_) {
        if (!splits(blocks)) {
            codec_.decrypt(bytes, blocks, nullptr);
            return;
        }
        const std::size_t first = blocks / 2;
        std::uint8_t *second = bytes + first * blockBytes;
        lane_.runPair([&] { codec_.decrypt(bytes, first, nullptr); },
                      [&] { codec_.decrypt(second, blocks - first, nullptr); });
        return;
    }

    // Decryption overwrites the ciphertext, so the blocks the other half and the next chunk chain from
    // are copied out first.
    const ByteBlock before = register_;
    std::copy_n(bytes + (blocks - 1) * blockBytes, blockBytes, register_.begin());
    if (!splits(blocks)) {
        codec_.decrypt(bytes, blocks, &before);
        return;
    }
    const std::size_t first = blocks / 2;
    std::uint8_t *second = bytes + first * blockBytes;
    ByteBlock middle;
    std::copy_n(second - blockBytes, blockBytes, middle.begin());
    lane_.runPair([&] { codec_.decrypt(bytes, first, &before); },
                  [&] { codec_.decrypt(second, blocks - first, &middle); });
}

} // namespace tireon::files
