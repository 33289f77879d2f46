#pragma once

// Segment fields of a packed block (block.h), read and written in place.

#include "cipher/block.h"

namespace tireon {

namespace blockfields {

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

} // namespace blockfields

} // namespace tireon
