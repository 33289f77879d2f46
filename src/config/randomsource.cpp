#include "config/randomsource.h"

#include <QRandomGenerator64>

namespace tireon::config {

RandomSource systemRandom()
{
    return [] { return QRandomGenerator64::system()->generate(); };
}

} // namespace tireon::config
