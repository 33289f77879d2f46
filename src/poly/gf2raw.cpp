#include "poly/gf2raw.h"

#include "poly/gf2kernels.h"

#include <algorithm>
#include <utility>

namespace tireon::gf2 {

namespace {

const KernelTable &active()
{
    static const KernelTable &table = *availableKernels().front();
    return table;
}

} // namespace

std::vector<const KernelTable *> availableKernels()
{
    std::vector<const KernelTable *> tables;
#if defined(__x86_64__) || defined(__i386__)
    __builtin_cpu_init();
    const bool pclmul = __builtin_cpu_supports("pclmul");
    if (pclmul && __builtin_cpu_supports("bmi2"))
        tables.push_back(&pclmulBmi2::kernels());
    if (pclmul)
        tables.push_back(&pclmul::kernels());
#endif
    tables.push_back(&portable::kernels());
    return tables;
}

bool usesPclmul()
{
    return &active() != &portable::kernels();
}

void invModSmall(const Word *a, const Word *m, Word *x, int words)
{
    active().invModSmall[words](a, m, x);
}

void extendedEuclid(const Word *a, const Word *b, int words, Word *g, Word *x, Word *y)
{
    if (x || y) {
        active().extendedEuclid(a, b, words, g, x, y);
    } else if (g) {
        active().gcd(a, b, words, g);
    }
}

void gcd(const Word *a, const Word *b, int words, Word *g)
{
    active().gcd(a, b, words, g);
}

void multiply(const Word *a, const Word *b, int words, Word *r)
{
    active().multiply(a, b, words, r);
}

int degree(const Word *p, int words)
{
    for (int i = words - 1; i >= 0; --i) {
        if (p[i])
            return 64 * i + 63 - __builtin_clzll(p[i]);
    }
    return -1;
}

bool isIrreducible(const Word *f, int words, const StepControl *control)
{
    return active().isIrreducible(f, words, control);
}

bool isSquareFree(const Word *f, int words)
{
    const int d = degree(f, words);
    if (d < 0)
        return false;
    const int w = d / 64 + 1;
    // Over GF(2) the derivative keeps the odd powers, each lowered by one.
    Poly fd(w), g(w);
    for (int i = 0; i < w; ++i) {
        const Word next = i + 1 < w ? f[i + 1] : 0;
        fd[i] = ((f[i] >> 1) | (next << 63)) & 0x5555555555555555u;
    }
    active().gcd(f, fd.data(), w, g.data());
    return degree(g.data(), w) == 0;
}

Poly trimmed(Poly p)
{
    const int d = degree(p);
    p.resize(d < 0 ? 1 : static_cast<std::size_t>(d / 64 + 1));
    return p;
}

namespace {

// Both operands widened to a common width.
int commonWidth(Poly &a, Poly &b)
{
    const std::size_t w = std::max<std::size_t>({a.size(), b.size(), 1});
    a.resize(w);
    b.resize(w);
    return static_cast<int>(w);
}

} // namespace

Poly extendedEuclid(const Poly &a, const Poly &b, Poly *y, Poly *g)
{
    Poly aw = trimmed(a), bw = trimmed(b);
    const int w = commonWidth(aw, bw);
    Poly x(w), yy(y ? w : 0), gg(w);
    active().extendedEuclid(aw.data(), bw.data(), w, gg.data(), x.data(), y ? yy.data() : nullptr);
    if (y)
        *y = trimmed(std::move(yy));
    if (g)
        *g = trimmed(std::move(gg));
    return trimmed(std::move(x));
}

Poly gcd(const Poly &a, const Poly &b)
{
    Poly aw = trimmed(a), bw = trimmed(b);
    const int w = commonWidth(aw, bw);
    Poly g(w);
    active().gcd(aw.data(), bw.data(), w, g.data());
    return trimmed(std::move(g));
}

Poly multiply(const Poly &a, const Poly &b)
{
    Poly aw = trimmed(a), bw = trimmed(b);
    const int w = commonWidth(aw, bw);
    Poly r(2 * static_cast<std::size_t>(w));
    active().multiply(aw.data(), bw.data(), w, r.data());
    return trimmed(std::move(r));
}

} // namespace tireon::gf2
