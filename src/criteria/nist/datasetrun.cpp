#include "criteria/nist/datasetrun.h"

namespace nist {

std::vector<DataSet> allDataSets()
{
    std::vector<DataSet> sets;
    for (int i = 0; i < kDataSetCount; ++i)
        sets.push_back(static_cast<DataSet>(i));
    return sets;
}

DataSetRun runDataSets(const std::vector<DataSet> &sets, const tireon::KeySnapshot &key,
                       const DataSetRunOptions &options)
{
    DataSetRun run;
    BatteryOptions battery = options.battery;
    for (std::size_t i = 0; i < sets.size(); ++i) {
        if (battery.cancel && *battery.cancel) {
            run.cancelled = true;
            return run;
        }
        const DataSet set = sets[i];
        const auto made = DataSetStreams::create(set, key, battery.length, options.seed, run.error);
        if (!made) {
            run.keyRefused = true;
            return run;
        }
        battery.progress = {};
        if (options.progress)
            battery.progress = [&options, i](std::size_t done, std::size_t total) { options.progress(i, done, total); };
        BatteryResult result;
        if (!runBattery(battery, made->provider(battery.streams), result, run.error)) {
            run.cancelled = result.cancelled;
            run.failedSet = set;
            return run;
        }
        run.results.emplace_back(set, std::move(result));
    }
    return run;
}

} // namespace nist
