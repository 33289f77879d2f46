#pragma once

// The cipher-relevant part of the configuration, copied out of the window whenever the key changes.

#include <QStringView>

#include <array>
#include <cstdint>
#include <vector>

namespace tireon {

struct KeySnapshot
{
    struct Segment
    {
        int length = 0;
        // The segment's polynomial text converted character by character ("1".."9" -> 1, anything else
        // -> 0): highest power first, leading zeros kept, one entry per character.
        std::vector<std::uint8_t> polynomial;
    };
    struct Round
    {
        std::vector<Segment> segments; // segment 0 covers the most significant bits of the block
        std::array<bool, 240> roundKey{};
    };
    std::vector<Round> rounds;
};

// A polynomial text as the snapshot holds it.
std::vector<std::uint8_t> polynomialFromText(QStringView text);

} // namespace tireon
