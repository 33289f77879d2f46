#pragma once

// The short (table) and one-word segments of a round written back into the block in one pass. The
// segments are disjoint, so their new bits are gathered apart from the block and laid over it at the
// end: no segment's write waits for the one before it in the same word.

#include "cipher/batchinverse.h"
#include "cipher/block.h"

#include <cstddef>
#include <cstdint>

namespace tireon::roundfields {

using Word = std::uint64_t;

// A segment of 2 to 63 bits at bit `shift` of the block's number; `table` is a short segment's offset
// in the key's tables of inverses.
struct Field
{
    std::uint32_t table;
    std::uint16_t shift;
    std::uint16_t length;
};

// The most segments of 13 bits or more one round can have.
constexpr int kMaxWordFields = kBlockBits / 13;

// block = its bits where `kept` has ones, the short fields replaced by tables[table + their value in
// source], and the word fields by values[i]. kept has zeros exactly on the bits of all these fields.
using Routine = void (*)(const Block &source, const Field *shorts, std::size_t shortCount, const std::uint16_t *tables,
                         const Field *words, const Word *values, std::size_t wordCount, const Block &kept,
                         Block &block);

// The vector pass where the level has AVX2 (and BMI2), the field-by-field one otherwise.
Routine routine(batchinverse::Level level);

namespace portable {
void substitute(const Block &source, const Field *shorts, std::size_t shortCount, const std::uint16_t *tables,
                const Field *words, const Word *values, std::size_t wordCount, const Block &kept, Block &block);
}
namespace avx2 {
void substitute(const Block &source, const Field *shorts, std::size_t shortCount, const std::uint16_t *tables,
                const Field *words, const Word *values, std::size_t wordCount, const Block &kept, Block &block);
}

} // namespace tireon::roundfields
