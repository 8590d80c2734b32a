// The skin detail filter's pixel engine: the pixels whose colour lies inside a hue window and a
// saturation band (or, inverted, outside them) are mixed with a 5x5 box blur of the frame.
#pragma once

#include <cstdint>

#include "filters/skindetail/SkinDetailParams.h"
#include "host/PixelMap.h"

namespace skindetail {

// One turn in 16.16 radians, and one degree of a window edge.
constexpr int32_t kTurn = 411774;
constexpr int32_t kDegree = 1144;

// The frame's selection settings, worked out once per frame.
struct SkinWindow {
    int64_t lo = 0, hi = 0;          // hue edges, 16.16 radians, exclusive
    bool wraps = false;              // lo > hi: the window runs past one turn
    int64_t tight[2] = {0, 0};       // J..H inclusive
    int64_t loose[2] = {0, 0};       // Jl..Hl exclusive
    bool invert = false;
};
SkinWindow MakeSkinWindow(const SkinDetailParams& p);

// The hue of a chroma pair in 16.16 radians, 0..411773.
int32_t HueOf(int32_t u, int32_t v);
// Whether a pixel of hue h (16.16 radians) and saturation s is mixed with the blur: inside the
// window's hue (edges excluded) and band, or outside them when the selection is inverted.
bool IsMixed(const SkinWindow& w, int64_t h, int64_t s);

// Render form (stats null): the full-strength mix. Preview form: the half-strength mix, greying
// of the unmixed pixels when previewSelection is set, the frame figures, then ProcessSample.
// Both maps are walked with their own strides over the smaller of the two sizes.
void SkinDetailFrame(const PixelMap& src, const PixelMap& dst, const SkinDetailParams& p, SampleStatistics* stats,
                     int32_t white, int32_t black, int32_t blackSetting);
// The same, pixel by pixel with atan2 and the window tests: the reference the tests hold the
// faster frame pass to.
void SkinDetailFrameReference(const PixelMap& src, const PixelMap& dst, const SkinDetailParams& p,
                              SampleStatistics* stats, int32_t white, int32_t black, int32_t blackSetting);

// The sample readout: sampleResult is the picked colour itself, sampleIre its luma's IRE.
void ProcessSample(SampleStatistics& stats, const SkinDetailParams& p, int32_t white, int32_t black,
                   int32_t blackSetting);

}  // namespace skindetail
