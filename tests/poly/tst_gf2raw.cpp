// The packed layer against the reference model (exact Bezout coefficients) and NTL (inverses,
// irreducibility), for every kernel table the processor can run (PCLMULQDQ with and without BMI2, and
// the portable one).

#include "poly/gf2kernels.h"
#include "poly/gf2raw.h"
#include "polytestutil.h"
#include "reference_poly.h"

#include <NTL/GF2XFactoring.h>

#include <QTest>

#include <vector>

using namespace tireon::gf2;
using polytest::Poly;

namespace {

// Every kernel table the processor can run (the portable one always among them).
std::vector<const KernelTable *> kernelTables()
{
    // The tests below loop over this list, so a processor with fewer instruction sets simply runs
    // fewer rounds.
    return availableKernels();
}

// The reference Bezout coefficient x of a in x*a + y*b = gcd(a, b), packed.
Poly referenceX(const Poly &a, const Poly &b, int words, Poly *y = nullptr)
{
    // All 64 * words digits are passed, leading zeros included; Evklid cuts them itself. The
    // results are widened again to at least `words` words, to match the size of the kernels'
    // output.
    const unsigned size = static_cast<unsigned>(64 * words);
    reference::Bytes x, yb;
    reference::Evklid(polytest::toBytes(a, size), polytest::toBytes(b, size), x, yb);
    if (y)
        *y = polytest::fromBytes(yb, words);
    return polytest::fromBytes(x, words);
}

// Moduli of every kind: irreducible, reducible, sharing a factor with a, zero, and random degrees.
struct Pair
{
    // Both polynomials are stored in the same number of words, as the kernels take one width for
    // the two. Either may be zero.
    Poly a, m;
};

// Draws the degree of m first and derives the degree of a from it, so that each branch of the
// switch exercises a different relation between the two. The words above the degrees are zero.
Pair randomPair(std::mt19937_64 &rng, int words)
{
    const int maxDeg = 64 * words - 1;
    // Gives -1 to maxDeg, where -1 means the zero polynomial. With one word that is rng() % 65 -
    // 1, from -1 to 63.
    const int dm = static_cast<int>(rng() % static_cast<unsigned>(maxDeg + 2)) - 1;
    int da;
    switch (rng() % 4) {
    case 0:
        // One to three below dm, so it can fall to -4 when m is zero; the clamp after the switch
        // brings that back to -1.
        da = dm - 1 - static_cast<int>(rng() % 3);
        break; // the cipher's case: deg a < deg m
    case 1:
        da = static_cast<int>(rng() % static_cast<unsigned>(maxDeg + 2)) - 1;
        break; // anything
    case 2:
        da = dm;
        break; // equal degrees
    default:
        da = static_cast<int>(rng() % 8) - 1;
        break; // tiny a: long quotients
    }
    da = std::min(std::max(da, -1), maxDeg);
    // Braced initialization evaluates from left to right, so a always takes its random bits before
    // m and a seed reproduces the same pairs.
    Pair p{polytest::randomOfDegree(rng, da, words), polytest::randomOfDegree(rng, dm, words)};
    if (rng() % 5 == 0 && da >= 0 && dm >= 0) {
        // a common factor: multiply both by the same small polynomial when they still fit
        const Poly g = polytest::randomOfDegree(rng, 1 + static_cast<int>(rng() % 12), 1);
        Poly ag = multiply(p.a, g), mg = multiply(p.m, g);
        // The degree check must come before the resize: it guarantees that the words cut off hold
        // only zeros. If either product is too long, the original pair is kept.
        if (degree(ag) <= maxDeg && degree(mg) <= maxDeg) {
            ag.resize(words);
            mg.resize(words);
            p = {ag, mg};
        }
    }
    return p;
}

} // namespace

// Each test starts its own generator with its own fixed seed, so the tests do not depend on the
// order or on the selection in which they run.
class TestGf2Raw : public QObject
{
    Q_OBJECT

private slots:
    void invModSmallMatchesReference();
    void extendedEuclidMatchesReferenceAtAnyWidth();
    void inverseAgreesWithNtlForLongModuli();
    void irreducibilityAgreesWithNtl();
    void squareFreeAgreesWithNtl();
    void multiplyAgreesWithNtl();
    void kernelsGiveIdenticalProducts();
};

void TestGf2Raw::invModSmallMatchesReference()
{
    std::mt19937_64 rng(1);
    const int rounds = polytest::iterations(3000);
    // The generator is shared by the tables, so each one gets different pairs; a failure has to be
    // reproduced with the same set of tables.
    for (const KernelTable *table : kernelTables()) {
        for (int round = 0; round < rounds; ++round) {
            const int words = 1 + static_cast<int>(rng() % 4);
            const Pair p = randomPair(rng, words);
            // Filled with ones so that a word the kernel forgets to write shows up as a
            // difference.
            Poly x(words, ~Word{0});
            // The entry is chosen by the width in words, here 1 to 4.
            table->invModSmall[words](p.a.data(), p.m.data(), x.data());
            const Poly expected = referenceX(p.a, p.m, words);
            if (x != expected) {
                QFAIL(qPrintable(QStringLiteral("words %1, a %2, m %3")
                                     .arg(words)
                                     .arg(QString::fromLatin1(polytest::text(polytest::toBytes(p.a, 64 * words))))
                                     .arg(QString::fromLatin1(polytest::text(polytest::toBytes(p.m, 64 * words))))));
            }
        }
    }
    // The public entry point uses the same kernels.
    Poly a{0xd5}, m{0x800000005ull | (Word{1} << 35)}, x(1);
    // Here a is x^7+x^6+x^4+x^2+1 and m is x^35+x^2+1, both in a single word.
    invModSmall(a.data(), m.data(), x.data(), 1);
    QCOMPARE(x, referenceX(a, m, 1));
}

void TestGf2Raw::extendedEuclidMatchesReferenceAtAnyWidth()
{
    std::mt19937_64 rng(2);
    const int rounds = polytest::iterations(300);
    for (const KernelTable *table : kernelTables()) {
        for (int round = 0; round < rounds; ++round) {
            const int words = 1 + static_cast<int>(rng() % 6);
            const Pair p = randomPair(rng, words);
            Poly x(words), y(words), g(words);
            table->extendedEuclid(p.a.data(), p.m.data(), words, g.data(), x.data(), y.data());
            Poly yExpected;
            // x and y are not unique for a given gcd, so equality with the model also pins down
            // the course of the division steps, not just the identity checked below.
            QCOMPARE(x, referenceX(p.a, p.m, words, &yExpected));
            QCOMPARE(y, yExpected);
            // The function that computes only the gcd must agree with the full one.
            Poly gOnly(words);
            table->gcd(p.a.data(), p.m.data(), words, gOnly.data());
            QCOMPARE(gOnly, g);
            // x*a + y*m = g
            Poly lhs = multiply(x, p.a), rhs = multiply(y, p.m);
            // The two products can differ in length, so both are brought to the longer one before
            // they are added word by word. Addition is xor in GF(2).
            lhs.resize(std::max(lhs.size(), rhs.size()));
            rhs.resize(lhs.size());
            for (std::size_t i = 0; i < lhs.size(); ++i)
                lhs[i] ^= rhs[i];
            QCOMPARE(trimmed(lhs), trimmed(g));
        }
    }
}

void TestGf2Raw::inverseAgreesWithNtlForLongModuli()
{
    // Calculator sizes: thousands of digits, where the reference recursion would be slow.
    std::mt19937_64 rng(3);
    // One thirtieth of the usual count, but at least one round, because the operands are long.
    const int rounds = std::max(1, polytest::iterations(300) / 30);
    for (int round = 0; round < rounds; ++round) {
        const int d = 1000 + static_cast<int>(rng() % 5000);
        const int words = d / 64 + 1;
        const Poly m = polytest::randomOfDegree(rng, d, words);
        // The degree is between 0 and d - 1, so a is nonzero and already reduced modulo m.
        const Poly a = polytest::randomOfDegree(rng, static_cast<int>(rng() % static_cast<unsigned>(d)), words);
        const NTL::GF2X na = polytest::toNtl(a), nm = polytest::toNtl(m);
        NTL::GF2X g, s, t;
        NTL::XGCD(g, s, t, na, nm);
        Poly y, gg;
        const Poly x = extendedEuclid(a, m, &y, &gg);
        QCOMPARE(gg, trimmed(polytest::fromNtl(g, words)));
        // An inverse exists only when the gcd is 1, and NTL's InvMod reports an error otherwise.
        // The reduced inverse is unique, so it can be compared directly with x.
        if (NTL::IsOne(g)) {
            NTL::GF2X inv;
            NTL::InvMod(inv, na, nm);
            QCOMPARE(x, trimmed(polytest::fromNtl(inv, words)));
        }
    }
}

void TestGf2Raw::irreducibilityAgreesWithNtl()
{
    std::mt19937_64 rng(4);
    const int rounds = polytest::iterations(2000);
    for (const KernelTable *table : kernelTables()) {
        int irreducibleSeen = 0;
        for (int round = 0; round < rounds; ++round) {
            const int d = static_cast<int>(rng() % 301);
            const int words = d / 64 + 1;
            Poly f = polytest::randomOfDegree(rng, d, words);
            switch (round % 4) {
            case 0: { // a known irreducible one
                // For degree 0 the random f stays, which is the constant 1.
                if (d < 1)
                    break;
                NTL::GF2X base, irr;
                NTL::BuildIrred(base, d);
                // BuildRandomIrred needs an irreducible polynomial of the wanted degree to start
                // from, hence base.
                NTL::BuildRandomIrred(irr, base);
                f = polytest::fromNtl(irr, words);
                break;
            }
            case 1: // constant term 1, as every search candidate
                f[0] |= 1;
                break;
            case 2: { // a product of two large factors: no small factor to find
                if (d < 8)
                    break;
                NTL::GF2X g1, g2;
                NTL::BuildIrred(g1, d / 2);
                // The two degrees add up to d for odd d too: 9 gives 4 and 5.
                NTL::BuildIrred(g2, d - d / 2);
                f = polytest::fromNtl(g1 * g2, words);
                break;
            }
            default:
                break;
            }
            // Constants are not irreducible, so degree 0 is decided here and not left to NTL.
            const bool expected = d >= 1 && NTL::IterIrredTest(polytest::toNtl(f));
            irreducibleSeen += expected;
            QCOMPARE(table->isIrreducible(f.data(), words, nullptr), expected);
        }
        // One round in four supplies an irreducible polynomial unless its degree is 0, so an
        // eighth is a low bar. It keeps the comparison from passing on reducible inputs alone.
        QVERIFY(irreducibleSeen > rounds / 8);
    }
    // Larger degrees, where the generic width is used.
    for (int d : {257, 640, 1000}) {
        // These degrees take 5, 11 and 16 words.
        NTL::GF2X irr, g1, g2;
        NTL::BuildIrred(irr, d);
        NTL::BuildIrred(g1, d / 2);
        NTL::BuildIrred(g2, d - d / 2);
        QVERIFY(isIrreducible(polytest::fromNtl(irr, d / 64 + 1)));
        QVERIFY(!isIrreducible(polytest::fromNtl(g1 * g2, d / 64 + 1)));
    }
}

void TestGf2Raw::squareFreeAgreesWithNtl()
{
    std::mt19937_64 rng(5);
    const int rounds = polytest::iterations(2000);
    for (int round = 0; round < rounds; ++round) {
        const int d = static_cast<int>(rng() % 300);
        const int words = d / 64 + 1;
        Poly f = polytest::randomOfDegree(rng, d, words);
        if (round % 3 == 1) { // a repeated small factor
            const Poly g = polytest::randomOfDegree(rng, 1 + static_cast<int>(rng() % 10), 1);
            // The factor g enters twice, so f is not square-free whatever the random part was.
            f = multiply(multiply(f, g), g);
        }
        // The gcd with a zero derivative is f itself, so the expected answer is false except for
        // degree 0, where f is 1.
        if (round % 3 == 2) // a perfect square: the derivative is zero
            f = multiply(f, f);
        NTL::GF2X nf = polytest::toNtl(f), df;
        NTL::diff(df, nf);
        const bool expected = !NTL::IsZero(nf) && NTL::IsOne(NTL::GCD(nf, df));
        QCOMPARE(isSquareFree(f), expected);
    }
}

void TestGf2Raw::multiplyAgreesWithNtl()
{
    std::mt19937_64 rng(6);
    for (int round = 0; round < polytest::iterations(500); ++round) {
        const int words = 1 + static_cast<int>(rng() % 8);
        const Poly a = polytest::randomOfDegree(rng, static_cast<int>(rng() % (64u * words)), words);
        const Poly b = polytest::randomOfDegree(rng, static_cast<int>(rng() % (64u * words)), words);
        // The degree is at most 128 * words - 2, so 2 * words words hold the product.
        QCOMPARE(multiply(a, b), trimmed(polytest::fromNtl(polytest::toNtl(a) * polytest::toNtl(b), 2 * words)));
    }
}

void TestGf2Raw::kernelsGiveIdenticalProducts()
{
    std::mt19937_64 rng(7);
    const auto tables = kernelTables();
    for (int round = 0; round < 10000; ++round) {
        // The random shift varies the operand lengths from 64 bits down to a single bit or zero,
        // which full-width random words would almost never do.
        const Word a = rng() >> (rng() % 64), b = rng() >> (rng() % 64);
        Word lo0, hi0;
        tables.front()->clmul(a, b, lo0, hi0);
        // bit-serial definition
        Word lo = 0, hi = 0;
        for (int i = 0; i < 64; ++i) {
            if ((b >> i) & 1) {
                lo ^= a << i;
                // The bits of a << i that leave the low word belong here. For i = 0 there are
                // none, and a shift by 64 would be undefined.
                hi ^= i ? a >> (64 - i) : 0;
            }
        }
        QCOMPARE(lo0, lo);
        QCOMPARE(hi0, hi);
        for (const KernelTable *t : tables) {
            Word l, h;
            t->clmul(a, b, l, h);
            QCOMPARE(l, lo);
            QCOMPARE(h, hi);
        }
    }
}

// Supplies a main() with QCoreApplication, so no display is needed. The .moc file is included
// because the Q_OBJECT class is declared in this source file.
QTEST_GUILESS_MAIN(TestGf2Raw)
#include "tst_gf2raw.moc"
