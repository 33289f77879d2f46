#include "config/segmentation.h"

#include <algorithm>

namespace tireon::config {

namespace {

constexpr int kSegmentsPerRow = 8;
constexpr int kRowHeight = 27;
constexpr int kMaxExtraRows = 6;

// The steps below keep the running sum of the lengths by hand, exactly as the
// lengths move, so that the loops never rescan the round.
class Segmentation
{
public:
    Segmentation(int k, const RandomSource &random) : k_(k), range_(lengthRange(k)), random_(random), len_(k) {}

    std::vector<int> run()
    {
        firstDraw();
        shrink();
        fillUp();
        removeOneBitSegments();
        return std::move(len_);
    }

private:
    int drawIndex() { return drawBelow(random_, k_); }

    void firstDraw()
    {
        for (int &length : len_) {
            length = range_.clamp(drawBelow(random_, kBlockBits));
            sum_ += length;
        }
    }

    void shrink()
    {
        while (sum_ > kBlockBits) {
            const int idx = drawIndex();
            if (len_[idx] > 1) {
                const int d = drawBelow(random_, len_[idx]);
                len_[idx] -= d;
                sum_ -= d;
            }
        }
    }

    // While the sum is short no length can be at its maximum (the others hold
    // at least one bit each), so growing never meets the clamp. Only 1-bit
    // segments are not grown; when every segment is 1 bit long (all first
    // draws gave 0 or 1) the drawn 1-bit segment grows so that the loop ends.
    void fillUp()
    {
        bool allOneBit = sum_ < kBlockBits && std::all_of(len_.begin(), len_.end(), [](int l) { return l <= 1; });
        while (sum_ < kBlockBits) {
            const int idx = drawIndex();
            if (len_[idx] > 1 || allOneBit) {
                ++len_[idx];
                ++sum_;
                allOneBit = false;
            }
        }
    }

    void removeOneBitSegments()
    {
        auto recount = [this](int &ones, int &last) {
            ones = 0;
            last = -1;
            for (int i = 0; i < k_; ++i) {
                if (len_[i] <= 1) {
                    ++ones;
                    last = i;
                }
            }
        };
        int ones = 0;
        int last = -1;
        recount(ones, last);
        // At least 2k - 240 segments of a 240-bit block of k > 120 segments
        // are 1 bit long; while more are, some segment has 3 bits or more, so
        // the search for a donor ends.
        while (ones > 0 && (k_ <= 120 || ones > 2 * k_ - kBlockBits)) {
            const int idx = drawIndex();
            if (len_[idx] <= 1) {
                int donor = drawIndex();
                while (len_[donor] < 3)
                    donor = drawIndex();
                const int d = drawBelow(random_, len_[donor]);
                len_[donor] -= d;
                len_[last] += d;
            }
            recount(ones, last);
        }
    }

    const int k_;
    const LengthRange range_;
    const RandomSource &random_;
    std::vector<int> len_;
    int sum_ = 0;
};

} // namespace

LengthRange lengthRange(int segmentCount)
{
    if (segmentCount <= 1)
        return {kBlockBits, kBlockBits};
    return {1, kBlockBits + 1 - segmentCount};
}

std::vector<int> equalLengths(int segmentCount)
{
    std::vector<int> lengths(segmentCount, kBlockBits / segmentCount);
    lengths[0] += kBlockBits % segmentCount;
    return lengths;
}

std::vector<int> randomSegmentation(int segmentCount, const RandomSource &random)
{
    return Segmentation(segmentCount, random).run();
}

int drawSegmentCount(const GenerationParameters &p, const RandomSource &random)
{
    const int share = drawBelow(random, 100) + 1;
    const quint64 r = random();
    // The parameter boxes keep the bounds strictly rising; an empty range
    // still yields its first count rather than a division by zero.
    auto from = [r](int first, int end) {
        return end > first ? first + static_cast<int>(r % static_cast<quint64>(end - first)) : first;
    };
    if (share <= p.smallShare)
        return from(p.smallMin, p.mediumMin);
    if (share <= 100 - p.largeShare)
        return from(p.mediumMin, p.largeMin);
    return from(p.largeMin, p.limit);
}

PageRows pageRows(int segmentCount)
{
    const int lastRow = (segmentCount - 1) / kSegmentsPerRow;
    return {lastRow, kRowHeight * std::min(lastRow, kMaxExtraRows)};
}

} // namespace tireon::config
