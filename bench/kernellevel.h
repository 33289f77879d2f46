#pragma once

// The kernel level the cipher runs in this process (TIREON_KERNEL caps it), printed among the context
// lines Google Benchmark writes before the results, so every figure says which level it was taken at.

#include "cipher/batchinverse.h"

#include <benchmark/benchmark.h>

namespace benchlevel {

inline void report()
{
    benchmark::AddCustomContext("kernel", tireon::batchinverse::levelName(tireon::batchinverse::bestLevel()));
}

} // namespace benchlevel

// BENCHMARK_MAIN with the kernel level reported first.
#define TIREON_BENCHMARK_MAIN()                                                                                        \
    int main(int argc, char **argv)                                                                                    \
    {                                                                                                                  \
        benchlevel::report();                                                                                          \
        benchmark::Initialize(&argc, argv);                                                                            \
        if (benchmark::ReportUnrecognizedArguments(argc, argv))                                                        \
            return 1;                                                                                                  \
        benchmark::RunSpecifiedBenchmarks();                                                                           \
        benchmark::Shutdown();                                                                                         \
        return 0;                                                                                                      \
    }
