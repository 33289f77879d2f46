#pragma once

// Reference model of the block transform: the long-hand algorithm on one bool per bit and one byte per
// polynomial coefficient, with the recursive Evklid of the polynomial reference model. Written for
// clarity only; the compiled key is compared with it bit for bit.

#include "cipher/keysnapshot.h"

namespace reference {

// A = A + B and A = A - B modulo 2^240, index 239 the least significant bit.
void add240(bool *a, const bool *b);
void subtract240(bool *a, const bool *b);

// The substitution of one round on a working block (the same in both directions).
void substitute(const tireon::KeySnapshot::Round &round, bool *w);

// In place on the first size / 240 blocks; with chaining on, chainRegister (240 bools) is read and
// advanced. The key must be valid for CompiledKey (balanced, polynomials of the right size).
int shivrovanie(const tireon::KeySnapshot &key, bool *data, int size, bool chainingOn, bool *chainRegister);
int rasshivrovanie(const tireon::KeySnapshot &key, bool *data, int size, bool chainingOn, bool *chainRegister);

} // namespace reference
