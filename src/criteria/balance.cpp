#include "criteria/balance.h"

#include "criteria/digitvalue.h"

#include <algorithm>
#include <cmath>

namespace tireon::criteria {

namespace {

qint64 countNonZero(const char16_t *begin, const char16_t *end)
{
    // A plain counting loop over code units; the compiler turns it into
    // vector compares, which matters for the long texts of file tests.
    qint64 count = 0;
    for (const char16_t *c = begin; c != end; ++c)
        count += isNonZeroDigit(*c);
    return count;
}

} // namespace

BalanceResult balanceFromCounts(qint64 n, qint64 ones)
{
    BalanceResult r;
    r.n = n;
    r.ones = ones;
    r.zeros = n - ones;
    const double dn = static_cast<double>(n);
    const double spread = 2.58 * std::sqrt(dn);
    r.lower = (dn - spread) * 0.5;
    r.upper = (dn + spread) * 0.5;
    const double zeros = static_cast<double>(r.zeros);
    const double onesD = static_cast<double>(r.ones);
    r.holds = r.lower < zeros && zeros < r.upper && r.lower < onesD && onesD < r.upper;
    return r;
}

BalanceResult judgeBalance(QStringView text, const ProgressHooks *progress)
{
    const qint64 n = text.size();
    const auto *data = reinterpret_cast<const char16_t *>(text.utf16());
    if (!progress)
        return balanceFromCounts(n, countNonZero(data, data + n));

    // A step after reading index i whenever i is a multiple of the step:
    // after index 0, then after every further `step` characters.
    const qint64 step = std::max<qint64>(1, n / 100);
    if (progress->started)
        progress->started();
    qint64 ones = 0;
    qint64 counted = 0;
    int bar = 0;
    for (qint64 i = 0; i < n; i += step) {
        ones += countNonZero(data + counted, data + i + 1);
        counted = i + 1;
        if (progress->advanced)
            progress->advanced(++bar);
    }
    ones += countNonZero(data + counted, data + n);
    if (progress->finished)
        progress->finished();
    return balanceFromCounts(n, ones);
}

} // namespace tireon::criteria
