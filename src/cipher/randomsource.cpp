#include "cipher/randomsource.h"

#include <QRandomGenerator64>

namespace tireon {

namespace {

class SystemRandom final : public RandomSource
{
public:
    std::uint64_t draw() override { return QRandomGenerator64::system()->generate(); }
};

} // namespace

RandomSource &systemRandom()
{
    static SystemRandom source;
    return source;
}

} // namespace tireon
