#pragma once

// The whole key as one value: generated as the window's generate button makes it, and turned into the
// snapshot the block transform is compiled from.

#include "cipher/keysnapshot.h"
#include "config/keyfile.h"
#include "config/randomsource.h"
#include "config/segmentation.h"

namespace tireon::config {

// Polynomials are searched with this many irreducibility tests each unless the window says otherwise.
constexpr int kPolynomialAttempts = 1000;

// A key of `rounds` rounds: per round a segment count drawn with `parameters`, a random segmentation and
// a polynomial per segment (`attempts` tests each), then a temporary key of 240 digits per round;
// chaining on. `roundDone` (may be empty) hears the number of rounds finished so far.
keyfile::KeyFile generateWholeKey(int rounds, const GenerationParameters &parameters, int attempts,
                                  const RandomSource &random,
                                  const std::function<void(int)> &roundDone = std::function<void(int)>());

// The snapshot the window takes after loading the key file: lengths and polynomial texts, round keys
// derived from the temporary key.
KeySnapshot snapshotOf(const keyfile::KeyFile &key);

} // namespace tireon::config
