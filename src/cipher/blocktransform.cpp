// The per-block work of CompiledKey: everything here runs for every block and allocates nothing.

#include "cipher/compiledkey.h"

namespace tireon {

namespace {

using Word = std::uint64_t;

// A field of up to 63 bits at bit `shift` of the number; it may straddle two words, never the top.
inline Word extractField(const Block &b, int shift, int length)
{
    const int i = shift >> 6;
    const int o = shift & 63;
    Word w = b.w[i] >> o;
    if (o + length > 64)
        w |= b.w[i + 1] << (64 - o);
    return w & ((Word{1} << length) - 1);
}

inline void insertField(Block &b, int shift, int length, Word value)
{
    const int i = shift >> 6;
    const int o = shift & 63;
    const Word mask = (Word{1} << length) - 1;
    b.w[i] = (b.w[i] & ~(mask << o)) | (value << o);
    if (o + length > 64)
        b.w[i + 1] = (b.w[i + 1] & ~(mask >> (64 - o))) | (value >> (64 - o));
}

// out = the `length` bits of the number from bit `shift` up.
inline void extractWide(const Block &b, int shift, int length, Word *out)
{
    const int ws = shift >> 6;
    const int bs = shift & 63;
    for (int k = 0; k < 4; ++k) {
        const int i = k + ws;
        Word w = i < 4 ? b.w[i] >> bs : 0;
        if (bs != 0 && i + 1 < 4)
            w |= b.w[i + 1] << (64 - bs);
        const int below = length - 64 * k; // bits of the field in this word
        out[k] = below >= 64 ? w : below > 0 ? w & ((Word{1} << below) - 1) : 0;
    }
}

// Replaces the `length` bits from `shift` up by value (value has no bits at or above length).
inline void insertWide(Block &b, int shift, int length, const Word *value)
{
    const int ws = shift >> 6;
    const int bs = shift & 63;
    for (int k = 0; k < 4; ++k) {
        const int lo = 64 * k - shift; // field bit held by bit 0 of word k
        Word mask = 0;
        if (lo < length && lo + 64 > 0) {
            const int from = lo < 0 ? -lo : 0;                   // first bit of word k in the field
            const int to = length - lo >= 64 ? 64 : length - lo; // one past the last
            mask = (to == 64 ? ~Word{0} : (Word{1} << to) - 1) & ~((Word{1} << from) - 1);
        }
        Word shifted = 0;
        const int i = k - ws;
        if (i >= 0) {
            shifted = value[i] << bs;
            if (bs != 0 && i >= 1)
                shifted |= value[i - 1] >> (64 - bs);
        }
        b.w[k] = (b.w[k] & ~mask) | (shifted & mask);
    }
}

} // namespace

void CompiledKey::substituteRound(const Round &round, Block &block) const
{
    for (int i = 0; i < 4; ++i)
        block.w[i] ^= round.flips.w[i];

    const Segment *s = segments_.data() + round.firstSegment;
    for (const Segment *end = s + round.tableSegments; s != end; ++s) {
        const Word a = extractField(block, s->shift, s->length);
        insertField(block, s->shift, s->length, tables_[s->table + a]);
    }
    for (const Segment *end = s + round.wordSegments; s != end; ++s) {
        const Word a = extractField(block, s->shift, s->length);
        insertField(block, s->shift, s->length, routines_.word(a, s->modulus[0]));
    }
    for (const Segment *end = s + round.wideSegments; s != end; ++s) {
        Word a[4], x[4];
        extractWide(block, s->shift, s->length, a);
        routines_.wide(a, s->modulus, x);
        insertWide(block, s->shift, s->length, x);
    }
}

void CompiledKey::substitute(int round, Block &block) const
{
    substituteRound(rounds_[static_cast<std::size_t>(round)], block);
}

void CompiledKey::encryptBlock(Block &block, Block *chain) const
{
    if (chain)
        addBlock(block, *chain);
    for (const Round &round : rounds_) {
        substituteRound(round, block);
        addBlock(block, round.key);
    }
    if (chain)
        *chain = block;
}

void CompiledKey::decryptBlock(Block &block, Block *chain) const
{
    const Block ciphertext = block;
    for (auto r = rounds_.rbegin(); r != rounds_.rend(); ++r) {
        subtractBlock(block, r->key);
        substituteRound(*r, block);
    }
    if (chain) {
        subtractBlock(block, *chain);
        *chain = ciphertext;
    }
}

void CompiledKey::encryptBlocks(Block *blocks, std::size_t count, Block *chain) const
{
    for (std::size_t i = 0; i < count; ++i)
        encryptBlock(blocks[i], chain);
}

void CompiledKey::decryptBlocks(Block *blocks, std::size_t count, Block *chain) const
{
    for (std::size_t i = 0; i < count; ++i)
        decryptBlock(blocks[i], chain);
}

void CompiledKey::encryptBytes(std::uint8_t *data, std::size_t byteCount, Block *chain) const
{
    for (std::size_t i = 0; i + kBlockBytes <= byteCount; i += kBlockBytes) {
        Block block = blockFromBytes(data + i);
        encryptBlock(block, chain);
        blockToBytes(block, data + i);
    }
}

void CompiledKey::decryptBytes(std::uint8_t *data, std::size_t byteCount, Block *chain) const
{
    for (std::size_t i = 0; i + kBlockBytes <= byteCount; i += kBlockBytes) {
        Block block = blockFromBytes(data + i);
        decryptBlock(block, chain);
        blockToBytes(block, data + i);
    }
}

// One bool per bit in and out; the register travels as words between blocks.
void CompiledKey::transformBits(bool *data, int size, BlockBits *chain, BlockStep step) const
{
    if (size < kBlockBits)
        return;
    Block reg;
    if (chain)
        reg = blockFromBits(*chain);
    for (int i = 0; i + kBlockBits <= size; i += kBlockBits) {
        Block block = blockFromBits(data + i);
        (this->*step)(block, chain ? &reg : nullptr);
        blockToBits(block, data + i);
    }
    if (chain)
        blockToBits(reg, *chain);
}

void CompiledKey::encryptBits(bool *data, int size, BlockBits *chain) const
{
    transformBits(data, size, chain, &CompiledKey::encryptBlock);
}

void CompiledKey::decryptBits(bool *data, int size, BlockBits *chain) const
{
    transformBits(data, size, chain, &CompiledKey::decryptBlock);
}

} // namespace tireon
