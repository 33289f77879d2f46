#include "config/wholekey.h"

#include "config/polynomialfill.h"
#include "config/temporarykey.h"

namespace tireon::config {

keyfile::KeyFile generateWholeKey(int rounds, const GenerationParameters &parameters, int attempts,
                                  const RandomSource &random, const std::function<void(int)> &roundDone)
{
    keyfile::KeyFile key;
    key.rounds.resize(static_cast<std::size_t>(rounds));
    int done = 0;
    for (keyfile::Round &round : key.rounds) {
        const int count = drawSegmentCount(parameters, random);
        for (int length : randomSegmentation(count, random))
            round.segments.push_back({length, filledPolynomialText(length, true, attempts, random)});
        if (roundDone)
            roundDone(++done);
    }
    key.temporaryKey = randomDigits(rounds * kBlockBits, random);
    key.chaining = true;
    return key;
}

KeySnapshot snapshotOf(const keyfile::KeyFile &key)
{
    const std::vector<bool> keyBits = keyBitsFromText(key.temporaryKey);
    KeySnapshot snapshot;
    for (std::size_t r = 0; r < key.rounds.size(); ++r) {
        KeySnapshot::Round &round = snapshot.rounds.emplace_back();
        for (const keyfile::Segment &segment : key.rounds[r].segments)
            round.segments.push_back({segment.length, polynomialFromText(segment.polynomial)});
        round.roundKey = deriveRoundKey(keyBits, static_cast<int>(r));
    }
    return snapshot;
}

} // namespace tireon::config
