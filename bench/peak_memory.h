#pragma once

#include <benchmark/benchmark.h>

#include <sys/resource.h>

// The process's peak memory so far, as a counter of the benchmark.
inline void report_peak_memory(benchmark::State& state)
{
    rusage usage {};
    ::getrusage(RUSAGE_SELF, &usage);
    state.counters["peak_MiB"] = double(usage.ru_maxrss) / 1024.0;
}
