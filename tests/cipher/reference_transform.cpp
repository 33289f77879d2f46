/*
 * Transforms a bit array in place in 240-bit blocks, leaving a shorter tail untouched. Each round
 * first replaces every segment of the working block through substitute and then adds the round key
 * modulo 2^240. Decryption takes the rounds backwards, subtracting the key before the same
 * substitution. With chaining, the caller's register carries the previous ciphertext block from
 * one block to the next and from one call to the next.
 */
#include "reference_transform.h"

#include "reference_poly.h"

#include <stdexcept>
#include <vector>

namespace reference {

void add240(bool *a, const bool *b)
{
    int c = 0;
    for (int i = 239; i >= 0; --i) {
        const int t = a[i] + (b[i] ? 1 : 0) + c;
        a[i] = t % 2;
        c = t / 2;
    }
}

// Adds the two's complement of b: its bits inverted, plus one. The carry dropped in add240 makes
// this a subtraction modulo 2^240.
void subtract240(bool *a, const bool *b)
{
    bool n[240];
    for (int i = 0; i < 240; ++i)
        n[i] = 1 - (b[i] ? 1 : 0);
    bool one[240] = {};
    one[239] = true;
    add240(n, one);
    add240(a, n);
}

void substitute(const tireon::KeySnapshot::Round &round, bool *w)
{
    int pos = 0;
    for (const auto &segment : round.segments) {
        const int length = segment.length;
        if (length == 1) {
            if (segment.polynomial[0] == 1)
                w[pos] = !w[pos];
            pos = pos + 1;
            continue;
        }
        const Bytes a = fromMasBit(Bytes(w + pos, w + pos + length));
        Bytes x, y;
        Evklid(a, Bytes(segment.polynomial.begin(), segment.polynomial.end()), x, y);
        const int d = static_cast<int>(x.size()) - 1;
        if (d + 1 > length)
            throw std::logic_error("inverse longer than its segment");
        // x holds its highest coefficient first and may be shorter than the segment, so it is
        // aligned right: with length 4 and d = 1, offsets 0 and 1 become zero and x[0], x[1] land
        // in 2 and 3.
        for (int i = pos; i <= pos + length - d - 2; ++i)
            w[i] = 0;
        for (int j = 0; j <= d; ++j)
            w[pos + length - 1 - j] = x[static_cast<std::size_t>(d - j)];
        pos = pos + length;
    }
}

int shivrovanie(const tireon::KeySnapshot &key, bool *data, int size, bool chainingOn, bool *chainRegister)
{
    for (int b = 0; b + 240 <= size; b += 240) {
        bool w[240];
        for (int i = 0; i < 240; ++i)
            w[i] = data[b + i];
        if (chainingOn)
            add240(w, chainRegister);
        for (const auto &round : key.rounds) {
            substitute(round, w);
            add240(w, round.roundKey.data());
        }
        for (int i = 0; i < 240; ++i)
            data[b + i] = w[i];
        if (chainingOn)
            for (int i = 0; i < 240; ++i)
                chainRegister[i] = w[i];
    }
    return 0;
}

int rasshivrovanie(const tireon::KeySnapshot &key, bool *data, int size, bool chainingOn, bool *chainRegister)
{
    for (int b = 0; b + 240 <= size; b += 240) {
        bool w[240];
        for (int i = 0; i < 240; ++i)
            w[i] = data[b + i];
        for (int r = static_cast<int>(key.rounds.size()) - 1; r >= 0; --r) {
            subtract240(w, key.rounds[static_cast<std::size_t>(r)].roundKey.data());
            substitute(key.rounds[static_cast<std::size_t>(r)], w);
        }
        if (chainingOn) {
            subtract240(w, chainRegister);
            // data still holds the ciphertext here; the register must take it before the plaintext
            // overwrites it.
            for (int i = 0; i < 240; ++i)
                chainRegister[i] = data[b + i];
        }
        for (int i = 0; i < 240; ++i)
            data[b + i] = w[i];
    }
    return 0;
}

} // namespace reference
