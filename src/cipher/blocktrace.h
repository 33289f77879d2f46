#pragma once

// One block's way through the rounds of a key: per round the block entering it, where its segments begin,
// the block after the substitution, the round key and the block after the key's addition. With chaining
// the register is added before the first round, as encryption adds it. The states come from the same
// compiled transform that encrypts, one round at a time, so the last state is the ciphertext bit for bit.

#include "cipher/block.h"
#include "cipher/compiledkey.h"
#include "cipher/keysnapshot.h"

#include <QString>
#include <QStringView>

#include <memory>
#include <vector>

namespace tireon::blocktrace {

struct RoundStep
{
    std::vector<int> segmentStarts;  // the block bit where each segment begins; the first is 0
    std::vector<int> segmentLengths; // as segmentStarts, adding up to 240
    Block input;
    Block substituted;
    Block key;
    Block output; // substituted + key modulo 2^240
};

struct Trace
{
    Block plaintext;
    bool chained = false;
    Block chain; // the register added before the first round; zero without chaining
    Block start; // plaintext (+ chain): the block entering the first round
    std::vector<RoundStep> rounds;
    const Block &ciphertext() const { return rounds.empty() ? start : rounds.back().output; }
};

class Tracer;
struct TracerResult
{
    std::shared_ptr<const Tracer> tracer; // null when the key was refused
    QString error;                        // the compiler's refusal
};

// Built once per key; immutable, so one tracer may trace on any number of threads at once.
class Tracer
{
public:
    static TracerResult create(const KeySnapshot &key, CompiledKey::Kernels kernels = CompiledKey::Kernels::Best);
    // Over a key compiled already (the window holds one): compiling takes milliseconds, a trace microseconds.
    // Precondition: `compiled` was compiled from `key`.
    static std::shared_ptr<const Tracer> over(std::shared_ptr<const CompiledKey> compiled, const KeySnapshot &key);

    int roundCount() const { return static_cast<int>(rounds_.size()); }
    const CompiledKey &compiled() const { return *compiled_; }

    // chain: the chaining register, or nullptr without chaining. Allocates only the trace it returns.
    Trace trace(const Block &plaintext, const Block *chain) const;

private:
    struct Layout
    {
        std::vector<int> starts, lengths;
        Block key;
    };
    Tracer() = default;
    std::shared_ptr<const CompiledKey> compiled_;
    std::vector<Layout> rounds_;
};

// How far two traces of the same key drift apart: differing bits of the blocks entering the first round,
// and per round after the substitution and after the round key.
struct Difference
{
    int start = 0;
    std::vector<int> substituted;
    std::vector<int> output;
};
Difference compare(const Trace &a, const Trace &b);

int differingBits(const Block &a, const Block &b);

// The block with the given block bits (0 the most significant) flipped; a bit flipped twice is kept.
Block withFlippedBits(const Block &block, const std::vector<int> &bits);

// The block a text starts: up to kTextCharacters characters (Unicode code points), 32 bits each from block
// bit 0 on, as the workbench turns text into bits; the bits after them are zero. False for a longer text.
constexpr int kTextCharacters = kBlockBits / 32;
bool fromText(const QString &text, Block &block);
// 240 digits 0 or 1; false for any other text.
bool fromDigits(QStringView digits, Block &block);

// 60 hexadecimal digits, the first holding block bits 0..3 (the number's most significant bits first).
QString toHex(const Block &block);
// 60 hexadecimal digits of either case; false for any other text.
bool fromHex(QStringView hex, Block &block);

} // namespace tireon::blocktrace
