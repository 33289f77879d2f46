#pragma once

// Reference model of PolinomM2: the long-hand algorithms on one byte per coefficient, highest power
// first, written for clarity and nothing else. The fast packed code is compared with it.
//
// Where the long-hand algorithms leave a case open, the model takes the same documented choice as
// PolinomM2: "the zero polynomial" means every coefficient is 0; shortEvklid and Evklid drop leading
// zeros of their operands first; an empty bit array reads as the zero polynomial; a Berlekamp row keeps
// the lowest d coefficients of a remainder that is longer than the row; the test of fewer than three
// coefficients has no matrix and calls only x and x + 1 irreducible; a search with no attempts keeps its
// random start.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace reference {

using Bytes = std::vector<std::uint8_t>;
using Matrix = std::vector<Bytes>;

struct Poly
{
    Bytes c{0};            // coefficients, index 0 = highest power
    bool privodim = false; // verdict of the last search or test
    Matrix matrix;         // reduced Berlekamp matrix of the last search or test
};

Poly fromText(const std::string &digits); // every character other than '0' counts as 1, kept as is
std::string toText(const Bytes &c);

bool isZero(const Bytes &c);
Bytes fromMasBit(const Bytes &bits); // fromMasBitToPolinomM2
Bytes minuspol(const Bytes &a, const Bytes &b);
Bytes ymnojpol(const Bytes &a, const Bytes &b);
// Division by the zero polynomial leaves the result as it was: `previous` is returned.
Bytes razdelpol(const Bytes &a, const Bytes &b, const Bytes &previous);
Bytes ostatokdelpol(const Bytes &a, const Bytes &b, const Bytes &previous);
Bytes setProizvod(const Bytes &p);
void shortEvklid(Bytes &a, Bytes &b);
void Evklid(const Bytes &a, const Bytes &b, Bytes &x, Bytes &y);
void sdvigVPravo(Bytes &c, unsigned n);
void sdvigVLevo(Bytes &c, unsigned n);

Matrix buildMatrix(const Bytes &f);
void reduceMatrix(Matrix &m);
bool lastRowNonZero(const Matrix &m);
void testNePrivodim(Poly &f);
void generateNePrivodim(Poly &object, unsigned n, unsigned attempts, const std::function<std::uint64_t()> &draw);

} // namespace reference
