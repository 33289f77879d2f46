#pragma once

// The whole key as one value: generated as the window's generate button makes it, and turned into the
// snapshot the block transform is compiled from.

#include "cipher/keysnapshot.h"
#include "config/configkey.h"
#include "config/keyfile.h"
#include "config/segmentation.h"
#include "poly/randomsource.h"

#include <functional>

namespace tireon::config {

// Polynomials are searched with this many irreducibility tests each unless the window says otherwise.
constexpr int kPolynomialAttempts = 1000;

struct WholeKeyGeneration
{
    GenerationParameters parameters;
    // Irreducibility tests per polynomial; with `searchPolynomials` off every segment keeps the text of an
    // unsearched polynomial, as a round page shows it.
    int attempts = kPolynomialAttempts;
    bool searchPolynomials = true;
};

// A key of `rounds` rounds, in the order of its draws: per round a segment count, a random segmentation
// and a polynomial per segment; then a temporary key of 240 digits per round. Chaining on.
// `roundDone` (may be empty) hears the number of rounds finished so far.
keyfile::KeyFile generateWholeKey(int rounds, const WholeKeyGeneration &generation, const RandomSource &random,
                                  const std::function<void(int)> &roundDone = std::function<void(int)>());

// The one conversion between the configuration key and a key file's contents. A configuration key made
// from a key file has its round keys derived from the file's temporary key.
ConfigKey configKeyOf(const keyfile::KeyFile &key);
keyfile::KeyFile keyFileOf(const ConfigKey &key, const QString &temporaryKey, bool chaining);

// What the block transform is compiled from: configKeyOf(key).snapshot().
KeySnapshot snapshotOf(const keyfile::KeyFile &key);

} // namespace tireon::config
