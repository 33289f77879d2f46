#pragma once

// The texts the cipher engine reports, for the window to show.

#include <QString>

namespace tireon::messages {

// A round whose segment lengths do not add up to 240.
QString unbalancedKey();
// A key without rounds.
QString noRounds();
// A segment length below 1 (round and segment counted from 1).
QString badSegmentLength(int round, int segment);
// A polynomial that cannot drive a segment of this length: for length 1 it needs at least one
// coefficient, otherwise exactly length + 1 with the leading one equal to 1.
QString badPolynomial(int round, int segment, int length);
// A polynomial of the right length for its segment of two bits or more that is reducible.
QString reduciblePolynomial(int round, int segment);

} // namespace tireon::messages
