#pragma once

#include "cipher/block.h"
#include "poly/randomsource.h"

#include <QtGlobal>

#include <vector>

namespace tireon::config {

using tireon::kBlockBits;
using tireon::kMaxRounds;
using tireon::kMaxSegments;

// The values a segment's length box accepts in a round of k segments: a single
// segment covers the whole block; otherwise each segment leaves at least one
// bit to every other.
struct LengthRange
{
    int min;
    int max;
    int clamp(int value) const { return value < min ? min : (value > max ? max : value); }
};
LengthRange lengthRange(int segmentCount);

// k segments of equal length; segment 0 takes the remainder.
std::vector<int> equalLengths(int segmentCount);

// A random segmentation of the block into k segments (1 <= k <= 240) whose
// lengths add up to 240. Every length is kept inside lengthRange(k) as the
// length boxes would clamp it. When k <= 120 no segment is 1 bit long; when
// k > 120 at most 2k - 240 are, the least that k segments of 240 bits allow.
std::vector<int> randomSegmentation(int segmentCount, const RandomSource &random);

// The segment-count ranges and shares of whole-key generation. Counts are drawn
// from [smallMin, mediumMin) with smallShare percent, from [largeMin, limit)
// with largeShare percent and from [mediumMin, largeMin) otherwise.
struct GenerationParameters
{
    int smallMin = 1;
    int mediumMin = 20;
    int largeMin = 40;
    int limit = 81;
    int smallShare = 70;
    int largeShare = 5;
};

// The segment count of one round of a generated key (two draws).
int drawSegmentCount(const GenerationParameters &parameters, const RandomSource &random);

// Segments of a round page are laid out column by column in rows of at most 8.
struct PageRows
{
    int lastRow;     // number of rows in use minus one
    int extraHeight; // pixels the page needs beyond its base height
    int rowOf(int segment) const { return segment % (lastRow + 1); }
};
PageRows pageRows(int segmentCount);

} // namespace tireon::config
