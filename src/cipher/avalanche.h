#pragma once

// How the block transform spreads a change: the avalanche matrix of a key, the mean spread after each
// round, and how strongly every bit of the temporary key reaches the output.
//
// The transform is the key's whole block transform on single blocks, without chaining. Bit i of a block is
// digit i of its 240-digit text (digit 0 is the most significant bit of the number, see block.h).

#include "cipher/block.h"
#include "cipher/keysnapshot.h"
#include "poly/randomsource.h"

#include <QByteArray>
#include <QJsonObject>
#include <QString>

#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <vector>

namespace tireon::avalanche {

struct Input
{
    // Segments and polynomials of every round; its round keys are ignored; they come from keyBits.
    KeySnapshot key;
    // The temporary key's bits (at least 240), from which the round keys are derived.
    std::vector<bool> keyBits;
    std::vector<Block> samples;
    // Key sensitivity uses the first keySamples samples (0 leaves it out).
    int keySamples = 0;
    // Worker threads; 0 for one per processor.
    int threads = 0;
    // Hears the share done in percent, rising, from any worker thread (never two at once).
    std::function<void(int)> progress;
    // Read between tasks of a few samples or one key bit: once true, the analysis stops and reports
    // itself cancelled. May be null.
    const std::atomic<bool> *cancel = nullptr;
};

struct Report
{
    int rounds = 0;
    int samples = 0;
    // flips[i][j]: the samples in which flipping input bit i flipped output bit j.
    std::vector<std::array<std::uint32_t, kBlockBits>> flips;
    // The mean number of output bits flipped by input bit i: row i of flips summed, over samples.
    std::array<double, kBlockBits> perInputBit{};
    // Over all samples and input bits; equal to the last entry of perRound.
    double meanFlipped = 0;
    // The largest |flips[i][j] / samples - 0.5|, first found at i = sacWorstInput, j = sacWorstOutput.
    double sacMaxDeviation = 0;
    int sacWorstInput = 0, sacWorstOutput = 0;
    // perRound[r]: the mean number of output bits flipped by one input bit after the first r + 1 rounds.
    std::vector<double> perRound;
    int keySamples = 0;
    // keyFlips[t]: the mean number of output bits flipped by flipping bit t of the temporary key.
    std::vector<double> keyFlips;

    int weakestInputBit() const; // the input bit with the smallest perInputBit (the first of equals)
    int weakestKeyBit() const;   // likewise for keyFlips; -1 when there are none
    double meanKeyFlips() const; // 0 when there are none
};

struct Result
{
    Report report;
    QString error;          // the key's refusal by the compiler; empty on success
    bool cancelled = false; // stopped through Input::cancel; the report is then empty
    bool ok() const { return error.isEmpty() && !cancelled; }
};

// Precondition: at least one sample, keySamples within 0..samples, keyBits not empty.
Result analyse(const Input &input);

// The report as `tireon-cli avalanche --json` prints it.
QJsonObject toJson(const Report &report);

// count blocks drawn from random: four draws each, the number's low word first, the top 16 bits cleared.
std::vector<Block> randomBlocks(int count, const RandomSource &random);

// Blocks given as text, one line of 240 digits 0 or 1 each, read as digitinput.h says (spaces and tabs
// skipped, a final line end optional). On a bad line, `error` names it by its number, counted from 1.
struct BlocksResult
{
    std::vector<Block> blocks;
    QString error;
    bool ok() const { return error.isEmpty(); }
};
BlocksResult blocksFromText(const QByteArray &text);

// Bit i of a block (digit i of its text).
// The matrix pictures' colour scale, as red, green and blue: blue below one half, white at one half, red
// above, in steps of 1/128 (finer than the eye tells apart, and the PNG of a noisy matrix gets a quarter
// smaller). Shares outside [0, 1] take the end colours.
std::array<std::uint8_t, 3> shareColour(double share);

inline bool blockBit(const Block &block, int i)
{
    const int p = kBlockBits - 1 - i;
    return (block.w[static_cast<std::size_t>(p >> 6)] >> (p & 63)) & 1;
}
inline void flipBlockBit(Block &block, int i)
{
    const int p = kBlockBits - 1 - i;
    block.w[static_cast<std::size_t>(p >> 6)] ^= std::uint64_t{1} << (p & 63);
}

} // namespace tireon::avalanche
