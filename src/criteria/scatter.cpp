#include "criteria/scatter.h"

#include "criteria/digitvalue.h"
#include "criteria/scatterplotter.h"

#include <algorithm>

namespace tireon::criteria {

namespace {

// Texts of "0" and "1" (and other characters worth 0) are cut into bits, 32
// characters at a time.
void plotBinaryText(const char16_t *data, qint64 n, detail::ScatterPlotter &plotter)
{
    qint64 i = 0;
    for (; i + 32 <= n; i += 32) {
        quint64 bits = 0;
        for (int t = 0; t < 32; ++t)
            bits = (bits << 1) | quint64(isNonZeroDigit(data[i + t]));
        plotter.pushBits(bits, 32);
    }
    if (i < n) {
        quint64 bits = 0;
        for (qint64 t = i; t < n; ++t)
            bits = (bits << 1) | quint64(isNonZeroDigit(data[t]));
        plotter.pushBits(bits, static_cast<int>(n - i));
    }
    plotter.finishBits();
}

// A digit above 1 is worth its value in the sum that makes a word, so such
// texts are read digit by digit: word j is sum value(jk + t) * 2^(k-1-t),
// positions modulo n.
void plotDigitText(const char16_t *data, qint64 n, int k, detail::ScatterPlotter &plotter)
{
    const qint64 points = (n + k - 1) / k;
    for (qint64 j = 0; j <= points; ++j) {
        quint32 value = 0;
        for (int t = 0; t < k; ++t) {
            qint64 pos = j * k + t;
            if (pos >= n) // n >= 2k, so one wrap is all it takes
                pos -= n;
            value = value * 2 + digitValue(data[pos]);
        }
        plotter.pushWideWord(value);
    }
}

} // namespace

ScatterResult judgeScatter(QStringView text, const ProgressHooks *progress)
{
    const qint64 n = text.size();
    const auto geometry = scatterGeometry(n);
    if (!geometry)
        return {};
    const auto *data = reinterpret_cast<const char16_t *>(text.utf16());
    detail::ScatterPlotter plotter(n, *geometry, progress);
    if (std::any_of(data, data + n, isWideDigit))
        plotDigitText(data, n, geometry->k, plotter);
    else
        plotBinaryText(data, n, plotter);
    return plotter.takeResult();
}

} // namespace tireon::criteria
