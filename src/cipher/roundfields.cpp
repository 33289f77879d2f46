#include "cipher/roundfields.h"

#include "cipher/blockfields.h"

namespace tireon::roundfields {

namespace portable {
void substitute(const Block &source, const Field *shorts, std::size_t shortCount, const std::uint16_t *tables,
                const Field *words, const Word *values, std::size_t wordCount, const Block &, Block &block)
{
    for (std::size_t i = 0; i < shortCount; ++i) {
        const Field &f = shorts[i];
        const Word a = blockfields::extractField(source, f.shift, f.length);
        blockfields::insertField(block, f.shift, f.length, tables[f.table + a]);
    }
    for (std::size_t i = 0; i < wordCount; ++i)
        blockfields::insertField(block, words[i].shift, words[i].length, values[i]);
}
} // namespace portable

Routine routine(batchinverse::Level level)
{
    const bool vector =
        (level == batchinverse::Level::Avx2 || level == batchinverse::Level::Avx512) && batchinverse::available(level);
    return vector ? &avx2::substitute : &portable::substitute;
}

} // namespace tireon::roundfields
