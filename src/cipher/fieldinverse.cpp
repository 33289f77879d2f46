#include "cipher/fieldinverse.h"

#include <algorithm>
#include <array>
#include <map>
#include <random>
#include <utility>

namespace tireon::fieldinverse {

namespace {

using Value = std::array<Word, 4>;

bool bitOf(const Value &v, int i)
{
    return (v[static_cast<std::size_t>(i >> 6)] >> (i & 63)) & 1;
}

int degreeOf(const Value &v)
{
    for (int i = 3; i >= 0; --i)
        if (v[static_cast<std::size_t>(i)])
            return 64 * i + 63 - __builtin_clzll(v[static_cast<std::size_t>(i)]);
    return -1;
}

void xorInto(Value &dst, const Value &src)
{
    for (std::size_t k = 0; k < 4; ++k)
        dst[k] ^= src[k];
}

// The arithmetic the tables are built with.
class Builder
{
public:
    Builder(const batchinverse::Modulus &mod, Multiply mul) : mod_(mod), mul_(mul)
    {
        for (int w = 0; w < 4; ++w)
            one_[static_cast<std::size_t>(w)] = mod.one[w];
        r2_ = one_;
        for (int i = 0; i < 64 * mod.words; ++i)
            timesX(r2_);
    }

    int degree() const { return mod_.degree; }
    const Value &rModM() const { return one_; }

    // v = v * x mod m.
    void timesX(Value &v) const
    {
        for (int w = 3; w > 0; --w)
            v[static_cast<std::size_t>(w)] =
                (v[static_cast<std::size_t>(w)] << 1) | (v[static_cast<std::size_t>(w) - 1] >> 63);
        v[0] <<= 1;
        if (bitOf(v, mod_.degree))
            for (int w = 0; w < 4; ++w)
                v[static_cast<std::size_t>(w)] ^= mod_.m[w];
    }

    Value mont(const Value &a, const Value &b) const
    {
        Value r;
        mul_(mod_, a.data(), b.data(), r.data());
        return r;
    }
    // The Montgomery form a * R of a plain value.
    Value toMont(const Value &a) const { return mont(a, r2_); }

    // The images c_j = x^(j * 2^e) * R of the basis x^j: c_0 = R, c_j = c_j-1 * g with g = x^(2^e).
    std::vector<Value> columns(int e) const
    {
        Value g = one_;
        timesX(g); // x * R
        for (int i = 0; i < e; ++i)
            g = mont(g, g);
        std::vector<Value> c(static_cast<std::size_t>(mod_.degree));
        c[0] = one_;
        for (std::size_t j = 1; j < c.size(); ++j)
            c[j] = mont(c[j - 1], g);
        return c;
    }

private:
    const batchinverse::Modulus &mod_;
    Multiply mul_;
    Value one_{};
    Value r2_{};
};

// Appends the window table of the linear map that sends input bit i to images[i]: paddedWindows
// windows of 16 entries of entryWords(words) words.
std::uint32_t appendTable(const std::vector<Value> &images, int words, Tables &out)
{
    const auto offset = static_cast<std::uint32_t>(out.size());
    const int bits = static_cast<int>(images.size());
    const int stride = entryWords(words);
    Value entries[16];
    for (int w = 0; w < paddedWindows(bits); ++w) {
        entries[0] = Value{};
        for (int v = 1; v < 16; ++v) {
            entries[v] = entries[v & (v - 1)];
            const int j = 4 * w + __builtin_ctz(static_cast<unsigned>(v));
            if (j < bits)
                xorInto(entries[v], images[static_cast<std::size_t>(j)]);
        }
        for (const Value &entry : entries)
            out.insert(out.end(), entry.begin(), entry.begin() + stride);
    }
    return offset;
}

// The image of v (its low `bits` bits) under the table at `offset` of entries of `words` words.
Value applyTablePortable(const Tables &maps, std::uint32_t offset, int bits, int words, const Value &v)
{
    Value image{};
    const int stride = entryWords(words);
    for (int w = 0; w < paddedWindows(bits); ++w) {
        const auto nibble = static_cast<int>((v[static_cast<std::size_t>(w >> 4)] >> (4 * (w & 15))) & 15);
        const Word *entry = maps.data() + offset + static_cast<std::size_t>((w * 16 + nibble) * stride);
        for (int k = 0; k < words; ++k)
            image[static_cast<std::size_t>(k)] ^= entry[k];
    }
    return image;
}

// Elimination over GF(2) that remembers which inputs each kept row sums: a row is kept under its top bit.
class Elimination
{
public:
    explicit Elimination(int bits)
        : rows_(static_cast<std::size_t>(bits)), sums_(static_cast<std::size_t>(bits)),
          used_(static_cast<std::size_t>(bits), false)
    {
    }

    // Reduces v, and with it sum (the inputs v stands for), by the rows kept so far, and keeps what is left
    // of it. False when nothing is left: v was a sum of earlier rows, and sum then says which inputs add
    // up to zero.
    bool add(Value &v, Value &sum)
    {
        for (int h = degreeOf(v); h >= 0; h = degreeOf(v)) {
            const auto at = static_cast<std::size_t>(h);
            if (!used_[at]) {
                used_[at] = true;
                rows_[at] = v;
                sums_[at] = sum;
                return true;
            }
            xorInto(v, rows_[at]);
            xorInto(sum, sums_[at]);
        }
        return false;
    }

    // With every bit below `bits` kept: clears each row below its top bit, lowest first, so row h becomes
    // the unit vector h, and returns the sums, sums[h] the inputs that add up to it.
    std::vector<Value> unitSums()
    {
        for (std::size_t h = 0; h < rows_.size(); ++h)
            for (int j = static_cast<int>(h) - 1; j >= 0; --j)
                if (bitOf(rows_[h], j)) {
                    xorInto(rows_[h], rows_[static_cast<std::size_t>(j)]);
                    xorInto(sums_[h], sums_[static_cast<std::size_t>(j)]);
                }
        return sums_;
    }

private:
    std::vector<Value> rows_, sums_;
    std::vector<bool> used_;
};

// A subfield of 2^t elements: the kernel of v -> (F^t(v) - v) * R, reduced so that each basis vector
// alone has its pivot (its top bit), in the order of the pivots, lowest first.
bool subfield(const Builder &b, int t, Coordinates &coordinates, std::vector<Value> &basis)
{
    const int n = b.degree();
    const std::vector<Value> c = b.columns(t);
    Elimination image(n);
    std::vector<Value> kernel;
    Value xj = b.rModM();
    for (int j = 0; j < n; ++j) {
        Value v = c[static_cast<std::size_t>(j)];
        xorInto(v, xj);
        b.timesX(xj);
        Value comb{};
        comb[static_cast<std::size_t>(j >> 6)] |= Word{1} << (j & 63);
        if (!image.add(v, comb))
            kernel.push_back(comb);
    }
    if (static_cast<int>(kernel.size()) != t)
        return false;
    for (int i = 0; i < t; ++i) {
        std::sort(kernel.begin() + i, kernel.end(),
                  [](const Value &x, const Value &y) { return degreeOf(x) > degreeOf(y); });
        const int p = degreeOf(kernel[static_cast<std::size_t>(i)]);
        if (p < 0)
            return false;
        for (int k = 0; k < t; ++k)
            if (k != i && bitOf(kernel[static_cast<std::size_t>(k)], p))
                xorInto(kernel[static_cast<std::size_t>(k)], kernel[static_cast<std::size_t>(i)]);
    }
    std::reverse(kernel.begin(), kernel.end());
    coordinates = Coordinates{};
    coordinates.dimension = t;
    for (const Value &v : kernel) {
        const int p = degreeOf(v);
        coordinates.mask[p >> 6] |= Word{1} << (p & 63);
        ++coordinates.count[p >> 6];
    }
    basis = std::move(kernel);
    return true;
}

// The inverse of every element of the last subfield, as coordinates, by the powers of a generator.
bool bottomInverses(const Builder &b, const Coordinates &coordinates, const std::vector<Value> &basis,
                    std::vector<std::uint16_t> &inverses)
{
    const int t = coordinates.dimension;
    const auto indexOf = [&](const Value &v) {
        Word out[4];
        gatherPortable(coordinates, v.data(), out);
        return static_cast<std::size_t>(out[0]);
    };
    const auto element = [&](std::size_t index) {
        Value v{};
        for (int i = 0; i < t; ++i)
            if ((index >> i) & 1)
                xorInto(v, basis[static_cast<std::size_t>(i)]);
        return v;
    };
    const std::size_t size = std::size_t{1} << t;
    const std::size_t order = size - 1;
    const Value oneValue{1, 0, 0, 0};
    std::vector<std::uint16_t> powers(order);
    for (std::size_t candidate = 2; candidate < size; ++candidate) {
        const Value g = b.toMont(element(candidate));
        Value p = oneValue;
        std::size_t i = 0;
        for (; i < order; ++i) {
            powers[i] = static_cast<std::uint16_t>(indexOf(p));
            p = b.mont(p, g);
            if (p == oneValue)
                break;
        }
        if (i + 1 != order)
            continue; // not a generator
        inverses.assign(size, 0);
        for (std::size_t k = 0; k < order; ++k)
            inverses[powers[k]] = powers[(order - k) % order];
        return true;
    }
    return false;
}

// A subfield of degree d (given by its pivot coordinates and basis) as a field of its own: the minimal
// polynomial of a generator g, the values g^i (i < d) here, and for each coordinate the value of the
// subfield's own basis (the powers of g) it stands for.
struct Embedding
{
    Value modulus{};
    std::vector<Value> powers;    // [i]: g^i, a plain value here
    std::vector<Value> fromPivot; // [j]: the pivot-j basis vector in the powers of g
};

bool embed(const Builder &b, const Coordinates &coordinates, const std::vector<Value> &basis, Embedding &out)
{
    const int d = coordinates.dimension;
    std::mt19937_64 rng(0x5eed);
    for (int attempt = 0; attempt < 64; ++attempt) {
        Value g{};
        for (const Value &v : basis)
            if (rng() & 1)
                xorInto(g, v);
        const Value gMont = b.toMont(g);
        // The coordinates of the powers of g, each with the powers it sums (mu).
        Elimination powersOfG(d);
        std::vector<Value> powers;
        Value p{1, 0, 0, 0};
        bool independent = true;
        for (int i = 0; i <= d && independent; ++i) {
            Value c{}, mu{};
            gatherPortable(coordinates, p.data(), c.data());
            mu[static_cast<std::size_t>(i >> 6)] |= Word{1} << (i & 63);
            if (i == d) {
                powersOfG.add(c, mu);
                out.modulus = mu; // g^d plus the lower powers that make it zero
            } else {
                independent = powersOfG.add(c, mu);
                powers.push_back(p);
                p = b.mont(p, gMont);
            }
        }
        if (!independent)
            continue;
        out.fromPivot = powersOfG.unitSums();
        out.powers = std::move(powers);
        return degreeOf(out.modulus) == d;
    }
    return false;
}

// The degrees of the descent, n first; each step halves an even degree and takes an odd one to its
// largest proper divisor (1 for a prime), until the degree is small enough for a table.
std::vector<int> descent(int n)
{
    std::vector<int> degrees{n};
    for (int d = n; d > 8 && !(d <= kBottomOddBits && d % 2 == 1);) {
        int next = 1;
        if (d % 2 == 0) {
            next = d / 2;
        } else {
            for (int p = 3; p * p <= d; p += 2)
                if (d % p == 0) {
                    next = d / p;
                    break;
                }
        }
        degrees.push_back(next);
        d = next;
    }
    return degrees;
}

// The chain of one step from degree d to `next`: Double and Input ops with their exponents, then the
// Level (or Top) op.
std::vector<std::pair<OpKind, int>> stepOps(int d, int next)
{
    std::vector<std::pair<OpKind, int>> ops;
    const int chain = d / next - 1;
    int i = 1;
    for (int bit = 30 - __builtin_clz(static_cast<unsigned>(chain)); bit >= 0; --bit) {
        ops.emplace_back(OpKind::Double, next * i);
        i *= 2;
        if ((chain >> bit) & 1) {
            ops.emplace_back(OpKind::Input, next);
            ++i;
        }
    }
    ops.emplace_back(next == 1 ? OpKind::Top : OpKind::Level, next);
    return ops;
}

} // namespace

void gatherPortable(const Coordinates &c, const Word *v, Word *out)
{
    out[0] = out[1] = out[2] = out[3] = 0;
    int at = 0;
    for (int k = 0; k < 4; ++k)
        for (Word mask = c.mask[k]; mask; mask &= mask - 1, ++at)
            out[at >> 6] |= ((v[k] >> __builtin_ctzll(mask)) & 1) << (at & 63);
}

int plannedOps(int degree)
{
    const std::vector<int> degrees = descent(degree);
    int ops = 0;
    for (std::size_t i = 1; i < degrees.size(); ++i)
        ops += static_cast<int>(stepOps(degrees[i - 1], degrees[i]).size());
    return ops;
}

// Below this a word-level Euclid, or the lanes of a round's middle segments, are as fast, and the
// tables of a key with many segments cost more in cache misses than they save.
constexpr int kMinDegree = 64;

bool preferred(int degree)
{
    return degree >= kMinDegree;
}

std::shared_ptr<const Field> prepare(const Word *m, batchinverse::Level level)
{
    auto f = std::make_shared<Field>();
    f->mod = batchinverse::prepare(m);
    const int n = f->mod.degree;
    const int words = f->mod.words;
    // m^-1 modulo x^(64 * words), a term at a time: t = m * inverse, kept equal to 1 below bit i.
    {
        const int bits = 64 * words;
        Value t{}, inverse{1, 0, 0, 0};
        for (int w = 0; w < words; ++w)
            t[static_cast<std::size_t>(w)] = m[w];
        for (int i = 1; i < bits; ++i) {
            if (!bitOf(t, i))
                continue;
            inverse[static_cast<std::size_t>(i >> 6)] |= Word{1} << (i & 63);
            for (int w = words - 1; w >= 0; --w) { // t ^= m * x^i below x^bits
                const int from = w - (i >> 6);
                Word shifted = 0;
                if (from >= 0) {
                    shifted = (i & 63) ? m[from] << (i & 63) : m[from];
                    if ((i & 63) && from >= 1)
                        shifted |= m[from - 1] >> (64 - (i & 63));
                }
                t[static_cast<std::size_t>(w)] ^= shifted;
            }
        }
        std::copy(inverse.begin(), inverse.end(), f->inverse);
    }
    f->gather = level == batchinverse::Level::Avx2 || level == batchinverse::Level::Avx512;
    f->windows[0] = paddedWindows(n);
    const Builder b(f->mod, multiply(level));

    std::vector<int> degrees = descent(n);
    // The descent leaves these tables at the first subfield of fewer words, for a field of its own.
    bool goesOn = false;
    for (std::size_t l = 1; l < degrees.size(); ++l)
        if (degrees[l] > 1 && (degrees[l] + 63) / 64 < words) {
            degrees.resize(l + 1);
            goesOn = true;
            break;
        }
    std::vector<std::vector<Value>> bases(degrees.size());
    for (std::size_t l = 1; l < degrees.size(); ++l) {
        if (degrees[l] == 1)
            break;
        if (!subfield(b, degrees[l], f->level[l], bases[l]))
            return nullptr;
        f->windows[l] = paddedWindows(degrees[l]);
    }

    std::map<std::pair<int, int>, std::uint32_t> tables; // (exponent, level read through) -> offset
    std::map<int, std::vector<Value>> columnsOf;
    const auto tableFor = [&](int e, int l) {
        const int through = f->gather ? l : 0;
        auto found = tables.find({e, through});
        if (found != tables.end())
            return found->second;
        auto columns = columnsOf.find(e);
        if (columns == columnsOf.end())
            columns = columnsOf.emplace(e, b.columns(e)).first;
        std::vector<Value> images;
        if (through == 0) {
            images = columns->second;
        } else {
            for (const Value &v : bases[static_cast<std::size_t>(through)]) {
                Value image{};
                for (int j = 0; j < n; ++j)
                    if (bitOf(v, j))
                        xorInto(image, columns->second[static_cast<std::size_t>(j)]);
                images.push_back(image);
            }
        }
        const std::uint32_t offset = appendTable(images, words, f->maps);
        tables.emplace(std::make_pair(e, through), offset);
        return offset;
    };

    for (std::size_t l = 1; l < degrees.size(); ++l) {
        for (const auto &[kind, e] : stepOps(degrees[l - 1], degrees[l])) {
            if (f->opCount == kMaxOps || static_cast<int>(l) > kMaxLevels)
                return nullptr;
            const int at = static_cast<int>(l) - 1;
            f->ops[f->opCount++] = {kind, static_cast<std::uint8_t>(at), tableFor(e % n, at)};
        }
    }
    const int last = degrees.back();
    f->levels = static_cast<int>(degrees.size()) - 1;
    if (last == 1) {
        f->bottomBits = 0;
        return f;
    }
    if (goesOn) {
        const std::size_t l = degrees.size() - 1;
        Embedding embedding;
        if (!embed(b, f->level[l], bases[l], embedding))
            return nullptr;
        auto child = prepare(embedding.modulus.data(), level);
        if (!child)
            return nullptr;
        f->toChild = appendTable(embedding.fromPivot, child->mod.words, f->maps);
        f->fromChild = appendTable(embedding.powers, words, f->maps);
        // The child's first table, which reads its whole value, composed with the change of field: read
        // from the same coordinates beside toChild, it leaves the child's first step off the chain.
        if (child->opCount > 0) {
            std::vector<Value> first;
            for (const Value &v : embedding.fromPivot)
                first.push_back(
                    applyTablePortable(child->maps, child->ops[0].table, child->mod.degree, child->mod.words, v));
            f->toChildFirst = appendTable(first, child->mod.words, f->maps);
        }
        f->child = std::move(child);
        return f;
    }
    f->bottomBits = last;
    if (f->levels == 0 && !subfield(b, last, f->level[0], bases[0]))
        return nullptr;
    if (!bottomInverses(b, f->level[f->levels], bases[static_cast<std::size_t>(f->levels)], f->inverses))
        return nullptr;
    f->expand = appendTable(bases[static_cast<std::size_t>(f->levels)], words, f->maps);
    return f;
}

Routine routine(batchinverse::Level level)
{
    switch (level) {
#if defined(__x86_64__)
    case batchinverse::Level::Pclmul:
        return &pclmul::invert;
    case batchinverse::Level::Avx2:
        return &avx2::invert;
    case batchinverse::Level::Avx512:
        return &avx512::invert;
#endif
    default:
        return &portable::invert;
    }
}

ChainRoutine chainRoutine(batchinverse::Level level)
{
    switch (level) {
#if defined(__x86_64__)
    case batchinverse::Level::Pclmul:
        return &pclmul::encryptChain;
    case batchinverse::Level::Avx2:
        return &avx2::encryptChain;
    case batchinverse::Level::Avx512:
        return &avx512::encryptChain;
#endif
    default:
        return &portable::encryptChain;
    }
}

Multiply multiply(batchinverse::Level level)
{
    switch (level) {
#if defined(__x86_64__)
    case batchinverse::Level::Pclmul:
        return &pclmul::multiply;
    case batchinverse::Level::Avx2:
        return &avx2::multiply;
    case batchinverse::Level::Avx512:
        return &avx512::multiply;
#endif
    default:
        return &portable::multiply;
    }
}

} // namespace tireon::fieldinverse
