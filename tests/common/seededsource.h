#pragma once
// Repeatable draws for filler bits and markers, where a test or fuzz target needs the same bytes every run.
#include "cipher/randomsource.h"

namespace tireon::testing {

using SeededRandom = tireon::SeededRandom;

} // namespace tireon::testing
