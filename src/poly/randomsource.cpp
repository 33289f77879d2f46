#include "poly/randomsource.h"

#include <QRandomGenerator64>

namespace tireon {

const RandomSource &systemRandom()
{
    static const RandomSource source = [] { return QRandomGenerator64::system()->generate(); };
    return source;
}

} // namespace tireon
