#pragma once

// A 240-bit cipher block packed into four 64-bit words, as the number whose most significant bit is
// bit 0 of the block (the first bool, the top bit of the first byte):
//     w[0] = the number's bits 0..63 (block bits 176..239), ..., w[3] = bits 192..239 in its low 48 bits
//     (block bits 0..47); the top 16 bits of w[3] are always zero.
// With this order a segment of length L starting at block bit p is the bit field of the number at
// shift 240 - p - L, and its bit i is the coefficient of x^i of the segment's polynomial.

#include <array>
#include <cstdint>

namespace tireon {

constexpr int kBlockBits = 240;
constexpr int kBlockBytes = 30;
// A key has 1 to kMaxRounds rounds; a round has 1 to kMaxSegments segments.
constexpr int kMaxRounds = 21;
constexpr int kMaxSegments = kBlockBits;
constexpr std::uint64_t kTopWordMask = (std::uint64_t{1} << 48) - 1;

struct Block
{
    std::array<std::uint64_t, 4> w{};

    friend bool operator==(const Block &a, const Block &b) { return a.w == b.w; }
    friend bool operator!=(const Block &a, const Block &b) { return a.w != b.w; }
};

using BlockBits = std::array<bool, kBlockBits>;

// a = a + b modulo 2^240.
inline void addBlock(Block &a, const Block &b)
{
    unsigned carry = 0;
    for (int i = 0; i < 4; ++i) {
        const std::uint64_t s = a.w[i] + b.w[i];
        const unsigned c1 = s < a.w[i];
        const std::uint64_t t = s + carry;
        carry = c1 | (t < s);
        a.w[i] = t;
    }
    a.w[3] &= kTopWordMask;
}

// a = a - b modulo 2^240.
inline void subtractBlock(Block &a, const Block &b)
{
    unsigned borrow = 0;
    for (int i = 0; i < 4; ++i) {
        const std::uint64_t d = a.w[i] - b.w[i];
        const unsigned b1 = a.w[i] < b.w[i];
        const std::uint64_t t = d - borrow;
        borrow = b1 | (d < borrow);
        a.w[i] = t;
    }
    a.w[3] &= kTopWordMask;
}

// 30 bytes, byte 0 first, each most significant bit first (the file layout).
Block blockFromBytes(const std::uint8_t *bytes);
void blockToBytes(const Block &block, std::uint8_t *bytes);

// 240 bools, element 0 the most significant bit.
Block blockFromBits(const bool *bits);
void blockToBits(const Block &block, bool *bits);
inline Block blockFromBits(const BlockBits &bits)
{
    return blockFromBits(bits.data());
}
inline void blockToBits(const Block &block, BlockBits &bits)
{
    blockToBits(block, bits.data());
}

} // namespace tireon
