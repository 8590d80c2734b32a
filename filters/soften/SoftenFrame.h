// The soften engine: the frame mixed with a blurred copy of itself. The blur is one of four
// kernels chosen by the range (Low, Medium, High, Max), on the chosen channels along the chosen
// directions (on the YCbCr form for Luma and Chroma); the softness weights the blur.
#pragma once

#include <cstdint>

#include "filters/shared/VectorCode.h"
#include "host/PixelMap.h"

// softness in hundredths (0 = a copy, 100 = the blurred frame), softnessRange 1..4 (others act
// as 1, Low), channels 1..8 (others act as 1, RGB). The source is only read. Every step here
// works over the area the two maps have in common (host/PixelMap.h).
void SoftenFrame(const PixelMap& source, const PixelMap& destination, int32_t softness, int32_t softnessRange,
                 int32_t channels, bool horizontal, bool vertical);

// The mix step alone, over a destination that holds the blurred frame: every byte of every pixel
// becomes d o + s (1 - o), o = softness / 100, exactly (integer arithmetic), truncated toward zero
// and held to 0..255. The plain loop is the reference; the fast one (used by SoftenFrame: AVX2
// where the processor has it and the code asks for it, else SSE2) gives the same bytes.
void SoftenMixPlain(const PixelMap& source, const PixelMap& destination, int32_t softness);
void SoftenMixFast(const PixelMap& source, const PixelMap& destination, int32_t softness,
                   VectorCode code = VectorCode::kFastest);
