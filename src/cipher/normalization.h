#pragma once

// The normalization block puts a count byte and that many random filler bits in front of a payload so
// that the message ends on a block boundary:
//     bits 0..7      count byte c (d itself for 1 <= d <= 232; for d = 0 a random marker 233..255 or 0)
//     bits 8..8+d-1  d random filler bits
//     then           the payload
// A reader takes any count above 232 as "no filler".

#include "poly/randomsource.h"

namespace tireon {

constexpr int kMaxFillerBits = 232;

// Writes the first len bits of a normalized message into dest: count byte, d filler bits (one draw
// each, its lowest bit), then the first len - 8 - d bits of source. d above 232 counts as 232; nothing
// is written past len. SetNormirMas2 is the same operation under the name the file path uses.
void SetNormirMas(bool *dest, int len, const bool *source, unsigned char d,
                  const RandomSource &random = systemRandom());
void SetNormirMas2(bool *dest, int len, const bool *source, unsigned char d,
                   const RandomSource &random = systemRandom());

// The count byte for d = 0 from one draw v: k = v mod 24; 0 when k = 23, else 255 - k.
unsigned char normalizationMarker(std::uint64_t v);

// Sizing of a whole message for a payload of n bits (n a multiple of 8): d = 232 - (n mod 240) and the
// normalized length n + d + 8, a multiple of 240.
int normalizationFiller(int payloadBits);
int normalizedLength(int payloadBits);

// Filler length a count byte stands for, and where the payload starts in a normalized message.
int fillerForCount(unsigned char count);
int payloadOffset(const bool *message); // message holds at least 8 bits

} // namespace tireon
