// Runs the battery over k streams on worker threads and judges the streams' P-values together.
#include "criteria/nist/battery.h"
#include "criteria/nist/streamtests.h"

#include <algorithm>
#include <atomic>
#include <mutex>
#include <thread>

namespace nist {

namespace {

constexpr double kUniformityThreshold = 0.0001;
constexpr std::size_t kUniformityMinimumStreams = 55; // fewer make the chi-square over ten bins meaningless

void judge(TestResult &t, double alpha)
{
    const std::size_t subtests = t.subTestNames.size();
    t.proportions.assign(subtests, std::nullopt);
    t.applicableStreams.assign(subtests, 0);
    t.uniformity.assign(subtests, std::nullopt);
    t.passed.assign(subtests, false);
    for (std::size_t s = 0; s < subtests; ++s) {
        std::size_t applicable = 0, passing = 0;
        std::size_t bins[10] = {};
        for (const auto &stream : t.pValues) {
            if (s >= stream.size() || !stream[s])
                continue;
            const double p = *stream[s];
            ++applicable;
            passing += p >= alpha ? 1 : 0;
            ++bins[std::min(9, static_cast<int>(p * 10.0))];
        }
        t.applicableStreams[s] = applicable;
        if (applicable == 0)
            continue;
        const double proportion = static_cast<double>(passing) / static_cast<double>(applicable);
        t.proportions[s] = proportion;
        if (applicable >= kUniformityMinimumStreams) {
            const double expected = static_cast<double>(applicable) / 10.0;
            double chi2 = 0.0;
            for (std::size_t b : bins)
                chi2 += (static_cast<double>(b) - expected) * (static_cast<double>(b) - expected) / expected;
            t.uniformity[s] = igamc(4.5, chi2 / 2.0);
        }
        const auto [low, high] = BatteryResult::proportionRange(alpha, applicable);
        t.passed[s] =
            proportion >= low && proportion <= high && (!t.uniformity[s] || *t.uniformity[s] >= kUniformityThreshold);
    }
}

} // namespace

bool runBattery(const BatteryOptions &options, const StreamProvider &provider, BatteryResult &result,
                std::string &error)
{
    error = checkParameters(options.parameters);
    if (!error.empty())
        return false;
    if (options.length == 0 || options.streams == 0) {
        error = "at least one stream of at least one bit is needed";
        return false;
    }
    const std::size_t n = options.length, k = options.streams;
    const Parameters &p = options.parameters;
    result = BatteryResult{};
    result.length = n;
    result.streams = k;
    result.parameters = p;
    for (int i = 0; i < kTestCount; ++i) {
        TestResult t;
        t.test = static_cast<Test>(i);
        t.subTestNames = subTestNames(t.test, p);
        t.pValues.assign(k, {});
        result.tests.push_back(std::move(t));
    }

    unsigned workers =
        options.threads > 0 ? static_cast<unsigned>(options.threads) : std::thread::hardware_concurrency();
    workers = static_cast<unsigned>(std::min<std::size_t>(std::max(1u, workers), k));

    std::mutex providerMutex;
    std::size_t next = 0;
    bool failed = false;
    // Set when the cancel flag left some stream untested; a flag raised after the last test changes nothing.
    std::atomic<bool> stopped{false};
    const auto cancelled = [&options, &stopped] {
        if (options.cancel && options.cancel->load(std::memory_order_relaxed))
            stopped = true;
        return stopped.load();
    };
    std::atomic<std::size_t> done{0};
    const std::size_t wordsNeeded = (n + 63) / 64;

    const auto work = [&]() {
        StreamTests tests(n, p);
        StreamBits bits;
        for (;;) {
            std::size_t index;
            {
                std::lock_guard<std::mutex> lock(providerMutex);
                if (failed || next >= k)
                    return;
                if (cancelled())
                    return;
                index = next++;
                std::string message;
                bits.clear();
                if (!provider(index, bits, message)) {
                    failed = true;
                    error = message.empty() ? "stream " + std::to_string(index + 1) + " could not be read" : message;
                    return;
                }
                if (bits.size() < wordsNeeded) {
                    failed = true;
                    error = "stream " + std::to_string(index + 1) + " is shorter than " + std::to_string(n) + " bits";
                    return;
                }
            }
            const PackedBits packed(bits, n);
            tests.nextStream();
            for (int i = 0; i < kTestCount; ++i) {
                if (cancelled())
                    return;
                result.tests[static_cast<std::size_t>(i)].pValues[index] = tests.run(static_cast<Test>(i), packed);
            }
            const std::size_t finished = ++done;
            if (options.progress)
                options.progress(finished, k);
        }
    };
    std::vector<std::thread> threads;
    for (unsigned i = 1; i < workers; ++i)
        threads.emplace_back(work);
    work();
    for (std::thread &t : threads)
        t.join();
    if (failed)
        return false;
    if (stopped) {
        result.cancelled = true;
        return false;
    }
    for (TestResult &t : result.tests)
        judge(t, p.alpha);
    return true;
}

} // namespace nist
