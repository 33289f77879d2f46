#pragma once

// The battery run of the analysis area's NIST tab, as it runs on the worker: the bits of a file, or the
// current key's data sets, through the core's battery.

#include "cipher/keysnapshot.h"
#include "criteria/nist/datasetrun.h"

#include <QString>

#include <atomic>
#include <functional>
#include <optional>
#include <vector>

// What the worker hands back: the results in the order run (one entry for a file, whose data set is not
// used), or why there are none.
struct NistOutcome
{
    nist::DataSetResults results;
    bool fromFile = false;
    bool cancelled = false;
    QString error;
};

// What the tab asks for, copied in whole.
struct NistRequest
{
    QString path;
    bool digits = false;
    std::vector<nist::DataSet> sets; // none: the file at `path`
    tireon::KeySnapshot key;
    nist::BatteryOptions options; // streams 0: the defaults, every whole stream of a file or 100 per data set
    std::optional<std::uint64_t> seed;
};

// Runs `request` with the worker's cancel flag and progress in percent.
NistOutcome runNistJob(NistRequest request, const std::atomic<bool> &cancel, const std::function<void(int)> &progress);
