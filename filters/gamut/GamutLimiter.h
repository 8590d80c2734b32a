// The gamut limit filter's pixel engine: every pixel is kept inside an upper composite limit
// (luma + chroma amplitude) and a lower one (luma - chroma amplitude), in NTSC (I/Q chroma) or
// PAL (U/V chroma), by scaling the pixel down (Reduce Luma) or its chroma (Reduce Saturation).
#pragma once

#include <cstdint>

#include "filters/gamut/GamutParams.h"
#include "filters/shared/VectorCode.h"
#include "host/PixelMap.h"

namespace gamut {

// The two limits in code values for a record's Max Chroma Level and system and the levels.
// `valid` is false when the levels leave no range to compute them in (a black of 100 IRE): the
// limiter then leaves every pixel as it is.
struct GamutLimits {
    int32_t upper = 0;
    int32_t lower = 0;
    bool valid = false;
};
GamutLimits ComputeLimits(int32_t maxChromaLevel, int32_t videoSystem, int32_t white, int32_t black,
                          int32_t blackSetting);

// One pixel: r, g, b in 0..255 and y its luma on entry; the limited colour and its luma on
// return. The result is 1 when the pixel was changed. `forward`/`inverse` are the YIQ rows
// (NTSC) or the chroma terms and YUV-to-RGB terms (PAL); `luma` is the luma weight table.
uint8_t LimitPixelNtsc(int16_t& r, int16_t& g, int16_t& b, int16_t& y, const uint8_t* forward, const int16_t* inverse,
                       const uint8_t* luma, int32_t upperLimit, int32_t lowerLimit, int32_t limitMethod,
                       uint8_t allowPedestal);
uint8_t LimitPixelPal(int16_t& r, int16_t& g, int16_t& b, int16_t& y, const uint8_t* forward, const int16_t* inverse,
                      const uint8_t* luma, int32_t upperLimit, int32_t lowerLimit, int32_t limitMethod,
                      uint8_t allowPedestal);

// The frame: with no statistics block the plain pass (limit only); with one the analysis pass,
// which also marks the masks the analysis gives, fills the block and runs ProcessSample. The
// destination may be the source.
void LimitGamutFrame(const PixelMap& src, const PixelMap& dst, const GamutParams& p, const GamutAnalysis* analysis,
                     SampleStatistics* stats, int32_t white, int32_t black, int32_t blackSetting);
// The same with the given code: kPlainLoop runs every pixel through the limiter one at a time
// (the reference), kSse2 and kAvx2 whole rows through vector kernels, kFastest (what
// LimitGamutFrame uses) the best this processor has. Every code gives the same bytes; a code the
// processor lacks runs the next one down.
void LimitGamutFrameUsing(VectorCode code, const PixelMap& src, const PixelMap& dst, const GamutParams& p,
                          const GamutAnalysis* analysis, SampleStatistics* stats, int32_t white, int32_t black,
                          int32_t blackSetting);

// The plain pass one pixel after another through the limiter: the reference that the vector
// kernels of LimitGamutFrameUsing must match byte for byte.
void LimitGamutFramePlain(const PixelMap& src, const PixelMap& dst, const GamutParams& p, int32_t white, int32_t black,
                          int32_t blackSetting);

// The sample tool's colour through the limiter: sampleResult, sampleIre and sampleOutOfGamut.
void ProcessSample(SampleStatistics& stats, const GamutParams& p, int32_t white, int32_t black, int32_t blackSetting);

}  // namespace gamut
