#pragma once

// Shared by the cipher tests: the iteration count and small conversions.

#include "cipher/block.h"
#include "cipher/compiledkey.h"

#include <QString>
#include <QtGlobal>

#include "seededsource.h"

#include <algorithm>
#include <array>
#include <memory>
#include <random>

namespace ciphertest {

using tireon::testing::iterations;

// An owned bool-per-bit array, the form the bit-string routines take.
class Bits
{
public:
    // An empty array holds no storage at all (GCC's bounds check misreads a zero-length allocation).
    explicit Bits(int size = 0)
        : size_(size), data_(size > 0 ? std::make_unique<bool[]>(static_cast<std::size_t>(size)) : nullptr)
    {
    }
    Bits(const Bits &other) : Bits(other.size_) { std::copy(other.begin(), other.end(), begin()); }
    Bits &operator=(const Bits &other)
    {
        Bits copy(other);
        std::swap(size_, copy.size_);
        std::swap(data_, copy.data_);
        return *this;
    }

    // From a digit string, "1" for 1 and anything else 0.
    static Bits of(const QString &digits)
    {
        Bits bits(digits.size());
        for (int i = 0; i < digits.size(); ++i)
            bits[i] = digits[i] == QLatin1Char('1');
        return bits;
    }
    static Bits random(std::mt19937_64 &rng, int size)
    {
        Bits bits(size);
        for (int i = 0; i < size; ++i)
            bits[i] = rng() & 1;
        return bits;
    }

    int size() const { return size_; }
    bool *data() { return data_.get(); }
    const bool *data() const { return data_.get(); }
    bool *begin() { return data_.get(); }
    bool *end() { return data_.get() + size_; }
    const bool *begin() const { return data_.get(); }
    const bool *end() const { return data_.get() + size_; }
    bool &operator[](int i) { return data_[static_cast<std::size_t>(i)]; }
    bool operator[](int i) const { return data_[static_cast<std::size_t>(i)]; }

    QString digits(int from = 0, int count = -1) const
    {
        const int n = count < 0 ? size_ - from : count;
        QString s;
        for (int i = from; i < from + n; ++i)
            s += data_[static_cast<std::size_t>(i)] ? QLatin1Char('1') : QLatin1Char('0');
        return s;
    }

    friend bool operator==(const Bits &a, const Bits &b)
    {
        return a.size_ == b.size_ && std::equal(a.begin(), a.end(), b.begin());
    }

private:
    int size_;
    std::unique_ptr<bool[]> data_;
};

inline tireon::Block randomBlock(std::mt19937_64 &rng)
{
    tireon::Block b;
    for (auto &w : b.w)
        w = rng();
    b.w[3] &= tireon::kTopWordMask;
    return b;
}

// A value of `bits` random bits in four words, bit i of word i / 64 the coefficient of x^i.
inline std::array<std::uint64_t, 4> randomBelow(std::mt19937_64 &rng, int bits)
{
    std::array<std::uint64_t, 4> p{};
    for (int i = 0; i < bits; ++i)
        if (rng() & 1)
            p[static_cast<std::size_t>(i / 64)] |= std::uint64_t{1} << (i % 64);
    return p;
}

// The key compiled with the given kernels; a refusal stops the test, since every key here is valid.
inline std::shared_ptr<const tireon::CompiledKey>
compiled(const tireon::KeySnapshot &key, tireon::CompiledKey::Kernels kernels = tireon::CompiledKey::Kernels::Best)
{
    tireon::CompileResult result = tireon::CompiledKey::compile(key, kernels);
    if (!result.key)
        qFatal("refused: %s", qPrintable(result.error));
    return result.key;
}

} // namespace ciphertest
