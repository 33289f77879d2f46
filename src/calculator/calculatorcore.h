#pragma once

// What the polynomial calculator computes, as pure functions on texts: the window's slots read their
// widgets, call these and write the results.
//
// Reading a text as bits: every character is one bit, the first character the highest power; a character
// counts as 1 when it is a digit "1" to "9", anything else (letters, spaces, line feeds) as 0. Only the
// subtrahend of a subtraction is stricter: there just "1" counts as 1.

#include "poly/polinomm2.h"

#include <QString>

namespace tireon::calculator {

struct Inverse
{
    bool exists = true;
    QString text; // the inverse's digits, or noInverseMessage()
};

// The inverse of `source` modulo `modulus` (leading zeros of both dropped), as Evklid computes it. When
// the two have a common factor there is none, and the text is noInverseMessage(); a source of zeros
// keeps "0", the value the cipher's substitution gives it. An empty modulus or source gives an empty
// result.
Inverse inverse(const QString &modulus, const QString &source);
// inverse()'s text.
QString inverseText(const QString &modulus, const QString &source);
QString noInverseMessage();

// (a + b) and (a - b) modulo 2^n on n-bit texts, the first character most significant; texts of different
// lengths give lengthMismatchMessage().
QString addText(const QString &a, const QString &b);
QString subtractText(const QString &a, const QString &b);
QString lengthMismatchMessage();

struct Verdict
{
    bool reducible = true;
    QString matrixText; // the reduced Berlekamp matrix, one line per row, each ending in a line feed
};

// The irreducibility test of a text. Leading zero digits are dropped first (a text starting with "0"
// denotes the polynomial of its remaining digits). Fewer than three coefficients leave no matrix;
// x and x + 1 are then irreducible, constants and the empty text are not.
Verdict testText(const QString &text);

struct SearchResult
{
    QString polynomials; // one per line, no line feed after the last
    bool reducible = true;
    QString matrixText; // of the last search
};

// `count` searches of `attempts` candidates each for polynomials of n coefficients (degree n - 1), one
// PolinomM2 reused, as the calculator runs them.
SearchResult search(unsigned n, unsigned attempts, unsigned count);
SearchResult search(unsigned n, unsigned attempts, unsigned count, const PolinomM2::RandomSource &draw);

// The verdict display: text and style sheet of the verdict line.
QString verdictText(bool reducible);
QString verdictStyleSheet(bool reducible);

// Coefficients as digits, index 0 first; the matrix display of a polynomial's last search or test.
QString polynomialText(const PolinomM2 &p);
QString matrixText(const PolinomM2 &p);

} // namespace tireon::calculator
