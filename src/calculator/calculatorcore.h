#pragma once

// What the polynomial calculator computes, as pure functions on texts: the window's slots read their
// widgets, call these and write the results.
//
// Reading a text as bits: every character is one bit, the first character the highest power; a character
// counts as 1 when it is a digit "1" to "9", anything else (letters, spaces, line feeds) as 0. Only the
// subtrahend of a subtraction is stricter: there just "1" counts as 1.

#include "poly/polinomm2.h"
#include "poly/randomsource.h"
#include "poly/stepcontrol.h"

#include <QString>

#include <vector>

namespace tireon::calculator {

struct Inverse
{
    bool exists = true;      // false: `text` says why there is none
    bool badModulus = false; // the modulus is a constant or empty: the input is refused, not answered
    QString text;            // the inverse's digits, or why there is none
};

// The inverse of `source` modulo `modulus` (leading zeros of both dropped), as Evklid computes it. A
// modulus of degree below 1 (a constant, zeros or nothing) is refused with badModulusMessage(). Zero has
// no inverse (zeroSourceMessage()), nor has a source sharing a factor with the modulus
// (noInverseMessage()). An empty source gives an empty result.
Inverse inverse(const QString &modulus, const QString &source);
// inverse()'s text.
QString inverseText(const QString &modulus, const QString &source);
QString noInverseMessage();
QString zeroSourceMessage();
QString badModulusMessage();

// (a + b) and (a - b) modulo 2^n on n-bit texts, the first character most significant; texts of different
// lengths give lengthMismatchMessage().
QString addText(const QString &a, const QString &b);
QString subtractText(const QString &a, const QString &b);
QString lengthMismatchMessage();

// Matrices of polynomials of a higher degree are not written out by the window: their text alone would
// take d * d characters.
constexpr int kShownMatrixDegree = 1024;

struct Verdict
{
    bool reducible = true;
    QString matrixText;     // the reduced Berlekamp matrix, one line per row, each ending in a line feed
    bool cancelled = false; // stopped halfway: nothing else here holds
};

// The irreducibility test of a text. Leading zero digits are dropped first (a text starting with "0"
// denotes the polynomial of its remaining digits). Fewer than three coefficients leave no matrix;
// x and x + 1 are then irreducible, constants and the empty text are not. With a `matrixDegree` above 0,
// the matrix of a polynomial of a higher degree is not built and matrixText is matrixNotShownMessage().
Verdict testText(const QString &text);
Verdict testText(const QString &text, const StepControl &control, int matrixDegree = 0);

// One search's polynomial as the list shows it.
struct Listed
{
    QString digits;
    bool reducible = true; // true: the search ran out of attempts; digits are the last candidate tested
};

struct SearchResult
{
    std::vector<Listed> listed;
    // The list as text, one polynomial per line, no line feed after the last; the line of a search that
    // ran out of attempts says so after its digits (outOfAttemptsLine()).
    QString polynomials;
    bool reducible = true; // of the last listed polynomial
    QString matrixText;    // of the last listed polynomial
    bool cancelled = false;
    // Whether any listed polynomial is not proven irreducible.
    bool anyReducible() const;
};

// `count` searches of `attempts` candidates each for polynomials of n coefficients (degree n - 1). Each
// search that finds none lists the last candidate it tested, so every line is a polynomial whose verdict
// is its own; the verdict and matrix are those of the last line.
SearchResult search(unsigned n, unsigned attempts, unsigned count);
SearchResult search(unsigned n, unsigned attempts, unsigned count, const RandomSource &draw);
// The same polling `control` (progress over the whole run); `matrixDegree` as in testText.
SearchResult search(unsigned n, unsigned attempts, unsigned count, const RandomSource &draw, const StepControl &control,
                    int matrixDegree = 0);
QString outOfAttemptsLine(const QString &digits, unsigned attempts);
QString matrixNotShownMessage(int degree);

// The verdict display: text and style sheet of the verdict line.
QString verdictText(bool reducible);
QString verdictStyleSheet(bool reducible);

// Coefficients as digits, index 0 first; the matrix display of a polynomial's last search or test.
QString polynomialText(const PolinomM2 &p);
QString matrixText(const PolinomM2 &p);

} // namespace tireon::calculator
