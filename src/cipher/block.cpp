/*
 * Moves a packed Block to and from 30 bytes or 240 bools, keeping the same bit order in both
 * forms. The byte functions work a word at a time, while the bool functions go byte by byte
 * through gatherByte and scatterByte. Neither direction keeps state, and each pair undoes the
 * other.
 */
#include "cipher/block.h"

#include <cstring>

namespace tireon {

namespace {

// Reading n bytes leaves the bits from 8 * n up at zero, so the 6-byte read for w[3] keeps its top
// 16 bits clear. n is at most 8.
inline std::uint64_t loadBigEndian(const std::uint8_t *p, int n)
{
    std::uint64_t v = 0;
    for (int i = 0; i < n; ++i)
        v = (v << 8) | p[i];
    return v;
}

inline void storeBigEndian(std::uint64_t v, std::uint8_t *p, int n)
{
    for (int i = n - 1; i >= 0; --i) {
        p[i] = static_cast<std::uint8_t>(v);
        v >>= 8;
    }
}

// Eight bools to one byte, the first as bit 7 (see gatherEight in bitconv.cpp for the multiply).
inline std::uint64_t gatherByte(const bool *bits)
{
    std::uint64_t lanes;
    std::memcpy(&lanes, bits, 8);
    if constexpr (__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__) {
        return ((lanes & 0x0101010101010101u) * 0x8040201008040201u) >> 56;
    } else {
        std::uint64_t value = 0;
        for (int k = 0; k < 8; ++k)
            value = (value << 1) | (bits[k] ? 1u : 0u);
        return value;
    }
}

// The reverse: byte bit 7 to the first bool, through a table of the eight bools of every byte value.
struct ScatterTable
{
    std::uint64_t lanes[256];
    constexpr ScatterTable() : lanes()
    {
        // Lane byte k becomes bool k in little-endian memory: v = 0x80 passes the test only at k =
        // 0, so its entry is 1 and just the first bool is true.
        for (unsigned v = 0; v < 256; ++v)
            for (unsigned k = 0; k < 8; ++k)
                if ((v >> (7 - k)) & 1u)
                    lanes[v] |= std::uint64_t{1} << (8 * k);
    }
};
constexpr ScatterTable kScatter;

// The value indexes a table of 256 entries, so it must be below 256; blockToBits masks it with
// 0xff first.
inline void scatterByte(std::uint64_t byte, bool *bits)
{
    if constexpr (__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__) {
        std::memcpy(bits, &kScatter.lanes[byte], 8);
    } else {
        for (int k = 0; k < 8; ++k)
            bits[k] = (byte >> (7 - k)) & 1u;
    }
}

} // namespace

Block blockFromBytes(const std::uint8_t *bytes)
{
    Block b;
    b.w[3] = loadBigEndian(bytes, 6);
    b.w[2] = loadBigEndian(bytes + 6, 8);
    b.w[1] = loadBigEndian(bytes + 14, 8);
    b.w[0] = loadBigEndian(bytes + 22, 8);
    return b;
}

void blockToBytes(const Block &block, std::uint8_t *bytes)
{
    storeBigEndian(block.w[3], bytes, 6);
    storeBigEndian(block.w[2], bytes + 6, 8);
    storeBigEndian(block.w[1], bytes + 14, 8);
    storeBigEndian(block.w[0], bytes + 22, 8);
}

Block blockFromBits(const bool *bits)
{
    Block b;
    for (int i = 0; i < kBlockBytes; ++i) {
        const int bit = 232 - 8 * i; // position of this byte's lowest bit in the number
        // Byte 0 has bit = 232 and goes to w[3] at shift 40; byte 6 has bit = 184 and goes to w[2]
        // at shift 56. Shifts are multiples of 8, so no byte straddles two words, and the OR
        // relies on the block starting out as zero.
        b.w[bit >> 6] |= gatherByte(bits + 8 * i) << (bit & 63);
    }
    return b;
}

void blockToBits(const Block &block, bool *bits)
{
    for (int i = 0; i < kBlockBytes; ++i) {
        const int bit = 232 - 8 * i;
        scatterByte((block.w[bit >> 6] >> (bit & 63)) & 0xffu, bits + 8 * i);
    }
}

} // namespace tireon
