// A table row as fixed-point arithmetic for the vector loops: floor((multiplier x + addend) / 2^shift)
// with a 16-bit multiplier and addend, so that one multiply-add of (x, 1) pairs gives the sum.
// The generator writes the terms of the constant YCbCr tables with it, and the engines fit rows
// of the colour tables at run time; either way a term is used only once it reproduced every entry.
#pragma once

#include <algorithm>
#include <cstdint>

struct FixedTerm {
    int32_t multiplier, addend, shift;
};

// The smallest shift (then multiplier, then addend) that reproduces row[x - first] for x = first ..
// first + count - 1; shift 0 when none up to 14 does.
inline FixedTerm FindFixedTerm(const int32_t* row, int32_t first, int32_t count)
{
    const int32_t last = first + count - 1;
    for (int32_t shift = 1; shift <= 14; ++shift) {
        const int64_t unit = int64_t(1) << shift;
        // The slope through the two ends, give or take 32 steps.
        const int64_t around = (int64_t(row[count - 1] - row[0]) * unit) / (last - first);
        for (int64_t multiplier = around - 32; multiplier <= around + 32; ++multiplier) {
            // Every x asks row * unit <= multiplier x + addend < (row + 1) * unit.
            int64_t low = INT64_MIN, high = INT64_MAX;
            for (int32_t i = 0; i < count && low <= high; ++i) {
                const int64_t x = first + i;
                low = std::max(low, row[i] * unit - multiplier * x);
                high = std::min(high, (row[i] + 1) * unit - 1 - multiplier * x);
            }
            if (low <= high && multiplier >= -32768 && multiplier <= 32767 && high >= -32768 && low <= 32767)
                return {int32_t(multiplier), int32_t(std::max<int64_t>(low, -32768)), shift};
        }
    }
    return {0, 0, 0};
}
