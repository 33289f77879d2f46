// The transform of CompiledKey on runs of blocks: independent blocks go through the rounds in batches,
// every segment of a round inverted for the whole batch at once. Nothing here allocates: a batch's
// working space lives on the caller's stack.

#include "cipher/blockfields.h"
#include "cipher/compiledkey.h"

#include <algorithm>
#include <cstring>
#include <type_traits>

namespace tireon {

using blockfields::extractField;
using blockfields::extractWide;
using blockfields::insertField;
using blockfields::insertWide;
using Word = std::uint64_t;

namespace {

constexpr std::size_t kValueRoom =
    (CompiledKey::kBatchBlocks + batchinverse::kMaxChains - 1) / batchinverse::kMaxChains * batchinverse::kMaxChains;

// A long segment's place in the block worked out once for a whole batch, so that reading and writing it
// in each block is a fixed run of shifts and masks without a branch (extractWide and insertWide decide
// every word anew).
struct WideField
{
    int words;         // of the value
    int word;          // the block word holding the segment's lowest bit
    int bit;           // that bit's place in the word
    Word valueMask[4]; // the value's bits in each of its words
    Word blockMask[4]; // the segment's bits in each block word

    WideField(int shift, int length, int valueWords) : words(valueWords), word(shift >> 6), bit(shift & 63)
    {
        Block ones{};
        for (int k = 0; k < 4; ++k) {
            const int below = length - 64 * k;
            valueMask[k] = below >= 64 ? ~Word{0} : below > 0 ? (Word{1} << below) - 1 : 0;
        }
        insertWide(ones, shift, length, valueMask);
        for (int k = 0; k < 4; ++k)
            blockMask[k] = ones.w[k];
    }

    // The segment's value in every block of a batch, `words` words each, and back. Every value word k
    // takes block words word + k and word + k + 1, the second only while that is still in the block
    // (Spills: word + words < 4), so nothing is copied aside and no word is tested per block.
    template <int Words, bool Spills> void readAll(const Block *blocks, std::size_t n, Word *values) const
    {
        for (std::size_t b = 0; b < n; ++b, values += Words) {
            const Word *w = blocks[b].w.data() + word;
            for (int k = 0; k < Words; ++k) {
                const Word above = k + 1 < Words || Spills ? w[k + 1] : 0;
                values[k] = ((w[k] >> bit) | ((above << 1) << (63 - bit))) & valueMask[k];
            }
        }
    }

    template <int Words, bool Spills> void writeAll(Block *blocks, std::size_t n, const Word *values) const
    {
        const Word *mask = blockMask + word;
        for (std::size_t b = 0; b < n; ++b, values += Words) {
            Word *w = blocks[b].w.data() + word;
            for (int k = 0; k <= Words; ++k) {
                if (k == Words && !Spills)
                    break;
                const Word here = k < Words ? values[k] << bit : 0;
                const Word below = k > 0 ? (values[k - 1] >> 1) >> (63 - bit) : 0;
                w[k] = (w[k] & ~mask[k]) | ((here | below) & mask[k]);
            }
        }
    }

    template <int Words> void readAll(const Block *blocks, std::size_t n, Word *values) const
    {
        if (word + Words < 4)
            readAll<Words, true>(blocks, n, values);
        else
            readAll<Words, false>(blocks, n, values);
    }

    template <int Words> void writeAll(Block *blocks, std::size_t n, const Word *values) const
    {
        if (word + Words < 4)
            writeAll<Words, true>(blocks, n, values);
        else
            writeAll<Words, false>(blocks, n, values);
    }

    // f(std::integral_constant<int, words>{}), so that the loops above get their word count as a constant.
    template <class F> void withWords(F f) const
    {
        switch (words) {
        case 1:
            return f(std::integral_constant<int, 1>{});
        case 2:
            return f(std::integral_constant<int, 2>{});
        case 3:
            return f(std::integral_constant<int, 3>{});
        default:
            return f(std::integral_constant<int, 4>{});
        }
    }

    void read(const Block *blocks, std::size_t n, Word *values) const
    {
        withWords([&](auto w) { readAll<decltype(w)::value>(blocks, n, values); });
    }

    void write(Block *blocks, std::size_t n, const Word *values) const
    {
        withWords([&](auto w) { writeAll<decltype(w)::value>(blocks, n, values); });
    }
};

// Blocks in block.h's byte order, converted where they lie: on a little-endian machine each word is one
// eight-byte load or store and a byte swap (blockFromBytes and blockToBytes go byte by byte).
inline Word bigEndianWord(const std::uint8_t *p)
{
    Word v;
    std::memcpy(&v, p, sizeof v);
    return __builtin_bswap64(v);
}

inline void putBigEndianWord(Word v, std::uint8_t *p)
{
    v = __builtin_bswap64(v);
    std::memcpy(p, &v, sizeof v);
}

inline Block loadBlock(const std::uint8_t *p)
{
    if constexpr (__BYTE_ORDER__ != __ORDER_LITTLE_ENDIAN__) {
        return blockFromBytes(p);
    } else {
        Block b;
        b.w[3] = bigEndianWord(p) >> 16;
        b.w[2] = bigEndianWord(p + 6);
        b.w[1] = bigEndianWord(p + 14);
        b.w[0] = bigEndianWord(p + 22);
        return b;
    }
}

inline void storeBlock(const Block &b, std::uint8_t *p)
{
    if constexpr (__BYTE_ORDER__ != __ORDER_LITTLE_ENDIAN__) {
        blockToBytes(b, p);
    } else {
        putBigEndianWord(b.w[3] << 16, p); // its last two bytes belong to the next word, written after it
        putBigEndianWord(b.w[2], p + 6);
        putBigEndianWord(b.w[1], p + 14);
        putBigEndianWord(b.w[0], p + 22);
    }
}

} // namespace

struct CompiledKey::BatchScratch
{
    alignas(64) Word values[4 * kValueRoom];                                        // one segment of every block
    alignas(64) Word chains[batchinverse::scratchWords(CompiledKey::kBatchBlocks)]; // the chain products
};

void CompiledKey::substituteBatch(const Round &round, Block *blocks, std::size_t n, BatchScratch &scratch) const
{
    if (round.flips != Block{})
        for (std::size_t b = 0; b < n; ++b)
            for (int i = 0; i < 4; ++i)
                blocks[b].w[i] ^= round.flips.w[i];

    const Segment *s = segments_.data() + round.firstSegment;
    for (const Segment *end = s + round.tableSegments; s != end; ++s) {
        const std::uint16_t *table = tables_.data() + s->table;
        for (std::size_t b = 0; b < n; ++b)
            insertField(blocks[b], s->shift, s->length, table[extractField(blocks[b], s->shift, s->length)]);
    }
    for (const Segment *end = s + round.wordSegments; s != end; ++s) {
        if (!s->batched) {
            for (std::size_t b = 0; b < n; ++b)
                insertField(blocks[b], s->shift, s->length,
                            routines_.word(extractField(blocks[b], s->shift, s->length), s->modulus[0]));
            continue;
        }
        Word *values = scratch.values;
        for (std::size_t b = 0; b < n; ++b)
            values[b] = extractField(blocks[b], s->shift, s->length);
        batchRoutine_(s->batch, values, n, scratch.chains, routines_);
        for (std::size_t b = 0; b < n; ++b)
            insertField(blocks[b], s->shift, s->length, values[b]);
    }
    for (const Segment *end = s + round.wideSegments; s != end; ++s) {
        if (!s->batched) {
            for (std::size_t b = 0; b < n; ++b) {
                Word a[4], x[4];
                extractWide(blocks[b], s->shift, s->length, a);
                routines_.wide(a, s->modulus, x);
                insertWide(blocks[b], s->shift, s->length, x);
            }
            continue;
        }
        if (s->length == kBlockBits && n % batchinverse::kMaxChains == 0) {
            // The segment is the whole block: its value is the block's four words, inverted where they lie
            // (no kernel pads a batch whose size is a multiple of its chains).
            static_assert(sizeof(Block) == 4 * sizeof(Word), "blocks are four words, back to back");
            batchRoutine_(s->batch, blocks[0].w.data(), n, scratch.chains, routines_);
            continue;
        }
        const WideField field(s->shift, s->length, s->batch.words);
        field.read(blocks, n, scratch.values);
        batchRoutine_(s->batch, scratch.values, n, scratch.chains, routines_);
        field.write(blocks, n, scratch.values);
    }
}

// The last round's key is left for the caller to add, along with whatever it does to each block next.
void CompiledKey::encryptBatch(Block *blocks, std::size_t n, BatchScratch &scratch) const
{
    for (const Round &round : rounds_) {
        substituteBatch(round, blocks, n, scratch);
        if (&round != &rounds_.back())
            for (std::size_t b = 0; b < n; ++b)
                addBlock(blocks[b], round.key);
    }
}

// The caller has subtracted the last round's key already, along with whatever it did to each block before.
void CompiledKey::decryptBatch(Block *blocks, std::size_t n, BatchScratch &scratch) const
{
    for (auto r = rounds_.rbegin(); r != rounds_.rend(); ++r) {
        if (r != rounds_.rbegin())
            for (std::size_t b = 0; b < n; ++b)
                subtractBlock(blocks[b], r->key);
        substituteBatch(*r, blocks, n, scratch);
    }
}

void CompiledKey::encryptBlocks(Block *blocks, std::size_t count, Block *chain) const
{
    // With chaining each block needs the ciphertext of the one before: strictly one after another.
    if (chain && chainRoutine_ && count > 0) {
        static_assert(sizeof(Block) == 4 * sizeof(std::uint64_t), "blocks are four words, back to back");
        chainRoutine_(wholeRounds_.data(), static_cast<int>(wholeRounds_.size()),
                      reinterpret_cast<unsigned char *>(blocks), false, count, chain->w.data());
        return;
    }
    if (chain || count < kMinBatchBlocks) {
        for (std::size_t i = 0; i < count; ++i)
            encryptBlock(blocks[i], chain);
        return;
    }
    BatchScratch scratch;
    for (std::size_t start = 0; start < count; start += kBatchBlocks) {
        const std::size_t n = std::min(kBatchBlocks, count - start);
        if (n < kMinBatchBlocks) {
            for (std::size_t i = start; i < count; ++i)
                encryptBlock(blocks[i], nullptr);
        } else {
            encryptBatch(blocks + start, n, scratch);
            for (std::size_t i = start; i < start + n; ++i)
                addBlock(blocks[i], rounds_.back().key);
        }
    }
}

void CompiledKey::decryptBlocks(Block *blocks, std::size_t count, Block *chain) const
{
    if (count < kMinBatchBlocks) {
        for (std::size_t i = 0; i < count; ++i)
            decryptBlock(blocks[i], chain);
        return;
    }
    BatchScratch scratch;
    Block previous[kBatchBlocks]; // the ciphertext before each block of the batch
    for (std::size_t start = 0; start < count; start += kBatchBlocks) {
        const std::size_t n = std::min(kBatchBlocks, count - start);
        Block *batch = blocks + start;
        if (n < kMinBatchBlocks) {
            for (std::size_t i = 0; i < n; ++i)
                decryptBlock(batch[i], chain);
            continue;
        }
        if (chain) {
            previous[0] = *chain;
            std::copy(batch, batch + n - 1, previous + 1);
            *chain = batch[n - 1];
        }
        for (std::size_t i = 0; i < n; ++i)
            subtractBlock(batch[i], rounds_.back().key);
        decryptBatch(batch, n, scratch);
        if (chain)
            for (std::size_t i = 0; i < n; ++i)
                subtractBlock(batch[i], previous[i]);
    }
}

// Blocks are converted into a batch buffer, transformed and converted back, batch by batch.
template <class Load, class Store>
void CompiledKey::transformInBatches(std::size_t count, Block *chain, bool decrypt, Load load, Store store) const
{
    Block buffer[kBatchBlocks];
    for (std::size_t start = 0; start < count; start += kBatchBlocks) {
        const std::size_t n = std::min(kBatchBlocks, count - start);
        for (std::size_t i = 0; i < n; ++i)
            buffer[i] = load(start + i);
        if (decrypt)
            decryptBlocks(buffer, n, chain);
        else
            encryptBlocks(buffer, n, chain);
        for (std::size_t i = 0; i < n; ++i)
            store(start + i, buffer[i]);
    }
}

void CompiledKey::encryptBytes(std::uint8_t *data, std::size_t byteCount, Block *chain) const
{
    const std::size_t count = byteCount / kBlockBytes;
    if (chain && chainRoutine_) {
        chainRoutine_(wholeRounds_.data(), static_cast<int>(wholeRounds_.size()), data, true, count, chain->w.data());
        return;
    }
    if (chain || count < kMinBatchBlocks) {
        for (std::size_t i = 0; i < count; ++i) {
            std::uint8_t *bytes = data + kBlockBytes * i;
            Block b = loadBlock(bytes);
            encryptBlock(b, chain);
            storeBlock(b, bytes);
        }
        return;
    }
    // Batches straight from the bytes, the last round's key added as they are written back.
    BatchScratch scratch;
    Block buffer[kBatchBlocks];
    const Block &lastKey = rounds_.back().key;
    for (std::size_t start = 0; start < count; start += kBatchBlocks) {
        const std::size_t n = std::min(kBatchBlocks, count - start);
        std::uint8_t *bytes = data + kBlockBytes * start;
        for (std::size_t i = 0; i < n; ++i)
            buffer[i] = loadBlock(bytes + kBlockBytes * i);
        if (n < kMinBatchBlocks) {
            for (std::size_t i = 0; i < n; ++i)
                encryptBlock(buffer[i], nullptr);
        } else {
            encryptBatch(buffer, n, scratch);
            for (std::size_t i = 0; i < n; ++i)
                addBlock(buffer[i], lastKey);
        }
        for (std::size_t i = 0; i < n; ++i)
            storeBlock(buffer[i], bytes + kBlockBytes * i);
    }
}

void CompiledKey::decryptBytes(std::uint8_t *data, std::size_t byteCount, Block *chain) const
{
    const std::size_t count = byteCount / kBlockBytes;
    BatchScratch scratch;
    Block buffer[kBatchBlocks];
    const Block &lastKey = rounds_.back().key;
    for (std::size_t start = 0; start < count; start += kBatchBlocks) {
        const std::size_t n = std::min(kBatchBlocks, count - start);
        std::uint8_t *bytes = data + kBlockBytes * start;
        if (n < kMinBatchBlocks) {
            for (std::size_t i = 0; i < n; ++i) {
                Block b = loadBlock(bytes + kBlockBytes * i);
                decryptBlock(b, chain);
                storeBlock(b, bytes + kBlockBytes * i);
            }
            continue;
        }
        // The last round's key, the first thing decryption takes off, is subtracted as the blocks are read.
        for (std::size_t i = 0; i < n; ++i) {
            buffer[i] = loadBlock(bytes + kBlockBytes * i);
            subtractBlock(buffer[i], lastKey);
        }
        decryptBatch(buffer, n, scratch);
        if (!chain) {
            for (std::size_t i = 0; i < n; ++i)
                storeBlock(buffer[i], bytes + kBlockBytes * i);
            continue;
        }
        // Written back last first, so that the ciphertext before each block is still there to read.
        const Block before = *chain;
        *chain = loadBlock(bytes + kBlockBytes * (n - 1));
        for (std::size_t i = n - 1; i > 0; --i) {
            subtractBlock(buffer[i], loadBlock(bytes + kBlockBytes * (i - 1)));
            storeBlock(buffer[i], bytes + kBlockBytes * i);
        }
        subtractBlock(buffer[0], before);
        storeBlock(buffer[0], bytes);
    }
}

void CompiledKey::bitsInBatches(bool *data, int size, BlockBits *chain, bool decrypt) const
{
    if (size < kBlockBits)
        return;
    Block reg;
    if (chain)
        reg = blockFromBits(*chain);
    transformInBatches(
        static_cast<std::size_t>(size / kBlockBits), chain ? &reg : nullptr, decrypt,
        [data](std::size_t i) { return blockFromBits(data + kBlockBits * i); },
        [data](std::size_t i, const Block &b) { blockToBits(b, data + kBlockBits * i); });
    if (chain)
        blockToBits(reg, *chain);
}

void CompiledKey::encryptBits(bool *data, int size, BlockBits *chain) const
{
    bitsInBatches(data, size, chain, false);
}

void CompiledKey::decryptBits(bool *data, int size, BlockBits *chain) const
{
    bitsInBatches(data, size, chain, true);
}

} // namespace tireon
