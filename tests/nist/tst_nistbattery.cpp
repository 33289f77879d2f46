// The battery over many streams: threads do not change the results, the provider's failures stop it, and the
// second level (proportion, its range, uniformity) follows the rules for few and inapplicable streams.
#include "criteria/nist/battery.h"

#include <QtTest>

#include <atomic>
#include <cmath>
#include <random>

using namespace nist;

namespace {

StreamBits randomStream(std::size_t index, std::size_t n)
{
    std::mt19937_64 engine(0xba77e + index);
    StreamBits bits((n + 63) / 64);
    for (auto &w : bits)
        w = engine();
    if (n % 64)
        bits.back() &= ~uint64_t(0) << (64 - n % 64);
    return bits;
}

StreamProvider randomProvider(std::size_t n)
{
    return [n](std::size_t index, StreamBits &out, std::string &) {
        out = randomStream(index, n);
        return true;
    };
}

const TestResult &resultOf(const BatteryResult &r, Test t)
{
    return r.tests[static_cast<std::size_t>(t)];
}

} // namespace

class TestNistBattery : public QObject
{
    Q_OBJECT

private slots:
    void proportionRange_data();
    void proportionRange();
    void threadsGiveTheSameResults();
    void providerFailures_data();
    void providerFailures();
    void rejectsBadParameters();
    void cancelStopsTheRun_data();
    void cancelStopsTheRun();
    void uniformityNeedsEnoughStreams_data();
    void uniformityNeedsEnoughStreams();
    void failingStreamsFailTheSecondLevel();
    void excursionsNotApplicableWithFewCycles();
};

void TestNistBattery::proportionRange_data()
{
    QTest::addColumn<double>("alpha");
    QTest::addColumn<qulonglong>("streams");
    QTest::addColumn<double>("low");
    QTest::addColumn<double>("high");
    // 0.99 +- 3 sqrt(0.99 * 0.01 / k)
    QTest::newRow("k=100") << 0.01 << qulonglong(100) << 0.960150 << 1.019850;
    QTest::newRow("k=1000") << 0.01 << qulonglong(1000) << 0.980561 << 0.999439;
    QTest::newRow("alpha 0.05, k=300") << 0.05 << qulonglong(300) << 0.912251 << 0.987749;
}

void TestNistBattery::proportionRange()
{
    QFETCH(double, alpha);
    QFETCH(qulonglong, streams);
    QFETCH(double, low);
    QFETCH(double, high);
    const auto range = BatteryResult::proportionRange(alpha, streams);
    QVERIFY(std::fabs(range.first - low) < 0.5e-6);
    QVERIFY(std::fabs(range.second - high) < 0.5e-6);
}

void TestNistBattery::threadsGiveTheSameResults()
{
    BatteryOptions options;
    options.length = 60001;
    options.streams = 7;
    std::atomic<std::size_t> calls{0}, lastDone{0};
    options.progress = [&](std::size_t done, std::size_t total) {
        ++calls;
        QCOMPARE(total, std::size_t(7));
        std::size_t seen = lastDone.load();
        while (done > seen && !lastDone.compare_exchange_weak(seen, done)) {
        }
    };
    BatteryResult one, two;
    std::string error;
    options.threads = 1;
    QVERIFY(runBattery(options, randomProvider(options.length), one, error));
    options.threads = 3;
    QVERIFY(runBattery(options, randomProvider(options.length), two, error));
    QCOMPARE(calls.load(), std::size_t(14));
    QCOMPARE(lastDone.load(), std::size_t(7));

    QCOMPARE(two.tests.size(), std::size_t(kTestCount));
    for (int t = 0; t < kTestCount; ++t) {
        const Test test = static_cast<Test>(t);
        QCOMPARE(two.tests[static_cast<std::size_t>(t)].test, test);
        QCOMPARE(two.tests[static_cast<std::size_t>(t)].pValues, one.tests[static_cast<std::size_t>(t)].pValues);
        QCOMPARE(two.tests[static_cast<std::size_t>(t)].subTestNames.size(), subTestNames(test, Parameters{}).size());
        // Each stream's results sit under its own index.
        for (std::size_t s = 0; s < options.streams; ++s)
            QCOMPARE(two.tests[static_cast<std::size_t>(t)].pValues[s],
                     runTest(test, randomStream(s, options.length), options.length, Parameters{}));
    }
}

void TestNistBattery::providerFailures_data()
{
    QTest::addColumn<bool>("shortStream");
    QTest::addColumn<QString>("message");
    QTest::newRow("read error") << false << "read error in stream 4";
    QTest::newRow("stream too short") << true << "stream 4 is shorter than 5000 bits";
}

void TestNistBattery::providerFailures()
{
    QFETCH(bool, shortStream);
    QFETCH(QString, message);
    BatteryOptions options;
    options.length = 5000;
    options.streams = 10;
    options.threads = 2;
    std::atomic<int> callsAfterFailure{0};
    std::atomic<bool> failed{false};
    const StreamProvider provider = [&](std::size_t index, StreamBits &out, std::string &error) {
        if (failed)
            ++callsAfterFailure;
        out = randomStream(index, options.length);
        if (index == 3) {
            failed = true;
            if (shortStream) {
                out.resize(out.size() - 1);
                return true;
            }
            error = "read error in stream 4";
            return false;
        }
        return true;
    };
    BatteryResult result;
    std::string error;
    QVERIFY(!runBattery(options, provider, result, error));
    QCOMPARE(QString::fromStdString(error), message);
    QCOMPARE(callsAfterFailure.load(), 0);
}

void TestNistBattery::cancelStopsTheRun_data()
{
    // When the flag goes up: -1 before the run, n while stream n is handed out, kLast once every stream is done.
    QTest::addColumn<int>("raisedAt");
    QTest::addColumn<bool>("stops");
    QTest::newRow("before the run") << -1 << true;
    QTest::newRow("while the fourth stream is handed out") << 3 << true;
    QTest::newRow("after the last stream, changing nothing") << 100 << false;
}

void TestNistBattery::cancelStopsTheRun()
{
    QFETCH(int, raisedAt);
    QFETCH(bool, stops);
    constexpr std::size_t kStreams = 12;
    std::atomic<bool> cancel{raisedAt < 0};
    BatteryOptions options;
    options.length = 20000;
    options.streams = kStreams;
    options.threads = 2;
    options.cancel = &cancel;
    std::atomic<int> asked{0};
    const StreamProvider raising = [&](std::size_t index, StreamBits &out, std::string &) {
        ++asked;
        if (static_cast<int>(index) == raisedAt)
            cancel = true;
        out = randomStream(index, options.length);
        return true;
    };
    options.progress = [&](std::size_t done, std::size_t) {
        if (done == kStreams && raisedAt >= static_cast<int>(kStreams))
            cancel = true;
    };
    BatteryResult result;
    std::string error;
    QCOMPARE(runBattery(options, raising, result, error), !stops);
    QCOMPARE(result.cancelled, stops);
    QVERIFY2(error.empty(), error.c_str());
    if (stops) {
        // Streams are handed out one at a time, each after a look at the flag: none after it went up.
        QCOMPARE(asked.load(), raisedAt + 1);
        return;
    }
    BatteryOptions plain = options;
    plain.cancel = nullptr;
    plain.progress = {};
    BatteryResult expected;
    QVERIFY(runBattery(plain, randomProvider(options.length), expected, error));
    for (std::size_t t = 0; t < expected.tests.size(); ++t) {
        QCOMPARE(result.tests[t].pValues, expected.tests[t].pValues);
        QCOMPARE(result.tests[t].passed, expected.tests[t].passed);
    }
}

void TestNistBattery::rejectsBadParameters()
{
    BatteryOptions options;
    options.length = 1000;
    options.parameters.serialBlockLength = 0;
    BatteryResult result;
    std::string error;
    QVERIFY(!runBattery(options, randomProvider(options.length), result, error));
    QVERIFY(QString::fromStdString(error).contains("serial"));
    options.parameters = Parameters{};
    options.parameters.alpha = 1.5;
    QVERIFY(!runBattery(options, randomProvider(options.length), result, error));
    QVERIFY(QString::fromStdString(error).contains("alpha"));
}

void TestNistBattery::uniformityNeedsEnoughStreams_data()
{
    QTest::addColumn<qulonglong>("streams");
    QTest::addColumn<bool>("judged");
    QTest::newRow("54 streams") << qulonglong(54) << false;
    QTest::newRow("55 streams") << qulonglong(55) << true;
}

void TestNistBattery::uniformityNeedsEnoughStreams()
{
    QFETCH(qulonglong, streams);
    QFETCH(bool, judged);
    BatteryOptions options;
    options.length = 2000;
    options.streams = streams;
    BatteryResult result;
    std::string error;
    QVERIFY(runBattery(options, randomProvider(options.length), result, error));
    const TestResult &frequency = resultOf(result, Test::Frequency);
    QCOMPARE(frequency.applicableStreams.at(0), std::size_t(streams));
    QCOMPARE(frequency.uniformity.at(0).has_value(), judged);
    if (judged) {
        QVERIFY(*frequency.uniformity[0] > 0.0 && *frequency.uniformity[0] <= 1.0);
    }
    QVERIFY(frequency.proportions.at(0).has_value());
    // A random source passes; 2000 bits are too few for the rank test, which then has no verdict.
    QVERIFY(frequency.passed.at(0));
    const TestResult &rank = resultOf(result, Test::Rank);
    QCOMPARE(rank.applicableStreams.at(0), std::size_t(0));
    QVERIFY(!rank.proportions.at(0).has_value());
    QVERIFY(!rank.uniformity.at(0).has_value());
    QVERIFY(!rank.passed.at(0));
}

void TestNistBattery::failingStreamsFailTheSecondLevel()
{
    // Every stream 0011 repeated: balanced, so the frequency test passes; no run longer than two fails the
    // longest-run test.
    BatteryOptions options;
    options.length = 4000;
    options.streams = 60;
    const StreamProvider provider = [](std::size_t, StreamBits &out, std::string &) {
        out.assign(4000 / 64 + 1, 0x3333333333333333ull);
        return true;
    };
    BatteryResult result;
    std::string error;
    QVERIFY(runBattery(options, provider, result, error));
    const TestResult &frequency = resultOf(result, Test::Frequency);
    QCOMPARE(*frequency.proportions.at(0), 1.0);
    // Identical streams put every P-value in one bin: the uniformity fails even though all pass alpha.
    QVERIFY(*frequency.uniformity.at(0) < 0.0001);
    QVERIFY(!frequency.passed.at(0));
    const TestResult &longest = resultOf(result, Test::LongestRun);
    QCOMPARE(*longest.proportions.at(0), 0.0);
    QVERIFY(!longest.passed.at(0));
}

void TestNistBattery::excursionsNotApplicableWithFewCycles()
{
    // A walk that drifts away after a few returns has too few cycles (J < 500) at a million bits.
    BatteryOptions options;
    options.length = 1000000;
    options.streams = 2;
    const StreamProvider provider = [](std::size_t index, StreamBits &out, std::string &) {
        out = randomStream(index, 1000000);
        if (index == 1)
            for (std::size_t w = 10; w < out.size(); ++w)
                out[w] |= 0x8888888888888888ull; // more ones from bit 640 on
        return true;
    };
    BatteryResult result;
    std::string error;
    QVERIFY(runBattery(options, provider, result, error));
    for (Test test : {Test::RandomExcursions, Test::RandomExcursionsVariant}) {
        const TestResult &t = resultOf(result, test);
        QCOMPARE(t.pValues.at(1).size(), t.subTestNames.size());
        for (const auto &p : t.pValues[1])
            QVERIFY(!p.has_value());
        for (std::size_t s = 0; s < t.subTestNames.size(); ++s)
            QVERIFY(t.applicableStreams[s] <= 1);
    }
    // The other tests still judge the drifting stream.
    QVERIFY(resultOf(result, Test::Frequency).pValues[1][0].has_value());
    QCOMPARE(resultOf(result, Test::NonOverlappingTemplate).pValues[1].size(), std::size_t(148));
}

QTEST_APPLESS_MAIN(TestNistBattery)
#include "tst_nistbattery.moc"
