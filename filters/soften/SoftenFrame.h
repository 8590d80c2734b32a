// The soften engine: the frame mixed with a blurred copy of itself. The blur is one of four
// kernels chosen by the range (Low, Medium, High, Max), on the chosen channels along the chosen
// directions (on the YCbCr form for Luma and Chroma); the softness weights the blur.
#pragma once

#include <cstdint>

#include "host/PixelMap.h"

// softness in hundredths (0 = a copy, 100 = the blurred frame), softnessRange 1..4 (others act
// as 1, Low), channels 1..8 (others act as 1, RGB). The source is only read.
void SoftenFrame(const PixelMap& source, const PixelMap& destination, int32_t softness, int32_t softnessRange,
                 int32_t channels, bool horizontal, bool vertical);

// The mix of one byte: blurred d and source s, d o + s (1 - o) with o = softness / 100, exactly,
// truncated toward zero and held to 0..255.
inline uint32_t SoftenedByte(int32_t s, int32_t d, int64_t softness)
{
    const int64_t v = (int64_t(d) * softness + int64_t(s) * (100 - softness)) / 100;
    return v > 255 ? 255u : v < 0 ? 0u : uint32_t(v);
}
