#include "config/configkey.h"

#include <numeric>

namespace tireon::config {

int Round::balance() const
{
    return std::accumulate(segments.begin(), segments.end(), -kBlockBits,
                           [](int sum, const Segment &s) { return sum + s.length; });
}

void ConfigKey::resizeRounds(int count)
{
    ++revision_;
    const int old = roundCount();
    rounds_.resize(count);
    for (int r = old; r < count; ++r)
        resetSegments(r, {kBlockBits});
}

void ConfigKey::resetSegments(int r, const std::vector<int> &lengths)
{
    ++revision_;
    std::vector<Segment> &segments = rounds_[r].segments;
    segments.clear();
    segments.reserve(lengths.size());
    for (int length : lengths)
        segments.push_back({length, QStringLiteral("0"), {0}});
}

void ConfigKey::setLength(int r, int segment, int length)
{
    ++revision_;
    rounds_[r].segments[segment].length = length;
}

void ConfigKey::setText(int r, int segment, const QString &text)
{
    ++revision_;
    Segment &s = rounds_[r].segments[segment];
    s.text = text;
    s.polynomial = tireon::polynomialFromText(text);
}

bool ConfigKey::isBalanced() const
{
    for (const Round &round : rounds_) {
        if (round.balance() != 0)
            return false;
    }
    return true;
}

KeySnapshot ConfigKey::snapshot() const
{
    KeySnapshot snapshot;
    snapshot.rounds.reserve(rounds_.size());
    for (const Round &round : rounds_) {
        KeySnapshot::Round &out = snapshot.rounds.emplace_back();
        out.roundKey = round.roundKey;
        out.segments.reserve(round.segments.size());
        for (const Segment &segment : round.segments)
            out.segments.push_back({segment.length, segment.polynomial});
    }
    return snapshot;
}

} // namespace tireon::config
