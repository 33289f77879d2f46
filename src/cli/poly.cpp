// poly: the polynomial calculator.
#include "calculator/calculatorcore.h"
#include "cli/cli.h"
#include "cli/commands.h"
#include "config/wholekey.h"

namespace tireon::cli {

namespace {

bool readCount(const QString &text, unsigned minimum, unsigned &value)
{
    bool number = false;
    value = text.toUInt(&number);
    return number && value >= minimum;
}

// A polynomial argument is its coefficients as the digits 0 and 1 and nothing else: the calculator's box
// cannot hold other characters, and a typing slip should not give a verdict on another polynomial.
bool isPolynomial(const QString &text)
{
    if (text.isEmpty())
        return false;
    for (const QChar c : text)
        if (c != QLatin1Char('0') && c != QLatin1Char('1'))
            return false;
    return true;
}

// The first of `names`/`values` that is not a polynomial, as a usage message; empty when all are.
QString polynomialRefusal(const QStringList &names, const QStringList &values)
{
    for (int i = 0; i < names.size(); ++i)
        if (!isPolynomial(values.value(i)))
            return Cli::tr("%1 \"%2\" is not a polynomial: only the digits 0 and 1 are allowed")
                .arg(names[i], values.value(i));
    return QString();
}

} // namespace

int poly(const QStringList &arguments)
{
    namespace calc = tireon::calculator;
    Command command(QStringLiteral("poly"),
                    Cli::tr("The polynomial calculator:\n"
                            "  inverse MODULUS SOURCE            inverse of SOURCE modulo MODULUS\n"
                            "  test POLY                         irreducibility test with its matrix\n"
                            "  search DEGREE [ATTEMPTS] [COUNT]  COUNT irreducible polynomials of DEGREE\n"
                            "                                    digits each (degree DEGREE - 1), with the\n"
                            "                                    matrix of the last; DEGREE counts digits as\n"
                            "                                    the calculator's degree box does; a search\n"
                            "                                    that runs out of attempts lists its last\n"
                            "                                    candidate, marked, and the exit status is 1\n"
                            "Polynomials are written with the digits 0 and 1 only, highest power first."));
    command.parser().addPositionalArgument(Cli::tr("OPERATION"), Cli::tr("inverse, test or search."));
    if (const int status = command.parse(arguments); status >= 0)
        return status;
    const QStringList args = command.parser().positionalArguments();
    const QString operation = args.value(0);
    if (operation == QLatin1String("inverse")) {
        if (args.size() != 3)
            return command.usageError(Cli::tr("inverse takes MODULUS SOURCE"));
        if (const QString refusal = polynomialRefusal({Cli::tr("MODULUS"), Cli::tr("SOURCE")}, args.mid(1));
            !refusal.isEmpty())
            return command.usageError(refusal);
        const calc::Inverse inverse = calc::inverse(args[1], args[2]);
        if (inverse.badModulus)
            return command.usageError(inverse.text);
        if (!inverse.exists) {
            complain(inverse.text);
            return Failure;
        }
        printOut(inverse.text + QLatin1Char('\n'));
        return Success;
    }
    if (operation == QLatin1String("test")) {
        if (args.size() != 2)
            return command.usageError(Cli::tr("test takes POLY"));
        if (const QString refusal = polynomialRefusal({Cli::tr("POLY")}, args.mid(1)); !refusal.isEmpty())
            return command.usageError(refusal);
        const calc::Verdict verdict = calc::testText(args[1]);
        printOut(calc::verdictText(verdict.reducible) + QLatin1Char('\n') + verdict.matrixText);
        return Success;
    }
    if (operation == QLatin1String("search")) {
        if (args.size() < 2 || args.size() > 4)
            return command.usageError(Cli::tr("search takes DEGREE [ATTEMPTS] [COUNT]"));
        unsigned degree = 0;
        unsigned attempts = config::kPolynomialAttempts;
        unsigned count = 1;
        if (!readCount(args[1], 3, degree) || (args.size() > 2 && !readCount(args[2], 1, attempts)) ||
            (args.size() > 3 && !readCount(args[3], 1, count)))
            return command.usageError(Cli::tr("DEGREE from 3, ATTEMPTS and COUNT from 1"));
        // The calculator passes its degree box on as the number of coefficients; the same number here gives
        // the same polynomials.
        const calc::SearchResult result = calc::search(degree, attempts, count);
        // A search that ran out of attempts says so on its own line; the verdict and the matrix below are
        // those of the last polynomial listed, as in the calculator.
        printOut(result.polynomials + QLatin1Char('\n') + calc::verdictText(result.reducible) + QLatin1Char('\n') +
                 Cli::tr("Berlekamp matrix (reduced) of the last polynomial above:\n") + result.matrixText);
        return result.anyReducible() ? Failure : Success;
    }
    return command.usageError(operation.isEmpty() ? Cli::tr("no operation given")
                                                  : Cli::tr("unknown operation %1").arg(operation));
}

} // namespace tireon::cli
