// Kernels built with PCLMULQDQ and BMI2 (-mpclmul -mbmi2): the division steps shift by variable
// amounts on their critical path, and the BMI2 shifts neither need CL nor touch the flags.

#include "poly/gf2kernels.h"

#if defined(__PCLMUL__) && defined(__BMI2__)

#include <algorithm>
#include <utility>
#include <vector>

#include <wmmintrin.h>
#include <x86intrin.h>

namespace tireon::gf2::pclmulBmi2 {
#include "poly/gf2kernels_x86.inc"
} // namespace tireon::gf2::pclmulBmi2

#endif
