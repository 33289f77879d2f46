#pragma once

#include "cipher/keysnapshot.h"
#include "config/segmentation.h"
#include "config/temporarykey.h"

#include <QString>

#include <cstdint>
#include <vector>

namespace tireon::config {

// One segment of a round: its length in bits, the polynomial text the user
// sees and the polynomial that text stands for.
struct Segment
{
    int length = kBlockBits;
    QString text;
    // Coefficients, highest power first, converted from the text character
    // by character: 1 for the digits 1 to 9, 0 for anything else, leading
    // zeros kept ("Приводим!" gives nine zeros).
    std::vector<std::uint8_t> polynomial;
};

struct Round
{
    std::vector<Segment> segments;
    RoundKey roundKey{};

    int segmentCount() const { return static_cast<int>(segments.size()); }
    // Sum of the lengths minus 240: 0 for a balanced round.
    int balance() const;
};

// The configuration key: per round a segmentation of the block with one
// polynomial per segment, and the round key. The round pages show it and
// write every edit through to it; the block transform takes a snapshot.
class ConfigKey
{
public:
    int roundCount() const { return static_cast<int>(rounds_.size()); }
    const Round &round(int r) const { return rounds_[r]; }
    const std::vector<Round> &rounds() const { return rounds_; }

    // Keeps the first rounds; a new round has one 240-bit segment with the
    // polynomial text "0".
    void resizeRounds(int count);
    // Replaces round r's segments by segments of the given lengths, each with
    // the polynomial text "0".
    void resetSegments(int r, const std::vector<int> &lengths);
    void setLength(int r, int segment, int length);
    // Sets the text and rebuilds that segment's polynomial from it.
    void setText(int r, int segment, const QString &text);
    void setRoundKey(int r, const RoundKey &key)
    {
        rounds_[r].roundKey = key;
        ++revision_;
    }

    // Every round's lengths add up to 240.
    bool isBalanced() const;

    // An immutable copy for the block transform and the file jobs.
    KeySnapshot snapshot() const;

    // Grows with every change, so a compiled form can tell it is out of date.
    std::uint64_t revision() const { return revision_; }

private:
    std::vector<Round> rounds_;
    std::uint64_t revision_ = 0;
};

} // namespace tireon::config
