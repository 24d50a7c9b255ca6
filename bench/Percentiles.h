#pragma once

#include <benchmark/benchmark.h>

#include <algorithm>
#include <vector>

// The value below which `share` (0..1) of the samples lie; 0 without samples.
inline double percentile(std::vector<double> samples, double share)
{
    if (samples.empty())
        return 0;
    std::sort(samples.begin(), samples.end());
    const size_t at = std::min(samples.size() - 1, size_t(share * double(samples.size())));
    return samples[at];
}

// The run's median and 99th percentile of `seconds`, in milliseconds, as its counters.
inline void countPercentiles(benchmark::State &state, const std::vector<double> &seconds)
{
    state.counters["p50_ms"] = percentile(seconds, 0.5) * 1000;
    state.counters["p99_ms"] = percentile(seconds, 0.99) * 1000;
}
