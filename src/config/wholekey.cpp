#include "config/wholekey.h"

#include "config/polynomialfill.h"
#include "config/temporarykey.h"

namespace tireon::config {

keyfile::KeyFile generateWholeKey(int rounds, const WholeKeyGeneration &generation, const RandomSource &random,
                                  const std::function<void(int)> &roundDone)
{
    keyfile::KeyFile key;
    key.rounds.resize(static_cast<std::size_t>(rounds));
    int done = 0;
    for (keyfile::Round &round : key.rounds) {
        const int count = drawSegmentCount(generation.parameters, random);
        for (int length : randomSegmentation(count, random))
            round.segments.push_back(
                {length, filledPolynomialText(length, generation.searchPolynomials, generation.attempts, random)});
        if (roundDone)
            roundDone(++done);
    }
    key.temporaryKey = randomDigits(rounds * kBlockBits, random);
    key.chaining = true;
    return key;
}

ConfigKey configKeyOf(const keyfile::KeyFile &key)
{
    ConfigKey config;
    config.resizeRounds(static_cast<int>(key.rounds.size()));
    const std::vector<bool> keyBits = keyBitsFromText(key.temporaryKey);
    for (int r = 0; r < config.roundCount(); ++r) {
        const std::vector<keyfile::Segment> &segments = key.rounds[static_cast<std::size_t>(r)].segments;
        std::vector<int> lengths;
        for (const keyfile::Segment &segment : segments)
            lengths.push_back(segment.length);
        config.resetSegments(r, lengths);
        for (std::size_t s = 0; s < segments.size(); ++s)
            config.setText(r, static_cast<int>(s), segments[s].polynomial);
        config.setRoundKey(r, deriveRoundKey(keyBits, r));
    }
    return config;
}

keyfile::KeyFile keyFileOf(const ConfigKey &key, const QString &temporaryKey, bool chaining)
{
    keyfile::KeyFile file;
    for (const Round &round : key.rounds()) {
        keyfile::Round &r = file.rounds.emplace_back();
        for (const Segment &segment : round.segments)
            r.segments.push_back({segment.length, segment.text});
    }
    file.temporaryKey = temporaryKey;
    file.chaining = chaining;
    return file;
}

KeySnapshot snapshotOf(const keyfile::KeyFile &key)
{
    return configKeyOf(key).snapshot();
}

} // namespace tireon::config
