// The statistical battery: the whole run on 100 streams of 1,000,000 bits (12.5 MB) on every core, the cost of
// each test on one stream and its share of the whole, and `ent -b` on the same bytes as a familiar yardstick.
// Then all nine data sets of an 8-round key at 100 streams each beside the battery alone on 900 streams: the
// same tests, so the difference is what making the data sets costs.
#include "criteria/nist/battery.h"
#include "criteria/nist/datasetrun.h"
#include "criteria/nist/streamtests.h"

#include "randomkey.h"

#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <ctime>
#include <fstream>
#include <random>
#include <time.h>

namespace {

constexpr std::size_t kLength = 1000000;
constexpr std::size_t kStreams = 100;

const std::vector<nist::StreamBits> &streams()
{
    static const std::vector<nist::StreamBits> data = [] {
        std::mt19937_64 engine(20241216);
        std::vector<nist::StreamBits> out(kStreams, nist::StreamBits((kLength + 63) / 64));
        for (auto &s : out) {
            for (auto &w : s)
                w = engine();
            // A partial last word keeps only its first bits; a whole one keeps them all.
            s.back() &= ~uint64_t(0) << ((64 - kLength % 64) % 64);
        }
        return out;
    }();
    return data;
}

void BM_Battery(benchmark::State &state)
{
    const auto &data = streams();
    nist::BatteryOptions options;
    options.length = kLength;
    options.streams = kStreams;
    options.threads = static_cast<int>(state.range(0));
    const nist::StreamProvider provider = [&data](std::size_t index, nist::StreamBits &out, std::string &) {
        out = data[index];
        return true;
    };
    // The processor time of every thread (the benchmark's own CPU column counts the calling thread only): on a
    // shared machine it shows what the run costs apart from waiting for a core.
    double processSeconds = 0.0;
    for (auto _ : state) {
        nist::BatteryResult result;
        std::string error;
        const std::clock_t start = std::clock();
        if (!nist::runBattery(options, provider, result, error)) {
            state.SkipWithError(error.c_str());
            return;
        }
        processSeconds += static_cast<double>(std::clock() - start) / CLOCKS_PER_SEC;
        benchmark::DoNotOptimize(result.tests.data());
    }
    state.counters["process_cpu_s"] = processSeconds / static_cast<double>(state.iterations());
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kStreams * kLength / 8));
}

void BM_OneTest(benchmark::State &state)
{
    const auto test = static_cast<nist::Test>(state.range(0));
    const auto &data = streams();
    std::size_t i = 0;
    for (auto _ : state) {
        auto p = nist::runTest(test, data[i++ % kStreams], kLength, nist::Parameters{});
        benchmark::DoNotOptimize(p.data());
    }
    state.SetLabel(nist::testName(test));
}

// Processor time of this thread: on a shared machine waiting for a core does not count.
double threadSeconds()
{
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

// Each test's share of the single-thread time of all fifteen as the battery runs them (one transform plan for
// all streams, the random walk shared by the two excursion tests), in percent.
void BM_Shares(benchmark::State &state)
{
    const auto &data = streams();
    for (auto _ : state) {
        double seconds[nist::kTestCount] = {};
        double total = 0.0;
        nist::StreamTests tests(kLength, nist::Parameters{});
        tests.run(nist::Test::FFT, nist::PackedBits(data[0], kLength)); // plans the transform, untimed
        for (std::size_t s = 0; s < 10; ++s) {
            tests.nextStream();
            const nist::PackedBits bits(data[s], kLength);
            for (int t = 0; t < nist::kTestCount; ++t) {
                const double start = threadSeconds();
                auto p = tests.run(static_cast<nist::Test>(t), bits);
                benchmark::DoNotOptimize(p.data());
                const double d = threadSeconds() - start;
                seconds[t] += d;
                total += d;
            }
        }
        for (int t = 0; t < nist::kTestCount; ++t)
            state.counters[nist::testName(static_cast<nist::Test>(t))] = 100.0 * seconds[t] / total;
    }
}

void BM_EntBits(benchmark::State &state)
{
    QTemporaryDir dir;
    const std::string path = (dir.path() + "/streams.bin").toStdString();
    {
        std::ofstream out(path, std::ios::binary);
        for (const auto &s : streams())
            for (std::size_t w = 0; w < s.size(); ++w)
                for (int b = 7; b >= 0; --b) {
                    const char byte = static_cast<char>(s[w] >> (8 * b));
                    out.write(&byte, 1);
                }
    }
    const std::string command = "ent -b '" + path + "' > /dev/null";
    for (auto _ : state) {
        if (std::system(command.c_str()) != 0) {
            state.SkipWithError("ent -b failed (is the ent package installed?)");
            return;
        }
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kStreams * kLength / 8));
}

void BM_NineHundredStreams(benchmark::State &state)
{
    const auto &data = streams();
    nist::BatteryOptions options;
    options.length = kLength;
    options.streams = 9 * kStreams;
    const nist::StreamProvider provider = [&data](std::size_t index, nist::StreamBits &out, std::string &) {
        out = data[index % kStreams];
        return true;
    };
    for (auto _ : state) {
        nist::BatteryResult result;
        std::string error;
        if (!nist::runBattery(options, provider, result, error)) {
            state.SkipWithError(error.c_str());
            return;
        }
        benchmark::DoNotOptimize(result.tests.data());
    }
}

void BM_AllDataSets(benchmark::State &state)
{
    std::mt19937_64 rng(8);
    cipherfixture::KeyOptions keyOptions;
    keyOptions.rounds = static_cast<int>(state.range(0));
    const tireon::KeySnapshot key = cipherfixture::randomKey(rng, keyOptions);
    nist::DataSetRunOptions options;
    options.battery.length = kLength;
    options.battery.streams = kStreams;
    options.seed = 1;
    for (auto _ : state) {
        const nist::DataSetRun run = nist::runDataSets(nist::allDataSets(), key, options);
        if (!run.ok()) {
            state.SkipWithError(run.error.c_str());
            return;
        }
        benchmark::DoNotOptimize(run.results.data());
    }
}

} // namespace

// 0 threads: every core.
BENCHMARK(BM_Battery)->Arg(0)->Arg(1)->Iterations(2)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OneTest)->DenseRange(0, nist::kTestCount - 1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Shares)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EntBits)->Iterations(1)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_NineHundredStreams)->Iterations(1)->UseRealTime()->Unit(benchmark::kMillisecond);
// The argument: the key's rounds.
BENCHMARK(BM_AllDataSets)->Arg(8)->Arg(21)->Iterations(1)->UseRealTime()->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
