// The sharpen engine: unsharp masking. The chosen channels are blurred with a 3-tap box along
// the chosen directions (on the YCbCr form for Luma and Chroma), then every pixel brighter than
// the level threshold is pushed away from its blurred value by the sharpness factor.
#pragma once

#include <cstdint>

#include "filters/shared/MixKernel.h"
#include "host/PixelMap.h"

// sharpness in hundredths (100 = no change), threshold in percent of full scale, channels 1..8
// (others act as 1, RGB). The source is only read. Every step here works over the area the two
// maps have in common (host/PixelMap.h).
void SharpenFrame(const PixelMap& source, const PixelMap& destination, int32_t sharpness, int32_t threshold,
                  int32_t channels, bool horizontal, bool vertical);

// Sharpen's mix of one colour byte: source s pushed away from the blurred d by the sharpness in
// hundredths, s u + d (1 - u) with u = sharpness / 100, exactly (integer arithmetic: the same
// formula in floating point truncated unchanged values to one below them), truncated toward zero
// and held to 0..255.
inline uint32_t SharpenedByte(int32_t s, int32_t d, int64_t sharpness) { return MixBytes64(d, s, sharpness); }

// The mix step alone, over a destination that holds the blurred frame: pixels whose luma is
// above threshold x 255 / 100 get the mixed colours, the others the source's, alpha always the
// source's. The plain loop is the reference; the fast one (used by SharpenFrame: AVX2 where the
// processor has it and the code asks for it, else SSE2) gives the same bytes.
void SharpenMixPlain(const PixelMap& source, const PixelMap& destination, int32_t sharpness, int32_t threshold);
void SharpenMixFast(const PixelMap& source, const PixelMap& destination, int32_t sharpness, int32_t threshold,
                    VectorCode code = VectorCode::kFastest);
