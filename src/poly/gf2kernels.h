#pragma once

// The table of raw kernels; one instance per instruction set (see gf2kernels.inc).

#include "poly/gf2raw.h"
#include "poly/stepcontrol.h"

#include <vector>

namespace tireon::gf2 {

struct KernelTable
{
    // invModSmall[w] handles w words, 1 <= w <= 4.
    void (*invModSmall[5])(const Word *a, const Word *m, Word *x);
    void (*extendedEuclid)(const Word *a, const Word *b, int words, Word *g, Word *x, Word *y);
    void (*gcd)(const Word *a, const Word *b, int words, Word *g);
    void (*multiply)(const Word *a, const Word *b, int words, Word *r);
    bool (*isIrreducible)(const Word *f, int words, const StepControl *control);
    void (*clmul)(Word a, Word b, Word &lo, Word &hi);
};

namespace pclmulBmi2 {
const KernelTable &kernels();
}
namespace pclmul {
const KernelTable &kernels();
}
namespace portable {
const KernelTable &kernels();
}

// Every kernel table this processor can run, the fastest first; the first is the one in use.
std::vector<const KernelTable *> availableKernels();

} // namespace tireon::gf2
