#include "cipher/substitutionmetrics.h"

#include <sys/mman.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>
#include <new>
#include <tuple>

namespace tireon::sbox {

namespace {

using Word = std::uint64_t;

// Work between two looks at the cancel flag.
constexpr std::size_t kStride = std::size_t{1} << 16;

// a * b modulo `modulus` of degree `length` <= 31, both below 2^length.
std::uint32_t multiply(std::uint32_t a, std::uint32_t b, std::uint32_t modulus, int length)
{
    const std::uint32_t top = std::uint32_t{1} << length;
    std::uint32_t product = 0;
    for (int i = length - 1; i >= 0; --i) {
        product <<= 1;
        if (product & top)
            product ^= modulus;
        if ((b >> i) & 1u)
            product ^= a;
    }
    return product;
}

std::uint32_t power(std::uint32_t a, std::uint64_t e, std::uint32_t modulus, int length)
{
    std::uint32_t result = 1;
    for (; e; e >>= 1) {
        if (e & 1)
            result = multiply(result, a, modulus, length);
        a = multiply(a, a, modulus, length);
    }
    return result;
}

std::vector<std::uint64_t> primeFactors(std::uint64_t n)
{
    std::vector<std::uint64_t> factors;
    for (std::uint64_t q = 2; q * q <= n; ++q) {
        if (n % q)
            continue;
        factors.push_back(q);
        while (n % q == 0)
            n /= q;
    }
    if (n > 1)
        factors.push_back(n);
    return factors;
}

// Whether g generates the multiplicative group of the 2^length-element ring modulo `modulus`: its order
// is 2^length - 1, which no smaller ring's group (a reducible modulus) has.
bool generates(std::uint32_t g, std::uint32_t modulus, int length, const std::vector<std::uint64_t> &factors)
{
    const std::uint64_t order = (std::uint64_t{1} << length) - 1;
    if (g == 0 || power(g, order, modulus, length) != 1)
        return false;
    for (const std::uint64_t q : factors)
        if (power(g, order / q, modulus, length) == 1)
            return false;
    return true;
}

// Shares of one measurement's progress, by the time each step takes.
class Progress
{
public:
    explicit Progress(const Control &control) : control_(control) {}
    void report(int from, int to, std::size_t done, std::size_t total)
    {
        if (!control_.progress)
            return;
        const int percent = from + static_cast<int>((to - from) * static_cast<double>(done) / total);
        if (percent > last_) {
            last_ = percent;
            control_.progress(percent);
        }
    }

private:
    const Control &control_;
    int last_ = -1;
};

// n zeroed entries. A large table asks for huge pages: at 24 bits its 64 MiB would otherwise be mapped in
// 16384 page faults, which cost as much as all the arithmetic.
template <class T> struct Buffer
{
    struct Free
    {
        void operator()(T *p) const { std::free(p); }
    };
    explicit Buffer(std::size_t n) : size(n)
    {
        constexpr std::size_t kHugePage = std::size_t{1} << 21;
        const bool huge = n * sizeof(T) >= kHugePage;
        const std::size_t alignment = huge ? kHugePage : 64;
        const std::size_t bytes = (n * sizeof(T) + alignment - 1) / alignment * alignment;
        entries.reset(static_cast<T *>(std::aligned_alloc(alignment, bytes)));
        if (!entries)
            throw std::bad_alloc();
        if (huge)
            madvise(entries.get(), bytes, MADV_HUGEPAGE);
        std::memset(entries.get(), 0, bytes);
    }
    T &operator[](std::size_t i) { return entries[i]; }
    T operator[](std::size_t i) const { return entries[i]; }
    std::size_t size;
    std::unique_ptr<T[], Free> entries;
};
using Table = Buffer<std::int32_t>;

// inverses[x] = x^-1 (0 for 0), by walking u = g^k and v = g^-k together over k = 0 .. 2^length - 2.
bool fillInverses(std::uint32_t modulus, int length, Table &inverses, const Control &control, Progress &progress)
{
    const std::size_t size = std::size_t{1} << length;
    const std::vector<std::uint64_t> factors = primeFactors(size - 1);
    // x itself generates the field of a primitive modulus; otherwise the first element that does.
    std::uint32_t g = length == 1 ? 1 : 2;
    while (!generates(g, modulus, length, factors))
        ++g;
    const std::uint32_t gInverse = power(g, size - 2, modulus, length);
    const bool byX = g == 2;
    inverses[0] = 0;
    std::uint32_t u = 1, v = 1;
    for (std::size_t k = 0; k + 1 < size; ++k) {
        inverses[u] = static_cast<std::int32_t>(v);
        if (byX) {
            // u * x, and v / x: the constant term of the modulus is 1, so v + modulus is divisible by x.
            u <<= 1;
            if (u >> length)
                u ^= modulus;
            v = (v & 1u ? v ^ modulus : v) >> 1;
        } else {
            u = multiply(u, g, modulus, length);
            v = multiply(v, gInverse, modulus, length);
        }
        if (k % kStride == 0) {
            if (control.cancelled())
                return false;
            progress.report(0, 30, k, size);
        }
    }
    return true;
}

// delta from the row a = 1 of the difference table (see measureInversion). Every count is at most 4:
// for y outside {0, 1}, y^-1 + (y + 1)^-1 = 1 / (y^2 + y), so a value b is reached by the two roots of
// y^2 + y = 1/b at most, and b = 1 also by y = 0 and 1.
int uniformity(const Table &inverses)
{
    Buffer<std::uint8_t> counts(inverses.size);
    for (std::size_t y = 0; y < inverses.size; y += 2)
        counts[static_cast<std::size_t>(inverses[y] ^ inverses[y | 1])] += 2; // y and y + 1 give the same difference
    return *std::max_element(counts.entries.get(), counts.entries.get() + counts.size);
}

// The truth table of the lowest output bit, bit x of the table at bit x % 64 of word x / 64.
std::vector<Word> lowestBit(const Table &inverses)
{
    std::vector<Word> bits(std::max<std::size_t>(1, inverses.size / 64), 0);
    for (std::size_t x = 0; x < inverses.size; ++x)
        bits[x / 64] |= static_cast<Word>(inverses[x] & 1) << (x % 64);
    return bits;
}

// The degree of a Boolean function on `length` variables: its algebraic normal form by the binary Moebius
// transform (a[x] ^= a[x without bit j] for every x with bit j), then the largest weight of a monomial.
int algebraicDegree(std::vector<Word> bits, int length)
{
    static const Word kMasks[6] = {0xAAAAAAAAAAAAAAAAu, 0xCCCCCCCCCCCCCCCCu, 0xF0F0F0F0F0F0F0F0u,
                                   0xFF00FF00FF00FF00u, 0xFFFF0000FFFF0000u, 0xFFFFFFFF00000000u};
    for (int j = 0; j < std::min(length, 6); ++j)
        for (Word &w : bits)
            w ^= (w << (1 << j)) & kMasks[j];
    for (std::size_t h = 1; h < bits.size(); h <<= 1)
        for (std::size_t i = 0; i < bits.size(); ++i)
            if (i & h)
                bits[i] ^= bits[i ^ h];
    int degree = 0;
    for (std::size_t i = 0; i < bits.size(); ++i)
        for (Word w = bits[i]; w; w &= w - 1) {
            const std::size_t x = i * 64 + static_cast<std::size_t>(__builtin_ctzll(w));
            degree = std::max(degree, __builtin_popcountll(x));
        }
    return degree;
}

// The largest |W(a)| of the Walsh-Hadamard transform of (-1)^f, f the lowest bit of w's entries; w is
// overwritten (|W| <= 2^length, so the sums fit).
bool largestWalshValue(Table &w, int &largest, const Control &control, Progress &progress)
{
    const std::size_t size = w.size;
    for (std::size_t x = 0; x < size; ++x)
        w[x] = 1 - 2 * (w[x] & 1);
    std::int32_t *const data = w.entries.get();
    // a, b = a + b, a - b on n entries each.
    const auto butterflies = [](std::int32_t *a, std::int32_t *b, std::size_t n) {
        for (std::size_t j = 0; j < n; ++j) {
            const std::int32_t x = a[j], y = b[j];
            a[j] = x + y;
            b[j] = x - y;
        }
    };
    // The first levels block by block, so each block stays in the cache through them.
    const std::size_t block = std::min<std::size_t>(size, std::size_t{1} << 13);
    for (std::size_t start = 0; start < size; start += block) {
        for (std::size_t h = 1; h < block; h <<= 1)
            for (std::size_t i = start; i < start + block; i += 2 * h)
                butterflies(data + i, data + i + h, h);
        if (start % (kStride * 4) == 0) {
            if (control.cancelled())
                return false;
            progress.report(45, 70, start, size);
        }
    }
    // The levels that pair entries a block or more apart, three at a time: the eight rows h apart are
    // taken a few columns at a time through all three levels, so a pass over the table does three levels
    // instead of one.
    constexpr std::size_t kColumns = 512;
    for (std::size_t h = block; h < size; h <<= 3) {
        if (control.cancelled())
            return false;
        int levels = 0;
        while (levels < 3 && (h << levels) < size)
            ++levels;
        const std::size_t rows = std::size_t{1} << levels;
        for (std::size_t i = 0; i < size; i += h * rows)
            for (std::size_t column = 0; column < h; column += kColumns)
                for (std::size_t step = 1; step < rows; step <<= 1)
                    for (std::size_t row = 0; row < rows; ++row)
                        if (!(row & step))
                            butterflies(data + i + row * h + column, data + i + (row + step) * h + column, kColumns);
        progress.report(70, 100, h, size);
    }
    largest = 0;
    for (std::size_t a = 0; a < size; ++a)
        largest = std::max(largest, std::abs(w[a]));
    return true;
}

std::mutex cacheMutex;
std::map<int, LengthMetrics> &cache()
{
    static std::map<int, LengthMetrics> measured;
    return measured;
}

} // namespace

double LengthMetrics::differentialProbability() const
{
    return std::ldexp(static_cast<double>(uniformity), -length);
}

double LengthMetrics::correlation() const
{
    return std::ldexp(linearity, -length);
}

std::uint32_t primitiveModulus(int length)
{
    const std::vector<std::uint64_t> factors = primeFactors((std::uint64_t{1} << length) - 1);
    const std::uint32_t x = length == 1 ? 1 : 2;
    for (std::uint32_t modulus = (std::uint32_t{1} << length) | 1u;; modulus += 2)
        if (generates(x, modulus, length, factors))
            return modulus;
}

// For S(x) = x^-1 (with 0^-1 = 0) and any c != 0, S(c y) = c^-1 S(y). Two consequences:
// - Differences: with x = a y, S(x + a) + S(x) = a^-1 (S(y + 1) + S(y)), so row a of the difference table
//   is row 1 with its columns permuted (b -> a b): delta is the largest count of row 1.
// - Walsh values: every linear form is v -> Tr(alpha v) for one alpha, the trace form being
//   non-degenerate. With b.v = Tr(beta v), beta != 0, substituting x = beta z gives
//   b.S(x) = Tr(z^-1), and a.x = Tr(alpha beta z): W(a, b) depends on alpha beta alone. For any one b != 0
//   the values W(a, b) over all a are therefore all the values there are, so the transform of the lowest
//   output bit gives Lambda. The same substitution makes every non-zero component b.S a linear change of
//   variables of Tr(z^-1): all have one degree, and since the coordinates are components and a sum never
//   raises the degree, that is the degree of S.
LengthResult measureInversion(std::uint32_t modulus, int length, const Control &control)
{
    LengthResult result;
    Progress progress(control);
    Table inverses(std::size_t{1} << length);
    if (!fillInverses(modulus, length, inverses, control, progress)) {
        result.cancelled = true;
        return result;
    }
    LengthMetrics &m = result.metrics;
    m.length = length;
    m.computed = true;
    m.uniformity = uniformity(inverses);
    progress.report(40, 40, 0, 1);
    m.degree = algebraicDegree(lowestBit(inverses), length);
    m.affine = m.degree <= 1;
    int largest = 0;
    if (!largestWalshValue(inverses, largest, control, progress)) {
        result.cancelled = true;
        return result;
    }
    m.linearity = largest;
    m.nonlinearity = std::ldexp(1.0, length - 1) - largest / 2.0;
    return result;
}

double linearityBound(int length)
{
    const long double weil = std::ldexp(length % 2 ? std::sqrt(2.0L) : 1.0L, length / 2 + 1);
    return static_cast<double>(std::floor((weil + 1) / 4) * 4);
}

LengthMetrics provenMetrics(int length)
{
    LengthMetrics m;
    m.length = length;
    if (length <= 2) {
        // x and x + 1 on one bit, the square on two: affine, every difference and form certain.
        m.uniformity = 1 << length;
        m.linearity = 1 << length;
        m.degree = 1;
        m.affine = true;
        return m;
    }
    // Nyberg: inversion is differentially 2-uniform for odd L and 4-uniform for even L; its degree is the
    // binary weight of 2^L - 2.
    m.uniformity = length % 2 ? 2 : 4;
    m.degree = length - 1;
    m.linearity = linearityBound(length);
    m.linearityIsBound = true;
    m.nonlinearity = std::ldexp(1.0, length - 1) - m.linearity / 2;
    return m;
}

LengthResult lengthMetrics(int length, const Control &control)
{
    if (length > kMaxExactLength)
        return {provenMetrics(length), false};
    {
        std::lock_guard<std::mutex> lock(cacheMutex);
        const auto found = cache().find(length);
        if (found != cache().end())
            return {found->second, false};
    }
    LengthResult result = measureInversion(primitiveModulus(length), length, control);
    if (!result.cancelled) {
        std::lock_guard<std::mutex> lock(cacheMutex);
        cache()[length] = result.metrics;
    }
    return result;
}

KeyResult analyseKey(const KeySnapshot &key, const Control &control)
{
    KeyResult result;
    KeyReport &report = result.report;
    std::map<int, LengthMetrics> byLength;
    for (const KeySnapshot::Round &round : key.rounds)
        for (const KeySnapshot::Segment &segment : round.segments)
            byLength.emplace(segment.length, LengthMetrics());
    // Progress by the work of each length: 2^L for the measured ones.
    double total = 0, done = 0;
    for (const auto &entry : byLength)
        total += std::ldexp(1.0, std::min(entry.first, kMaxExactLength));
    for (auto &[length, metrics] : byLength) {
        if (control.cancelled()) {
            result.cancelled = true;
            return result;
        }
        const double share = std::ldexp(1.0, std::min(length, kMaxExactLength));
        Control part;
        part.cancel = control.cancel;
        if (control.progress)
            part.progress = [&](int percent) {
                control.progress(static_cast<int>(100 * (done + share * percent / 100) / total));
            };
        const LengthResult measured = lengthMetrics(length, part);
        if (measured.cancelled) {
            result.cancelled = true;
            return result;
        }
        metrics = measured.metrics;
        done += share;
        report.lengths.push_back(metrics);
    }
    for (const KeySnapshot::Round &round : key.rounds) {
        RoundSummary summary;
        summary.segments = static_cast<int>(round.segments.size());
        for (const KeySnapshot::Segment &segment : round.segments) {
            const LengthMetrics &m = byLength[segment.length];
            if (m.affine)
                summary.affineBits += m.length;
            const double p = m.differentialProbability(), c = m.correlation();
            if (p > summary.differentialProbability ||
                (p == summary.differentialProbability && m.length < summary.differentialLength)) {
                summary.differentialProbability = p;
                summary.differentialLength = m.length;
            }
            if (c > summary.correlation || (c == summary.correlation && m.length < summary.correlationLength)) {
                summary.correlation = c;
                summary.correlationLength = m.length;
                summary.correlationIsBound = m.linearityIsBound;
            }
        }
        report.rounds.push_back(summary);
    }
    for (std::size_t r = 1; r < report.rounds.size(); ++r) {
        const RoundSummary &a = report.rounds[r], &b = report.rounds[static_cast<std::size_t>(report.weakestRound)];
        if (std::make_tuple(a.differentialProbability, a.correlation, a.affineBits) >
            std::make_tuple(b.differentialProbability, b.correlation, b.affineBits))
            report.weakestRound = static_cast<int>(r);
    }
    if (control.progress)
        control.progress(100);
    return result;
}

QString countText(double value)
{
    return value < 1e15 ? QString::number(value, 'f', 0) : QString::number(value, 'g', 4);
}

QString shareText(double value)
{
    return QString::number(value, 'g', 4);
}

} // namespace tireon::sbox
