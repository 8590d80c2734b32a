// Pieces that the native peer bench and the stand-in host's time mode share, so that both
// measure the same plain copy of a frame and report the same statistic.
#pragma once

#include <algorithm>
#include <cstring>
#include <vector>

#include "host/PixelMap.h"

// The reference every engine is measured against: the source rows copied into the destination
// with one memcpy per row, each map walked with its own rowBytes.
inline void PlainCopy(const PixelMap& src, const PixelMap& dst)
{
    const int32_t height = std::min(src.height, dst.height);
    const size_t bytes = size_t(std::min(src.width, dst.width)) * 4;
    for (int32_t y = 0; y < height; ++y)
        std::memcpy(dst.Row(y), src.Row(y), bytes);
}

// Median of the samples (mean of the middle two for an even count); 0 for none.
inline double MedianOf(std::vector<double> samples)
{
    if (samples.empty())
        return 0;
    std::sort(samples.begin(), samples.end());
    const size_t n = samples.size();
    return n % 2 == 1 ? samples[n / 2] : (samples[n / 2 - 1] + samples[n / 2]) / 2;
}
