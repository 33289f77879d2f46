#pragma once

// Bit strings: one bool per bit, the first element the most significant bit of whatever it encodes.
// The conversions never allocate their output; a count of 0 or less writes nothing.

#include <QString>
#include <QStringView>

#include <cstdint>

namespace tireon {

// 32 bits per character (a Unicode code point held in a 32-bit value), bit 31 first.
template <typename Char> void ToBit(const Char *source, int count, bool *bits)
{
    for (int i = 0; i < count; ++i) {
        const auto value = static_cast<std::uint32_t>(source[i]);
        for (int k = 31; k >= 0; --k)
            *bits++ = (value >> k) & 1u;
    }
}

// 8 bits per byte, bit 7 first.
template <typename Byte> void ToBit2(const Byte *source, int count, bool *bits)
{
    for (int i = 0; i < count; ++i) {
        const auto value = static_cast<std::uint8_t>(source[i]);
        for (int k = 7; k >= 0; --k)
            *bits++ = (value >> k) & 1u;
    }
}

// Packing back: count / 32 characters (or count / 8 bytes), each from the next group of bits with its
// first bit most significant; a trailing incomplete group is dropped. Returns the number written.
int FromBit(const bool *bits, int count, char32_t *characters);
int FromBit2(const bool *bits, int count, std::uint8_t *bytes);

// Digit text: "0" or "1" per bit, no separators.
QString bitsToDigits(const bool *bits, int count);

// Reads digit text, one bit per character: "1".."9" give 1, every other character 0.
// Writes text.size() bits.
void digitsToBits(QStringView text, bool *bits);

// Text from 32-bit values, each decoded on its own: a Unicode scalar value (U+0000 to U+10FFFF outside the
// surrogates) is kept as it is, U+FEFF included at any position; every other value becomes one U+FFFD.
QString textFromCodePoints(const char32_t *values, int count);

constexpr bool digitBit(char16_t c)
{
    return static_cast<unsigned>(c) - u'1' < 9u;
}

} // namespace tireon
