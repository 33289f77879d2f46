#pragma once

// Keys for the command line: a whole new key as the window's generator makes
// it, and a key file turned into the compiled form the jobs run on.

#include "cipher/compiledkey.h"
#include "config/keyfile.h"

#include <QString>

namespace tireon::cli {

// The default generation parameters, polynomials searched with this many
// irreducibility tests each (the generator's default).
constexpr int kPolynomialAttempts = 1000;

// A key of `rounds` rounds: random segment counts and segmentations, a
// polynomial per segment, a temporary key of 240 digits per round, chaining on.
keyfile::KeyFile generateKey(int rounds);

// The snapshot the window would take after loading the key file: lengths and
// polynomial texts, round keys derived from the temporary key.
KeySnapshot snapshotOf(const keyfile::KeyFile &key);

} // namespace tireon::cli
