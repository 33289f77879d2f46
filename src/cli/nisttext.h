#pragma once

// The nist command's plain-text reports, in the command line's language.

#include "criteria/nist/battery.h"
#include "criteria/nist/datasetrun.h"

#include <QString>

namespace tireon::cli {

// Per test and sub-test the P-values in ten bins, the uniformity P-value, passing of applicable streams and
// * for a failure, then the tests passed of those that applied.
QString nistReport(const nist::BatteryResult &result, double alpha);
// Per data set a row of the tests' cells (nist::dataSetCell), then the legend of the tests' short names.
QString nistTable(const nist::DataSetResults &results, double alpha);

} // namespace tireon::cli
