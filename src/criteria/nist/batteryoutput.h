#pragma once

// The battery's results as data for programs: JSON (every P-value) and CSV (the second level per sub-test),
// and the ten-bin histogram of a sub-test's P-values the reports show.
//
// JSON, the tests in the battery's order and the keys in the order written here:
//   one input      {"length": n, "streams": k, "alpha": a, "tests": TESTS}
//   one data set   {"length": n, "streams": k, "alpha": a, "dataset": "NAME", "tests": TESTS}
//   several sets   {"length": n, "streams": k, "alpha": a, "datasets": {"NAME": {"tests": TESTS}, ...}}
//   TESTS          {"TEST": {"p_values": [[per sub-test] per stream], "proportions": [...], "uniformity": [...]}}
// A value not computed (a test that does not apply, too few streams for uniformity) is null. One line,
// ended by a newline.
//
// CSV, comma-separated, a header line and then one line per test and sub-test, the data sets in order:
//   dataset,test,subtest,proportion,range_low,range_high,uniformity,verdict
// dataset is empty for one input, subtest for a test without sub-tests; proportion is the share of the
// applicable streams passing and the range the one it must lie in for that many streams (all three empty
// when no stream applied); uniformity is empty when not computed; verdict is pass, fail or n/a (no stream
// applied). Numbers have up to 17 significant digits. Lines end with a newline.

#include "criteria/nist/battery.h"
#include "criteria/nist/datasetrun.h"

#include <QByteArray>

#include <array>
#include <cstddef>

namespace nist {

QByteArray batteryJson(const BatteryResult &result);
// One data set's shape for a single result, the several sets' shape otherwise; `results` is not empty.
QByteArray dataSetsJson(const DataSetResults &results);

QByteArray batteryCsv(const BatteryResult &result);
QByteArray dataSetsCsv(const DataSetResults &results);

// The tests' short names in the table of all data sets ("Freq", "BlkF", ...; "FFT" as its name).
const char *testAbbreviation(Test test);

// Tests and sub-tests passed of those that applied to some stream; a test passes as its data-set cell does.
struct BatteryTally
{
    int passedTests = 0;
    int applicableTests = 0;
    std::size_t passedSubTests = 0;
    std::size_t applicableSubTests = 0;
};
BatteryTally tally(const BatteryResult &result);

// The applicable streams' P-values of sub-test `subTest` in ten bins [0, 0.1), ..., [0.9, 1].
std::array<int, 10> pValueBins(const TestResult &test, std::size_t subTest);

} // namespace nist
