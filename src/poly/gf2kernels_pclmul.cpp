// Kernels built with PCLMULQDQ (this file alone is compiled with -mpclmul); used only after the
// processor has been checked for it.

#include "poly/gf2kernels.h"

#if defined(__PCLMUL__)

#include <algorithm>
#include <utility>
#include <vector>

#include <wmmintrin.h>
#include <x86intrin.h>

namespace tireon::gf2::pclmul {
#include "poly/gf2kernels_x86.inc"
} // namespace tireon::gf2::pclmul

#endif
