// The frame and sample figures that a preview render leaves in the record for the dialog's
// readouts and scopes: the same 34-byte block as the adjustment record's, stored inside the gamut
// limit and skin detail records too.
#pragma once

#include <cstdint>

#include "filters/adjust/SampleStatistics.h"

namespace gamut {

using ::SampleStatistics;

// Per-channel minima, maxima and sums of a frame's R, G, B and luma, as the preview forms of the
// engines gather them. Channel 0 red, 1 green, 2 blue, 3 luma.
struct FrameFigures {
    int32_t minimum[4] = {0x8000, 0x8000, 0x8000, 0x8000};
    int32_t maximum[4] = {0, 0, 0, 0};
    uint32_t sum[4] = {0, 0, 0, 0};
    uint32_t count = 0;

    void Add(int32_t r, int32_t g, int32_t b, int32_t y)
    {
        const int32_t v[4] = {r, g, b, y};
        for (int c = 0; c < 4; ++c) {
            if (v[c] < minimum[c])
                minimum[c] = v[c];
            if (v[c] > maximum[c])
                maximum[c] = v[c];
            sum[c] += uint32_t(v[c]);
        }
        ++count;
    }
};

// Writes the figures into the block: colours as bytes 1-3, IREs as the low 8 bits of the video
// level conversion with the given levels. A frame of no pixels leaves every figure 0.
void StoreFrameFigures(const FrameFigures& f, SampleStatistics& s, int32_t white, int32_t black, int32_t blackIre);

}  // namespace gamut
