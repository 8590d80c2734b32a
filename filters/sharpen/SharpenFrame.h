// The sharpen engine: unsharp masking. The chosen channels are blurred with a 3-tap box along
// the chosen directions (on the YCbCr form for Luma and Chroma), then every pixel brighter than
// the level threshold is pushed away from its blurred value by the sharpness factor.
#pragma once

#include <cstdint>

#include "host/PixelMap.h"

// sharpness in hundredths (100 = no change), threshold in percent of full scale, channels 1..8
// (others act as 1, RGB). The source is only read.
void SharpenFrame(const PixelMap& source, const PixelMap& destination, int32_t sharpness, int32_t threshold,
                  int32_t channels, bool horizontal, bool vertical);

// The blur step that sharpen and soften share: the bytes the channel choice selects are
// convolved with `blur`, the others with `identity` (both `taps` long, divisor first), along the
// rows, the columns or both (rows into the destination, then the columns in place). Luma and
// Chroma run on the frame's YCbCr form and come back to RGB.
void BlurChosenChannels(const PixelMap& source, const PixelMap& destination, int32_t taps, const int16_t* blur,
                        const int16_t* identity, int32_t channels, bool horizontal, bool vertical);

// The mix of one colour byte: source s and blurred d weighted by the sharpness in hundredths,
// s u + d (1 - u) with u = sharpness / 100, exactly, truncated toward zero and held to 0..255.
inline uint32_t SharpenedByte(int32_t s, int32_t d, int64_t sharpness)
{
    const int64_t v = (int64_t(s) * sharpness + int64_t(d) * (100 - sharpness)) / 100;
    return v > 255 ? 255u : v < 0 ? 0u : uint32_t(v);
}
