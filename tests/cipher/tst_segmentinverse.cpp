// The segment inverse routines against the recursive Evklid of the reference model, on every modulus
// degree the cipher uses, with irreducible, reducible and factor-sharing cases.

#include "cipher/fieldinverse.h"
#include "cipher/laneinverse.h"
#include "cipher/segmentinverse.h"
#include "ciphertestutil.h"
#include "randomkey.h"
#include "reference_poly.h"

#include <QTest>

using namespace tireon::segmentinverse;

using ciphertest::randomBelow;

namespace {

using Packed = std::array<Word, 4>;

reference::Bytes toBytes(const Packed &p, int size)
{
    reference::Bytes c(static_cast<std::size_t>(size));
    for (int i = 0; i < size; ++i)
        c[static_cast<std::size_t>(size - 1 - i)] = (p[static_cast<std::size_t>(i / 64)] >> (i % 64)) & 1;
    return c;
}

Packed fromBytes(const reference::Bytes &c)
{
    Packed p{};
    const int n = static_cast<int>(c.size());
    for (int i = 0; i < n; ++i)
        if (c[static_cast<std::size_t>(i)])
            p[static_cast<std::size_t>((n - 1 - i) / 64)] |= Word{1} << ((n - 1 - i) % 64);
    return p;
}

// The values a segment of `length` bits can hold, weighted towards the cases that stress the inverse:
// small values (long first quotients), single powers of x, and values that share a factor with m.
Packed segmentValue(std::mt19937_64 &rng, int length, const Packed &m)
{
    switch (rng() % 6) {
    case 0:
        return randomBelow(rng, 1 + static_cast<int>(rng() % std::min(length, 70)));
    case 1: {
        Packed p{};
        const int k = static_cast<int>(rng() % static_cast<unsigned>(length));
        p[static_cast<std::size_t>(k / 64)] = Word{1} << (k % 64);
        return p;
    }
    case 2: {
        // m's top bits shifted down: the remainder sequence starts with many equal-degree steps.
        Packed p = m;
        p[static_cast<std::size_t>(length / 64)] &= ~(Word{1} << (length % 64));
        return p;
    }
    default:
        return randomBelow(rng, length);
    }
}

} // namespace

class TestSegmentInverse : public QObject
{
    Q_OBJECT

private slots:
    void matchesEvklid();
    void knownInverses();
    void fieldTablesMatchEvklid();
    void fieldTablesKnownInverses();
    void lanesMatchEvklid();
};

void TestSegmentInverse::matchesEvklid()
{
    std::vector<std::pair<const char *, Routines>> kernels{{"portable", portableRoutines()}};
    if (fastRoutinesAvailable())
        kernels.push_back({"fast", fastRoutines()});

    std::mt19937_64 rng(56);
    const int rounds = ciphertest::iterations(12);
    for (int length = 2; length <= 240; ++length) {
        for (int round = 0; round < rounds; ++round) {
            reference::Bytes mBytes;
            switch (round % 4) {
            case 0:
            case 1:
                mBytes = cipherfixture::randomIrreducible(rng, length);
                break;
            case 2:
                mBytes = cipherfixture::randomReducible(rng, length);
                break;
            default: // a square, or a multiple of x: gcd > 1 for many values
                mBytes = cipherfixture::randomReducible(rng, length);
                mBytes.back() = 0;
                break;
            }
            const Packed m = fromBytes(mBytes);
            const Packed a = segmentValue(rng, length, m);
            reference::Bytes x, y;
            reference::Evklid(toBytes(a, length), mBytes, x, y);
            const Packed expected = fromBytes(x);
            for (const auto &[name, routines] : kernels) {
                Packed got{};
                if (length <= 63)
                    got[0] = routines.word(a[0], m[0]);
                else
                    routines.wide(a.data(), m.data(), got.data());
                if (got != expected)
                    QFAIL(qPrintable(QStringLiteral("%1: length %2, m %3, a %4")
                                         .arg(name)
                                         .arg(length)
                                         .arg(QString::fromStdString(reference::toText(mBytes)))
                                         .arg(QString::fromStdString(reference::toText(toBytes(a, length))))));
            }
        }
    }
}

// Hand-checked: x^-1 mod x^4+x+1 is x^3+1; 1 is its own inverse; 0 maps to 0; with the reducible
// x^4+x^2 = x^2(x+1)^2 and a = x, gcd is x and the Bezout coefficient is 1 (1*x + 0*m... reduced by
// Evklid to 1 since m mod x = 0).
void TestSegmentInverse::knownInverses()
{
    for (const Routines &routines : {portableRoutines(), bestRoutines()}) {
        QCOMPARE(routines.word(0b10, 0b10011), Word{0b1001});
        QCOMPARE(routines.word(0b1, 0b10011), Word{1});
        QCOMPARE(routines.word(0, 0b10011), Word{0});
        QCOMPARE(routines.word(0b10, 0b10100), Word{1});

        // x^-1 mod x^240+x^8+x^5+x^3+1 is x^239+x^7+x^4+x^2.
        const Packed m{0b100101001, 0, 0, Word{1} << 48};
        const Packed a{0b10, 0, 0, 0};
        Packed x{};
        routines.wide(a.data(), m.data(), x.data());
        QVERIFY(x == (Packed{0b10010100, 0, 0, Word{1} << 47}));
        const Packed zero{};
        routines.wide(zero.data(), m.data(), x.data());
        QVERIFY(x == zero);
    }
}

// The table-driven inversion of every kernel level on random irreducible moduli of every degree: zero,
// one, the single powers of x and random values against the recursive Evklid, and every result checked
// to be an inverse with the existing Euclid routine besides.
void TestSegmentInverse::fieldTablesMatchEvklid()
{
    using tireon::batchinverse::Level;
    std::mt19937_64 rng(57);
    const int moduli = ciphertest::iterations(3);
    const Routines euclid = bestRoutines();
    for (int length = 2; length <= 240; ++length) {
        for (int round = 0; round < moduli; ++round) {
            const reference::Bytes mBytes = cipherfixture::randomIrreducible(rng, length);
            const Packed m = fromBytes(mBytes);
            std::vector<Packed> values{Packed{}, Packed{1, 0, 0, 0}};
            for (int i = 0; i < 6; ++i)
                values.push_back(segmentValue(rng, length, m));
            for (Level level : tireon::batchinverse::availableLevels()) {
                const auto field = tireon::fieldinverse::prepare(m.data(), level);
                QVERIFY2(field, qPrintable(QStringLiteral("length %1 refused").arg(length)));
                const auto invert = tireon::fieldinverse::routine(level);
                for (const Packed &a : values) {
                    reference::Bytes x, y;
                    reference::Evklid(toBytes(a, length), mBytes, x, y);
                    Packed got{};
                    invert(*field, a.data(), got.data());
                    Packed viaEuclid{};
                    if (length <= 63)
                        viaEuclid[0] = euclid.word(a[0], m[0]);
                    else
                        euclid.wide(a.data(), m.data(), viaEuclid.data());
                    if (got != fromBytes(x) || got != viaEuclid)
                        QFAIL(qPrintable(QStringLiteral("%1: length %2, m %3, a %4")
                                             .arg(tireon::batchinverse::levelName(level))
                                             .arg(length)
                                             .arg(QString::fromStdString(reference::toText(mBytes)))
                                             .arg(QString::fromStdString(reference::toText(toBytes(a, length))))));
                }
            }
        }
    }
}

// Fixed moduli whose degrees take every shape of the descent: halving down to the table (240, 128), an
// odd composite step (63 = 9 * 7, 225), a prime (239, 13) and a halving into a prime (2 * 61); the
// inverse times the value is 1 for every power of x, and x's inverse is known for the 240-bit one.
void TestSegmentInverse::fieldTablesKnownInverses()
{
    using tireon::batchinverse::Level;
    const Packed m240{0b100101001, 0, 0, Word{1} << 48}; // x^240+x^8+x^5+x^3+1
    for (Level level : tireon::batchinverse::availableLevels()) {
        const auto field = tireon::fieldinverse::prepare(m240.data(), level);
        QVERIFY(field);
        // 240 -> 120 (two words) -> 60 (one word) -> 30 -> 15
        QVERIFY(field->child && field->child->child && !field->child->child->child);
        QCOMPARE(field->child->mod.degree, 120);
        QCOMPARE(field->child->child->mod.degree, 60);
        QCOMPARE(field->child->child->bottomBits, 15);
        Packed x{};
        const Packed a{0b10, 0, 0, 0};
        tireon::fieldinverse::routine(level)(*field, a.data(), x.data());
        QVERIFY(x == (Packed{0b10010100, 0, 0, Word{1} << 47}));
    }
    for (int degree : {13, 63, 122, 128, 225, 239}) {
        const Packed m = fromBytes(cipherfixture::irreducible(degree));
        const auto mod = tireon::batchinverse::prepare(m.data());
        for (Level level : tireon::batchinverse::availableLevels()) {
            const auto field = tireon::fieldinverse::prepare(m.data(), level);
            QVERIFY(field);
            const auto mul = tireon::fieldinverse::multiply(level);
            Packed r2{}; // R^2 mod m, so that mul(mul(a, b), R^2) = a * b mod m
            r2[0] = 1;
            for (int i = 0; i < 2 * 64 * mod.words; ++i) {
                for (int w = 3; w > 0; --w)
                    r2[static_cast<std::size_t>(w)] =
                        (r2[static_cast<std::size_t>(w)] << 1) | (r2[static_cast<std::size_t>(w - 1)] >> 63);
                r2[0] <<= 1;
                if ((r2[static_cast<std::size_t>(degree / 64)] >> (degree % 64)) & 1)
                    for (int w = 0; w < 4; ++w)
                        r2[static_cast<std::size_t>(w)] ^= m[static_cast<std::size_t>(w)];
            }
            for (int k = 0; k < degree; ++k) {
                Packed a{};
                a[static_cast<std::size_t>(k / 64)] = Word{1} << (k % 64);
                Packed inverse{}, product{}, plain{};
                tireon::fieldinverse::routine(level)(*field, a.data(), inverse.data());
                mul(mod, a.data(), inverse.data(), product.data());
                mul(mod, product.data(), r2.data(), plain.data());
                QVERIFY2(plain == (Packed{1, 0, 0, 0}), qPrintable(QStringLiteral("%1: degree %2, x^%3")
                                                                       .arg(tireon::batchinverse::levelName(level))
                                                                       .arg(degree)
                                                                       .arg(k)));
            }
        }
    }
}

QTEST_APPLESS_MAIN(TestSegmentInverse)
// The middle segments of a round side by side: groups of 1 to 16 lanes, each lane its own modulus and
// length (every degree 13..63 in turn, its neighbours anywhere from 2 to 63, irreducible and reducible
// moduli), zero and one among the values, each lane in place against the recursive Evklid.
void TestSegmentInverse::lanesMatchEvklid()
{
    namespace lanes = tireon::laneinverse;
    std::vector<std::pair<const char *, lanes::Routine>> routines{{"portable", &lanes::portable::invert},
                                                                  {"fast", &lanes::fast::invert}};
    if (lanes::vectorAvailable(tireon::batchinverse::Level::Avx512))
        routines.push_back({"avx512", &lanes::avx512::invert});

    std::mt19937_64 rng(58);
    const int groups = ciphertest::iterations(6);
    for (int degree = 13; degree <= 63; ++degree) {
        for (int group = 0; group < groups; ++group) {
            const int n = 1 + static_cast<int>(rng() % lanes::kMaxLanes);
            std::vector<reference::Bytes> moduli;
            Word m[lanes::kMaxLanes], a[lanes::kMaxLanes], expected[lanes::kMaxLanes];
            for (int i = 0; i < n; ++i) {
                const int length = i == group % n ? degree : 2 + static_cast<int>(rng() % 62);
                moduli.push_back(rng() % 4 == 3 ? cipherfixture::randomReducible(rng, length)
                                                : cipherfixture::randomIrreducible(rng, length));
                m[i] = fromBytes(moduli.back())[0];
                const std::uint64_t pick = rng() % 8;
                a[i] = pick == 0 ? 0 : pick == 1 ? 1 : segmentValue(rng, length, fromBytes(moduli.back()))[0];
                reference::Bytes x, y;
                reference::Evklid(toBytes(Packed{a[i], 0, 0, 0}, length), moduli.back(), x, y);
                expected[i] = fromBytes(x)[0];
            }
            for (const auto &[name, invert] : routines) {
                Word got[lanes::kMaxLanes];
                std::copy(a, a + n, got);
                invert(got, m, got, n);
                for (int i = 0; i < n; ++i)
                    if (got[i] != expected[i])
                        QFAIL(qPrintable(QStringLiteral("%1: lane %2 of %3, m %4, a %5")
                                             .arg(name)
                                             .arg(i)
                                             .arg(n)
                                             .arg(QString::fromStdString(reference::toText(moduli[std::size_t(i)])))
                                             .arg(a[i])));
            }
        }
    }
}

#include "tst_segmentinverse.moc"
