// The figures of the last analysed preview frame and the picked sample, as the video adjustment,
// gamut limit and skin detail records store them (34 bytes, packed), and the frame figures that
// the preview forms of their engines gather into it. Colour slots keep red, green and blue in bytes 1-3; byte 0 is
// not written. IRE bytes hold the low 8 bits of the IRE value.
#pragma once

#include <cstddef>
#include <cstdint>

#pragma pack(push, 1)
struct SampleStatistics {
    uint8_t minColor[4];      // smallest R, G, B of the result frame
    uint8_t maxColor[4];      // largest R, G, B
    uint8_t avgColor[4];      // average R, G, B
    uint8_t sampleColor[4];   // source pixel under the sample point (set by the sample tool)
    uint8_t sampleResult[4];  // the sample colour after the corrections
    int8_t minIre;            // IRE of the smallest luma
    int8_t maxIre;
    int8_t avgIre;
    int8_t spareIre;          // never written after a new record
    int8_t sampleIre;         // IRE of the luma of sampleResult
    int32_t sampleX;          // sample column in frame pixels, -1 = none
    int32_t sampleY;          // sample row, -1 = none
    uint8_t sampleOutOfGamut; // sampleResult fails the composite gamut test
};
#pragma pack(pop)

static_assert(sizeof(SampleStatistics) == 34, "SampleStatistics size");
static_assert(offsetof(SampleStatistics, maxColor) == 4, "maxColor");
static_assert(offsetof(SampleStatistics, avgColor) == 8, "avgColor");
static_assert(offsetof(SampleStatistics, sampleColor) == 12, "sampleColor");
static_assert(offsetof(SampleStatistics, sampleResult) == 16, "sampleResult");
static_assert(offsetof(SampleStatistics, minIre) == 20, "minIre");
static_assert(offsetof(SampleStatistics, sampleIre) == 24, "sampleIre");
static_assert(offsetof(SampleStatistics, sampleX) == 25, "sampleX");
static_assert(offsetof(SampleStatistics, sampleY) == 29, "sampleY");
static_assert(offsetof(SampleStatistics, sampleOutOfGamut) == 33, "sampleOutOfGamut");

// Per-channel minima, maxima and sums of a frame's R, G, B and luma, as the preview forms of the
// gamut limit and skin detail engines gather them. Channel 0 red, 1 green, 2 blue, 3 luma.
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
