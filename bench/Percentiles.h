#pragma once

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
