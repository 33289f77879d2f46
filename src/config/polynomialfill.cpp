#include "config/polynomialfill.h"

#include "config/configtexts.h"
#include "poly/polinomm2.h"

namespace tireon::config {

QString filledPolynomialText(int length, bool generate, int attempts, const RandomSource &random)
{
    PolinomM2 polynomial;
    if (generate)
        polynomial.generateNePrivodim(static_cast<unsigned>(length) + 1, static_cast<unsigned>(attempts), random);
    if (polynomial.getPrivodim())
        return texts::reducible();
    QString digits(static_cast<int>(polynomial.getPolinomSize()), QLatin1Char('0'));
    for (unsigned i = 0; i < polynomial.getPolinomSize(); ++i) {
        if (polynomial.getPolinom(i))
            digits[static_cast<int>(i)] = QLatin1Char('1');
    }
    return digits;
}

} // namespace tireon::config
