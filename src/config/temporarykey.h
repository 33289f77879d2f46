#pragma once

#include "poly/randomsource.h"

#include <QString>
#include <QStringView>

#include <array>
#include <vector>

namespace tireon::config {

using RoundKey = std::array<bool, 240>;

// count digits "0" or "1", each the lowest bit of one draw.
QString randomDigits(int count, const RandomSource &random);

// The temporary key's bits from its text, first typed digit first. A character
// counts as 1 when it reads as a digit 1 to 9. A text shorter than 240
// characters is repeated until 240 bits are filled; an empty one reads as "0".
std::vector<bool> keyBitsFromText(QStringView text);

// Round r's key: bit j is key bit (240 r + j) modulo the key's length, so a
// short key wraps round to its start and the tail of a long one goes unused.
// Precondition: keyBits is not empty.
RoundKey deriveRoundKey(const std::vector<bool> &keyBits, int round);

} // namespace tireon::config
