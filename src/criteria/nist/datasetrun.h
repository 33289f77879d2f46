#pragma once

// The battery on one or more of a key's data sets in turn, as both front ends run it.

#include "cipher/keysnapshot.h"
#include "criteria/nist/battery.h"
#include "criteria/nist/datasets.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace nist {

// Streams per data set when none are asked for.
constexpr std::size_t kDefaultDataSetStreams = 100;

using DataSetResults = std::vector<std::pair<DataSet, BatteryResult>>;

struct DataSetRunOptions
{
    // Length, streams, parameters, threads and cancel for every data set; its progress is not used.
    BatteryOptions battery;
    std::optional<std::uint64_t> seed; // none: the system's secure generator
    // Streams done of the data set sets[setIndex]; any thread; may be empty.
    std::function<void(std::size_t setIndex, std::size_t done, std::size_t total)> progress;
};

struct DataSetRun
{
    DataSetResults results; // the data sets done, in the order asked; all of them when ok()
    bool cancelled = false;
    // A failure: the block transform refused the key (keyRefused), or the battery failed on failedSet.
    std::string error;
    bool keyRefused = false;
    DataSet failedSet = DataSet::Random;

    bool ok() const { return !cancelled && error.empty(); }
};

// Every data set of `sets` in turn; stops at the first failure or once cancelled.
DataSetRun runDataSets(const std::vector<DataSet> &sets, const tireon::KeySnapshot &key,
                       const DataSetRunOptions &options);

// All nine, in their order.
std::vector<DataSet> allDataSets();

} // namespace nist
