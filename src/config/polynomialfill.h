#pragma once

#include "poly/randomsource.h"

#include <QString>

namespace tireon::config {

// The text a segment of `length` bits shows after its polynomial is filled:
// when `generate` is set, a random polynomial of degree `length` searched with
// up to `attempts` irreducibility tests (a single random digit for a 1-bit
// segment), or "Приводим!" when none was found; otherwise "0", the text of a
// fresh polynomial.
QString filledPolynomialText(int length, bool generate, int attempts, const RandomSource &random);

} // namespace tireon::config
