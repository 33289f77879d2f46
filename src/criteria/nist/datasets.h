#pragma once

// The nine data sets built for the randomness testing of the AES candidates, made with one key's block
// transform and cut into streams for the battery (battery.h).
//
// They are carried over to 240-bit blocks and to this cipher's key, whose configuration (rounds,
// segments, polynomials) stays fixed while the temporary key may vary: a varying temporary key has
// exactly 240 bits per round, round r taking bits 240 r .. 240 r + 239, so every key bit reaches one
// round key. Blocks and keys are written most significant bit first; a stream is the concatenation of
// its blocks cut after `length` bits, and every data set gives as long a stream as asked for.
//
//   key-avalanche           plaintext zero; per random temporary key K, for each key bit i the block
//                           E_K(0) xor E_{K xor e_i}(0): 240 R blocks per key, keys drawn until the stream
//                           is full
//   plaintext-avalanche     the key file's own temporary key; per random plaintext P, for each of the 240
//                           bits i the block E(P) xor E(P xor e_i)
//   correlation             a random temporary key per stream; per random plaintext P the block P xor E(P)
//   cbc                     a random temporary key per stream; the zero plaintext with the cipher's own
//                           chaining (addition modulo 2^240) from a zero register: C_j = E(C_{j-1} + 0)
//   random                  a random temporary key per stream; the encryptions of random plaintexts
//   low-density-plaintext   a random temporary key per stream; the plaintexts of weight 0, 1, 2, ... in
//                           lexicographic order of their bit positions (1 + 240 + 28680 blocks up to
//                           weight 2)
//   low-density-key         a random plaintext per stream; the temporary keys of weight 0, 1, 2, ... in
//                           the same order over their 240 R bits
//   high-density-plaintext  as low-density-plaintext with every plaintext complemented
//   high-density-key        as low-density-key with every temporary key complemented
//
// Random draws take one 64-bit value per word of a block, w[0] first (the top word keeps its low 48 bits);
// a random temporary key is its round keys' blocks, round 0 first. A stream draws what it needs in the
// order it writes its blocks, a data set's key or plaintext of the whole stream first. With a seed, stream i
// draws from seededRandom(streamSeed(seed, i)), so a stream is the same whatever order the battery asks for
// it in.

#include "cipher/block.h"
#include "cipher/keysnapshot.h"
#include "criteria/nist/battery.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace tireon {
class CompiledKey;
}

namespace nist {

enum class DataSet
{
    KeyAvalanche,
    PlaintextAvalanche,
    Correlation,
    Cbc,
    Random,
    LowDensityPlaintext,
    LowDensityKey,
    HighDensityPlaintext,
    HighDensityKey,
};
constexpr int kDataSetCount = 9;

const char *dataSetName(DataSet set); // "key-avalanche", ...
std::optional<DataSet> dataSetFromName(const std::string &name);

std::uint64_t streamSeed(std::uint64_t seed, std::size_t index);

// A test's cell in the table of all data sets: the share of streams passing, averaged over its sub-tests
// (none when no stream applied), and failed when more than one sub-test in twenty failed its range or its
// uniformity (any, for a test with fewer than twenty). With 100 streams a sub-test of a good generator
// misses its range about once in fifty (96 of 100 passing already lies below it), so among the 148
// templates two or three failures are usual.
struct DataSetCell
{
    std::optional<double> proportion;
    bool failed = false;
};
DataSetCell dataSetCell(const TestResult &test);

class DataSetStreams
{
public:
    // Compiles the key's configuration once; refuses a key the block transform refuses (the message in
    // `error`). seed: none for the system's secure generator.
    static std::unique_ptr<DataSetStreams> create(DataSet set, const tireon::KeySnapshot &key, std::size_t length,
                                                  std::optional<std::uint64_t> seed, std::string &error);
    ~DataSetStreams();

    DataSet dataSet() const { return set_; }
    std::size_t length() const { return length_; }
    int rounds() const;

    // Stream `index`: `length` bits packed as StreamBits.
    void stream(std::size_t index, StreamBits &out) const;
    // For the battery, which asks for one stream at a time: asked for stream i of `streams` when it does
    // not hold it yet, it makes stream i + 1 on a second thread at the same time and keeps it for the next
    // call, so slow data sets (a new key every block, chaining) use both cores.
    StreamProvider provider(std::size_t streams) const;

private:
    DataSetStreams() = default;

    DataSet set_ = DataSet::Random;
    std::size_t length_ = 0;
    std::optional<std::uint64_t> seed_;
    tireon::KeySnapshot snapshot_;                        // the configuration, recompiled with other keys
    std::shared_ptr<const tireon::CompiledKey> compiled_; // with the key file's own round keys
};

} // namespace nist
