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
    const int old = roundCount();
    rounds_.resize(count);
    for (int r = old; r < count; ++r)
        resetSegments(r, {kBlockBits});
}

void ConfigKey::resetSegments(int r, const std::vector<int> &lengths)
{
    std::vector<Segment> &segments = rounds_[r].segments;
    segments.clear();
    segments.reserve(lengths.size());
    for (int length : lengths)
        segments.push_back({length, QStringLiteral("0"), {0}});
}

void ConfigKey::setLength(int r, int segment, int length)
{
    rounds_[r].segments[segment].length = length;
}

void ConfigKey::setText(int r, int segment, const QString &text)
{
    Segment &s = rounds_[r].segments[segment];
    s.text = text;
    s.polynomial = polynomialFromText(text);
}

bool ConfigKey::isBalanced() const
{
    for (const Round &round : rounds_) {
        if (round.balance() != 0)
            return false;
    }
    return true;
}

std::vector<std::uint8_t> polynomialFromText(const QString &text)
{
    std::vector<std::uint8_t> coefficients(static_cast<std::size_t>(text.size()));
    for (int i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        coefficients[static_cast<std::size_t>(i)] = c >= QLatin1Char('1') && c <= QLatin1Char('9');
    }
    return coefficients;
}

} // namespace tireon::config
