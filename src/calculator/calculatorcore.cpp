#include "calculator/calculatorcore.h"

#include "poly/berlekamp.h"
#include "poly/gf2raw.h"

#include <QCoreApplication>
#include <algorithm>
#include <memory>
#include <vector>

namespace tireon::calculator {

namespace {

const char reducibleStyle[] = "background-color: rgba(255, 0, 0, 135)";
const char irreducibleStyle[] = "background-color: rgba(50, 200, 78, 135)";

bool countsAsOne(QChar c)
{
    return c >= QLatin1Char('1') && c <= QLatin1Char('9');
}

std::vector<bool> readBits(const QString &text)
{
    std::vector<bool> bits(static_cast<std::size_t>(text.size()));
    for (int i = 0; i < text.size(); ++i)
        bits[static_cast<std::size_t>(i)] = countsAsOne(text[i]);
    return bits;
}

PolinomM2 normalizedPolynomial(const QString &text)
{
    const std::vector<bool> bits = readBits(text);
    auto array = std::make_unique<bool[]>(bits.size() + 1);
    std::copy(bits.begin(), bits.end(), array.get());
    PolinomM2 p;
    p.fromMasBitToPolinomM2(array.get(), static_cast<unsigned>(bits.size()));
    return p;
}

// A += B modulo 2^n, from the last (least significant) bit to the first.
void addInto(std::vector<bool> &a, const std::vector<bool> &b)
{
    bool carry = false;
    for (std::size_t i = a.size(); i-- > 0;) {
        const int sum = (a[i] ? 1 : 0) + (b[i] ? 1 : 0) + (carry ? 1 : 0);
        a[i] = sum & 1;
        carry = sum >= 2;
    }
}

QString bitsText(const std::vector<bool> &bits)
{
    QString s;
    s.reserve(static_cast<int>(bits.size()));
    for (bool b : bits)
        s += b ? QLatin1Char('1') : QLatin1Char('0');
    return s;
}

} // namespace

QString lengthMismatchMessage()
{
    return QCoreApplication::translate("Calculator", "Количество бит должно быть равным!");
}
QString verdictText(bool reducible)
{
    return reducible ? QCoreApplication::translate("Calculator", "Приводим")
                     : QCoreApplication::translate("Calculator", "Неприводим");
}
QString verdictStyleSheet(bool reducible)
{
    return QString::fromLatin1(reducible ? reducibleStyle : irreducibleStyle);
}

QString polynomialText(const PolinomM2 &p)
{
    QString s;
    s.reserve(static_cast<int>(p.getPolinomSize()));
    for (unsigned i = 0; i < p.getPolinomSize(); ++i)
        s += p.getPolinom(i) ? QLatin1Char('1') : QLatin1Char('0');
    return s;
}

QString matrixText(const PolinomM2 &p)
{
    const unsigned rows = p.getMatricaSize();
    if (rows == 0 || p.getPolinomSize() < 2)
        return QString();
    const unsigned columns = p.getPolinomSize() - 1;
    QString s;
    s.reserve(static_cast<int>(rows * (columns + 1)));
    for (unsigned r = 0; r < rows; ++r) {
        for (unsigned c = 0; c < columns; ++c)
            s += p.getMatricaBerlekempa(r, c) ? QLatin1Char('1') : QLatin1Char('0');
        s += QLatin1Char('\n');
    }
    return s;
}

QString zeroSourceMessage()
{
    return QCoreApplication::translate("Calculator",
                                       "У нуля нет обратного многочлена (замена сегмента оставляет 0 нулём).");
}

QString badModulusMessage()
{
    return QCoreApplication::translate("Calculator", "Модуль должен иметь степень не ниже 1!");
}

QString noInverseMessage()
{
    return QCoreApplication::translate(
        "Calculator", "Обратного многочлена не существует: исходный многочлен и модуль имеют общий делитель!");
}

Inverse inverse(const QString &modulus, const QString &source)
{
    const PolinomM2 m = normalizedPolynomial(modulus);
    if (m.getPolinomSize() < 2)
        return {false, true, badModulusMessage()};
    if (source.isEmpty())
        return {};
    const PolinomM2 a = normalizedPolynomial(source);
    if (a.isZero())
        return {false, false, zeroSourceMessage()};
    if (gf2::trimmed(gf2::gcd(a.packed(), m.packed())) != gf2::Poly{1})
        return {false, false, noInverseMessage()};
    PolinomM2 result, spare;
    PolinomM2::Evklid(a, m, result, spare);
    return {true, false, polynomialText(result)};
}

QString inverseText(const QString &modulus, const QString &source)
{
    return inverse(modulus, source).text;
}

QString addText(const QString &a, const QString &b)
{
    if (a.size() != b.size())
        return lengthMismatchMessage();
    std::vector<bool> sum = readBits(a);
    addInto(sum, readBits(b));
    return bitsText(sum);
}

QString subtractText(const QString &a, const QString &b)
{
    if (a.size() != b.size())
        return lengthMismatchMessage();
    // Two's complement of the subtrahend: every bit flipped, then 1 added.
    std::vector<bool> negated(static_cast<std::size_t>(b.size()));
    for (int i = 0; i < b.size(); ++i)
        negated[static_cast<std::size_t>(i)] = b[i] != QLatin1Char('1');
    std::vector<bool> one(negated.size(), false);
    if (!one.empty())
        one.back() = true;
    addInto(negated, one);
    std::vector<bool> difference = readBits(a);
    addInto(difference, negated);
    return bitsText(difference);
}

namespace {

QString matrixText(const gf2::BerlekampMatrix &m)
{
    QString s;
    s.reserve(static_cast<int>(m.rows() * (m.columns() + 1)));
    for (unsigned r = 0; r < m.rows(); ++r) {
        for (unsigned c = 0; c < m.columns(); ++c)
            s += m.at(r, c) ? QLatin1Char('1') : QLatin1Char('0');
        s += QLatin1Char('\n');
    }
    return s;
}

// The matrix display of f (leading coefficient 1, at least three coefficients), or why there is none;
// null when cancelled.
QString matrixDisplay(const PolinomM2 &f, const StepControl &control, int matrixDegree)
{
    const int d = static_cast<int>(f.getPolinomSize()) - 1;
    if (matrixDegree > 0 && d > matrixDegree)
        return matrixNotShownMessage(matrixDegree);
    gf2::BerlekampMatrix m =
        gf2::BerlekampMatrix::forPolynomial(f.packed().data(), static_cast<int>(f.packed().size()), d);
    if (!m.reduce(&control))
        return QString();
    return matrixText(m);
}

} // namespace

QString matrixNotShownMessage(int degree)
{
    return QCoreApplication::translate("Calculator", "Матрица Берлекемпа выводится для степени не выше %1.")
        .arg(degree);
}

Verdict testText(const QString &text)
{
    return testText(text, StepControl());
}

Verdict testText(const QString &text, const StepControl &control, int matrixDegree)
{
    PolinomM2 f = normalizedPolynomial(text);
    if (f.getPolinomSize() < 3) {
        PolinomM2::testNePrivodim(f);
        return {f.getPrivodim(), matrixText(f)};
    }
    // Two halves of the bar: the verdict, then the matrix.
    const StepControl verdictPart = control.part(0.0, 0.5);
    const bool irreducible = gf2::isIrreducible(f.packed().data(), static_cast<int>(f.packed().size()), &verdictPart);
    if (control.cancelled())
        return {true, QString(), true};
    const QString matrix = matrixDisplay(f, control.part(0.5, 0.5), matrixDegree);
    if (control.cancelled())
        return {true, QString(), true};
    return {!irreducible, matrix};
}

bool SearchResult::anyReducible() const
{
    return std::any_of(listed.begin(), listed.end(), [](const Listed &l) { return l.reducible; });
}

QString outOfAttemptsLine(const QString &digits, unsigned attempts)
{
    return QCoreApplication::translate("Calculator", "%1 — приводим: попытки кончились (%2)").arg(digits).arg(attempts);
}

SearchResult search(unsigned n, unsigned attempts, unsigned count)
{
    return search(n, attempts, count, systemRandom());
}

SearchResult search(unsigned n, unsigned attempts, unsigned count, const RandomSource &draw)
{
    return search(n, attempts, count, draw, StepControl());
}

SearchResult search(unsigned n, unsigned attempts, unsigned count, const RandomSource &draw, const StepControl &control,
                    int matrixDegree)
{
    SearchResult result;
    result.cancelled = true;
    PolinomM2 p, tested;
    // The searches take 90 % of the bar, the last polynomial's matrix the rest.
    const double share = 0.9 / std::max(count, 1u);
    for (unsigned i = 0; i < count; ++i) {
        const StepControl part = control.part(share * i, share);
        if (!p.generateNePrivodim(n, attempts, draw, &part, &tested))
            return result;
        // n <= 2 or no attempt tests nothing: the object itself is the polynomial listed.
        const PolinomM2 &shown = n <= 2 || attempts == 0 ? p : tested;
        Listed listed{polynomialText(shown), shown.getPrivodim()};
        if (i)
            result.polynomials += QLatin1Char('\n');
        result.polynomials += listed.reducible ? outOfAttemptsLine(listed.digits, attempts) : listed.digits;
        result.listed.push_back(std::move(listed));
    }
    if (result.listed.empty()) {
        result.cancelled = false;
        return result;
    }
    const bool untested = n <= 2 || attempts == 0;
    const PolinomM2 &last = untested ? p : tested;
    result.reducible = last.getPrivodim();
    if (untested) {
        result.matrixText = matrixText(last);
    } else {
        result.matrixText = matrixDisplay(last, control.part(0.9, 0.1), matrixDegree);
        if (control.cancelled())
            return result;
    }
    result.cancelled = false;
    return result;
}

} // namespace tireon::calculator
