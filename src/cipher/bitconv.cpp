/*
 * Converts between arrays of bools, packed integers and text, keeping no state between calls. Both
 * packing functions split the bits into whole groups and hand each run of eight to gatherEight.
 * The functions that take an output pointer write into the caller's array, which must already be
 * large enough, while the others return a new string.
 */
#include "cipher/bitconv.h"

#include <cstring>

namespace tireon {

namespace {

// Gathers eight bools (bytes holding 0 or 1) into one byte, the first bool as bit 7. The multiply moves
// the low bit of every byte into the top byte without carries, since each product term lands on a
// distinct bit.
inline std::uint8_t gatherEight(const bool *bits)
{
    std::uint64_t lanes;
    std::memcpy(&lanes, bits, 8);
    // Only the lowest bit of each byte may enter the multiply; a higher one would add stray terms
    // to the top byte.
    lanes &= 0x0101010101010101u;
    if constexpr (__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__) {
        // With only bits[0] set, lanes is 1 and the product's top byte is 0x80; with only bits[7]
        // set, lanes is 1 << 56 and the top byte is 0x01.
        return static_cast<std::uint8_t>((lanes * 0x8040201008040201u) >> 56);
    } else {
        std::uint8_t value = 0;
        for (int k = 0; k < 8; ++k)
            value = static_cast<std::uint8_t>((value << 1) | (bits[k] ? 1 : 0));
        return value;
    }
}

} // namespace

int FromBit(const bool *bits, int count, char32_t *characters)
{
    const int n = count > 0 ? count / 32 : 0;
    for (int i = 0; i < n; ++i) {
        const bool *group = bits + 32 * i;
        // Each byte is widened to char32_t before its shift; as a plain int, a first byte of 0x80
        // or more would reach the sign bit at << 24.
        characters[i] = (char32_t{gatherEight(group)} << 24) | (char32_t{gatherEight(group + 8)} << 16) |
                        (char32_t{gatherEight(group + 16)} << 8) | char32_t{gatherEight(group + 24)};
    }
    return n;
}

int FromBit2(const bool *bits, int count, std::uint8_t *bytes)
{
    const int n = count > 0 ? count / 8 : 0;
    for (int i = 0; i < n; ++i)
        bytes[i] = gatherEight(bits + 8 * i);
    return n;
}

QString textFromCodePoints(const char32_t *values, int count)
{
    QString text;
    text.reserve(count > 0 ? count : 0);
    for (int i = 0; i < count; ++i) {
        const char32_t value = values[i];
        // The range is tested before any splitting: 0x110000 would otherwise yield 0xDC00, a low
        // surrogate, in the high position.
        const bool scalar = value <= 0x10FFFFu && (value < 0xD800u || value > 0xDFFFu);
        if (!scalar) {
            text += QChar(QChar::ReplacementCharacter);
        } else if (QChar::requiresSurrogates(value)) {
            text += QChar(QChar::highSurrogate(value));
            text += QChar(QChar::lowSurrogate(value));
        } else {
            text += QChar(static_cast<char16_t>(value));
        }
    }
    return text;
}

QString bitsToDigits(const bool *bits, int count)
{
    if (count <= 0)
        return QString();
    // The characters start out unset, which holds only because the loop below writes all count of
    // them.
    QString text(count, Qt::Uninitialized);
    QChar *out = text.data();
    for (int i = 0; i < count; ++i)
        out[i] = QChar(bits[i] ? u'1' : u'0');
    return text;
}

void digitsToBits(QStringView text, bool *bits)
{
    const QChar *in = text.data();
    const auto n = text.size();
    for (qsizetype i = 0; i < n; ++i)
        bits[i] = digitBit(in[i].unicode());
}

} // namespace tireon
