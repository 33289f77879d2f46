#pragma once

// Runs a block codec over the chunks of one file job, on two threads where blocks are independent.

#include "files/blockcodec.h"

#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

namespace tireon::files {

// One extra thread for the life of a job, so that a chunk can be cut in two halves without starting a
// thread per chunk.
class HelperLane
{
public:
    HelperLane() = default;
    ~HelperLane();
    HelperLane(const HelperLane &) = delete;
    HelperLane &operator=(const HelperLane &) = delete;

    // Runs `beside` on the helper thread while `here` runs on the caller; returns when both have ended.
    void runPair(const std::function<void()> &beside, const std::function<void()> &here);

private:
    void loop();

    std::thread thread_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable finished_;
    const std::function<void()> *task_ = nullptr;
    bool stopping_ = false;
};

// The cipher state of one job: the codec, the chaining register and the helper thread.
class ChunkCipher
{
public:
    // `chainVector` is used only when `chaining` is set.
    ChunkCipher(const BlockCodec &codec, bool chaining, const ByteBlock &chainVector, bool twoThreads = true);

    // Both take whole blocks (count a multiple of 30) and continue the message of the previous calls.
    void encrypt(std::uint8_t *bytes, std::size_t count);
    void decrypt(std::uint8_t *bytes, std::size_t count);

    // The last ciphertext block so far (the vector before any block), when chaining is on.
    const ByteBlock &chainRegister() const { return register_; }

private:
    bool splits(std::size_t blocks) const;

    const BlockCodec &codec_;
    const bool chaining_;
    const bool twoThreads_;
    ByteBlock register_;
    HelperLane lane_;
};

} // namespace tireon::files
