// The field's standard statistical battery: fifteen randomness tests run on k streams of n bits each, with the
// second-level judgement over the streams (share of streams passing, uniformity of their P-values).
#pragma once
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace nist {

// The tests in the order they are reported; names exactly as printed and as JSON keys.
enum class Test
{
    Frequency,
    BlockFrequency,
    CumulativeSums,
    Runs,
    LongestRun,
    Rank,
    FFT,
    NonOverlappingTemplate,
    OverlappingTemplate,
    Universal,
    ApproximateEntropy,
    RandomExcursions,
    RandomExcursionsVariant,
    Serial,
    LinearComplexity
};
constexpr int kTestCount = 15;
const char *testName(Test test); // "Frequency", "BlockFrequency", ..., "LinearComplexity"

struct Parameters
{
    int blockFrequencyBlockLength = 128;  // M
    int nonOverlappingTemplateLength = 9; // m (all aperiodic templates of that length, lexicographic)
    int overlappingTemplateLength = 9;    // m
    int approximateEntropyBlockLength = 10;
    int serialBlockLength = 16;
    int linearComplexityBlockLength = 500;
    int universalBlockLength = 0; // L; 0: chosen from n (table in universalParameters)
    int universalInitBlocks = 0;  // Q; 0: 10 * 2^L
    double alpha = 0.01;
};

// One stream: n bits, packed most significant bit first (bit i of the stream is bit 63 - i % 64 of
// word i / 64); words past n are zero.
using StreamBits = std::vector<uint64_t>;

// Gives stream `index` (0-based) into `out`, n bits; returns false (with a message) on a read error.
// Called from worker threads, but never concurrently (the battery serialises calls).
using StreamProvider = std::function<bool(std::size_t index, StreamBits &out, std::string &error)>;

struct TestResult
{
    Test test;
    std::vector<std::string> subTestNames;                   // e.g. "forward"/"reverse", template bits, "x=-4"...
    std::vector<std::vector<std::optional<double>>> pValues; // [stream][subtest]; nullopt: not applicable
    std::vector<std::optional<double>> proportions;          // [subtest] share of applicable streams with P >= alpha
    std::vector<std::size_t> applicableStreams;              // [subtest]
    std::vector<std::optional<double>> uniformity;           // [subtest] P-value of the P-values; nullopt when too few
    std::vector<bool> passed;                                // [subtest] proportion in range and uniformity >= 0.0001
};

struct BatteryResult
{
    std::size_t length = 0;  // n
    std::size_t streams = 0; // k
    Parameters parameters;
    std::vector<TestResult> tests; // kTestCount entries, in enum order
    bool cancelled = false;        // the run stopped on its cancel flag; the tests are then incomplete
    // Acceptable proportion range p^ +- 3 sqrt(p^(1-p^)/k) for k streams (per subtest use applicableStreams).
    static std::pair<double, double> proportionRange(double alpha, std::size_t streams);
};

struct BatteryOptions
{
    std::size_t length = 1000000;
    std::size_t streams = 1;
    Parameters parameters;
    int threads = 0;                                                   // 0: all cores
    std::function<void(std::size_t done, std::size_t total)> progress; // any thread; may be empty
    // Read between streams and between the tests of a stream; when set the run stops soon after. May be null.
    const std::atomic<bool> *cancel = nullptr;
};

// Empty when every parameter lies in the range the tests accept, else a message naming the first that does not.
std::string checkParameters(const Parameters &p);

// The names of a test's subtests under these parameters (a single-valued test has one, empty).
std::vector<std::string> subTestNames(Test test, const Parameters &p);

// Runs every test on every stream; memory bounded by a few streams at a time.
// Returns false with `error` set when the provider fails, and false with result.cancelled (and no error) once
// the cancel flag stopped it.
bool runBattery(const BatteryOptions &options, const StreamProvider &provider, BatteryResult &result,
                std::string &error);

// One stream, one test (used by tests and the reference comparison): P-values of its subtests, all nullopt when
// the stream is too short for the test (or too few random-walk cycles).
std::vector<std::optional<double>> runTest(Test test, const StreamBits &bits, std::size_t n, const Parameters &p);

} // namespace nist
