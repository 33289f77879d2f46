// The one-pass round fields on 256-bit registers (this file alone is built with AVX2 and BMI2): the
// block's four words are one register, and each field's new value is shifted into all four at once.

#include "cipher/roundfields.h"

#if defined(__AVX2__) && defined(__BMI2__)

#include <immintrin.h>

#include <cstring>

namespace tireon::roundfields::avx2 {
namespace {

// v placed at bit `shift` of the four words: word j takes v shifted left by shift - 64j, or right by
// 64j - shift; a shift by a negative count (a huge one to the instruction) or by 64 or more gives zero.
inline __m256i place(Word v, int shift)
{
    const __m256i value = _mm256_set1_epi64x(static_cast<long long>(v));
    const __m256i at = _mm256_set1_epi64x(shift);
    const __m256i starts = _mm256_setr_epi64x(0, 64, 128, 192);
    return _mm256_or_si256(_mm256_sllv_epi64(value, _mm256_sub_epi64(at, starts)),
                           _mm256_srlv_epi64(value, _mm256_sub_epi64(starts, at)));
}

} // namespace

void substitute(const Block &source, const Field *shorts, std::size_t shortCount, const std::uint16_t *tables,
                const Field *words, const Word *values, std::size_t wordCount, const Block &kept, Block &block)
{
    // The number's bytes, lowest first, and room for an eight-byte read from any field's first byte.
    unsigned char bytes[sizeof(Block) + 8] = {};
    std::memcpy(bytes, source.w.data(), sizeof(Block));
    __m256i gathered = _mm256_setzero_si256();
    for (std::size_t i = 0; i < shortCount; ++i) {
        const Field &f = shorts[i];
        Word window;
        std::memcpy(&window, bytes + (f.shift >> 3), sizeof window);
        const Word a = _bzhi_u64(window >> (f.shift & 7), f.length);
        gathered = _mm256_or_si256(gathered, place(tables[f.table + a], f.shift));
    }
    for (std::size_t i = 0; i < wordCount; ++i)
        gathered = _mm256_or_si256(gathered, place(values[i], words[i].shift));
    const __m256i keep = _mm256_loadu_si256(reinterpret_cast<const __m256i *>(kept.w.data()));
    const __m256i old = _mm256_loadu_si256(reinterpret_cast<const __m256i *>(block.w.data()));
    _mm256_storeu_si256(reinterpret_cast<__m256i *>(block.w.data()),
                        _mm256_or_si256(_mm256_and_si256(old, keep), gathered));
}

} // namespace tireon::roundfields::avx2

#else

namespace tireon::roundfields::avx2 {
void substitute(const Block &source, const Field *shorts, std::size_t shortCount, const std::uint16_t *tables,
                const Field *words, const Word *values, std::size_t wordCount, const Block &kept, Block &block)
{
    portable::substitute(source, shorts, shortCount, tables, words, values, wordCount, kept, block);
}
} // namespace tireon::roundfields::avx2

#endif
