/*
 * Checks judgeBalance in three ways: against fixed answers with exact label texts, against the
 * plain reference on random texts, and by the order of its progress events. The digit helpers are
 * compared with the reference for every 16-bit code unit. A Recorder turns the progress callbacks
 * into a list of strings, which the progress test compares as a whole, so a missing, extra or
 * misplaced event fails.
 */
#include "criteria/balance.h"
#include "criteria/digitvalue.h"

#include "referencecriteria.h"
#include "testinputs.h"

#include <QtTest>

using namespace tireon::criteria;

namespace {

const QString kPlus =
    QStringLiteral("<html><head/><body><p align='center'><span style=' color:#00f400;'>+</span></p></body></html>");
const QString kMinus =
    QStringLiteral("<html><head/><body><p align='center'><span style=' color:#ec0000;'>-</span></p></body></html>");

// The hooks capture this, so a Recorder has to stay where it was built: the hooks of a copy would
// still write into the events of the first object.
struct Recorder
{
    QStringList events;
    ProgressHooks hooks{[this] { events << "started"; }, [this](int v) { events << QString::number(v); },
                        [this] { events << "finished"; }};
};

} // namespace

class TestBalance : public QObject
{
    Q_OBJECT
private slots:
    void digitValueReadsTheCharacterAsADecimalNumber();
    void knownAnswers_data();
    void knownAnswers();
    void matchesReferenceOnRandomTexts();
    void progressSteps_data();
    void progressSteps();
};

void TestBalance::digitValueReadsTheCharacterAsADecimalNumber()
{
    // The counter is an int because a char16_t would wrap from 0xFFFF to 0 and the loop would not
    // end.
    for (int u = 0; u <= 0xFFFF; ++u) {
        const char16_t c = char16_t(u);
        const int expected = reference::value(QChar(c));
        if (int(digitValue(c)) != expected || isNonZeroDigit(c) != (expected != 0) || isWideDigit(c) != (expected > 1))
            QFAIL(qPrintable(QStringLiteral("code unit U+%1").arg(u, 4, 16, QLatin1Char('0'))));
    }
}

void TestBalance::knownAnswers_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<qint64>("zeros");
    QTest::addColumn<bool>("holds");
    QTest::addColumn<QString>("zerosItem");
    QTest::addColumn<QString>("onesItem");

    QTest::newRow("empty fails with zero bounds") << QString() << qint64(0) << false << "0:0<0<0"
                                                  << "1:0<0<0";
    QTest::newRow("01 x 480 holds") << testinputs::repeated("01", 480) << qint64(480) << true << "0:440<480<520"
                                    << "1:440<480<520";
    QTest::newRow("960 zeros fail") << QString(960, '0') << qint64(960) << false << "0:440<960<520"
                                    << "1:440<0<520";
    // For n = 1 the bounds are (1 - 2.58) / 2 = -0.79 and (1 + 2.58) / 2 = 1.79, which print as -1
    // and 2. The verdict uses the unrounded values.
    QTest::newRow("one 1: bounds below zero round to -1") << "1" << qint64(0) << true << "0:-1<0<2"
                                                          << "1:-1<1<2";
    QTest::newRow("digit 2 counts as one, letter as zero") << "a2" << qint64(1) << true << "0:-1<1<3"
                                                           << "1:-1<1<3";
    QTest::newRow("other characters are zeros; tiny n always holds") << "x +\u0661" << qint64(4) << true << "0:-1<4<5"
                                                                     << "1:-1<0<5";
    // For n = 10000 the bounds are (10000 - 258) / 2 = 4871 and 5129. The comparison is strict, so
    // 4871 zeros fail here and 4872 pass in the next row.
    QTest::newRow("count on the lower bound fails")
        << QString(4871, '0') + QString(5129, '1') << qint64(4871) << false << "0:4871<4871<5129"
        << "1:4871<5129<5129";
    QTest::newRow("one inside both bounds holds")
        << QString(4872, '0') + QString(5128, '1') << qint64(4872) << true << "0:4871<4872<5129"
        << "1:4871<5128<5129";
    QTest::newRow("a million zeros print whole, never as 1e+06")
        << QString(1000000, '0') << qint64(1000000) << false << "0:498710<1000000<501290"
        << "1:498710<0<501290";
    QTest::newRow("seven digit counts keep every digit")
        << QString(1234567, '0') + QString(1000, '9') << qint64(1234567) << false << "0:616350<1234567<619217"
        << "1:616350<1000<619217";
}

void TestBalance::knownAnswers()
{
    QFETCH(QString, text);
    QFETCH(qint64, zeros);
    QFETCH(bool, holds);
    QFETCH(QString, zerosItem);
    QFETCH(QString, onesItem);

    const BalanceResult r = judgeBalance(text);
    QCOMPARE(r.n, qint64(text.size()));
    QCOMPARE(r.zeros, zeros);
    QCOMPARE(r.ones, r.n - zeros);
    QCOMPARE(r.holds, holds);
    QCOMPARE(r.zerosItem(), zerosItem);
    QCOMPARE(r.onesItem(), onesItem);
    QCOMPARE(r.labelHtml(), holds ? kPlus : kMinus);
}

void TestBalance::matchesReferenceOnRandomTexts()
{
    QRandomGenerator rng(20240601);
    const int rounds = testinputs::iterations(200);
    for (int i = 0; i < rounds; ++i) {
        // The first 40 rounds take the lengths 0 to 39 in order, which covers the empty text and
        // the tiny ones where the lower bound is negative; later lengths are random and below
        // 30000.
        const int n = i < 40 ? i : int(rng.bounded(30000));
        const QString text = i % 2 ? testinputs::randomBits(rng, n) : testinputs::randomDigitText(rng, n);
        const reference::Balance expected = reference::balance(text);
        Recorder recorder;
        // Each text is judged without and with hooks, since reporting progress must not change the
        // result.
        const std::initializer_list<const ProgressHooks *> variants{nullptr, &recorder.hooks};
        for (const ProgressHooks *hooks : variants) {
            const BalanceResult r = judgeBalance(text, hooks);
            QCOMPARE(r.n, expected.n);
            QCOMPARE(r.zeros, expected.zeros);
            QCOMPARE(r.ones, expected.ones);
            QCOMPARE(r.lower, expected.lower);
            QCOMPARE(r.upper, expected.upper);
            QCOMPARE(r.holds, expected.holds);
            QCOMPARE(r.zerosItem(), expected.zerosItem);
            QCOMPARE(r.onesItem(), expected.onesItem);
        }
    }
}

// One step is reported at each position divisible by max(1, n / 100), position 0 included. For 250
// the divisor is 2, giving 125 steps; for 24480 it is 244, giving 101, so the count can exceed
// 100.
void TestBalance::progressSteps_data()
{
    QTest::addColumn<int>("n");
    QTest::addColumn<int>("steps");
    QTest::newRow("empty: shown and closed") << 0 << 0;
    QTest::newRow("one character") << 1 << 1;
    QTest::newRow("96 bits of a 12-byte file: step 1") << 96 << 96;
    QTest::newRow("199: step 1") << 199 << 199;
    QTest::newRow("250: step 2") << 250 << 125;
    QTest::newRow("1050: step 10") << 1050 << 105;
    QTest::newRow("24480: step 244") << 24480 << 101;
}

void TestBalance::progressSteps()
{
    QFETCH(int, n);
    QFETCH(int, steps);
    // Checks the table against the reference count first, so a wrong table entry is told apart
    // from a fault in judgeBalance.
    QCOMPARE(reference::balanceSteps(n), steps);

    Recorder recorder;
    QRandomGenerator rng{quint32(n)};
    judgeBalance(testinputs::randomBits(rng, n), &recorder.hooks);

    // The steps are numbered from 1 without gaps between the two outer events; for empty text only
    // started and finished remain.
    QStringList expected{"started"};
    for (int v = 1; v <= steps; ++v)
        expected << QString::number(v);
    expected << "finished";
    QCOMPARE(recorder.events, expected);
}

QTEST_GUILESS_MAIN(TestBalance)
#include "tst_balance.moc"
