/*
 * Reduces gathered frame figures to the record's bytes, leaving the picked-sample fields alone.
 */
#include "filters/shared/SampleStatistics.h"

#include "host/VideoLevels.h"

void StoreFrameFigures(const FrameFigures& f, SampleStatistics& s, int32_t white, int32_t black, int32_t blackIre)
{
    // An empty frame would divide by zero below, and its minima still hold their 0x8000 start.
    if (f.count == 0) {
        for (int c = 1; c < 4; ++c)
            s.minColor[c] = s.maxColor[c] = s.avgColor[c] = 0;
        s.minIre = s.maxIre = s.avgIre = 0;
        return;
    }
    for (int c = 0; c < 3; ++c) {
        s.minColor[c + 1] = uint8_t(f.minimum[c]);
        s.maxColor[c + 1] = uint8_t(f.maximum[c]);
        s.avgColor[c + 1] = uint8_t(f.sum[c] / f.count);
    }
    s.minIre = int8_t(CodeToIre(f.minimum[3], white, black, blackIre));
    s.maxIre = int8_t(CodeToIre(f.maximum[3], white, black, blackIre));
    // The mean luma is truncated before conversion: 500 over 3 pixels converts 166.
    s.avgIre = int8_t(CodeToIre(int32_t(f.sum[3] / f.count), white, black, blackIre));
}
