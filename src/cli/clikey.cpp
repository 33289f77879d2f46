/*
 * Makes a random key in key file form, and turns a key file into the snapshot that a compiled key
 * is built from; both walk the rounds in order.
 */
#include "cli/clikey.h"

#include "config/polynomialfill.h"
#include "config/segmentation.h"
#include "config/temporarykey.h"

namespace tireon::cli {

keyfile::KeyFile generateKey(int rounds)
{
    const config::RandomSource random = config::systemRandom();
    const config::GenerationParameters parameters;
    keyfile::KeyFile key;
    key.rounds.resize(static_cast<std::size_t>(rounds));
    for (keyfile::Round &round : key.rounds) {
        const int count = config::drawSegmentCount(parameters, random);
        for (int length : config::randomSegmentation(count, random))
            round.segments.push_back(
                {length, config::filledPolynomialText(length, true, kPolynomialAttempts, random)});
    }
    // One digit string covers all rounds, kBlockBits digits for each: 2 rounds of 240 make 480.
    key.temporaryKey = config::randomDigits(rounds * config::kBlockBits, random);
    key.chaining = true;
    return key;
}

KeySnapshot snapshotOf(const keyfile::KeyFile &key)
{
    const std::vector<bool> keyBits = config::keyBitsFromText(key.temporaryKey);
    KeySnapshot snapshot;
    for (std::size_t r = 0; r < key.rounds.size(); ++r) {
        KeySnapshot::Round &round = snapshot.rounds.emplace_back();
        for (const keyfile::Segment &segment : key.rounds[r].segments)
            round.segments.push_back({segment.length, polynomialFromText(segment.polynomial)});
        // The round key comes from the whole temporary key and the round's index, counted from 0,
        // so the order of the rounds matters.
        round.roundKey = config::deriveRoundKey(keyBits, static_cast<int>(r));
    }
    return snapshot;
}

} // namespace tireon::cli
