#pragma once

#include "poly/randomsource.h"

#include <vector>

namespace tireon::config::reference {

// Random segmentation written step by step as the round page does it: every
// length goes through a box that clamps it to the round's range, the sum is
// kept by hand, 1-bit segments are recounted after every pass. The fill-up
// grows a 1-bit segment only when no longer one exists.
inline std::vector<int> randomSegmentation(int k, const RandomSource &random)
{
    const int boxMin = k == 1 ? 240 : 1;
    const int boxMax = k == 1 ? 240 : 241 - k;
    std::vector<int> box(k, boxMin);
    auto set = [&](int i, int value) { box[i] = value < boxMin ? boxMin : (value > boxMax ? boxMax : value); };
    auto draw = [&](int m) { return static_cast<int>(random() % static_cast<quint64>(m)); };

    int sum = 0;
    for (int i = 0; i < k; ++i) {
        set(i, draw(240));
        sum += box[i];
    }
    while (sum > 240) {
        const int idx = draw(k);
        if (box[idx] > 1) {
            const int d = draw(box[idx]);
            set(idx, box[idx] - d);
            sum -= d;
        }
    }
    while (sum != 240) {
        const int idx = draw(k);
        bool anyLonger = false;
        for (int l : box)
            anyLonger = anyLonger || l > 1;
        if (box[idx] > 1 || !anyLonger) {
            set(idx, box[idx] + 1);
            sum += 1;
        }
    }
    for (;;) {
        int ones = 0;
        int t = -1;
        for (int i = 0; i < k; ++i) {
            if (box[i] <= 1) {
                ++ones;
                t = i;
            }
        }
        if (!(ones > 0 && (k <= 120 || ones > 2 * k - 240)))
            break;
        const int idx = draw(k);
        if (box[idx] <= 1) {
            int idx2 = draw(k);
            while (box[idx2] < 3)
                idx2 = draw(k);
            const int d = draw(box[idx2]);
            set(idx2, box[idx2] - d);
            set(t, box[t] + d);
        }
    }
    return box;
}

} // namespace tireon::config::reference
